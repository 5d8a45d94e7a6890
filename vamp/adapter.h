// The Vamp adapter: what every Vamp plug-in of the library shares. A signal
// class of the collection is written for Vamp as a small glue struct G
// (vamp/signal_classes.h) that names its declaration's attributes, its
// state and its kernel calls, as the Pd glue does; SignalPlugin<G> makes the
// Vamp plug-in of it: a parameter per attribute, an output per outlet (the
// registry's words), and time-domain input cut into the frames kiv analyze
// gives its objects (host/frames.h).
//
// Compiled against the Vamp plug-in SDK only: no header of the Max adapter
// (frame/) is seen here. Vamp's samples, parameters and feature values are
// 32-bit; the kernels stay in double, so the adapter widens every block
// and parameter and narrows every result.
#pragma once

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <vamp-sdk/Plugin.h>

#include "declaration/declaration.h"
#include "declaration/frame_bins.h"
#include "frames.h"
#include "registry/classes.h"

namespace kiv::vamp {

inline constexpr char kMaker[] = "kiv.descriptors";
inline constexpr char kCopyright[] = "GPL-3.0-or-later";
inline constexpr int kVersion = 1;
// kiv analyze's defaults: frames of 1024 samples, overlap 4.
inline constexpr int32_t kFrameSize = 1024;
inline constexpr int32_t kOverlap = 4;

// What a signal glue knows of its frames, read at initialise: the FFT size
// is the host's block size, the hop its step size.
struct Context {
  int32_t fft_size = kFrameSize;
  int32_t hop_size = kFrameSize / kOverlap;
  int32_t overlap = kOverlap;
  double sr = 44100.0;
  int32_t bins = kFrameSize / 2;
};

// A frame's bins as an analysis reads them, as in the other adapters, and
// a parameter's value stored as the Max host stores it.
using declaration::AmplitudeBins;
using declaration::as_declared;
using declaration::MagnitudeBins;
using declaration::PowerBins;
using declaration::saturate;

// A value set, as the Max host stores it: clipped to the declared range,
// then, where the class has no rule of its own, of the declared type.
double as_stored(const declaration::Attribute& d, double v);

// A Vamp parameter made of an attribute of the class's state S: its
// declaration, what a value set does (the class's rule, or a plain store)
// and the range the host shows where the declaration has none in force.
template <class S>
struct Param {
  using Set = void (*)(S& s, const Context& c, double value);
  const declaration::Attribute* decl;
  Set set;
  float min = 0.0f, max = 1.0f;      // where the declaration has no bound
  const char* identifier = nullptr;  // null: the attribute's name
  size_t element = 0;                // of an array attribute
};

template <auto Field>
void store(auto& s, const Context&, double v) {
  using V = std::remove_reference_t<decltype(s.*Field)>;
  s.*Field = static_cast<V>(v);
}

template <class S>
constexpr Param<S> param(const declaration::Attribute& d, typename Param<S>::Set set,
                         float min = 0.0f, float max = 1.0f) {
  return {&d, set, min, max};
}

// The parameter's descriptor: the registry's words for the attribute, the
// declared range where it is in force, quantised for integers and the
// enumerations (with their value names).
Vamp::Plugin::ParameterDescriptor describe(const registry::ClassEntry& entry,
                                           const declaration::Attribute& d, float min, float max,
                                           const char* identifier, size_t element);

// An attribute's starting value (an array's element).
double starting_value(const declaration::Attribute& d, size_t element);

// An output's descriptor: one value per frame at the hop, time-stamped at
// the frame's centre.
Vamp::Plugin::OutputDescriptor frame_output(std::string identifier, std::string name,
                                            std::string description, std::string unit, int bins,
                                            double frame_rate);

// A signal class's outputs from its registry row: one per signal outlet of
// one value per frame (named as its columns), one of a value per bin, or
// one of its list (list_values values per frame, -1 for a count that
// varies).
Vamp::Plugin::OutputList outputs_of(const registry::ClassEntry& entry, const Context& c,
                                    int list_values);

// The registry's row of a class; the library holds only classes it has.
const registry::ClassEntry& entry_of(std::string_view class_name);
// The registry's unit and words for a column suffix.
std::string unit_of(const registry::ClassEntry& entry, std::string_view suffix);
std::string column_words(const registry::ClassEntry& entry, std::string_view suffix);

// "kiv.rolloff~" → "kiv-rolloff", a Vamp identifier.
std::string identifier_of(std::string_view class_name);
// "kiv.rolloff~" → "rolloff", for the plug-in's name "kiv: rolloff".
std::string plugin_name(std::string_view class_name);

// A stream of host blocks as kiv analyze's input: each process call brings
// the next hop of samples (a block of blockSize samples starting a step
// after the last one); frame i runs once its window is in, and at the end
// as many frames run as blocks came, the host having padded the last ones
// with zeros. offset zeros go before the first sample (a negative offset
// passes samples over), for frames centred elsewhere than their window.
class Stream {
 public:
  Stream(int32_t fft_size, int32_t hop_size, host::Window window, int64_t offset);
  // The block of a process call; its samples not taken before are added.
  void add_block(const float* block, int32_t block_size, int32_t step);
  // No more blocks: the frames left run on zeros past the input.
  void end() { ending_ = true; }
  // True when frame frames_done() can run.
  bool ready();
  int64_t transform(double* re, double* im) { return frames_.transform(re, im); }
  int64_t frames_done() const { return frames_.frames_done(); }
  // The samples the last block added, in input order, widened.
  std::span<const double> added() const { return added_; }

 private:
  host::Frames frames_;
  int64_t skip_ = 0;    // samples still to pass over
  int64_t taken_ = 0;   // input positions taken from the blocks
  int64_t blocks_ = 0;  // process calls: the frames to run
  bool ending_ = false;
  std::vector<double> added_;
  // Samples not yet in the window, from pending_[pending_start_] on.
  std::vector<double> pending_;
  size_t pending_start_ = 0;
};

// What a frame's results go through: a feature per output.
class Out {
 public:
  explicit Out(Vamp::Plugin::FeatureSet& set, Vamp::RealTime time, int outputs)
      : set_(set), time_(time), outputs_(outputs) {}
  void value(int outlet, double v) const {
    Vamp::Plugin::Feature f = feature();
    f.values.push_back(static_cast<float>(v));
    set_[outlet].push_back(std::move(f));
  }
  void bins(int outlet, const double* values, int32_t n) const { list_to(outlet, values, n); }
  void list(const double* values, int32_t count) const { list_to(0, values, count); }
  int outputs() const { return outputs_; }

 private:
  Vamp::Plugin::Feature feature() const {
    Vamp::Plugin::Feature f;
    f.hasTimestamp = true;
    f.timestamp = time_;
    return f;
  }
  void list_to(int outlet, const double* values, int32_t count) const {
    Vamp::Plugin::Feature f = feature();
    for (int32_t i = 0; i < count; ++i) f.values.push_back(static_cast<float>(values[i]));
    set_[outlet].push_back(std::move(f));
  }
  Vamp::Plugin::FeatureSet& set_;
  Vamp::RealTime time_;
  int outputs_;
};

// A time-domain plug-in of frames: the parts every plug-in of the library
// shares (names, input, block and step sizes).
class FramePlugin : public Vamp::Plugin {
 public:
  FramePlugin(float input_sample_rate, std::string identifier, std::string name,
              std::string description)
      : Vamp::Plugin(input_sample_rate),
        identifier_(std::move(identifier)),
        name_(std::move(name)),
        description_(std::move(description)) {}
  std::string getIdentifier() const override { return identifier_; }
  std::string getName() const override { return name_; }
  std::string getDescription() const override { return description_; }
  std::string getMaker() const override { return kMaker; }
  int getPluginVersion() const override { return kVersion; }
  std::string getCopyright() const override { return kCopyright; }
  InputDomain getInputDomain() const override { return TimeDomain; }
  size_t getMinChannelCount() const override { return 1; }
  size_t getMaxChannelCount() const override { return 1; }

 protected:
  std::string identifier_, name_, description_;
};

template <class G>
class SignalPlugin : public FramePlugin {
  using State = typename G::State;

 public:
  explicit SignalPlugin(float input_sample_rate)
      : FramePlugin(input_sample_rate, identifier_of(G::kClassName),
                    "kiv: " + plugin_name(G::kClassName), describe_class()),
        entry_(entry_of(G::kClassName)) {
    context_.sr = input_sample_rate;
    for (size_t i = 0; i < G::kParameters.size(); ++i) {
      const auto& p = G::kParameters[i];
      values_[i] = starting_value(*p.decl, p.element);
    }
  }

  size_t getPreferredBlockSize() const override { return kFrameSize; }
  size_t getPreferredStepSize() const override { return kFrameSize / kOverlap; }

  ParameterList getParameterDescriptors() const override {
    ParameterList list;
    for (const auto& p : G::kParameters)
      list.push_back(describe(entry_, *p.decl, p.min, p.max, p.identifier, p.element));
    return list;
  }
  float getParameter(std::string id) const override {
    for (size_t i = 0; i < G::kParameters.size(); ++i)
      if (id == name_of(i)) return static_cast<float>(values_[i]);
    return 0.0f;
  }
  // A value the host sets is taken as the double it stands for: the
  // starting value when it is the starting value rounded to float (0.95 is
  // not a float), else the float widened.
  void setParameter(std::string id, float value) override {
    for (size_t i = 0; i < G::kParameters.size(); ++i) {
      if (id != name_of(i)) continue;
      const auto& p = G::kParameters[i];
      const double start = starting_value(*p.decl, p.element);
      values_[i] = static_cast<float>(start) == value ? start : static_cast<double>(value);
    }
  }

  OutputList getOutputDescriptors() const override {
    State s = configured();
    return outputs_of(entry_, context_, G::list_values(s, context_));
  }

  bool initialise(size_t channels, size_t step, size_t block) override {
    if (channels != 1 || step < 1 || step > block || block > 65536) return false;
    context_.fft_size = static_cast<int32_t>(block);
    context_.hop_size = static_cast<int32_t>(step);
    context_.overlap = std::max<int32_t>(1, context_.fft_size / context_.hop_size);
    context_.bins = context_.fft_size / 2;
    try {
      stream_ =
          std::make_unique<Stream>(context_.fft_size, context_.hop_size, host::Window::kHann, 0);
    } catch (...) {
      return false;  // not a power of two
    }
    re_.assign(static_cast<size_t>(context_.bins), 0.0);
    im_.assign(static_cast<size_t>(context_.bins), 0.0);
    reset();
    return true;
  }
  // A fresh object: the starting values, then the parameters as set.
  void reset() override {
    state_ = configured();
    G::prepare(state_, context_);
    if (stream_)
      stream_ =
          std::make_unique<Stream>(context_.fft_size, context_.hop_size, host::Window::kHann, 0);
  }

  FeatureSet process(const float* const* inputs, Vamp::RealTime) override {
    FeatureSet set;
    if (!stream_) return set;
    stream_->add_block(inputs[0], context_.fft_size, context_.hop_size);
    run(set);
    return set;
  }
  FeatureSet getRemainingFeatures() override {
    FeatureSet set;
    if (!stream_) return set;
    stream_->end();
    run(set);
    return set;
  }

 private:
  // The object as made with the parameters set, before the set-up.
  State configured() const {
    State s{};
    if constexpr (requires { G::init(s); }) G::init(s);
    for (size_t i = 0; i < G::kParameters.size(); ++i) {
      const auto& p = G::kParameters[i];
      p.set(s, context_, as_stored(*p.decl, values_[i]));
    }
    if constexpr (requires { G::after_parameters(s, context_); }) G::after_parameters(s, context_);
    return s;
  }
  static std::string describe_class() { return std::string(entry_of(G::kClassName).summary); }
  std::string name_of(size_t i) const {
    const auto& p = G::kParameters[i];
    return p.identifier ? p.identifier : p.decl->name;
  }
  void run(FeatureSet& set) {
    while (stream_->ready()) {
      const int64_t i = stream_->transform(re_.data(), im_.data());
      const auto time = Vamp::RealTime::frame2RealTime(
          host::frame_centre(i, context_.hop_size, context_.fft_size),
          static_cast<unsigned int>(lround(context_.sr)));
      G::frame(state_, context_, re_.data(), im_.data(), context_.bins, Out(set, time, 0));
    }
  }

  const registry::ClassEntry& entry_;
  Context context_;
  State state_{};
  std::array<double, G::kParameters.size()> values_{};
  std::unique_ptr<Stream> stream_;
  std::vector<double> re_, im_;
};

}  // namespace kiv::vamp
