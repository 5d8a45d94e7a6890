// The stand-in host's own behaviour that the objects rely on: loading,
// attributes with their filters and setters, box arguments, messages,
// outlets and clocks.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host_fixture.h"

namespace kiv::test {
namespace {

using host::make_float;
using host::make_long;
using host::make_symbol;

class HostTestPackage : public HostTest {
 protected:
  HostTestPackage() : HostTest(std::filesystem::path(KIV_TEST_PACKAGES) / "hosttest") {}
  double number(t_object* x, const char* attr) {
    auto v = host.get_attribute(x, attr);
    // An attribute without a value gives NaN, which equals nothing, so a comparison in the caller
    // fails instead of v[0] being read from an empty result. For an array attribute only the first
    // element is read.
    return v.empty() ? std::nan("") : atom_getfloat(&v[0]);
  }
};

TEST_F(HostTestPackage, BrokenOrMissingPluginsAreClearErrors) {
  struct Case {
    const char* box;
    const char* error_part;
  } cases[] = {
      {"kiv.nosuchthing", "no such object"},
      {"kiv.nomain", "has no main"},
      {"kiv.noclass", "did not register the class"},
      {"kiv.garbage", "cannot load"},
      {"../externals/kiv.hosttest", "is not a class name"},
      {"42", "must begin with a class name"},
  };
  // A file that is not a loadable module at all.
  {
    // Written into the package at run time under the plug-in suffix, so the host finds it where it
    // looks for kiv.garbage. The surrounding block closes the stream, and so flushes the text,
    // before the first create.
    std::ofstream garbage(host.package() / "externals" /
                          (std::string("kiv.garbage") + host::kPluginSuffix));
    garbage << "not a plug-in\n";
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // Without this, errs[0] would still be the first case's message in the later cases.
    host.clear_console();
    EXPECT_EQ(host.create(c.box), nullptr);
    const auto errs = errors();
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs[0].find(c.error_part), std::string::npos) << errs[0];
  }
  // A failed create must not leave a half-made object in the count.
  EXPECT_EQ(host.live_objects(), 0u);
}

TEST_F(HostTestPackage, ClipFiltersClampEveryValueSet) {
  t_object* x = host.create("kiv.hosttest");
  ASSERT_NE(x, nullptr);
  struct Case {
    const char* attr;
    t_atom value;
    double expected;
  } cases[] = {
      {"clipped", make_long(0), 1},
      {"clipped", make_long(20), 16},
      {"clipped", make_float(7.9), 7},
      {"clipped", make_long(1LL << 40), 16},
      {"level", make_float(-1.0), 0.0},
      {"level", make_float(1e9), 1e9},
      {"big", make_long(0), 1},
      {"big", make_long(1LL << 40), 2147483647.0},
      {"big", make_long(5000000000), 2147483647.0},
      {"flag", make_long(1), 1},
      {"clipped", make_float(std::nan("")), 1},
      {"level", make_float(std::nan("")), 0.0},
  };
  // The large values tell clamping from narrowing. 1LL << 40 has 32 low bits of zero, so cutting
  // it to 32 bits first would give 0 and then clamp "clipped" to 1, not 16; 5000000000 would turn
  // into 705032704 instead of 2147483647. A fraction is dropped (7.9 reads 7), NaN lands on the
  // lower bound, and "level" has no upper bound, so 1e9 passes unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attr);
    // The attribute's name is the message selector, and the single atom is passed as a span of
    // length one.
    ASSERT_TRUE(host.send(x, c.attr, std::span(&c.value, 1)));
    EXPECT_EQ(number(x, c.attr), c.expected);
  }
  // The host's own setters go through the filters too.
  object_attr_setlong(x, gensym("clipped"), 99);
  EXPECT_EQ(number(x, "clipped"), 16);
  object_attr_setfloat(x, gensym("level"), -3.0);
  EXPECT_EQ(number(x, "level"), 0.0);
}

TEST_F(HostTestPackage, SettersReceiveFilteredValuesAndDefaultsAreOnlyShown) {
  t_object* x = host.create("kiv.hosttest @doubled 21");
  ASSERT_NE(x, nullptr);
  // 21 goes in and 42 is read back, so the value went through the custom setter and was not simply
  // stored.
  EXPECT_EQ(number(x, "doubled"), 42);
  // The declared default of "level" is shown, not written: new wrote 0.5.
  EXPECT_EQ(number(x, "level"), 0.5);
  auto info = host.class_info("kiv.hosttest");
  ASSERT_TRUE(info);
  const auto find = [&](const char* name) {
    for (const auto& a : info->attributes)
      if (a.name == name) return a;
    // An unknown name gives an empty record, so a missing attribute shows up as a failed text
    // comparison and nothing is dereferenced.
    return host::AttributeInfo{};
  };
  EXPECT_EQ(find("level").property("default"), "0.25");
  EXPECT_EQ(find("clipped").property("label"), "Clipped Count");
  EXPECT_EQ(find("clipped").clip_min, 1.0);
  EXPECT_EQ(find("clipped").clip_max, 16.0);
  EXPECT_FALSE(find("level").clip_max.has_value());
  EXPECT_EQ(find("doubled").property("enumvals"), "Zero One Two");
  EXPECT_TRUE(find("doubled").custom_setter);
  EXPECT_EQ(find("splash").property("invisible"), "1");
  EXPECT_EQ(find("splash").type, "object");
}

TEST_F(HostTestPackage, BoxArgumentsApplyInOrderAndBadOnesAreReported) {
  t_object* x =
      host.create("kiv.hosttest ignored 3 @clipped 4 @level 0.75 @clipped 9 @nosuch 1 @big foo");
  ASSERT_NE(x, nullptr);
  // "clipped" is named twice, 4 and then 9, and the later one wins. The words before the first @
  // are no attributes and raise no error, which is why only two errors are expected below.
  EXPECT_EQ(number(x, "clipped"), 9);
  EXPECT_EQ(number(x, "level"), 0.75);
  EXPECT_EQ(number(x, "big"), 1024);  // a symbol for a number leaves it unchanged
  const auto errs = errors();
  // The errors come in box order, "nosuch" before "big", and neither stops the object from being
  // made.
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_NE(errs[0].find("no attribute \"nosuch\""), std::string::npos);
  EXPECT_NE(errs[1].find("\"big\" takes numbers"), std::string::npos);
}

TEST_F(HostTestPackage, ArrayAttributesKeepTheirCountWithinTheirSize) {
  t_object* x = host.create("kiv.hosttest");
  ASSERT_TRUE(host.send_text(x, "values 1 2.5 3 4 5 6"));
  const auto v = host.get_attribute(x, "values");
  // Six values were sent and four are kept; the surplus is dropped without refusing the message.
  // The shorter list below then lowers the count to two, so no old elements linger behind the new
  // ones.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(atom_getfloat(&v[1]), 2.5);
  ASSERT_TRUE(host.send_text(x, "values 7 8"));
  EXPECT_EQ(host.get_attribute(x, "values").size(), 2u);
}

TEST_F(HostTestPackage, UnknownMessagesAndOverlongListsAreRefused) {
  t_object* x = host.create("kiv.hosttest");
  Recorder rec;
  rec.attach(host, x);
  EXPECT_FALSE(host.send_text(x, "frobnicate 1"));
  // Exactly at the limit, so this list is accepted. One more atom makes it 32768, which the host
  // refuses before the object sees it; hence the single recorded message.
  std::vector<t_atom> longest(host::kMaxMessageAtoms, make_float(1.0));
  EXPECT_TRUE(host.send(x, "list", longest));
  longest.push_back(make_float(1.0));
  EXPECT_FALSE(host.send(x, "list", longest));
  ASSERT_EQ(rec.messages.size(), 1u);
  // The object answers a list with the number of its atoms, so this shows the whole list arrived.
  EXPECT_EQ(rec.numbers(0), std::vector<double>{32767.0});
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_NE(errs[0].find("doesn't understand \"frobnicate\""), std::string::npos);
  EXPECT_NE(errs[1].find("at most 32767"), std::string::npos);
}

TEST_F(HostTestPackage, OutletsAreNumberedFromTheLeftAndReachConnectedObjects) {
  t_object* a = host.create("kiv.hosttest");
  t_object* b = host.create("kiv.hosttest");
  Recorder rec_a, rec_b;
  rec_a.attach(host, a);
  rec_b.attach(host, b);
  EXPECT_EQ(host.outlet_count(a), 2);
  EXPECT_EQ(host.assist(a, false, 0), "left out");
  // Outlet indexes start at 0 on the left, so 1 is the right one of the two.
  host.connect(a, 1, b);  // a's right outlet into b's list method
  host.send_text(a, "say 1 2");
  host.send_text(a, "1 2 3");
  ASSERT_EQ(rec_a.messages.size(), 2u);
  EXPECT_EQ(rec_a.messages[0].outlet, 1);
  EXPECT_EQ(rec_a.messages[0].selector, "said");
  EXPECT_EQ(rec_a.messages[1].selector, "float");
  // b got "said 1 2" (not understood) and the float 3 as a one-atom list.
  ASSERT_EQ(rec_b.messages.size(), 1u);
  // This is b's count of the one-atom list it received, not the 3 that a sent.
  EXPECT_EQ(rec_b.numbers(0), std::vector<double>{1.0});
}

TEST_F(HostTestPackage, ClocksFireOnceFromTheSchedulerAndCanBeCancelled) {
  t_object* x = host.create("kiv.hosttest");
  Recorder rec;
  rec.attach(host, x);
  host.send_text(x, "arm");
  // Arming a clock that is already pending does not queue a second firing: one message is expected
  // after the run.
  host.send_text(x, "arm");
  EXPECT_TRUE(rec.messages.empty());  // nothing before the scheduler runs
  host.run_clocks();
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].selector, "list");
  host.send_text(x, "arm");
  host.send_text(x, "disarm");
  host.run_clocks();
  EXPECT_EQ(rec.messages.size(), 1u);
  // A pending clock freed with its object never fires.
  host.send_text(x, "arm");
  host.destroy(x);
  host.run_clocks();
  EXPECT_EQ(rec.messages.size(), 1u);
}

// The clocks of an object given to a lane run only when the lane runs, on
// the thread that runs it, in the order they were armed; the scheduler's
// run passes them by, and runs the others'. A clock still armed when its
// object or its lane goes never fires, and an object whose lane went is
// back with the scheduler.
TEST_F(HostTestPackage, ALanesClocksRunOnlyWhenTheLaneRuns) {
  t_object* a = host.create("kiv.hosttest");
  t_object* b = host.create("kiv.hosttest");
  t_object* c = host.create("kiv.hosttest");
  std::vector<t_object*> fired;
  for (t_object* x : {a, b, c})
    host.set_sink(x, [&fired, x](t_object*, const host::MessageView&) { fired.push_back(x); });
  {
    // The lane lives in its own block so that it is destroyed while a's clock is still armed.
    host::ClockLane lane;
    host.set_clock_lane(a, &lane);
    host.set_clock_lane(b, &lane);
    // Armed in the order b, c, a, which differs from the order of creation, so the expected b
    // before a can only come from the arming order.
    host.send_text(b, "arm");
    host.send_text(c, "arm");
    host.send_text(a, "arm");
    host.run_clocks();
    EXPECT_EQ(fired, std::vector<t_object*>{c});
    // The thread is joined at once, so the sinks can push to the plain vector without a lock.
    std::thread([&] { host.run_clocks(lane); }).join();
    EXPECT_EQ(fired, (std::vector<t_object*>{c, b, a}));
    // Disarmed and freed in the lane.
    host.send_text(a, "arm");
    host.send_text(a, "disarm");
    host.send_text(b, "arm");
    host.destroy(b);
    host.run_clocks(lane);
    EXPECT_EQ(fired.size(), 3u);
    // Armed when the lane goes.
    host.send_text(a, "arm");
  }
  host.run_clocks();
  // The clock that was armed when the lane went has not moved over to the scheduler; only the
  // fresh "arm" below fires.
  EXPECT_EQ(fired.size(), 3u);
  host.send_text(a, "arm");
  host.run_clocks();
  EXPECT_EQ(fired, (std::vector<t_object*>{c, b, a, a}));
}

// Two lanes run on two threads at once: each clock routine below waits for
// the other to start, which it could not if the lanes took turns. Freeing
// an object whose clock routine runs on another thread waits for the
// routine to end.
TEST_F(HostTestPackage, LanesRunAtOnceAndAFreeWaitsForARunningRoutine) {
  t_object* a = host.create("kiv.hosttest");
  t_object* b = host.create("kiv.hosttest");
  std::mutex m;
  std::condition_variable changed;
  std::vector<std::string> seen;  // in the order things happened
  // Recording and notifying happen under the same mutex that wait_for uses, so a note cannot slip
  // in between its check and its sleep.
  const auto note = [&](const std::string& what) {
    std::lock_guard lock(m);
    seen.push_back(what);
    changed.notify_all();
  };
  const auto wait_for = [&](const std::string& what) {
    std::unique_lock lock(m);
    // The predicate searches the whole history, so an event noted before the wait began still
    // counts. After ten seconds it gives up and returns false, so lanes that took turns would fail
    // the test rather than hang it.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] {
      return std::find(seen.begin(), seen.end(), what) != seen.end();
    });
  };
  host::ClockLane lane_a, lane_b;
  host.set_clock_lane(a, &lane_a);
  host.set_clock_lane(b, &lane_b);
  host.set_sink(a, [&](t_object*, const host::MessageView&) {
    note("a started");
    if (wait_for("b started")) note("a saw b");
  });
  host.set_sink(b, [&](t_object*, const host::MessageView&) {
    note("b started");
    if (wait_for("a started")) note("b saw a");
  });
  host.send_text(a, "arm");
  host.send_text(b, "arm");
  std::thread run_a([&] { host.run_clocks(lane_a); });
  std::thread run_b([&] { host.run_clocks(lane_b); });
  run_a.join();
  run_b.join();
  {
    std::lock_guard lock(m);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "a saw b"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "b saw a"), seen.end());
    // Emptied because the second half compares the complete sequence of events.
    seen.clear();
  }

  host.set_sink(a, [&](t_object*, const host::MessageView&) {
    note("routine started");
    wait_for("go on");
    note("routine ended");
  });
  host.send_text(a, "arm");
  std::thread run([&] { host.run_clocks(lane_a); });
  // The free must start only once the routine is running; earlier, it could cancel a clock that is
  // still pending and no wait would be tested.
  ASSERT_TRUE(wait_for("routine started"));
  std::thread free([&] {
    host.destroy(a);
    note("freed");
  });
  // Gives destroy time to get going while the routine is held. If it did not wait, "freed" would
  // normally be noted here, ahead of "go on".
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  note("go on");
  free.join();
  run.join();
  std::lock_guard lock(m);
  EXPECT_EQ(seen, (std::vector<std::string>{"routine started", "go on", "routine ended", "freed"}));
  host.destroy(b);
}

TEST_F(HostTestPackage, TheSchedulerThreadRunsClocks) {
  t_object* x = host.create("kiv.hosttest");
  // Atomic because the sink increments it on the scheduler's thread while this thread polls it.
  std::atomic<int> seen{0};
  host.set_sink(x, [&](t_object*, const host::MessageView&) { ++seen; });
  host.start_scheduler_thread();
  // Arms again every 5 ms, for about half a second at most, and stops at the first firing.
  for (int i = 0; i < 100 && seen == 0; ++i) {
    host.send_text(x, "arm");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(seen.load(), 0);
  // A clock armed while the scheduler sleeps wakes it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Read after the pause above, so that a firing still pending from the loop is already counted
  // and the next "arm" accounts for exactly one more.
  const int before = seen;
  host.send_text(x, "arm");
  for (int i = 0; i < 1000 && seen == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(seen.load(), before + 1);
  // The scheduler stops before the object and the counter captured by its sink go away.
  host.stop_scheduler_thread();
  host.destroy(x);
}

// Threads that sent messages end cleanly while others allocate and write
// memory: what the host keeps for a thread's messages outlives no thread.
TEST_F(HostTestPackage, ThreadsThatSentMessagesEndCleanly) {
  t_object* x = host.create("kiv.hosttest");
  ASSERT_NE(x, nullptr);
  std::atomic<int> seen{0};
  host.set_sink(x, [&](t_object*, const host::MessageView& m) {
    // Only the answers to "say" are counted. Whether the scheduler gets to the armed clock before
    // it is stopped is left open, so counting clock output too would make the total vary.
    if (m.selector == "said") ++seen;
  });
  std::atomic<bool> done{false};
  // Keeps allocating and writing blocks of various sizes, so memory released too early by an
  // ending thread is likely to be reused and overwritten.
  std::thread churn([&] {
    while (!done.load()) {
      std::vector<double> ones(64, 1.0);
      std::vector<std::string> words(4, std::string(40, 'w'));
    }
  });
  constexpr int kThreads = 200;
  for (int i = 0; i < kThreads; ++i) {
    // Each pass uses a new thread that sends one message and ends, which gives 200 thread endings
    // and 200 "said" answers.
    std::thread([&] { host.send_text(x, "say 1 2 3"); }).join();
    host.start_scheduler_thread();
    host.send_text(x, "arm");
    host.stop_scheduler_thread();
  }
  done = true;
  churn.join();
  EXPECT_EQ(seen.load(), kThreads);
  host.destroy(x);
}

TEST_F(HostTestPackage, ASinkMayReplaceItselfWhileItRuns) {
  t_object* x = host.create("kiv.hosttest");
  std::vector<std::string> seen;
  const auto second = [&](t_object*, const host::MessageView& m) {
    seen.push_back("second " + std::string(m.selector));
  };
  // The first sink's captures must outlive its replacement, made inside it.
  host.set_sink(x, [&, tag = std::string(40, 'f')](t_object*, const host::MessageView& m) {
    // The replacement comes first and tag is read afterwards, so the running sink's captures are
    // used after the host has already let go of it as the current one.
    host.set_sink(x, second);
    seen.push_back(tag + " " + std::string(m.selector));
  });
  host.send_text(x, "1 2");
  host.send_text(x, "1 2");
  EXPECT_EQ(seen, (std::vector<std::string>{std::string(40, 'f') + " float", "second float"}));
  // A null sink removes the current one: the message that follows leaves the count at two.
  host.set_sink(x, nullptr);
  host.send_text(x, "1");
  EXPECT_EQ(seen.size(), 2u);
  host.destroy(x);
}

TEST_F(HostTestPackage, UnconnectedInletsReadZerosWhateverTheCallerWrote) {
  t_object* x = host.create("kiv.hostsig~");
  ASSERT_NE(x, nullptr);
  host::DspChain chain(44100.0, nullptr, 8);
  // One flag per inlet: the left is connected, the right is not.
  chain.add(x, {true, false});
  chain.start();
  const auto left = chain.input(0, 0);
  const auto right = chain.input(0, 1);  // not connected
  for (int frame = 0; frame < 2; ++frame) {
    // The value changes from 1.0 to 2.0 between frames, so output left over from the first would
    // be noticed. The 7.0 is written again in both frames, so clearing the right input once at the
    // start would not be enough.
    std::fill(left.begin(), left.end(), 1.0 + frame);
    std::fill(right.begin(), right.end(), 7.0);
    ASSERT_TRUE(chain.tick(8));
    const auto out0 = chain.output(0, 0), out1 = chain.output(0, 1);
    EXPECT_EQ(std::vector<double>(out0.begin(), out0.end()), std::vector<double>(8, 1.0 + frame));
    EXPECT_EQ(std::vector<double>(out1.begin(), out1.end()), std::vector<double>(8, 0.0));
  }
  chain.stop();
  host.destroy(x);
}

TEST_F(HostTestPackage, ObjectLocksExcludeEachOtherUnderContention) {
  t_systhread_mutex lock = nullptr;
  ASSERT_EQ(systhread_mutex_new(&lock, 0), MAX_ERR_NONE);
  long count = 0;  // plain: only the lock guards it
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        systhread_mutex_lock(lock);
        // A read, an add and a write: without exclusion, overlapping threads would lose increments
        // and the total would fall short of 4 × 20000.
        ++count;
        systhread_mutex_unlock(lock);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(count, 80000);
  systhread_mutex_free(lock);
}

TEST_F(HostTestPackage, AllocationsCanBeMadeToFail) {
  // Counts from the next allocation: the second one fails, and the third succeeds because the
  // failure happens once.
  host.fail_allocation(2);
  void* first = sysmem_newptr(16);
  void* second = sysmem_newptr(16);
  void* third = sysmem_newptr(16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  // The failed allocation is not counted as a block.
  EXPECT_EQ(host.live_blocks(), 2u);
  sysmem_freeptr(first);
  sysmem_freeptr(third);
  EXPECT_EQ(host.live_blocks(), 0u);
}

TEST_F(HostTestPackage, BlocksAreFilledUnlessAProgramAsksOtherwise) {
  auto* strict = reinterpret_cast<unsigned char*>(sysmem_newptr(8));
  ASSERT_NE(strict, nullptr);
  // A fresh block holds 0xFF bytes rather than zeros, so code that relies on cleared memory shows
  // up.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(strict[i], 0xFF) << i;
  sysmem_freeptr(strict);

  host.set_strict_blocks(false);
  // A block is counted as live only until it is freed.
  void* a = sysmem_newptr(24);
  ASSERT_NE(a, nullptr);
  void* other = sysmem_newptr(40);
  EXPECT_EQ(host.live_blocks(), 2u);
  // A pointer that is not a live block is still refused.
  sysmem_freeptr(a);
  EXPECT_EQ(host.live_blocks(), 1u);
  // Cleared so that the one message counted below belongs to the second free of a.
  host.clear_console();
  sysmem_freeptr(a);
  EXPECT_EQ(host.console().size(), 1u);
  sysmem_freeptr(other);
  EXPECT_EQ(host.live_blocks(), 0u);
  // Forced failures work with strict blocks off as well.
  host.fail_allocation(1);
  EXPECT_EQ(sysmem_newptr(24), nullptr);
  host.set_strict_blocks(true);
}

TEST(AtomText, NumbersReadBackToTheSameDouble) {
  for (double v : {0.1, 1.0 / 3.0, 1e-300, -2.5, 440.0 * 1.0049}) {
    const std::string text = host::atom_text(make_float(v));
    // Exact equality, not nearness: the text must carry enough digits to restore the same double,
    // also for values such as 1/3 that have no finite decimal form.
    EXPECT_EQ(std::stod(text), v) << text;
  }
  const auto atoms = host::parse_atoms("kiv.flux~ @frame 2 -3 2.5 1e3 +7 nan x1");
  ASSERT_EQ(atoms.size(), 9u);
  // Whole numbers become longs, with a sign allowed, so "+7" reads 7. A point or an exponent makes
  // a float, so "1e3" is 1000.0 and not a long. "nan" stays a symbol even though common number
  // parsers accept it.
  EXPECT_EQ(atoms[2].a_type, A_LONG);
  EXPECT_EQ(atoms[3].a_w.w_long, -3);
  EXPECT_EQ(atoms[4].a_type, A_FLOAT);
  EXPECT_EQ(atoms[5].a_w.w_float, 1000.0);
  EXPECT_EQ(atoms[6].a_w.w_long, 7);
  EXPECT_EQ(atoms[7].a_type, A_SYM);
  EXPECT_EQ(atoms[8].a_type, A_SYM);
}

}  // namespace
}  // namespace kiv::test
