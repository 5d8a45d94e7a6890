// kiv.dct: the discrete cosine transform of a list, as many coefficients as
// values.
#include <limits.h>
#include <stddef.h>

#include "dct_kernel.h"
#include "dct_record.h"
#include "frame.h"

namespace {

namespace dct = kiv::lists::dct;

// The most atoms one outgoing list can carry: its count is 16-bit.
inline constexpr t_int32 kMaxListAtoms = SHRT_MAX;

// Lists up to this length take their cosines from a table (128 KiB at most).
inline constexpr t_int32 kMaxTableLength = 128;

using kiv::lists::dct::t_dct;

// The cosine table for lists of n values, or null to compute the cosines
// with every list.
const double* cosines_for(t_dct* x, t_int32 n) {
  if (n == x->table_n) return x->cosines;
  sysmem_freeptr(x->cosines);
  x->cosines = nullptr;
  x->table_n = 0;
  if (n > kMaxTableLength) return nullptr;
  x->cosines = static_cast<double*>(
      sysmem_newptr(static_cast<t_ptr_size>(n) * static_cast<t_ptr_size>(n) * sizeof(double)));
  if (!x->cosines) return nullptr;
  dct::cosine_table(n, x->cosines);
  x->table_n = n;
  return x->cosines;
}

void dct_list(t_dct* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  if (argc == 0) return;  // no coefficients: nothing to send
  // A transform that cannot go out whole does not go out at all.
  if (argc > kMaxListAtoms) {
    object_error(&x->ob, "a list of %d values has more coefficients than one list can carry (%d)",
                 static_cast<int>(argc), static_cast<int>(kMaxListAtoms));
    return;
  }
  const size_t n = static_cast<size_t>(argc);
  void* block = sysmem_newptr(n * (sizeof(t_atom) + sizeof(double)));
  if (!block) {
    object_error(&x->ob, "out of memory for a list of %d values", static_cast<int>(argc));
    return;
  }
  auto* out = static_cast<t_atom*>(block);
  auto* values = reinterpret_cast<double*>(out + n);
  for (t_int32 j = 0; j < argc; ++j) values[j] = atom_getfloat(&argv[j]);
  if (const double* cosines = cosines_for(x, argc)) {
    double sums[kMaxTableLength];  // a table is kept only for lists this short
    dct::coefficients(values, argc, cosines, sums);
    for (t_int32 i = 0; i < argc; ++i) atom_setfloat(&out[i], sums[i]);
  } else {
    for (t_int32 i = 0; i < argc; ++i) atom_setfloat(&out[i], dct::coefficient(values, argc, i));
  }
  if (x->fbe) atom_setfloat(&out[0], dct::with_band_energy(atom_getfloat(&out[0]), argc));
  outlet_list(x->outlet, kiv::plugin.common->s_list, static_cast<short>(argc), out);
  sysmem_freeptr(block);
}

void dct_assist(t_dct*, void*, t_clong direction, t_clong, char* s) {
  kiv::write_assist(
      s, direction == ASSIST_INLET ? "(list) Values in" : "(list) Discrete Cosine Transform");
}

void* dct_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_dct*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  x->outlet = outlet_new(x, nullptr);
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob);
}

void dct_free(t_dct* x) {
  kiv::splash_teardown(&x->ob);
  sysmem_freeptr(x->cosines);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.dct", kiv::as_method(dct_new), kiv::as_method(dct_free),
                         sizeof(t_dct), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(dct_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::as_method(dct_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_dct, splash));
  class_addattr(c, KIV_ATTR_OFFSET_NEW("fbe", "long", t_dct, fbe));
  class_attr_addattr_parse(c, "fbe", "style", gensym("symbol"), 0, "onoff");
  kiv::add_label(c, "fbe", "Frequency Band Energy");
  kiv::register_class(c);
  return 0;
}
