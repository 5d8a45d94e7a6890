/* POSIX's <sched.h>, what macOS's libSystem has of it. */
#ifndef KIV_DARWIN_SCHED_H
#define KIV_DARWIN_SCHED_H

#ifdef __cplusplus
extern "C" {
#endif

struct sched_param {
  int sched_priority;
  char __opaque[4];
};

int sched_yield(void);

#ifdef __cplusplus
}
#endif

#endif
