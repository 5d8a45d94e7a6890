#include "tools/analysis/frame_stages.h"

#include <signal.h>

#include <algorithm>
#include <utility>

namespace kiv::tool::analysis {

FrameStages::FrameStages(std::vector<Stage> stages, std::int64_t batch, Deadline deadline,
                         OnStall on_stall)
    : stages_(std::move(stages)),
      batch_(std::max<std::int64_t>(batch, 1)),
      deadline_(deadline),
      on_stall_(std::move(on_stall)),
      cv_(stages_.size() + 1),
      done_(stages_.size() + 1, 0),
      mark_(stages_.size() + 1, 0),
      asleep_(stages_.size() + 1, 0) {
  // The threads take the mask of the thread that starts them.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    threads_.reserve(stages_.size());
    for (std::size_t k = 1; k <= stages_.size(); ++k) {
      {
        std::lock_guard lock(mutex_);
        ++running_;
      }
      try {
        threads_.emplace_back([this, k] { run(k); });
      } catch (...) {
        std::lock_guard lock(mutex_);
        --running_;
        throw;
      }
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    for (auto& cv : cv_) cv.notify_all();
    for (std::thread& t : threads_) t.join();
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

FrameStages::~FrameStages() {
  std::unique_lock lock(mutex_);
  stop_ = true;
  for (std::size_t k = 1; k < cv_.size(); ++k) cv_[k].notify_one();
  // A frame being run ends first, within the deadline.
  wait_for_answer(
      cv_[0], lock, [this] { return running_ == 0; }, [] { return false; }, deadline_,
      [this] { stopped_answering(); });
  lock.unlock();
  for (std::thread& t : threads_) t.join();
}

void FrameStages::stopped_answering() const {
  if (on_stall_) return on_stall_();
  // The first stage that holds frames.
  for (std::size_t k = 1; k < done_.size(); ++k)
    if (done_[k] < done_[k - 1]) thread_stalled(stages_[k - 1].name);
  thread_stalled(stages_.back().name);
}

void FrameStages::wake_stage(std::size_t k, bool flush) {
  if (k >= done_.size() || !asleep_[k]) return;
  if (done_[k - 1] >= mark_[k] || (flush && done_[k - 1] > done_[k])) {
    asleep_[k] = 0;
    cv_[k].notify_one();
  }
}

void FrameStages::wake_caller() {
  if (asleep_[0] && (done_.back() >= mark_[0] || error_ || running_ == 0)) {
    asleep_[0] = 0;
    cv_[0].notify_one();
  }
}

void FrameStages::hand_over(std::int64_t count, bool wake) {
  std::lock_guard lock(mutex_);
  if (count <= done_[0]) {
    if (wake) wake_stage(1, true);
    return;
  }
  done_[0] = count;
  wake_stage(1, wake);
}

void FrameStages::wait(std::int64_t frame) {
  // A frame the caller has already seen through, under the mutex, needs no
  // look again.
  if (frame < seen_through_) return;
  std::unique_lock lock(mutex_);
  seen_through_ = done_.back();
  if (done_.back() > frame) return;
  if (!error_) {
    // Every stage that holds frames runs them now.
    for (std::size_t k = 1; k < done_.size(); ++k) wake_stage(k, true);
    mark_[0] = std::min(frame + batch_, done_[0]);
    wait_for_answer(
        cv_[0], lock,
        [&] {
          if (done_.back() > frame || error_ || running_ == 0) return true;
          asleep_[0] = 1;
          return false;
        },
        [] { return false; }, deadline_, [this] { stopped_answering(); });
    asleep_[0] = 0;
  }
  seen_through_ = done_.back();
  if (done_.back() <= frame && error_) std::rethrow_exception(error_);
}

void FrameStages::run(std::size_t k) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_ || error_) break;
    if (done_[k - 1] > done_[k]) {
      // Up to a batch of the frames waiting here, with the mutex let go
      // meanwhile: it is taken once per run of frames, not once per frame.
      const std::int64_t end = std::min(done_[k - 1], done_[k] + batch_);
      std::int64_t frame = done_[k];
      lock.unlock();
      std::exception_ptr error;
      try {
        for (; frame < end; ++frame) stages_[k - 1].job(frame);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      done_[k] = frame;
      if (error) {
        if (!error_) error_ = error;
        break;
      }
      if (k + 1 < done_.size())
        wake_stage(k + 1, false);
      else
        wake_caller();
      continue;
    }
    // Out of frames: the next stage (or the caller) gets what this one
    // made, then this one sleeps until a batch waits for it.
    if (k + 1 < done_.size()) wake_stage(k + 1, true);
    mark_[k] = done_[k] + batch_;
    asleep_[k] = 1;
    cv_[k].wait(lock, [&] { return stop_ || error_ || !asleep_[k]; });
    asleep_[k] = 0;
  }
  --running_;
  // Whoever waits on this stage's frames is told.
  for (std::size_t j = k + 1; j < done_.size(); ++j) {
    asleep_[j] = 0;
    cv_[j].notify_one();
  }
  if (error_) stop_ = true;
  for (std::size_t j = 1; j < k; ++j) {
    asleep_[j] = 0;
    cv_[j].notify_one();
  }
  asleep_[0] = 0;
  cv_[0].notify_one();
}

}  // namespace kiv::tool::analysis
