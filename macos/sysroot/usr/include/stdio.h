/* The C standard's <stdio.h>, as macOS's libSystem provides it: FILE is
 * the library's own record, seen only through pointers here; the standard
 * streams are Darwin's __stdinp, __stdoutp and __stderrp. */
#ifndef KIV_DARWIN_STDIO_H
#define KIV_DARWIN_STDIO_H

#define __need_size_t
#define __need_NULL
#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Declares buffered file input and output over FILE, a type left incomplete so that callers can
   hold pointers to it but never copy or size one. A stream comes from fopen, freopen or tmpfile,
   or is one of the three standard ones, and stays valid until fclose. */
typedef struct __sFILE FILE;
typedef long long fpos_t;

#define EOF (-1)
#define BUFSIZ 1024
#define FOPEN_MAX 20
#define FILENAME_MAX 1024
#define L_tmpnam 1024
#define TMP_MAX 308915776
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

extern FILE* __stdinp;
extern FILE* __stdoutp;
extern FILE* __stderrp;
/* The standard names are macros over pointer variables that live in the library, so they are not
   constant expressions. */
#define stdin __stdinp
#define stdout __stdoutp
#define stderr __stderrp

int remove(const char*);
int rename(const char*, const char*);
FILE* tmpfile(void);
char* tmpnam(char*);
int fclose(FILE*);
int fflush(FILE*);
FILE* fopen(const char*, const char*);
FILE* freopen(const char*, const char*, FILE*);
void setbuf(FILE*, char*);
int setvbuf(FILE*, char*, int, size_t);

int fprintf(FILE*, const char*, ...);
int fscanf(FILE*, const char*, ...);
int printf(const char*, ...);
int scanf(const char*, ...);
/* Returns the length the whole text needs, without the terminator: "hello" into 4 bytes stores
   "hel" and returns 5, so a result not below the size means truncation. */
int snprintf(char*, size_t, const char*, ...);
int sprintf(char*, const char*, ...);
int sscanf(const char*, const char*, ...);
int vfprintf(FILE*, const char*, va_list);
int vfscanf(FILE*, const char*, va_list);
int vprintf(const char*, va_list);
int vscanf(const char*, va_list);
int vsnprintf(char*, size_t, const char*, va_list);
int vsprintf(char*, const char*, va_list);
int vsscanf(const char*, const char*, va_list);

/* The result is an int so that EOF, -1, stays distinct from the byte 255. */
int fgetc(FILE*);
char* fgets(char*, int, FILE*);
int fputc(int, FILE*);
int fputs(const char*, FILE*);
int getc(FILE*);
int getchar(void);
int putc(int, FILE*);
int putchar(int);
int puts(const char*);
int ungetc(int, FILE*);
size_t fread(void*, size_t, size_t, FILE*);
size_t fwrite(const void*, size_t, size_t, FILE*);
int fgetpos(FILE*, fpos_t*);
int fseek(FILE*, long, int);
int fsetpos(FILE*, const fpos_t*);
long ftell(FILE*);
void rewind(FILE*);
void clearerr(FILE*);
int feof(FILE*);
int ferror(FILE*);
void perror(const char*);

#ifdef __cplusplus
}
#endif

#endif
