/* The C library's mathematics as macOS's libSystem provides it: the
 * functions of the C standard's <math.h> for double, float and long double
 * (long double is double on arm64 and the x87 format on x86_64; the library
 * has both), the classification macros on the compiler's builtins, and
 * Darwin's own names where they differ (__exp10, __sincos). */
#ifndef KIV_DARWIN_MATH_H
#define KIV_DARWIN_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

typedef float float_t;
typedef double double_t;

#define HUGE_VAL __builtin_huge_val()
#define HUGE_VALF __builtin_huge_valf()
#define HUGE_VALL __builtin_huge_vall()
#define INFINITY __builtin_inff()
#define NAN __builtin_nanf("")

/* Darwin's order of the classes. */
#define FP_NAN 1
#define FP_INFINITE 2
#define FP_ZERO 3
#define FP_NORMAL 4
#define FP_SUBNORMAL 5
#define FP_ILOGB0 (-2147483647 - 1)
#define FP_ILOGBNAN (-2147483647 - 1)
#define MATH_ERRNO 1
#define MATH_ERREXCEPT 2
#define math_errhandling (__builtin_math_errhandling())

#define fpclassify(x) \
  __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, (x))
#define isfinite(x) __builtin_isfinite(x)
#define isinf(x) __builtin_isinf(x)
#define isnan(x) __builtin_isnan(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)
#define isgreater(x, y) __builtin_isgreater((x), (y))
#define isgreaterequal(x, y) __builtin_isgreaterequal((x), (y))
#define isless(x, y) __builtin_isless((x), (y))
#define islessequal(x, y) __builtin_islessequal((x), (y))
#define islessgreater(x, y) __builtin_islessgreater((x), (y))
#define isunordered(x, y) __builtin_isunordered((x), (y))

/* Each function in its three precisions: NAME, NAMEf and NAMEl. */
#define KIV_MATH_1(name) \
  double name(double);   \
  float name##f(float);  \
  long double name##l(long double)
#define KIV_MATH_2(name)       \
  double name(double, double); \
  float name##f(float, float); \
  long double name##l(long double, long double)

KIV_MATH_1(acos);
KIV_MATH_1(asin);
KIV_MATH_1(atan);
KIV_MATH_1(cos);
KIV_MATH_1(sin);
KIV_MATH_1(tan);
KIV_MATH_1(acosh);
KIV_MATH_1(asinh);
KIV_MATH_1(atanh);
KIV_MATH_1(cosh);
KIV_MATH_1(sinh);
KIV_MATH_1(tanh);
KIV_MATH_1(exp);
KIV_MATH_1(exp2);
KIV_MATH_1(expm1);
KIV_MATH_1(log);
KIV_MATH_1(log10);
KIV_MATH_1(log1p);
KIV_MATH_1(log2);
KIV_MATH_1(logb);
KIV_MATH_1(cbrt);
KIV_MATH_1(fabs);
KIV_MATH_1(sqrt);
KIV_MATH_1(erf);
KIV_MATH_1(erfc);
KIV_MATH_1(lgamma);
KIV_MATH_1(tgamma);
KIV_MATH_1(ceil);
KIV_MATH_1(floor);
KIV_MATH_1(nearbyint);
KIV_MATH_1(rint);
KIV_MATH_1(round);
KIV_MATH_1(trunc);
KIV_MATH_2(atan2);
KIV_MATH_2(hypot);
KIV_MATH_2(pow);
KIV_MATH_2(fmod);
KIV_MATH_2(remainder);
KIV_MATH_2(copysign);
KIV_MATH_2(nextafter);
KIV_MATH_2(fdim);
KIV_MATH_2(fmax);
KIV_MATH_2(fmin);

#undef KIV_MATH_1
#undef KIV_MATH_2

double frexp(double, int*);
float frexpf(float, int*);
long double frexpl(long double, int*);
double ldexp(double, int);
float ldexpf(float, int);
long double ldexpl(long double, int);
double modf(double, double*);
float modff(float, float*);
long double modfl(long double, long double*);
double scalbn(double, int);
float scalbnf(float, int);
long double scalbnl(long double, int);
double scalbln(double, long);
float scalblnf(float, long);
long double scalblnl(long double, long);
int ilogb(double);
int ilogbf(float);
int ilogbl(long double);
long lrint(double);
long lrintf(float);
long lrintl(long double);
long long llrint(double);
long long llrintf(float);
long long llrintl(long double);
long lround(double);
long lroundf(float);
long lroundl(long double);
long long llround(double);
long long llroundf(float);
long long llroundl(long double);
double remquo(double, double, int*);
float remquof(float, float, int*);
long double remquol(long double, long double, int*);
double fma(double, double, double);
float fmaf(float, float, float);
long double fmal(long double, long double, long double);
double nexttoward(double, long double);
float nexttowardf(float, long double);
long double nexttowardl(long double, long double);
double nan(const char*);
float nanf(const char*);
long double nanl(const char*);

/* Darwin's ten to the power x (what the compiler makes of pow(10, x)). */
double __exp10(double);
float __exp10f(float);

#ifdef __cplusplus
}
#endif

#endif
