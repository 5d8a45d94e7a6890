// kiv check: the patchers of the package (or the files given) checked by
// the stand-in host, box by box and patch cord by patch cord.
#include <algorithm>
#include <map>
#include <system_error>

#include "tools/cli/commands.h"
#include "tools/failure.h"
#include "tools/output/output.h"
#include "tools/package/package.h"
#include "tools/package/patcher_check.h"

namespace kiv::tool::cli {

namespace {

// The folders of a package that hold patchers.
constexpr const char* kPatcherFolders[] = {"help", "patchers", "examples"};

// "1 file", "2 files".
std::string counted(std::size_t n, const std::string& one, const std::string& many = "") {
  // An empty many means the plural is one with an s added, so words like box and class must pass
  // their own. Only 1 takes the singular; 0 gives "0 files".
  return std::to_string(n) + " " + (n == 1 ? one : many.empty() ? one + "s" : many);
}

// The match is exact and includes the dot: a file ending in .maxpat.bak has the extension .bak and
// is passed over. Files named by the user do not go through this test.
bool is_patcher_file(const std::filesystem::path& p) {
  const auto e = p.extension();
  return e == ".maxhelp" || e == ".maxpat";
}

}  // namespace

int run_check(const CheckOptions& o) {
  const auto package_dir = package::find_package(o.package);
  std::vector<std::filesystem::path> files;
  std::map<std::string, int> per_folder;
  if (o.files.empty()) {
    for (const char* folder : kPatcherFolders) {
      std::error_code ec;
      std::vector<std::filesystem::path> found;
      // With ec given, a folder that cannot be opened yields an empty range instead of an
      // exception, so a package without examples/ counts 0 there. Subfolders are not entered.
      for (const auto& entry : std::filesystem::directory_iterator(package_dir / folder, ec))
        if (entry.is_regular_file() && is_patcher_file(entry.path())) found.push_back(entry.path());
      // Directory order is unspecified; sorting keeps the order of checks and reported problems
      // the same from run to run.
      std::sort(found.begin(), found.end());
      per_folder[folder] = static_cast<int>(found.size());
      files.insert(files.end(), found.begin(), found.end());
    }
    if (files.empty())
      throw Failure(kNoInput,
                    package_dir.string() + " holds no patcher in help/, patchers/ or examples/");
  } else {
    // Named files are taken as they stand. per_folder stays empty, which later leaves the
    // bracketed folder counts out of the summary.
    for (const auto& f : o.files) files.emplace_back(f);
  }

  host::Host host(package_dir, false);
  std::string text;
  for (const auto& problem : package::extension_problems(host))
    text += "left out: " + problem + "\n";
  package::PatcherCheck check(host, {package_dir / "patchers"});
  for (const auto& f : files) check.check_file(f);
  for (const auto& p : check.problems()) text += p + "\n";

  const package::CheckCounts& c = check.counts();
  // Becomes, for example, " (2 in examples/, 5 in help/, 0 in patchers/)": the map sorts by folder
  // name, and a folder without patchers still has its entry.
  std::string where;
  for (const auto& [folder, n] : per_folder)
    where += (where.empty() ? " (" : ", ") + std::to_string(n) + " in " + folder + "/";
  if (!where.empty()) where += ")";
  const auto n = [](auto v) { return static_cast<std::size_t>(v); };
  text += "checked " + counted(n(c.files), "file") + where + ", " +
          counted(n(c.patchers), "patcher") + (c.patchers == 1 ? " with its" : " with their") +
          " subpatchers and pfft~ patchers: " + counted(n(c.boxes), "box", "boxes") + ", " +
          counted(n(c.lines), "patch cord") + "; " + counted(n(c.objects), "object") + " of " +
          counted(c.classes.size(), "class", "classes") + " of the collection created, " +
          counted(n(c.host_boxes), "box", "boxes") + " of the host's classes compared, " +
          counted(n(c.pfft_loads), "pfft~ patcher") + " loaded, " +
          counted(n(c.messages), "message") + " delivered, " + counted(n(c.attruis), "attrui") +
          " looked up: ";
  text += check.problems().empty() ? std::string("no problem\n")
                                   : counted(check.problems().size(), "problem") + "\n";
  auto out = output::Output::to_stdout();
  out->write(text);
  out->commit();
  // A file that is not there or cannot be read is a missing input, as it is
  // for kiv analyze; any other problem is bad data.
  if (check.missing_files() > 0) return kNoInput;
  // Reached only when no file was missing, so kNoInput wins when a run has both kinds of problem.
  // The "left out" lines do not affect the exit code.
  return check.problems().empty() ? kOk : kBadData;
}

}  // namespace kiv::tool::cli
