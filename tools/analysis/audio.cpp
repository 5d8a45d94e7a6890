/*
 * Delivers sound as mono doubles, block by block, from a file, from samples in memory or from the
 * built-in demo, and lists the sound files of a folder. A source checks its input while it is
 * constructed and throws Failure there, so a caller that gets one can start reading.
 * AudioSource::read hands the block to the source's read_samples, which moves forward through the
 * sound and has no way back, then counts the non-finite values in the result. The file and memory
 * sources share to_mono, so both mix or pick channels alike.
 */
#include "tools/analysis/audio.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

#include "tools/analysis/demo.h"
#include "tools/failure.h"

namespace kiv::tool::analysis {

namespace {

// One channel of interleaved frames, or all of them mixed to one by
// averaging, summed in channel order.
void to_mono(const double* interleaved, std::size_t frames, std::size_t channels, int channel,
             std::span<double> out) {
  // A negative channel asks for the average. Adding 0.0 matters for one value: it turns -0.0 into
  // +0.0, just as the sum in the general loop does, so both paths give the same bits.
  if (channel < 0 && channels == 1) {
    // The average of one channel, as below, in a loop of its own.
    for (std::size_t i = 0; i < frames; ++i) out[i] = (0.0 + interleaved[i]) / 1.0;
    return;
  }
  for (std::size_t i = 0; i < frames; ++i) {
    // Frame i starts at i * channels: with two channels, frame 3 is at samples 6 and 7. If those
    // hold 0.5 and -0.25, the average is 0.125, and channel 1 picks -0.25.
    const double* frame = interleaved + i * channels;
    if (channel >= 0) {
      out[i] = frame[channel];
    } else {
      double sum = 0.0;
      for (std::size_t c = 0; c < channels; ++c) sum += frame[c];
      out[i] = sum / static_cast<double>(channels);
    }
  }
}

std::string channel_count_text(int channels) {
  return std::to_string(channels) + " channel" + (channels == 1 ? "" : "s");
}

// Reads through libsndfile. The checks before sf_open exist to give each kind of bad path its own
// message and exit code, which the library's single open error would not.
class FileSource final : public AudioSource {
 public:
  FileSource(const std::filesystem::path& path, std::optional<int> channel) : path_(path) {
    const std::string name = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) throw Failure(kNoInput, name + ": no such file");
    if (std::filesystem::is_directory(status))
      throw Failure(kNoInput, name + ": is a directory, not a sound file");
    if (::access(name.c_str(), R_OK) != 0)
      throw Failure(kNoInput, name + ": cannot be read: " + std::strerror(errno));
    // Only a regular file has a size to test; a pipe, for example, goes straight on to sf_open.
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 &&
        !ec)
      throw Failure(kBadData, name + ": the file is empty");
    // A failed open leaves no handle to ask, so the message below takes the error from
    // sf_strerror(nullptr).
    file_.reset(sf_open(name.c_str(), SFM_READ, &info_));
    if (!file_)
      throw Failure(kBadData,
                    name + ": not a sound file libsndfile can read (" + sf_strerror(nullptr) + ")");
    if (info_.frames <= 0) throw Failure(kBadData, name + ": the file holds no samples");
    if (info_.samplerate <= 0 || info_.channels <= 0)
      throw Failure(kBadData, name + ": the file gives no sample rate or no channels");
    if (channel && *channel > info_.channels)
      throw Failure(kBadData, name + ": has " + channel_count_text(info_.channels) +
                                  ", there is no channel " + std::to_string(*channel));
    // The caller counts channels from 1 and to_mono from 0: channel 2 becomes index 1. Without a
    // choice channel_ stays at -1, which means the average.
    if (channel) channel_ = *channel - 1;
  }

  double sample_rate() const override { return info_.samplerate; }
  std::optional<std::int64_t> length() const override {
    // libsndfile gives the largest count when it cannot tell the length.
    if (info_.frames >= SF_COUNT_MAX) return std::nullopt;
    return info_.frames;
  }
  int channels() const override { return info_.channels; }
  std::string description() const override { return path_.string(); }

 protected:
  std::size_t read_samples(std::span<double> out) override {
    const auto channels = static_cast<std::size_t>(info_.channels);
    // The buffer must hold every channel of each frame asked for: 512 mono samples from a stereo
    // file need 1024 values. It is a member so that its storage is reused by the next block.
    interleaved_.resize(out.size() * channels);
    const sf_count_t got =
        sf_readf_double(file_.get(), interleaved_.data(), static_cast<sf_count_t>(out.size()));
    // A short count is either the end of the file or a failure, and only the handle's error state
    // tells them apart. At a plain end the frames that were read are still delivered.
    if (got < static_cast<sf_count_t>(out.size())) {
      const int error = sf_error(file_.get());
      if (error == SF_ERR_SYSTEM)
        throw Failure(kIoError, path_.string() + ": reading failed: " + sf_strerror(file_.get()));
      if (error != SF_ERR_NO_ERROR)
        throw Failure(kBadData,
                      path_.string() + ": the file is damaged: " + sf_strerror(file_.get()));
    }
    // A negative count would become a huge size when cast to unsigned, so it is taken as 0.
    const auto frames = static_cast<std::size_t>(got < 0 ? 0 : got);
    to_mono(interleaved_.data(), frames, channels, channel_, out);
    return frames;
  }

 private:
  std::filesystem::path path_;
  SF_INFO info_{};
  struct Close {
    void operator()(SNDFILE* f) const { sf_close(f); }
  };
  // Closed also when the constructor gives up on the file.
  std::unique_ptr<SNDFILE, Close> file_;
  int channel_ = -1;
  std::vector<double> interleaved_;
};

// Holds the whole interleaved sound and walks through it by frames.
class MemorySource final : public AudioSource {
 public:
  MemorySource(std::vector<double> interleaved, int channels, double sample_rate,
               std::optional<int> channel, std::string description)
      : samples_(std::move(interleaved)),
        channels_(channels),
        sample_rate_(sample_rate),
        description_(std::move(description)) {
    // The test for fewer than one channel comes first because the remainder would otherwise divide
    // by zero. Seven samples in two channels are refused; an empty vector passes here and is
    // caught by the next check.
    if (channels_ < 1 || samples_.size() % static_cast<std::size_t>(channels_) != 0)
      throw Failure(kBadData, description_ + ": the samples do not make whole frames of " +
                                  channel_count_text(channels_));
    if (samples_.empty()) throw Failure(kBadData, description_ + ": holds no samples");
    if (const std::string problem = sample_rate_problem(sample_rate_); !problem.empty())
      throw Failure(kBadData, description_ + ": " + problem);
    if (channel && *channel > channels_)
      throw Failure(kBadData, description_ + ": has " + channel_count_text(channels_) +
                                  ", there is no channel " + std::to_string(*channel));
    if (channel) channel_ = *channel - 1;
  }

  double sample_rate() const override { return sample_rate_; }
  std::optional<std::int64_t> length() const override {
    return static_cast<std::int64_t>(samples_.size()) / channels_;
  }
  int channels() const override { return channels_; }
  std::string description() const override { return description_; }

 protected:
  std::size_t read_samples(std::span<double> out) override {
    const auto channels = static_cast<std::size_t>(channels_);
    // position_ never passes the number of frames, so the unsigned subtraction cannot wrap. With
    // 10 samples in 2 channels and 3 frames read, 5 - 3 leaves 2 frames, however large out is; at
    // the end it gives 0.
    const std::size_t frames = std::min(out.size(), samples_.size() / channels - position_);
    to_mono(samples_.data() + position_ * channels, frames, channels, channel_, out);
    position_ += frames;
    return frames;
  }

 private:
  std::vector<double> samples_;
  int channels_;
  double sample_rate_;
  std::string description_;
  int channel_ = -1;
  std::size_t position_ = 0;  // frames read
};

// The demo is one channel already, so its samples are copied without to_mono.
class DemoSource final : public AudioSource {
 public:
  DemoSource() : samples_(demo_sound()) {}
  double sample_rate() const override { return kDemoSampleRate; }
  std::optional<std::int64_t> length() const override {
    return static_cast<std::int64_t>(samples_.size());
  }
  int channels() const override { return 1; }
  std::string description() const override { return "demo (built-in)"; }

 protected:
  std::size_t read_samples(std::span<double> out) override {
    const std::size_t n = std::min(out.size(), samples_.size() - position_);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(position_), n, out.begin());
    position_ += n;
    return n;
  }

 private:
  std::vector<double> samples_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> AudioSource::open_file(const std::filesystem::path& path,
                                                    std::optional<int> channel) {
  return std::make_unique<FileSource>(path, channel);
}

std::unique_ptr<AudioSource> AudioSource::from_samples(std::vector<double> interleaved,
                                                       int channels, double sample_rate,
                                                       std::optional<int> channel,
                                                       std::string description) {
  return std::make_unique<MemorySource>(std::move(interleaved), channels, sample_rate, channel,
                                        std::move(description));
}

std::unique_ptr<AudioSource> AudioSource::demo() { return std::make_unique<DemoSource>(); }

std::size_t AudioSource::read(std::span<double> out) {
  const std::size_t n = read_samples(out);
  // Counted after mixing: a NaN in a channel that was not picked goes unnoticed, and one in any
  // averaged channel counts once for its frame. The values themselves are passed on unchanged.
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(out[i])) ++non_finite_;
  return n;
}

std::vector<std::string> sound_extensions() {
  std::vector<std::string> extensions;
  int count = 0;
  // These queries concern the library rather than an open file, hence the null handle.
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO format{};
    format.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format) != 0 || !format.extension)
      continue;
    extensions.emplace_back(format.extension);
  }
  // Names that libsndfile reads under another format's extension.
  for (const char* also : {"aif", "aifc", "oga", "opus", "snd", "mp3"})
    extensions.emplace_back(also);
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (std::string& e : extensions)
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The order serves twice: unique removes only neighbouring duplicates, and sound_files looks
  // extensions up by binary search.
  std::sort(extensions.begin(), extensions.end());
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  return extensions;
}

std::vector<FoundSound> sound_files(const std::filesystem::path& folder, bool recursive) {
  namespace fs = std::filesystem;
  const std::vector<std::string> extensions = sound_extensions();
  const auto is_sound = [&](const fs::path& p) {
    std::string e = p.extension().string();
    // extension() keeps its dot, so fewer than two characters means there is nothing after it.
    // "Take1.WAV" gives ".WAV" and is looked up as "wav".
    if (e.size() < 2) return false;
    e = e.substr(1);
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::binary_search(extensions.begin(), extensions.end(), e);
  };
  const auto hidden = [](const fs::path& p) {
    const std::string n = p.filename().string();
    return !n.empty() && n[0] == '.';
  };
  std::vector<FoundSound> found;
  std::error_code ec;
  const auto take = [&](const fs::directory_entry& entry) {
    // An error code of its own, so an entry that cannot be examined is skipped and does not end
    // the walk through ec.
    std::error_code e;
    if (!entry.is_regular_file(e) || hidden(entry.path()) || !is_sound(entry.path())) return;
    // For folder "set", "set/spk1/001.wav" gets the name "spk1/001". Files that differ only in
    // extension are both kept, under the same name.
    fs::path below = entry.path().lexically_relative(folder);
    below.replace_extension();
    found.push_back({entry.path(), below.generic_string()});
  };
  if (recursive) {
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec),
        end;
    for (; !ec && it != end; it.increment(ec)) {
      if (hidden(it->path())) {
        // Must come before the increment, which would otherwise step into the hidden folder. ec is
        // then cleared so that a failed look at a hidden entry does not stop the loop.
        if (it->is_directory(ec)) it.disable_recursion_pending();
        ec.clear();
        continue;
      }
      take(*it);
    }
  } else {
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) take(*it);
  }
  // An error partway through the walk also ends here, so a partial list is never returned.
  if (ec) throw Failure(kNoInput, folder.string() + ": the folder cannot be read: " + ec.message());
  if (found.empty())
    throw Failure(kNoInput, folder.string() + ": is a directory with no sound file in it" +
                                (recursive ? " or below it" : " (-r looks in its subfolders too)"));
  // Directory iteration has no specified order. Names compare character by character, so "take10"
  // comes before "take2".
  std::sort(found.begin(), found.end(),
            [](const FoundSound& a, const FoundSound& b) { return a.name < b.name; });
  return found;
}

}  // namespace kiv::tool::analysis
