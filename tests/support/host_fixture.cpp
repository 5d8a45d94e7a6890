/*
 * Runs objects in the test host and collects what they produce: console lines, messages and signal
 * frames. A rig builds its container first, then the object inside it, then the chain, and starts
 * the chain at once, so a frame can be run right after construction. Each frame is copied into the
 * chain's input vectors, processed by one tick and copied out again. Failures to create the object
 * or run a frame are thrown, which fails the test.
 */
#include "host_fixture.h"

namespace kiv::test {

std::vector<std::string> HostTest::console_texts(host::ConsoleLine::Kind kind) const {
  std::vector<std::string> out;
  for (const auto& line : host.console())
    if (line.kind == kind) out.push_back(line.text);
  return out;
}

void Recorder::attach(host::Host& h, t_object* object) {
  // The sink holds this recorder's address, so the recorder must stay in place and alive while the
  // object can still send.
  h.set_sink(object, [this](t_object*, const host::MessageView& m) { messages.emplace_back(m); });
}

std::vector<double> Recorder::numbers(std::size_t i) const {
  std::vector<double> out;
  // at() throws when message i was never received.
  for (const t_atom& a : messages.at(i).atoms) out.push_back(atom_getfloat(&a));
  return out;
}

SpectralRig::SpectralRig(host::Host& h, const std::string& box_text, Options options) : host_(h) {
  // Without a container the pointer stays null, and both the object and the chain are then created
  // outside one.
  if (options.fft_size > 0)
    container_ = std::make_unique<host::Container>(options.fft_size, options.hop_size);
  object_ = h.create(box_text, container_.get());
  if (!object_) throw std::runtime_error("could not create " + box_text);
  chain_ =
      std::make_unique<host::DspChain>(options.sample_rate, container_.get(), options.vector_size);
  chain_->add(object_, options.connected);
  chain_->start();
}

std::vector<std::vector<double>> SpectralRig::run_all(const std::vector<double>& left,
                                                      const std::vector<double>& right) {
  const auto n = static_cast<std::int32_t>(left.size());
  if (chain_->signal_inlets(0) > 0)
    std::copy(left.begin(), left.end(), chain_->input(0, 0).begin());
  // An empty right leaves the second input vector as it is; nothing here clears it between frames.
  if (!right.empty() && chain_->signal_inlets(0) > 1)
    std::copy(right.begin(), right.end(), chain_->input(0, 1).begin());
  if (!chain_->tick(n)) throw std::runtime_error("frame refused");
  std::vector<std::vector<double>> outs;
  for (int o = 0; o < chain_->signal_outlets(0); ++o) {
    auto v = chain_->output(0, o);
    // Copies only the first n values, the length of this frame.
    outs.emplace_back(v.begin(), v.begin() + n);
  }
  return outs;
}

std::vector<double> SpectralRig::run(const std::vector<double>& left,
                                     const std::vector<double>& right) {
  auto outs = run_all(left, right);
  return outs.empty() ? std::vector<double>{} : outs[0];
}

void SpectralRig::restart() {
  chain_->stop();
  chain_->start();
}

}  // namespace kiv::test
