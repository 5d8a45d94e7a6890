// kiv.mel~ through the host: band sums through a bank of triangular mel
// filters.
#include <cmath>

#include "bands/mel/mel_record.h"
#include "list_rig.h"

namespace kiv::test {
namespace {

// The instance, to read its filter bank.
using MelFields = bands::mel::t_mel;

const MelFields& fields(t_object* x) { return *reinterpret_cast<const MelFields*>(x); }

std::vector<t_int32> edge_bins(t_object* x) {
  const MelFields& f = fields(x);
  return {f.edge_bins, f.edge_bins + f.bands + 2};
}

SpectralRig::Options at(double sample_rate, std::int32_t fft_size, bool real_imag = false) {
  return {.fft_size = fft_size,
          .hop_size = fft_size / 4,
          .sample_rate = sample_rate,
          .connected = {true, real_imag}};
}

class MelTest : public HostTest {};

TEST_F(MelTest, EdgeBinsFollowTheMelScale) {
  {
    SCOPED_TRACE("44.1 kHz, FFT size 1024");
    ListRig r(host, "kiv.mel~ @bands 4", at(44100.0, 1024));
    const auto e = edge_bins(r.object());
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(std::vector<t_int32>(e.begin(), e.end() - 1),
              (std::vector<t_int32>{0, 10, 21, 59, 174}));
    // The top edge goes through the logarithm and back: it may land a hair
    // below half the sample rate, one bin lower.
    EXPECT_TRUE(e[5] == 512 || e[5] == 511) << e[5];
    EXPECT_NEAR(fields(r.object()).edge_freqs[5], 22050.0, 1e-9);
    EXPECT_LE(fields(r.object()).edge_freqs[5], 22050.0);
  }
  {
    SCOPED_TRACE("8 kHz, FFT size 16");
    ListRig r(host, "kiv.mel~ @bands 4", at(8000.0, 16));
    EXPECT_EQ(edge_bins(r.object()), (std::vector<t_int32>{0, 0, 1, 1, 3, 8}));
  }
}

TEST_F(MelTest, EachBinIsWeightedByItsTriangles) {
  // 8 kHz, FFT size 16, 4 bands: edges 0 0 1 1 3 8. Band 0 is bin 0 alone
  // with weight 1; band 1 is bin 0 with weight 0; band 2 is bins 1 and 2;
  // band 3 rises over bins 1 to 3 and falls to bin 8.
  ListRig r(host, "kiv.mel~ @bands 4", at(8000.0, 16));
  const double* w = fields(r.object()).band_norms;
  // Below 1000 Hz the scale is linear: the two lowest triangles span two
  // steps of max_mel / 5 each, so their weight is 1 / step.
  const double step = (1000.0 * (std::log10(4000.0 * 0.001) + 1.0)) / 5.0;
  EXPECT_DOUBLE_EQ(w[0], 1.0 / step);  // 2 / (2 step), rounded differently
  EXPECT_DOUBLE_EQ(w[1], 1.0 / step);
  struct Case {
    std::size_t bin;
    std::vector<double> expected;
  } cases[] = {
      {0, {1.0 * w[0], 0.0, 0.0, 0.0}},
      {1, {0.0, 0.0, 1.0 * w[2], 0.0}},
      {2, {0.0, 0.0, (1.0 / 2.0) * w[2], (1.0 / 2.0) * w[3]}},
      {3, {0.0, 0.0, 0.0, (5.0 / 5.0) * w[3]}},
      {4, {0.0, 0.0, 0.0, (4.0 / 5.0) * w[3]}},
      {5, {0.0, 0.0, 0.0, (3.0 / 5.0) * w[3]}},
      {6, {0.0, 0.0, 0.0, (2.0 / 5.0) * w[3]}},
      {7, {0.0, 0.0, 0.0, (1.0 / 5.0) * w[3]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bin);
    EXPECT_EQ(r.frame(bins(8, {{c.bin, 1.0}})), c.expected);
  }
  // Every band that holds bins is non-empty; band 1 stays 0 whatever the input.
  const auto ones = r.frame(std::vector<double>(8, 1.0));
  EXPECT_EQ(ones[1], 0.0);
  for (double v : ones) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(MelTest, RealImaginaryInputSumsThePower) {
  ListRig amp(host, "kiv.mel~", at(44100.0, 256));
  ListRig reim(host, "kiv.mel~", at(44100.0, 256, true));
  const auto a = amp.frame(std::vector<double>(128, 2.0));
  const auto p = reim.frame(std::vector<double>(128, 2.0), std::vector<double>(128, 0.0));
  ASSERT_EQ(a.size(), 24u);
  ASSERT_EQ(p.size(), 24u);
  // Powers of 4 against amplitudes of 2: every band doubles, exactly.
  for (std::size_t b = 0; b < a.size(); ++b) EXPECT_EQ(p[b], 2.0 * a[b]) << b;
}

TEST_F(MelTest, BandsIsLimitedTo4Through256) {
  struct Case {
    const char* text;
    std::size_t expected;
  } cases[] = {
      {"bands 2", 4}, {"bands 4", 4}, {"bands 40", 40}, {"bands 256", 256}, {"bands 300", 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ListRig r(host, "kiv.mel~", at(44100.0, 1024));
    r.send(c.text);
    EXPECT_EQ(atom_getlong(&host.get_attribute(r.object(), "bands")[0]),
              static_cast<t_atom_long>(c.expected));
    const auto list = r.frame(std::vector<double>(512, 1.0));
    EXPECT_EQ(list.size(), c.expected);
    for (double v : list) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(MelTest, BandsRebuildsAtOnceWhileAudioRunsElseAtTheNextSetUp) {
  std::vector<double> frame(512);
  for (std::size_t k = 0; k < frame.size(); ++k) frame[k] = 1.0 + static_cast<double>(k % 7);
  std::vector<double> expected;
  {
    ListRig reference(host, "kiv.mel~ @bands 8", at(44100.0, 1024));
    expected = reference.frame(frame);
  }
  {
    SCOPED_TRACE("audio on");
    ListRig running(host, "kiv.mel~", at(44100.0, 1024));
    running.send("bands 8");
    EXPECT_EQ(running.frame(frame), expected);
  }
  {
    SCOPED_TRACE("audio off");
    ListRig off(host, "kiv.mel~", at(44100.0, 1024));
    off.rig().chain().stop();
    const auto before = edge_bins(off.object());
    off.send("bands 8");
    const auto after = edge_bins(off.object());
    EXPECT_EQ(after, std::vector<t_int32>(before.begin(), before.begin() + 10));
    off.rig().chain().start();
    EXPECT_EQ(off.frame(frame), expected);
  }
}

TEST_F(MelTest, BandsSetBeforeTheFirstSetUpLeavesAFiniteEmptyBank) {
  // Audio runs elsewhere while an object that was never set up gets "bands".
  ListRig other(host, "kiv.mel~", at(44100.0, 64));
  host::Container container(1024, 256);
  t_object* x = host.create("kiv.mel~", &container);
  ASSERT_NE(x, nullptr);
  ASSERT_TRUE(host.send_text(x, "bands 12"));
  const MelFields& f = fields(x);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(f.edge_bins[i], 0) << i;
    EXPECT_EQ(f.edge_freqs[i], 0.0) << i;
  }
  for (int b = 0; b < 12; ++b) EXPECT_EQ(f.band_norms[b], 0.0) << b;
  host.destroy(x);
}

TEST_F(MelTest, AListSentAfterBandsGrewCarriesNoUninitialisedValues) {
  ListRig r(host, "kiv.mel~", at(44100.0, 1024));
  r.rig().run(std::vector<double>(512, 1.0));
  r.rig().chain().stop();
  r.send("bands 100");  // audio off: the bank waits for the next set-up
  host.run_clocks();
  ASSERT_EQ(r.recorder.messages.size(), 1u);
  const auto list = r.recorder.numbers(0);
  ASSERT_EQ(list.size(), 100u);
  for (std::size_t b = 24; b < list.size(); ++b) EXPECT_EQ(list[b], 0.0) << b;
}

TEST_F(MelTest, ReadsNoBinBeyondTheFrame) {
  // The bank reaches up to bin 511, but a frame of 8 bins holds only those.
  ListRig r(host, "kiv.mel~", at(44100.0, 1024));
  r.frame(std::vector<double>(512, 1.0));
  const auto short_frame = r.frame(std::vector<double>(8, 1.0));
  ListRig fresh(host, "kiv.mel~", at(44100.0, 1024));
  auto padded = std::vector<double>(512, 0.0);
  std::fill_n(padded.begin(), 8, 1.0);
  EXPECT_EQ(short_frame, fresh.frame(padded));
}

TEST_F(MelTest, MakesNoObjectWhenItsTablesCannotBeAllocated) {
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    host.fail_allocation(k);
    EXPECT_EQ(host.create("kiv.mel~"), nullptr);
    EXPECT_EQ(host.live_objects(), 0u);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

}  // namespace
}  // namespace kiv::test
