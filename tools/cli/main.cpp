// kiv: runs the kiv.descriptors collection on Linux through the stand-in
// host: analyses sound files with every object, runs one object on
// spectral frames or lists, and shows what the classes registered.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tools/cli/commands.h"
#include "tools/failure.h"
#include "tools/process.h"
#include "tools/text.h"

namespace kiv::tool::cli {

namespace {

#if defined(_WIN32)
constexpr const char* kProgramDescription =
    "kiv: the kiv.descriptors audio descriptors on Windows, through the stand-in host.\n"
    "This kiv.exe runs frames, send and info; analyze is left out (it needs FFTW, "
    "libsndfile and PLplot, which are not built for Windows here): run it with the Linux kiv.";
constexpr const char* kAnalyzeDescription = "Not in kiv.exe: run analyze with the Linux kiv";
#else
constexpr const char* kProgramDescription =
    "kiv: the kiv.descriptors audio descriptors on Linux, through the stand-in host";
constexpr const char* kAnalyzeDescription =
    "Analyse sound files (or the built-in demo sound) with the whole collection";
#endif

// The raw string starts with a line break, which leaves an empty line above the examples in the
// help; the columns are shown as typed here.
constexpr const char* kAnalyzeExamples = R"(
Examples:
  kiv analyze                                   the demo sound: a summary on a terminal,
                                                the CSV table on a pipe or with -o -
  kiv analyze song.wav -o song.csv --plot song.png
  kiv analyze take.flac --fft 2048 --overlap 8 --window blackman -o take.json
  kiv analyze *.wav -d tables -j 4 --plot png   one table and picture per file
  kiv analyze -r sounds -d tables               every sound file below sounds/
  kiv analyze voice.wav -x "kiv.flux~ @mode 3" -x "kiv.rolloff~ @rolloff 0.85"
  kiv analyze voice.wav -x kiv.flatness~ -m "freq 100 400 1600 6400"

Without -x every object of the collection runs: kiv info --columns describes the columns.
Every kiv.freqpeak~ runs on frames of --pitch-fft samples (default 4096),
centred on the times of the --fft frames: the peak columns and the fund,
virtfund, peak_decrease and pitch_slope taken from them come from those.
Exit codes: 0 success, 64 usage, 65 bad data, 66 input missing or unreadable,
73 output cannot be created, 74 I/O error.)";

constexpr const char* kFramesExamples = R"(
Examples:
  echo "0 1 0 1" | kiv frames kiv.spread~ --sr 8 --fft 8
  printf '1 2 3\n4 5 6\n' | kiv frames kiv.flux~ @mode 3 --sr 44100 --fft 8
  echo "3 0 4 0" | kiv frames kiv.energy~ --sr 8 --fft 8 --input reim
  kiv frames kiv.flatness~ -m "freq 1000 3000" --sr 8000 --fft 16 < frames.txt

Each line of stdin is one frame: n amplitudes (--input amp), or n real parts
then n imaginary parts (--input reim); numbers separated by spaces or commas.
Output lines: FRAME OUTLET signal v_0 ... v_(n-1), then FRAME OUTLET SELECTOR ATOMS...)";

constexpr const char* kSendExamples = R"(
Examples:
  kiv send kiv.slope -- 60 62 64 65 67
  kiv send kiv.fund @freqmin 20 -- 220 1 440 1 660 1 880 1
  kiv send kiv.dct -m "fbe 1" -- 0 0 0 0
  printf '440\n200 300\n' | kiv send kiv.virtfund

Output lines: OUTLET SELECTOR ATOMS... ("float" for a float, "list" for a list).)";

constexpr const char* kInfoExamples = R"(
Examples:
  kiv info
  kiv info kiv.freqpeak~
  kiv info --columns                            the columns of kiv analyze's table)";

constexpr const char* kCheckExamples = R"(
Examples:
  kiv check                                     every patcher of the package
  kiv check my-patch.maxpat --package DIR

Every box of the collection is created from its text, inside a pfft~ where
it sits in one, and compared with the patcher: inlets, outlets and their
types; patch cords, pfft~ patchers, attruis and the messages that reach the
collection's objects are followed. Exit code 65 when a problem is found, 66 when a
file given is missing or cannot be read.)";

// -x and -m as given, each -m going to the -x before it.
std::vector<analysis::ObjectSpec> object_specs(CLI::App& app, CLI::Option* x_option,
                                               CLI::Option* m_option,
                                               const std::vector<std::string>& xs,
                                               const std::vector<std::string>& ms) {
  // The parser keeps the -x and -m values in two flat lists, so their relative order is rebuilt
  // from parse_order(), which names an option once for each value it took. For -x A -m p -x B -m q
  // -m r the order is x m x m m, and the result is A with p, then B with q and r. Without any -x
  // the result is empty.
  std::vector<analysis::ObjectSpec> specs;
  std::size_t xi = 0, mi = 0;
  // The order also holds the other options of the command, such as --fft; they match neither test
  // and are passed over.
  for (CLI::Option* opt : app.parse_order()) {
    if (opt == x_option) {
      // xi and mi move on only when their own option comes up, so each stays the index of the next
      // unused value in its list.
      specs.push_back(analysis::ObjectSpec{xs.at(xi++), {}});
    } else if (opt == m_option) {
      // Without this test back() below would be called on an empty vector. It also refuses -m when
      // no -x is given at all, since the default set has no single object to receive the message.
      if (specs.empty())
        throw Failure(kUsage,
                      "-m \"" + cut(ms.at(mi)) +
                          "\" comes before any -x: a message goes to the object given before it");
      specs.back().messages.push_back(ms.at(mi++));
    }
  }
  return specs;
}

// "kiv send CLASS ... -- ATOMS": the atoms after "--" are not options; they
// are taken out of args.
std::optional<std::vector<std::string>> take_send_atoms(std::vector<std::string>& args) {
  // Must run before the parser, which has its own meaning for "--". From send kiv.dct -m "fbe 1"
  // -- 0 0 0 0 it returns the four zeros and leaves send, kiv.dct, -m and "fbe 1" in args. Without
  // a "--", or without "send" before it, args stays as it was and the result is nullopt.
  auto dash = std::find(args.begin(), args.end(), "--");
  // The search ends at the "--", so an atom that happens to be the word send does not count as the
  // command.
  auto send = std::find(args.begin(), dash, "send");
  if (dash == args.end() || send == dash) return std::nullopt;
  // Copied before the erase, which invalidates dash. With nothing after "--" this is an empty
  // list, not nullopt: run_send then sends one empty list instead of reading stdin.
  std::vector<std::string> atoms(dash + 1, args.end());
  args.erase(dash, args.end());
  return atoms;
}

// Each command's options as the parser fills them in; the options whose
// presence matters. Made in place: the parser keeps their addresses.
struct AnalyzeCommand {
  // Null until add_analyze registers the command; run reads it after parsing to learn whether this
  // command was given.
  CLI::App* app = nullptr;
  AnalyzeOptions options;
  std::vector<std::string> xs, ms;
  // Plain numbers for the parser to fill. Zero here does not mean "not given": that is told by the
  // count of the matching option below, and only then is the value copied into options.
  int channel = 0, threads = 0;
  CLI::Option *channel_option = nullptr, *x_option = nullptr, *m_option = nullptr,
              *threads_option = nullptr;
};

struct FramesCommand {
  CLI::App* app = nullptr;
  FramesOptions options;
  // Same scheme as channel and threads above: the value counts only when hop_option was seen.
  int hop = 0;
  CLI::Option* hop_option = nullptr;
};

// The files read and the table written.
void add_analyze_files(AnalyzeCommand& c) {
  AnalyzeOptions& ao = c.options;
  c.app->add_option("files", ao.files,
                    "Sound files (any format libsndfile reads), or folders of them; none: the "
                    "demo sound");
  c.app->add_flag("-r,--recursive", ao.recursive,
                  "A folder given: the sound files of its subfolders too, their tables in the "
                  "same subfolders of -d DIR");
  c.app->add_option("-o,--output", ao.output,
                    "Write the table to FILE (.csv or .json), or - for stdout; default "
                    "stdout, where a terminal gets a summary instead");
  c.app->add_option("-d,--dir", ao.dir, "Write one table per file to DIR/<name>.csv (or .json)");
  // A value other than these two makes the parse fail, so it ends as a usage error before any file
  // is opened.
  c.app
      ->add_option("--format", ao.format,
                   "csv or json (default: from the output's extension; CSV on stdout)")
      ->check(CLI::IsMember({"csv", "json"}));
}

// The frames: their sizes, window and input, and the channel they come from.
void add_analyze_frames(AnalyzeCommand& c) {
  AnalyzeOptions& ao = c.options;
  // capture_default_str() takes the text of the field's value at this moment for the help. The
  // fields must therefore hold their defaults before the options are added.
  c.app->add_option("--fft", ao.fft_size, "FFT size, a power of two from 16 to 65536")
      ->capture_default_str();
  c.app
      ->add_option("--pitch-fft", ao.pitch_fft_size,
                   "FFT size of every kiv.freqpeak~ (the peak columns and the pitches taken from "
                   "them), same hop, frames centred on the same times; equal to --fft: one "
                   "container")
      ->capture_default_str();
  c.app->add_option("--overlap", ao.overlap, "Overlap factor K: hop = FFT size / K")
      ->capture_default_str();
  c.app->add_option("--window", ao.window, "hann, rect, hamming or blackman")
      ->capture_default_str();
  c.app
      ->add_option(
          "--input", ao.input,
          "reim: real and imaginary parts on both inlets; amp: magnitudes on the left inlet")
      ->capture_default_str();
  // No default is captured, because leaving the option out is a case of its own (the average of
  // all channels) that no channel number stands for.
  c.channel_option =
      c.app->add_option("--channel", c.channel,
                        "Analyse channel K only (from 1); default: the average of all channels");
}

// The objects run, and what is written of them besides the table.
void add_analyze_objects(AnalyzeCommand& c) {
  // An option bound to a vector would by default go on taking the words after it, so in -x
  // kiv.flux~ voice.wav the file would become a second object. allow_extra_args(false) limits each
  // -x to one value, and TakeAll keeps the values of all repeats. object_specs relies on this, for
  // -m as well: one entry in the parse order for one value.
  c.x_option = c.app
                   ->add_option("-x,--object", c.xs,
                                "Run this object (box text, e.g. \"kiv.flux~ @mode 3\") "
                                "instead of the default set; repeatable")
                   ->allow_extra_args(false)
                   ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  c.m_option = c.app
                   ->add_option("-m,--message", c.ms,
                                "Send this message to the object of the -x before it, before "
                                "the DSP set-up; repeatable")
                   ->allow_extra_args(false)
                   ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  c.app->add_flag("--spectrum", c.options.spectrum, "Also write the per-bin power of kiv.energy~");
  c.app->add_option("--plot", c.options.plot,
                    "Draw a picture: FILE.png or FILE.svg, or png/svg for one per input");
}

// How the analyses run.
void add_analyze_run(AnalyzeCommand& c) {
  AnalyzeOptions& ao = c.options;
  c.app->add_option("-j,--jobs", ao.jobs, "Files analysed at once (default: one per core)");
  // Kept apart from options like --channel, since the default depends on the machine and on -j and
  // cannot be shown as a fixed number.
  c.threads_option = c.app->add_option(
      "--threads", c.threads,
      "Threads of each analysis, its own included (default: the processors this process may "
      "use, shared among -j)");
  c.app->add_flag("--force", ao.force, "Overwrite existing outputs");
  c.app->add_flag("-q,--quiet", ao.quiet, "No progress bar");
}

void add_analyze(CLI::App& app, AnalyzeCommand& c) {
  // The subcommand has to exist first: the four helpers below add their options through c.app. The
  // order of the calls is also the order of the options in the help.
  c.app = app.add_subcommand("analyze", kAnalyzeDescription);
  add_analyze_files(c);
  add_analyze_frames(c);
  add_analyze_objects(c);
  add_analyze_run(c);
  c.app->footer(kAnalyzeExamples);
}

int run_analyze_command(AnalyzeCommand& c, const std::string& package) {
  // Runs after the parse, when the counts and the parse order are filled in. An option left out
  // leaves its field in options untouched, so run_analyze can tell "not given" from a number.
  if (c.channel_option->count()) c.options.channel = c.channel;
  if (c.threads_option->count()) c.options.threads = c.threads;
  c.options.objects = object_specs(*c.app, c.x_option, c.m_option, c.xs, c.ms);
  c.options.package = package;
  return run_analyze(c.options);
}

void add_frames(CLI::App& app, FramesCommand& c) {
  FramesOptions& fo = c.options;
  c.app = app.add_subcommand(
      "frames", "Run one signal object inside a container on spectral frames read from stdin");
  // Positional words are handed out in the order of these calls: in frames kiv.flux~ @mode 3 --sr
  // 44100 the class is kiv.flux~, and @mode and 3 become the box arguments. Adding args before
  // class would swap their roles.
  c.app->add_option("class", fo.class_name, "Signal class, e.g. kiv.spread~")->required();
  c.app->add_option("args", fo.box_args, "Box arguments, as the host hands them over");
  c.app
      ->add_option("-m,--message", fo.messages,
                   "Message sent after creation, before the DSP set-up; repeatable")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // Required, like --fft below: the parse fails without them, so run_frames is not reached with a
  // value the user never chose.
  c.app->add_option("--sr", fo.sample_rate, "Sample rate handed to the DSP set-up")->required();
  c.app
      ->add_option("--fft", fo.fft_size,
                   "FFT size of the container, a power of two from 2 to 65536")
      ->required();
  // The default follows from another option, the FFT size, so it is described in words and decided
  // after the parse through hop_option.
  c.hop_option = c.app->add_option(
      "--hop", c.hop, "Hop size of the container, 1 to the FFT size (default: the FFT size)");
  c.app
      ->add_option("--input", fo.input,
                   "amp: a line holds n amplitudes; reim: n real parts, then n imaginary parts")
      ->capture_default_str();
  c.app->footer(kFramesExamples);
}

// Returns the subcommand so that run can ask whether it was parsed. The atoms after "--" are no
// option here: they have been taken out of the arguments by then and are put into so.atoms by run.
CLI::App* add_send(CLI::App& app, SendOptions& so) {
  auto* send = app.add_subcommand(
      "send", "Send lists to one message object (after --, or one list per line of stdin)");
  send->add_option("class", so.class_name, "Message class, e.g. kiv.slope")->required();
  send->add_option("args", so.box_args, "Box arguments, as the host hands them over");
  send->add_option("-m,--message", so.messages,
                   "Message sent after creation, before the lists; repeatable")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  send->add_flag("--ints", so.ints,
                 "Integers become integer atoms (default: every number is a float atom)");
  send->footer(kSendExamples);
  return send;
}

// Returns nothing, unlike the functions for send and check: run reaches info as the command that
// is left when the others were not parsed.
void add_info(CLI::App& app, InfoOptions& io) {
  auto* info = app.add_subcommand(
      "info", "List the classes, or show one class's inlets, outlets and attributes");
  info->add_option("class", io.class_name, "A class, e.g. kiv.flux~");
  info->add_flag("--columns", io.columns,
                 "The columns of kiv analyze's table, with their units and what they hold");
  info->footer(kInfoExamples);
}

CLI::App* add_check(CLI::App& app, CheckOptions& co) {
  auto* check = app.add_subcommand(
      "check", "Check patchers (by default those of the package) with the stand-in host");
  check->add_option("files", co.files, ".maxpat and .maxhelp files; none: the package's");
  check->footer(kCheckExamples);
  return check;
}

// Parses the arguments; an exit code when the program ends there (help,
// version, or a usage error said).
std::optional<int> parse(CLI::App& app, const std::vector<std::string>& args) {
  try {
    // This overload of parse() takes its arguments from the back of the vector, so they go in
    // reversed: info kiv.flux~ is passed as kiv.flux~, info.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    // For help and version, exit() prints the text to stdout and returns 0. These exception types
    // derive from ParseError, so their handlers must stay above the general one, or asking for
    // help would be reported as a usage error.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // The parser's message quotes the argument it refused: a few lines at most.
    say(cut(e.what(), 4 * kMostEchoed));
    std::fprintf(stderr, "Run kiv --help, or kiv COMMAND --help, for the options.\n");
    // The program's own usage code (64 in the help text) is returned in place of the number the
    // parser attaches to its errors.
    return kUsage;
  }
  return std::nullopt;
}

int run(int argc, char** argv) {
  // The program's name is dropped: both take_send_atoms and the parser expect the arguments alone.
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<std::vector<std::string>> atoms = take_send_atoms(args);

  CLI::App app{kProgramDescription, "kiv"};
  app.set_version_flag("--version", std::string("kiv ") + KIV_VERSION);
  std::string package;
  app.add_option("--package", package,
                 "Folder of the collection (default: ../package/kiv.descriptors next to the "
                 "program, or $KIV_PACKAGE)");
  // Exactly one command must be given. The chain of tests at the end of this function depends on
  // it.
  app.require_subcommand(1);
  // A subcommand copies this setting from its parent when it is created, so it has to be set
  // before the add functions below are called.
  app.fallthrough();  // --package also after the command
  // Subcommands inherit this footer too, until they set their own, as each of the five does.
  app.footer("Run kiv COMMAND --help for a command's options and examples.");

  // The option structs live in this function beside the parser, which writes into them through the
  // addresses it was given. They must not be moved or copied elsewhere between the add call and
  // the end of the parse.
  AnalyzeCommand analyze;
  add_analyze(app, analyze);
  FramesCommand frames;
  add_frames(app, frames);
  SendOptions so;
  CLI::App* const send = add_send(app, so);
  InfoOptions io;
  add_info(app, io);
  CheckOptions co;
  CLI::App* const check = add_check(app, co);

  if (const std::optional<int> code = parse(app, args)) return *code;
  // Reached when the word send stood before "--" without being the command, as in kiv --package
  // send info -- 1. The atoms are already gone from args, so without this test they would be
  // dropped silently.
  if (atoms && !send->parsed())
    throw Failure(kUsage, "\"--\" followed by atoms belongs to kiv send");

  if (analyze.app->parsed()) return run_analyze_command(analyze, package);
  if (frames.app->parsed()) {
    // Left alone when --hop is absent, so that run_frames can apply the default, the FFT size.
    if (frames.hop_option->count()) frames.options.hop_size = frames.hop;
    frames.options.package = package;
    return run_frames(frames.options);
  }
  if (send->parsed()) {
    // Still nullopt when there was no "--", which makes run_send read its lists from stdin.
    so.atoms = atoms;
    so.package = package;
    return run_send(so);
  }
  if (check->parsed()) {
    co.package = package;
    return run_check(co);
  }
  // One command was parsed and it was none of the four above, so it is info. A new command needs
  // its own test before this point.
  io.package = package;
  return run_info(io);
}

}  // namespace
}  // namespace kiv::tool::cli

// Turns every outcome into an exit code. The handler for Failure comes first because a Failure
// brings its own code, such as usage or bad data; other standard exceptions, from the libraries
// for example, all end as an I/O error.
int main(int argc, char** argv) {
  kiv::tool::install_signal_handlers();
  try {
    return kiv::tool::cli::run(argc, argv);
  } catch (const kiv::tool::Failure& f) {
    kiv::tool::say(f.what());
    return f.code();
  } catch (const std::exception& e) {
    kiv::tool::say(e.what());
    return kiv::tool::kIoError;
  }
}
