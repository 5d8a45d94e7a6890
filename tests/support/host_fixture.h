// Test support: a host over the built package, a recorder of outlet
// traffic and a rig that runs one signal object inside a container.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace kiv::test {

inline std::filesystem::path package_dir() { return KIV_PACKAGE_DIR; }

// A class name as a test name ("kiv.flux~" gives "kiv_flux_tilde"), for
// the suites that run every class of the registry.
inline std::string class_test_name(std::string_view class_name) {
  std::string name;
  for (char c : class_name)
    name += c == '~'                                      ? "_tilde"
            : std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                          : "_";
  return name;
}

// A host over the built package, quiet on stderr; the console is still kept.
class HostTest : public ::testing::Test {
 protected:
  HostTest() : host(package_dir()) { host.set_echo(false); }
  explicit HostTest(const std::filesystem::path& package) : host(package) { host.set_echo(false); }

  // Console lines of one kind.
  std::vector<std::string> console_texts(host::ConsoleLine::Kind kind) const;
  std::vector<std::string> errors() const { return console_texts(host::ConsoleLine::Kind::kError); }

  host::Host host;
};

// Records every message an object sends, in order.
struct Recorder {
  std::vector<host::Message> messages;
  void attach(host::Host& h, t_object* object);
  // The atoms of message i as doubles (symbols read as 0).
  std::vector<double> numbers(std::size_t i) const;
};

// One signal object in a DSP chain, inside a container of the given sizes
// (or outside any when fft_size is 0), with the given inlets connected.
class SpectralRig {
 public:
  struct Options {
    std::int32_t fft_size = 8;
    std::int32_t hop_size = 8;
    double sample_rate = 8.0;
    std::vector<bool> connected = {true, false};
    std::int32_t vector_size = 64;  // outside a container
  };
  SpectralRig(host::Host& h, const std::string& box_text, Options options);
  SpectralRig(host::Host& h, const std::string& box_text) : SpectralRig(h, box_text, Options{}) {}

  t_object* object() const { return object_; }
  host::DspChain& chain() { return *chain_; }
  host::Container* container() { return container_.get(); }

  // Runs one frame of left.size() values (right, if given, goes to inlet 1);
  // returns output vector 0, or all outputs with run_all.
  std::vector<double> run(const std::vector<double>& left, const std::vector<double>& right = {});
  std::vector<std::vector<double>> run_all(const std::vector<double>& left,
                                           const std::vector<double>& right = {});
  // Audio off and on again.
  void restart();

 private:
  host::Host& host_;
  std::unique_ptr<host::Container> container_;
  t_object* object_ = nullptr;
  std::unique_ptr<host::DspChain> chain_;
};

}  // namespace kiv::test
