// Making an object as a patch does: from its box text, inside a container
// when it is a signal object, then the messages a patch sends it before the
// DSP set-up. Anything the host or the object reports as an error on the
// way is a usage error of the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "registry/classes.h"

namespace kiv::tool::analysis {

// "kiv.flux~" and its box arguments as one box text.
std::string box_text(const std::string& class_name, const std::vector<std::string>& args);

// The class named at the start of a box text; fails (usage) for a name
// that is not one of the collection's classes.
const registry::ClassEntry& class_of_box(std::string_view box_text);

// Creates the object, checks the attribute names typed into its box, then
// sends each message in order. notes receives remarks for the user (an
// object that ignores the attribute settings in its box, for example).
t_object* make_object(host::Host& host, std::string_view box_text, const host::Container* container,
                      const std::vector<std::string>& messages, std::vector<std::string>& notes);

// What the object made of the numbers typed for its attributes in its box
// (when the class applies them) and in the messages, as it keeps them: a
// value its filter clipped or an integer attribute cut ("kiv.rolloff~:
// rolloff 1.5 was taken as 1 (its range is 0 to 1)"), or one outside an
// enumerated attribute's values. One line each; none when all were kept.
std::vector<std::string> attribute_value_warnings(host::Host& host, t_object* object,
                                                  std::string_view box_text,
                                                  const std::vector<std::string>& messages);

}  // namespace kiv::tool::analysis
