// Test support for the list-producing signal objects: one object in a
// container whose lists are recorded, a frame at a time.
#pragma once

#include <string>
#include <vector>

#include "host_fixture.h"

namespace kiv::test {

class ListRig {
 public:
  ListRig(host::Host& h, const std::string& box_text, SpectralRig::Options options)
      : host_(h), rig_(h, box_text, std::move(options)) {
    recorder.attach(h, rig_.object());
  }

  t_object* object() const { return rig_.object(); }
  SpectralRig& rig() { return rig_; }

  // Runs one frame, then the scheduler; returns the one list it sent.
  std::vector<double> frame(const std::vector<double>& left,
                            const std::vector<double>& right = {}) {
    const std::size_t before = recorder.messages.size();
    rig_.run(left, right);
    host_.run_clocks();
    if (recorder.messages.size() != before + 1) {
      ADD_FAILURE() << "expected one list, got " << recorder.messages.size() - before;
      return {};
    }
    const host::Message& m = recorder.messages.back();
    EXPECT_EQ(m.selector, "list");
    EXPECT_EQ(m.outlet, 0);
    for (const t_atom& a : m.atoms) EXPECT_EQ(a.a_type, A_FLOAT);
    return recorder.numbers(recorder.messages.size() - 1);
  }

  // Sends a message to the object, e.g. "peaks 8".
  void send(const std::string& text) { EXPECT_TRUE(host_.send_text(rig_.object(), text)) << text; }

  Recorder recorder;

 private:
  host::Host& host_;
  SpectralRig rig_;
};

// A frame of n zeros with the given bins set.
inline std::vector<double> bins(std::size_t n,
                                std::initializer_list<std::pair<std::size_t, double>> set) {
  std::vector<double> v(n, 0.0);
  for (const auto& [k, value] : set) v.at(k) = value;
  return v;
}

}  // namespace kiv::test
