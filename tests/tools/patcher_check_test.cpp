// The patcher check: a small sound patch (a pfft~ patcher with kiv.flux~, a
// message object fed from message boxes) passes; each fault a patcher can
// have, made in a copy of it, is found and named.
#include "tools/package/patcher_check.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "host_fixture.h"
#include "program_runner.h"

namespace kiv::test {
namespace {

using nlohmann::json;
using tool::package::PatcherCheck;

// Builds patchers as JSON, gives them to PatcherCheck and compares the problems it reports. box,
// cord and patcher make the pieces, and inner_patch and main_patch join them into a pair that
// passes. Each fault case edits a new copy of that pair, and the fixture's problems() puts the
// inner patcher on disk, where the check finds it through the pfft~ box. Further tests generate
// patchers that load each other, fan out or nest deeply, and count delivered messages. The last
// ones run the check command and the counts of host classes by themselves.
json box(const std::string& id, const std::string& maxclass, const std::string& text, int inlets,
         std::vector<std::string> types, json extra = json::object()) {
  // extra goes in first, so the keys set below win over the same keys in it.
  json b = std::move(extra);
  b["id"] = id;
  b["maxclass"] = maxclass;
  b["numinlets"] = inlets;
  b["numoutlets"] = types.size();
  // A box without outlets gets no outlettype key, and one with an empty text gets no text key.
  if (!types.empty()) b["outlettype"] = types;
  b["patching_rect"] = {10.0, 10.0, 100.0, 22.0};
  if (!text.empty()) b["text"] = text;
  return {{"box", b}};
}

// Outlets and inlets count from 0. The JSON library makes an object of a brace list whose elements
// are all pairs starting with a string, and an array of any other: {from, outlet} becomes ["tone",
// 0], while the source and destination pairs become an object.
json cord(const std::string& from, int outlet, const std::string& to, int inlet) {
  return {{"patchline", {{"source", {from, outlet}}, {"destination", {to, inlet}}}}};
}

json patcher(json boxes, json lines) {
  return {{"patcher", {{"fileversion", 1}, {"boxes", boxes}, {"lines", lines}}}};
}

// The pfft~ patcher: fftin~ into both inlets of kiv.flux~, messages through
// in 1, an attrui, the value out through fftout~ 1 nofft.
json inner_patch() {
  const std::vector<std::string> sig{"signal"};
  // The ids are handles for the fault cases: box_of finds flux, fftin and mode by them, and
  // drop_box takes out in.
  return patcher(
      {box("in", "newobj", "in 1", 0, {""}),
       box("fftin", "newobj", "fftin~ 1", 1, {"signal", "signal", "signal"}),
       box("mode", "attrui", "", 1, {""}, {{"attr", "mode"}}),
       box("flux", "newobj", "kiv.flux~ @frame 2", 2, sig),
       box("fftout", "newobj", "fftout~ 1 nofft", 2, {})},
      {cord("fftin", 0, "flux", 0), cord("fftin", 1, "flux", 1), cord("in", 0, "flux", 0),
       cord("mode", 0, "flux", 0), cord("flux", 0, "fftout", 0)});
}

// The main patch: a tone into the pfft~, an attribute message into it, and
// kiv.fund fed a list from a message box, shown in a number box.
json main_patch() {
  // The pfft~ box names kivtest.pfft, the name under which the fixture saves the inner patcher.
  // The comma in the text of pairs separates two messages, each a list of four numbers.
  return patcher(
      {box("tone", "newobj", "cycle~ 440", 2, {"signal"}), box("set", "message", "mode 3", 2, {""}),
       box("pfft", "newobj", "pfft~ kivtest.pfft 1024 4", 1, {"signal"}),
       box("show", "number~", "", 2, {"signal", "float"}),
       box("pairs", "message", "220 1 440 0.5, 330 1 660 0.5", 2, {""}),
       box("fund", "newobj", "kiv.fund @freqmin 100", 1, {""}),
       box("pitch", "flonum", "", 1, {"", "bang"}),
       box("grid", "attrui", "", 1, {""}, {{"attr", "grid"}}),
       box("note", "comment", "a comment", 1, {})},
      {cord("tone", 0, "pfft", 0), cord("set", 0, "pfft", 0), cord("pfft", 0, "show", 0),
       cord("pairs", 0, "fund", 0), cord("grid", 0, "fund", 0), cord("fund", 0, "pitch", 0)});
}

// Returns a reference into p, so assigning through it edits the patcher in place. An unknown id
// throws, so a mistyped one stops the test instead of leaving the patcher without its fault.
json& box_of(json& p, const std::string& id) {
  for (json& b : p["patcher"]["boxes"])
    if (b["box"]["id"] == id) return b["box"];
  throw std::logic_error("no box " + id);
}

// Removes a box and its patch cords.
void drop_box(json& p, const std::string& id) {
  json& boxes = p["patcher"]["boxes"];
  for (auto it = boxes.begin(); it != boxes.end(); ++it)
    if ((*it)["box"]["id"] == id) {
      // erase makes the iterator invalid, so the loop has to stop here.
      boxes.erase(it);
      break;
    }
  // Cords at either end of the box go with it. One left behind would name a missing box and add a
  // second problem to the one under test.
  json kept = json::array();
  for (const json& l : p["patcher"]["lines"])
    if (l["patchline"]["source"][0] != id && l["patchline"]["destination"][0] != id)
      kept.push_back(l);
  p["patcher"]["lines"] = kept;
}

// Each test gets a folder of its own. Within a test the inner patcher's file is overwritten by
// each call of problems(), so no case sees the patcher of the one before.
class PatcherCheckTest : public HostTest {
 protected:
  // The problems the check finds in the two patchers.
  std::vector<std::string> problems(const json& main, const json& inner) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the check reads it.
    std::ofstream(dir / "kivtest.pfft.maxpat") << inner.dump(1, '\t');
    PatcherCheck check(host, {});
    // The main patcher is passed as text and needs no file. The folder given last is where its
    // pfft~ patcher is found.
    check.check_text(main.dump(), "main.maxpat", dir.path());
    return check.problems();
  }
  TempDir dir;
};

TEST_F(PatcherCheckTest, TheSoundPatchPasses) {
  EXPECT_EQ(problems(main_patch(), inner_patch()), std::vector<std::string>{});
}

TEST_F(PatcherCheckTest, EachFaultIsFound) {
  using Edit = std::function<void(json & main, json & inner)>;
  // Each edit must lead to exactly one problem. Where a change would upset other rules too, the
  // edit also adjusts the boxes around it.
  struct Case {
    const char* fault;
    Edit edit;
    const char* expected;  // in the one problem reported
  } cases[] = {
      {"not a patcher",
       [](json& m, json&) {
         // Replaces the whole text by an object without the outer "patcher" key.
         m = json{{"boxes", json::array()}};
       },
       "not a patcher"},
      {"a class of ours that does not exist",
       [](json&, json& i) { box_of(i, "flux")["text"] = "kiv.flx~"; }, "does not create"},
      {"an attribute the object lacks, typed in its box",
       [](json&, json& i) { box_of(i, "flux")["text"] = "kiv.flux~ @frme 2"; },
       "no attribute \"frme\""},
      {"an attribute typed in the box of an object that ignores it",
       [](json& m, json& i) {
         box_of(i, "flux")["text"] = "kiv.flatness~ @freq 100 200";
         // The changed class has other outlets and attributes than kiv.flux~. The outlet type, the
         // attrui and the message from the main patcher are changed to match, so that the
         // attribute typed in the box is the one thing left to report.
         box_of(i, "flux")["outlettype"] = {""};
         box_of(i, "mode")["attr"] = "freq";
         box_of(m, "set")["text"] = "freq 100 300";
       },
       "ignores the attribute settings"},
      {"a value typed in the box that the object clips",
       [](json&, json& i) { box_of(i, "flux")["text"] = "kiv.flux~ @frame 40"; },
       "kiv.flux~: frame 40 was taken as 16 (its range is 1 to 16)"},
      {"a value typed in the box that is none of the attribute's",
       [](json&, json& i) { box_of(i, "flux")["text"] = "kiv.flux~ @mode 7"; },
       "kiv.flux~: mode 7 is none of its values 0 to 3"},
      {"numinlets of ours", [](json&, json& i) { box_of(i, "flux")["numinlets"] = 1; },
       "numinlets 1, the box has 2"},
      {"numoutlets of ours",
       [](json& m, json&) {
         box_of(m, "fund")["numoutlets"] = 2;
         // Kept as long as numoutlets, so that the count is wrong against the object and not
         // against the box's own list.
         box_of(m, "fund")["outlettype"] = {"", ""};
       },
       "numoutlets 2, the box has 1"},
      {"an outlet type of ours", [](json&, json& i) { box_of(i, "flux")["outlettype"] = {""}; },
       "is a signal outlet"},
      {"the counts of a host class",
       [](json&, json& i) {
         box_of(i, "fftin")["numoutlets"] = 2;
         // Shortened together with numoutlets for the same reason: the box agrees with itself and
         // differs from fftin~ with its three outlets.
         box_of(i, "fftin")["outlettype"] = {"signal", "signal"};
       },
       "numoutlets 2, the box has 3"},
      {"a class the check does not know",
       [](json& m, json&) { box_of(m, "tone")["text"] = "cycle 440"; }, "not a class the check"},
      {"a patch cord from an outlet out of range",
       [](json& m, json&) { m["patcher"]["lines"].push_back(cord("fund", 1, "pitch", 0)); },
       "outlet 1 of box fund"},
      {"a patch cord into an inlet out of range",
       [](json& m, json&) { m["patcher"]["lines"].push_back(cord("fund", 0, "pitch", 1)); },
       "inlet 1 of box pitch"},
      {"a patch cord to a box that is not there",
       [](json& m, json&) { m["patcher"]["lines"].push_back(cord("fund", 0, "gone", 0)); },
       "no box gone"},
      {"a pfft~ whose patcher is not shipped",
       [](json& m, json&) { box_of(m, "pfft")["text"] = "pfft~ nosuch 1024 4"; },
       "nosuch.maxpat is not in the package"},
      {"an attrui naming an attribute the object lacks",
       [](json& m, json&) { box_of(m, "grid")["attr"] = "frame"; },
       "kiv.fund has no attribute \"frame\""},
      {"an attrui wired to the pfft~ instead of the object",
       [](json& m, json&) { m["patcher"]["lines"].push_back(cord("grid", 0, "pfft", 0)); },
       "attrui shows the attributes"},
      {"a number from a message box to a list object",
       [](json& m, json&) { box_of(m, "pairs")["text"] = "440"; }, "doesn't understand \"int\""},
      {"a bang to a list object", [](json& m, json&) { box_of(m, "pairs")["text"] = "bang"; },
       "doesn't understand \"bang\""},
      {"an attribute message the object lacks, through pfft~ and in 1",
       [](json& m, json&) { box_of(m, "set")["text"] = "modes 3"; },
       "doesn't understand \"modes\""},
      {"a message into a signal object's right inlet",
       [](json&, json& i) { i["patcher"]["lines"].push_back(cord("in", 0, "flux", 1)); },
       "inlet 1 of kiv.flux~, which takes signals only"},
      {"a message into a pfft~ whose patcher has no in", [](json&, json& i) { drop_box(i, "in"); },
       "has no \"in 1\""},
      {"a signal object outside any pfft~",
       [](json& m, json&) {
         box_of(m, "fund")["text"] = "kiv.flux~";
         // The inlets, the outlet type, the attrui and the message are all made right for
         // kiv.flux~, so that its place outside a pfft~ is the only fault.
         box_of(m, "fund")["numinlets"] = 2;
         box_of(m, "fund")["outlettype"] = {"signal"};
         box_of(m, "grid")["attr"] = "mode";
         box_of(m, "pairs")["text"] = "mode 1";
       },
       "not inside a pfft~"},
      {"kiv.ampstats~ outside a pfft~ with the two inlets it has inside",
       [](json& m, json&) {
         // box() wraps its result in a "box" key, while box_of refers to what is inside it, so the
         // wrapper is taken off before the assignment.
         box_of(m, "fund") = box("fund", "newobj", "kiv.ampstats~", 2,
                                 {"signal", "signal", "signal", "signal"})["box"];
         // The old cords brought lists into this box and took its value to a number box, which no
         // longer fits. One signal cord replaces them all.
         m["patcher"]["lines"] = json::array({cord("tone", 0, "fund", 0)});
         drop_box(m, "grid");
       },
       "numinlets 2, the box has 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // New copies for each case, because the edits change them in place.
    json m = main_patch(), i = inner_patch();
    c.edit(m, i);
    const auto found = problems(m, i);
    // ASSERT stops the test here when nothing was found, so found[0] below exists.
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
  }
}

TEST_F(PatcherCheckTest, AmpstatsOutsideAPfftHasOneInlet) {
  json m = main_patch();
  box_of(m, "fund") =
      box("fund", "newobj", "kiv.ampstats~", 1, {"signal", "signal", "signal", "signal"})["box"];
  // Outlet 3 is the last of four, so this cord also shows that the full number of outlets is
  // accepted.
  m["patcher"]["lines"] = json::array({cord("tone", 0, "fund", 0), cord("fund", 3, "show", 0)});
  drop_box(m, "grid");
  EXPECT_EQ(problems(m, inner_patch()), std::vector<std::string>{});
}

// A patcher whose boxes are "pfft~ NAME 512 2", count times.
json loader(const std::string& name, int count) {
  // The ids l0, l1 and so on keep the boxes apart. No cords are needed: the boxes alone make the
  // check load the named patcher, so loader("fan", 6) saved as fan.maxpat asks for itself six
  // times.
  json boxes = json::array();
  for (int k = 0; k < count; ++k)
    boxes.push_back(box("l" + std::to_string(k), "newobj", "pfft~ " + name + " 512 2", 1, {}));
  return patcher(boxes, json::array());
}

// p boxes nested depth deep, each level's inlet joined to the next by
// cords identical cords; a kiv.slope at the bottom. A message box on top.
json nested_cords(int depth, int cords) {
  // Built from the inside out: this is the content of the deepest p box. Each pass of the loop
  // wraps it once and top adds the last box, so depth 1 runs no pass and depth 8 runs seven.
  json inner =
      patcher({box("in", "newobj", "inlet", 0, {""}), box("slope", "newobj", "kiv.slope", 1, {""})},
              json::array());
  for (int k = 0; k < cords; ++k) inner["patcher"]["lines"].push_back(cord("in", 0, "slope", 0));
  for (int d = 1; d < depth; ++d) {
    json level = patcher({box("in", "newobj", "inlet", 0, {""}),
                          box("sub", "newobj", "p sub", 1, {}, {{"patcher", inner["patcher"]}})},
                         json::array());
    for (int k = 0; k < cords; ++k) level["patcher"]["lines"].push_back(cord("in", 0, "sub", 0));
    inner = level;
  }
  json top = patcher({box("list", "message", "1 2 3 4", 2, {""}),
                      box("sub", "newobj", "p sub", 1, {}, {{"patcher", inner["patcher"]}})},
                     json::array());
  for (int k = 0; k < cords; ++k) top["patcher"]["lines"].push_back(cord("list", 0, "sub", 0));
  return top;
}

// p boxes nested depth deep, written as text: the JSON library's own
// writer would go as deep.
std::string deep_text(int depth) {
  // Each level opens an object, an array and two more objects, and }}]} closes these four. The
  // ends are the same at each level, so both strings can simply grow at the back.
  std::string open, close;
  for (int d = 0; d < depth; ++d) {
    open += R"({"boxes":[{"box":{"id":"p","maxclass":"newobj","text":"p x","patcher":)";
    close += "}}]}";
  }
  return R"({"patcher":)" + open + R"({"boxes":[]})" + close + "}";
}

// Patchers that would exhaust the check's time, memory or stack, or lead it
// outside the package: each is refused or bounded, with the problem named.
TEST_F(PatcherCheckTest, HostilePatchersAreBoundedAndNamed) {
  // The file outside the folder exists and is a well-formed patcher, so the expected message comes
  // from where it lies and not from a missing or broken file.
  TempDir elsewhere;
  std::ofstream(elsewhere / "secret.maxpat") << patcher(json::array(), json::array()).dump();
  const std::string secret = (elsewhere / "secret").string();
  // The patchers that fan out have no cycle to stop them: f0 to f3 would take 7 + 49 + 343 = 399
  // loads, past the limit of 256. In the pair that load each other, one uses the name "./a", so
  // the cycle must be found under another spelling of the path.
  struct Case {
    const char* fault;
    std::vector<std::pair<std::string, std::string>> files;  // written in dir; the first checked
    const char* expected;                                    // in every problem reported
  } cases[] = {
      {"a patcher whose pfft~ boxes load itself",
       {{"fan.maxpat", loader("fan", 6).dump()}},
       "fan.maxpat is already being loaded: a cycle"},
      {"two patchers that load each other",
       {{"a.maxpat", loader("b", 2).dump()}, {"b.maxpat", loader("./a", 2).dump()}},
       "a.maxpat is already being loaded: a cycle"},
      {"patchers that fan out without a cycle",
       {{"f0.maxpat", loader("f1", 7).dump()},
        {"f1.maxpat", loader("f2", 7).dump()},
        {"f2.maxpat", loader("f3", 7).dump()},
        {"f3.maxpat", patcher(json::array(), json::array()).dump()}},
       "more than 256 pfft~ patchers loaded for one file"},
      {"a pfft~ naming an absolute path",
       {{"main.maxpat", loader(secret, 1).dump()}},
       "lies outside the folders"},
      {"a pfft~ climbing out of the folder",
       {{"main.maxpat",
         loader("sub/../../" + elsewhere.path().filename().string() + "/secret", 1).dump()}},
       "lies outside the folders"},
      {"an fftout~ numbering an outlet no box can have",
       {{"main.maxpat", loader("big", 1).dump()},
        {"big.maxpat",
         patcher({box("out", "newobj", "fftout~ 2147483647 nofft", 2, {})}, json::array()).dump()}},
       "\"fftout~ 2147483647 nofft\" numbers an outlet beyond 1024"},
      {"subpatchers nested 30,000 deep",
       {{"deep.maxpat", deep_text(30000)}},
       "nested more than 512 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDir here;
    for (const auto& [name, text] : c.files) std::ofstream(here / name) << text;
    PatcherCheck check(host, {});
    check.check_file(here / c.files.front().first);
    // Needed because the loop below would pass with an empty list.
    ASSERT_FALSE(check.problems().empty());
    // A fault may be reported more than once, for instance for several boxes of one patcher, but
    // no problem of another kind may come with it.
    for (const std::string& p : check.problems())
      EXPECT_NE(p.find(c.expected), std::string::npos) << p;
  }
}

TEST_F(PatcherCheckTest, MessageIsDeliveredOncePerObjectWhateverTheCords) {
  // Ten cords at each of the stages multiply the routes: depth 1 has 10 * 10 = 100 of them, and
  // depth 8 has ten to the ninth, a billion. A check that followed each route would not finish in
  // reasonable time, and its count would not be 1.
  struct Case {
    int depth, cords;
  } cases[] = {{1, 1}, {1, 10}, {8, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " deep, " + std::to_string(c.cords) + " cords");
    PatcherCheck check(host, {});
    check.check_text(nested_cords(c.depth, c.cords).dump(), "cords.maxpat");
    EXPECT_EQ(check.problems(), std::vector<std::string>{});
    EXPECT_EQ(check.counts().messages, 1);
  }
}

TEST_F(PatcherCheckTest, FileLargerThanAnyPatcherIsNotRead) {
  const std::filesystem::path big = dir / "big.maxpat";
  std::ofstream(big) << "{}";
  // 8 GiB in length with hardly any disk space used. The shift is done in uintmax_t because the
  // value does not fit in an int.
  std::filesystem::resize_file(big, std::uintmax_t{8} << 30);  // sparse
  PatcherCheck check(host, {});
  check.check_file(big);
  // The single problem must be about the size. Parsing the content would fail as well, on the zero
  // bytes after the braces, but with another message.
  ASSERT_EQ(check.problems().size(), 1u);
  EXPECT_NE(check.problems()[0].find("larger than 64 MiB"), std::string::npos)
      << check.problems()[0];
}

// kiv check on files given by the user: exit codes as kiv analyze gives them,
// and a pfft~'s patcher found beside a file named without its folder.
TEST_F(PatcherCheckTest, CheckCommandOnTheFilesGiven) {
  std::ofstream(dir / "main.maxpat") << main_patch().dump();
  std::ofstream(dir / "kivtest.pfft.maxpat") << inner_patch().dump();
  std::filesystem::create_directory(dir / "folder");
  // 66 is the code for an input that cannot be read. One missing file is enough for it, even when
  // the file beside it is fine, as the last case shows.
  struct Case {
    std::vector<std::string> files;
    int code;
    const char* expected;  // on stdout
  } cases[] = {
      {{"main.maxpat"}, 0, "no problem"},
      {{"./main.maxpat"}, 0, "no problem"},
      {{"missing.maxpat"}, 66, "missing.maxpat: no such file"},
      {{"folder"}, 66, "folder: is a directory"},
      {{"main.maxpat"}, 0, "checked 1 file, 2 patchers with their subpatchers"},
      {{"main.maxpat", "missing.maxpat"}, 66, ": 1 problem\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front() + " (" + std::to_string(c.files.size()) + " files)");
    std::vector<std::string> args{"check"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    // Running inside the folder lets main.maxpat be given without any folder part, and its pfft~
    // patcher still has to be found there.
    const Outcome r = run_kiv(args, with(&RunOptions::cwd, dir.path()));
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    // The problems are expected on standard output, together with the closing summary, and not on
    // the error output.
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  }
}

// The counts come from the class and the arguments in the box's text. For unpack each argument
// makes an outlet: 0 gives int, 0. gives float and s gives an untyped one. For * the decimal point
// decides between float and int, and for vexpr the highest $ number, here 2, gives the inlets.
TEST(PatcherCheckCounts, HostClassesFromTheirText) {
  struct Case {
    const char* maxclass;
    const char* text;
    int inlets, outlets;
    std::vector<std::string> types;
  } cases[] = {
      {"newobj", "unpack f f", 1, 2, {"float", "float"}},
      {"newobj", "unpack 0 0. s", 1, 3, {"int", "float", ""}},
      {"newobj", "vexpr $f1 * $f2", 2, 1, {""}},
      {"newobj", "* 2.", 2, 1, {"float"}},
      {"newobj", "* 2", 2, 1, {"int"}},
      {"message", "", 2, 1, {""}},
      {"number~", "", 2, 2, {"signal", "float"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto counts = tool::package::host_box_counts(c.maxclass, c.text);
    // ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->inlets, c.inlets);
    EXPECT_EQ(counts->outlets, c.outlets);
    EXPECT_EQ(counts->outlet_types, c.types);
  }
  // No counts come back for a pfft~, whose inlets and outlets depend on the patcher it loads and
  // not on its text, nor for a class that is not known.
  EXPECT_FALSE(tool::package::host_box_counts("newobj", "pfft~ x 1024 4"));
  EXPECT_FALSE(tool::package::host_box_counts("newobj", "nosuch~"));
}

}  // namespace
}  // namespace kiv::test
