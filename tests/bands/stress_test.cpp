// The four list objects under the host's threads: frames on an audio
// thread, lists sent by the scheduler thread, attributes changed from a
// third thread. Every list that goes out must be well-formed; the
// sanitizer build checks that no freed or foreign memory is touched.
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "host_fixture.h"

namespace kiv::test {
namespace {

using namespace std::chrono_literals;

constexpr double kSampleRate = 44100.0;
constexpr auto kDuration = 2s;

// Checks every list one object sends; runs on the scheduler thread.
class ListChecker {
 public:
  enum class Kind { kPeaks, kMel, kBark, kFlatness };
  ListChecker(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

  void check(const host::Message& m) {
    std::lock_guard lock(mutex_);
    ++lists_;
    if (m.selector != "list" || m.outlet != 0) return fail("not a list from outlet 0");
    const std::size_t n = m.atoms.size();
    std::vector<double> v;
    for (const t_atom& a : m.atoms) {
      if (a.a_type != A_FLOAT) return fail("an atom that is not a float");
      v.push_back(a.a_w.w_float);
      if (!std::isfinite(v.back()) || v.back() < 0.0)
        return fail("value " + std::to_string(v.back()));
    }
    switch (kind_) {
      case Kind::kPeaks:
        if (n % 2 != 0 || n < 2 || n > 512) return fail("size " + std::to_string(n));
        for (std::size_t i = 0; i < n; i += 2)
          if (v[i] > kSampleRate / 2 || v[i + 1] > 1.0) return fail("pair " + std::to_string(i));
        break;
      case Kind::kMel:
        if (n < 4 || n > 256) return fail("size " + std::to_string(n));
        break;
      case Kind::kBark:
        if (n != 25) return fail("size " + std::to_string(n));
        break;
      case Kind::kFlatness:
        if (n < 1 || n > 31) return fail("size " + std::to_string(n));
        for (double x : v)
          if (x > 1.0 + 1e-9) return fail("flatness " + std::to_string(x));
        break;
    }
  }

  std::size_t lists() const {
    std::lock_guard lock(mutex_);
    return lists_;
  }
  std::vector<std::string> faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
  }
  const std::string& name() const { return name_; }

 private:
  void fail(const std::string& what) {
    if (faults_.size() < 10) faults_.push_back(what);
  }

  std::string name_;
  Kind kind_;
  mutable std::mutex mutex_;
  std::size_t lists_ = 0;
  std::vector<std::string> faults_;
};

class StressTest : public HostTest {};

TEST_F(StressTest, ListsStayWellFormedWhileFramesListsAndAttributesRunOnThreeThreads) {
  using Kind = ListChecker::Kind;
  struct Entry {
    const char* box;
    Kind kind;
    std::vector<bool> connected;
  } entries[] = {
      {"kiv.freqpeak~ @threshold 0.5", Kind::kPeaks, {true, false}},
      {"kiv.freqpeak~ @autolength 1 @peaks 4", Kind::kPeaks, {true, true}},
      {"kiv.mel~", Kind::kMel, {true, false}},
      {"kiv.mel~ @bands 200", Kind::kMel, {true, true}},
      {"kiv.bark~", Kind::kBark, {true, true}},
      {"kiv.flatness~", Kind::kFlatness, {true, false}},
      {"kiv.flatness~", Kind::kFlatness, {true, true}},
  };
  host::Container container(256, 64);
  host::DspChain chain(kSampleRate, &container);
  // The same objects with nothing connected: setting this chain up is audio
  // switched off and on again without input.
  host::DspChain unconnected(kSampleRate, &container);
  std::vector<t_object*> objects;
  std::vector<std::unique_ptr<ListChecker>> checkers;
  for (const auto& e : entries) {
    t_object* x = host.create(e.box, &container);
    ASSERT_NE(x, nullptr) << e.box;
    objects.push_back(x);
    checkers.push_back(std::make_unique<ListChecker>(e.box, e.kind));
    ListChecker* checker = checkers.back().get();
    host.set_sink(x, [checker](t_object*, const host::Message& m) { checker->check(m); });
    chain.add(x, e.connected);
    unconnected.add(x, {false, false});
  }
  chain.start();
  host.start_scheduler_thread();

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> value(0.001, 10.0);
    const std::int32_t lengths[] = {128, 128, 100, 64, 9, 1, 0};
    for (long frame = 0; !stop.load(); ++frame) {
      if (frame % 500 == 499) {
        chain.stop();
        unconnected.start();
        unconnected.tick(128);
        unconnected.stop();
        chain.start();
      }
      const std::int32_t n = lengths[rng() % std::size(lengths)];
      for (std::size_t i = 0; i < objects.size(); ++i)
        for (int inlet = 0; inlet < 2; ++inlet)
          if (entries[i].connected[static_cast<std::size_t>(inlet)])
            for (std::int32_t k = 0; k < n; ++k)
              chain.input(static_cast<int>(i), inlet)[static_cast<std::size_t>(k)] = value(rng);
      chain.tick(n);
    }
  });
  std::thread control([&] {
    std::mt19937 rng(2);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    while (!stop.load()) {
      t_object* x =
          objects[static_cast<std::size_t>(pick(0, static_cast<int>(objects.size()) - 1))];
      const std::string name = host.class_name(x);
      std::string text;
      if (name == "kiv.freqpeak~") {
        const int what = pick(0, 2);
        if (what == 0) text = "peaks " + std::to_string(pick(-10, 300));
        if (what == 1) text = "autolength " + std::to_string(pick(0, 1));
        if (what == 2) text = "threshold " + std::to_string(pick(-1, 20) * 0.1);
      } else if (name == "kiv.mel~") {
        text = "bands " + std::to_string(pick(0, 300));
      } else if (name == "kiv.flatness~") {
        text = "freq";
        const int count = pick(1, 40);
        for (int i = 0; i < count; ++i) text += " " + std::to_string(pick(-1000, 30000));
      } else {
        continue;
      }
      host.send_text(x, text);
      std::this_thread::sleep_for(20us);
    }
  });
  std::this_thread::sleep_for(kDuration);
  stop.store(true);
  audio.join();
  control.join();
  host.stop_scheduler_thread();

  // One more frame, sent deterministically, so that every object has sent
  // at least one list.
  host.run_clocks();
  chain.tick(128);
  host.run_clocks();
  for (const auto& checker : checkers) {
    SCOPED_TRACE(checker->name());
    EXPECT_GT(checker->lists(), 0u);
    EXPECT_EQ(checker->faults(), std::vector<std::string>{});
  }
  EXPECT_TRUE(errors().empty());
  for (t_object* x : objects) host.destroy(x);
  EXPECT_EQ(host.live_blocks(), 0u);
}

}  // namespace
}  // namespace kiv::test
