/* POSIX threads as macOS's libSystem provides them on its 64-bit targets:
 * each record is a signature word and an opaque block of the library's
 * size, and a static initializer is the signature with the block zeroed. */
#ifndef KIV_DARWIN_PTHREAD_H
#define KIV_DARWIN_PTHREAD_H

#include <sched.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the POSIX thread calls of libSystem: threads, one-time initialisation, mutexes,
   condition variables, read-write locks and per-thread values. The caller owns the storage of each
   record while the library alone interprets its contents, so the block sizes here must match the
   library's. Synchronisation records start from a static initializer or their init call and end
   with destroy. Calls that can fail return an error number instead of setting errno. */
typedef struct _opaque_pthread_t* pthread_t;
typedef struct {
  long __sig;
  char __opaque[56];
} pthread_attr_t;
typedef struct {
  /* With an 8-byte long this record takes 8 + 56 = 64 bytes; a smaller block would let the library
     write past the caller's variable. */
  long __sig;
  char __opaque[56];
} pthread_mutex_t;
typedef struct {
  long __sig;
  char __opaque[8];
} pthread_mutexattr_t;
typedef struct {
  long __sig;
  char __opaque[40];
} pthread_cond_t;
typedef struct {
  long __sig;
  char __opaque[8];
} pthread_condattr_t;
typedef struct {
  long __sig;
  char __opaque[8];
} pthread_once_t;
typedef struct {
  long __sig;
  char __opaque[192];
} pthread_rwlock_t;
typedef struct {
  long __sig;
  char __opaque[16];
} pthread_rwlockattr_t;
typedef unsigned long pthread_key_t;

/* Only the first opaque byte is written out; the language zeroes the other 55. */
#define PTHREAD_MUTEX_INITIALIZER \
  {                               \
    0x32AAABA7, { 0 }             \
  }
#define PTHREAD_COND_INITIALIZER \
  {                              \
    0x3CB0B1BB, { 0 }            \
  }
#define PTHREAD_ONCE_INIT \
  {                       \
    0x30B1BCBA, { 0 }     \
  }
#define PTHREAD_RWLOCK_INITIALIZER \
  {                                \
    0x2DA8B3B4, { 0 }              \
  }

#define PTHREAD_MUTEX_NORMAL 0
#define PTHREAD_MUTEX_ERRORCHECK 1
#define PTHREAD_MUTEX_RECURSIVE 2
/* A default mutex is not recursive: a thread that locks it twice deadlocks. */
#define PTHREAD_MUTEX_DEFAULT PTHREAD_MUTEX_NORMAL
#define PTHREAD_CREATE_JOINABLE 1
#define PTHREAD_CREATE_DETACHED 2

int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
int pthread_join(pthread_t, void**);
int pthread_detach(pthread_t);
pthread_t pthread_self(void);
int pthread_equal(pthread_t, pthread_t);
int pthread_once(pthread_once_t*, void (*)(void));

int pthread_mutex_init(pthread_mutex_t*, const pthread_mutexattr_t*);
int pthread_mutex_destroy(pthread_mutex_t*);
int pthread_mutex_lock(pthread_mutex_t*);
int pthread_mutex_trylock(pthread_mutex_t*);
int pthread_mutex_unlock(pthread_mutex_t*);
int pthread_mutexattr_init(pthread_mutexattr_t*);
int pthread_mutexattr_destroy(pthread_mutexattr_t*);
int pthread_mutexattr_settype(pthread_mutexattr_t*, int);

int pthread_cond_init(pthread_cond_t*, const pthread_condattr_t*);
int pthread_cond_destroy(pthread_cond_t*);
/* Call with the mutex held: it is released while waiting and held again on return. Wakeups can be
   spurious, so test the condition in a loop. */
int pthread_cond_wait(pthread_cond_t*, pthread_mutex_t*);
/* The timespec is an absolute time, not a duration; expiry returns ETIMEDOUT. */
int pthread_cond_timedwait(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
int pthread_cond_signal(pthread_cond_t*);
int pthread_cond_broadcast(pthread_cond_t*);

int pthread_rwlock_init(pthread_rwlock_t*, const pthread_rwlockattr_t*);
int pthread_rwlock_destroy(pthread_rwlock_t*);
int pthread_rwlock_rdlock(pthread_rwlock_t*);
int pthread_rwlock_wrlock(pthread_rwlock_t*);
int pthread_rwlock_unlock(pthread_rwlock_t*);

int pthread_key_create(pthread_key_t*, void (*)(void*));
int pthread_key_delete(pthread_key_t);
void* pthread_getspecific(pthread_key_t);
int pthread_setspecific(pthread_key_t, const void*);

#ifdef __cplusplus
}
#endif

#endif
