// libFuzzer target for the five message objects: random atom lists (through
// the host's sender and, for long lists, straight into the list method),
// attribute messages, box arguments and failed allocations, with the shape
// of every answer, the attribute invariants and the memory accounting
// checked after each input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host.h"
#include "internal.h"  // the host's dispatch, for calls past its sender's limit

namespace {

using kiv::fuzz::fail;
using kiv::fuzz::Input;
using kiv::host::Host;
using kiv::host::Message;
using kiv::host::MessageView;

constexpr const char* kClasses[] = {"kiv.fund", "kiv.virtfund", "kiv.slope", "kiv.dct",
                                    "kiv.decrease"};
enum Class { kFund, kVirtfund, kSlope, kDct, kDecrease, kClassCount };

constexpr const char* kSelectors[] = {"grid",  "freqmin", "freqmax", "gridratio", "max_iterations",
                                      "quiet", "fbe",     "list",    "bogus",     "float"};

// Longer searches only take longer: keep each input's work bounded.
constexpr double kMaxIterations = 20000.0;

Host* g_host = nullptr;

struct Objects {
  t_object* x[kClassCount] = {};
  std::vector<Message> out[kClassCount];
};

double attribute(t_object* x, const char* name) {
  const auto v = g_host->get_attribute(x, name);
  if (v.size() != 1) fail("attribute without one value");
  return atom_getfloat(&v[0]);
}

// Creates object c with box arguments read from the input; a creation that
// fails (only ever through a failed allocation) is tried once more without.
void create(Objects& o, int c, Input& in) {
  std::string box = kClasses[c];
  // Box arguments: a few attribute settings, values given as text.
  const int settings = in.byte() % 3;
  for (int i = 0; i < settings; ++i) {
    box += std::string(" @") + kSelectors[in.byte() % std::size(kSelectors)];
    for (const t_atom& a : in.atoms(in.byte() % 3)) box += " " + kiv::host::atom_text(a);
  }
  o.x[c] = g_host->create(box);
  if (!o.x[c]) {
    g_host->fail_allocation(0);
    o.x[c] = g_host->create(box);
  }
  if (!o.x[c]) fail("an object could not be created");
  o.out[c].clear();
  g_host->set_sink(o.x[c], [&o, c](t_object*, const MessageView& m) { o.out[c].emplace_back(m); });
}

// Attribute values every object keeps whatever it was sent; and the search
// limit held where a single input stays quick.
void check_attributes(Objects& o) {
  const double grid = attribute(o.x[kFund], "grid");
  if (grid != 0.25 && grid != 0.5 && grid != 0.75 && grid != 1.0) fail("fund grid off its steps");
  const double lo = attribute(o.x[kFund], "freqmin"), hi = attribute(o.x[kFund], "freqmax");
  if (!(20.0 <= lo && lo <= hi && hi <= 22050.0)) fail("fund frequency bounds out of order");
  const double limit = attribute(o.x[kVirtfund], "max_iterations");
  if (!(limit >= 1.0 && limit <= 2147483647.0)) fail("virtfund limit outside its clip range");
  if (limit > kMaxIterations) {
    const t_atom a = kiv::host::make_long(static_cast<t_atom_long>(kMaxIterations));
    g_host->set_attribute(o.x[kVirtfund], "max_iterations", std::span(&a, 1));
  }
}

// The shape of the answer to one list of argc atoms.
void check_answer(int c, const std::vector<Message>& out, std::size_t argc) {
  switch (c) {
    case kFund:
      if (out.size() != 1 || out[0].selector != "list" || out[0].atoms.size() != 2)
        fail("fund: not one list of two");
      if (std::fmod(atom_getfloat(&out[0].atoms[0]), 0.25) != 0.0) fail("fund: pitch off the grid");
      break;
    case kSlope:
    case kDecrease:
      if (out.size() != 1 || out[0].selector != "float") fail("slope/decrease: not one float");
      break;
    case kDct:
      if (argc == 0 || argc > kiv::host::kMaxMessageAtoms) {
        if (!out.empty()) fail("dct: answered a list it cannot answer whole");
      } else if (out.size() != 1 || out[0].atoms.size() != argc) {
        fail("dct: not one coefficient per value");
      }
      break;
    case kVirtfund:
      if (out.empty() || out[0].selector != "calculation_time" || out[0].outlet != 1)
        fail("virtfund: no calculation time first");
      if (out.size() > 3) fail("virtfund: too many messages");
      if (out.size() >= 2 && (out[1].selector != "success" || out[1].atoms.size() != 1 ||
                              out[1].atoms[0].a_w.w_long != (out.size() == 3 ? 1 : 0)))
        fail("virtfund: success does not match the outcome");
      if (out.size() == 3 && (out[2].outlet != 0 || out[2].selector != "float"))
        fail("virtfund: the estimate is not a float on the left outlet");
      break;
  }
}

void call_list(t_object* x, std::vector<t_atom>& atoms) {
  kiv::host::detail::dispatch(x, gensym("list"), static_cast<t_clong>(atoms.size()), atoms.data());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host = new Host(KIV_PACKAGE_DIR);
  g_host->set_echo(false);
  for (const char* c : kClasses)
    if (!g_host->load(c)) fail("a plug-in did not load");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Objects o;
  for (int c = 0; c < kClassCount; ++c) create(o, c, in);
  check_attributes(o);
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const int c = in.byte() % kClassCount;
    t_object* x = o.x[c];
    o.out[c].clear();
    bool failing = false;
    if (in.byte() % 16 == 0) {  // the next allocation fails
      g_host->fail_allocation(1);
      failing = true;
    }
    switch (in.byte() % 8) {
      case 0:
      case 1:
      case 2: {  // a list through the host's sender
        auto atoms = in.atoms(in.byte());
        g_host->send(x, "list", atoms);
        if (!failing) check_answer(c, o.out[c], atoms.size());
        break;
      }
      case 3: {  // a long list straight into the method: a pattern repeated
        auto pattern = in.atoms(1 + in.byte() % 4);
        std::size_t count = in.bits(3) % 70000;
        // The transform is N² cosines: short, or past what one list carries.
        if (c == kDct && count > 64 && count <= kiv::host::kMaxMessageAtoms) count = 64;
        std::vector<t_atom> atoms;
        for (std::size_t i = 0; i < count && !pattern.empty(); ++i)
          atoms.push_back(pattern[i % pattern.size()]);
        call_list(x, atoms);
        if (!failing) check_answer(c, o.out[c], atoms.size());
        break;
      }
      case 4:
      case 5: {  // an attribute or other message
        auto atoms = in.atoms(in.byte() % 4);
        g_host->send(x, kSelectors[in.byte() % std::size(kSelectors)], atoms);
        break;
      }
      case 6:  // a new object in its place
        g_host->destroy(x);
        create(o, c, in);
        break;
      default: {
        const int index = static_cast<int>(static_cast<std::int8_t>(in.byte()));
        g_host->assist(x, in.byte() & 1, index);
        g_host->dblclick(x);
        break;
      }
    }
    g_host->fail_allocation(0);
    check_attributes(o);
  }
  for (int c = 0; c < kClassCount; ++c) g_host->destroy(o.x[c]);
  if (g_host->live_objects() != 0) fail("objects left behind");
  if (g_host->live_blocks() != 0) fail("memory blocks left behind");
  g_host->clear_console();
  return 0;
}
