// kiv: runs the kiv.descriptors collection on Linux through the stand-in
// host: analyses sound files with every object, runs one object on
// spectral frames or lists, and shows what the classes registered.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "commands.h"
#include "failure.h"
#include "output.h"
#include "text.h"

namespace kiv::tool {

namespace {

#if defined(_WIN32)
// Only the texts differ between the platforms: the analyze command and its options are registered
// on both.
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

constexpr const char* kAnalyzeExamples = R"(
Examples:
  kiv analyze                                   the built-in demo sound, CSV on stdout
  kiv analyze song.wav -o song.csv --plot song.png
  kiv analyze take.flac --fft 2048 --overlap 8 --window blackman -o take.json
  kiv analyze *.wav -d tables -j 4 --plot png   one table and picture per file
  kiv analyze voice.wav -x "kiv.flux~ @mode 3" -x "kiv.rolloff~ @rolloff 0.85"
  kiv analyze voice.wav -x kiv.flatness~ -m "freq 100 400 1600 6400"

Without -x every object of the collection runs (see README for the columns).
Every kiv.freqpeak~ runs on frames of --pitch-fft samples (default 4096),
centred on the times of the --fft frames: the peak columns and the fund,
virtfund, peak_decrease and pitch_slope taken from them come from those.
Exit codes: 0 success, 64 usage, 65 bad data, 66 input missing or unreadable,
73 output cannot be created, 74 I/O error.)";

// In the reim example, "3 0 4 0" is a frame of two bins, 3 + 4i and 0 + 0i, although --fft is 8: a
// line may hold fewer bins than the FFT size.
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
  kiv info kiv.freqpeak~)";

constexpr const char* kCheckExamples = R"(
Examples:
  kiv check                                     every patcher of the package
  kiv check my-patch.maxpat --package DIR

Every box of the collection is created from its text, inside a pfft~ where
it sits in one, and compared with the patcher: inlets, outlets and their
types; patch cords, pfft~ patchers, attruis and the messages that reach the
collection's objects are followed. Exit code 65 when a problem is found.)";

// -x and -m as given, each -m going to the -x before it.
std::vector<ObjectSpec> object_specs(CLI::App& app, CLI::Option* x_option, CLI::Option* m_option,
                                     const std::vector<std::string>& xs,
                                     const std::vector<std::string>& ms) {
  // xs and ms are two flat lists that no longer tell which -m followed which -x. parse_order() has
  // one entry per occurrence of an option, so walking it with an index into each list restores the
  // grouping: -x A -m p -x B -m q -m r gives A with p, and B with q and r. This needs exactly one
  // value per occurrence, which allow_extra_args(false) on both options ensures.
  std::vector<ObjectSpec> specs;
  std::size_t xi = 0, mi = 0;
  for (CLI::Option* opt : app.parse_order()) {
    if (opt == x_option) {
      specs.push_back(ObjectSpec{xs.at(xi++), {}});
    } else if (opt == m_option) {
      // With no object yet, back() on the empty vector would be undefined behaviour.
      if (specs.empty())
        throw Failure(kUsage,
                      "-m \"" + ms.at(mi) +
                          "\" comes before any -x: a message goes to the object given before it");
      specs.back().messages.push_back(ms.at(mi++));
    }
  }
  return specs;
}

int run(int argc, char** argv) {
  // "kiv send CLASS ... -- ATOMS": the atoms after "--" are not options.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Unset means there was no "--" after send; set but empty means "--" was the last argument.
  // run_send treats the two differently.
  std::optional<std::vector<std::string>> atoms;
  {
    // The cut is made before CLI11 sees the arguments, so an atom such as -5 or @mode is never
    // taken for an option. In "send kiv.slope -- 60 -5" the atoms are 60 and -5, and the parser
    // gets "send kiv.slope".
    auto dash = std::find(args.begin(), args.end(), "--");
    // The search stops at the dash, so a "send" among the atoms does not count. Without one before
    // it, "--" stays in args for the parser.
    auto send = std::find(args.begin(), dash, "send");
    if (dash != args.end() && send != dash) {
      // The atoms are copied out before the erase, which destroys them in args and invalidates the
      // iterators.
      atoms = std::vector<std::string>(dash + 1, args.end());
      args.erase(dash, args.end());
    }
  }

  CLI::App app{kProgramDescription, "kiv"};
  app.set_version_flag("--version", std::string("kiv ") + KIV_VERSION);
  std::string package;
  app.add_option("--package", package,
                 "Folder of the collection (default: ../package/kiv.descriptors next to the "
                 "program, or $KIV_PACKAGE)");
  // Exactly one command is required; the end of run() relies on it when it takes info as the only
  // one left.
  app.require_subcommand(1);
  app.fallthrough();  // --package also after the command
  app.footer("Run kiv COMMAND --help for a command's options and examples.");

  // analyze
  AnalyzeOptions ao;
  std::vector<std::string> xs, ms;
  // A plain int cannot say "not given", so the option's count() decides after parsing whether
  // ao.channel is set. --threads and --hop work the same way.
  int channel = 0;
  auto* analyze = app.add_subcommand("analyze", kAnalyzeDescription);
  analyze->add_option("files", ao.files,
                      "Sound files (any format libsndfile reads); none: the demo sound");
  analyze->add_option("-o,--output", ao.output,
                      "Write the table to FILE (.csv or .json); default stdout");
  analyze->add_option("-d,--dir", ao.dir, "Write one table per file to DIR/<name>.csv (or .json)");
  analyze
      ->add_option("--format", ao.format,
                   "csv or json (default: from the output's extension; CSV on stdout)")
      ->check(CLI::IsMember({"csv", "json"}));
  // capture_default_str() puts the variable's present value into the help text, so the defaults
  // shown come from the initialisers of the options structs.
  analyze->add_option("--fft", ao.fft_size, "FFT size, a power of two from 16 to 65536")
      ->capture_default_str();
  analyze
      ->add_option("--pitch-fft", ao.pitch_fft_size,
                   "FFT size of every kiv.freqpeak~ (the peak columns and the pitches taken from "
                   "them), same hop, frames centred on the same times; equal to --fft: one "
                   "container")
      ->capture_default_str();
  analyze->add_option("--overlap", ao.overlap, "Overlap factor K: hop = FFT size / K")
      ->capture_default_str();
  analyze->add_option("--window", ao.window, "hann, rect, hamming or blackman")
      ->capture_default_str();
  analyze
      ->add_option(
          "--input", ao.input,
          "reim: real and imaginary parts on both inlets; amp: magnitudes on the left inlet")
      ->capture_default_str();
  auto* channel_option =
      analyze->add_option("--channel", channel,
                          "Analyse channel K only (from 1); default: the average of all channels");
  // Each -x takes one value and no more, so in "-x kiv.flux~ song.wav" the file name is left for
  // the positional files. TakeAll keeps the values of repeated options in order, as object_specs
  // needs.
  auto* x_option = analyze
                       ->add_option("-x,--object", xs,
                                    "Run this object (box text, e.g. \"kiv.flux~ @mode 3\") "
                                    "instead of the default set; repeatable")
                       ->allow_extra_args(false)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  auto* m_option = analyze
                       ->add_option("-m,--message", ms,
                                    "Send this message to the object of the -x before it, before "
                                    "the DSP set-up; repeatable")
                       ->allow_extra_args(false)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  analyze->add_flag("--spectrum", ao.spectrum, "Also write the per-bin power of kiv.energy~");
  analyze->add_option("--plot", ao.plot,
                      "Draw a picture: FILE.png or FILE.svg, or png/svg for one per input");
  analyze->add_option("-j,--jobs", ao.jobs, "Files analysed at once (default: one per core)");
  int threads = 0;
  auto* threads_option = analyze->add_option(
      "--threads", threads,
      "Threads of each analysis, its own included (default: the processors this process may "
      "use, shared among -j)");
  analyze->add_flag("--force", ao.force, "Overwrite existing outputs");
  analyze->add_flag("-q,--quiet", ao.quiet, "No progress bar");
  analyze->footer(kAnalyzeExamples);

  // frames
  FramesOptions fo;
  std::vector<std::string> frame_messages;
  int hop = 0;
  auto* frames = app.add_subcommand(
      "frames", "Run one signal object inside a container on spectral frames read from stdin");
  frames->add_option("class", fo.class_name, "Signal class, e.g. kiv.spread~")->required();
  // The first positional word fills class and the rest land here: "kiv.flux~ @mode 3" gives the
  // class kiv.flux~ and the box arguments @mode and 3.
  frames->add_option("args", fo.box_args, "Box arguments, as the host hands them over");
  frames
      ->add_option("-m,--message", fo.messages,
                   "Message sent after creation, before the DSP set-up; repeatable")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  frames->add_option("--sr", fo.sample_rate, "Sample rate handed to the DSP set-up")->required();
  frames
      ->add_option("--fft", fo.fft_size,
                   "FFT size of the container, a power of two from 2 to 65536")
      ->required();
  auto* hop_option = frames->add_option(
      "--hop", hop, "Hop size of the container, 1 to the FFT size (default: the FFT size)");
  frames
      ->add_option("--input", fo.input,
                   "amp: a line holds n amplitudes; reim: n real parts, then n imaginary parts")
      ->capture_default_str();
  frames->footer(kFramesExamples);

  // send
  SendOptions so;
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

  // info
  InfoOptions io;
  auto* info = app.add_subcommand(
      "info", "List the classes, or show one class's inlets, outlets and attributes");
  // Not required, unlike the class of frames and send: left out, class_name stays empty, which
  // asks for every class.
  info->add_option("class", io.class_name, "A class, e.g. kiv.flux~");
  info->footer(kInfoExamples);

  // check
  CheckOptions co;
  auto* check = app.add_subcommand(
      "check", "Check patchers (by default those of the package) with the stand-in host");
  check->add_option("files", co.files, ".maxpat and .maxhelp files; none: the package's");
  check->footer(kCheckExamples);

  try {
    // CLI11's parse() for a vector takes the arguments last first, as it pops them off the back:
    // "send kiv.slope" has to go in as kiv.slope, send.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // The three catches above come first because their types derive from ParseError; behind this
    // one, --help and --version would end as usage errors. Real parse errors return kUsage in
    // place of CLI11's own exit codes.
    kiv::tool::say(e.what());
    std::fprintf(stderr, "Run kiv --help, or kiv COMMAND --help, for the options.\n");
    return kUsage;
  }
  // The cut above looks for the word "send" anywhere before the dash, so "analyze send -- 1" also
  // fills atoms. Only the parsed command shows that they have no taker.
  if (atoms && !send->parsed())
    throw Failure(kUsage, "\"--\" followed by atoms belongs to kiv send");

  if (analyze->parsed()) {
    if (channel_option->count()) ao.channel = channel;
    if (threads_option->count()) ao.threads = threads;
    // The subcommand is passed, not app, because -x and -m are recorded in the parse order of the
    // command they belong to.
    ao.objects = object_specs(*analyze, x_option, m_option, xs, ms);
    ao.package = package;
    return run_analyze(ao);
  }
  if (frames->parsed()) {
    // Left unset, hop_size makes run_frames use the FFT size.
    if (hop_option->count()) fo.hop_size = hop;
    fo.package = package;
    return run_frames(fo);
  }
  if (send->parsed()) {
    // Unset atoms make run_send read its lists from standard input, one per line.
    so.atoms = atoms;
    so.package = package;
    return run_send(so);
  }
  if (check->parsed()) {
    co.package = package;
    return run_check(co);
  }
  // No test is needed: one command was required and the others have returned by now.
  io.package = package;
  return run_info(io);
}

}  // namespace
}  // namespace kiv::tool

int main(int argc, char** argv) {
  // Installed before run(), so they are in place before any command starts its work.
  kiv::tool::install_signal_handlers();
  try {
    return kiv::tool::run(argc, argv);
  } catch (const kiv::tool::Failure& f) {
    kiv::tool::say(f.what());
    return f.code();
  } catch (const std::exception& e) {
    // Failure derives from std::exception, so its handler has to stand first or its exit code
    // would be lost. Any other standard exception, such as std::bad_alloc, ends here with the I/O
    // error code.
    kiv::tool::say(e.what());
    return kiv::tool::kIoError;
  }
}
