// Every class under a failing allocation. The object is created, set up
// outside a container and inside one, runs frames (or answers lists), has
// each attribute changed and is freed, once with each successive host
// allocation failing: the first, the second, ... until a run makes no
// allocation fail. No run may leak a block or an object (the sanitizer
// builds add: nor touch memory it does not own). The object either refuses
// creation or keeps working: every step gives what the run without a failure
// gave, or, from the failure on, what the class gives when it cannot work (a
// silent signal, no list); and a set-up or a list after the failure works as
// before.
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

// A class's case, from its row of the registry: the example messages that
// set an attribute, and each attribute without one set to 1 (a value every
// numeric attribute takes, clipped where it has a range); the box sets the
// first of them where the class reads its box's settings; message classes
// are sent their example lists, then the first cut to two values (a list of
// another length).
struct ClassCase {
  std::string box;
  std::vector<std::string> settings;
  std::vector<std::string> lists;
};

ClassCase case_of(const registry::ClassEntry& entry, const host::ClassInfo& info) {
  ClassCase c{std::string(entry.name), {}, {}};
  const auto is_setting = [](std::string_view m) {
    return !m.empty() && std::isalpha(static_cast<unsigned char>(m[0]));
  };
  for (std::string_view m : entry.examples) (is_setting(m) ? c.settings : c.lists).emplace_back(m);
  for (const host::AttributeInfo& a : info.attributes) {
    if (a.name == "splash") continue;
    bool given = false;
    for (const std::string& setting : c.settings)
      given = given || setting.substr(0, setting.find(' ')) == a.name;
    if (!given) c.settings.push_back(a.name + " 1");
  }
  if (!c.lists.empty()) {
    const std::string& first = c.lists.front();
    const auto second_end = first.find(' ', first.find(' ') + 1);
    if (second_end != std::string::npos) c.lists.push_back(first.substr(0, second_end));
  }
  if (entry.box_attributes && !c.settings.empty()) c.box += " @" + c.settings.front();
  return c;
}

// What one step of a run showed: the signal outputs bit for bit, and the
// messages sent.
struct Step {
  std::string label;
  std::vector<std::uint64_t> signals;
  std::vector<std::string> messages;
  bool failure_done = false;  // the armed failure had happened by the end of the step
  bool recovery = false;      // a set-up or list after everything else

  bool operator==(const Step& o) const { return signals == o.signals && messages == o.messages; }
  // What a class gives when it cannot work: a silent signal, no message.
  bool silent() const {
    for (std::uint64_t bits : signals)
      if (bits != 0) return false;
    return messages.empty();
  }
};

struct Outcome {
  bool created = false;
  std::vector<Step> steps;
};

// The time a calculation took differs from run to run: only its selector
// is compared.
std::string message_text(const host::MessageView& m) {
  std::string text = std::to_string(m.outlet) + " " + std::string(m.selector);
  if (m.selector == "calculation_time") return text;
  for (const t_atom& a : m.atoms) text += " " + host::atom_text(a);
  return text;
}

class AllocationFailureTest : public HostTest,
                              public ::testing::WithParamInterface<const registry::ClassEntry*> {
 protected:
  void SetUp() override {
    const auto info = host.class_info(GetParam()->name);
    ASSERT_TRUE(info);
    case_ = case_of(*GetParam(), *info);
  }

  Outcome run() {
    Outcome r;
    const ClassCase& c = case_;
    const bool signal = GetParam()->kind == registry::ClassKind::kSignal;
    host::Container container(256, 64);
    t_object* x = host.create(c.box, signal ? &container : nullptr);
    r.created = x != nullptr;
    if (!x) return r;
    messages_.clear();
    host.set_sink(
        x, [this](t_object*, const host::MessageView& m) { messages_.push_back(message_text(m)); });
    if (signal)
      run_signal(r, x, container);
    else
      run_messages(r, x);
    host.destroy(x);
    return r;
  }

 private:
  void finish_step(Outcome& r, std::string label, std::vector<std::uint64_t> signals = {}) {
    host.run_clocks();
    Step s{std::move(label), std::move(signals), std::move(messages_)};
    s.failure_done = !host.allocation_failure_pending();
    r.steps.push_back(std::move(s));
    messages_.clear();
  }

  // One frame of n random values into every connected inlet of the chain's
  // only object.
  void frame(Outcome& r, host::DspChain& chain, std::int32_t n, const std::string& label) {
    std::uniform_real_distribution<double> value(0.1, 2.0);
    for (int inlet = 0; inlet < chain.signal_inlets(0); ++inlet)
      for (std::int32_t k = 0; k < n; ++k)
        chain.input(0, inlet)[static_cast<std::size_t>(k)] = value(rng_);
    chain.tick(n);
    std::vector<std::uint64_t> signals;
    for (int o = 0; o < chain.signal_outlets(0); ++o)
      for (std::int32_t k = 0; k < n; ++k)
        signals.push_back(
            std::bit_cast<std::uint64_t>(chain.output(0, o)[static_cast<std::size_t>(k)]));
    finish_step(r, label, std::move(signals));
  }

  void run_signal(Outcome& r, t_object* x, const host::Container& container) {
    rng_.seed(1);
    // The object belongs to the container it was created in: a second one
    // made outside any runs outside.
    if (t_object* y = host.create(case_.box)) {
      host.set_sink(y, [this](t_object*, const host::MessageView& m) {
        messages_.push_back(message_text(m));
      });
      {
        host::DspChain outside(44100.0, nullptr, 64);
        outside.add(y, {true, true});
        outside.start();
        frame(r, outside, 64, "outside a container");
      }
      host.destroy(y);
    } else {
      finish_step(r, "outside a container");
    }
    // The frames that follow draw the same values whether that one ran or not.
    rng_.seed(2);
    host::DspChain amplitude(44100.0, &container);
    amplitude.add(x, {true, false});
    amplitude.start();
    for (std::int32_t n : {128, 128, 0, 7, 128})
      frame(r, amplitude, n, "amplitude frame of " + std::to_string(n));
    for (const std::string& setting : case_.settings) {
      EXPECT_TRUE(host.send_text(x, setting)) << setting;
      frame(r, amplitude, 128, setting);
    }
    amplitude.stop();
    {
      host::DspChain real_imag(44100.0, &container);
      real_imag.add(x, {true, true});
      real_imag.start();
      frame(r, real_imag, 128, "real/imaginary frame");
      frame(r, real_imag, 100, "real/imaginary frame of 100");
    }
    amplitude.start();
    frame(r, amplitude, 128, "a frame after a new set-up");
    r.steps.back().recovery = true;
  }

  void run_messages(Outcome& r, t_object* x) {
    const ClassCase& c = case_;
    ASSERT_FALSE(c.lists.empty()) << "no example list for " << c.box;
    for (const std::string& list : c.lists) {
      host.send_text(x, list);
      finish_step(r, list);
    }
    for (const std::string& setting : c.settings) {
      EXPECT_TRUE(host.send_text(x, setting)) << setting;
      host.send_text(x, c.lists[0]);
      finish_step(r, setting);
    }
    host.send_text(x, c.lists[0]);
    finish_step(r, "the first list again");
    r.steps.back().recovery = true;
  }

  std::mt19937 rng_;
  std::vector<std::string> messages_;

 protected:
  ClassCase case_;
};

TEST_P(AllocationFailureTest, EveryAllocationMayFail) {
  // The case changes every attribute the class declares.
  const auto info = host.class_info(GetParam()->name);
  ASSERT_TRUE(info);
  for (const auto& attribute : info->attributes) {
    if (attribute.name == "splash") continue;
    bool changed = false;
    for (const std::string& setting : case_.settings)
      changed = changed || setting.substr(0, setting.find(' ')) == attribute.name;
    EXPECT_TRUE(changed) << "no setting for \"" << attribute.name << "\"";
  }

  const Outcome reference = run();
  ASSERT_TRUE(reference.created);
  ASSERT_EQ(host.live_objects(), 0u);
  ASSERT_EQ(host.live_blocks(), 0u);
  int points = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    ASSERT_LE(k, 1000) << "the sweep does not end";
    host.fail_allocation(k);
    const Outcome r = run();
    const bool failed = !host.allocation_failure_pending();
    host.fail_allocation(0);
    EXPECT_EQ(host.live_objects(), 0u);
    EXPECT_EQ(host.live_blocks(), 0u);
    if (!failed) {
      // Fewer allocations than k: the run is the reference run.
      ASSERT_TRUE(r.created);
      ASSERT_EQ(r.steps.size(), reference.steps.size());
      for (std::size_t i = 0; i < r.steps.size(); ++i)
        EXPECT_TRUE(r.steps[i] == reference.steps[i]) << r.steps[i].label;
      break;
    }
    ++points;
    if (!r.created) continue;  // refused creation, and left nothing behind
    ASSERT_EQ(r.steps.size(), reference.steps.size());
    bool failed_before = false;
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
      const Step& s = r.steps[i];
      SCOPED_TRACE(s.label);
      if (!s.failure_done || (s.recovery && failed_before))
        EXPECT_TRUE(s == reference.steps[i]) << "differs from the run without a failure";
      else
        EXPECT_TRUE(s == reference.steps[i] || s.silent())
            << "neither the output of the run without a failure nor silence";
      failed_before = s.failure_done;
    }
  }
  RecordProperty("allocation_points", points);
  std::printf("%s: %d allocation points swept\n", case_.box.c_str(), points);
}

std::vector<const registry::ClassEntry*> every_class() {
  std::vector<const registry::ClassEntry*> classes;
  for (const registry::ClassEntry& e : registry::collection()) classes.push_back(&e);
  return classes;
}

INSTANTIATE_TEST_SUITE_P(Classes, AllocationFailureTest, ::testing::ValuesIn(every_class()),
                         [](const auto& param_info) {
                           return class_test_name(param_info.param->name);
                         });

}  // namespace
}  // namespace kiv::test
