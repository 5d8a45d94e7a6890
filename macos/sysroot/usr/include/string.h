/* The C standard's <string.h>, as macOS's libSystem provides it. */
#ifndef KIV_DARWIN_STRING_H
#define KIV_DARWIN_STRING_H

#define __need_size_t
#define __need_NULL
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the byte and string operations of the C library; the mem functions work on a given
   count, the str functions rely on a terminating zero, and memcpy needs ranges that do not
   overlap, where memmove accepts them. */
void* memcpy(void*, const void*, size_t);
void* memmove(void*, const void*, size_t);
void* memset(void*, int, size_t);
int memcmp(const void*, const void*, size_t);
void* memchr(const void*, int, size_t);
char* strcpy(char*, const char*);
/* A source of n or more characters leaves the result without a terminator. */
char* strncpy(char*, const char*, size_t);
char* strcat(char*, const char*);
char* strncat(char*, const char*, size_t);
int strcmp(const char*, const char*);
int strncmp(const char*, const char*, size_t);
int strcoll(const char*, const char*);
size_t strxfrm(char*, const char*, size_t);
char* strchr(const char*, int);
char* strrchr(const char*, int);
size_t strspn(const char*, const char*);
size_t strcspn(const char*, const char*);
char* strpbrk(const char*, const char*);
char* strstr(const char*, const char*);
/* The position is kept between calls inside the library, so two scans cannot be interleaved. */
char* strtok(char*, const char*);
char* strerror(int);
size_t strlen(const char*);

#ifdef __cplusplus
}
#endif

#endif
