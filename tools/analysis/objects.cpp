/*
 * Turns the text of an object box into a live object in the host, or into a Failure that carries
 * the reason. The first word is looked up in the registry, attribute names are checked against the
 * class, and then the object is created and sent its messages one by one. The host reports trouble
 * through its console, so the console is cleared before the work and read after each step that may
 * write to it. Typed attribute values are finally compared with what the object holds, and
 * differences become notes rather than errors.
 */
#include "tools/analysis/objects.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tools/failure.h"
#include "tools/text.h"

namespace kiv::tool::analysis {

namespace {

// Fails with the first error the host's console received since it was last
// cleared; keeps warnings and posts as notes.
void check_console(host::Host& host, std::vector<std::string>& notes) {
  // Lines ahead of the first error are already in notes when this throws; those after it are not
  // added.
  const auto lines = host.take_console();
  for (const auto& line : lines) {
    const std::string text = line.source + ": " + line.text;
    if (line.kind == host::ConsoleLine::Kind::kError) throw Failure(kUsage, text);
    notes.push_back(text);
  }
}

// A number as the user typed it, or none.
std::optional<double> typed_number(std::string_view token) {
  const std::string text(token);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole token has to be a number: "12x" stops strtod at the x and gives none, as does an
  // empty token.
  if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

std::string number_words(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// What the object made of the numbers typed for one of its attributes:
// one the attribute's filter clipped (or an integer attribute cut to a
// whole number), or one outside the attribute's enumerated values.
void note_attribute_values(host::Host& host, t_object* object, const host::ClassInfo& info,
                           std::string_view class_name, std::string_view name,
                           const std::vector<std::string_view>& values,
                           std::vector<std::string>& notes) {
  const host::AttributeInfo* attribute = nullptr;
  for (const auto& a : info.attributes)
    if (a.name == name) attribute = &a;
  // A name that is no attribute ends here without a note, which lets callers pass the first word
  // of any message, whether or not it sets an attribute.
  if (!attribute || values.empty()) return;
  const std::string head = std::string(class_name) + ": " + std::string(name) + " ";
  const auto got = host.get_attribute(object, name);
  // Typed and held values are paired by position, and surplus ones on either side are ignored.
  for (std::size_t i = 0; i < values.size() && i < got.size(); ++i) {
    const std::optional<double> typed = typed_number(values[i]);
    if (!typed) continue;
    const double kept = host::float_of(got[i]);
    // NaN compares unequal even to itself, so without the second test a typed nan that was kept as
    // nan would be reported as changed.
    if (kept != *typed && !(std::isnan(kept) && std::isnan(*typed))) {
      std::string range;
      if (attribute->clip_min && attribute->clip_max)
        range = " (its range is " + number_words(*attribute->clip_min) + " to " +
                number_words(*attribute->clip_max) + ")";
      else if (attribute->clip_min)
        range = " (it is at least " + number_words(*attribute->clip_min) + ")";
      notes.push_back(head + cut(values[i]) + " was taken as " + number_words(kept) + range);
      continue;
    }
    // Reached when the value was kept as typed, so what remains to check is whether it is a valid
    // index. With three names, 0 to 2 pass and 3 is noted.
    const auto enumerated = attribute->property("enumvals");
    if (attribute->property("style") != "enumindex" || !enumerated) continue;
    const auto names = split_tokens(*enumerated, false);
    if (!names.empty() && (kept < 0 || kept >= static_cast<double>(names.size())))
      notes.push_back(head + cut(values[i]) + " is none of its values 0 to " +
                      std::to_string(names.size() - 1) + " (kiv info " + std::string(class_name) +
                      " says what the object makes of it)");
  }
}

}  // namespace

std::string box_text(const std::string& class_name, const std::vector<std::string>& args) {
  std::string s = class_name;
  for (const auto& a : args) s += " " + a;
  return s;
}

// Looks at the first word alone, so arguments and attributes may follow it unchecked. Throws when
// the box is empty or the class unknown, so callers can use the entry without a test.
const registry::ClassEntry& class_of_box(std::string_view box_text) {
  const auto tokens = split_tokens(box_text, false);
  if (tokens.empty()) throw Failure(kUsage, "an empty box: give a class name such as kiv.flux~");
  const registry::ClassEntry* entry = registry::find_class(tokens[0]);
  if (!entry)
    throw Failure(kUsage, "unknown class \"" + cut(tokens[0]) +
                              "\" (kiv info lists the classes of the collection)");
  return *entry;
}

// Returns an object that has taken every message, or throws and leaves none behind. Notes are
// appended to, and those gathered before a throw stay there.
t_object* make_object(host::Host& host, std::string_view box_text, const host::Container* container,
                      const std::vector<std::string>& messages, std::vector<std::string>& notes) {
  const registry::ClassEntry& entry = class_of_box(box_text);
  // Errors left over from earlier work would otherwise be blamed on this object by the first
  // console check.
  host.clear_console();
  const auto info = host.class_info(entry.name);
  if (!info) {
    // Throws the host's own error if there is one; the general message below serves when the
    // console holds none.
    check_console(host, notes);
    throw Failure(kUsage, std::string(entry.name) + " cannot be loaded");
  }
  const auto tokens = split_tokens(box_text, false);
  bool attribute_given = false;
  // Starts past the class name. Words without a leading @, and a lone @, are not taken as
  // attribute names, and an unknown name is refused before anything is created.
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
  // A note and not a failure: the object is still created from the same box text.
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
    for (const std::string& line : attribute_value_warnings(host, object, box_text, messages))
      notes.push_back("warning: " + line);
  } catch (...) {
    host.destroy(object);  // an error or a refused message leaves no object behind
    throw;
  }
  return object;
}

// Reads the values back from the object, so it has to be called after the box and the messages
// have taken effect. Without class information the result is empty.
std::vector<std::string> attribute_value_warnings(host::Host& host, t_object* object,
                                                  std::string_view box_text,
                                                  const std::vector<std::string>& messages) {
  std::vector<std::string> lines;
  const registry::ClassEntry& entry = class_of_box(box_text);
  const auto info = host.class_info(entry.name);
  if (!info) return lines;
  const auto check_values = [&](const std::vector<std::string_view>& words, std::size_t first) {
    if (first >= words.size()) return;
    std::string_view name = words[first];
    if (name.size() > 1 && name[0] == '@') name.remove_prefix(1);
    std::vector<std::string_view> values;
    // Values run up to the next word that begins with @. For "@a 1 2 @b 3" the call at @a checks 1
    // and 2, and the call at @b checks 3.
    for (std::size_t i = first + 1; i < words.size() && words[i][0] != '@'; ++i)
      values.push_back(words[i]);
    note_attribute_values(host, object, *info, entry.name, name, values, lines);
  };
  const auto tokens = split_tokens(box_text, false);
  // Where the class does not apply attributes typed in its box, comparing them with the object's
  // values would report differences that say nothing about clipping.
  if (entry.box_attributes)
    for (std::size_t i = 1; i < tokens.size(); ++i)
      if (tokens[i].size() > 1 && tokens[i][0] == '@') check_values(tokens, i);
  // A message is checked from its first word, which may name an attribute with or without the @.
  for (const std::string& message : messages) check_values(split_tokens(message, false), 0);
  return lines;
}

}  // namespace kiv::tool::analysis
