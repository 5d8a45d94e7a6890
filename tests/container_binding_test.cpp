// Every signal class of the registry under the three things "__pfft~__"
// may hold while a chain inside a container is built: nothing (what the
// host documents), the chain's own container, another container. An object
// takes its container when it is created inside it and keeps it, so the
// three give the same signals, lists and assist texts, and the object's
// link is the container it was created in.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame_values.h"
#include "host_fixture.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

using host::ContainerBinding;

constexpr ContainerBinding kBindings[] = {ContainerBinding::kAtCreation,
                                          ContainerBinding::kDuringDspBuild,
                                          ContainerBinding::kOtherDuringDspBuild};

// Where the object's record keeps its container: the first field after
// the signal-object header, in every signal class.
t_object* container_of(const t_object* x) {
  t_object* pfft = nullptr;
  std::memcpy(&pfft, reinterpret_cast<const char*>(x) + sizeof(t_pxobject), sizeof pfft);
  return pfft;
}

// What one run shows, a line per value, message or text, and whether any
// of it is more than silence.
struct Outputs {
  std::vector<std::string> lines;
  bool anything = false;
};

class ContainerBindingTest : public HostTest,
                             public ::testing::WithParamInterface<const registry::ClassEntry*> {
 protected:
  // The object created inside a container (or outside any, fft_size 0),
  // set up twice with the inlets given, and run on frames of several
  // lengths after each set-up.
  Outputs run(ContainerBinding binding, std::int32_t fft_size, std::vector<bool> connected) {
    host.set_container_binding(binding);
    Outputs r;
    std::unique_ptr<host::Container> container;
    if (fft_size > 0) container = std::make_unique<host::Container>(fft_size, fft_size / 4);
    t_object* x = host.create(GetParam()->name, container.get());
    if (!x) {
      ADD_FAILURE() << "could not create " << GetParam()->name;
      return r;
    }
    EXPECT_EQ(container_of(x), container ? container->object() : nullptr);
    host.set_sink(x, [&r](t_object*, const host::MessageView& m) {
      std::string line = "message " + std::to_string(m.outlet) + " " + std::string(m.selector);
      for (const t_atom& a : m.atoms) {
        line += " " + host::atom_text(a);
        r.anything = r.anything || host::float_of(a) != 0.0;
      }
      r.lines.push_back(std::move(line));
    });
    std::uint64_t seed = 1;
    for (int setup = 0; setup < 2; ++setup) {
      host::DspChain chain(44100.0, container.get(), 64);
      chain.add(x, connected);
      chain.start();
      EXPECT_EQ(container_of(x), container ? container->object() : nullptr);
      r.lines.push_back("routine " + std::to_string(chain.has_routine(0)));
      for (int i = 0; i < chain.signal_inlets(0); ++i)
        r.lines.push_back("inlet " + std::to_string(i) + ": " + host.assist(x, true, i));
      for (std::int32_t n : {32, 32, 17, 1, 32}) {
        for (int i = 0; i < chain.signal_inlets(0); ++i) {
          const auto values = mixed_frame(n, ++seed, ValueMix::kPlain);
          std::copy(values.begin(), values.end(), chain.input(0, i).begin());
        }
        EXPECT_TRUE(chain.tick(n)) << "a frame of " << n << " refused";
        host.run_clocks();
        for (int o = 0; o < chain.signal_outlets(0); ++o)
          for (std::int32_t k = 0; k < n; ++k) {
            const double v = chain.output(0, o)[static_cast<std::size_t>(k)];
            r.lines.push_back("outlet " + std::to_string(o) + " " +
                              std::to_string(std::bit_cast<std::uint64_t>(v)));
            r.anything = r.anything || v != 0.0;
          }
      }
      chain.stop();
    }
    host.destroy(x);
    return r;
  }
};

TEST_P(ContainerBindingTest, TheThreeBindingsGiveTheSameOutputs) {
  const struct {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
    bool analyses;  // every class gives more than silence
  } cases[] = {
      {"real and imaginary parts in a container", 64, {true, true}, true},
      // kiv.energy~ answers amplitudes with zeros.
      {"amplitudes in a container", 64, {true, false}, false},
      {"nothing on the left inlet in a container", 64, {false, true}, false},
      {"outside any container", 0, {true, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outputs documented = run(ContainerBinding::kAtCreation, c.fft_size, c.connected);
    if (c.analyses) {
      EXPECT_TRUE(documented.anything) << "the object analysed nothing";
    }
    for (ContainerBinding binding : kBindings) {
      SCOPED_TRACE(static_cast<int>(binding));
      EXPECT_EQ(run(binding, c.fft_size, c.connected).lines, documented.lines);
    }
  }
}

std::vector<const registry::ClassEntry*> signal_classes() {
  std::vector<const registry::ClassEntry*> classes;
  for (const registry::ClassEntry& e : registry::collection())
    if (e.kind == registry::ClassKind::kSignal) classes.push_back(&e);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(SignalClasses, ContainerBindingTest, ::testing::ValuesIn(signal_classes()),
                         [](const auto& param_info) {
                           return class_test_name(param_info.param->name);
                         });

}  // namespace
}  // namespace kiv::test
