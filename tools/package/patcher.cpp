/*
 * Turns the JSON text of a patcher into a tree of Patcher, PatcherBox and PatchLine values. A file
 * passes through read_patcher, which bounds its size, then parse_patcher, which bounds its nesting
 * before the JSON library sees it, then read_level, which walks boxes and lines and calls itself
 * through read_box for a box that holds a patcher. Problems end in a thrown Failure: kNoInput when
 * the file can't be had, kBadData when its content is unfit, with a message that leads to the
 * spot.
 */
#include "tools/package/patcher.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "tools/failure.h"

namespace kiv::tool::package {

namespace {

using nlohmann::json;

// Being noreturn lets callers use it as a guard: the code after a failed check may rely on what
// was checked.
[[noreturn]] void bad(const std::string& name, const std::string& what) {
  throw Failure(kBadData, name + ": " + what);
}

int count_of(const json& box, const char* key, const std::string& where) {
  const auto it = box.find(key);
  if (it == box.end()) return 0;
  if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1024)
    bad(where, std::string("\"") + key + "\" is not a count");
  return static_cast<int>(it->get<long long>());
}

// Declared ahead because read_box and read_level call each other.
std::shared_ptr<Patcher> read_level(const json& patcher, const std::string& where);

PatcherBox read_box(const json& entry, const std::string& where) {
  if (!entry.is_object() || !entry.contains("box") || !entry["box"].is_object())
    bad(where, "an entry of \"boxes\" without a \"box\"");
  const json& b = entry["box"];
  PatcherBox box;
  if (!b.contains("id") || !b["id"].is_string()) bad(where, "a box without an \"id\"");
  box.id = b["id"].get<std::string>();
  // Grows with each level, so a fault in a nested box reads like "file: box a: box b: ...".
  const std::string here = where + ": box " + box.id;
  if (!b.contains("maxclass") || !b["maxclass"].is_string()) bad(here, "no \"maxclass\"");
  box.maxclass = b["maxclass"].get<std::string>();
  if (b.contains("text")) {
    if (!b["text"].is_string()) bad(here, "\"text\" is not a string");
    box.text = b["text"].get<std::string>();
  }
  box.numinlets = count_of(b, "numinlets", here);
  box.numoutlets = count_of(b, "numoutlets", here);
  if (b.contains("outlettype")) {
    if (!b["outlettype"].is_array()) bad(here, "\"outlettype\" is not a list");
    for (const json& t : b["outlettype"]) {
      if (!t.is_string()) bad(here, "an outlet type that is not a string");
      box.outlettype.push_back(t.get<std::string>());
    }
  }
  if (b.contains("attr")) {
    if (!b["attr"].is_string()) bad(here, "\"attr\" is not a string");
    box.attr = b["attr"].get<std::string>();
  }
  // Only x and y are kept. The list must have four entries, but the last two are not checked for
  // being numbers.
  if (b.contains("patching_rect")) {
    const json& r = b["patching_rect"];
    if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number())
      bad(here, "\"patching_rect\" is not [x, y, width, height]");
    box.x = r[0].get<double>();
    box.y = r[1].get<double>();
  }
  // The recursion is bounded because parse_patcher has already limited the nesting of the whole
  // text.
  if (b.contains("patcher")) box.inner = read_level(b["patcher"], here);
  return box;
}

PatchLine read_line(const json& entry, const std::string& where) {
  if (!entry.is_object() || !entry.contains("patchline") || !entry["patchline"].is_object())
    bad(where, "an entry of \"lines\" without a \"patchline\"");
  const json& l = entry["patchline"];
  // Reads one end of a cord into the given id and index, the index being an outlet for the source
  // and an inlet for the destination. Whether a box with that id exists is not checked here.
  const auto end = [&](const char* key, std::string& id, int& index) {
    const auto it = l.find(key);
    if (it == l.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_string() ||
        !(*it)[1].is_number_integer())
      bad(where, std::string("a patch cord whose \"") + key + "\" is not [box id, index]");
    id = (*it)[0].get<std::string>();
    const long long i = (*it)[1].get<long long>();
    if (i < 0 || i > 1024) bad(where, "a patch cord with the index " + std::to_string(i));
    index = static_cast<int>(i);
  };
  PatchLine line;
  end("source", line.source, line.outlet);
  end("destination", line.destination, line.inlet);
  return line;
}

// A level without "boxes" or "lines" is accepted and leaves that list empty; entries keep the
// order they have in the JSON.
std::shared_ptr<Patcher> read_level(const json& patcher, const std::string& where) {
  if (!patcher.is_object()) bad(where, "\"patcher\" is not an object");
  auto p = std::make_shared<Patcher>();
  if (const auto it = patcher.find("boxes"); it != patcher.end()) {
    if (!it->is_array()) bad(where, "\"boxes\" is not a list");
    for (const json& entry : *it) p->boxes.push_back(read_box(entry, where));
  }
  if (const auto it = patcher.find("lines"); it != patcher.end()) {
    if (!it->is_array()) bad(where, "\"lines\" is not a list");
    for (const json& entry : *it) p->lines.push_back(read_line(entry, where));
  }
  return p;
}

// The deepest nesting of objects and lists in the text, found before it is
// parsed: a patcher nested too deep would exhaust the stack and the memory
// of the reader.
std::size_t nesting_depth(std::string_view text, std::size_t bound) {
  // Only a result above the bound says how deep the text goes, as the count falls again with each
  // closing bracket: "[[1]]" gives 2 with a bound of 1, but 0 with a bound of 5.
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so that \" does not end the string and brackets after it stay
      // uncounted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > bound) return depth;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // Reached only above zero, since a stray closing bracket would otherwise wrap the unsigned
      // count; the parser is left to reject such text.
      --depth;
    }
  }
  return depth;
}

}  // namespace

std::vector<std::string> box_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    if (i == text.size()) break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        word += text[i++];
      }
      if (i < text.size()) ++i;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        word += text[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

// For a "newobj" box the class is the first word of its text, so "metro 500" gives "metro" and a
// blank text gives an empty string.
std::string PatcherBox::class_name() const {
  if (maxclass != "newobj") return maxclass;
  const auto words = box_words(text);
  return words.empty() ? std::string() : words[0];
}

// The words that class_name leaves over; other kinds of box have none, even if they carry text.
std::vector<std::string> PatcherBox::arguments() const {
  if (maxclass != "newobj") return {};
  auto words = box_words(text);
  if (!words.empty()) words.erase(words.begin());
  return words;
}

// Searches this level only, not the inner patchers, and returns the first match or null. The
// pointer refers into boxes, so it must not outlive them or a change that moves them.
const PatcherBox* Patcher::find(std::string_view id) const {
  for (const PatcherBox& b : boxes)
    if (b.id == id) return &b;
  return nullptr;
}

Patcher parse_patcher(std::string_view json_text, const std::string& name) {
  // Must come before json::parse, so that overly deep text never reaches the parser or the
  // recursive readers.
  if (nesting_depth(json_text, kMaxNesting) > kMaxNesting)
    bad(name, "objects and lists nested more than " + std::to_string(kMaxNesting) +
                  " deep: not a patcher the check reads");
  // With exceptions turned off, a syntax error yields a discarded value, which the next line turns
  // into a Failure.
  json doc = json::parse(json_text, nullptr, false);
  if (doc.is_discarded()) bad(name, "not JSON");
  if (!doc.is_object() || !doc.contains("patcher"))
    bad(name, "not a patcher (no top-level \"patcher\")");
  return *read_level(doc["patcher"], name);
}

Patcher read_patcher(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // With the error_code overload a failed status does not throw; a status that couldn't be
  // determined counts as not existing here.
  if (!std::filesystem::exists(status)) throw Failure(kNoInput, name + ": no such file");
  if (std::filesystem::is_directory(status))
    throw Failure(kNoInput, name + ": is a directory, not a patcher");
  const auto too_large = [&name] {
    bad(name, "larger than " + std::to_string(kMaxPatcherBytes >> 20) +
                  " MiB: not a patcher the check reads");
  };
  // An early refusal that avoids reading a big regular file. If file_size fails it returns the
  // largest value, so ec is tested after the call to keep that from passing for a real size.
  if (std::filesystem::is_regular_file(status) &&
      std::filesystem::file_size(file, ec) > kMaxPatcherBytes && !ec)
    too_large();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure(kNoInput, name + ": cannot be read");
  // Read in pieces up to the bound: a file that grows while it is read, or
  // a device without a size, is bounded as well.
  std::string text;
  char piece[65536];
  // Tests gcount and not the stream, because the last, short read sets the fail bit yet still
  // delivers bytes: 70000 bytes arrive as 65536 and then 4464.
  while (in.read(piece, sizeof piece), in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxPatcherBytes) too_large();
  }
  // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
  // finish.
  if (in.bad()) throw Failure(kNoInput, name + ": cannot be read");
  return parse_patcher(text, name);
}

}  // namespace kiv::tool::package
