// The collection's threading rule, written once for every plug-in and for
// the stand-in host's attribute store.
//
// Three host threads reach an instance: the main thread (new, free,
// attribute setters, the host's attribute store and getter, assist, dsp64,
// the message objects' methods), the audio thread (perform routines) and the
// scheduler (clock routines, which send the band and peak objects' lists).
// A program of the stand-in host may also set attributes, or build a chain,
// from a thread of its own. A field that two threads touch is reached in one
// of three ways, and only in that way:
//
// 1. Single values (attribute fields and the counts and flags beside them):
//    written through store_shared, read through load_shared, both relaxed
//    atomic accesses through std::atomic_ref (or, where the C++ library has
//    none, the compiler's __atomic builtins on the field itself, which are
//    what std::atomic_ref is made of). The field keeps its type, its
//    size and its place in the record; a read gives a value that was written
//    whole, never a torn one. A perform routine reads each value once per
//    frame and a clock routine once per list, and works with that copy. A
//    relaxed read orders nothing: it is the plain read of a value without
//    locks, made defined. Values that must agree with each other are not of
//    this kind: they go under a lock (2, 3).
// 2. Tables that a setter rebuilds (kiv.mel~'s filter bank, kiv.flatness~'s
//    edge bins) and the sizes they are built from are guarded by the
//    object's lock. The rebuild holds it, dsp64 holds it while it stores the
//    sizes and rebuilds, and a perform routine holds it over the whole frame:
//    no frame reads a table half rebuilt, nor one built for another setting.
// 3. List stores: the perform routine fills the store under the object's
//    lock; the clock routine copies it under the same lock and sends the
//    copy after releasing it. A list never mixes two frames, never holds
//    more atoms than the store, and no lock is held while a list travels
//    through the patch.
//
// Frame buffers that dsp64 replaces are read by the perform routines
// without any of this: the host never runs an object's perform routine
// while its dsp64 runs. Fields written in new, before the host hands the
// instance to another thread, are written plainly.
#pragma once

#include <stddef.h>

#include <atomic>

#include "frame/max_api.h"

namespace kiv::frame {

// Atomic access to a field through the compiler's __atomic builtins, for C++
// libraries without std::atomic_ref (libc++ before LLVM 19, Apple's older
// toolchains). It has what the collection uses of std::atomic_ref, with the
// same orders, on the same field: the field keeps its type and its place.
template <class T>
class BuiltinAtomicRef {
 public:
  static constexpr bool is_always_lock_free = __atomic_always_lock_free(sizeof(T), 0);
  static constexpr size_t required_alignment = alignof(T);

  explicit BuiltinAtomicRef(T& field) : field_(&field) {}

  T load(std::memory_order order = std::memory_order_seq_cst) const {
    T value;
    __atomic_load(field_, &value, builtin_order(order));
    return value;
  }
  void store(T value, std::memory_order order = std::memory_order_seq_cst) const {
    __atomic_store(field_, &value, builtin_order(order));
  }
  T exchange(T value, std::memory_order order = std::memory_order_seq_cst) const {
    T previous;
    __atomic_exchange(field_, &value, &previous, builtin_order(order));
    return previous;
  }

 private:
  static constexpr int builtin_order(std::memory_order order) {
    switch (order) {
      case std::memory_order_relaxed:
        return __ATOMIC_RELAXED;
      case std::memory_order_consume:
        return __ATOMIC_CONSUME;
      case std::memory_order_acquire:
        return __ATOMIC_ACQUIRE;
      case std::memory_order_release:
        return __ATOMIC_RELEASE;
      case std::memory_order_acq_rel:
        return __ATOMIC_ACQ_REL;
      default:
        return __ATOMIC_SEQ_CST;
    }
  }

  T* field_;
};

#if defined(__cpp_lib_atomic_ref)
template <class T>
using AtomicRef = std::atomic_ref<T>;
#else
template <class T>
using AtomicRef = BuiltinAtomicRef<T>;
#endif

// A field of an instance record seen as an atomic object. Only types whose
// atomic form has the type's own size and alignment and takes no lock are
// allowed, so that the record's layout is the one declared.
template <class T>
AtomicRef<T> shared(T& field) {
  static_assert(AtomicRef<T>::is_always_lock_free, "a shared field must be lock-free");
  static_assert(AtomicRef<T>::required_alignment == alignof(T),
                "a shared field must keep its type's alignment");
  return AtomicRef<T>(field);
}

template <class T>
T load_shared(const T& field) {
  return shared(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

template <class T, class V>
void store_shared(T& field, V value) {
  shared(field).store(static_cast<T>(value), std::memory_order_relaxed);
}

// Makes an object's lock, in new. An object cannot keep the rule without its
// lock: when the host cannot make one, the half-built instance is freed
// (its class's free runs) and false is returned, so that new returns no
// object.
inline bool make_lock(t_object* x, t_systhread_mutex* lock) {
  if (systhread_mutex_new(lock, 0) == MAX_ERR_NONE && *lock) return true;
  *lock = nullptr;
  object_free(x);
  return false;
}

// Holds an object's lock for a scope.
class LockGuard {
 public:
  explicit LockGuard(t_systhread_mutex lock) : lock_(lock) { systhread_mutex_lock(lock_); }
  ~LockGuard() { systhread_mutex_unlock(lock_); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  t_systhread_mutex lock_;
};

}  // namespace kiv::frame
