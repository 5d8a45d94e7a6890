// "kiv: pitch", the default chain's pitch as kiv analyze makes it: kiv.freqpeak~
// at the pitch frame size, its threshold following each frame's level, then
// kiv.fund and kiv.virtfund on the peaks of the tonal frames, with the
// settings the registry gives them in the default chain. The pitch frames
// are centred on the frames of the analysis (overlap × step samples), as
// the table's rows are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/analysis/frame_energy.h"
#include "tools/analysis/pitch_rules.h"
#include "vamp/adapter.h"
#include "vamp/signal_classes.h"

namespace kiv::vamp {

class PitchPlugin : public FramePlugin {
 public:
  explicit PitchPlugin(float input_sample_rate);
  ~PitchPlugin() override;

  size_t getPreferredBlockSize() const override;  // kiv analyze's pitch frames, 4096
  size_t getPreferredStepSize() const override { return kFrameSize / kOverlap; }
  ParameterList getParameterDescriptors() const override;
  float getParameter(std::string id) const override;
  void setParameter(std::string id, float value) override;
  OutputList getOutputDescriptors() const override;
  bool initialise(size_t channels, size_t step, size_t block) override;
  void reset() override;
  FeatureSet process(const float* const* inputs, Vamp::RealTime timestamp) override;
  FeatureSet getRemainingFeatures() override;

 private:
  struct Chain;
  void run(FeatureSet& set);

  int32_t overlap_ = kOverlap;
  Context context_;         // of the pitch frames
  int32_t frame_size_ = 0;  // of the analysis frames: overlap × step
  std::unique_ptr<Chain> chain_;
};

}  // namespace kiv::vamp
