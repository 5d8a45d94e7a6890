// kiv.flatness~ through the host: the flatness of the bands between the
// frequencies of "freq".
#include <algorithm>
#include <cmath>
#include <limits>

#include "bands/flatness/flatness_record.h"
#include "list_rig.h"

namespace kiv::test {
namespace {

// The instance, to read its edge bins.
using FlatnessFields = bands::flatness::t_flatness;

std::vector<t_int32> edges(t_object* x) {
  const auto& f = *reinterpret_cast<const FlatnessFields*>(x);
  return {f.edge_bins, f.edge_bins + f.freq_count};
}

std::vector<double> freq(host::Host& h, t_object* x) {
  std::vector<double> out;
  for (const t_atom& a : h.get_attribute(x, "freq")) out.push_back(atom_getfloat(&a));
  return out;
}

// 44.1 kHz, FFT size 1024: frames of 512 bins, a bin width of about 43 Hz.
SpectralRig::Options options(bool real_imag = false) {
  return {
      .fft_size = 1024, .hop_size = 256, .sample_rate = 44100.0, .connected = {true, real_imag}};
}

std::vector<double> ones_with(std::initializer_list<std::pair<std::size_t, double>> set) {
  std::vector<double> v(512, 1.0);
  for (const auto& [k, value] : set) v.at(k) = value;
  return v;
}

// Flatness of a flat band: the product and the sum round once per bin (up
// to 48 bins here), the root and the division once more; 1 is met within
// some tens of units in the last place.
void expect_flat(double v) { EXPECT_NEAR(v, 1.0, 64 * std::numeric_limits<double>::epsilon()); }

// 1 to 32 Hz at a bin width of about 43 Hz: up to 21 Hz the nearest bin is
// 0, from 22 Hz on it is 1.
std::vector<t_int32> edges_of_1_to_32_hz() {
  std::vector<t_int32> e(32, 0);
  std::fill(e.begin() + 21, e.end(), 1);
  return e;
}

class FlatnessTest : public HostTest {};

TEST_F(FlatnessTest, DefaultBandsLieBetween250And4000Hz) {
  ListRig r(host, "kiv.flatness~", options());
  const auto list = r.frame(ones_with({}));
  EXPECT_EQ(edges(r.object()), (std::vector<t_int32>{6, 12, 23, 46, 93}));
  ASSERT_EQ(list.size(), 4u);
  for (double v : list) expect_flat(v);
}

TEST_F(FlatnessTest, GivesTheGeometricOverTheArithmeticMeanOfEachBand) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  enum Expect { kFlat, kZero, kNotANumber };
  struct Case {
    const char* name;
    std::vector<double> left, right;
    std::vector<Expect> expected;  // bands 6-12, 12-23, 23-46, 46-93
  } cases[] = {
      {"a zero bin makes its band 0", ones_with({{8, 0.0}}), {}, {kZero, kFlat, kFlat, kFlat}},
      {"a boundary bin belongs to both bands",
       ones_with({{12, 0.0}}),
       {},
       {kZero, kZero, kFlat, kFlat}},
      {"bins outside every band count nowhere",
       ones_with({{5, 0.0}, {94, 0.0}}),
       {},
       {kFlat, kFlat, kFlat, kFlat}},
      {"an all-zero frame", std::vector<double>(512, 0.0), {}, {kZero, kZero, kZero, kZero}},
      {"amplitudes of 5", std::vector<double>(512, 5.0), {}, {kFlat, kFlat, kFlat, kFlat}},
      {"real 3 and imaginary 4 give magnitudes of 5",
       std::vector<double>(512, 3.0),
       std::vector<double>(512, 4.0),
       {kFlat, kFlat, kFlat, kFlat}},
      {"a negative amplitude makes the product negative",
       ones_with({{8, -1.0}}),
       {},
       {kNotANumber, kFlat, kFlat, kFlat}},
      {"a not-a-number bin", ones_with({{30, kNaN}}), {}, {kFlat, kFlat, kNotANumber, kFlat}},
      {"a product that underflows is taken through logarithms",
       std::vector<double>(512, 1e-20),
       {},
       {kFlat, kFlat, kFlat, kFlat}},
      {"a zero bin where the product underflows",
       [] {
         auto v = std::vector<double>(512, 1e-20);
         v[60] = 0.0;
         return v;
       }(),
       {},
       {kFlat, kFlat, kFlat, kZero}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListRig r(host, "kiv.flatness~", options(!c.right.empty()));
    const auto list = r.frame(c.left, c.right);
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t b = 0; b < list.size(); ++b) {
      SCOPED_TRACE(b);
      switch (c.expected[b]) {
        case kFlat:
          expect_flat(list[b]);
          break;
        case kZero:
          EXPECT_EQ(list[b], 0.0);
          break;
        case kNotANumber:
          EXPECT_TRUE(std::isnan(list[b])) << list[b];
          break;
      }
    }
  }
}

TEST_F(FlatnessTest, ABandOfTwoBins) {
  ListRig r(host, "kiv.flatness~", options());
  const double bin_width = 44100.0 / 1024;
  r.send("freq " + std::to_string(bin_width) + " " + std::to_string(2 * bin_width));
  // sqrt(1 x 4) / ((1 + 4) / 2); the scale factor and the root round.
  EXPECT_NEAR(r.frame(ones_with({{2, 4.0}}))[0], 0.8, 4e-16);
  EXPECT_EQ(edges(r.object()), (std::vector<t_int32>{1, 2}));
}

TEST_F(FlatnessTest, FreqTakesTheBoundariesAsGiven) {
  struct Case {
    const char* text;
    std::vector<t_int32> edges;
    std::size_t bands;
  } cases[] = {
      {"freq 100", {0, 511}, 1},  // one band up to half the sample rate
      {"freq 4000 1000", {93, 23}, 1},
      {"freq 1000 250 500", {23, 6, 12}, 2},
      {"freq -100 250", {0, 6}, 1},
      {"freq 0 22050", {0, 511}, 1},
      {"freq 0 30000", {0, 511}, 1},
      {"freq 0 1e300", {0, 511}, 1},
      {"freq 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "
       "32 "
       "33 34 35 36 37 38 39 40",
       edges_of_1_to_32_hz(), 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ListRig r(host, "kiv.flatness~", options());
    r.send(c.text);
    // Audio runs: the edges follow at once, for the last frame length seen.
    r.frame(ones_with({}));
    EXPECT_EQ(edges(r.object()), c.edges);
    const auto list = r.frame(ones_with({}));
    EXPECT_EQ(list.size(), c.bands);
  }
}

TEST_F(FlatnessTest, UnsortedBoundariesGiveZeroForTheFallingBand) {
  ListRig r(host, "kiv.flatness~", options());
  r.send("freq 1000 250 500");
  const auto list = r.frame(ones_with({}));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], 0.0);
  expect_flat(list[1]);
}

TEST_F(FlatnessTest, FreqWithOneValueBeforeAnySetUpCollapsesToBin0) {
  host::Container container(1024, 256);
  t_object* x = host.create("kiv.flatness~ @freq 100 200", &container);
  ASSERT_NE(x, nullptr);
  // Box arguments are not taken: "freq" is set by message.
  EXPECT_EQ(freq(host, x), (std::vector<double>{250, 500, 1000, 2000, 4000}));
  ASSERT_TRUE(host.send_text(x, "freq 100"));
  EXPECT_EQ(freq(host, x), (std::vector<double>{0.0, 0.0}));
  Recorder rec;
  rec.attach(host, x);
  host::DspChain chain(44100.0, &container);
  chain.add(x, {true, false});
  chain.start();
  std::fill_n(chain.input(0, 0).begin(), 512, 2.0);
  chain.tick(512);
  host.run_clocks();
  EXPECT_EQ(edges(x), (std::vector<t_int32>{0, 0}));
  ASSERT_EQ(rec.messages.size(), 1u);
  expect_flat(rec.numbers(0).at(0));
  host.destroy(x);
}

TEST_F(FlatnessTest, EdgesFollowTheFrameLengthAndTheSetUp) {
  host::Container container(1024, 256);
  t_object* x = host.create("kiv.flatness~", &container);
  ASSERT_NE(x, nullptr);
  {
    host::DspChain chain(44100.0, &container);
    chain.add(x, {true, false});
    chain.start();
    chain.tick(512);
    EXPECT_EQ(edges(x), (std::vector<t_int32>{6, 12, 23, 46, 93}));
    // A shorter frame keeps every edge inside it.
    chain.tick(40);
    EXPECT_EQ(edges(x), (std::vector<t_int32>{6, 12, 23, 39, 39}));
    chain.tick(512);
  }
  // The next set-up brings a new sample rate into the edges, for the same
  // frame length.
  host::DspChain half(22050.0, &container);
  half.add(x, {true, false});
  half.start();
  EXPECT_EQ(edges(x), (std::vector<t_int32>{12, 23, 46, 93, 186}));
  host.destroy(x);
}

TEST_F(FlatnessTest, AListSentAfterFreqGrewCarriesOnlyFloats) {
  ListRig r(host, "kiv.flatness~", options());
  r.rig().run(ones_with({}));
  r.send("freq 100 200 300 400 500 600 700 800 900 1000");
  host.run_clocks();
  ASSERT_EQ(r.recorder.messages.size(), 1u);
  const auto& atoms = r.recorder.messages[0].atoms;
  ASSERT_EQ(atoms.size(), 9u);
  // Bands 4 to 8 were in no frame yet.
  for (std::size_t i = 4; i < atoms.size(); ++i) {
    EXPECT_EQ(atoms[i].a_type, A_FLOAT) << i;
    EXPECT_EQ(atom_getfloat(&atoms[i]), 0.0) << i;
  }
}

TEST_F(FlatnessTest, AFrameWithoutBinsHasOnlyEmptyBands) {
  ListRig r(host, "kiv.flatness~", options());
  r.frame(ones_with({}));
  EXPECT_EQ(r.frame({}), (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
}

}  // namespace
}  // namespace kiv::test
