// The outputs of kiv analyze under trouble: signals in the middle of a run,
// several workers, symbolic links, devices and pipes, long names, a full
// disk and the scratch file of the JSON table. Files appear whole or not at
// all.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>

#include "program_runner.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// Runs the kiv program as a process of its own and judges it by its exit code, its messages and
// the files left in a temporary folder. The signal tests feed the input in two halves: the first
// gets the run as far as its outputs, wait_for_entry waits until these show, and the signal
// arrives while the input is still unfinished. The other tests let run_kiv go to the end, with the
// surroundings set through RunOptions. The failure codes are 73 for an output that cannot or may
// not be made, 74 for a failed write and 128 plus the number for a signal.
constexpr int kRate = 8000;

TEST(KivOutput, EveryTerminatingSignalLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    int sig;
    bool ends_run;  // false: the run goes on and the table is whole
  } cases[] = {
      {"SIGINT", SIGINT, true},
      {"SIGTERM", SIGTERM, true},
      {"SIGHUP", SIGHUP, true},
      {"SIGQUIT", SIGQUIT, true},
      {"SIGUSR1", SIGUSR1, true},
      {"SIGUSR2", SIGUSR2, true},
      {"SIGALRM", SIGALRM, true},
      {"SIGXCPU", SIGXCPU, true},
      {"SIGXFSZ", SIGXFSZ, true},
      {"SIGVTALRM", SIGVTALRM, true},
      {"SIGPROF", SIGPROF, true},
      {"SIGPIPE (ignored: a closed pipe is a write error)", SIGPIPE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The outputs get a folder of their own, so that the input does not count when the folder is
    // tested for being empty.
    fs::create_directory(dir / "out");
    WavFeed feed(dir / "in.wav", kRate, 6 * kRate);
    Running kiv({"analyze", "-q", (dir / "in.wav").string(), "-o", (dir / "out" / "t.csv").string(),
                 "--plot", (dir / "out" / "t.png").string()});
    feed.start();
    feed.write(3 * kRate);  // more than the program reads before it makes its outputs
    ASSERT_TRUE(wait_for_entry(dir / "out", "."));
    kiv.signal(c.sig);
    // The feed was announced with 6 * kRate frames, so a run that goes on needs the other half to
    // finish. A run that is to end gets neither more data nor the end of its input before wait(),
    // so the signal is what ends it.
    if (!c.ends_run) {
      feed.write(3 * kRate);
      feed.close();
    }
    const Outcome r = kiv.wait();
    // After a run that went on this is the second close of the same feed, so close() has to accept
    // being called twice.
    feed.close();
    if (c.ends_run) {
      // SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
      EXPECT_EQ(r.code, 128 + c.sig) << r.err;
      // The streamed path is evaluated only when the expectation fails. That matters, because the
      // iterator of an empty folder is the end iterator and must not be dereferenced.
      EXPECT_TRUE(fs::is_empty(dir / "out")) << fs::directory_iterator(dir / "out")->path();
    } else {
      EXPECT_EQ(r.code, 0) << r.err;
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(dir / "out"))
        names.push_back(e.path().filename().string());
      // A directory iterator gives the entries in no fixed order.
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"t.csv", "t.png"}));
    }
  }
}

TEST(KivOutput, SignalIgnoredAtStartStaysIgnored) {
  // As under nohup: the hang-up does not end the run.
  TempDir dir;
  WavFeed feed(dir / "in.wav", kRate, 6 * kRate);
  // An ignored signal stays ignored across exec, which is what nohup relies on. The program has to
  // leave that setting alone instead of putting its own handler in place.
  Running kiv({"analyze", "-q", (dir / "in.wav").string(), "-o", (dir / "t.csv").string()},
              with(&RunOptions::ignored, std::vector<int>{SIGHUP}));
  feed.start();
  feed.write(3 * kRate);
  ASSERT_TRUE(wait_for_entry(dir.path(), "."));
  kiv.signal(SIGHUP);
  feed.write(3 * kRate);
  feed.close();
  const Outcome r = kiv.wait();
  EXPECT_EQ(r.code, 0) << r.err;
  // ceil(48000 / 256) frames.
  EXPECT_EQ(parse_csv(read_file(dir / "t.csv")).rows.size(), 188u);
}

// A child subreaper becomes the parent of descendants whose own parent has died; without it they
// would go to init and waitpid could not see them. The setting holds for the whole process, so it
// is taken back at the end.
TEST(KivOutput, SignalToTheParentOfSeveralWorkersEndsThemAll) {
  // Workers left behind would be handed to this process.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir dir;
  fs::create_directory(dir / "out");
  WavFeed a(dir / "a.wav", kRate, 6 * kRate), b(dir / "b.wav", kRate, 6 * kRate);
  Running kiv({"analyze", "-q", "-j", "2", "-d", (dir / "out").string(), (dir / "a.wav").string(),
               (dir / "b.wav").string()});
  a.start();
  b.start();
  a.write(3 * kRate);
  b.write(3 * kRate);
  // Waits for the outputs of both workers. A signal sent after the first one could arrive before
  // the second worker has anything to clean up, and the test would show less.
  ASSERT_TRUE(wait_for_entry(dir / "out", ".", 2));
  kiv.signal(SIGTERM);
  const Outcome r = kiv.wait();
  EXPECT_EQ(r.code, 128 + SIGTERM) << r.err;
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  // No worker is left: none was handed over, running or ended.
  errno = 0;
  // -1 with ECHILD means that this process has no child at all. 0 would mean a worker still
  // running, and a pid one that had ended uncollected. kiv itself was already collected by
  // kiv.wait().
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  // Had a worker gone on, it would now finish its table.
  a.write(3 * kRate);
  b.write(3 * kRate);
  a.close();
  b.close();
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(KivOutput, WorkersEndWithTheirParentAndLeaveNoTemporaryFile) {
  // Workers whose parent is killed are handed to this process.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir dir;
  fs::create_directory(dir / "out");
  WavFeed a(dir / "a.wav", kRate, 6 * kRate), b(dir / "b.wav", kRate, 6 * kRate);
  Running kiv({"analyze", "-q", "-j", "2", "-d", (dir / "out").string(), (dir / "a.wav").string(),
               (dir / "b.wav").string()});
  a.start();
  b.start();
  a.write(3 * kRate);
  b.write(3 * kRate);
  ASSERT_TRUE(wait_for_entry(dir / "out", ".", 2));
  // SIGKILL cannot be caught, so the parent has no chance to pass anything on: the workers must
  // end without its help.
  kiv.signal(SIGKILL);
  // A process killed this way returns no exit code of its own, so the 137 (128 + 9) is made from
  // its wait status.
  EXPECT_EQ(kiv.wait().code, 128 + SIGKILL);
  // Each worker ends by itself; one still running after half a minute is
  // let finish by the end of its input.
  std::vector<int> ended;
  // 300 tries of 100 ms make the half minute. WNOHANG keeps the loop from blocking on a worker
  // that does not end.
  for (int tries = 0; tries < 300 && ended.size() < 2; ++tries) {
    int status = 0;
    if (const pid_t pid = ::waitpid(-1, &status, WNOHANG); pid > 0)
      ended.push_back(status);
    else
      ::usleep(100000);
  }
  a.close();
  b.close();
  // Collects the workers that were still running, so that none outlives the test, and marks them
  // with -1 for the assertion below. If waitpid fails there is nothing left to wait for, and the
  // break leaves the count short, which the size check reports.
  while (ended.size() < 2) {
    int status = 0;
    if (::waitpid(-1, &status, 0) < 0) break;
    ended.push_back(-1);
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_EQ(ended.size(), 2u);
  for (const int status : ended) {
    ASSERT_NE(status, -1) << "a worker outlived its parent";
    // The status must be death by SIGTERM itself, not a normal exit with code 143. The empty
    // folder below then shows that the temporary files were removed before the worker died.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  }
  EXPECT_TRUE(fs::is_empty(dir / "out")) << fs::directory_iterator(dir / "out")->path();
}

TEST(KivOutput, AnInputIsNeverReplacedByAnOutput) {
  // Sound files under the names of tables and pictures, and other names
  // for one.
  struct Case {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"-o the input", {"x.wav", "-o", "x.wav", "--force"}},
      {"-o the input, not forced", {"x.wav", "-o", "x.wav"}},
      {"-o the input by another path", {"x.wav", "-o", "./x.wav", "--force"}},
      {"-o a symbolic link to the input", {"x.wav", "-o", "link.csv", "--force"}},
      {"-o a hard link to the input", {"x.wav", "-o", "hard.csv", "--force"}},
      {"-d: the table's name is the input's", {"y.csv", "-d", ".", "--force"}},
      {"--plot png: the picture's name is the input's", {"p.png", "--plot", "png", "-d", "."}},
      {"--plot FILE: the input", {"x.wav", "-o", "t.csv", "--plot", "link.png", "--force"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto tone = harmonic_tone(440.0, 3, 0.5, 0.5, kRate);
    // All three files hold the same sound, so one copy of the bytes serves to check each of them
    // afterwards.
    for (const char* name : {"x.wav", "y.csv", "p.png"})
      write_sound(dir / name, tone, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // One link is relative, one absolute and one hard. All three lead to the file of x.wav, so
    // comparing path texts would not be enough to recognise the input.
    fs::create_symlink("x.wav", dir / "link.csv");
    fs::create_symlink(dir / "x.wav", dir / "link.png");
    fs::create_hard_link(dir / "x.wav", dir / "hard.csv");
    const std::string sound = read_file(dir / "x.wav");
    const std::vector<std::string> before = dir.entries();
    std::vector<std::string> args = {"analyze", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The arguments are relative names, so the program has to run inside the folder.
    const Outcome r = run_kiv(args, with(&RunOptions::cwd, dir.path()));
    EXPECT_EQ(r.code, 73) << r.err;
    EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
    // Nothing new may appear either. In the last case only the picture collides with the input,
    // yet t.csv must not be written.
    EXPECT_EQ(dir.entries(), before);
    // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of a sound file.
    for (const char* name : {"x.wav", "y.csv", "p.png"})
      EXPECT_TRUE(read_file(dir / name) == sound) << name << " was replaced";
  }
}

TEST(KivOutput, SymbolicLinksAreFollowedAndNeverReplaced) {
  // target_written tells whether real/t.csv holds the new table afterwards; in the other cases it
  // must still hold "old". A link to a missing file is refused even with --force, while a device
  // is accepted with or without it.
  struct Case {
    const char* name;
    const char* link_to;  // relative to the folder; "" for none
    bool force;
    int code;
    bool target_written;
  } cases[] = {
      {"link to a file, forced", "real/t.csv", true, 0, true},
      {"link to a file, not forced", "real/t.csv", false, 73, false},
      {"link to a link to a file", "hop", true, 0, true},
      {"link to a missing file", "real/none.csv", true, 73, false},
      {"link to a device", "/dev/null", true, 0, false},
      {"link to a device, not forced", "/dev/null", false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    std::ofstream(dir / "real" / "t.csv") << "old\n";
    // Makes a chain of two links for the "hop" case: links/t.csv leads to hop, and hop to
    // real/t.csv.
    fs::create_symlink(dir / "real" / "t.csv", dir / "hop");
    const fs::path target = c.link_to[0] == '/' ? fs::path(c.link_to) : dir / c.link_to;
    fs::create_symlink(target, dir / "links" / "t.csv");
    std::vector<std::string> args = {"analyze", "-q", "-o", (dir / "links" / "t.csv").string()};
    if (c.force) args.push_back("--force");
    const Outcome r = run_kiv(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    // The link is still the link it was, and nothing else is in its folder.
    EXPECT_TRUE(fs::is_symlink(dir / "links" / "t.csv"));
    EXPECT_EQ(fs::read_symlink(dir / "links" / "t.csv"), target);
    // One entry in each folder means that no temporary file stayed beside the link or beside its
    // target, and that the missing none.csv was not created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "links"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
    const std::string content = read_file(dir / "real" / "t.csv");
    if (c.target_written) {
      // rfind with position 0 tests for a prefix, here the start of the CSV header, so the old
      // content is gone from the front.
      EXPECT_EQ(content.rfind("frame,time,", 0), 0u);
      // Functions such as mkstemp create files that their owner alone can read. A table that
      // replaced the old file must not end up with such permissions.
      EXPECT_EQ(fs::status(dir / "real" / "t.csv").permissions() & fs::perms::others_read,
                fs::perms::others_read);
    } else {
      EXPECT_EQ(content, "old\n");
    }
  }
}

TEST(KivOutput, DevicesAndPipesAreWrittenInPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    bool table_on_stdout;
  } cases[] = {
      {"/dev/stdout", {"-o", "/dev/stdout"}, 0, true},
      {"/dev/stdout forced", {"-o", "/dev/stdout", "--force"}, 0, true},
      {"/proc/self/fd/1", {"-o", "/proc/self/fd/1"}, 0, true},
      {"/dev/fd/1 as JSON", {"-o", "/dev/fd/1", "--format", "json"}, 0, true},
      {"/dev/null", {"-o", "/dev/null"}, 0, false},
      {"-d /dev/stdout", {"-d", "/dev/stdout"}, 73, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"analyze", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Standard output is a pipe here, and /dev/stdout, /proc/self/fd/1 and /dev/fd/1 are three
    // names for it, so the table has to arrive in r.out.
    const Outcome r = run_kiv(args, with(&RunOptions::stdout_pipe, true));
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.table_on_stdout) {
      EXPECT_TRUE(r.out.rfind("frame,time,", 0) == 0 || r.out.rfind("{", 0) == 0) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out, "");
    }
    // "filesystem error" is how the what() text of std::filesystem::filesystem_error starts in
    // libstdc++; the user should get the program's own message instead.
    EXPECT_EQ(r.err.find("filesystem error"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::is_regular_file("/dev/stdout"));
}

TEST(KivOutput, UnsearchableFolderIsReportedPlainly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root searches every folder";
  TempDir dir;
  fs::create_directories(dir / "locked" / "in");
  // Read and write without execute: the folder's names may be listed, but nothing inside it can be
  // reached, so even asking about the output's path fails.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_write);
  const Outcome r = run_kiv({"analyze", "-q", "-o", (dir / "locked" / "in" / "t.csv").string()});
  // Given back before the folder has to be removed at the end of the test.
  fs::permissions(dir / "locked", fs::perms::owner_all);
  EXPECT_EQ(r.code, 73) << r.err;
  EXPECT_EQ(r.err.find("filesystem error"), std::string::npos) << r.err;
}

TEST(KivOutput, LongestLegalNamesCanBeWritten) {
  // 255 bytes is the limit for one name on the usual Linux file systems. A temporary name made by
  // adding characters to the output's name would pass it, already at 250 with a suffix of six.
  for (const std::size_t length : {240u, 244u, 250u, 255u}) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string name = std::string(length - 4, 'a') + ".csv";
    const Outcome r = run_kiv({"analyze", "-q", "-o", (dir / name).string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{name});
  }
}

TEST(KivOutput, FullDiskKeepsNothing) {
  // A file size limit makes writes fail as on a full disk; the table goes
  // to a pipe where only the picture is to fail.
  struct Case {
    const char* name;
    std::vector<std::string> outputs;  // relative to the folder
    bool pipe;
  } cases[] = {
      {"CSV table", {"-o", "t.csv"}, false},
      {"JSON table", {"-o", "t.json"}, false},
      {"PNG picture", {"--plot", "p.png"}, true},
      {"SVG picture", {"--plot", "p.svg"}, true},
      {"table and picture", {"-o", "t.csv", "--plot", "p.png"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> args = {"analyze", "-q"};
    // An entry without a dot is an option and stays as it is; one with a dot is a file name and is
    // put into the folder.
    for (const auto& o : c.outputs)
      args.push_back(o.find('.') == std::string::npos ? o : (dir / o).string());
    RunOptions options;
    // A file size limit does not apply to a pipe, so the table gets through and the picture alone
    // meets the limit.
    options.stdout_pipe = c.pipe;
    options.file_size_limit = 20000;
    const Outcome r = run_kiv(args, options);
    // The code is that of a write error, unlike the 128 + SIGXFSZ which the signal test expects
    // when that signal is sent from outside.
    EXPECT_EQ(r.code, 74) << r.err;
    EXPECT_EQ(r.err_lines().size(), 1u) << r.err;
    // Where a table and a picture were asked for, the failure leaves neither of them.
    EXPECT_TRUE(dir.entries().empty());
  }
}

TEST(KivOutput, JsonScratchFileGoesBesideTheOutputOrIntoTmpdir) {
  TempDir dir;
  // The folder named here is never created, so any attempt to put a scratch file there must fail.
  const std::string missing = "TMPDIR=" + (dir / "none").string();
  // Beside the output: the temporary folder is not needed.
  Outcome r = run_kiv({"analyze", "-q", "-o", (dir / "t.json").string()},
                      with(&RunOptions::env, std::vector<std::string>{missing}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(nlohmann::json::accept(read_file(dir / "t.json")));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.json"});
  // On standard output it goes to $TMPDIR.
  r = run_kiv({"analyze", "-q", "--format", "json"},
              with(&RunOptions::env, std::vector<std::string>{missing}));
  EXPECT_EQ(r.code, 73) << r.err;
  // The message has to name the folder that could not be used, so that the user can tell TMPDIR is
  // the cause.
  EXPECT_NE(r.err.find((dir / "none").string()), std::string::npos) << r.err;
  const std::string present = "TMPDIR=" + dir.path().string();
  r = run_kiv({"analyze", "-q", "--format", "json"},
              with(&RunOptions::env, std::vector<std::string>{present}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(nlohmann::json::accept(r.out));
  // t.json is left from the first run. Nothing beside it means that the scratch file made in this
  // folder is gone again.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"t.json"});
}

}  // namespace
}  // namespace kiv::test
