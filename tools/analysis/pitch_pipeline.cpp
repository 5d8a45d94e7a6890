/*
 * Takes blocks of input samples, cuts them into frames for a second spectral container and brings
 * what its objects made of a frame back to the calling thread. The two sides meet in a ring of
 * slots: hand_over puts prepare's value in a slot, the stage functions (run_frame, run_transform,
 * run_spectrum, run_main) fill it, and take_list and main_values read it while the row is made.
 * Sinks find their slot through the frame number stored just before the objects run. Objects have
 * to be added before their sinks are asked for and before the first frames, when start_threads
 * fixes the slots and their layout. Without threads the same functions work on a single slot.
 */
#include "tools/analysis/pitch_pipeline.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace kiv::tool::analysis {

namespace {

// Slots for the frames in the line: 64, enough for a few batches of
// frames; where a slot holds spectra (the transforms or the main objects
// apart), as many as about 2 MiB of spectra allows (4 to 64 frames). A
// thread sleeps and wakes once per batch, an eighth of the slots (4 to 16
// frames): the caller that waits for frame i waits for the batch from it.
// With the main objects apart the caller reads more input while the line
// has room, so the threads go on while a block is read.
constexpr std::size_t kMostSlots = 64;
constexpr std::size_t kSpectraBytes = std::size_t{2} << 20;

}  // namespace

PitchPipeline::PitchPipeline(host::Host& host, host::Pfft& main, std::int32_t pitch_fft_size,
                             host::SpectralInput input, PitchThreads threads,
                             std::function<double(std::int64_t)> prepare,
                             std::function<void(double)> apply, MainObjects main_objects)
    : host_(host),
      main_(main),
      input_(input),
      threads_(threads),
      prepare_(std::move(prepare)),
      apply_(std::move(apply)),
      main_objects_(main_objects) {
  // The container's hop cannot exceed its window, so the rest of a longer hop becomes pitch_skip_:
  // hop 1024 with p 512 gives a container hop of 512 and 512 samples passed over. The offset may
  // be negative: a main size of 1024 with p 4096 gives -1536, so the first frame begins with 1536
  // zeros.
  const std::int32_t p = pitch_fft_size, hop = main.hop_size();
  pitch_ = std::make_unique<host::Pfft>(
      host::Pfft::Options{p, std::min(hop, p), main.sample_rate(), main.window()});
  pitch_skip_ = hop - std::min(hop, p);
  pitch_offset_ = (main.fft_size() - p) / 2;
  pitch_next_ = pitch_offset_;
  zeros_.assign(static_cast<std::size_t>(p), 0.0);
}

PitchPipeline::~PitchPipeline() { stages_.reset(); }

// entries_ and objects_ grow together, and the position in them is also the object's inbox number
// in a slot. The inboxes are sized in start and start_threads, so an object added later would have
// none.
int PitchPipeline::add(t_object* object, host::SpectralInput input) {
  const int index = pitch_->add(object, input);
  entries_.push_back(index);
  objects_.push_back(object);
  return index;
}

std::size_t PitchPipeline::entry_of(int chain_index) const {
  const auto it = std::find(entries_.begin(), entries_.end(), chain_index);
  if (it == entries_.end()) throw std::logic_error("no object of the peaks' container there");
  return static_cast<std::size_t>(it - entries_.begin());
}

// The entry is looked up once, here, so add must come first; the frame is looked up for each
// message, in receive.
host::Sink PitchPipeline::receiver(int chain_index) {
  const std::size_t entry = entry_of(chain_index);
  return [this, entry](t_object*, const host::MessageView& m) { receive(entry, m); };
}

bool PitchPipeline::take_list(int chain_index, std::int64_t i, std::vector<double>& list) {
  return take(slot(i).inboxes[entry_of(chain_index)], list);
}

// Swapping avoids a copy and leaves the caller's old storage in the slot for reuse. The size is
// not reset here but when the slot's next frame begins, so a list is to be taken once per frame.
bool PitchPipeline::take(Inbox& box, std::vector<double>& list) {
  if (box.size == 0) return false;
  box.list.swap(list);
  return true;
}

// A later list overwrites an earlier one. An empty list still counts, so take then returns true
// and gives an empty vector.
void PitchPipeline::keep(Inbox& box, const host::MessageView& m) {
  if (m.selector != "list") return;
  ++box.size;
  box.list.resize(m.atoms.size());
  for (std::size_t k = 0; k < m.atoms.size(); ++k) box.list[k] = host::float_of(m.atoms[k]);
}

// main_entry_at_ gives the entry for a chain index without a search: objects at chain indices 0
// and 3 make it 0, -1, -1, 1. chain_index must not be negative.
void PitchPipeline::add_main(int chain_index, t_object* object, bool spectrum) {
  MainEntry e;
  e.chain_index = chain_index;
  e.object = object;
  e.spectrum = spectrum;
  main_entries_.push_back(e);
  const auto at = static_cast<std::size_t>(chain_index);
  if (main_entry_at_.size() <= at) main_entry_at_.resize(at + 1, -1);
  main_entry_at_[at] = static_cast<int>(main_entries_.size()) - 1;
}

std::size_t PitchPipeline::main_entry_of(int chain_index) const {
  const auto at = static_cast<std::size_t>(chain_index);
  if (chain_index < 0 || at >= main_entry_at_.size() || main_entry_at_[at] < 0)
    throw std::logic_error("no object of the main container there");
  return static_cast<std::size_t>(main_entry_at_[at]);
}

host::Sink PitchPipeline::main_receiver(int chain_index, host::Sink here) {
  const std::size_t entry = main_entry_of(chain_index);
  return [this, entry, here = std::move(here)](t_object* object, const host::MessageView& m) {
    // Tested for each message rather than when the sink is made, because start_threads settles it
    // only at the first frames.
    if (!main_apart_) return here(object, m);
    keep(slot(main_receiving_).main_inboxes[entry], m);
  };
}

std::span<const double> PitchPipeline::main_values(int chain_index, std::int64_t i) const {
  const MainEntry& e = main_entries_[main_entry_of(chain_index)];
  return std::span<const double>(slot(i).main_values).subspan(e.first, e.count);
}

bool PitchPipeline::take_main_list(int chain_index, std::int64_t i, std::vector<double>& list) {
  return take(slot(i).main_inboxes[main_entry_of(chain_index)], list);
}

void PitchPipeline::receive(std::size_t entry, const host::MessageView& m) {
  keep(slot(receiving_).inboxes[entry], m);
}

void PitchPipeline::begin_frame(std::int64_t i) {
  // Only the counts are cleared; the lists keep their storage. This has to happen before the
  // objects run, or a list from the slot's earlier frame would pass for one of frame i.
  for (Inbox& box : slot(i).inboxes) box.size = 0;
  receiving_ = i;
}

void PitchPipeline::start() {
  pitch_->start();
  for (Slot& s : slots_) s.inboxes.resize(entries_.size());
}

void PitchPipeline::stop() {
  // The threads run frames of pitch_, so they must have ended before it is stopped.
  stages_.reset();
  pitch_->stop();
}

// The feeders get their own copy, so the threads never read audio_. The block is in their hands
// before run can hand over a frame that needs it, which feed_taken relies on.
void PitchPipeline::add_input(std::span<const double> block) {
  audio_.insert(audio_.end(), block.begin(), block.end());
  if (stages_)
    for (auto& f : feeders_) {
      std::lock_guard lock(f->mutex);
      f->handed.insert(f->handed.end(), block.begin(), block.end());
    }
}

void PitchPipeline::end_of_input() {
  input_ended_ = true;
  if (stages_)
    for (auto& f : feeders_) {
      std::lock_guard lock(f->mutex);
      f->handed_end = true;
    }
}

// main_next_ moves by the count feed returns, so samples it leaves are offered again next time.
// The end is announced only once the last sample has been taken.
bool PitchPipeline::feed_main() {
  const auto end = audio_start_ + static_cast<std::int64_t>(audio_.size());
  if (main_next_ < end)
    main_next_ += static_cast<std::int64_t>(main_.feed(std::span<const double>(audio_).subspan(
        static_cast<std::size_t>(main_next_ - audio_start_))));
  if (input_ended_ && main_next_ == end) main_.end_of_input();
  return main_.frame_ready();
}

// Works only on the state passed in, so the calling thread and the feeders can share it. Once the
// input has ended, zeros follow without limit and a frame always comes; the callers bound the
// number of frames, by feed_main in run and by reaches in hand_over.
bool PitchPipeline::feed_pitch(host::Pfft& pitch, const std::vector<double>& audio,
                               std::int64_t audio_start, std::int64_t& next, bool ended) const {
  const auto end = audio_start + static_cast<std::int64_t>(audio.size());
  while (!pitch.frame_ready()) {
    // Zeros before the input and after its end.
    std::span<const double> from;
    if (next < 0 || next >= end) {
      if (next >= end && !ended) return false;  // waits for more input
      from = std::span<const double>(zeros_);
      if (next < 0)
        from = from.first(static_cast<std::size_t>(std::min<std::int64_t>(-next, from.size())));
    } else {
      from = std::span<const double>(audio).subspan(static_cast<std::size_t>(next - audio_start));
    }
    next += static_cast<std::int64_t>(pitch.feed(from));
  }
  return true;
}

// With an offset of 1536, a hop of 1024 and a pitch size of 1024, frame 2 needs 1536 + 2048 + 1024
// = 4608 samples. If the input ends at 5000, frames up to 4 (start 4096) still count and frame 5
// (start 5120) does not.
bool PitchPipeline::reaches(std::int64_t i) const {
  const std::int64_t end = audio_start_ + static_cast<std::int64_t>(audio_.size());
  const std::int64_t hop = main_.hop_size();
  if (end >= pitch_offset_ + i * hop + pitch_->fft_size()) return true;
  return input_ended_ && i * hop < end;
}

void PitchPipeline::hand_over(bool wake) {
  // Frames i and i + slots_.size() share a slot, so a frame may go out only when the row of the
  // earlier one is made: with 64 slots and 10 rows made, the last is frame 73.
  const std::int64_t free_end = taken_ + static_cast<std::int64_t>(slots_.size());
  std::int64_t count = handed_;
  // feed_main comes last in the test, so main input is taken only for a frame that has a slot and
  // enough pitch input.
  for (; count < free_end && reaches(count) && (!main_apart_ || feed_main()); ++count) {
    Slot& s = slot(count);
    s.value = prepare_(count);
    // The main objects take this spectrum on their own thread.
    if (main_apart_)
      main_.transform_frame(s.main_re.data(), s.main_im.data(), host::BinStores::kForAnotherThread);
  }
  if (count == handed_ && !wake) return;
  handed_ = count;
  stages_->hand_over(count, wake);
}

void PitchPipeline::start_threads() {
  threads_decided_ = true;
  if (threads_ == PitchThreads::kNone) return;
  const std::int32_t p = pitch_->fft_size();
  const auto bins = static_cast<std::size_t>(p / 2);
  // With the main objects apart, each slot also holds a main spectrum and
  // what the objects made of it.
  main_apart_ = main_objects_ == MainObjects::kApart && !main_entries_.empty();
  const auto main_bins = static_cast<std::size_t>(main_.bins());
  std::size_t main_values = 0;
  if (main_apart_) {
    const host::DspChain& chain = main_.chain();
    // Lays the objects' values end to end: a spectrum of 2048 bins followed by an object with 3
    // outlets gives first 0 and 2048, and 2051 values per slot.
    for (MainEntry& e : main_entries_) {
      e.first = main_values;
      e.count =
          e.spectrum ? main_bins : static_cast<std::size_t>(chain.signal_outlets(e.chain_index));
      main_values += e.count;
    }
  }
  const bool apart = threads_ == PitchThreads::kTwo || threads_ == PitchThreads::kThree;
  const std::size_t slot_bytes =
      ((apart ? 2 * bins : 0) + (main_apart_ ? 2 * main_bins + main_values : 0)) * sizeof(double);
  // For kTwo with p 16384 and the main objects here, a slot takes 2 * 8192 * 8 = 131072 bytes,
  // which gives 16 slots; an eighth of that is 2, so the batch is raised to 4. A slot without
  // spectra has 0 bytes and must not reach the division.
  const std::size_t slots =
      slot_bytes == 0 ? kMostSlots
                      : std::clamp<std::size_t>(kSpectraBytes / slot_bytes, 4, kMostSlots);
  slots_.assign(slots, Slot{});
  for (Slot& s : slots_) {
    s.inboxes.resize(entries_.size());
    if (apart) {
      s.re.assign(bins, 0.0);
      s.im.assign(bins, 0.0);
    }
    if (main_apart_) {
      s.main_re.assign(main_bins, 0.0);
      s.main_im.assign(main_bins, 0.0);
      s.main_values.assign(main_values, 0.0);
      s.main_inboxes.resize(main_entries_.size());
    }
  }
  // The input so far goes to the threads that feed the frames.
  const std::int64_t hop = main_.hop_size();
  const int feeding = threads_ == PitchThreads::kThree ? 2 : 1;
  for (int q = 0; q < feeding; ++q) {
    auto f = std::make_unique<Feeder>();
    f->copy.next = pitch_offset_ + q * hop;
    f->copy.start = audio_start_;
    f->handed.assign(audio_.begin(), audio_.end());
    f->handed_end = input_ended_;
    f->skip = pitch_skip_;
    feeders_.push_back(std::move(f));
  }
  // Done before the threads exist, so that no clock of these objects is still with the scheduler
  // when their first frame runs.
  give_clocks_to_lanes(true);
  try {
    std::vector<FrameStages::Stage> stages;
    if (apart) {
      // Each feeder's container steps over the frames of the others.
      const std::int64_t step = hop * feeding;
      const auto twin_hop = static_cast<std::int32_t>(std::min<std::int64_t>(step, p));
      for (int q = 0; q < feeding; ++q) {
        Feeder& f = *feeders_[static_cast<std::size_t>(q)];
        f.twin = std::make_unique<host::Pfft>(
            host::Pfft::Options{p, twin_hop, pitch_->sample_rate(), pitch_->window()});
        f.skip = step - twin_hop;
        stages.push_back({[this, &f, q, feeding](std::int64_t i) {
                            if (i % feeding == q) run_transform(f, i);
                          },
                          feeding == 1 ? "the peaks' transform thread"
                          : q == 0     ? "the peaks' transform thread (even frames)"
                                       : "the peaks' transform thread (odd frames)"});
      }
      stages.push_back({[this](std::int64_t i) { run_spectrum(i); }, "the peaks' thread"});
    } else {
      stages.push_back({[this](std::int64_t i) { run_frame(i); }, "the peaks' thread"});
    }
    if (main_apart_)
      stages.push_back({[this](std::int64_t i) { run_main(i); }, "the main objects' thread"});
    stages_ = std::make_unique<FrameStages>(
        std::move(stages),
        std::clamp<std::int64_t>(static_cast<std::int64_t>(slots_.size()) / 8, 4, 16));
  } catch (const std::system_error&) {
    // No thread to be had: the frames run here.
    stages_.reset();
    feeders_.clear();
    // Must come before main_apart_ is cleared, since give_clocks_to_lanes uses that flag to decide
    // whether the main objects' clocks go back too. No frame has been handed over yet, so run can
    // begin at frame 0 from audio_.
    give_clocks_to_lanes(false);
    main_apart_ = false;
    slots_.assign(1, Slot{});
    slots_.front().inboxes.resize(entries_.size());
  }
}

void PitchPipeline::give_clocks_to_lanes(bool lanes) {
  for (t_object* object : objects_) host_.set_clock_lane(object, lanes ? &lane_ : nullptr);
  if (main_apart_)
    for (const MainEntry& e : main_entries_)
      host_.set_clock_lane(e.object, lanes ? &main_lane_ : nullptr);
}

// Drops the samples already used, then appends the new ones. The clamp covers a next before the
// start (leading zeros, nothing dropped) and one past the end (a skip, everything held is
// dropped). The lock is taken only after the erase, to keep add_input waiting less, and the end
// flag is read under it together with the samples that precede it.
void PitchPipeline::take_input(Feeder& feeder) {
  Input& in = feeder.copy;
  const auto used = static_cast<std::size_t>(
      std::clamp<std::int64_t>(in.next - in.start, 0, static_cast<std::int64_t>(in.audio.size())));
  in.audio.erase(in.audio.begin(), in.audio.begin() + static_cast<std::ptrdiff_t>(used));
  in.start += static_cast<std::int64_t>(used);
  std::lock_guard lock(feeder.mutex);
  in.audio.insert(in.audio.end(), feeder.handed.begin(), feeder.handed.end());
  feeder.handed.clear();
  in.ended = feeder.handed_end;
}

// Tries its own copy first and takes the lock only when that runs out. A first try that fails may
// have fed part of the frame; in.next has moved with it, so the second goes on from there.
void PitchPipeline::feed_taken(Feeder& feeder, host::Pfft& pitch) {
  Input& in = feeder.copy;
  if (feed_pitch(pitch, in.audio, in.start, in.next, in.ended)) return;
  take_input(feeder);
  if (!feed_pitch(pitch, in.audio, in.start, in.next, in.ended))
    throw std::logic_error("a peak frame was handed over before its input");
}

void PitchPipeline::run_frame(std::int64_t i) {
  Feeder& f = *feeders_.front();
  feed_taken(f, *pitch_);
  apply_(slot(i).value);
  begin_frame(i);
  pitch_->run_frame();
  f.copy.next += f.skip;
  // The clocks run while receiving_ is still i, so lists they send land in this frame's slot.
  host_.run_clocks(lane_);
}

void PitchPipeline::run_transform(Feeder& f, std::int64_t i) {
  feed_taken(f, *f.twin);
  // The spectrum goes straight into the frame's slot, where the peaks'
  // objects will read it on their own thread: written past this thread's
  // caches, which would only have to give the lines up to that reader.
  Slot& s = slot(i);
  f.twin->transform_frame(s.re.data(), s.im.data(), host::BinStores::kForAnotherThread);
  f.copy.next += f.skip;
}

void PitchPipeline::run_spectrum(std::int64_t i) {
  const Slot& s = slot(i);
  apply_(s.value);
  begin_frame(i);
  // pitch_ gets no samples in this setting: the twins do the transforms and it only runs its
  // objects on the finished spectrum.
  pitch_->run_chain(s.re.data(), s.im.data());
  host_.run_clocks(lane_);
}

void PitchPipeline::run_main(std::int64_t i) {
  Slot& s = slot(i);
  for (Inbox& box : s.main_inboxes) box.size = 0;
  main_receiving_ = i;
  main_.run_chain(s.main_re.data(), s.main_im.data());
  host_.run_clocks(main_lane_);
  // What the analysis reads of each object: its values while row i is made.
  host::DspChain& chain = main_.chain();
  for (const MainEntry& e : main_entries_) {
    // An object without a routine is passed over, and its values stay at the zeros start_threads
    // put there if it never had one.
    if (!chain.has_routine(e.chain_index)) continue;
    double* to = s.main_values.data() + e.first;
    if (e.spectrum) {
      // Copied because the row may be made after the chain has gone on to later frames.
      const auto out = chain.output(e.chain_index, 0);
      std::copy_n(out.data(), e.count, to);
    } else {
      for (std::size_t k = 0; k < e.count; ++k)
        to[k] = chain.output(e.chain_index, static_cast<int>(k))[0];
    }
  }
}

void PitchPipeline::drop_taken_input() {
  // With threads the feeders hold their own copies, so only the main container still needs audio_.
  // Otherwise the slower of the two decides; a negative pitch_next_ is clamped and drops nothing.
  // audio_start_ moves by what is erased, so the input end that reaches computes stays the same.
  const std::int64_t used = stages_ ? main_next_ : std::min(main_next_, pitch_next_);
  const std::int64_t taken =
      std::clamp(used, audio_start_, audio_start_ + static_cast<std::int64_t>(audio_.size()));
  audio_.erase(audio_.begin(), audio_.begin() + (taken - audio_start_));
  audio_start_ = taken;
}

}  // namespace kiv::tool::analysis
