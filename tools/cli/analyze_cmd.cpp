// kiv analyze: the whole collection over sound files, one table (and
// picture) per file, several files in parallel.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "tools/analysis/analysis.h"
#include "tools/analysis/audio.h"
#include "tools/analysis/budget.h"
#include "tools/analysis/objects.h"
#include "tools/analysis/settings_warnings.h"
#include "tools/analysis/watchdog.h"
#include "tools/cli/commands.h"
#include "tools/failure.h"
#include "tools/output/numbers.h"
#include "tools/output/output.h"
#include "tools/output/plot.h"
#include "tools/output/progress.h"
#include "tools/output/summary.h"
#include "tools/output/table.h"
#include "tools/package/package.h"
#include "tools/process.h"
#include "tools/text.h"

namespace kiv::tool::cli {

namespace {

namespace fs = std::filesystem;

using Job = AnalyzeJob;
using Context = AnalyzeContext;

std::string lower_extension(const fs::path& p) {
  std::string e = p.extension().string();
  // tolower() is undefined for negative values, which a plain char of a non-ASCII name can have,
  // hence the cast to unsigned char.
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Drops the dot, so "take.PNG" gives "png"; a path without an extension gives an empty string.
  return e.empty() ? e : e.substr(1);
}

// The same file under two names gives the same key. A path that cannot be
// resolved (a pipe behind /dev/stdout, a folder that cannot be searched)
// is compared as written.
std::string output_key(const fs::path& p) {
  std::error_code ec;
  // The weak form resolves the part of the path that exists and accepts the rest, since an output
  // usually does not exist yet.
  fs::path key = fs::weakly_canonical(p, ec);
  if (ec) key = fs::absolute(p, ec).lexically_normal();
  return key.string();
}

// Gives the object as it would be typed after -x, each message as its own -m, for the metadata of
// the table.
std::string objects_text(const analysis::ObjectSpec& spec) {
  std::string s = spec.box;
  for (const auto& m : spec.messages) s += " -m \"" + m + "\"";
  return s;
}

// ended_early, when given, is set when the file ended before its header said.
int run_one(const Job& job, const Context& ctx, bool show_progress,
            volatile std::uint8_t* ended_early = nullptr) {
  // A Failure ends here as a message and a code, so one bad file does not stop the others; in a
  // worker the code becomes the exit status that reap_worker() reads.
  try {
    std::unique_ptr<analysis::AudioSource> source =
        job.file ? analysis::AudioSource::open_file(*job.file, ctx.channel)
                 : analysis::AudioSource::demo();
    const AnalyzeOutcome outcome = analyze_source(*source, job, ctx, show_progress, {});
    for (const auto& remark : outcome.remarks) say(remark);
    // Reached only when the analysis went through. In a worker the byte lies in memory shared with
    // the parent, which is how the mark gets across.
    if (ended_early && outcome.ended_early) *ended_early = 1;
    return kOk;
  } catch (const Failure& f) {
    say(f.what());
    return f.code();
  }
}

// For a person at a terminal, in place of the table: the sound, the
// settings and each column's range, and how to get the whole table.
int run_summary(const Job& given, const Context& ctx) {
  Job job = given;
  // An empty format makes open_table() return no writer, so the rows reach only the sink below; a
  // picture asked for is still drawn.
  job.format.clear();  // no table
  try {
    std::unique_ptr<analysis::AudioSource> source =
        job.file ? analysis::AudioSource::open_file(*job.file, ctx.channel)
                 : analysis::AudioSource::demo();
    const std::int64_t hop = ctx.settings.hop_size();
    // Rounds up, so a last partial hop counts as a frame: 1000 samples at a hop of 512 give (1000
    // + 511) / 512 = 2. A source of unknown length gives 0.
    const std::int64_t expected = source->length() ? (*source->length() + hop - 1) / hop : 0;
    std::optional<output::TableSummary> summary;
    const AnalyzeOutcome outcome =
        analyze_source(*source, job, ctx, !ctx.quiet,
                       [&](std::span<const double> values, std::span<const std::uint8_t> present) {
                         // Made at the first row, because the number of columns is known here only
                         // from the row itself. Without a row there is no summary and nothing is
                         // printed.
                         if (!summary) summary.emplace(values.size(), expected);
                         summary->row(values, present);
                       });
    if (summary) {
      const std::unique_ptr<output::Output> out = output::Output::to_stdout();
      out->write(summary->text(outcome.columns, outcome.metadata));
      out->commit();
    }
    for (const auto& remark : outcome.remarks) say(remark);
    return kOk;
  } catch (const Failure& f) {
    say(f.what());
    return f.code();
  }
}

// The default set without the objects whose plug-ins are not built or do
// not load, and without the message objects whose lists would come from
// one of them.
std::vector<analysis::ObjectSpec> available_defaults(const Context& ctx, host::Host& host,
                                                     std::vector<std::string>& remarks) {
  // Walks the default set in its order and remembers in `present` which classes were kept. The
  // result may be empty, which prepare_analyze() refuses.
  std::vector<analysis::ObjectSpec> kept;
  std::vector<std::string> missing, orphaned;
  std::set<std::string> present;
  for (const analysis::ObjectSpec& spec : analysis::default_objects(ctx.settings)) {
    const std::string cls(analysis::class_of_box(spec.box).name);
    if (const auto problem = package::plugin_problem(host, cls)) {
      missing.push_back(*problem == "not built" ? cls : cls + " (" + *problem + ")");
      continue;
    }
    // A message object stays only if the class that sends its list was kept earlier in this loop,
    // so the default set must name a source before the objects it feeds.
    if (const std::string_view source = analysis::list_source(cls);
        !source.empty() && !present.count(std::string(source))) {
      orphaned.push_back(cls);
      continue;
    }
    present.insert(cls);
    kept.push_back(spec);
  }
  if (!missing.empty()) {
    std::string line = "warning: not built or not loadable, left out of the analysis:";
    for (const auto& m : missing) line += " " + m;
    if (!orphaned.empty()) {
      line += " (and, without their input:";
      for (const auto& o : orphaned) line += " " + o;
      line += ")";
    }
    remarks.push_back(line);
  }
  return kept;
}

// Waits for a worker to end and takes its exit code; false when none can
// be waited for.
bool reap_worker(std::map<pid_t, std::size_t>& running, const std::vector<Job>& jobs,
                 std::vector<int>& codes) {
  // The worker leaves the list of those a signal is passed on to before
  // it is reaped, so that its process id cannot have been reused.
  siginfo_t ended{};
  // WNOWAIT reports the ended child but leaves it unreaped, so its process id stays taken until
  // waitpid() below. An interrupted wait returns true and the caller tries again; another error,
  // such as having no children, returns false.
  if (::waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0) return errno == EINTR;
  worker_ended(ended.si_pid);
  int status = 0;
  const pid_t pid = ::waitpid(ended.si_pid, &status, 0);
  if (pid < 0) return true;
  auto it = running.find(pid);
  // A child that is not one of the analyses is reaped and otherwise ignored; `running` keeps its
  // size, so the caller counts no file for it.
  if (it == running.end()) return true;
  const std::size_t i = it->second;
  running.erase(it);
  // A worker that ended by itself has already said what went wrong, so only its code is taken. One
  // killed by a signal could say nothing, so the parent speaks for it and records kIoError.
  if (WIFEXITED(status)) {
    codes[i] = WEXITSTATUS(status);
  } else {
    say(jobs[i].name + ": the analysis stopped on signal " + std::to_string(WTERMSIG(status)));
    codes[i] = kIoError;
  }
  return true;
}

// Says how many files failed and which ended early; the first failure's
// code.
int summarise(const std::vector<Job>& jobs, const std::vector<int>& codes,
              const volatile std::uint8_t* ended_early) {
  // First means first in the order of the jobs, not in time: codes of kOk, kBadData, kUsage give
  // two failures and the result kBadData, whichever worker ended sooner.
  int first_failure = kOk;
  std::size_t failed = 0;
  for (int code : codes)
    if (code != kOk) {
      ++failed;
      if (first_failure == kOk) first_failure = code;
    }
  if (failed) say(std::to_string(failed) + " of " + std::to_string(jobs.size()) + " files failed");
  if (ended_early) {
    std::string names;
    std::size_t short_files = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i)
      if (ended_early[i] && codes[i] == kOk) {
        // Files with a failure code are left out here, as they are already in the count of
        // failures; this line is about those that did give a result.
        ++short_files;
        names += (names.empty() ? "" : ", ") + jobs[i].name;
      }
    if (short_files)
      say(std::to_string(short_files) + " of " + std::to_string(jobs.size()) + " file" +
          (jobs.size() == 1 ? "" : "s") + " ended before their header said and " +
          (short_files == 1 ? "was" : "were") + " analysed as far as they go: " + names);
  }
  return first_failure;
}

// Runs each job in a process of its own, at most `workers` at once: the loop fills the free
// places, then waits for one worker to end before it fills again. The codes are kept by job index,
// so the order in which workers end does not matter to summarise().
int run_parallel(const std::vector<Job>& jobs, const Context& ctx, int workers) {
  std::vector<int> codes(jobs.size(), kOk);
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0, finished = 0;
  output::Progress progress(static_cast<std::int64_t>(jobs.size()), "files", !ctx.quiet);
  // Text still in a stdio buffer would be copied into every child by the fork and printed once
  // more by each.
  std::fflush(nullptr);
  // Where the workers mark a file that ended before its header said.
  const std::size_t marks_size = std::max<std::size_t>(jobs.size(), 1);
  // A shared mapping lets the parent see what the children write, and an anonymous one starts as
  // zeros, so no file is marked at first. Its length is at least 1 because mmap() refuses 0.
  void* shared =
      ::mmap(nullptr, marks_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  // Without the mapping the analyses run all the same; a null pointer only drops the closing line
  // about files that ended early.
  auto* ended_early = static_cast<volatile std::uint8_t*>(shared == MAP_FAILED ? nullptr : shared);
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < workers) {
      const std::size_t i = next++;
      const pid_t pid = fork_worker();
      if (pid == 0) {
        const int code = run_one(jobs[i], ctx, false, ended_early ? ended_early + i : nullptr);
        // _exit() writes out no stdio buffers, so they are flushed first. It is used in place of a
        // return because the child must not go on in the parent's loop or run the parent's
        // destructors and exit handlers.
        std::fflush(nullptr);
        ::_exit(code);
      }
      if (pid < 0) {
        // No more processes: this one runs here.
        codes[i] = run_one(jobs[i], ctx, false, ended_early ? ended_early + i : nullptr);
        // The bar is not moved here; the next worker that is reaped shows this file in its count
        // as well.
        ++finished;
        continue;
      }
      running[pid] = i;
    }
    // Nothing is running when each fork of this round failed and its job ran in this process.
    // There is no child to wait for then, and the outer condition decides whether jobs remain.
    if (running.empty()) continue;
    const std::size_t before = running.size();
    if (!reap_worker(running, jobs, codes)) break;
    // reap_worker() also returns true after an interrupted wait or for a foreign child, so a file
    // counts as finished only when `running` has shrunk.
    if (running.size() < before) progress.update(static_cast<std::int64_t>(++finished));
  }
  progress.finish();
  const int first_failure = summarise(jobs, codes, ended_early);
  // The marks are read by summarise(), so the mapping may go only after it.
  if (ended_early) ::munmap(shared, marks_size);
  return first_failure;
}

// The settings of one analysis, checked in the order the options are
// described.
void check_settings(const AnalyzeOptions& o) {
  const auto check_size = [](const char* option, std::int32_t size) {
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992. The range test comes first and keeps out 0 and negative sizes.
    if (size < 16 || size > 65536 || (size & (size - 1)) != 0)
      throw Failure(kUsage, option + (" " + std::to_string(size)) +
                                ": the FFT size must be a power of two from 16 to 65536");
  };
  const std::int32_t n = o.fft_size;
  check_size("--fft", n);
  check_size("--pitch-fft", o.pitch_fft_size);
  if (o.overlap < 1)
    throw Failure(kUsage,
                  "--overlap " + std::to_string(o.overlap) + ": the overlap must be 1 or more");
  // A larger overlap would mean a hop of less than one sample, and the hop is a divisor in
  // run_summary().
  if (o.overlap > n)
    throw Failure(kUsage, "--overlap " + std::to_string(o.overlap) +
                              ": the overlap cannot be larger than the FFT size " +
                              std::to_string(n));
  if (!host::window_from_name(o.window))
    throw Failure(kUsage, "--window " + o.window + ": use hann, rect, hamming or blackman");
  if (o.input != "reim" && o.input != "amp")
    throw Failure(kUsage, "--input " + o.input + ": use reim or amp");
  if (o.channel && *o.channel < 1)
    throw Failure(kUsage, "--channel " + std::to_string(*o.channel) + ": channels count from 1");
  if (o.threads && *o.threads < 1)
    throw Failure(kUsage, "--threads " + std::to_string(*o.threads) + ": give 1 or more");
}

}  // namespace

// Turns the options into the context that all the files share: settings, package, objects, and the
// remarks and warnings to tell. Nothing here depends on a sound, so it runs once for a whole
// command. It prints nothing itself; the caller says ctx.remarks. A setting or object that cannot
// work throws before any file is opened.
AnalyzeContext prepare_analyze(const AnalyzeOptions& o) {
  check_settings(o);
  Context ctx;
  ctx.package = package::find_package(o.package);
  ctx.settings.fft_size = o.fft_size;
  ctx.settings.pitch_fft_size = o.pitch_fft_size;
  ctx.settings.overlap = o.overlap;
  // The dereference relies on check_settings() above, which has refused each name that
  // window_from_name() does not know.
  ctx.settings.window = *host::window_from_name(o.window);
  ctx.settings.input =
      o.input == "amp" ? host::SpectralInput::kAmplitude : host::SpectralInput::kRealImag;
  ctx.settings.spectrum = o.spectrum;
  ctx.channel = o.channel;
  ctx.force = o.force;
  ctx.quiet = o.quiet;
  // 0 stands for no --threads given; check_settings() lets no typed value below 1 through, so the
  // two cannot be confused.
  ctx.threads = o.threads.value_or(0);
  // An extension or plug-in that does not load is left out with a warning.
  host::Host host(ctx.package, false);
  for (const auto& problem : package::extension_problems(host))
    ctx.remarks.push_back("warning: left out: " + problem);
  // The two ways treat a missing plug-in differently: one from the default set is left out with a
  // remark, while a class the user named has to pass require_plugin().
  if (o.objects.empty()) {
    ctx.settings.objects = available_defaults(ctx, host, ctx.remarks);
  } else {
    for (const analysis::ObjectSpec& spec : o.objects) {
      const registry::ClassEntry& entry = analysis::class_of_box(spec.box);
      package::require_plugin(ctx.package, entry.name);
    }
    ctx.settings.objects = o.objects;
  }
  // Happens without -x when not one object of the default set could be kept.
  if (ctx.settings.objects.empty()) throw Failure(kUsage, "no object to run");

  // Make the chain once before any file is read: a wrong box text or
  // message is reported once, not once per file.
  std::vector<std::string> notes;
  // No sound is open yet, so the probe takes 44100 Hz; analyze_source() builds the real chain at
  // the rate of its source. The notes are collected here because those of the real chain are not
  // printed.
  analysis::Analysis probe(host, ctx.settings, 44100.0, notes);
  std::set<std::string> said;
  for (const auto& note : notes)
    if (said.insert(note).second)
      ctx.remarks.push_back(note.rfind("warning: ", 0) == 0 ? note : "note: " + note);
  // ctx.warnings keeps the bare lines, which table_metadata() copies into the metadata; the prefix
  // is added only for the remarks on the terminal.
  ctx.warnings = analysis::settings_warnings(ctx.settings, !o.objects.empty());
  for (const auto& warning : ctx.warnings) ctx.remarks.push_back("warning: " + warning);
  return ctx;
}

// Collects what the reader of a table needs to know to repeat the run. `frames` is at first the
// count worked out from the header; analyze_source() replaces it with the rows really made.
output::Metadata table_metadata(const analysis::AudioSource& source, const AnalyzeContext& ctx,
                                std::int64_t frames) {
  output::Metadata meta;
  meta.file = source.description();
  meta.sample_rate = source.sample_rate();
  meta.fft_size = ctx.settings.fft_size;
  meta.pitch_fft_size = ctx.settings.pitch_fft_size;
  meta.hop_size = ctx.settings.hop_size();
  meta.window = host::window_name(ctx.settings.window);
  meta.channel = ctx.channel;
  meta.input = ctx.settings.input == host::SpectralInput::kRealImag ? "reim" : "amp";
  for (const auto& spec : ctx.settings.objects) {
    meta.objects.push_back(objects_text(spec));
    // The pitch limits are recorded only when an object uses the threshold that follows the level.
    // They are constants, so a second such object sets the same values again.
    if (spec.threshold_follows_level)
      meta.pitch_chain = output::Metadata::PitchChain{
          analysis::kPeakBelowLevelDb, analysis::kTonalBelowLevelDb,
          static_cast<int>(analysis::kVirtfundPartials), analysis::kVirtfundBelowStrongestDb};
  }
  meta.warnings = ctx.warnings;
  meta.version = KIV_VERSION;
  meta.frames = frames;
  return meta;
}

namespace {

// The number at the end of a column's name ("mel_3", "freqpeak_freq_12").
std::optional<int> column_number(const std::string& name) {
  const std::size_t cut = name.find_last_not_of("0123456789");
  // In "mel_3" the last character that is no digit is the underscore, so the number is 3; "mel3"
  // stops at the l and has none, as has a name all of digits. The limit of 9 counts the underscore
  // and leaves at most 8 digits, which stoi() can hold in an int.
  if (cut == std::string::npos || cut + 1 == name.size() || name[cut] != '_' ||
      name.size() - cut > 9)
    return std::nullopt;
  return std::stoi(name.substr(cut + 1));
}

// The units and descriptions of the table's columns, and the objects
// without the ones that gave none (kiv.energy~ without --spectrum).
void column_words(const analysis::Analysis& analysis, output::Metadata& meta) {
  const auto& names = analysis.columns();
  const auto& texts = analysis.column_texts();
  // Names and texts run in parallel, one text per column. A null text leaves the unit and the
  // description empty, but the column is still listed.
  for (std::size_t c = 0; c < names.size(); ++c) {
    output::Metadata::Column column{names[c], {}, {}};
    if (const registry::ColumnText* text = texts[c]) {
      column.unit = text->unit;
      column.description = registry::column_description(*text, column_number(names[c]));
    }
    meta.columns.push_back(std::move(column));
  }
  const std::vector<std::size_t> widths = analysis.object_widths();
  std::vector<std::string> objects;
  // An object that filled no column is dropped from the metadata; one beyond the end of `widths`
  // is kept, since nothing is known of its width.
  for (std::size_t i = 0; i < meta.objects.size(); ++i)
    if (i >= widths.size() || widths[i] > 0) objects.push_back(meta.objects[i]);
  meta.objects = std::move(objects);
}

// The table's writer on its output, its header written; none without a
// table.
std::unique_ptr<output::TableWriter> open_table(const AnalyzeJob& job, const AnalyzeContext& ctx,
                                                const output::Metadata& metadata,
                                                const std::vector<std::string>& columns,
                                                int formatters,
                                                std::unique_ptr<output::Output>& out) {
  // `out` stays null as well, and the caller tests it before the commit.
  if (job.format.empty()) return nullptr;
  out = job.data ? output::Output::to_file(*job.data, ctx.force) : output::Output::to_stdout();
  std::unique_ptr<output::TableWriter> writer =
      job.format == "json" ? output::make_json_writer(*out, metadata, formatters)
                           : output::make_csv_writer(*out);
  // The threaded writer takes over the plain one and passes on its work; with 0 formatters the
  // plain one is used directly. Either way begin() comes before any row.
  if (formatters > 0) writer = output::make_threaded_writer(std::move(writer), formatters);
  writer->begin(columns);
  return writer;
}

// The size of the peaks' container appears only when the settings have such a container, as it
// plays no part otherwise.
std::string plot_title(const AnalyzeJob& job, const analysis::AnalysisSettings& settings,
                       double sample_rate) {
  return job.name + "  (FFT " + std::to_string(settings.fft_size) +
         (settings.pitch_container() ? ", peaks " + std::to_string(settings.pitch_fft_size)
                                     : std::string()) +
         ", hop " + std::to_string(settings.hop_size()) + ", " +
         host::window_name(settings.window) + ", " + output::number_text(sample_rate) + " Hz)";
}

// Draws the picture into its pending file.
void draw_picture(const output::Plot& plot, const AnalyzeJob& job, output::PendingFile& picture) {
  // From here this function owns the descriptor and closes it on both paths. The file itself stays
  // pending until the caller commits it.
  const int fd = picture.take_fd();
  try {
    plot.render(job.plot_format, fd, job.plot->string());
  } catch (...) {
    ::close(fd);
    throw;
  }
  // Some file systems report a failed write only at close(), so the result is checked before the
  // picture may be committed.
  if (::close(fd) != 0)
    throw Failure(kIoError, "cannot write " + job.plot->string() + ": " + std::strerror(errno));
}

// What the user is told after the analysis of a source.
void add_remarks(AnalyzeOutcome& outcome, const AnalyzeJob& job,
                 const analysis::AudioSource& source, const analysis::Analysis& analysis,
                 std::int64_t done, std::int64_t promised, bool length_known) {
  // With an unknown length there is no promise to fall short of: `promised` is 0 then and is not
  // compared.
  if (length_known && done < promised) {
    outcome.ended_early = true;
    outcome.remarks.push_back("warning: " + job.name + ": the file ended after " +
                              std::to_string(done) + " of " + std::to_string(promised) +
                              " frames; it was analysed as far as it goes");
  }
  if (source.non_finite() > 0)
    outcome.remarks.push_back("warning: " + job.name + ": " + std::to_string(source.non_finite()) +
                              " samples are NaN or infinite; they were analysed as they are");
  for (const auto& [text, count] : analysis.console_summary())
    outcome.remarks.push_back(job.name + ": " + text + " (" + std::to_string(count) + " frame" +
                              (count == 1 ? "" : "s") + ")");
}

}  // namespace

// Runs one source through a chain of its own and hands each row to the table, the sink and the
// picture, as far as they exist. Outputs are checked first, then the chain is built, then the
// first block is read, and only then is an output opened. Table and picture are committed at the
// end, so a failure on the way leaves neither in place. Problems are thrown as Failure; remarks go
// back in the outcome for the caller to say.
AnalyzeOutcome analyze_source(analysis::AudioSource& source, const AnalyzeJob& job,
                              const AnalyzeContext& ctx, bool show_progress, const RowSink& sink) {
  // Checked before any work, so that a long analysis does not end at an output that could not be
  // made.
  for (const auto& p : {job.data, job.plot}) {
    if (!p) continue;
    if (job.file) output::check_not_an_input(*p, {*job.file});
    output::check_can_create(*p, ctx.force);
  }

  host::Host host(ctx.package, false);
  host.set_strict_blocks(false);
  std::vector<std::string> notes;  // reported once, before the files were started
  // The processors are shared among the analyses that run at once, a number run_analyze() sets
  // before it starts the workers.
  const analysis::ThreadBudget budget = analysis::thread_budget(
      analysis::usable_processors(), ctx.analyses_at_once, ctx.threads, ctx.settings);
  // A copy, because ctx is shared by the jobs and constant here, while the thread counts belong to
  // this analysis.
  analysis::AnalysisSettings settings = ctx.settings;
  settings.pitch_threads = budget.pitch;
  settings.main_objects = budget.main_objects;
  analysis::Analysis analysis(host, settings, source.sample_rate(), notes);
  // The header's length is only a promise: the counts follow what is read.
  const std::optional<std::int64_t> length = source.length();
  const std::int64_t promised = length ? analysis.frame_count(*length) : 0;
  AnalyzeOutcome outcome;
  outcome.columns = analysis.columns();
  outcome.metadata = table_metadata(source, ctx, promised);
  column_words(analysis, outcome.metadata);

  // The first block is read before any output is made: a file with nothing
  // to decode leaves none.
  std::vector<double> block(8192);
  std::size_t got = source.read(block);
  if (got == 0) throw Failure(kBadData, source.description() + ": no audio could be decoded");

  // Declared before the writer and so destroyed after it: the writer works on this output and must
  // not outlive it.
  std::unique_ptr<output::Output> out;
  const std::unique_ptr<output::TableWriter> writer =
      open_table(job, ctx, outcome.metadata, analysis.columns(), budget.formatters, out);
  std::optional<output::Plot> plot;
  if (job.plot)
    plot.emplace(output::Plot::Geometry{ctx.settings.fft_size, ctx.settings.hop_size(),
                                        source.sample_rate(), ctx.settings.window,
                                        ctx.settings.input == host::SpectralInput::kRealImag},
                 plot_title(job, ctx.settings, source.sample_rate()));

  output::Progress progress(promised, job.name, show_progress);
  std::int64_t done = 0;
  // Called once per row, from process() and from finish(). The count moves last, when the row has
  // been handed on, so `done` holds the rows that went through.
  const auto on_row = [&](std::span<const double> values, std::span<const std::uint8_t> present,
                          const analysis::FrameView& view) {
    if (writer) writer->row(values, present);
    if (sink) sink(values, present);
    if (plot) plot->add(view);
    progress.update(++done);
  };
  // The first block is already in hand, so the loop processes before it reads. The last block may
  // be short, hence the span of `got` samples and not of the whole buffer.
  do {
    analysis.process(std::span<const double>(block.data(), got), on_row);
  } while ((got = source.read(block)) != 0);
  // finish() may still give rows for the samples held back at the end, so the counts below are
  // final only after it.
  analysis.finish(on_row);
  // The rows counted replace the promise from the header, which may be wrong, or 0 when the length
  // was unknown.
  outcome.metadata.frames = done;
  if (writer) writer->end();
  progress.finish();

  std::optional<output::PendingFile> picture;
  // Drawn before the table is committed: if the drawing throws, the table does not appear either.
  // The two commits stand together, once nothing is left to compute.
  if (plot) draw_picture(*plot, job, picture.emplace(*job.plot, ctx.force));
  if (out) out->commit();
  if (picture) picture->commit();
  add_remarks(outcome, job, source, analysis, done, promised, length.has_value());
  for (const auto& line : analysis::sample_rate_warnings(ctx.settings, source.sample_rate()))
    outcome.remarks.push_back("warning: " + job.name + ": " + line);
  return outcome;
}

namespace {

// The outputs asked for fit the inputs.
void check_outputs(const AnalyzeOptions& o, std::size_t inputs) {
  // 0 passes, as run_analyze() takes it to mean one worker per processor.
  if (o.jobs < 0) throw Failure(kUsage, "-j " + std::to_string(o.jobs) + ": give 1 or more");
  if (!o.output.empty() && !o.dir.empty())
    throw Failure(kUsage, "give either -o FILE or -d DIR, not both");
  if (inputs > 1 && !o.output.empty())
    throw Failure(kUsage, "-o names one output; for several files give -d DIR");
  if (inputs > 1 && o.dir.empty())
    throw Failure(kUsage, "several files need -d DIR for their tables");
  // The bare words png and svg ask for one picture per input, named after it; any other text is
  // the name of a single picture, whose extension gives the format in either case of letters.
  const bool plot_per_input = o.plot == "png" || o.plot == "svg";
  if (!o.plot.empty() && !plot_per_input) {
    const std::string ext = lower_extension(o.plot);
    if (ext != "png" && ext != "svg")
      throw Failure(
          kUsage,
          "--plot " + o.plot +
              ": the picture must be a .png or a .svg file (or give png or svg for one per file)");
    if (inputs > 1)
      throw Failure(kUsage,
                    "--plot " + o.plot +
                        " names one picture; for several files give --plot png or --plot svg");
  }
}

// An input and the name of its outputs: the file's stem, or its path below
// the folder given.
struct Input {
  std::string file;  // empty: the demo sound
  std::string name;
};

// The inputs, each folder given as its sound files.
std::vector<Input> inputs_of(const AnalyzeOptions& o) {
  std::vector<Input> inputs;
  for (const std::string& file : o.files) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
      for (analysis::FoundSound& found : analysis::sound_files(file, o.recursive))
        inputs.push_back({found.path.string(), std::move(found.name)});
      continue;
    }
    // "takes/a.wav" gives "a". A path that ends in a slash but is no folder has an empty stem, so
    // its whole text serves as the name.
    std::string name = fs::path(file).stem().string();
    inputs.push_back({file, name.empty() ? file : name});
  }
  // Asks whether anything was typed, not whether anything was found, so a folder without sound
  // files does not bring in the demo sound.
  if (o.files.empty()) inputs.push_back({"", "demo"});
  return inputs;
}

// The job of one input (empty: the demo sound): its table and picture.
Job job_of(const Input& input, const AnalyzeOptions& o) {
  // Decides where the outputs of one input go without touching the disk. With -d out and --plot
  // svg, takes/a.wav gives out/a.csv and out/a.svg. A job whose `data` stays empty writes its
  // table to standard output.
  Job job;
  const std::string& file = input.file;
  if (!file.empty()) job.file = fs::path(file);
  job.name = input.name;
  job.format = o.format;
  if (!o.output.empty() && o.output != "-") {
    job.data = fs::path(o.output);
    // A format given as an option wins over the name: only without one does "x.JSON" mean json,
    // and any other extension csv.
    if (job.format.empty()) job.format = lower_extension(o.output) == "json" ? "json" : "csv";
  } else if (!o.dir.empty()) {
    if (job.format.empty()) job.format = "csv";
    // The extension is appended and not exchanged, so a name with dots stays whole: "v1.2" becomes
    // "v1.2.csv".
    job.data = fs::path(o.dir) / (job.name + "." + job.format);
  }
  if (job.format.empty()) job.format = "csv";
  if (!o.plot.empty()) {
    if (o.plot == "png" || o.plot == "svg") {
      // The picture goes to the -d folder, else beside the table, else to the current folder: -o
      // res/t.csv with --plot png puts the picture of a.wav at res/a.png.
      fs::path dir = !o.dir.empty()                            ? fs::path(o.dir)
                     : job.data && job.data->has_parent_path() ? job.data->parent_path()
                                                               : fs::path(".");
      job.plot = dir / (job.name + "." + o.plot);
      job.plot_format = o.plot;
    } else {
      job.plot = fs::path(o.plot);
      job.plot_format = lower_extension(o.plot);
    }
  }
  return job;
}

// Inputs and their outputs; no output written twice.
std::vector<Job> make_jobs(const std::vector<Input>& inputs, const AnalyzeOptions& o) {
  std::vector<Job> jobs;
  std::set<std::string> outputs;
  for (const Input& input : inputs) {
    Job job = job_of(input, o);
    // One set holds the keys of tables and pictures alike. With -d out, x/a.wav and y/a.wav both
    // lead to out/a.csv and are refused, as is a table and a picture of one job that share a path.
    for (const auto& p : {job.data, job.plot})
      if (p && !outputs.insert(output_key(*p)).second)
        throw Failure(kUsage,
                      p->string() + " would be written twice: give the inputs different names");
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace

// Refuses whatever can be judged from the command line and the disk before it analyses anything,
// then picks one of three ways: a summary for one input on a terminal, one analysis in this
// process, or workers for several. Remarks common to all files are said here, before any fork, so
// that they appear once.
int run_analyze(const AnalyzeOptions& o) {
  check_settings(o);
  // -x kiv.mel~ @bands 40, unquoted, leaves "@bands" and "40" as inputs.
  for (std::size_t i = 0; i < o.files.size(); ++i)
    if (o.files[i].size() > 1 && o.files[i][0] == '@' && !fs::exists(o.files[i])) {
      std::string words = o.files[i];
      // Gathers the words that probably belong to the same box text, "@bands" and "40" in the
      // example, and stops at the next @, at an existing file or at a word of 24 characters or
      // more.
      for (std::size_t j = i + 1; j < o.files.size() && o.files[j][0] != '@' &&
                                  !fs::exists(o.files[j]) && o.files[j].size() < 24;
           ++j)
        words += " " + o.files[j];
      throw Failure(kUsage, "\"" + cut(words) +
                                "\" would be sound files: box text with spaces must be quoted, "
                                "-x \"CLASS " +
                                cut(words) + "\"");
    }
  const std::vector<Input> given = inputs_of(o);
  check_outputs(o, given.size());
  Context ctx = prepare_analyze(o);
  for (const auto& remark : ctx.remarks) say(remark);
  analysis::thread_deadline();  // a wrong deadline is said once, before any worker starts

  // The jobs are made before any folder is, so a clash of names or an output that would replace an
  // input leaves the disk as it was.
  const std::vector<Job> jobs = make_jobs(given, o);
  // No output replaces an input, its own or another's.
  std::vector<fs::path> inputs;
  for (const Input& input : given)
    if (!input.file.empty()) inputs.emplace_back(input.file);
  for (const Job& job : jobs)
    for (const auto& p : {job.data, job.plot})
      if (p) output::check_not_an_input(*p, inputs);
  if (!o.dir.empty()) {
    // The folder, and the subfolders of the inputs found below a folder.
    std::set<fs::path> folders{fs::path(o.dir)};
    // A name found below a folder may hold a path of its own: "drums/kick" with -d out needs
    // out/drums. The set makes each folder once.
    for (const Job& job : jobs)
      for (const auto& p : {job.data, job.plot})
        if (p && p->has_parent_path()) folders.insert(p->parent_path());
    for (const fs::path& folder : folders) {
      std::error_code ec;
      fs::create_directories(folder, ec);
      // What counts is that the folder is there afterwards, whether it was just made or stood
      // there already.
      if (!fs::is_directory(folder, ec))
        throw Failure(kCantCreate, folder.string() + ": the folder cannot be created");
    }
  }

  // A table on a terminal would scroll past: a person gets its summary.
  if (jobs.size() == 1 && o.output.empty() && o.dir.empty() && ::isatty(STDOUT_FILENO))
    return run_summary(jobs.front(), ctx);
  if (jobs.size() == 1) return run_one(jobs.front(), ctx, !ctx.quiet);
  // hardware_concurrency() may return 0 when the number is not known, so at least 1 is taken;
  // kMaxWorkers also caps a number given with -j.
  const int workers = std::min(
      kMaxWorkers,
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  // Three files with room for eight workers are three analyses at once, so each may use a larger
  // share of the processors. It must be set before run_parallel(), whose children inherit ctx by
  // the fork.
  ctx.analyses_at_once = static_cast<int>(std::min<std::size_t>(workers, jobs.size()));
  return run_parallel(jobs, ctx, workers);
}

}  // namespace kiv::tool::cli
