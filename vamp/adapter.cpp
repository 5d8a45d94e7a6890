// The Vamp adapter's shared pieces: parameters and outputs in the
// registry's words, and the stream of host blocks.
#include "vamp/adapter.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace kiv::vamp {

double as_stored(const declaration::Attribute& d, double v) {
  const declaration::Range& r = d.range;
  if (r.use_min || r.use_max) {
    // NaN compares false with both bounds and would slip through the clips below, so it first
    // becomes the lower bound or, without one, the upper. With no range in force it goes on
    // unchanged.
    if (isnan(v)) v = r.use_min ? r.min : r.max;
    if (r.use_min && v < r.min) v = r.min;
    if (r.use_max && v > r.max) v = r.max;
  }
  // The clip comes first, so the conversion to the declared type sees a value already in range. A
  // class with its own rule gets the clipped double and converts it itself.
  return d.own_rule ? v : as_declared(d.type, v);
}

double starting_value(const declaration::Attribute& d, size_t element) {
  if (!d.starts) return 0.0;
  // An array may declare fewer starting values than it has elements; the rest start at 0.
  if (d.max_count > 0) return element < d.initial_values.size() ? d.initial_values[element] : 0.0;
  return d.initial;
}

namespace {

std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  std::istringstream in(text ? text : "");
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

Vamp::Plugin::ParameterDescriptor describe(const registry::ClassEntry& entry,
                                           const declaration::Attribute& d, float min, float max,
                                           const char* identifier, size_t element) {
  Vamp::Plugin::ParameterDescriptor p;
  p.identifier = identifier ? identifier : d.name;
  p.name = d.label ? d.label : d.name;
  // Elements count from 0 in the code and from 1 in what the host shows: element 0 of "Gain" would
  // read "Gain 1".
  if (d.max_count > 0) p.name += " " + std::to_string(element + 1);
  if (const registry::PortText* text = registry::attribute_text(entry, d.name))
    p.description = std::string(text->digest);
  // Each bound is chosen on its own, so a declaration with only a minimum still takes its maximum
  // from the caller.
  p.minValue = d.range.use_min ? static_cast<float>(d.range.min) : min;
  p.maxValue = d.range.use_max ? static_cast<float>(d.range.max) : max;
  p.defaultValue = static_cast<float>(starting_value(d, element));
  const bool integer = d.type != declaration::Type::kFloat64;
  p.isQuantized = integer;
  if (integer) p.quantizeStep = 1.0f;
  // For these styles the value is an index into the names, so the range set above is replaced:
  // "off" and "on" give 0 to 1. The default keeps the value it was given.
  if (d.style && (std::strcmp(d.style, "enumindex") == 0 || std::strcmp(d.style, "onoff") == 0)) {
    p.valueNames = std::strcmp(d.style, "onoff") == 0 ? std::vector<std::string>{"off", "on"}
                                                      : words(d.enumvals);
    p.minValue = 0.0f;
    p.maxValue = static_cast<float>(p.valueNames.size() - 1);
  }
  return p;
}

Vamp::Plugin::OutputDescriptor frame_output(std::string identifier, std::string name,
                                            std::string description, std::string unit, int bins,
                                            double frame_rate) {
  Vamp::Plugin::OutputDescriptor o;
  o.identifier = std::move(identifier);
  o.name = std::move(name);
  o.description = std::move(description);
  o.unit = std::move(unit);
  // A negative bins marks a count that varies from frame to frame; 0 is still a fixed count.
  o.hasFixedBinCount = bins >= 0;
  o.binCount = bins >= 0 ? static_cast<size_t>(bins) : 0;
  o.hasKnownExtents = false;
  o.isQuantized = false;
  o.sampleType = Vamp::Plugin::OutputDescriptor::FixedSampleRate;
  o.sampleRate = static_cast<float>(frame_rate);
  o.hasDuration = false;
  return o;
}

Vamp::Plugin::OutputList outputs_of(const registry::ClassEntry& entry, const Context& c,
                                    int list_values) {
  Vamp::Plugin::OutputList list;
  // One frame starts per hop: 44100 Hz with a hop of 256 gives about 172.27 frames per second.
  // Context holds its defaults until initialise, so a host asking earlier sees the rate for those.
  const double rate = c.sr / c.hop_size;
  const auto outlet = [&](size_t k) -> const registry::PortText* {
    return k < entry.outlets.size() ? &entry.outlets[k] : nullptr;
  };
  const auto names = entry.analysis.names;
  switch (entry.output) {
    case registry::ClassOutput::kFrameValue: {
      // A class without column names still gets one output: its suffix is then empty, and the
      // identifier comes from column_base.
      const size_t outlets = std::max<size_t>(1, names.size());
      for (size_t k = 0; k < outlets; ++k) {
        const std::string suffix = k < names.size() ? std::string(names[k]) : std::string();
        const registry::PortText* text = outlet(k);
        list.push_back(frame_output(suffix.empty() ? std::string(entry.column_base) : suffix,
                                    text ? std::string(text->digest) : suffix,
                                    column_words(entry, suffix), unit_of(entry, suffix), 1, rate));
      }
      break;
    }
    case registry::ClassOutput::kPerBin: {
      const registry::PortText* text = outlet(0);
      auto o = frame_output(std::string(entry.column_base), text ? std::string(text->digest) : "",
                            column_words(entry, ""), unit_of(entry, ""), c.bins, rate);
      // Bin k is labelled with its centre frequency rounded to whole Hz: at 44100 Hz and an FFT of
      // 1024, bin 1 is 43.07 Hz and reads "bin 1 (43 Hz)".
      for (int32_t k = 0; k < c.bins; ++k)
        o.binNames.push_back("bin " + std::to_string(k) + " (" +
                             std::to_string(static_cast<int64_t>(lround(k * c.sr / c.fft_size))) +
                             " Hz)");
      list.push_back(std::move(o));
      break;
    }
    default: {
      const registry::PortText* text = outlet(0);
      // One output carries the whole list, so the first column's text speaks for all its values.
      const registry::ColumnText* first =
          entry.analysis.column_texts.empty() ? nullptr : &entry.analysis.column_texts[0];
      std::string unit = first ? std::string(first->unit) : std::string();
      std::string words =
          first ? registry::column_description(*first, std::nullopt) : std::string();
      if (entry.analysis.columns == registry::ColumnCount::kPeakPairs) {
        // Pairs: the frequency in Hz, then the amplitude.
        unit = "Hz, amplitude";
        words = text ? std::string(text->description) : words;
      }
      auto o = frame_output(std::string(entry.column_base), text ? std::string(text->digest) : "",
                            words, unit, list_values, rate);
      // With list_values at -1 this loop adds no names, in step with frame_output, which then
      // reports a varying count.
      for (int k = 0; k < list_values; ++k) o.binNames.push_back("band " + std::to_string(k + 1));
      list.push_back(std::move(o));
      break;
    }
  }
  return list;
}

const registry::ClassEntry& entry_of(std::string_view class_name) {
  const registry::ClassEntry* e = registry::find_class(class_name);
  // Thrown from a plug-in's constructor when its class name and the registry disagree, instead of
  // following a null pointer.
  if (!e) throw std::logic_error("no registry row for " + std::string(class_name));
  return *e;
}

std::string unit_of(const registry::ClassEntry& entry, std::string_view suffix) {
  const registry::ColumnText* t = registry::column_text(entry, suffix);
  return t ? std::string(t->unit) : std::string();
}

std::string column_words(const registry::ClassEntry& entry, std::string_view suffix) {
  const registry::ColumnText* t = registry::column_text(entry, suffix);
  return t ? registry::column_description(*t, std::nullopt) : std::string();
}

// Vamp identifiers allow letters, digits, "-" and "_" only, so "." becomes "-" and "~" is dropped.
// class_of in vamp/describe.cpp repeats this mapping to find the class again; the two must change
// together.
std::string identifier_of(std::string_view class_name) {
  std::string id;
  for (char c : class_name) {
    if (c == '~') continue;
    id += c == '.' ? '-' : c;
  }
  return id;
}

std::string plugin_name(std::string_view class_name) {
  // Without a dot, find gives npos and adding 1 wraps to 0, so the whole name is kept.
  std::string name(class_name.substr(class_name.find('.') + 1));
  if (!name.empty() && name.back() == '~') name.pop_back();
  return name;
}

Stream::Stream(int32_t fft_size, int32_t hop_size, host::Window window, int64_t offset)
    : frames_(fft_size, hop_size, window), skip_(offset < 0 ? -offset : 0) {
  // An offset of 3 queues three zeros ahead of the first sample; one of -3 sets skip_ to 3
  // instead, and add_block passes those samples over.
  if (offset > 0) pending_.assign(static_cast<size_t>(offset), 0.0);
}

void Stream::add_block(const float* block, int32_t block_size, int32_t step) {
  // Blocks overlap, so only positions from taken_ on are new. With blocks of 1024 and a step of
  // 256, the first call adds 1024 samples; the second starts at 256 and adds just 1024 to 1279.
  // The block count also limits the frames in ready().
  const int64_t position = blocks_ * step;
  ++blocks_;
  added_.clear();
  for (int64_t p = std::max(taken_, position); p < position + block_size; ++p)
    added_.push_back(static_cast<double>(block[p - position]));
  taken_ = std::max(taken_, position + block_size);
  // The skip can be longer than one block's new samples, so what is left carries over to the next
  // call. added_ keeps the skipped samples; only pending_ goes without them.
  const size_t skipped = static_cast<size_t>(std::min<int64_t>(skip_, ssize(added_)));
  skip_ -= static_cast<int64_t>(skipped);
  pending_.insert(pending_.end(), added_.begin() + static_cast<std::ptrdiff_t>(skipped),
                  added_.end());
}

bool Stream::ready() {
  const std::span<const double> rest(pending_.data() + pending_start_,
                                     pending_.size() - pending_start_);
  // feed may take only part of what is offered; the rest stays queued from pending_start_ on for
  // the next call.
  pending_start_ += frames_.feed(rest);
  if (pending_start_ == pending_.size()) {
    pending_.clear();
    pending_start_ = 0;
    // Told only once the queue is empty, so the zeros past the end cannot come before samples
    // still waiting.
    if (ending_) frames_.end_of_input();
  } else if (pending_start_ > 65536) {
    pending_.erase(pending_.begin(),
                   pending_.begin() + static_cast<std::ptrdiff_t>(pending_start_));
    pending_start_ = 0;
  }
  // One frame per block received, at most: after ten blocks, frame 9 is the last, however far the
  // zeros would reach. The caller must run transform() after each true, or the count stands still
  // and its loop does not end.
  return frames_.frames_done() < blocks_ && frames_.frame_ready();
}

}  // namespace kiv::vamp
