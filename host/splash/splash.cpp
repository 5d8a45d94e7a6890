// kiv.splash: the collection's invisible companion object. Every instance of
// the collection creates one; its presence proves the collection is
// installed. "open" posts the collection's name and version.
#include "frame/frame.h"

#ifndef KIV_VERSION
#define KIV_VERSION "0.0.0"
#endif

namespace {

struct t_splash {
  t_object ob;
};
// The host allocates the class's size and writes the whole header into it.
static_assert(sizeof(t_splash) >= sizeof(t_object), "a splash instance holds the object header");

t_class* splash_class = nullptr;

void* splash_new(t_symbol*, t_clong, t_atom*) { return object_alloc(splash_class); }

void splash_free(t_splash*) {}

void splash_open(t_splash* x, t_symbol*, t_clong, t_atom*) {
  object_post(&x->ob, "%s",
              "kiv.descriptors " KIV_VERSION " - audio descriptors for spectral frames and lists");
}

// Sent by the owning object just before it frees its splash object.
void splash_close(t_splash*) {}

}  // namespace

KIV_EXPORT int main() {
  splash_class =
      class_new("kiv.splash", reinterpret_cast<method>(splash_new),
                reinterpret_cast<method>(splash_free), sizeof(t_splash), nullptr, A_GIMME, 0);
  class_addmethod(splash_class, reinterpret_cast<method>(splash_open), "open", A_GIMME, 0);
  class_addmethod(splash_class, reinterpret_cast<method>(splash_close), "close", A_NOTHING, 0);
  class_register(gensym("nobox"), splash_class);
  return 0;
}
