// Host interface of kiv.descriptors: the types and operations of the host
// that the plug-ins call. These are our own declarations, written from what
// the plug-ins need and laid out as the host lays out its records on its
// 64-bit targets; the plug-ins include nothing else of the host.
//
// On Windows the plug-ins import these operations by name: the import
// libraries are made from the function declarations below, those of a
// section whose comment ends in "(MaxAudio)" from MaxAudio.dll, every other
// one from MaxAPI.dll.
//
// Integer widths are the host's. Where the host declares a C long (counts,
// sizes, flags, offsets, directions, frame lengths) we write t_clong, which
// is C long itself: 32 bits on 64-bit Windows (LLP64), 64 bits on macOS and
// Linux (LP64). Atom integers and error codes are pointer-size on both.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef long t_clong;          // the host's C long: 4 bytes on Win64, 8 on LP64
typedef int32_t t_int32;       // a 32-bit field of our own records
typedef intptr_t t_atom_long;  // an atom's integer, pointer-size signed
typedef double t_atom_float;
typedef t_atom_long t_max_err;  // the host's error code, the same type as the atom integer
typedef intptr_t t_ptr_int;
typedef char* t_ptr;        // a memory block, as sysmem_newptr returns it
typedef size_t t_ptr_size;  // an allocation size, pointer-size unsigned

enum { MAX_ERR_NONE = 0, MAX_ERR_GENERIC = -1 };

// Type codes of atoms and of method signatures.
typedef enum {
  A_NOTHING = 0,
  A_LONG = 1,
  A_FLOAT = 2,
  A_SYM = 3,
  A_OBJ = 4,
  A_GIMME = 8,  // variable arguments: selector, count, atoms
  A_CANT = 9    // called only by the host, with a C signature of its own
} e_max_atomtypes;

struct _class;
struct _object;
struct _messlist;
struct _inlet;
struct _outlet;

// An interned name and the thing bound to it.
typedef struct _symbol {
  const char* s_name;
  struct _object* s_thing;
} t_symbol;

// Every object begins with this header. All four fields belong to the host.
typedef struct _object {
  struct _messlist* o_messlist;  // the class's message list
  t_ptr_int o_magic;             // the host's mark of a live object
  struct _inlet* o_inlet;        // the host's list of the object's inlets
  struct _outlet* o_outlet;      // the host's list of the object's outlets
} t_object;

typedef struct _atom {
  short a_type;
  union {
    t_atom_long w_long;
    t_atom_float w_float;
    t_symbol* w_sym;
    t_object* w_obj;
  } a_w;
} t_atom;

// Signal objects begin with this header; z_dsp_setup fills it in. Every
// field but z_misc belongs to the host.
typedef struct _pxobject {
  t_object z_ob;
  t_clong z_in;        // the host's proxies: the inlet the last message came in at
  void* z_proxy;       // the host's proxy inlets
  t_clong z_disabled;  // non-zero: the object is muted
  short z_count;       // number of signal inlets
  short z_misc;        // flags: Z_NO_INPLACE asks for outputs apart from inputs
} t_pxobject;

enum { Z_NO_INPLACE = 1 };

// The public record of the spectral container pfft~. The objects inside
// read the FFT size and the hop size.
typedef struct _pfftpub {
  t_pxobject x_obj;
  t_object* x_parent;   // the patcher the container sits in
  t_object* x_patcher;  // the patcher it loaded
  t_object* x_chain;    // its DSP chain
  t_clong x_fftsize;    // FFT size
  t_clong x_ffthop;     // hop size
  t_clong x_fftoffset;  // offset before the first FFT
  t_clong x_fftindex;   // index into the current frame
  short x_fullspect;    // non-zero: the whole spectrum, not half of it
} t_pfftpub;

typedef struct _class t_class;
typedef t_object t_outlet;
typedef t_object t_clock;
typedef void* t_systhread_mutex;

typedef void (*method)(void);
typedef void* (*t_newmethod)(t_symbol* s, t_clong argc, t_atom* argv);
typedef void (*t_freemethod)(t_object* x);
typedef void (*t_clockmethod)(t_object* x);
typedef void (*t_perfroutine64)(t_object* x, t_object* dsp64, double** ins, t_clong numins,
                                double** outs, t_clong numouts, t_clong sampleframes, t_clong flags,
                                void* userparam);
typedef void (*t_dsp64method)(t_object* x, t_object* dsp64, short* count, double samplerate,
                              t_clong maxvectorsize, t_clong flags);
typedef void (*t_assistmethod)(t_object* x, void* box, t_clong direction, t_clong index, char* s);
typedef t_max_err (*t_attr_setter)(t_object* x, void* attr, t_clong argc, t_atom* argv);
typedef t_max_err (*t_attr_getter)(t_object* x, void* attr, t_clong* argc, t_atom** argv);

// The host's table of ready-made symbols: a version number, then 1454
// symbols in the alphabetical order of their names, slot i at byte 8 + 8 i.
// Only the slots the collection and the stand-in host read are named; the
// table has no slot for "atom_long", "dsp64" or "dsp_add64", which are
// interned with gensym.
typedef struct _common_symbols_table {
  t_clong version;
  t_symbol* slots_0_39[40];
  t_symbol* s_anything;  // slot 40
  t_symbol* slots_41_55[15];
  t_symbol* s_assist;  // slot 56
  t_symbol* slots_57_83[27];
  t_symbol* s_bang;  // slot 84
  t_symbol* slots_85_106[22];
  t_symbol* s_box;  // slot 107
  t_symbol* slots_108_158[51];
  t_symbol* s_char;  // slot 159
  t_symbol* slots_160_186[27];
  t_symbol* s_close;  // slot 187
  t_symbol* slots_188_240[53];
  t_symbol* s_dblclick;  // slot 241
  t_symbol* slots_242_391[150];
  t_symbol* s_fileusage;  // slot 392
  t_symbol* slots_393_416[24];
  t_symbol* s_float;  // slot 417
  t_symbol* slots_418_418[1];
  t_symbol* s_float64;  // slot 419
  t_symbol* slots_420_448[29];
  t_symbol* s_free;  // slot 449
  t_symbol* slots_450_474[25];
  t_symbol* s_get;  // slot 475
  t_symbol* slots_476_557[82];
  t_symbol* s_gettype;  // slot 558
  t_symbol* slots_559_665[107];
  t_symbol* s_int;  // slot 666
  t_symbol* slots_667_781[115];
  t_symbol* s_list;  // slot 782
  t_symbol* slots_783_795[13];
  t_symbol* s_long;  // slot 796
  t_symbol* slots_797_901[105];
  t_symbol* s_nobox;  // slot 902
  t_symbol* slots_903_919[17];
  t_symbol* s_nothing;  // slot 920
  t_symbol* slots_921_942[22];
  t_symbol* s_object;  // slot 943
  t_symbol* slots_944_963[20];
  t_symbol* s_open;  // slot 964
  t_symbol* slots_965_1199[235];
  t_symbol* s_set;  // slot 1200
  t_symbol* slots_1201_1220[20];
  t_symbol* s_setmethod;  // slot 1221
  t_symbol* slots_1222_1245[24];
  t_symbol* s_signal;  // slot 1246
  t_symbol* slots_1247_1296[50];
  t_symbol* s_symbol;  // slot 1297
  t_symbol* slots_1298_1453[156];
} t_common_symbols_table;

enum { COMMON_SYMBOLS_COUNT = 1454 };

// Assist directions and the size of the host's assist text buffer, the
// terminating zero included.
enum { ASSIST_INLET = 1, ASSIST_OUTLET = 2 };
enum { ASSIST_STRING_MAXSIZE = 500 };

// Symbols
t_symbol* gensym(const char* s);
t_symbol* gensym_tr(const char* s);
t_common_symbols_table* common_symbols_gettable(void);

// Classes
t_class* class_new(const char* name, method mnew, method mfree, t_clong size, method mmenu,
                   short type, ...);
t_max_err class_addmethod(t_class* c, method m, const char* name, ...);
t_max_err class_register(t_symbol* name_space, t_class* c);

// Attributes
t_object* attr_offset_new(const char* name, const t_symbol* type, t_clong flags, method mget,
                          method mset, t_clong offset);
t_object* attr_offset_array_new(const char* name, t_symbol* type, t_clong size, t_clong flags,
                                method mget, method mset, t_clong offsetcount, t_clong offset);
t_max_err class_addattr(t_class* c, t_object* attr);
void* class_attr_get(t_class* c, t_symbol* attrname);
t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2,
                                   t_symbol* type, t_clong flags, const char* text);
t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2,
                                    const t_symbol* type, t_clong flags, const char* fmt, ...);
t_max_err attr_addfilter_clip(void* attr, double min, double max, t_clong usemin, t_clong usemax);
void attr_args_process(void* x, short ac, t_atom* av);
t_clong attr_args_offset(short ac, t_atom* av);
t_clong atom_arg_getsym(t_symbol** c, t_clong idx, t_clong ac, const t_atom* av);
t_max_err object_attr_setobj(void* x, t_symbol* s, t_object* o);
t_object* object_attr_getobj(void* x, t_symbol* s);
t_max_err object_attr_setlong(void* x, t_symbol* s, t_atom_long c);
t_max_err object_attr_setfloat(void* x, t_symbol* s, t_atom_float c);

// Objects
void* object_alloc(t_class* c);
t_max_err object_free(void* x);
void* object_new_typed(t_symbol* name_space, t_symbol* classname, t_clong ac, t_atom* av);
void* typedmess(t_object* x, t_symbol* s, short ac, t_atom* av);
void* object_method_imp(void* x, void* s, void* p1, void* p2, void* p3, void* p4, void* p5,
                        void* p6, void* p7, void* p8);
void object_error(t_object* x, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void object_warn(t_object* x, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
void object_post(t_object* x, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Outlets and atoms
void* outlet_new(void* x, const char* type);
void* outlet_list(void* o, t_symbol* s, short ac, t_atom* av);
void* outlet_float(void* o, double f);
void* outlet_anything(void* o, t_symbol* s, short ac, t_atom* av);
t_max_err atom_setfloat(t_atom* a, double b);
t_max_err atom_setlong(t_atom* a, t_atom_long b);
t_max_err atom_setobj(t_atom* a, void* b);
t_max_err atom_setsym(t_atom* a, t_symbol* b);
double atom_getfloat(const t_atom* a);
t_atom_long atom_getlong(const t_atom* a);

// Signal processing, from the host's audio library (MaxAudio)
void class_dspinit(t_class* c);
void z_dsp_setup(t_pxobject* x, t_clong nsignals);
void z_dsp_free(t_pxobject* x);
int sys_getdspstate(void);

// Scheduling, threads, time
t_clock* clock_new(void* obj, method fn);
void clock_delay(t_clock* x, t_clong n);
void clock_unset(t_clock* x);
t_clong systhread_mutex_new(t_systhread_mutex* pmutex, t_clong flags);
t_clong systhread_mutex_lock(t_systhread_mutex pmutex);
t_clong systhread_mutex_unlock(t_systhread_mutex pmutex);
t_clong systhread_mutex_free(t_systhread_mutex pmutex);
double systimer_gettime(void);

// Memory
t_ptr sysmem_newptr(t_ptr_size size);
void sysmem_freeptr(void* ptr);

#ifdef __cplusplus
}  // extern "C"
#endif

// The host's layouts, pinned: a figure that drifts fails the build. The
// first figure is 64-bit Windows', the second that of the LP64 targets
// (macOS, and Linux, which has macOS's widths and alignment).
#ifdef __cplusplus
#if defined(_WIN64)
#define KIV_HOST_FIGURE(win64, lp64) (win64)
#elif defined(__LP64__)
#define KIV_HOST_FIGURE(win64, lp64) (lp64)
#else
#error "the host's records are known for 64-bit Windows and LP64 targets only"
#endif

#define KIV_PIN_OFFSET(type, field, win64, lp64)                       \
  static_assert(offsetof(type, field) == KIV_HOST_FIGURE(win64, lp64), \
                #type "." #field " sits where the host keeps it")
#define KIV_PIN_SIZE(type, win64, lp64) \
  static_assert(sizeof(type) == KIV_HOST_FIGURE(win64, lp64), #type " has the host's size")

static_assert(sizeof(t_clong) == KIV_HOST_FIGURE(4, 8), "C long has the host's width");
static_assert(sizeof(t_atom_long) == 8 && sizeof(t_max_err) == 8 && sizeof(t_ptr_size) == 8,
              "atom integers, error codes and allocation sizes are pointer-size");
static_assert(static_cast<t_atom_long>(-1) < 0 && static_cast<t_ptr_size>(-1) > 0,
              "atom integers are signed, allocation sizes unsigned");
static_assert(sizeof(t_atom_float) == 8, "an atom's float is a double");

KIV_PIN_OFFSET(t_object, o_messlist, 0, 0);
KIV_PIN_OFFSET(t_object, o_magic, 8, 8);
KIV_PIN_OFFSET(t_object, o_inlet, 16, 16);
KIV_PIN_OFFSET(t_object, o_outlet, 24, 24);
KIV_PIN_SIZE(t_object, 32, 32);

KIV_PIN_OFFSET(t_pxobject, z_ob, 0, 0);
KIV_PIN_OFFSET(t_pxobject, z_in, 32, 32);
KIV_PIN_OFFSET(t_pxobject, z_proxy, 40, 40);
KIV_PIN_OFFSET(t_pxobject, z_disabled, 48, 48);
KIV_PIN_OFFSET(t_pxobject, z_count, 52, 56);
KIV_PIN_OFFSET(t_pxobject, z_misc, 54, 58);
KIV_PIN_SIZE(t_pxobject, 56, 64);

KIV_PIN_OFFSET(t_pfftpub, x_obj, 0, 0);
KIV_PIN_OFFSET(t_pfftpub, x_parent, 56, 64);
KIV_PIN_OFFSET(t_pfftpub, x_patcher, 64, 72);
KIV_PIN_OFFSET(t_pfftpub, x_chain, 72, 80);
KIV_PIN_OFFSET(t_pfftpub, x_fftsize, 80, 88);
KIV_PIN_OFFSET(t_pfftpub, x_ffthop, 84, 96);
KIV_PIN_OFFSET(t_pfftpub, x_fftoffset, 88, 104);
KIV_PIN_OFFSET(t_pfftpub, x_fftindex, 92, 112);
KIV_PIN_OFFSET(t_pfftpub, x_fullspect, 96, 120);
KIV_PIN_SIZE(t_pfftpub, 104, 128);

KIV_PIN_OFFSET(t_symbol, s_name, 0, 0);
KIV_PIN_OFFSET(t_symbol, s_thing, 8, 8);
KIV_PIN_SIZE(t_symbol, 16, 16);

KIV_PIN_OFFSET(t_atom, a_type, 0, 0);
KIV_PIN_OFFSET(t_atom, a_w, 8, 8);
KIV_PIN_SIZE(t_atom, 16, 16);
static_assert(sizeof(((t_atom*)0)->a_type) == 2, "an atom's type is a short");

// The common-symbols table: slot i at byte 8 + 8 i, 1454 slots.
#define KIV_PIN_COMMON_SYMBOL(name, offset) \
  KIV_PIN_OFFSET(t_common_symbols_table, s_##name, offset, offset)
KIV_PIN_OFFSET(t_common_symbols_table, version, 0, 0);
KIV_PIN_COMMON_SYMBOL(anything, 328);
KIV_PIN_COMMON_SYMBOL(assist, 456);
KIV_PIN_COMMON_SYMBOL(bang, 680);
KIV_PIN_COMMON_SYMBOL(box, 864);
KIV_PIN_COMMON_SYMBOL(char, 1280);
KIV_PIN_COMMON_SYMBOL(close, 1504);
KIV_PIN_COMMON_SYMBOL(dblclick, 1936);
KIV_PIN_COMMON_SYMBOL(fileusage, 3144);
KIV_PIN_COMMON_SYMBOL(float, 3344);
KIV_PIN_COMMON_SYMBOL(float64, 3360);
KIV_PIN_COMMON_SYMBOL(free, 3600);
KIV_PIN_COMMON_SYMBOL(get, 3808);
KIV_PIN_COMMON_SYMBOL(gettype, 4472);
KIV_PIN_COMMON_SYMBOL(int, 5336);
KIV_PIN_COMMON_SYMBOL(list, 6264);
KIV_PIN_COMMON_SYMBOL(long, 6376);
KIV_PIN_COMMON_SYMBOL(nobox, 7224);
KIV_PIN_COMMON_SYMBOL(nothing, 7368);
KIV_PIN_COMMON_SYMBOL(object, 7552);
KIV_PIN_COMMON_SYMBOL(open, 7720);
KIV_PIN_COMMON_SYMBOL(set, 9608);
KIV_PIN_COMMON_SYMBOL(setmethod, 9776);
KIV_PIN_COMMON_SYMBOL(signal, 9976);
KIV_PIN_COMMON_SYMBOL(symbol, 10384);
KIV_PIN_SIZE(t_common_symbols_table, 8 + 8 * COMMON_SYMBOLS_COUNT, 8 + 8 * COMMON_SYMBOLS_COUNT);
#undef KIV_PIN_COMMON_SYMBOL
#endif
