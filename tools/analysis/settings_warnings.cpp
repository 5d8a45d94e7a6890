#include "tools/analysis/settings_warnings.h"

#include <cstdio>

#include "tools/analysis/objects.h"

namespace kiv::tool::analysis {

namespace {

// A ratio of two small integers in its shortest decimal form (0.5, 1.333333).
std::string ratio_text(int numerator, int denominator) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(numerator) / denominator);
  return text;
}

std::string rolloff_warning(const AnalysisSettings& settings) {
  const int overlap = settings.overlap;
  const std::string at = "--overlap " + std::to_string(overlap);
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

std::vector<std::string> settings_warnings(const AnalysisSettings& settings) {
  std::vector<std::string> lines;
  for (const ObjectSpec& spec : settings.objects)
    if (class_of_box(spec.box).name == "kiv.rolloff~") {
      if (std::string line = rolloff_warning(settings); !line.empty())
        lines.push_back(std::move(line));
      break;
    }
  return lines;
}

}  // namespace kiv::tool::analysis
