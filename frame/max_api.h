// Host interface of kiv.descriptors: the types and operations of the host
// that the plug-ins call. These are our own declarations, written from what
// the plug-ins need; the plug-ins include nothing else of the host.
//
// On Windows the plug-ins import these operations by name: the import
// libraries are made from the declarations below, a section whose comment
// ends in "(MaxAudio)" from MaxAudio.dll, every other one from MaxAPI.dll.
//
// Integer widths follow the host's 64-bit Windows ABI, where "long" is 32
// bits: counts, directions and frame lengths are 32-bit, atom integers are
// 64-bit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t t_int32;
typedef int64_t t_atom_long;
typedef double t_atom_float;
typedef int32_t t_max_err;
typedef void* t_ptr;
typedef uintptr_t t_ptr_size;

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

// An interned name and the thing bound to it.
typedef struct _symbol {
  const char* s_name;
  struct _object* s_thing;
} t_symbol;

// Every object begins with this header. Its fields belong to the host.
typedef struct _object {
  struct _class* o_class;
  void* o_host;  // the host's bookkeeping for this instance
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

// Signal objects begin with this header; z_dsp_setup fills it in.
typedef struct _pxobject {
  t_object z_ob;
  t_int32 z_in;   // number of signal inlets
  void* z_proxy;  // host data
  t_int32 z_disabled;
  short z_count;
  short z_misc;  // flags: Z_NO_INPLACE asks for outputs apart from inputs
} t_pxobject;

enum { Z_NO_INPLACE = 1 };

// The public record of the spectral container pfft~: FFT size and hop size
// are two adjacent 32-bit integers, FFT size first.
typedef struct _pfftpub {
  t_object x_obj;
  void* x_patcher;
  t_int32 x_fftsize;
  t_int32 x_ffthop;
  t_int32 x_fftoffset;
  t_int32 x_fullspect;
} t_pfftpub;

typedef struct _class t_class;
typedef t_object t_outlet;
typedef t_object t_clock;
typedef void* t_systhread_mutex;

typedef void (*method)(void);
typedef void* (*t_newmethod)(t_symbol* s, t_int32 argc, t_atom* argv);
typedef void (*t_freemethod)(t_object* x);
typedef void (*t_clockmethod)(t_object* x);
typedef void (*t_perfroutine64)(t_object* x, t_object* dsp64, double** ins, t_int32 numins,
                                double** outs, t_int32 numouts, t_int32 sampleframes, t_int32 flags,
                                void* userparam);
typedef t_max_err (*t_attr_setter)(t_object* x, t_object* attr, t_int32 argc, t_atom* argv);
typedef t_max_err (*t_attr_getter)(t_object* x, t_object* attr, t_int32* argc, t_atom** argv);

// The host's table of ready-made symbols, read at fixed slots.
typedef struct _common_symbols_table {
  t_symbol* s_nothing;
  t_symbol* s_bang;
  t_symbol* s_int;
  t_symbol* s_float;
  t_symbol* s_list;
  t_symbol* s_symbol;
  t_symbol* s_anything;
  t_symbol* s_open;
  t_symbol* s_close;  // sent to a splash object just before it is freed
  t_symbol* s_free;
  t_symbol* s_box;
  t_symbol* s_nobox;
  t_symbol* s_signal;
  t_symbol* s_long;
  t_symbol* s_float64;
  t_symbol* s_char;
  t_symbol* s_atom_long;
  t_symbol* s_object;
  t_symbol* s_setmethod;
  t_symbol* s_gettype;
  t_symbol* s_get;
  t_symbol* s_set;
  t_symbol* s_dsp64;
  t_symbol* s_dsp_add64;
  t_symbol* s_assist;
  t_symbol* s_dblclick;
  t_symbol* s_fileusage;
} t_common_symbols_table;

// Assist directions and the size of the host's assist text buffer.
enum { ASSIST_INLET = 1, ASSIST_OUTLET = 2 };
enum { ASSIST_STRING_MAXSIZE = 512 };

// Symbols
t_symbol* gensym(const char* s);
t_symbol* gensym_tr(const char* s);
t_common_symbols_table* common_symbols_gettable(void);

// Classes
t_class* class_new(const char* name, method mnew, method mfree, t_int32 size, method mmenu,
                   short type, ...);
t_max_err class_addmethod(t_class* c, method m, const char* name, ...);
t_max_err class_register(t_symbol* name_space, t_class* c);

// Attributes
t_object* attr_offset_new(const char* name, t_symbol* type, t_int32 flags, method mget, method mset,
                          t_int32 offset);
t_object* attr_offset_array_new(const char* name, t_symbol* type, t_int32 size, t_int32 flags,
                                method mget, method mset, t_int32 offsetcount, t_int32 offset);
t_max_err class_addattr(t_class* c, t_object* attr);
t_object* class_attr_get(t_class* c, t_symbol* attrname);
t_max_err class_attr_addattr_parse(t_class* c, const char* attrname, const char* attrname2,
                                   t_symbol* type, t_int32 flags, const char* text);
t_max_err class_attr_addattr_format(t_class* c, const char* attrname, const char* attrname2,
                                    t_symbol* type, t_int32 flags, const char* fmt, ...);
t_max_err attr_addfilter_clip(t_object* attr, double min, double max, t_int32 usemin,
                              t_int32 usemax);
t_max_err attr_args_process(void* x, short ac, t_atom* av);
t_int32 attr_args_offset(short ac, t_atom* av);
t_max_err atom_arg_getsym(t_symbol** c, t_int32 idx, t_int32 ac, t_atom* av);
t_max_err object_attr_setobj(void* x, t_symbol* s, t_object* o);
t_object* object_attr_getobj(void* x, t_symbol* s);
t_max_err object_attr_setlong(void* x, t_symbol* s, t_atom_long c);
t_max_err object_attr_setfloat(void* x, t_symbol* s, double c);

// Objects
void* object_alloc(t_class* c);
t_max_err object_free(void* x);
void* object_new_typed(t_symbol* name_space, t_symbol* classname, t_int32 ac, t_atom* av);
t_max_err typedmess(void* x, t_symbol* s, short ac, t_atom* av);
void* object_method_imp(void* x, t_symbol* s, void* p1, void* p2, void* p3, void* p4, void* p5,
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
void z_dsp_setup(t_pxobject* x, t_int32 nsignals);
void z_dsp_free(t_pxobject* x);
short sys_getdspstate(void);

// Scheduling, threads, time
t_clock* clock_new(void* obj, method fn);
void clock_delay(t_clock* x, t_int32 n);
void clock_unset(t_clock* x);
t_max_err systhread_mutex_new(t_systhread_mutex* pmutex, t_int32 flags);
t_max_err systhread_mutex_lock(t_systhread_mutex pmutex);
t_max_err systhread_mutex_unlock(t_systhread_mutex pmutex);
t_max_err systhread_mutex_free(t_systhread_mutex pmutex);
double systimer_gettime(void);

// Memory
t_ptr sysmem_newptr(t_ptr_size size);
void sysmem_freeptr(void* ptr);

#ifdef __cplusplus
}
#endif

// The layouts the plug-ins share with the host, pinned on every platform:
// an atom is 16 bytes with its value at offset 8, and pfft~'s public record
// keeps the FFT size and the hop size as two adjacent 32-bit integers.
#ifdef __cplusplus
static_assert(sizeof(t_atom) == 16, "an atom is 16 bytes");
static_assert(offsetof(t_atom, a_w) == 8, "an atom's value is at offset 8");
static_assert(sizeof(((t_pfftpub*)0)->x_fftsize) == 4 && sizeof(((t_pfftpub*)0)->x_ffthop) == 4,
              "pfft~'s FFT size and hop size are 32-bit");
static_assert(offsetof(t_pfftpub, x_ffthop) == offsetof(t_pfftpub, x_fftsize) + 4,
              "pfft~'s hop size follows its FFT size");
#endif
