// kiv.fund: a pitch estimate, as a MIDI note number and its summed amplitude,
// from a list of frequency/amplitude pairs.
#include <stddef.h>

#include "frame.h"
#include "fund_kernel.h"
#include "fund_record.h"

namespace {

namespace fund = kiv::lists::fund;

using kiv::lists::fund::t_fund;

fund::Settings settings_of(const t_fund* x) {
  return fund::Settings{x->grid, x->refscale, x->pitchmin, x->pitchmax};
}

t_max_err fund_grid_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double grid = fund::grid_from(atom_getfloat(argv));
  if (grid != 0.0) x->grid = grid;
  return MAX_ERR_NONE;
}

t_max_err fund_freqmin_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double v = atom_getfloat(argv);
  if (v <= 20.0)
    x->freqmin = 20.0;
  else if (v < x->freqmax)
    x->freqmin = v;
  else
    x->freqmin = x->freqmax;
  x->pitchmin = fund::grid_pitch(x->freqmin, x->refscale, x->grid);
  return MAX_ERR_NONE;
}

t_max_err fund_freqmax_set(t_fund* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return MAX_ERR_NONE;
  const double v = atom_getfloat(argv);
  if (v <= x->freqmin)
    x->freqmax = x->freqmin;
  else if (v < 22050.0)
    x->freqmax = v;
  else
    x->freqmax = 22050.0;
  x->pitchmax = fund::grid_pitch(x->freqmax, x->refscale, x->grid);
  return MAX_ERR_NONE;
}

void fund_list(t_fund* x, t_symbol*, t_clong argc, t_atom* argv) {
  if (argc < 0 || !argv) argc = 0;
  fund::Partial partials[fund::kMaxPairs];
  int n = argc / 2 < fund::kMaxPairs ? static_cast<int>(argc / 2) : fund::kMaxPairs;
  for (int i = 0; i < n; ++i) {
    const t_atom& f = argv[2 * i];
    const t_atom& a = argv[2 * i + 1];
    partials[i].freq_is_number = kiv::is_number(f);
    partials[i].freq_hz = partials[i].freq_is_number ? atom_getfloat(&f) : 0.0;
    partials[i].amplitude_is_number = kiv::is_number(a);
    partials[i].amplitude = partials[i].amplitude_is_number ? atom_getfloat(&a) : 0.0;
  }
  const fund::Estimate e = fund::estimate(partials, n, settings_of(x), x->histogram);
  t_atom out[2];
  if (e.found) {
    x->lastpitch = e.pitch;
    atom_setfloat(&out[0], e.pitch);
    atom_setfloat(&out[1], e.amplitude);
  } else {
    atom_setfloat(&out[0], x->lastpitch);
    atom_setfloat(&out[1], 0.0);
  }
  outlet_list(x->outlet, kiv::plugin.common->s_list, 2, out);
}

void fund_assist(t_fund*, void*, t_clong direction, t_clong, char* s) {
  if (direction == ASSIST_INLET)
    kiv::write_assist(s, "(list) Frequency Amplitudes Pairs");
  else
    kiv::write_assist(s, "(list) MIDI Rounded Frequency, Linear Amplitude");
}

void* fund_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_fund*>(object_alloc(kiv::plugin.cls));
  if (!x) return nullptr;
  x->grid = 1.0;
  x->refscale = 1.0 / 440.0;
  x->freqmin = 20.0;
  x->freqmax = 22050.0;
  x->pitchmin = 0.0;
  x->pitchmax = 127.0;
  x->lastpitch = 0.0;
  x->histogram = static_cast<double*>(sysmem_newptr(fund::kSlots * sizeof(double)));
  if (!x->histogram) {
    // No way to vote without the histogram: no object.
    object_free(x);
    return nullptr;
  }
  fund::clear(x->histogram);
  x->outlet = outlet_new(x, nullptr);
  kiv::process_box_args(x, argc, argv);
  return kiv::finish_new(&x->ob);
}

void fund_free(t_fund* x) {
  kiv::splash_teardown(&x->ob);
  if (x->histogram) sysmem_freeptr(x->histogram);
}

// A float64 attribute with its own setter, clip filter and declared default.
void add_attribute(t_class* c, t_object* attr, const char* name, method setter, const char* label,
                   const char* default_text, bool clip) {
  kiv::set_attr_setter(attr, setter);
  class_addattr(c, attr);
  if (label) kiv::add_label(c, name, label);
  auto* type =
      static_cast<t_symbol*>(object_method_imp(attr, gensym("gettype"), nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr));
  class_attr_addattr_parse(c, name, "default", type, 0, default_text);
  if (clip) attr_addfilter_clip(class_attr_get(c, gensym(name)), 20.0, 22050.0, 1, 1);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c = class_new("kiv.fund", kiv::as_method(fund_new), kiv::as_method(fund_free),
                         sizeof(t_fund), nullptr, A_GIMME, 0);
  kiv::common_class_setup(c);
  class_addmethod(c, kiv::as_method(fund_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::as_method(fund_assist), "assist", A_CANT, 0);
  kiv::add_splash_attribute(c, offsetof(t_fund, splash));
  add_attribute(c, KIV_ATTR_OFFSET_NEW("grid", "float64", t_fund, grid), "grid",
                kiv::as_method(fund_grid_set), nullptr, "1.", false);
  add_attribute(c, KIV_ATTR_OFFSET_NEW("freqmin", "float64", t_fund, freqmin), "freqmin",
                kiv::as_method(fund_freqmin_set), "Minimum Frequency", "100.", true);
  add_attribute(c, KIV_ATTR_OFFSET_NEW("freqmax", "float64", t_fund, freqmax), "freqmax",
                kiv::as_method(fund_freqmax_set), "Maximum Frequency", "22050.", true);
  kiv::register_class(c);
  return 0;
}
