// The stand-in host at the real host's layout: the header guard that
// catches a plug-in writing the host's fields, what the host writes into a
// signal object's header and pfft~'s record, and the common-symbols table
// read at the host's byte offsets.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host_fixture.h"

namespace kiv::test {
namespace {

// 64-bit Windows' figure, or the LP64 one.
constexpr std::size_t figure(std::size_t win64, std::size_t lp64) {
  return sizeof(long) == 4 ? win64 : lp64;
}

template <class T>
T read_at(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
  return value;
}

class HeaderGuardTest : public HostTest {
 protected:
  HeaderGuardTest() : HostTest(std::filesystem::path(KIV_TEST_PACKAGES) / "hosttest") {
    host.on_header_fault([this](const host::HeaderFault& f) {
      faults.push_back(f.class_name + " " + f.field + " " + f.call);
    });
  }
  std::vector<std::string> faults;
};

// The host's fields of a signal-object header, as a list of values.
std::vector<std::uintptr_t> host_fields(const t_object* x) {
  const auto& p = *reinterpret_cast<const t_pxobject*>(x);
  return {reinterpret_cast<std::uintptr_t>(p.z_ob.o_messlist),
          static_cast<std::uintptr_t>(p.z_ob.o_magic),
          reinterpret_cast<std::uintptr_t>(p.z_ob.o_inlet),
          reinterpret_cast<std::uintptr_t>(p.z_ob.o_outlet),
          static_cast<std::uintptr_t>(p.z_in),
          reinterpret_cast<std::uintptr_t>(p.z_proxy),
          static_cast<std::uintptr_t>(p.z_disabled),
          static_cast<std::uintptr_t>(p.z_count)};
}

TEST_F(HeaderGuardTest, AWriteIntoTheHostsFieldsIsCaughtWithClassFieldAndCall) {
  // kiv.badheader~ writes header field "field" in the call "when" (numbered
  // as in tests/plugins/badheader.cpp); "stale" is an attribute declared
  // over z_disabled, which the host's own store writes.
  struct Case {
    const char* box;
    bool set_stale;
    std::vector<std::string> expected;
  } cases[] = {
      {"@field 0 @when 0", false, {"kiv.badheader~ o_messlist new"}},
      {"@field 1 @when 1", false, {"kiv.badheader~ o_magic poke"}},
      {"@field 2 @when 2", false, {"kiv.badheader~ o_inlet dsp64"}},
      {"@field 3 @when 3", false, {"kiv.badheader~ o_outlet perform routine"}},
      {"@field 4 @when 4", false, {"kiv.badheader~ z_in clock routine"}},
      {"@field 5 @when 5", false, {"kiv.badheader~ z_proxy value"}},
      {"@field 6 @when 6", false, {"kiv.badheader~ z_disabled assist"}},
      {"@field 7 @when 7", false, {"kiv.badheader~ z_count free"}},
      {"@field 8 @when 3", false, {}},  // z_misc is the object's to set
      {"", true, {"kiv.badheader~ z_disabled stale"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    faults.clear();
    t_object* x = host.create(std::string("kiv.badheader~ ") + c.box);
    ASSERT_NE(x, nullptr);
    const auto after_new = host_fields(x);
    {
      host::DspChain chain(44100.0, nullptr);
      chain.add(x, {true});
      chain.start();
      ASSERT_TRUE(chain.tick(4));
      host.run_clocks();
      EXPECT_TRUE(host.send(x, "poke", {}));
      const t_atom three = host::make_long(3);
      EXPECT_TRUE(host.set_attribute(x, "value", {&three, 1}));
      EXPECT_EQ(host.assist(x, true, 0), "bad");
      const t_atom one = host::make_long(1);
      if (c.set_stale) {
        EXPECT_TRUE(host.set_attribute(x, "stale", {&one, 1}));
      }
      // Every field written was put back.
      EXPECT_EQ(host_fields(x), after_new);
    }
    host.destroy(x);
    EXPECT_EQ(faults, c.expected);
  }
  EXPECT_EQ(host.live_objects(), 0u);
}

TEST(HeaderGuardDeathTest, WithoutAHandlerAFaultEndsTheRunNamingClassAndField) {
  EXPECT_DEATH(
      {
        host::Host h(std::filesystem::path(KIV_TEST_PACKAGES) / "hosttest", false);
        t_object* x = h.create("kiv.badheader~ @field 6 @when 1");
        h.send(x, "poke", {});
      },
      "kiv.badheader~: the host's header field z_disabled changed in poke");
}

TEST_F(HeaderGuardTest, TheSignalHeaderHoldsTheInletsAndIsNotMuted) {
  for (const char* box : {"kiv.hostsig~", "kiv.badheader~"}) {
    SCOPED_TRACE(box);
    t_object* x = host.create(box);
    ASSERT_NE(x, nullptr);
    const auto& p = *reinterpret_cast<const t_pxobject*>(x);
    const t_clong inlets = std::string(box) == "kiv.hostsig~" ? 2 : 1;
    EXPECT_EQ(p.z_count, inlets);
    // No message has come in through a proxy yet; one inlet has no proxy.
    EXPECT_EQ(p.z_in, 0);
    EXPECT_EQ(p.z_proxy != nullptr, inlets > 1);
    EXPECT_EQ(p.z_disabled, 0);
    EXPECT_NE(p.z_ob.o_messlist, nullptr);
    EXPECT_NE(p.z_ob.o_outlet, nullptr);  // the outlet list starts at the leftmost outlet
    host.destroy(x);
  }
  EXPECT_TRUE(faults.empty());
}

// A message into inlet 1 comes through its proxy, which writes the inlet
// number into z_in before the method runs; nothing sets it back, not even
// a message into the left inlet.
TEST_F(HeaderGuardTest, ProxiesLeaveTheInletOfTheLastMessageInZIn) {
  t_object* x = host.create("kiv.hostsig~");
  ASSERT_NE(x, nullptr);
  const struct {
    int inlet;
    bool delivered;
    t_clong z_in;  // as the method sees it, and after it
  } steps[] = {
      {0, true, 0}, {1, true, 1}, {0, true, 1}, {2, false, 1}, {-1, false, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.inlet);
    host.clear_console();
    EXPECT_EQ(host.send(x, "where", {}, step.inlet), step.delivered);
    const auto lines = host.console();
    ASSERT_EQ(lines.size(), 1u);
    if (step.delivered)
      EXPECT_EQ(lines[0].text, "z_in " + std::to_string(step.z_in));
    else
      EXPECT_EQ(lines[0].text, "has no inlet " + std::to_string(step.inlet));
    EXPECT_EQ(reinterpret_cast<const t_pxobject*>(x)->z_in, step.z_in);
  }
  host.destroy(x);
  // A message object has no proxy.
  t_object* y = host.create("kiv.hosttest");
  host.clear_console();
  EXPECT_FALSE(host.send_text(y, "say 1", 1));
  EXPECT_EQ(errors(), std::vector<std::string>{"has no inlet 1"});
  host.destroy(y);
  EXPECT_TRUE(faults.empty());
}

// A proxy writes z_in on the thread that delivers the message while the
// guard reads it after perform routines on the audio thread: no race, and
// no fault seen half-way through the write.
TEST_F(HeaderGuardTest, AProxyDeliveringWhileFramesRunIsNoFault) {
  t_object* x = host.create("kiv.hostsig~");
  ASSERT_NE(x, nullptr);
  host::DspChain chain(44100.0, nullptr, 8);
  chain.add(x, {true, true});
  chain.start();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop.load()) chain.tick(8);
  });
  for (int i = 0; i < 2000; ++i) host.send(x, "where", {}, i % 2);
  stop.store(true);
  audio.join();
  chain.stop();
  host.destroy(x);
  EXPECT_TRUE(faults.empty());
}

// The assist text of kiv.hostsig~'s outlet n is n characters long: up to
// 499 fit the host's 500 bytes with their terminating zero.
TEST_F(HeaderGuardTest, AnAssistTextPastTheHostsBufferIsCaught) {
  static_assert(ASSIST_STRING_MAXSIZE == 500);
  t_object* x = host.create("kiv.hostsig~");
  ASSERT_NE(x, nullptr);
  const struct {
    int length;
    bool fault;
  } cases[] = {{0, false}, {12, false}, {499, false}, {500, true}, {530, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    faults.clear();
    const std::string text = host.assist(x, false, c.length);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(std::min(c.length, 499)));
    EXPECT_EQ(faults, c.fault ? std::vector<std::string>{"kiv.hostsig~ assist buffer assist"}
                              : std::vector<std::string>{});
  }
  host.destroy(x);
}

TEST(HeaderGuardDeathTest, WithoutAHandlerAnAssistOverrunEndsTheRun) {
  EXPECT_DEATH(
      {
        host::Host h(std::filesystem::path(KIV_TEST_PACKAGES) / "hosttest", false);
        t_object* x = h.create("kiv.hostsig~");
        h.assist(x, false, 500);
      },
      "kiv.hostsig~: the text written in assist ran past the host's buffer of 500 bytes");
}

TEST_F(HeaderGuardTest, PfftsRecordKeepsItsSizesAsCLongsWhereTheHostDoes) {
  host::Container container(4096, 1024);
  const t_object* pub = container.object();
  EXPECT_EQ(read_at<long>(pub, figure(80, 88)), 4096);
  EXPECT_EQ(read_at<long>(pub, figure(84, 96)), 1024);
  EXPECT_EQ(read_at<long>(pub, figure(88, 104)), 0);   // no offset before the first FFT
  EXPECT_EQ(read_at<short>(pub, figure(96, 120)), 0);  // half the spectrum
}

TEST(HostLayout, TheCommonSymbolsSitAtTheHostsByteOffsets) {
  const struct {
    std::size_t offset;
    const char* name;
  } slots[] = {
      {32, "acceptsdrag"}, {64, "action_rowcomponent"},
      {328, "anything"},   {456, "assist"},
      {680, "bang"},       {864, "box"},
      {1280, "char"},      {1504, "close"},
      {1936, "dblclick"},  {3144, "fileusage"},
      {3344, "float"},     {3360, "float64"},
      {3600, "free"},      {3808, "get"},
      {4472, "gettype"},   {5336, "int"},
      {6264, "list"},      {6376, "long"},
      {7224, "nobox"},     {7368, "nothing"},
      {7552, "object"},    {7720, "open"},
      {9608, "set"},       {9776, "setmethod"},
      {9976, "signal"},    {10384, "symbol"},
  };
  const t_common_symbols_table* table = common_symbols_gettable();
  for (const auto& slot : slots) {
    SCOPED_TRACE(slot.name);
    const auto* symbol = read_at<const t_symbol*>(table, slot.offset);
    ASSERT_NE(symbol, nullptr);
    EXPECT_STREQ(symbol->s_name, slot.name);
    EXPECT_EQ(symbol, gensym(slot.name));
  }
  // Every one of the 1454 slots holds a symbol: a read from a wrong slot
  // gives a wrong symbol, not a crash.
  for (std::size_t i = 0; i < 1454; ++i)
    ASSERT_NE(read_at<const t_symbol*>(table, 8 + 8 * i), nullptr) << "slot " << i;
}

}  // namespace
}  // namespace kiv::test
