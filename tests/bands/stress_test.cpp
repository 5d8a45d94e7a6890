// The four list objects under the host's threads: frames on an audio
// thread, lists sent by the scheduler thread, attributes changed from a
// third thread. Every list that goes out must be well-formed; the
// sanitizer build checks that no freed or foreign memory is touched.
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <set>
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

  void check(const host::MessageView& m) {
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
    host.set_sink(x, [checker](t_object*, const host::MessageView& m) { checker->check(m); });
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

// Two frames, A and B, alternate on an audio thread while a control thread
// switches a setting back and forth and the scheduler thread sends the
// lists. Every list must be one that a single frame gives under a single
// setting, as recorded beforehand one frame at a time: a list that mixes two
// frames, or one from a frame read through a table half rebuilt, matches
// none of them.
TEST_F(StressTest, EveryListIsOneFrameUnderOneSetting) {
  // How B is made from A: doubled (the band and peak sums double exactly and
  // the peaks stay where they are) or squared (a new shape, for flatness,
  // which doubling leaves unchanged).
  enum class FrameB { kDoubled, kSquared };
  struct Case {
    const char* box;
    std::vector<std::string> settings;  // switched between, in turn
    FrameB frame_b;
    // Lists that come from no frame: all zeros after a rebuild cleared the
    // bank, or from a store just allocated.
    bool zeros;
    // The count follows the setting at once, the values the latest frame:
    // a frame's list cut or padded with zeros to another setting's count.
    bool resized;
  } cases[] = {
      {"kiv.freqpeak~", {"peaks 8", "peaks 32"}, FrameB::kDoubled, true, false},
      {"kiv.freqpeak~ @autolength 1", {"peaks 4", "peaks 16"}, FrameB::kDoubled, true, false},
      {"kiv.mel~", {"bands 8", "bands 40"}, FrameB::kDoubled, true, false},
      {"kiv.bark~", {}, FrameB::kDoubled, false, false},
      {"kiv.flatness~",
       {"freq 200 800 3000 9000", "freq 100 300 600 1200 2400 4800 9600"},
       FrameB::kSquared,
       false,
       true},
  };
  constexpr std::int32_t kN = 128;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> value(0.5, 1.5);
  std::vector<double> a(kN);
  for (double& v : a) v = value(rng);

  host::Container container(256, 64);
  host::DspChain chain(kSampleRate, &container);
  std::vector<t_object*> objects;
  std::vector<std::vector<double>> frames_b;
  for (const Case& c : cases) {
    t_object* x = host.create(c.box, &container);
    ASSERT_NE(x, nullptr) << c.box;
    objects.push_back(x);
    chain.add(x, {true, false});
    std::vector<double> b(a);
    for (double& v : b) v = c.frame_b == FrameB::kDoubled ? 2.0 * v : v * v;
    frames_b.push_back(b);
  }
  chain.start();
  auto run_frame = [&](bool frame_b) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const auto& frame = frame_b ? frames_b[i] : a;
      std::copy(frame.begin(), frame.end(), chain.input(static_cast<int>(i), 0).begin());
    }
    chain.tick(kN);
  };

  // The lists each setting gives, one frame at a time.
  std::vector<std::set<std::vector<double>>> legal(objects.size());
  std::vector<std::vector<double>> latest(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i)
    host.set_sink(objects[i], [&latest, i](t_object*, const host::MessageView& m) {
      latest[i].clear();
      for (const t_atom& atom : m.atoms) latest[i].push_back(atom_getfloat(&atom));
    });
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (s < cases[i].settings.size()) {
        ASSERT_TRUE(host.send_text(objects[i], cases[i].settings[s]));
      }
    }
    for (bool frame_b : {false, true}) {
      run_frame(frame_b);
      host.run_clocks();
      for (std::size_t i = 0; i < objects.size(); ++i) legal[i].insert(latest[i]);
    }
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::set<std::size_t> counts;
    for (const auto& list : legal[i]) counts.insert(list.size());
    std::set<std::vector<double>> extra;
    for (std::size_t count : counts) {
      if (cases[i].zeros) extra.insert(std::vector<double>(count, 0.0));
      if (cases[i].resized)
        for (auto list : legal[i]) {
          list.resize(count, 0.0);
          extra.insert(list);
        }
    }
    legal[i].insert(extra.begin(), extra.end());
  }

  struct Seen {
    std::mutex mutex;
    std::size_t lists = 0;
    std::vector<std::string> strays;
  };
  std::vector<Seen> seen(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i)
    host.set_sink(objects[i], [&legal, &seen, i](t_object*, const host::MessageView& m) {
      std::vector<double> list;
      for (const t_atom& atom : m.atoms) list.push_back(atom_getfloat(&atom));
      std::lock_guard lock(seen[i].mutex);
      ++seen[i].lists;
      if (!legal[i].count(list) && seen[i].strays.size() < 5)
        seen[i].strays.push_back("a list of " + std::to_string(list.size()) + " values");
    });
  host.start_scheduler_thread();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (long frame = 0; !stop.load(); ++frame) run_frame(frame % 2 == 1);
  });
  std::thread control([&] {
    for (std::size_t turn = 0; !stop.load(); ++turn) {
      for (std::size_t i = 0; i < objects.size(); ++i)
        if (!cases[i].settings.empty())
          host.send_text(objects[i], cases[i].settings[turn % cases[i].settings.size()]);
      std::this_thread::sleep_for(50us);
    }
  });
  std::this_thread::sleep_for(kDuration / 2);
  stop.store(true);
  audio.join();
  control.join();
  host.stop_scheduler_thread();

  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].box);
    EXPECT_GT(seen[i].lists, 0u);
    EXPECT_EQ(seen[i].strays, std::vector<std::string>{});
  }
  EXPECT_TRUE(errors().empty());
  for (t_object* x : objects) host.destroy(x);
  EXPECT_EQ(host.live_blocks(), 0u);
}

}  // namespace
}  // namespace kiv::test
