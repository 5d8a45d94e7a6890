// libFuzzer target for the signal objects of the registry: spectra of any values
// (negative, not-a-number, infinite, raw bit patterns) and of any length
// from 0 to the FFT size, attribute messages between frames, DSP restarts
// with new sizes and connections, objects set up outside any container,
// objects replaced, and failed allocations. After every frame the signals
// and lists the objects gave are checked against what every frame must
// give; after every input, that nothing was left behind.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host.h"
#include "registry/classes.h"

namespace {

using kiv::fuzz::fail;
using kiv::fuzz::Input;
using kiv::host::Container;
using kiv::host::DspChain;
using kiv::host::Host;
using kiv::host::Message;
using kiv::host::MessageView;

// What a class's output must look like, from its row of the registry and
// what it registers with the host.
enum class Kind { kFrameValue, kPerBin, kList };

struct SignalClass {
  std::string name;
  Kind kind = Kind::kFrameValue;
  kiv::registry::ColumnCount columns = kiv::registry::ColumnCount::kOutlets;
  std::vector<std::string> attributes;
  // A list's length: from min_count to max_count, even for peak pairs.
  std::size_t min_count = 0, max_count = 0;
  int max_atoms = 4;  // atoms of an attribute message: beyond an array attribute's room
};

Host* g_host = nullptr;
std::vector<SignalClass> g_classes;

SignalClass signal_class(const kiv::registry::ClassEntry& e, const kiv::host::ClassInfo& info) {
  using kiv::registry::ColumnCount;
  SignalClass c;
  c.name = e.name;
  c.kind = e.output == kiv::registry::ClassOutput::kPerBin ? Kind::kPerBin
           : e.output == kiv::registry::ClassOutput::kList ? Kind::kList
                                                           : Kind::kFrameValue;
  c.columns = e.analysis.columns;
  for (const auto& a : e.attributes) c.attributes.emplace_back(a.name);
  const kiv::host::AttributeInfo* sized = nullptr;  // the array of band edges
  for (const auto& a : info.attributes)
    if (a.name == e.analysis.attribute) sized = &a;
  for (const auto& a : info.attributes)
    if (a.is_array) c.max_atoms = a.max_count + 8;
  // The range of a count attribute, as an object clips what it is set to.
  const auto clipped = [&](double value) {
    t_object* x = g_host->create(c.name, nullptr);
    if (!x) fail("a signal object could not be created");
    const t_atom atom = kiv::host::make_float(value);
    g_host->set_attribute(x, e.analysis.attribute, std::span<const t_atom>(&atom, 1));
    const auto atoms = g_host->get_attribute(x, e.analysis.attribute);
    g_host->destroy(x);
    if (atoms.empty()) fail("a count attribute without a value");
    const t_atom& a = atoms.front();
    return static_cast<std::size_t>(a.a_type == A_LONG ? static_cast<double>(a.a_w.w_long)
                                                       : a.a_w.w_float);
  };
  switch (c.columns) {
    case ColumnCount::kPeakPairs:
      c.min_count = 2;
      c.max_count = 2 * clipped(1e9);
      break;
    case ColumnCount::kAttributeValue:
      c.min_count = clipped(-1e9);
      c.max_count = clipped(1e9);
      break;
    case ColumnCount::kAttributeGaps:
      if (!sized) fail("a band edge attribute missing");
      c.min_count = 1;
      c.max_count = static_cast<std::size_t>(sized->max_count) - 1;
      break;
    case ColumnCount::kFixed:
      c.min_count = c.max_count = static_cast<std::size_t>(e.analysis.count);
      break;
    default:
      break;
  }
  return c;
}

const double kSampleRates[] = {8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 1.0};

// One object and what the harness knows of it.
struct Member {
  int cls = 0;
  t_object* object = nullptr;
  std::vector<bool> connected;
  std::vector<Message> out;
};

class Run {
 public:
  explicit Run(Input& in) : in_(in) {}

  void start(std::int32_t fft_size, std::int32_t hop_size, double sample_rate) {
    container_ = std::make_unique<Container>(fft_size, hop_size);
    for (int c = 0; c < static_cast<int>(g_classes.size()); ++c) {
      members_.push_back(std::make_unique<Member>());
      members_.back()->cls = c;
      create(*members_.back(), container_.get());
    }
    new_chain(sample_rate);
  }

  void step() {
    switch (in_.byte() % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        frame(*chain_, sample_rate_);
        break;
      case 4:
      case 5:
        if (Member& m = *members_[in_.byte() % members_.size()]; m.object) attribute_message(m);
        break;
      case 6:
        restart();
        break;
      case 7:
        outside();
        break;
      case 8:
        if (Member& m = *members_[in_.byte() % members_.size()]; m.object) replace(m);
        break;
      default:
        break;
    }
  }

  void finish() {
    chain_.reset();
    for (auto& m : members_) g_host->destroy(m->object);
    members_.clear();
    container_.reset();
  }

 private:
  // Creates the member's object with box settings read from the input. A
  // creation refused for a failed allocation is tried once more.
  void create(Member& m, const Container* inside) {
    const SignalClass& c = g_classes[static_cast<std::size_t>(m.cls)];
    std::string box = c.name;
    if (!c.attributes.empty()) {
      const int settings = in_.byte() % 3;
      for (int i = 0; i < settings; ++i) {
        box += " @" + c.attributes[in_.byte() % c.attributes.size()];
        for (const t_atom& a : in_.atoms(1 + in_.byte() % 2)) box += " " + kiv::host::atom_text(a);
      }
    }
    m.object = g_host->create(box, inside);
    if (!m.object) {
      g_host->fail_allocation(0);
      m.object = g_host->create(box, inside);
    }
    if (!m.object) fail("a signal object could not be created");
    m.out.clear();
    g_host->set_sink(m.object,
                     [&m](t_object*, const MessageView& msg) { m.out.emplace_back(msg); });
  }

  std::vector<bool> connections() {
    const int bits = in_.byte() % 4;
    return {(bits & 1) != 0, (bits & 2) != 0};
  }

  void new_chain(double sample_rate) {
    sample_rate_ = sample_rate;
    chain_ = std::make_unique<DspChain>(sample_rate, container_.get());
    for (auto& m : members_) {
      m->connected = connections();
      chain_->add(m->object, m->connected);
    }
    chain_->start();
  }

  // The values of one frame: a short pattern repeated, the pattern scaled
  // by the bin number, or noise from a seed, whichever the input asks for.
  void fill(std::span<double> v) {
    const int mode = in_.byte() % 3;
    std::vector<double> pattern;
    const int length = 1 + in_.byte() % 8;
    for (int i = 0; i < length; ++i) pattern.push_back(in_.number());
    std::minstd_rand noise(static_cast<std::uint32_t>(in_.bits(2)));
    std::uniform_real_distribution<double> value(-1.0, 10.0);
    for (std::size_t k = 0; k < v.size(); ++k) {
      const double p = pattern[k % pattern.size()];
      v[k] = mode == 0 ? p : mode == 1 ? p * static_cast<double>(k) : value(noise);
    }
  }

  void frame(DspChain& chain, double sample_rate) {
    const std::int32_t n =
        static_cast<std::int32_t>(in_.bits(2) % static_cast<std::uint64_t>(chain.capacity() + 1));
    // Every object of a container sees the same spectrum.
    std::vector<double> spectrum[2];
    for (auto& values : spectrum) {
      values.resize(static_cast<std::size_t>(n));
      fill(values);
    }
    for (std::size_t i = 0; i < members_.size(); ++i)
      for (int inlet = 0; inlet < chain.signal_inlets(static_cast<int>(i)) && inlet < 2; ++inlet)
        std::copy(spectrum[inlet].begin(), spectrum[inlet].end(),
                  chain.input(static_cast<int>(i), inlet).begin());
    for (auto& m : members_) m->out.clear();
    if (!chain.tick(n)) fail("a frame within the vectors was refused");
    g_host->run_clocks();
    for (std::size_t i = 0; i < members_.size(); ++i)
      check(*members_[i], chain, static_cast<int>(i), n, sample_rate);
  }

  // What every frame must give, whatever went in.
  static void check(const Member& m, DspChain& chain, int index, std::int32_t n,
                    double sample_rate) {
    const SignalClass& c = g_classes[static_cast<std::size_t>(m.cls)];
    const Kind kind = c.kind;
    for (int o = 0; o < chain.signal_outlets(index); ++o) {
      const auto v = chain.output(index, o).first(static_cast<std::size_t>(n));
      for (double x : v) {
        // Frame values fill the whole vector with one value.
        if (kind == Kind::kFrameValue &&
            std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(v[0]))
          fail("a frame value that differs within its vector");
        if (kind == Kind::kPerBin && x < 0.0) fail("a negative power");
      }
    }
    if (m.out.size() > 1) fail("more than one list for one frame");
    for (const Message& msg : m.out) {
      if (msg.outlet != 0 || msg.selector != "list") fail("a list object sent something else");
      std::vector<double> v;
      for (const t_atom& a : msg.atoms) {
        if (a.a_type != A_FLOAT) fail("a list atom that is not a float");
        v.push_back(a.a_w.w_float);
      }
      const std::size_t count = v.size();
      if (kind != Kind::kList) fail("a signal object sent a list");
      if (count < c.min_count || count > c.max_count) fail("a list of a wrong length");
      if (c.columns == kiv::registry::ColumnCount::kPeakPairs) {
        if (count % 2 != 0) fail("a peak list of a wrong length");
        for (std::size_t i = 0; i < count; i += 2) {
          // A peak refined from non-finite bins has no position: its
          // frequency is not a number, as bad input gives.
          if (v[i] < 0.0 || v[i] > sample_rate * 0.5) fail("a peak beyond half the rate");
          if (!(v[i + 1] >= 0.0 && v[i + 1] <= 1.0)) fail("a peak amplitude outside 0..1");
        }
      }
      // kiv.bark~'s amplitude input reports a sum that is not above 0 as 0.
      if (c.name == "kiv.bark~" && !(m.connected.size() > 1 && m.connected[1]))
        for (double x : v)
          if (!(x >= 0.0)) fail("a Bark amplitude sum below 0 or not a number");
    }
  }

  void attribute_message(Member& m) {
    const SignalClass& c = g_classes[static_cast<std::size_t>(m.cls)];
    const std::string selector =
        c.attributes.empty() ? "bogus" : c.attributes[in_.byte() % c.attributes.size()];
    const auto atoms = in_.atoms(in_.byte() % c.max_atoms);
    g_host->send(m.object, selector, atoms);
  }

  // Audio off; the container takes new sizes (a hop of 0 now and then), and
  // audio comes on again at a new sample rate, with new connections.
  void restart() {
    chain_.reset();
    std::erase_if(members_, [](const auto& m) { return !m->object; });
    auto* pub = reinterpret_cast<t_pfftpub*>(container_->object());
    pub->x_fftsize = 16 << (in_.byte() % 7);
    pub->x_ffthop = in_.byte() % 16 == 0 ? 0 : pub->x_fftsize >> (in_.byte() % 4);
    new_chain(kSampleRates[in_.byte() % std::size(kSampleRates)]);
  }

  // A new object of some class outside any container, set up in a chain of
  // its own with a few frames; the others are set up again afterwards.
  void outside() {
    chain_->stop();
    Member m;
    m.cls = in_.byte() % static_cast<int>(g_classes.size());
    create(m, nullptr);
    {
      DspChain chain(sample_rate_, nullptr, 64);
      m.connected = connections();
      chain.add(m.object, m.connected);
      chain.start();
      const int frames = in_.byte() % 4;
      for (int f = 0; f < frames; ++f) {
        const std::int32_t n = static_cast<std::int32_t>(in_.byte() % 65);
        for (int inlet = 0; inlet < chain.signal_inlets(0); ++inlet)
          fill(chain.input(0, inlet).first(static_cast<std::size_t>(n)));
        m.out.clear();
        if (!chain.tick(n)) fail("a frame within the vectors was refused");
        g_host->run_clocks();
        // Outside a container nothing is analysed: no list goes out.
        if (!m.out.empty()) fail("a list from an object outside any container");
        check(m, chain, 0, n, sample_rate_);
      }
    }
    g_host->destroy(m.object);
    chain_->start();
  }

  // The member's object freed and a new one of its class created, added at
  // the end of the chain as members are added at the end of the list (the
  // chain keeps a dead entry where the old one was).
  void replace(Member& old) {
    chain_->stop();
    g_host->destroy(old.object);
    old.object = nullptr;
    auto m = std::make_unique<Member>();
    m->cls = old.cls;
    create(*m, container_.get());
    m->connected = connections();
    chain_->add(m->object, m->connected);
    members_.push_back(std::move(m));
    chain_->start();
  }

  Input& in_;
  std::unique_ptr<Container> container_;
  std::unique_ptr<DspChain> chain_;
  double sample_rate_ = 44100.0;
  std::vector<std::unique_ptr<Member>> members_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_host = new Host(KIV_PACKAGE_DIR);
  g_host->set_echo(false);
  for (const kiv::registry::ClassEntry& e : kiv::registry::collection()) {
    if (e.kind != kiv::registry::ClassKind::kSignal) continue;
    if (!g_host->load(e.name)) fail("a plug-in did not load");
    const auto info = g_host->class_info(e.name);
    if (!info) fail("a class without its description");
    g_classes.push_back(signal_class(e, *info));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  {
    Run run(in);
    const std::int32_t fft_size = 16 << (in.byte() % 7);
    run.start(fft_size, fft_size >> (in.byte() % 4), kSampleRates[in.byte() % 7]);
    for (int step = 0; step < 48 && !in.empty(); ++step) {
      const bool failing = in.byte() % 16 == 0;
      if (failing) g_host->fail_allocation(1 + in.byte() % 4);
      run.step();
      g_host->fail_allocation(0);
    }
    run.finish();
  }
  if (g_host->live_objects() != 0) fail("objects left behind");
  if (g_host->live_blocks() != 0) fail("memory blocks left behind");
  g_host->clear_console();
  return 0;
}
