#include "tools/analysis/pitch_pipeline.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace kiv::tool::analysis {

PitchPipeline::PitchPipeline(host::Host& host, host::Pfft& main, std::int32_t pitch_fft_size,
                             host::SpectralInput input, PitchThreads threads,
                             std::function<void(std::int64_t)> before_frame)
    : host_(host),
      main_(main),
      input_(input),
      threads_(threads),
      before_frame_(std::move(before_frame)) {
  const std::int32_t p = pitch_fft_size, hop = main.hop_size();
  pitch_ = std::make_unique<host::Pfft>(
      host::Pfft::Options{p, std::min(hop, p), main.sample_rate(), main.window()});
  pitch_skip_ = hop - std::min(hop, p);
  pitch_next_ = (main.fft_size() - p) / 2;
  zeros_.assign(static_cast<std::size_t>(p), 0.0);
}

PitchPipeline::~PitchPipeline() {
  transform_worker_.reset();
  worker_.reset();
}

int PitchPipeline::add(t_object* object, host::SpectralInput input) {
  const int index = pitch_->add(object, input);
  entries_.push_back(index);
  return index;
}

void PitchPipeline::stop() {
  transform_worker_.reset();
  worker_.reset();
  pitch_->stop();
}

bool PitchPipeline::feed_main() {
  const auto end = audio_start_ + static_cast<std::int64_t>(audio_.size());
  if (main_next_ < end)
    main_next_ += static_cast<std::int64_t>(main_.feed(std::span<const double>(audio_).subspan(
        static_cast<std::size_t>(main_next_ - audio_start_))));
  if (input_ended_ && main_next_ == end) main_.end_of_input();
  return main_.frame_ready();
}

bool PitchPipeline::feed_pitch(host::Pfft& pitch) {
  const auto end = audio_start_ + static_cast<std::int64_t>(audio_.size());
  while (!pitch.frame_ready()) {
    std::span<const double> from(zeros_);
    if (pitch_next_ < 0)
      from =
          from.first(static_cast<std::size_t>(std::min<std::int64_t>(-pitch_next_, from.size())));
    else if (pitch_next_ < end)
      from = std::span<const double>(audio_).subspan(
          static_cast<std::size_t>(pitch_next_ - audio_start_));
    else if (!input_ended_)
      return false;  // waits for more input
    pitch_next_ += static_cast<std::int64_t>(pitch.feed(from));
  }
  return true;
}

void PitchPipeline::start_threads() {
  threads_decided_ = true;
  if (threads_ == PitchThreads::kNone) return;
  try {
    if (threads_ == PitchThreads::kTwo) {
      const std::int32_t p = pitch_->fft_size();
      twin_ = std::make_unique<host::Pfft>(
          host::Pfft::Options{p, pitch_->hop_size(), pitch_->sample_rate(), pitch_->window()});
      for (Spectrum& s : spectra_) {
        s.re.assign(static_cast<std::size_t>(p / 2), 0.0);
        s.im.assign(static_cast<std::size_t>(p / 2), 0.0);
        if (input_ == host::SpectralInput::kAmplitude)
          s.magnitude.assign(static_cast<std::size_t>(p / 2), 0.0);
      }
      worker_ = std::make_unique<FrameWorker>([this] { run_spectrum(); }, "the peaks' thread");
      transform_worker_ =
          std::make_unique<FrameWorker>([this] { run_transform(); }, "the peaks' transform thread");
    } else {
      worker_ = std::make_unique<FrameWorker>([pitch = pitch_.get()] { pitch->run_frame(); },
                                              "the peaks' thread");
    }
  } catch (const std::system_error&) {
    // No thread to be had: the frames run here.
    transform_worker_.reset();
    worker_.reset();
  }
}

bool PitchPipeline::hand_over() {
  if (!transform_worker_) {
    if (!feed_both()) return false;
    before_frame_(pitch_->frames_done());
    worker_->post();
    posted_ = true;
    return true;
  }
  if (!feed_main()) return false;
  const std::int64_t j = main_.frames_done();
  if (transformed_ == j && !post_transform()) return false;
  wait_transform();
  pitch_slot_ = static_cast<int>(j % 2);
  before_frame_(j);
  worker_->post();
  posted_ = true;
  // The next transform goes ahead once the main container is sure to have
  // frame j + 1: when its start lies in the input.
  if ((j + 1) * main_.hop_size() < audio_start_ + static_cast<std::int64_t>(audio_.size()))
    post_transform();
  return true;
}

bool PitchPipeline::post_transform() {
  if (!feed_pitch(*twin_)) return false;
  transform_slot_ = static_cast<int>(transformed_++ % 2);
  transform_worker_->post();
  transform_posted_ = true;
  return true;
}

void PitchPipeline::wait_transform() {
  if (!transform_posted_) return;
  transform_worker_->wait();
  transform_posted_ = false;
  pitch_next_ += pitch_skip_;
}

void PitchPipeline::run_transform() {
  twin_->run_frame();
  Spectrum& s = spectra_[transform_slot_];
  const auto re = twin_->real(), im = twin_->imag();
  std::copy(re.begin(), re.end(), s.re.begin());
  std::copy(im.begin(), im.end(), s.im.begin());
  // As the container makes them for its objects.
  for (std::size_t k = 0; k < s.magnitude.size(); ++k)
    s.magnitude[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
}

void PitchPipeline::run_spectrum() {
  host::DspChain& chain = pitch_->chain();
  const Spectrum& s = spectra_[pitch_slot_];
  for (int index : entries_) {
    if (s.magnitude.empty()) {
      chain.share_input(index, 0, s.re.data());
      if (chain.signal_inlets(index) > 1) chain.share_input(index, 1, s.im.data());
    } else {
      chain.share_input(index, 0, s.magnitude.data());
    }
  }
  chain.tick(pitch_->bins());
}

void PitchPipeline::drop_taken_input() {
  const std::int64_t taken = std::clamp(std::min(main_next_, pitch_next_), audio_start_,
                                        audio_start_ + static_cast<std::int64_t>(audio_.size()));
  audio_.erase(audio_.begin(), audio_.begin() + (taken - audio_start_));
  audio_start_ = taken;
}

}  // namespace kiv::tool::analysis
