#include "tools/analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <system_error>

#include "registry/classes.h"
#include "tools/analysis/objects.h"
#include "tools/failure.h"

namespace kiv::tool::analysis {

// The registry's rows and what they say, by their own names.
using registry::AnalysisFacts;
using registry::ClassEntry;
using registry::ClassKind;
using registry::ClassOutput;
using registry::ColumnCount;
using registry::default_chain;
using registry::Feed;
using registry::find_class;
using registry::kPictureCount;
using registry::Picture;

namespace {

// The message objects' inputs, chosen so that the estimates mean something
// on recordings of instruments (README, "The default chain").
constexpr double kPitchSlopeSeconds = 0.05;  // the pitches of about the last 50 ms
constexpr double kBandEnergyFloor = 1e-6;    // kiv.dct's band-energy floor

// How the analysis reads an object's result.
enum class Role {
  kFrameValue,  // one value per signal outlet
  kSpectrum,    // one value per bin
  kList,        // a list object's list
  kMessage,     // a message object's answer to what it is fed
};

Role role_of(const ClassEntry& entry) {
  switch (entry.output) {
    case ClassOutput::kPerBin:
      return Role::kSpectrum;
    case ClassOutput::kList:
      return Role::kList;
    case ClassOutput::kMessage:
      return Role::kMessage;
    default:
      return Role::kFrameValue;
  }
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> subs;
  for (int k = 1; k <= count; ++k) subs.push_back(std::to_string(k));
  return subs;
}

double first_number(const std::vector<t_atom>& atoms) {
  return atoms.empty() ? 0.0 : host::float_of(atoms.front());
}

}  // namespace

bool AnalysisSettings::pitch_container() const {
  return pitch_fft_size != fft_size &&
         std::any_of(objects.begin(), objects.end(), [](const ObjectSpec& spec) {
           return class_of_box(spec.box).analysis.peaks_container;
         });
}

std::string_view list_source(std::string_view class_name) {
  const ClassEntry* entry = find_class(class_name);
  return entry ? entry->analysis.source : std::string_view();
}

struct Analysis::Node {
  const ClassEntry* entry = nullptr;
  Role role = Role::kFrameValue;
  t_object* object = nullptr;
  host::Pfft* pfft = nullptr;  // the container of a signal object
  int chain_index = -1;
  std::size_t first_column = 0;
  std::size_t width = 0;
  Node* source = nullptr;
  // A signal object's routine and output vectors, from the DSP set-up on:
  // one per outlet (kFrameValue), or the bins of the first (kSpectrum).
  bool routine = false;
  std::vector<const double*> outputs;
  // The answer its sink took since it was last taken, as numbers: the last
  // "list" of a list object; the last "list" or "float" from the left
  // outlet of a message object (kiv.virtfund's timing and success reports
  // leave by the others). Its storage is kept from frame to frame.
  bool received = false;
  std::vector<double> received_list;
  void receive(const host::MessageView& m) {
    const bool answer = role == Role::kList ? m.selector == "list"
                        : role == Role::kMessage
                            ? m.outlet == 0 && (m.selector == "list" || m.selector == "float")
                            : false;
    if (!answer) return;
    received = true;
    received_list.resize(m.atoms.size());
    for (std::size_t k = 0; k < m.atoms.size(); ++k) received_list[k] = host::float_of(m.atoms[k]);
  }
  // This frame's result: the list sent, or the value.
  bool sent = false;
  std::vector<double> list;
  // Takes what the sink received as the frame's result.
  void take_received() {
    sent = received;
    if (received)
      list.swap(received_list);
    else
      list.clear();
    received = false;
  }
  std::vector<double> history;  // kiv.slope: the recent pitches
  std::vector<t_atom> atoms;    // the list a message object is sent
};

double harmonic_share(std::span<const ListPeak> peaks, double f0_hz, const PeakLevel& level,
                      double frame_energy) {
  if (!(f0_hz > 0.0)) return 0.0;
  const double whole = level.list_amplitude(frame_energy, 0.0);
  double share = 0.0;
  for (const ListPeak& p : peaks) {
    const double k = std::max(1.0, std::round(p.freq / f0_hz));
    const double off = std::abs(p.freq - k * f0_hz);
    if (off <= kHarmonicTolerance * k * f0_hz && off <= f0_hz / 4.0)
      share += level.share_of_whole(whole, p.amp);
  }
  return share;
}

std::vector<ObjectSpec> default_objects(const AnalysisSettings&) {
  std::vector<ObjectSpec> objects;
  for (const ClassEntry* c : default_chain()) {
    std::string box(c->name);
    if (!c->analysis.default_arguments.empty())
      box += " " + std::string(c->analysis.default_arguments);
    objects.push_back({std::move(box), {}, !c->analysis.level_attribute.empty()});
  }
  return objects;
}

Analysis::Analysis(host::Host& host, const AnalysisSettings& settings, double sample_rate,
                   std::vector<std::string>& notes)
    : host_(host),
      settings_(settings),
      pitch_slope_frames_(static_cast<std::size_t>(
          std::max(3.0, std::round(kPitchSlopeSeconds * sample_rate / settings.hop_size())))) {
  make_containers(sample_rate);
  std::vector<std::pair<std::string, int>> seen;  // column bases and how often each came
  columns_ = {"frame", "time"};
  column_texts_ = {registry::frame_column_text("frame"), registry::frame_column_text("time")};
  try {
    for (const ObjectSpec& spec : settings.objects) {
      nodes_.push_back(make_node(spec, notes));
      add_columns(*nodes_.back(), column_suffixes(*nodes_.back()), seen);
      add_voicing_columns(*nodes_.back());
    }
  } catch (...) {
    // The destructor does not run for a constructor that throws: the
    // objects made so far leave the host here, their sinks with them.
    release_nodes();
    throw;
  }
  values_.assign(columns_.size(), 0.0);
  present_.assign(columns_.size(), 0);
  host_.clear_console();
  pfft_->start();
  if (pitch_) pitch_->start();
  for (auto& node : nodes_) find_outputs(*node);
  note_console();
}

void Analysis::find_outputs(Node& node) {
  if (node.role != Role::kFrameValue && node.role != Role::kSpectrum) return;
  host::DspChain& chain = node.pfft->chain();
  node.routine = chain.has_routine(node.chain_index);
  node.outputs.clear();
  const std::size_t count = node.role == Role::kSpectrum ? 1 : node.width;
  for (std::size_t k = 0; k < count; ++k)
    node.outputs.push_back(chain.output(node.chain_index, static_cast<int>(k)).data());
}

void Analysis::make_containers(double sample_rate) {
  try {
    pfft_ = std::make_unique<host::Pfft>(host::Pfft::Options{
        settings_.fft_size, settings_.hop_size(), sample_rate, settings_.window});
    if (settings_.pitch_container())
      pitch_ = std::make_unique<PitchPipeline>(
          host_, *pfft_, settings_.pitch_fft_size, settings_.input, settings_.pitch_threads,
          [this](std::int64_t i) { return level_energy(i); },
          [this](double energy) { set_level(energy); }, settings_.main_objects);
  } catch (const std::invalid_argument& e) {
    throw Failure(kUsage, e.what());
  }
}

std::unique_ptr<Analysis::Node> Analysis::make_node(const ObjectSpec& spec,
                                                    std::vector<std::string>& notes) {
  auto node = std::make_unique<Node>();
  node->entry = &class_of_box(spec.box);
  node->role = role_of(*node->entry);
  // The object it reads its lists from, before anything is made.
  if (const std::string wanted(node->entry->analysis.source); !wanted.empty()) {
    for (const auto& other : nodes_)
      if (other->entry->name == wanted) {
        node->source = other.get();
        break;
      }
    if (!node->source)
      throw Failure(kUsage, std::string(node->entry->name) + " takes its lists from a " + wanted +
                                ": give one before it (-x " + wanted + ")");
  }
  const bool signal = node->entry->kind == ClassKind::kSignal;
  const bool peaks = node->entry->analysis.peaks_container;
  if (signal) node->pfft = pitch_ && peaks ? &pitch_->container() : pfft_.get();
  node->object = make_object(host_, spec.box, signal ? &node->pfft->container() : nullptr,
                             spec.messages, notes);
  if (signal) {
    try {
      node->chain_index = pitch_ && peaks ? pitch_->add(node->object, settings_.input)
                                          : node->pfft->add(node->object, settings_.input);
    } catch (...) {
      host_.destroy(node->object);
      throw;
    }
  }
  if (spec.threshold_follows_level && !node->entry->analysis.level_attribute.empty() &&
      !level_peaks_) {
    // Frame i of the peaks' container is centred on the main frame's
    // centre, i·hop + N/2.
    const std::int32_t size = node->pfft->fft_size();
    level_peaks_ = node->object;
    level_attribute_ = node->entry->analysis.level_attribute;
    energy_ =
        std::make_unique<FrameEnergy>((settings_.fft_size - size) / 2, settings_.hop_size(), size);
    peak_level_.emplace(settings_.pitch_fft_size, settings_.window,
                        settings_.input == host::SpectralInput::kRealImag);
    threshold_atom_.resize(1);
  }
  Node* raw = node.get();
  host::Sink here = [raw](t_object*, const host::MessageView& m) { raw->receive(m); };
  // The peaks' container keeps its objects' messages with each frame, and
  // so do the main container's objects when they run apart.
  if (signal && pitch_ && peaks) {
    host_.set_sink(node->object, pitch_->receiver(node->chain_index));
  } else if (signal && pitch_) {
    pitch_->add_main(node->chain_index, node->object, node->role == Role::kSpectrum);
    host_.set_sink(node->object, pitch_->main_receiver(node->chain_index, std::move(here)));
  } else {
    host_.set_sink(node->object, std::move(here));
  }
  return node;
}

std::vector<std::string> Analysis::column_suffixes(const Node& node) {
  // Column counts, read from the attributes as the messages left them.
  const AnalysisFacts& facts = node.entry->analysis;
  const auto attr = [&] { return host_.get_attribute(node.object, facts.attribute); };
  switch (facts.columns) {
    case ColumnCount::kOutlets: {
      const int outlets = node.pfft->chain().signal_outlets(node.chain_index);
      if (facts.names.size() == static_cast<std::size_t>(outlets))
        return {facts.names.begin(), facts.names.end()};
      return outlets == 1 ? std::vector<std::string>() : numbered(outlets);
    }
    case ColumnCount::kBins:
      return settings_.spectrum ? numbered(pfft_->bins()) : std::vector<std::string>();
    case ColumnCount::kPeakPairs: {
      std::vector<std::string> subs;
      const auto peaks = static_cast<int>(first_number(attr()));
      for (int k = 1; k <= peaks; ++k) {
        subs.push_back("freq_" + std::to_string(k));
        subs.push_back("amp_" + std::to_string(k));
      }
      return subs;
    }
    case ColumnCount::kFixed:
      return facts.count == 1 ? std::vector<std::string>() : numbered(facts.count);
    case ColumnCount::kNamed:
      return {facts.names.begin(), facts.names.end()};
    case ColumnCount::kAttributeValue:
      return numbered(static_cast<int>(first_number(attr())));
    case ColumnCount::kAttributeGaps:
      return numbered(static_cast<int>(attr().size()) - 1);
    case ColumnCount::kSourceWidth:
      return numbered(static_cast<int>(node.source->width));
  }
  return {};
}

void Analysis::add_columns(Node& node, const std::vector<std::string>& subs,
                           std::vector<std::pair<std::string, int>>& seen) {
  std::string base(node.entry->column_base);
  int count = 1;
  for (auto& [b, c] : seen)
    if (b == base) count = ++c;
  if (count == 1) seen.emplace_back(base, 1);
  if (count > 1) base += "." + std::to_string(count);
  node.first_column = columns_.size();
  const bool spectrum_off =
      node.entry->analysis.columns == ColumnCount::kBins && !settings_.spectrum;
  if (subs.empty() && !spectrum_off) {
    columns_.push_back(base);
    column_texts_.push_back(registry::column_text(*node.entry, ""));
  } else {
    for (const auto& s : subs) {
      columns_.push_back(base + "_" + s);
      column_texts_.push_back(registry::column_text(*node.entry, s));
    }
  }
  node.width = columns_.size() - node.first_column;
}

void Analysis::add_voicing_columns(const Node& node) {
  if (voicing_fund_ || !level_peaks_ || node.entry->analysis.feed != Feed::kPeakPairs ||
      !node.source || node.source->object != level_peaks_)
    return;
  voicing_fund_ = &node;
  voicing_column_ = columns_.size();
  for (const char* name : {"voiced", "pitch_confidence"}) {
    columns_.push_back(name);
    column_texts_.push_back(registry::frame_column_text(name));
  }
}

std::vector<std::size_t> Analysis::object_widths() const {
  std::vector<std::size_t> widths;
  for (const auto& node : nodes_) widths.push_back(node->width);
  return widths;
}

Analysis::~Analysis() {
  // A pitch frame or transform still posted (the row after it failed) ends
  // first.
  if (pitch_) pitch_->stop();
  pfft_->stop();
  release_nodes();
}

void Analysis::release_nodes() {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    host_.set_sink((*it)->object, nullptr);
    host_.destroy((*it)->object);
  }
  nodes_.clear();
}

std::int64_t Analysis::frame_count(std::int64_t samples) const {
  return host::Pfft::frame_count(samples, settings_.hop_size());
}

void Analysis::follow_level(std::int64_t i) {
  if (!level_peaks_) return;
  const double energy = level_energy(i);
  frame_energy_[i % 2] = energy;
  set_level(energy);
}

double Analysis::level_energy(std::int64_t i) { return level_peaks_ ? energy_->frame(i) : 0.0; }

void Analysis::set_level(double energy) {
  if (!level_peaks_) return;
  host::set_float(threshold_atom_[0], peak_level_->height(energy, kPeakBelowLevelDb));
  host_.set_attribute(level_peaks_, level_attribute_, threshold_atom_);
}

void Analysis::collect(std::int64_t index, double time) {
  std::fill(present_.begin(), present_.end(), 0);
  values_[0] = static_cast<double>(index);
  values_[1] = time;
  present_[0] = present_[1] = 1;
  view_ = FrameView{};
  collect_signal_objects(index);
  feed_message_objects(pitch_ ? pitch_->value(index) : frame_energy_[index % 2]);
  fill_view();
  note_console();
}

void Analysis::collect_signal_objects(std::int64_t index) {
  const auto bins = static_cast<std::size_t>(pfft_->bins());
  // The main container's objects running apart left frame index's values
  // with the frame.
  const bool apart = pitch_ && pitch_->main_apart();
  for (auto& node_ptr : nodes_) {
    Node& node = *node_ptr;
    double* values = values_.data() + node.first_column;
    std::uint8_t* present = present_.data() + node.first_column;
    const bool kept = apart && node.pfft == pfft_.get();
    switch (node.role) {
      case Role::kFrameValue:
        node.sent = node.routine;
        node.list.clear();
        if (node.routine) {
          if (kept) {
            const auto got = pitch_->main_values(node.chain_index, index);
            std::copy_n(got.begin(), node.width, values);
          } else {
            for (std::size_t k = 0; k < node.width; ++k) values[k] = node.outputs[k][0];
          }
          std::fill_n(present, node.width, 1);
        }
        break;
      case Role::kSpectrum:
        node.sent = node.routine;
        node.list.clear();
        if (node.routine) {
          const std::span<const double> out = kept ? pitch_->main_values(node.chain_index, index)
                                                   : std::span<const double>(node.outputs[0], bins);
          if (view_.spectrum.empty() && node.entry->analysis.picture == Picture::kSpectrum)
            view_.spectrum = out;
          const std::size_t n = std::min(node.width, bins);
          std::copy_n(out.begin(), n, values);
          std::fill_n(present, n, 1);
        }
        break;
      case Role::kList:
        if (pitch_ && (kept || node.pfft == &pitch_->container())) {
          node.sent = kept ? pitch_->take_main_list(node.chain_index, index, node.list)
                           : pitch_->take_list(node.chain_index, index, node.list);
          if (!node.sent) node.list.clear();
        } else {
          node.take_received();
        }
        {
          const std::size_t n = std::min(node.width, node.list.size());
          std::copy_n(node.list.begin(), n, values);
          std::fill_n(present, n, 1);
        }
        break;
      default:
        node.sent = false;
        node.list.clear();
        break;
    }
  }
}

void Analysis::fill_view() {
  // The picture takes the first object of each class.
  const auto cell = [&](const Node& node, std::size_t k) -> std::optional<double> {
    if (k >= node.width || !present_[node.first_column + k]) return std::nullopt;
    return values_[node.first_column + k];
  };
  bool seen[kPictureCount] = {};
  for (const auto& node : nodes_) {
    const Picture picture = node->entry->analysis.picture;
    bool& first = seen[static_cast<int>(picture)];
    if (picture == Picture::kNone || first) continue;
    first = true;
    switch (picture) {
      case Picture::kPitch:
        if (node->list.size() >= 2 && node->list[1] > 0.0)
          view_.pitch_hz = 440.0 * std::pow(2.0, (node->list[0] - 69.0) / 12.0);
        break;
      case Picture::kMelBands:
        if (node->sent) view_.mel = node->list;
        break;
      case Picture::kRolloff:
        view_.rolloff_hz = cell(*node, 0);
        break;
      case Picture::kCentroid:
        view_.centroid_hz = cell(*node, 0);
        break;
      case Picture::kFlux:
        view_.flux = cell(*node, 0);
        break;
      case Picture::kSpread:
        view_.spread_hz2 = cell(*node, 0);
        break;
      case Picture::kSkewness:
        view_.skewness = cell(*node, 0);
        break;
      case Picture::kKurtosis:
        view_.kurtosis = cell(*node, 0);
        break;
      default:
        break;
    }
  }
}

namespace {

// The first count atoms of a node's list, its storage kept from frame to
// frame.
t_atom* list_atoms(std::vector<t_atom>& atoms, std::size_t count) {
  if (atoms.size() < count) atoms.resize(count);
  return atoms.data();
}

}  // namespace

void Analysis::feed_message_objects(double frame_energy) {
  // A frame none of whose peaks stands near its level is noise or the tail
  // of a sound, not a note: the pitch estimators get no peak of it. The level
  // is known only for the frames of the default kiv.freqpeak~.
  const double tonal_floor =
      peak_level_ ? peak_level_->list_amplitude(frame_energy, kTonalBelowLevelDb) : 0.0;
  // kiv.slope takes kiv.fund's pitches of this frame: it goes last.
  for (const bool slopes : {false, true}) {
    for (auto& node_ptr : nodes_) {
      Node& node = *node_ptr;
      if (node.entry->kind != ClassKind::kMessage) continue;
      if ((node.entry->analysis.feed == Feed::kRecentPitches) != slopes) continue;
      node.sent = false;
      node.list.clear();
      node.received = false;
      const std::size_t count = message_input(node, tonal_floor);
      if (count) send_input(node, count);
    }
  }
  if (voicing_fund_) set_voicing(frame_energy);
}

void Analysis::set_voicing(double frame_energy) {
  const Node& fund = *voicing_fund_;
  double confidence = 0.0;
  // kiv.fund repeats its last pitch with amplitude 0 when no pitch wins.
  if (fund.sent && fund.list.size() >= 2 && fund.list[1] > 0.0) {
    const double f0_hz = 440.0 * std::pow(2.0, (fund.list[0] - 69.0) / 12.0);
    found_peaks(fund.source->list, peaks_);
    confidence = std::min(1.0, harmonic_share(peaks_, f0_hz, *peak_level_, frame_energy));
  }
  const bool voiced = confidence >= kVoicedShare;
  values_[voicing_column_] = voiced ? 1.0 : 0.0;
  values_[voicing_column_ + 1] = confidence;
  present_[voicing_column_] = present_[voicing_column_ + 1] = 1;
  view_.voiced = voiced;
}

std::size_t Analysis::message_input(Node& node, double tonal_floor) {
  std::size_t count = 0;
  const Node& source = *node.source;
  switch (node.entry->analysis.feed) {
    case Feed::kPeakPairs:
    case Feed::kStrongestPeaks:
    case Feed::kPeakAmplitudes:
      if (source.sent) count = peak_input(node, tonal_floor);
      break;
    case Feed::kLogBands:
      if (!source.sent) break;
      // Log band energies over a floor, the input the band-energy
      // correction of coefficient 0 is made for.
      count = source.list.size();
      {
        t_atom* atoms = list_atoms(node.atoms, count);
        for (std::size_t k = 0; k < count; ++k)
          host::set_float(atoms[k], std::log(std::max(source.list[k], kBandEnergyFloor)));
      }
      break;
    case Feed::kRecentPitches:
      // The slope of the pitches of the last frames, while every one of
      // them had a pitch.
      if (source.list.size() >= 2 && source.list[1] > 0.0) {
        node.history.push_back(source.list[0]);
        if (node.history.size() > pitch_slope_frames_) node.history.erase(node.history.begin());
      } else {
        node.history.clear();
      }
      if (node.history.size() == pitch_slope_frames_) {
        count = node.history.size();
        t_atom* atoms = list_atoms(node.atoms, count);
        for (std::size_t k = 0; k < count; ++k) host::set_float(atoms[k], node.history[k]);
      }
      break;
    default:
      break;
  }
  return count;
}

std::size_t Analysis::peak_input(Node& node, double tonal_floor) {
  const Node& source = *node.source;
  found_peaks(source.list, peaks_);
  const Feed feed = node.entry->analysis.feed;
  if (feed == Feed::kPeakPairs) {
    if (source.object == level_peaks_ && !tonal(peaks_, tonal_floor)) return 0;
    t_atom* atoms = list_atoms(node.atoms, 2 * peaks_.size());
    for (const ListPeak& p : peaks_) {
      host::set_float(*atoms++, p.freq);
      host::set_float(*atoms++, p.amp);
    }
    return 2 * peaks_.size();
  }
  if (feed == Feed::kStrongestPeaks) {
    strongest_peaks(peaks_, source.object == level_peaks_ ? tonal_floor : 0.0);
    t_atom* atoms = list_atoms(node.atoms, peaks_.size());
    for (const ListPeak& p : peaks_) host::set_float(*atoms++, p.freq);
    return peaks_.size();
  }
  t_atom* atoms = list_atoms(node.atoms, peaks_.size());
  for (const ListPeak& p : peaks_) host::set_float(*atoms++, p.amp);
  return peaks_.size();
}

void Analysis::send_input(Node& node, std::size_t count) {
  host_.send(node.object, "list", std::span<const t_atom>(node.atoms.data(), count));
  node.take_received();
  for (std::size_t k = 0; k < node.list.size() && k < node.width; ++k) {
    values_[node.first_column + k] = node.list[k];
    present_[node.first_column + k] = 1;
  }
}

void Analysis::note_console() {
  const auto lines = host_.take_console();
  for (const auto& line : lines) {
    std::string text = host::console_text(line);
    auto it = std::find_if(console_.begin(), console_.end(),
                           [&](const auto& entry) { return entry.first == text; });
    if (it == console_.end())
      console_.emplace_back(std::move(text), 1);
    else
      ++it->second;
  }
}

std::vector<std::pair<std::string, std::int64_t>> Analysis::console_summary() const {
  return console_;
}

}  // namespace kiv::tool::analysis
