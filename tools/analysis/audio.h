// Mono audio for the analysis, read block by block: a sound file (every
// format libsndfile reads; channels averaged into one unless one is picked)
// or the built-in demo sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/output/numbers.h"

namespace kiv::tool::analysis {

// The sample rates the analysis takes, in Hz: those a sound file can give
// (a positive 32-bit integer). A rate given as a number must lie between.
inline constexpr double kMinSampleRate = 1.0;
inline constexpr double kMaxSampleRate = 2147483647.0;
// Empty when the rate is one of them, else what is wrong with it.
inline std::string sample_rate_problem(double rate) {
  if (!(rate > 0.0)) return "the sample rate must be a positive number";
  if (!(rate >= kMinSampleRate && rate <= kMaxSampleRate))
    return "the sample rate must be from 1 to 2147483647 Hz, not " + output::number_text(rate);
  return {};
}

class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Opens a sound file. channel: 1 for the first channel; none to average
  // all channels. Throws Failure: input missing or unreadable, bad data.
  static std::unique_ptr<AudioSource> open_file(const std::filesystem::path& path,
                                                std::optional<int> channel);
  // Samples in memory, frames × channels interleaved, mixed or picked as a
  // file's are; description names them in messages. Throws Failure (bad
  // data) for no samples, a sample rate outside kMinSampleRate …
  // kMaxSampleRate, or a channel that is not there.
  static std::unique_ptr<AudioSource> from_samples(std::vector<double> interleaved, int channels,
                                                   double sample_rate, std::optional<int> channel,
                                                   std::string description);
  // The built-in demo sound (see demo.h).
  static std::unique_ptr<AudioSource> demo();

  virtual double sample_rate() const = 0;
  // Mono samples the header gives; none when it gives no length (an OGG
  // stream whose end could not be found). What is read may be less.
  virtual std::optional<std::int64_t> length() const = 0;
  virtual int channels() const = 0;  // channels of the source
  virtual std::string description() const = 0;
  // Reads up to out.size() samples; 0 at the end. Throws Failure: bad data
  // when the decoder fails, I/O error when the device does.
  std::size_t read(std::span<double> out);
  // Samples read so far that were NaN or infinite.
  std::int64_t non_finite() const { return non_finite_; }

 protected:
  virtual std::size_t read_samples(std::span<double> out) = 0;

 private:
  std::int64_t non_finite_ = 0;
};

// The file name extensions of the formats libsndfile reads, lower case,
// without their dot ("wav", "flac", ...).
std::vector<std::string> sound_extensions();

// A sound file found in a folder: its path, and its name below the folder
// without its extension ("take1", "spk1/001"), with "/" between folders.
struct FoundSound {
  std::filesystem::path path;
  std::string name;
};
// The sound files of a folder (those whose extension libsndfile reads,
// hidden ones left out), with those of its subfolders when recursive (a
// link to a folder is not followed), in the order of their names. Throws
// Failure (input missing) when the folder cannot be read or holds none.
std::vector<FoundSound> sound_files(const std::filesystem::path& folder, bool recursive);

}  // namespace kiv::tool::analysis
