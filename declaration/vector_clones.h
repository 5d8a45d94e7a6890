// Frame loops built twice on x86-64 Linux with GCC: for AVX2 and for the
// baseline instruction set, the loader picking one for the processor it
// runs on (GCC's target_clones, an ifunc). AVX2 without FMA does the same
// IEEE operations on four lanes instead of two, and no sum is ever
// reordered (no -fassociative-math; contraction is off), so both versions
// give every value to the last bit. Elsewhere (clang, Windows, macOS) the
// baseline alone is built; so it is in the sanitizer builds (a program's
// ifunc resolvers run before the sanitizer's runtime is set up, and
// ThreadSanitizer's instrumentation of them crashes), and anywhere the
// build defines KIV_VECTOR_CLONES empty (-DKIV_VECTOR_CLONES=, to compare
// the two).
#pragma once

#if defined(KIV_VECTOR_CLONES)
#elif defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define KIV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KIV_VECTOR_CLONES
#endif
