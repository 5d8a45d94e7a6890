// The commands of the kiv program. Each returns the program's exit code or
// throws Failure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis.h"

namespace kiv::tool {

struct AnalyzeOptions {
  std::vector<std::string> files;  // none: the demo sound
  std::string output;              // -o FILE ("-" for standard output)
  std::string dir;                 // -d DIR
  std::string format;              // "csv", "json" or empty (from the output's extension)
  std::string plot;                // FILE.png, FILE.svg, or "png"/"svg" for one per input
  std::int32_t fft_size = 1024;
  std::int32_t overlap = 4;
  std::string window = "hann";
  std::string input = "reim";
  std::optional<int> channel;
  bool spectrum = false;
  bool force = false;
  bool quiet = false;
  int jobs = 0;  // 0: one per core
  std::vector<ObjectSpec> objects;
  std::string package;
};
int run_analyze(const AnalyzeOptions& options);

struct FramesOptions {
  std::string class_name;
  std::vector<std::string> box_args;
  std::vector<std::string> messages;
  double sample_rate = 0.0;
  std::int32_t fft_size = 0;
  std::optional<std::int32_t> hop_size;
  std::string input = "amp";
  std::string package;
};
int run_frames(const FramesOptions& options);

struct SendOptions {
  std::string class_name;
  std::vector<std::string> box_args;
  std::vector<std::string> messages;
  std::optional<std::vector<std::string>> atoms;  // the atoms after "--"
  bool ints = false;
  std::string package;
};
int run_send(const SendOptions& options);

struct InfoOptions {
  std::string class_name;  // empty: every class
  std::string package;
};
int run_info(const InfoOptions& options);

}  // namespace kiv::tool
