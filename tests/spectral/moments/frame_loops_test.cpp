// The moment objects, which take their elementwise work (gate, powers, the
// terms of the central moments) in vector passes, against the
// straightforward two passes over the bins, bit for bit: every frame length
// up to 17 and some longer ones, with values that show any reordering.
#include <string>
#include <vector>

#include "frame_values.h"
#include "host_fixture.h"
#include "spectral/centroid/centroid_kernel.h"
#include "spectral/kurtosis/kurtosis_kernel.h"
#include "spectral/skewness/skewness_kernel.h"
#include "spectral/spread/spread_kernel.h"

namespace kiv::test {
namespace {

// Both passes as one loop each: gate, W and S1 in bin order; then the
// central sums about the centroid in bin order.
kiv::spectral::moments::Moments reference_moments(const std::vector<double>& weights,
                                                  double threshold) {
  kiv::spectral::moments::Moments m;
  std::vector<double> kept(weights.size());
  double s1 = 0.0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    kept[i] = weights[i] > threshold ? weights[i] : 0.0;
    m.total_weight += kept[i];
    s1 += static_cast<double>(i) * kept[i];
  }
  if (m.total_weight == 0.0) return m;
  m.centroid_bins = s1 / m.total_weight;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const double d = static_cast<double>(i) - m.centroid_bins;
    m.m2 += (d * d) * kept[i];
    m.m3 += ((d * d) * d) * kept[i];
    m.m4 += (((d * d) * d) * d) * kept[i];
  }
  return m;
}

TEST(MomentsFrameLoops, MomentObjectsSumInBinOrder) {
  kiv::host::Host host(package_dir());
  host.set_echo(false);
  constexpr double kSampleRate = 44100.0;
  struct Object {
    std::string name;
    double (*frame_value)(const kiv::spectral::moments::Moments&, int32_t, double);
  } objects[] = {{"kiv.centroid~", kiv::spectral::centroid::frame_value},
                 {"kiv.spread~", kiv::spectral::spread::frame_value},
                 {"kiv.skewness~", kiv::spectral::skewness::frame_value},
                 {"kiv.kurtosis~", kiv::spectral::kurtosis::frame_value}};
  for (const auto& object : objects)
    for (double threshold : {0.0, 0.25}) {
      const std::string box = object.name + " @threshold " + std::to_string(threshold);
      const SpectralRig::Options amplitude{
          .fft_size = 1024, .sample_rate = kSampleRate, .connected = {true, false}};
      const SpectralRig::Options real_imag{
          .fft_size = 1024, .sample_rate = kSampleRate, .connected = {true, true}};
      SpectralRig amplitudes(host, box, amplitude);
      SpectralRig powers(host, box, real_imag);
      for_each_frame(box, [&](const auto& re, const auto& im) {
        const auto n = static_cast<std::int32_t>(re.size());
        std::vector<double> power(re.size());
        for (std::size_t k = 0; k < re.size(); ++k) power[k] = re[k] * re[k] + im[k] * im[k];
        const double from_amplitudes =
            object.frame_value(reference_moments(re, threshold), n, kSampleRate);
        const double from_powers =
            object.frame_value(reference_moments(power, threshold), n, kSampleRate);
        for (double v : amplitudes.run(re))
          ASSERT_TRUE(same_bits(v, from_amplitudes)) << v << ", expected " << from_amplitudes;
        for (double v : powers.run(re, im))
          ASSERT_TRUE(same_bits(v, from_powers)) << v << ", expected " << from_powers;
      });
    }
}

}  // namespace
}  // namespace kiv::test
