/* The C standard's <wctype.h>, as macOS's libSystem provides it: a
 * character class is a 32-bit mask. */
#ifndef KIV_DARWIN_WCTYPE_H
#define KIV_DARWIN_WCTYPE_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef KIV_DARWIN_WINT_T
#define KIV_DARWIN_WINT_T
typedef int wint_t;
#define WEOF ((wint_t)-1)
#endif
typedef unsigned int wctype_t;
typedef int wctrans_t;

int iswalnum(wint_t);
int iswalpha(wint_t);
int iswblank(wint_t);
int iswcntrl(wint_t);
int iswdigit(wint_t);
int iswgraph(wint_t);
int iswlower(wint_t);
int iswprint(wint_t);
int iswpunct(wint_t);
int iswspace(wint_t);
int iswupper(wint_t);
int iswxdigit(wint_t);
int iswctype(wint_t, wctype_t);
wctype_t wctype(const char*);
wint_t towlower(wint_t);
wint_t towupper(wint_t);
wint_t towctrans(wint_t, wctrans_t);
wctrans_t wctrans(const char*);

#ifdef __cplusplus
}
#endif

#endif
