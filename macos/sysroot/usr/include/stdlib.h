/* The C standard's <stdlib.h>, as macOS's libSystem provides it. */
#ifndef KIV_DARWIN_STDLIB_H
#define KIV_DARWIN_STDLIB_H

#define __need_size_t
#define __need_wchar_t
#define __need_NULL
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the general utilities of the C library: memory, process exit, number parsing, sorting
   and multibyte conversion. The three records here carry the quotient and remainder of div, ldiv
   and lldiv back by value. */
typedef struct {
  int quot, rem;
} div_t;
typedef struct {
  long quot, rem;
} ldiv_t;
typedef struct {
  long long quot, rem;
} lldiv_t;

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 0x7fffffff
/* This expands to a call, so it cannot size a static array, and its value can follow the locale. */
#define MB_CUR_MAX (___mb_cur_max())
int ___mb_cur_max(void);

void* malloc(size_t);
void* calloc(size_t, size_t);
/* On failure it returns null and leaves the old block allocated, so keep the old pointer until the
   result is checked. */
void* realloc(void*, size_t);
void free(void*);
int posix_memalign(void**, size_t, size_t);

void abort(void) __attribute__((__noreturn__));
void exit(int) __attribute__((__noreturn__));
void _Exit(int) __attribute__((__noreturn__));
int atexit(void (*)(void));
char* getenv(const char*);
int system(const char*);

int abs(int) __attribute__((__const__));
long labs(long) __attribute__((__const__));
long long llabs(long long) __attribute__((__const__));
div_t div(int, int);
ldiv_t ldiv(long, long);
lldiv_t lldiv(long long, long long);

double atof(const char*);
int atoi(const char*);
long atol(const char*);
long long atoll(const char*);
double strtod(const char*, char**);
float strtof(const char*, char**);
long double strtold(const char*, char**);
/* The second argument receives where parsing stopped; if that equals the start, no number was
   found. Overflow gives LONG_MAX or LONG_MIN with errno set to ERANGE. */
long strtol(const char*, char**, int);
long long strtoll(const char*, char**, int);
unsigned long strtoul(const char*, char**, int);
unsigned long long strtoull(const char*, char**, int);

int rand(void);
void srand(unsigned);
void qsort(void*, size_t, size_t, int (*)(const void*, const void*));
void* bsearch(const void*, const void*, size_t, size_t, int (*)(const void*, const void*));

int mblen(const char*, size_t);
int mbtowc(wchar_t*, const char*, size_t);
int wctomb(char*, wchar_t);
size_t mbstowcs(wchar_t*, const char*, size_t);
size_t wcstombs(char*, const wchar_t*, size_t);

#ifdef __cplusplus
}
#endif

#endif
