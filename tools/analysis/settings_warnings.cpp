/*
 * Turns the settings of a run into sentences for the user about columns that do not read as their
 * names suggest. One function needs the settings alone, so its lines can be said before a sound is
 * opened; the other also needs a sample rate and so belongs to one sound. Both find an object's
 * class from its box text and return bare lines, none when there is nothing to say; the caller
 * adds the prefix.
 */
#include "tools/analysis/settings_warnings.h"

#include <cstdio>
#include <cstdlib>

#include "tools/analysis/objects.h"
#include "tools/text.h"

namespace kiv::tool::analysis {

namespace {

// A ratio of two small integers in its shortest decimal form (0.5, 1.333333).
std::string ratio_text(int numerator, int denominator) {
  char text[32];
  // The cast comes before the division, so 2 over 4 gives 0.5 and not the integer 0.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(numerator) / denominator);
  return text;
}

std::string rolloff_warning(const AnalysisSettings& settings) {
  const int overlap = settings.overlap;
  const std::string at = "--overlap " + std::to_string(overlap);
  // With amplitudes a line comes back even at an overlap of 2, because the column still sums
  // magnitudes; at 8 it adds the factor 2/8, 0.25.
  if (settings.input == host::SpectralInput::kAmplitude) {
    std::string line =
        "kiv.rolloff~ with --input amp sums the magnitudes, not the power, and gives its "
        "frequency in Hz at an overlap of 2 only";
    if (overlap != 2)
      line += ": at " + at + " its rolloff column reads " + ratio_text(2, overlap) +
              " times the frequency (2/" + std::to_string(overlap) + ")";
    return line;
  }
  if (overlap == 4) return {};
  return "kiv.rolloff~ gives its frequency in Hz at an overlap of 4 only (it divides the rolloff "
         "bin by the overlap): at " +
         at + " its rolloff column reads " + ratio_text(4, overlap) + " times the frequency (4/" +
         std::to_string(overlap) + ")";
}

}  // namespace

std::vector<std::string> settings_warnings(const AnalysisSettings& settings, bool objects_given) {
  std::vector<std::string> lines;
  for (const ObjectSpec& spec : settings.objects)
    if (class_of_box(spec.box).name == "kiv.rolloff~") {
      if (std::string line = rolloff_warning(settings); !line.empty())
        lines.push_back(std::move(line));
      // The line depends on the settings alone, so a second box of the class would only repeat it.
      break;
    }
  if (objects_given && !settings.spectrum)
    for (const ObjectSpec& spec : settings.objects) {
      const registry::ClassEntry& entry = class_of_box(spec.box);
      if (entry.analysis.columns != registry::ColumnCount::kBins) continue;
      lines.push_back(std::string(entry.name) +
                      " writes its columns with --spectrum only: without it, it adds nothing to "
                      "the table");
      break;
    }
  return lines;
}

std::vector<std::string> sample_rate_warnings(const AnalysisSettings& settings,
                                              double sample_rate) {
  std::vector<std::string> lines;
  const double nyquist = sample_rate / 2.0;
  for (const ObjectSpec& spec : settings.objects) {
    if (class_of_box(spec.box).name != "kiv.flatness~") continue;
    std::string above;
    for (const std::string& message : spec.messages) {
      const auto words = split_tokens(message, false);
      // "freq" with one value makes one band up to half the sample rate.
      if (words.size() < 3 || words[0] != "freq") continue;
      for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string word(words[i]);
        char* end = nullptr;
        const double hz = std::strtod(word.c_str(), &end);
        // The word counts only if strtod used it up: "100x" is passed over. At 44100 Hz, "freq 100
        // 22050 30000" gives "22050, 30000", since an edge equal to half the rate counts too.
        if (end == word.c_str() + word.size() && hz >= nyquist)
          above += (above.empty() ? "" : ", ") + word;
      }
    }
    if (!above.empty())
      lines.push_back("kiv.flatness~'s band edges " + above +
                      " Hz lie at or above half the sample rate (" +
                      ratio_text(static_cast<int>(sample_rate), 2) +
                      " Hz): the object takes them as the frame's last bin");
  }
  return lines;
}

}  // namespace kiv::tool::analysis
