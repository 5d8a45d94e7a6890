// The atomic access to shared fields that C++ libraries without
// std::atomic_ref get (frame::BuiltinAtomicRef), exercised here where the
// library has it too: on the fields of a record, from several threads, so
// that ThreadSanitizer judges it as it judges the plug-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "frame/threads.h"

namespace kiv::test {
namespace {

using frame::BuiltinAtomicRef;

// A record with the kinds of field the objects share, packed as the host's
// records are: an access that wrote more than its field would show in the
// fields beside it.
struct Record {
  short before;
  short count;
  t_clong flag;
  double value;
  t_int32 small;
  t_int32 after;
};

TEST(BuiltinAtomicRefTest, ReachesOnlyItsOwnField) {
  Record r{-1, 0, 0, 0.0, 0, -1};
  BuiltinAtomicRef<short>(r.count).store(7, std::memory_order_relaxed);
  BuiltinAtomicRef<t_clong>(r.flag).store(-5);
  BuiltinAtomicRef<double>(r.value).store(0.1, std::memory_order_relaxed);
  EXPECT_EQ(BuiltinAtomicRef<t_int32>(r.small).exchange(9), 0);
  EXPECT_EQ(BuiltinAtomicRef<t_clong>(r.flag).exchange(3, std::memory_order_relaxed), -5);
  EXPECT_EQ(r.before, -1);
  EXPECT_EQ(BuiltinAtomicRef<short>(r.count).load(std::memory_order_relaxed), 7);
  EXPECT_EQ(r.flag, 3);
  EXPECT_EQ(BuiltinAtomicRef<double>(r.value).load(), 0.1);
  EXPECT_EQ(r.small, 9);
  EXPECT_EQ(r.after, -1);
}

// Each thread swaps its own tokens into one field and keeps what it took
// out: with an exchange that is one atomic step, every token but the last
// one in is taken out exactly once. A load followed by a store would lose
// some (and ThreadSanitizer would report the plain accesses).
TEST(BuiltinAtomicRefTest, ExchangesFromSeveralThreadsLoseNoValue) {
  constexpr t_clong kThreads = 4, kTokens = 20000;
  Record r{};
  r.flag = -1;
  std::vector<std::vector<t_clong>> taken(kThreads);
  std::vector<std::thread> threads;
  for (t_clong t = 0; t < kThreads; ++t)
    threads.emplace_back([&r, &taken, t] {
      for (t_clong i = 0; i < kTokens; ++i)
        taken[t].push_back(
            BuiltinAtomicRef<t_clong>(r.flag).exchange(t * kTokens + i, std::memory_order_relaxed));
    });
  for (auto& thread : threads) thread.join();
  std::vector<t_clong> all{BuiltinAtomicRef<t_clong>(r.flag).load()};
  for (const auto& values : taken) all.insert(all.end(), values.begin(), values.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), static_cast<size_t>(kThreads * kTokens + 1));
  for (size_t k = 0; k < all.size(); ++k) ASSERT_EQ(all[k], static_cast<t_clong>(k) - 1);
}

// A reader sees only values that were written whole while a writer stores
// two doubles of unlike bit patterns in turn.
TEST(BuiltinAtomicRefTest, ConcurrentLoadsSeeWholeValues) {
  constexpr double kA = 0.1, kB = -3.0e300;
  Record r{};
  r.value = kA;
  std::thread writer([&r] {
    for (int i = 0; i < 100000; ++i)
      BuiltinAtomicRef<double>(r.value).store(i % 2 ? kA : kB, std::memory_order_relaxed);
  });
  int unlike = 0;
  for (int i = 0; i < 100000; ++i) {
    const double v = BuiltinAtomicRef<double>(r.value).load(std::memory_order_relaxed);
    if (v != kA && v != kB) ++unlike;
  }
  writer.join();
  EXPECT_EQ(unlike, 0);
}

}  // namespace
}  // namespace kiv::test
