// kiv.dct: the discrete cosine transform of a list, as many coefficients as
// values.
#include <limits.h>

#include "frame/message_object.h"
#include "lists/dct/dct_declaration.h"
#include "lists/dct/dct_kernel.h"
#include "lists/dct/dct_record.h"

namespace kiv::lists::dct {
namespace {

// The most atoms one outgoing list can carry: its count is 16-bit.
inline constexpr t_int32 kMaxListAtoms = SHRT_MAX;

// Lists up to this length take their cosines from a table (128 KiB at most).
inline constexpr t_int32 kMaxTableLength = 128;

// The cosine table for lists of n values, or null to compute the cosines
// with every list.
const double* cosines_for(t_dct* x, t_int32 n) {
  if (n == x->table_n) return x->cosines;
  sysmem_freeptr(x->cosines);
  x->cosines = nullptr;
  x->table_n = 0;
  if (n > kMaxTableLength) return nullptr;
  x->cosines = reinterpret_cast<double*>(
      sysmem_newptr(static_cast<t_ptr_size>(n) * static_cast<t_ptr_size>(n) * sizeof(double)));
  if (!x->cosines) return nullptr;
  cosine_table(n, x->cosines);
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
  t_ptr block = sysmem_newptr(n * (sizeof(t_atom) + sizeof(double)));
  if (!block) {
    object_error(&x->ob, "out of memory for a list of %d values", static_cast<int>(argc));
    return;
  }
  auto* out = reinterpret_cast<t_atom*>(block);
  auto* values = reinterpret_cast<double*>(out + n);
  for (t_int32 j = 0; j < argc; ++j) values[j] = atom_getfloat(&argv[j]);
  if (const double* cosines = cosines_for(x, argc)) {
    double sums[kMaxTableLength];  // a table is kept only for lists this short
    coefficients(values, argc, cosines, sums);
    for (t_int32 i = 0; i < argc; ++i) atom_setfloat(&out[i], sums[i]);
  } else {
    for (t_int32 i = 0; i < argc; ++i) atom_setfloat(&out[i], coefficient(values, argc, i));
  }
  if (x->fbe) atom_setfloat(&out[0], with_band_energy(atom_getfloat(&out[0]), argc));
  outlet_list(x->outlet, frame::plugin.common->s_list, static_cast<short>(argc), out);
  sysmem_freeptr(block);
}

constexpr auto kFbe =
    frame::attribute<t_dct>(kFbeAttribute, KIV_FIELD(t_dct, fbe)).style_before_label();

struct Dct : frame::MessageObject<Dct, t_dct> {
  static constexpr const char* kClassName = dct::kClassName;
  static constexpr std::array kOutlets{&t_dct::outlet};
  static constexpr const char* kInletText = "(list) Values in";
  static constexpr std::array kOutletTexts{"(list) Discrete Cosine Transform"};
  using Attributes = frame::Attributes<kFbe>;
  static void release(t_dct* x) { sysmem_freeptr(x->cosines); }
  static constexpr auto list = dct_list;
};

}  // namespace
}  // namespace kiv::lists::dct

KIV_EXPORT int main() { return kiv::frame::message_main<kiv::lists::dct::Dct>(); }
