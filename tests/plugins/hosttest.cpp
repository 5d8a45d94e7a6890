// kiv.hosttest: a plug-in that exercises what the host offers the
// collection: every attribute type, clip filters, a setter, an array
// attribute, box arguments, a clock and message outlets.
#include <stddef.h>

#include "frame/frame.h"

namespace {

// main registers the attributes by byte offset into this record, so a field's C type has to agree
// with the type name given there, as t_clong does with "long".
struct t_hosttest {
  t_object ob;
  t_object* splash;
  t_clong clipped;       // "long", clipped to 1..16
  double level;          // "float64", lower bound 0
  char flag;             // "char"
  t_atom_long big;       // "atom_long", clipped to 1..2147483647
  t_clong setter_value;  // "long" with a setter that doubles the value
  t_int32 setter_calls;
  double values[4];  // "float64" array of up to 4
  t_clong value_count;
  t_clock* clock;
  void* left;  // leftmost outlet
  void* right;
  t_int32 ticks;
};

// A set without a value returns 0 and leaves both the value and the call count alone. Otherwise 3
// is stored as 6, and a read gives 6, since main replaces only the set side.
t_max_err hosttest_set_doubled(t_hosttest* x, void*, t_clong argc, t_atom* argv) {
  if (argc < 1 || !argv) return 0;
  x->setter_value = static_cast<t_clong>(atom_getlong(argv) * 2);
  ++x->setter_calls;
  return 0;
}

// Runs when the clock fires. The count goes up first, so the number sent includes this firing, and
// level is read now, not when arm was received.
void hosttest_tick(t_hosttest* x) {
  ++x->ticks;
  t_atom a[2];
  atom_setlong(&a[0], x->ticks);
  atom_setfloat(&a[1], x->level);
  outlet_list(x->left, kiv::frame::plugin.common->s_list, 2, a);
}

// "arm": asks the clock to fire; "say": a message on the right outlet.
void hosttest_arm(t_hosttest* x, t_symbol*, t_clong, t_atom*) { clock_delay(x->clock, 0); }
// Cancels a firing that is still pending, so an arm undone before the scheduler runs sends no
// list.
void hosttest_disarm(t_hosttest* x, t_symbol*, t_clong, t_atom*) { clock_unset(x->clock); }
// Forwards the arguments under a new selector: say 1 2 leaves the right outlet as said 1 2.
void hosttest_say(t_hosttest* x, t_symbol*, t_clong argc, t_atom* argv) {
  outlet_anything(x->right, gensym("said"), static_cast<short>(argc), argv);
}
// Reports only the length: the list 5 6 7 gives 3.
void hosttest_list(t_hosttest* x, t_symbol*, t_clong argc, t_atom*) {
  outlet_float(x->right, argc);
}

void hosttest_assist(t_hosttest*, void*, t_clong direction, t_clong index, char* s) {
  kiv::frame::write_assist(
      s, direction == ASSIST_INLET ? "in" : (index == 0 ? "left out" : "right out"));
}

void* hosttest_new(t_symbol*, t_clong argc, t_atom* argv) {
  auto* x = static_cast<t_hosttest*>(object_alloc(kiv::frame::plugin.cls));
  if (!x) return nullptr;
  // Each new outlet is placed to the left of those before it, so the right one is made first;
  // swapping these two lines would make the assist texts name the wrong outlets.
  x->right = outlet_new(x, nullptr);
  x->left = outlet_new(x, nullptr);
  // Starting values go in before attr_args_process, so that a box argument such as @clipped 5
  // replaces them; set afterwards, they would overwrite it.
  x->clipped = 1;
  x->level = 0.5;
  x->big = 1024;
  x->clock = clock_new(x, kiv::frame::as_method(hosttest_tick));
  attr_args_process(x, static_cast<short>(argc), argv);
  return kiv::frame::finish_new(&x->ob);
}

// The clock holds this record as its argument, so it is freed while the record is still in place,
// and a pending tick cannot reach a dead object.
void hosttest_free(t_hosttest* x) {
  kiv::frame::splash_teardown(&x->ob);
  object_free(x->clock);
}

}  // namespace

KIV_EXPORT int main() {
  t_class* c =
      class_new("kiv.hosttest", kiv::frame::as_method(hosttest_new),
                kiv::frame::as_method(hosttest_free), sizeof(t_hosttest), nullptr, A_GIMME, 0);
  kiv::frame::common_class_setup(c);
  class_addmethod(c, kiv::frame::as_method(hosttest_list), "list", A_GIMME, 0);
  class_addmethod(c, kiv::frame::as_method(hosttest_assist), "assist", A_CANT, 0);
  class_addmethod(c, kiv::frame::as_method(hosttest_arm), "arm", A_GIMME, 0);
  class_addmethod(c, kiv::frame::as_method(hosttest_disarm), "disarm", A_GIMME, 0);
  class_addmethod(c, kiv::frame::as_method(hosttest_say), "say", A_GIMME, 0);
  kiv::frame::add_splash_attribute(c, offsetof(t_hosttest, splash));

  t_object* attr = attr_offset_new("clipped", gensym("long"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_hosttest, clipped)));
  class_addattr(c, attr);
  // The last two arguments switch on the lower and the upper bound: 0 is stored as 1, and 20 as
  // 16.
  attr_addfilter_clip(class_attr_get(c, gensym("clipped")), 1, 16, 1, 1);
  class_attr_addattr_format(c, "clipped", "label", gensym("symbol"), 0, "s",
                            gensym_tr("Clipped Count"));

  class_addattr(c, attr_offset_new("level", gensym("float64"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_hosttest, level))));
  // Only the lower bound is switched on, so the upper 0 is ignored: -1 becomes 0, while 7 stays 7.
  attr_addfilter_clip(class_attr_get(c, gensym("level")), 0, 0, 1, 0);
  class_attr_addattr_parse(c, "level", "default", gensym("float64"), 0, "0.25");

  class_addattr(c, attr_offset_new("flag", gensym("char"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_hosttest, flag))));
  class_attr_addattr_parse(c, "flag", "style", gensym("symbol"), 0, "onoff");

  class_addattr(c, attr_offset_new("big", gensym("atom_long"), 0, nullptr, nullptr,
                                   static_cast<t_clong>(offsetof(t_hosttest, big))));
  attr_addfilter_clip(class_attr_get(c, gensym("big")), 1, 2147483647, 1, 1);

  attr = attr_offset_new("doubled", gensym("long"), 0, nullptr, nullptr,
                         static_cast<t_clong>(offsetof(t_hosttest, setter_value)));
  class_addattr(c, attr);
  object_method_imp(attr, gensym("setmethod"), gensym("get"), nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  object_method_imp(attr, gensym("setmethod"), gensym("set"),
                    reinterpret_cast<void*>(hosttest_set_doubled), nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  class_attr_addattr_parse(c, "doubled", "enumvals", gensym("atom"), 0, "Zero One Two");

  // The host keeps the number of entries in use in value_count: setting two values makes it 2, and
  // 4 is the most the array holds.
  class_addattr(c, attr_offset_array_new("values", gensym("float64"), 4, 0, nullptr, nullptr,
                                         static_cast<t_clong>(offsetof(t_hosttest, value_count)),
                                         static_cast<t_clong>(offsetof(t_hosttest, values))));

  kiv::frame::register_class(c);
  return 0;
}
