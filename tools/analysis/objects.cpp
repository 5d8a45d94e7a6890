#include "tools/analysis/objects.h"

#include "tools/failure.h"
#include "tools/text.h"

namespace kiv::tool::analysis {

namespace {

// Fails with the first error the host's console received since it was last
// cleared; keeps warnings and posts as notes.
void check_console(host::Host& host, std::vector<std::string>& notes) {
  const auto lines = host.take_console();
  for (const auto& line : lines) {
    const std::string text = line.source + ": " + line.text;
    if (line.kind == host::ConsoleLine::Kind::kError) throw Failure(kUsage, text);
    notes.push_back(text);
  }
}

}  // namespace

std::string box_text(const std::string& class_name, const std::vector<std::string>& args) {
  std::string s = class_name;
  for (const auto& a : args) s += " " + a;
  return s;
}

const registry::ClassEntry& class_of_box(std::string_view box_text) {
  const auto tokens = split_tokens(box_text, false);
  if (tokens.empty()) throw Failure(kUsage, "an empty box: give a class name such as kiv.flux~");
  const registry::ClassEntry* entry = registry::find_class(tokens[0]);
  if (!entry)
    throw Failure(kUsage, "unknown class \"" + cut(tokens[0]) +
                              "\" (kiv info lists the classes of the collection)");
  return *entry;
}

t_object* make_object(host::Host& host, std::string_view box_text, const host::Container* container,
                      const std::vector<std::string>& messages, std::vector<std::string>& notes) {
  const registry::ClassEntry& entry = class_of_box(box_text);
  host.clear_console();
  const auto info = host.class_info(entry.name);
  if (!info) {
    check_console(host, notes);
    throw Failure(kUsage, std::string(entry.name) + " cannot be loaded");
  }
  const auto tokens = split_tokens(box_text, false);
  bool attribute_given = false;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].size() < 2 || tokens[i][0] != '@') continue;
    const std::string_view name = tokens[i].substr(1);
    bool known = false;
    for (const auto& a : info->attributes) known = known || a.name == name;
    if (!known)
      throw Failure(kUsage, std::string(entry.name) + " has no attribute \"" + cut(name) +
                                "\" (kiv info " + std::string(entry.name) +
                                " lists its attributes)");
    attribute_given = true;
  }
  if (attribute_given && !entry.box_attributes)
    notes.push_back(std::string(entry.name) +
                    " does not apply attribute settings typed into its box; send them as "
                    "messages instead (-m \"NAME VALUES\")");
  t_object* object = host.create(box_text, container);
  if (!object) {
    check_console(host, notes);
    throw Failure(kUsage, "could not create \"" + cut(box_text) + "\"");
  }
  try {
    check_console(host, notes);
    for (const std::string& message : messages) {
      if (split_tokens(message, false).empty())
        throw Failure(kUsage, "an empty message for " + std::string(entry.name));
      host.send_text(object, message);
      check_console(host, notes);
    }
  } catch (...) {
    host.destroy(object);  // an error or a refused message leaves no object behind
    throw;
  }
  return object;
}

}  // namespace kiv::tool::analysis
