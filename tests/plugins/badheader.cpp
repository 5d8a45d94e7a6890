// kiv.badheader~: a faulty signal plug-in, built only for the tests. It
// writes one field of its signal-object header at one moment of its life,
// as a plug-in with a wrong idea of the header's layout would: "field"
// picks the field, "when" the call that writes it. The host's header guard
// must name both.
#include <stddef.h>

#include "frame/frame.h"
#include "frame/spectral_input.h"

namespace {

// The header's fields, in "field" numbering.
enum Field : t_clong {
  kMesslist,
  kMagic,
  kInlet,
  kOutlet,
  kIn,
  kProxy,
  kDisabled,
  kCount,
  kMisc,  // the object's own: writing it is no fault
};

// The calls that write, in "when" numbering.
enum When : t_clong { kNew, kMessage, kDsp64, kPerform, kClock, kSetter, kAssist, kFree };

struct t_badheader {
  t_pxobject ob;
  t_object* splash;
  t_clong field;  // "field"
  t_clong when;   // "when"
  t_clock* clock;
  t_clong value;  // "value", whose setter may write
};

void scribble(t_badheader* x, When now) {
  if (x->when != now) return;
  t_object& ob = x->ob.z_ob;
  switch (x->field) {
    case kMesslist:
      ob.o_messlist = reinterpret_cast<_messlist*>(x);
      break;
    case kMagic:
      ob.o_magic ^= 1;
      break;
    case kInlet:
      ob.o_inlet = reinterpret_cast<_inlet*>(x);
      break;
    case kOutlet:
      ob.o_outlet = nullptr;
      break;
    case kIn:
      x->ob.z_in += 1;
      break;
    case kProxy:
      x->ob.z_proxy = x;
      break;
    case kDisabled:
      x->ob.z_disabled = 1;
      break;
    case kCount:
      x->ob.z_count = static_cast<short>(x->ob.z_count + 1);
      break;
    case kMisc:
      x->ob.z_misc = static_cast<short>(x->ob.z_misc ^ 2);
      break;
    default:
      break;
  }
}

void badheader_perform64(t_badheader* x, t_object*, double**, t_clong, double**, t_clong, t_clong,
                         t_clong, void*) {
  scribble(x, kPerform);
  clock_delay(x->clock, 0);
}

void badheader_tick(t_badheader* x) { scribble(x, kClock); }

void badheader_dsp64(t_badheader* x, t_object* dsp64, short*, double, t_clong, t_clong) {
  kiv::frame::add_perform(dsp64, &x->ob.z_ob, kiv::frame::as_perform(badheader_perform64));
  scribble(x, kDsp64);
}

void badheader_poke(t_badheader* x, t_symbol*, t_clong, t_atom*) { scribble(x, kMessage); }

t_max_err badheader_set_value(t_badheader* x, void*, t_clong argc, t_atom* argv) {
  if (argc > 0 && argv) x->value = static_cast<t_clong>(atom_getlong(argv));
  scribble(x, kSetter);
  return MAX_ERR_NONE;
}

void badheader_assist(t_badheader* x, void*, t_clong, t_clong, char* s) {
  kiv::frame::write_assist(s, "bad");
  scribble(x, kAssist);
}

void* badheader_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_badheader*>(object_alloc(kiv::frame::plugin.cls));
  if (!x) return nullptr;
  z_dsp_setup(&x->ob, 1);
  outlet_new(x, "signal");
  x->field = -1;
  x->clock = clock_new(x, kiv::frame::as_method(badheader_tick));
  kiv::frame::process_box_args(x, argc, argv);
  void* made = kiv::frame::finish_new(&x->ob.z_ob);
  // Last, once the host no longer reads the header during new.
  if (made) scribble(x, kNew);
  return made;
}

void badheader_free(t_badheader* x) {
  z_dsp_free(&x->ob);
  kiv::frame::splash_teardown(&x->ob.z_ob);
  object_free(x->clock);
  scribble(x, kFree);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c =
      class_new("kiv.badheader~", kiv::frame::as_method(badheader_new),
                kiv::frame::as_method(badheader_free), sizeof(t_badheader), nullptr, A_GIMME, 0);
  kiv::frame::common_class_setup(c);
  class_dspinit(c);
  class_addmethod(c, kiv::frame::as_method(badheader_dsp64), "dsp64", A_CANT, 0);
  class_addmethod(c, kiv::frame::as_method(badheader_assist), "assist", A_CANT, 0);
  class_addmethod(c, kiv::frame::as_method(badheader_poke), "poke", A_GIMME, 0);
  kiv::frame::add_splash_attribute(c, offsetof(t_badheader, splash));
  class_addattr(c, attr_offset_new("field", gensym("long"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_badheader, field))));
  class_addattr(c, attr_offset_new("when", gensym("long"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_badheader, when))));
  t_object* value = attr_offset_new("value", gensym("long"), 0, nullptr, nullptr,
                                    static_cast<t_clong>(offsetof(t_badheader, value)));
  kiv::frame::set_attr_setter(value, kiv::frame::as_method(badheader_set_value));
  class_addattr(c, value);
  // An attribute at the offset where a record laid out after a 40-byte
  // signal-object header kept its splash field: the host's own store then
  // writes into z_disabled.
  class_addattr(c, attr_offset_new("stale", gensym("long"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_pxobject, z_disabled))));
  kiv::frame::intern_container_symbol();
  kiv::frame::register_class(c);
  return 0;
}
