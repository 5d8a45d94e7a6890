// "kiv: pitch": kiv.freqpeak~ with the level rule, kiv.fund and kiv.virtfund.
#include "vamp/pitch.h"

#include <sstream>

#include "lists/fund/fund_declaration.h"
#include "lists/fund/fund_kernel.h"
#include "lists/virtfund/virtfund_declaration.h"
#include "lists/virtfund/virtfund_kernel.h"

namespace kiv::vamp {

namespace {

using tool::analysis::FrameEnergy;
using tool::analysis::ListPeak;
using tool::analysis::PeakLevel;

// Also the block size the plug-in prefers; initialise accepts other sizes, and the chain then runs
// at the size the host chose.
constexpr int32_t kPitchFrameSize = 4096;  // kiv analyze's --pitch-fft

// Output indices.
enum { kPitchOutput, kAmplitudeOutput, kVirtfundOutput };

// The "@name value" settings of a class in the default chain, from the
// registry, in order.
std::vector<std::pair<std::string, double>> chain_settings(std::string_view class_name) {
  // The text is read two words at a time, so "@a 1 @b 2" gives {a, 1} and {b, 2}. The "@" is cut
  // off because the attribute names the callers compare with have none. A lone "@" or a word
  // without it is passed over together with the word after it, and a value std::stod cannot read
  // throws.
  std::vector<std::pair<std::string, double>> out;
  std::istringstream in{std::string(entry_of(class_name).analysis.default_arguments)};
  for (std::string name, value; in >> name >> value;)
    if (name.size() > 1 && name[0] == '@') out.emplace_back(name.substr(1), std::stod(value));
  return out;
}

// kiv.fund as its glue in the other hosts keeps it.
struct Fund {
  // The two frequencies are the settings in Hz; pitchmin and pitchmax are the same bounds as
  // pitches, and those are what estimate gets.
  double grid = 0.0, freqmin = 0.0, freqmax = 0.0;
  // lastpitch outlives the frame: answer repeats it when a list gives no estimate.
  double refscale = 1.0 / 440.0, pitchmin = 0.0, pitchmax = 127.0, lastpitch = 0.0;
  // Working memory lent to estimate on each call, kept here so that a frame allocates nothing for
  // it.
  std::vector<double> histogram = std::vector<double>(lists::fund::kSlots, 0.0);

  Fund() {
    using namespace lists::fund;
    // The starting values are stored as they are; the pitch bounds start at
    // 0 and 127 until "freqmin" and "freqmax" are set.
    grid = kGridAttribute.initial;
    freqmin = kFreqminAttribute.initial;
    freqmax = kFreqmaxAttribute.initial;
    // The defaults go in first because set works from the present state: a new frequency bound is
    // taken against the other bound, and a pitch bound is computed with the present grid.
    for (const auto& [name, v] : chain_settings(kClassName)) set(name, v);
  }
  void set(const std::string& name, double value) {
    using namespace lists::fund;
    if (name == kGridAttribute.name) {
      // A result of 0 from grid_from means the value gives no usable grid, and the former one
      // stays.
      const double g = grid_from(as_stored(kGridAttribute, value));
      if (g != 0.0) grid = g;
    } else if (name == kFreqminAttribute.name) {
      // The pitch bound is derived here from the new frequency, so the two must change together.
      // It uses the grid of this moment; a later "grid" does not recompute it.
      freqmin = freqmin_after(as_stored(kFreqminAttribute, value), freqmax);
      pitchmin = grid_pitch(freqmin, refscale, grid);
    } else if (name == kFreqmaxAttribute.name) {
      freqmax = freqmax_after(as_stored(kFreqmaxAttribute, value), freqmin);
      pitchmax = grid_pitch(freqmax, refscale, grid);
    }
  }
  // The answer to the list of the peaks: pitch and amplitude.
  std::array<double, 2> answer(const std::vector<ListPeak>& peaks) {
    using namespace lists::fund;
    // A fixed array on the stack: peaks beyond the first kMaxPairs are left out, in the order of
    // the list.
    Partial partials[kMaxPairs];
    const int n = std::min(static_cast<int>(peaks.size()), kMaxPairs);
    for (int i = 0; i < n; ++i)
      partials[i] = {peaks[static_cast<size_t>(i)].freq, true, peaks[static_cast<size_t>(i)].amp,
                     true};
    const Estimate e =
        estimate(partials, n, {grid, refscale, pitchmin, pitchmax}, histogram.data());
    // Without an estimate the last pitch is held and the amplitude is 0: after a found pitch of
    // 60, a list with no estimate answers {60, 0}. Before the first estimate the held pitch is 0.
    if (e.found) lastpitch = e.pitch;
    return {e.found ? e.pitch : lastpitch, e.found ? e.amplitude : 0.0};
  }
};

// The settings and the buffers of the virtual fundamental's search. Unlike Fund, it carries no
// result from one frame to the next.
struct Virtfund {
  lists::virtfund::Tolerance tolerance{};
  int64_t max_iterations = 0;
  std::vector<double> values;
  std::vector<lists::virtfund::Level> levels;

  Virtfund() {
    using namespace lists::virtfund;
    set(kGridratioAttribute.name, kGridratioAttribute.initial);
    set(kMaxIterationsAttribute.name, kMaxIterationsAttribute.initial);
    // Applied after the two starting values, so a setting of the default chain replaces them.
    for (const auto& [name, v] : chain_settings(kClassName)) set(name, v);
  }
  void set(const std::string& name, double value) {
    using namespace lists::virtfund;
    if (name == kGridratioAttribute.name)
      tolerance = tolerance_of(as_stored(kGridratioAttribute, value));
    else if (name == kMaxIterationsAttribute.name)
      max_iterations = static_cast<int64_t>(as_stored(kMaxIterationsAttribute, value));
    // "quiet" says whether a warning is posted: there is no console here.
  }
  // The fundamental of the frequencies, when one fits.
  std::optional<double> answer(const std::vector<ListPeak>& peaks) {
    using namespace lists::virtfund;
    // The frequencies that takes_part accepts are gathered without their amplitudes. Clearing and
    // refilling the member keeps its memory from frame to frame.
    values.clear();
    for (const ListPeak& p : peaks)
      if (takes_part(p.freq)) values.push_back(p.freq);
    // One fresh level per frequency. Both vectors must have their final size before Search takes
    // their pointers.
    levels.assign(values.size(), Level{});
    // min_element must not be dereferenced on an empty range, hence the 0. Otherwise the search
    // reaches up to the lowest frequency widened by the tolerance: 200 Hz with an "up" of 1.03
    // gives 206 Hz.
    const double bound = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    Search search{values.data(), static_cast<int64_t>(values.size()), tolerance, max_iterations,
                  levels.data()};
    const double result = run(search, kLowestFundamental, bound * tolerance.up);
    // Both results are markers and not frequencies; as an empty optional they leave the output
    // without a value for the frame.
    if (result == kIterationLimit || result == kNoFit) return std::nullopt;
    return result;
  }
};

}  // namespace

// All that changes from frame to frame, in one object, so that reset can start afresh by building
// a new one. The constructor may throw, which initialise turns into a refusal.
struct PitchPlugin::Chain {
  Stream stream;
  FrameEnergy energy;
  PeakLevel level;
  classes::Freqpeak::State peaks{};
  Fund fund;
  Virtfund virtfund;
  std::vector<double> re, im;
  // Kept as members to reuse their memory: the peaks of the present frame, and the copy that
  // strongest_peaks cuts down.
  std::vector<ListPeak> found, strongest;

  Chain(const Context& c, int32_t frame_size)
      : stream(c.fft_size, c.hop_size, host::Window::kHann, (c.fft_size - frame_size) / 2),
        energy((frame_size - c.fft_size) / 2, c.hop_size, c.fft_size),
        level(c.fft_size, host::Window::kHann, true),
        re(static_cast<size_t>(c.bins)),
        im(static_cast<size_t>(c.bins)) {
    using namespace bands::freqpeak;
    // This threshold lasts until the first frame: run writes a new one before each analysis.
    peaks.threshold = kThresholdAttribute.initial;
    peaks.peaks = clamp_peaks(static_cast<int64_t>(kPeaksAttribute.initial));
    for (const auto& [name, v] : chain_settings(kClassName)) {
      if (name == kAutolengthAttribute.name)
        peaks.autolength = static_cast<int8_t>(as_stored(kAutolengthAttribute, v));
      else if (name == kPeaksAttribute.name)
        peaks.peaks = clamp_peaks(saturate<int64_t>(v));
      else if (name == kThresholdAttribute.name)
        peaks.threshold = as_stored(kThresholdAttribute, v);
    }
    // Must follow the settings, since prepare sizes the store by the number of peaks.
    classes::Freqpeak::prepare(peaks, c);
  }
};

PitchPlugin::PitchPlugin(float input_sample_rate)
    : FramePlugin(input_sample_rate, "kiv-pitch", "kiv: pitch",
                  "The pitch of kiv analyze's default chain: the peaks of kiv.freqpeak~ at "
                  "4096-point frames, their threshold following each frame's level, then "
                  "kiv.fund (MIDI pitch and amplitude) and kiv.virtfund (virtual fundamental in "
                  "Hz) on the frames that hold a tonal peak") {
  context_.sr = input_sample_rate;
}

PitchPlugin::~PitchPlugin() = default;

size_t PitchPlugin::getPreferredBlockSize() const { return kPitchFrameSize; }

Vamp::Plugin::ParameterList PitchPlugin::getParameterDescriptors() const {
  ParameterDescriptor p;
  p.identifier = "overlap";
  p.name = "Overlap";
  p.description =
      "The analysis frames are overlap × step samples long (kiv analyze's --overlap): the pitch "
      "frames are centred on them";
  p.minValue = 1.0f;
  p.maxValue = 16.0f;
  p.defaultValue = static_cast<float>(kOverlap);
  p.isQuantized = true;
  p.quantizeStep = 1.0f;
  return {p};
}

float PitchPlugin::getParameter(std::string id) const {
  return id == "overlap" ? static_cast<float>(overlap_) : 0.0f;
}

void PitchPlugin::setParameter(std::string id, float value) {
  // Rounded first, then held in range: 2.6 gives 3, 0.2 gives 1, 40 gives 16. The chain in use
  // keeps its frame size; the new overlap counts from the next initialise.
  if (id == "overlap") overlap_ = std::clamp(static_cast<int32_t>(lround(value)), 1, 16);
}

Vamp::Plugin::OutputList PitchPlugin::getOutputDescriptors() const {
  const registry::ClassEntry& fund = entry_of(lists::fund::kClassName);
  const registry::ClassEntry& virtfund = entry_of(lists::virtfund::kClassName);
  // One row per step, so the rate depends on the step that initialise stored: 44100 Hz at a step
  // of 512 gives about 86.1 per second.
  const double rate = context_.sr / context_.hop_size;
  return {frame_output("fund-pitch", "fund pitch", column_words(fund, "pitch"),
                       unit_of(fund, "pitch"), 1, rate),
          frame_output("fund-amplitude", "fund amplitude", column_words(fund, "amp"),
                       unit_of(fund, "amp"), 1, rate),
          frame_output("virtfund", "virtfund", column_words(virtfund, ""), unit_of(virtfund, ""), 1,
                       rate)};
}

bool PitchPlugin::initialise(size_t channels, size_t step, size_t block) {
  // One channel, and a step between 1 and the block. The upper limit also keeps the casts to
  // int32_t and the product of overlap and step (at most 16 × 65536) in range.
  if (channels != 1 || step < 1 || step > block || block > 65536) return false;
  context_.fft_size = static_cast<int32_t>(block);
  context_.hop_size = static_cast<int32_t>(step);
  context_.bins = context_.fft_size / 2;
  // The overlap of the pitch frames, by whole division: 4096 / 512 is 8. It is separate from
  // overlap_, which sets the length of the analysis frames.
  context_.overlap = std::max<int32_t>(1, context_.fft_size / context_.hop_size);
  // The two lengths may differ. With a block of 4096, a step of 512 and an overlap of 4 the
  // analysis frame has 2048 samples; Chain then gives the stream an offset of 1024 and the energy
  // one of -1024.
  frame_size_ = overlap_ * context_.hop_size;
  try {
    chain_ = std::make_unique<Chain>(context_, frame_size_);
  } catch (...) {
    return false;  // not a power of two
  }
  return true;
}

void PitchPlugin::reset() {
  // Drops the buffered samples, the held pitch and the peaks of the last frame, and keeps the
  // sizes from initialise.
  if (chain_) chain_ = std::make_unique<Chain>(context_, frame_size_);
}

Vamp::Plugin::FeatureSet PitchPlugin::process(const float* const* inputs, Vamp::RealTime) {
  FeatureSet set;
  if (!chain_) return set;
  chain_->stream.add_block(inputs[0], context_.fft_size, context_.hop_size);
  // The energy takes what the stream has just added, so it comes after add_block and before run
  // asks for the frames. The host's timestamp is not used: run derives the times from the frame
  // index.
  chain_->energy.add(chain_->stream.added());
  run(set);
  return set;
}

Vamp::Plugin::FeatureSet PitchPlugin::getRemainingFeatures() {
  FeatureSet set;
  if (!chain_) return set;
  // Ends the input first, so that run can take the frames that were still waiting for samples.
  chain_->stream.end();
  run(set);
  return set;
}

void PitchPlugin::run(FeatureSet& set) {
  using namespace tool::analysis;
  Chain& c = *chain_;
  // A block may complete no frame, one or several; the loop takes those that are ready.
  while (c.stream.ready()) {
    // The threshold follows the level of the frame's samples.
    const double energy = c.energy.frame(c.stream.frames_done());
    // Set before analyse, which reads the threshold from the state.
    c.peaks.threshold =
        as_stored(bands::freqpeak::kThresholdAttribute, c.level.height(energy, kPeakBelowLevelDb));
    const int64_t i = c.stream.transform(c.re.data(), c.im.data());
    const int32_t length =
        classes::Freqpeak::analyse(c.peaks, context_, c.re.data(), c.im.data(), context_.bins);
    const Out out(
        set,
        Vamp::RealTime::frame2RealTime(host::frame_centre(i, context_.hop_size, frame_size_),
                                       static_cast<unsigned int>(lround(context_.sr))),
        3);
    // A view into the store, valid for this frame: the next analyse writes over it.
    const std::span<const double> list(c.peaks.store.data(), static_cast<size_t>(length));
    const double tonal_floor = c.level.list_amplitude(energy, kTonalBelowLevelDb);
    found_peaks(list, c.found);
    // Frames without a tonal peak give no pitch or amplitude, and the pitch Fund holds stays as it
    // was.
    if (tonal(c.found, tonal_floor)) {
      const auto [pitch, amplitude] = c.fund.answer(c.found);
      out.value(kPitchOutput, pitch);
      out.value(kAmplitudeOutput, amplitude);
    }
    // strongest_peaks works in place, so it gets a copy. Fund sees the whole list, Virtfund what
    // is left after the cut.
    c.strongest = c.found;
    strongest_peaks(c.strongest, tonal_floor);
    if (!c.strongest.empty())
      if (const auto f = c.virtfund.answer(c.strongest)) out.value(kVirtfundOutput, *f);
  }
}

}  // namespace kiv::vamp
