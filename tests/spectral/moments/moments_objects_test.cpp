// kiv.centroid~, kiv.spread~, kiv.skewness~ and kiv.kurtosis~ through the host: frame
// values, the noise gate in both input modes, the threshold attribute, the
// zero routine, assist texts, buffers across set-ups and failed allocations.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "host_fixture.h"
#include "spectral/centroid/centroid_record.h"
#include "spectral/kurtosis/kurtosis_record.h"
#include "spectral/skewness/skewness_record.h"
#include "spectral/spread/spread_record.h"

namespace kiv::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char* kDefaultText = "not connected, you might wanna do something about that;-)";
constexpr const char* kClasses[] = {"kiv.centroid~", "kiv.spread~", "kiv.skewness~",
                                    "kiv.kurtosis~"};

// Distance in units in the last place between two finite doubles.
std::uint64_t ulps(double a, double b) {
  auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t ia = ordered(a), ib = ordered(b);
  return ia > ib ? static_cast<std::uint64_t>(ia) - static_cast<std::uint64_t>(ib)
                 : static_cast<std::uint64_t>(ib) - static_cast<std::uint64_t>(ia);
}

// Every value of out is the frame value: NaN when expected is NaN, else
// within max_ulps of expected.
void expect_frame_value(const std::vector<double>& out, std::size_t n, double expected,
                        std::uint64_t max_ulps) {
  ASSERT_EQ(out.size(), n);
  for (std::size_t k = 0; k < n; ++k) {
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(out[k])) << "value " << k << " is " << out[k];
    } else if (max_ulps == 0) {
      EXPECT_EQ(out[k], expected) << "value " << k;
    } else {
      EXPECT_LE(ulps(out[k], expected), max_ulps) << "value " << k << " is " << out[k];
    }
  }
}

class MomentsTest : public HostTest {};

TEST_F(MomentsTest, FrameValues) {
  // Tolerances: exact where weights, offsets from the centroid and the bin
  // width are sums of powers of two. Elsewhere the centroid S1 / W is
  // rounded, each moment sum takes a few roundings, and the combination a
  // few more (a square root for skewness): 4 units in the last place. In
  // the skewness mirror image the centroid 8/3 is rounded and the
  // third-moment sum cancels terms of opposite sign, which magnifies that
  // rounding: 16.
  struct Case {
    const char* name;
    const char* box;
    double sample_rate;
    std::vector<double> left;
    std::vector<double> right;  // empty: amplitude input, left inlet only
    double expected;            // NaN: not a number expected
    std::uint64_t max_ulps;
  };
  const std::vector<double> zeros(4, 0.0);
  const Case cases[] = {
      // Centroid: the weighted mean bin frequency, bin width sr / 2n.
      {"two equal bins", "kiv.centroid~", 8, {0, 1, 0, 1}, {}, 2.0, 0},
      {"amplitudes weigh as delivered", "kiv.centroid~", 8, {1, 2, 0, 0}, {}, 2.0 / 3.0, 0},
      {"real parts weigh by their power", "kiv.centroid~", 8, {1, 2, 0, 0}, zeros, 0.8, 0},
      {"real and imaginary parts", "kiv.centroid~", 8, {0, 3, 0, 0}, {0, 4, 0, 1}, 28.0 / 26.0, 0},
      {"bins at the threshold", "kiv.centroid~ @threshold 0.5", 8, {0.5, 1, 0.5, 1}, {}, 2.0, 0},
      {"in Hz", "kiv.centroid~", 44100, {0, 1, 0, 1}, {}, 11025.0, 0},
      {"in Hz, power weights", "kiv.centroid~", 44100, {1, 2, 0, 0}, zeros, 4410.0, 1},
      {"negative and NaN bins", "kiv.centroid~", 8, {-1, 1, kNaN, 1}, {}, 2.0, 0},
      {"infinite bin", "kiv.centroid~", 8, {0, kInf, 0, 1}, {}, kNaN, 0},
      {"frame of one bin", "kiv.centroid~", 8, {3}, {}, 0.0, 0},
      // Spread: the variance in squared frequency units, bin width sr / 2n.
      {"two equal bins", "kiv.spread~", 8, {0, 1, 0, 1}, {}, 1.0, 0},
      {"as real parts", "kiv.spread~", 8, {0, 1, 0, 1}, zeros, 1.0, 0},
      {"amplitudes weigh as delivered", "kiv.spread~", 8, {1, 2, 0, 0}, {}, 2.0 / 9.0, 4},
      {"real parts weigh by their power", "kiv.spread~", 8, {1, 2, 0, 0}, zeros, 0.16, 4},
      {"bins at the threshold", "kiv.spread~ @threshold 0.5", 8, {0.5, 1, 0.5, 1}, {}, 1.0, 0},
      {"one bin", "kiv.spread~", 8, {0, 0, 1, 0}, {}, 0.0, 0},
      {"in Hz squared", "kiv.spread~", 44100, {0, 1, 0, 1}, {}, 5512.5 * 5512.5, 0},
      {"negative and NaN bins", "kiv.spread~", 8, {-1, 1, kNaN, 1}, {}, 1.0, 0},
      {"infinite bin", "kiv.spread~", 8, {0, kInf, 0, 1}, {}, kNaN, 0},
      {"infinite imaginary part", "kiv.spread~", 8, {0, 1, 0, 1}, {0, 0, kInf, 0}, kNaN, 0},
      {"frame of one bin", "kiv.spread~", 8, {3}, {}, 0.0, 0},
      // Skewness: dimensionless, independent of the sample rate.
      {"weight below the centroid", "kiv.skewness~", 8, {2, 1, 0, 0}, {}, 1 / std::sqrt(2.0), 4},
      {"mirror image", "kiv.skewness~", 8, {0, 0, 1, 2}, {}, -1 / std::sqrt(2.0), 16},
      {"another sample rate", "kiv.skewness~", 44100, {2, 1, 0, 0}, {}, 1 / std::sqrt(2.0), 4},
      {"symmetric", "kiv.skewness~", 8, {1, 0, 0, 1}, {}, 0.0, 0},
      {"as real parts", "kiv.skewness~", 8, {2, 1, 0, 0}, zeros, 1.5, 4},
      {"one bin", "kiv.skewness~", 8, {0, 0, 1, 0}, {}, kNaN, 0},
      {"frame of one bin", "kiv.skewness~", 8, {3}, {}, kNaN, 0},
      {"infinite bin", "kiv.skewness~", 8, {1, kInf, 0, 0}, {}, kNaN, 0},
      // Kurtosis: the plain standardised fourth moment.
      {"two equal bins", "kiv.kurtosis~", 8, {1, 0, 0, 1}, {}, 1.0, 0},
      {"flat frame", "kiv.kurtosis~", 8, {1, 1, 1, 1}, {}, 1.64, 4},
      {"weight below the centroid", "kiv.kurtosis~", 8, {2, 1, 0, 0}, {}, 1.5, 4},
      {"whole frame of eight bins", "kiv.kurtosis~", 8, {0, 1, 2, 1, 0, 0, 0, 0}, {}, 2.0, 0},
      {"another sample rate", "kiv.kurtosis~", 44100, {1, 1, 1, 1}, {}, 1.64, 4},
      {"as real parts", "kiv.kurtosis~", 8, {2, 1, 0, 0}, zeros, 3.25, 4},
      {"one bin", "kiv.kurtosis~", 8, {0, 0, 1, 0}, {}, kNaN, 0},
      {"negative and NaN bins", "kiv.kurtosis~", 8, {kNaN, 1, -4, 1}, {}, 1.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + ", " + c.name);
    SpectralRig rig(
        host, c.box,
        {.fft_size = 8, .sample_rate = c.sample_rate, .connected = {true, !c.right.empty()}});
    expect_frame_value(rig.run(c.left, c.right), c.left.size(), c.expected, c.max_ulps);
    // The next frame does not depend on this one.
    expect_frame_value(rig.run(c.left, c.right), c.left.size(), c.expected, c.max_ulps);
    // The inputs are left as they were.
    const auto in = rig.chain().input(0, 0);
    for (std::size_t k = 0; k < c.left.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(in[k]), std::bit_cast<std::uint64_t>(c.left[k]));
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(MomentsTest, GivesZerosWhenThereIsNothingToMeasure) {
  struct Case {
    const char* name;
    const char* args;
    std::int32_t fft_size;
    std::vector<bool> connected;
    std::vector<double> left, right;
  } cases[] = {
      {"an all-zero frame", "", 8, {true, false}, {0, 0, 0, 0}, {}},
      {"a threshold above every weight", "@threshold 3", 8, {true, false}, {1, 2, 3, 0.5}, {}},
      {"a threshold above every power",
       "@threshold 25",
       8,
       {true, true},
       {3, 1, 0, 4},
       {4, 0, 0, 3}},
      {"outside a container", "", 0, {true, true}, {2, 1, 0, 0}, {1, 0, 0, 0}},
      {"only the right inlet connected", "", 8, {false, true}, {2, 1, 0, 0}, {1, 0, 0, 0}},
      {"nothing connected", "", 8, {false, false}, {2, 1, 0, 0}, {}},
  };
  for (const char* cls : kClasses) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(cls) + ", " + c.name);
      SpectralRig rig(host, std::string(cls) + " " + c.args,
                      {.fft_size = c.fft_size, .connected = c.connected});
      EXPECT_EQ(rig.run(c.left, c.right), std::vector<double>(c.left.size(), 0.0));
    }
  }
}

TEST_F(MomentsTest, TheGateComparesTheThresholdWithTheBinWeight) {
  // Amplitudes (0, 5, 0, 3) weigh 5 and 3; as real parts with im = (0, 0, 0, 4)
  // both bins weigh 25. A weight equal to the threshold is dropped; one bin
  // left has spread 0, none left gives 0 too.
  struct Case {
    double threshold;
    bool real_imag;
    double expected;
  } cases[] = {
      {2.9, false, 0.9375},  // both bins: W = 8, mu = 1.75
      {3.0, false, 0.0},     // the bin of 3 dropped, one bin left
      {24.0, true, 1.0},     // both powers of 25 pass
      {25.0, true, 0.0},     // both dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threshold);
    SpectralRig rig(host, "kiv.spread~", {.fft_size = 8, .connected = {true, c.real_imag}});
    // A change of threshold takes effect from the next frame, with no new set-up.
    EXPECT_EQ(rig.run({0, 5, 0, 3}, {0, 0, 0, 4}),
              std::vector<double>(4, c.real_imag ? 1.0 : 0.9375));
    ASSERT_TRUE(host.send(rig.object(), "threshold", std::vector{host::make_float(c.threshold)}));
    EXPECT_EQ(rig.run({0, 5, 0, 3}, {0, 0, 0, 4}), std::vector<double>(4, c.expected));
  }
}

TEST_F(MomentsTest, TheThresholdAttribute) {
  for (const char* cls : kClasses) {
    SCOPED_TRACE(cls);
    const auto info = host.class_info(cls);
    ASSERT_TRUE(info.has_value());
    ASSERT_EQ(info->attributes.size(), 2u);
    EXPECT_EQ(info->attributes[0].name, "splash");
    const auto& threshold = info->attributes[1];
    EXPECT_EQ(threshold.name, "threshold");
    EXPECT_EQ(threshold.type, "float64");
    EXPECT_EQ(threshold.clip_min, 0.0);
    EXPECT_FALSE(threshold.clip_max.has_value());
    EXPECT_FALSE(threshold.custom_setter);
    EXPECT_EQ(threshold.property("label"), "Noise Threshold");
    EXPECT_FALSE(threshold.property("style").has_value());

    struct Case {
      const char* box_args;
      const char* message;  // then sent as a message, if any
      double expected;
    } cases[] = {
        {"", nullptr, 0.0},
        {"@threshold 0.25", nullptr, 0.25},
        {"@threshold -1", nullptr, 0.0},
        {"@threshold 1e300", nullptr, 1e300},
        {"", "threshold -0.5", 0.0},
        {"", "threshold 7", 7.0},
        {"@threshold 2", "threshold loud", 2.0},  // refused by the host, left unchanged
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.box_args) + " / " + (c.message ? c.message : ""));
      t_object* x = host.create(std::string(cls) + " " + c.box_args);
      ASSERT_NE(x, nullptr);
      if (c.message) host.send_text(x, c.message);
      const auto value = host.get_attribute(x, "threshold");
      ASSERT_EQ(value.size(), 1u);
      EXPECT_EQ(value[0].a_type, A_FLOAT);
      EXPECT_EQ(atom_getfloat(&value[0]), c.expected);
      host.destroy(x);
    }
  }
}

TEST_F(MomentsTest, AssistTextsFollowTheInputMode) {
  struct Outlet {
    const char* cls;
    const char* text;
  } outlets[] = {
      {"kiv.centroid~", "(signal) spectral centroid"},
      {"kiv.spread~", "(signal) spectral spread"},
      {"kiv.skewness~", "(signal) skewness out"},
      {"kiv.kurtosis~", "(signal) spectral kurtosis"},
  };
  struct Mode {
    std::vector<bool> connected;
    const char* left;
    const char* right;
  } modes[] = {
      {{true, true}, "(signal) real/x input", "(signal) imaginary/y input"},
      {{true, false},
       "(signal) amplitude input (or root amplitude input)",
       "nothing expected here, unless you want to provide imaginary input."},
      {{false, true}, kDefaultText, kDefaultText},
  };
  for (const auto& o : outlets) {
    for (const auto& m : modes) {
      SCOPED_TRACE(std::string(o.cls) + ", left " + m.left);
      SpectralRig rig(host, o.cls, {.connected = m.connected});
      EXPECT_EQ(host.assist(rig.object(), true, 0), m.left);
      EXPECT_EQ(host.assist(rig.object(), true, 1), m.right);
      EXPECT_EQ(host.assist(rig.object(), true, 2), kDefaultText);
      EXPECT_EQ(host.assist(rig.object(), false, 0), o.text);
      EXPECT_EQ(host.assist(rig.object(), false, 1), kDefaultText);
    }
  }
}

template <class Fields>
void expect_fields(t_object* x, const host::Container& container, double sr, t_int32 mode) {
  const auto* f = reinterpret_cast<const Fields*>(x);
  EXPECT_EQ(f->pfft, container.object());
  EXPECT_EQ(f->fft_size, 32);
  EXPECT_EQ(f->hop_size, 8);
  EXPECT_EQ(f->overlap, 4);
  EXPECT_EQ(f->sr, sr);
  EXPECT_EQ(f->input_mode, mode);
  EXPECT_EQ(f->threshold, 0.5);
  EXPECT_NE(f->scratch, nullptr);
}

TEST_F(MomentsTest, KeepsItsFieldsInTheStatedOrder) {
  for (const char* cls : kClasses) {
    SCOPED_TRACE(cls);
    SpectralRig rig(
        host, std::string(cls) + " @threshold 0.5",
        {.fft_size = 32, .hop_size = 8, .sample_rate = 48000, .connected = {true, true}});
    // The records differ in order: centroid, spread and kurtosis keep
    // input_mode before the threshold, skewness keeps it last.
    if (std::string(cls) == "kiv.centroid~")
      expect_fields<spectral::centroid::t_centroid>(rig.object(), *rig.container(), 48000, 2);
    else if (std::string(cls) == "kiv.spread~")
      expect_fields<spectral::spread::t_spread>(rig.object(), *rig.container(), 48000, 2);
    else if (std::string(cls) == "kiv.skewness~")
      expect_fields<spectral::skewness::t_skewness>(rig.object(), *rig.container(), 48000, 2);
    else
      expect_fields<spectral::kurtosis::t_kurtosis>(rig.object(), *rig.container(), 48000, 2);
  }
}

TEST_F(MomentsTest, ReallocatesItsScratchArrayAtEverySetUp) {
  // A whole frame of eight bins with weight in bins 1 and 3; the bin width
  // is 8 / 16 for centroid and spread.
  struct Case {
    const char* cls;
    double expected;
  } cases[] = {{"kiv.centroid~", 1.0},
               {"kiv.spread~", 0.25},
               {"kiv.skewness~", 0.0},
               {"kiv.kurtosis~", 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    {
      SpectralRig rig(host, c.cls, {.fft_size = 8, .connected = {true, false}});
      EXPECT_EQ(host.live_blocks(), 1u);
      for (int i = 0; i < 3; ++i) {
        rig.restart();
        EXPECT_EQ(host.live_blocks(), 1u);
      }
      EXPECT_EQ(rig.run({0, 1, 0, 1, 0, 0, 0, 0}), std::vector<double>(8, c.expected));
      host.destroy(rig.object());
    }
    EXPECT_EQ(host.live_blocks(), 0u);
  }
}

TEST_F(MomentsTest, AFailedAllocationAddsTheZeroRoutine) {
  for (const char* cls : kClasses) {
    for (bool real_imag : {false, true}) {
      SCOPED_TRACE(std::string(cls) + (real_imag ? ", real/imaginary" : ", amplitude"));
      host::Container container(8, 8);
      t_object* x = host.create(cls, &container);
      ASSERT_NE(x, nullptr);
      host::DspChain chain(8.0, &container);
      chain.add(x, {true, real_imag});
      auto run = [&] {
        const std::vector<double> left = {2, 1, 0, 0};
        std::copy(left.begin(), left.end(), chain.input(0, 0).begin());
        EXPECT_TRUE(chain.tick(4));
        const auto out = chain.output(0, 0);
        return std::vector<double>(out.begin(), out.begin() + 4);
      };
      // The first set-up's array cannot be had.
      host.fail_allocation(1);
      chain.start();
      EXPECT_TRUE(chain.has_routine(0));
      EXPECT_EQ(run(), std::vector<double>(4, 0.0));
      EXPECT_EQ(host.assist(x, true, 1), real_imag ? "(signal) imaginary/y input"
                                                   : "nothing expected here, unless you want "
                                                     "to provide imaginary input.");
      // The next set-up gets one and measures again.
      chain.start();
      EXPECT_NE(run(), std::vector<double>(4, 0.0));
      // A later set-up that fails drops the old array as well.
      host.fail_allocation(1);
      chain.start();
      EXPECT_EQ(run(), std::vector<double>(4, 0.0));
      host.destroy(x);
      EXPECT_EQ(host.live_blocks(), 0u);
    }
  }
}

TEST_F(MomentsTest, AFrameOfNoBinsWritesNothing) {
  for (const char* cls : kClasses) {
    SCOPED_TRACE(cls);
    SpectralRig rig(host, cls, {.fft_size = 8, .connected = {true, false}});
    const auto first = rig.run({1, 0, 0, 1});
    ASSERT_FALSE(std::isnan(first[0]));
    EXPECT_TRUE(rig.run({}).empty());
    const auto out = rig.chain().output(0, 0);
    EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 4), first);
  }
}

}  // namespace
}  // namespace kiv::test
