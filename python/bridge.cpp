/*
 * Turns the module's plain requests into the tool library's options, runs its analysis or one of
 * its runners, and copies the results into plain replies. In analyze the settings are prepared
 * first, then a source is chosen, and the rows flow through a sink into a Table whose block the
 * caller later takes with release. frames and send each keep one runner for the whole call and
 * read its outputs and console after every step. No lock is taken here: core.cpp holds the host's
 * lock around analyze, check, frames, send and info. Failures leave as exceptions, and the partly
 * filled reply is lost with them.
 */
#include "bridge.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>

#include "host.h"
#include "pfft.h"
#include "registry/classes.h"
#include "tools/analysis/audio.h"
#include "tools/cli/commands.h"
#include "tools/failure.h"
#include "tools/output/output.h"
#include "tools/output/table.h"
#include "tools/package/package.h"

namespace kiv::python {

namespace kt = kiv::tool;

namespace {

// Shared by check and analyze, so both judge the same settings. force is no part of Settings;
// analyze sets it afterwards.
kt::cli::AnalyzeOptions options_of(const Settings& s) {
  kt::cli::AnalyzeOptions o;
  o.fft_size = s.fft;
  o.pitch_fft_size = s.pitch_fft;
  o.overlap = s.overlap;
  o.window = s.window;
  o.input = s.input;
  o.channel = s.channel;
  o.spectrum = s.spectrum;
  o.package = s.package;
  o.threads = s.threads;
  o.quiet = true;
  for (const auto& [box, messages] : s.objects)
    o.objects.push_back(kt::analysis::ObjectSpec{box, messages});
  return o;
}

// A source that lets the caller stop the analysis between blocks.
class StoppableSource final : public kt::analysis::AudioSource {
 public:
  StoppableSource(std::unique_ptr<AudioSource> inner, std::function<void()> check)
      : inner_(std::move(inner)), check_(std::move(check)) {}
  double sample_rate() const override { return inner_->sample_rate(); }
  std::optional<std::int64_t> length() const override { return inner_->length(); }
  int channels() const override { return inner_->channels(); }
  std::string description() const override { return inner_->description(); }

 protected:
  // The check comes before the read, so a throw leaves this block unread. inner_ is read through
  // its public read, since C++ bars a derived class from calling a protected member through a
  // pointer to the base.
  std::size_t read_samples(std::span<double> out) override {
    check_();
    return inner_->read(out);
  }

 private:
  std::unique_ptr<AudioSource> inner_;
  std::function<void()> check_;
};

}  // namespace

Table::~Table() { std::free(data_); }

Table::Table(Table&& other) noexcept
    : data_(other.data_),
      columns_(other.columns_),
      frames_(other.frames_),
      capacity_(other.capacity_) {
  // Both objects would otherwise free the same block.
  other.data_ = nullptr;
  other.columns_ = other.frames_ = other.capacity_ = 0;
}

// For a table without rows: a later change of columns_ would make grow move columns the old block
// never had. columns_ is set first because grow sizes the block by it, and at least one frame is
// asked for so that the size is not zero.
void Table::reserve(std::size_t columns, std::size_t frames) {
  columns_ = columns;
  grow(std::max<std::size_t>(frames, 1));
}

// Column c starts at c × capacity. realloc of a large block remaps its
// pages rather than copying them; the columns are then moved apart, last
// first, in place.
void Table::grow(std::size_t capacity) {
  // Also keeps the division below from dividing by zero.
  if (columns_ == 0) return;
  // Tested by division, as the product itself could wrap round and give a block far too small.
  if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(double) / columns_)
    throw std::bad_alloc();
  // Held apart from data_ until it is known to be good: when realloc fails the old block is still
  // valid, and the destructor must free it.
  auto* grown = static_cast<double*>(std::realloc(data_, capacity * columns_ * sizeof(double)));
  if (!grown) throw std::bad_alloc();
  data_ = grown;
  // With 3 full columns growing from 1024 to 2560 frames, column 2 goes from 2048 to 5120, then
  // column 1 from 1024 to 2560. The other order would write column 1 over part of column 2. Column
  // 0 stays put. capacity must not be below capacity_, or this order is the wrong one.
  for (std::size_t c = columns_; c-- > 1;)
    std::memmove(data_ + c * capacity, data_ + c * capacity_, frames_ * sizeof(double));
  capacity_ = capacity;
}

void Table::add_row(const double* values, const std::uint8_t* present, std::size_t columns) {
  if (columns_ == 0) reserve(columns, 1024);
  // Growing by half keeps the moves few on long sounds, and the added 1024 gets small tables
  // going: 1024, 2560, 4864.
  if (frames_ == capacity_) grow(capacity_ + capacity_ / 2 + 1024);
  // Cells beyond the table's width are dropped, and a row that is too short is filled up with NaN.
  const std::size_t n = std::min(columns, columns_);
  for (std::size_t c = 0; c < n; ++c)
    data_[c * capacity_ + frames_] =
        present[c] ? values[c] : std::numeric_limits<double>::quiet_NaN();
  for (std::size_t c = n; c < columns_; ++c)
    data_[c * capacity_ + frames_] = std::numeric_limits<double>::quiet_NaN();
  ++frames_;
}

double* Table::release() {
  if (data_ && frames_ < capacity_) {
    // Columns move down here, so the first goes first: with 1000 frames in room for 1024, column 1
    // goes from 1024 to 1000, then column 2 from 2048 to 2000.
    for (std::size_t c = 1; c < columns_; ++c)
      std::memmove(data_ + c * frames_, data_ + c * capacity_, frames_ * sizeof(double));
    // Never zero bytes, for which realloc may free the block and return null.
    const std::size_t size = std::max<std::size_t>(frames_ * columns_, 1) * sizeof(double);
    // If shrinking fails the old block is kept; its cells are already packed, so it is merely
    // larger than needed.
    if (auto* packed = static_cast<double*>(std::realloc(data_, size))) data_ = packed;
    capacity_ = frames_;
  }
  double* data = data_;
  data_ = nullptr;
  return data;
}

void use_module_files() { kt::output::set_temporary_files({".kiv-py-", true}); }

std::vector<std::string> check(const Settings& settings) {
  return kt::cli::prepare_analyze(options_of(settings)).remarks;
}

AnalyzeReply analyze(AnalyzeRequest request) {
  kt::cli::AnalyzeOptions o = options_of(request.settings);
  o.force = request.force;

  AnalyzeReply reply;
  // Comes before any source is opened, so bad settings fail without touching the sound.
  const kt::cli::AnalyzeContext context = kt::cli::prepare_analyze(o);
  std::unique_ptr<kt::analysis::AudioSource> source;
  kt::cli::AnalyzeJob job;
  if (request.path) {
    source = kt::analysis::AudioSource::open_file(*request.path, o.channel);
    job.file = std::filesystem::path(*request.path);  // never replaced by an output
    job.name = std::filesystem::path(*request.path).stem().string();
    // A path ending in a slash has an empty stem.
    if (job.name.empty()) job.name = *request.path;
  } else if (request.samples) {
    source = kt::analysis::AudioSource::from_samples(std::move(*request.samples), request.channels,
                                                     request.sample_rate, o.channel, "array");
    job.name = "array";
  } else {
    source = kt::analysis::AudioSource::demo();
    job.name = "demo";
  }
  if (request.output) {
    job.data = std::filesystem::path(*request.output);
    job.format = request.format;
  }
  if (request.between_blocks)
    source = std::make_unique<StoppableSource>(std::move(source), request.between_blocks);
  kt::cli::RowSink sink;
  if (request.collect) {
    // Room for the frames the sound's length gives.
    const std::optional<std::int64_t> length = source->length();
    // 0 when the length is unknown; the sink then falls back to room for 1024 frames.
    const std::int64_t expected =
        length ? host::Pfft::frame_count(*length, context.settings.hop_size()) : 0;
    sink = [&reply, expected](std::span<const double> values,
                              std::span<const std::uint8_t> present) {
      // The width is known only once the first row arrives. Room is the larger of the expected
      // count and 1024, so 300 expected frames get 1024 and 5000 get 5000; add_row grows the table
      // if more come.
      if (reply.table.columns() == 0)
        reply.table.reserve(values.size(),
                            static_cast<std::size_t>(std::max<std::int64_t>(expected, 1024)));
      reply.table.add_row(values.data(), present.data(), values.size());
    };
  }
  const kt::cli::AnalyzeOutcome outcome =
      kt::cli::analyze_source(*source, job, context, false, sink);
  reply.columns = outcome.columns;
  reply.metadata_json = kt::output::metadata_json(outcome.metadata);
  reply.frames = outcome.metadata.frames;
  reply.remarks = context.remarks;
  reply.remarks.insert(reply.remarks.end(), outcome.remarks.begin(), outcome.remarks.end());
  // Without a single row the sink never ran. The table still needs its width, which core.cpp
  // compares with the column names, and a real block, since a capsule cannot hold a null pointer.
  if (request.collect && reply.table.columns() == 0) reply.table.reserve(reply.columns.size(), 1);
  return reply;
}

namespace {

// a_type tells which member of the union a_w is valid. Every type but long and float is passed on
// as text.
Atom atom_of(const t_atom& a) {
  Atom out;
  switch (a.a_type) {
    case A_LONG:
      out.kind = Atom::Kind::kLong;
      out.l = a.a_w.w_long;
      break;
    case A_FLOAT:
      out.kind = Atom::Kind::kFloat;
      out.f = a.a_w.w_float;
      break;
    default:
      out.kind = Atom::Kind::kSymbol;
      out.s = host::atom_text(a);
      break;
  }
  return out;
}

std::vector<Sent> sent_of(const std::vector<host::Message>& messages) {
  std::vector<Sent> out;
  for (const auto& m : messages) {
    Sent s{m.outlet, m.selector, {}};
    for (const t_atom& a : m.atoms) s.atoms.push_back(atom_of(a));
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> texts(const std::vector<host::ConsoleLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(host::console_text(l));
  return out;
}

}  // namespace

FramesReply frames(const std::string& box, const std::vector<std::vector<double>>& spectra,
                   double sample_rate, std::int32_t fft_size, std::optional<std::int32_t> hop,
                   const std::vector<std::string>& messages, const std::string& input,
                   const std::string& package) {
  kt::cli::FramesOptions o;
  o.class_name = box;
  o.messages = messages;
  o.sample_rate = sample_rate;
  o.fft_size = fft_size;
  o.hop_size = hop;
  o.input = input;
  o.package = package;
  FramesReply reply;
  kt::cli::FrameRunner runner(o);
  reply.notes = runner.notes();
  // Read before the first frame, to keep the set-up's lines apart from those of frame 0.
  reply.console = texts(runner.take_console());
  for (std::size_t i = 0; i < spectra.size(); ++i) {
    runner.run(spectra[i], "frame " + std::to_string(i) + ": ");
    FramesReply::Frame f;
    for (int k = 0; k < runner.signal_outlets(); ++k) {
      const auto v = runner.output(k);
      // Copied, as the reply outlives the runner.
      f.signals.emplace_back(v.begin(), v.end());
    }
    f.messages = sent_of(runner.messages());
    f.console = texts(runner.take_console());
    reply.frames.push_back(std::move(f));
  }
  return reply;
}

SendReply send(const std::string& box, const std::vector<std::vector<Atom>>& lists,
               const std::vector<std::string>& messages, bool ints, const std::string& package) {
  kt::cli::SendOptions o;
  o.class_name = box;
  o.messages = messages;
  o.ints = ints;
  o.package = package;
  SendReply reply;
  // One runner takes all the lists in order, so state the object keeps can carry over from one
  // list to the next.
  kt::cli::SendRunner runner(o);
  reply.notes = runner.notes();
  std::vector<t_atom> atoms;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    atoms.clear();
    for (const Atom& a : lists[i]) {
      switch (a.kind) {
        case Atom::Kind::kFloat:
          atoms.push_back(host::make_float(a.f));
          break;
        case Atom::Kind::kLong:
          atoms.push_back(host::make_long(a.l));
          break;
        case Atom::Kind::kSymbol:
          atoms.push_back(host::make_symbol(a.s));
          break;
      }
    }
    const bool delivered = runner.send(atoms);
    // Gathered before the delivery is judged, because the error quotes the last console line as
    // its likely reason. One undelivered list ends the call, and the answers before it are not
    // returned.
    SendReply::Answer answer{sent_of(runner.messages()), texts(runner.take_console())};
    if (!delivered)
      throw kt::Failure(kt::kBadData,
                        "list " + std::to_string(i) + ": the list was not delivered" +
                            (answer.console.empty() ? "" : " (" + answer.console.back() + ")"));
    reply.answers.push_back(std::move(answer));
  }
  return reply;
}

// The names come from the registry, not from the package folder, so a class whose plugin is not
// built is listed too, with built false.
std::vector<ClassLine> classes(const std::string& package) {
  const auto dir = kt::package::find_package(package);
  std::vector<ClassLine> out;
  for (const registry::ClassEntry& c : registry::collection())
    out.push_back(ClassLine{std::string(c.name),
                            c.kind == registry::ClassKind::kSignal ? "signal" : "message",
                            std::string(c.summary), kt::package::plugin_built(dir, c.name)});
  return out;
}

std::string info(const std::string& name, const std::string& package) {
  kt::cli::InfoOptions o;
  o.class_name = name;
  o.package = package;
  return kt::cli::info_text(o);
}

std::vector<std::pair<std::string, std::string>> sound_files(const std::string& folder,
                                                             bool recursive) {
  std::vector<std::pair<std::string, std::string>> out;
  // The returned list lives until the loop ends, so its names can be moved out.
  for (auto& found : kt::analysis::sound_files(folder, recursive))
    out.emplace_back(found.path.string(), std::move(found.name));
  return out;
}

}  // namespace kiv::python
