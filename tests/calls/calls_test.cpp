// The host calls each class makes, in order, compared with the record kept
// in expected/CLASS.txt: its main when the plug-in is loaded, its new with
// and without box arguments (and with each of its allocations failing in
// turn), its attribute setters, its DSP set-up inside and outside a pfft~
// with every way its inlets can be connected (and with each of the set-up's
// allocations failing in turn), and its free. The order of these calls is
// part of what a plug-in is to its host, so a change of the shared glue that
// reorders, adds or drops one shows here.
//
// With KIV_CALLS_UPDATE=1 in the environment the test writes the records
// instead of comparing; KIV_CALLS_PACKAGE names another package folder to
// load the plug-ins from (tests/calls/update.sh).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

fs::path package() {
  const char* other = std::getenv("KIV_CALLS_PACKAGE");
  return other && *other ? fs::path(other) : package_dir();
}

bool updating() {
  const char* update = std::getenv("KIV_CALLS_UPDATE");
  return update && std::string(update) == "1";
}

// A value for each attribute (but the splash object) in the box and through its setter: inside its
// range, other than its default, so that setters that resize buffers do so.
std::string attribute_value(const host::AttributeInfo& a) {
  if (a.is_array) return "100 1000 4000";
  if (a.type == "float64") return "0.5";
  if (a.type == "char") return "1";
  return "3";
}

class Calls : public ::testing::TestWithParam<std::string> {
 protected:
  Calls() : host(package()) {
    host.set_echo(false);
    host.record_calls(true);
  }

  // The calls since the last section, under a heading.
  void section(const std::string& heading) {
    out << "## " << heading << '\n';
    for (const auto& line : host.take_calls()) out << line << '\n';
  }

  bool signal() const { return info && info->signal; }

  // Makes an object (inside a container for a signal class) and frees it.
  void create_and_free(const std::string& box, const std::string& heading) {
    host::Container container(16, 4);
    host.take_calls();
    t_object* x = host.create(box, signal() ? &container : nullptr);
    section(heading + ": new");
    if (!x) return;
    host.destroy(x);
    section(heading + ": free");
  }

  // The DSP set-up of a new object with its left and right inlets connected
  // or not, inside a container or outside any, then with each of its
  // allocations failing. Nothing for a right inlet the object lacks there.
  void dsp(bool inside, bool left, bool right) {
    std::string heading = inside ? "inside a pfft~" : "outside";
    heading += left ? ", left connected" : ", left open";
    for (int fail = 0;; ++fail) {
      host::Container container(16, 4);
      t_object* x = host.create(GetParam(), inside ? &container : nullptr);
      ASSERT_NE(x, nullptr);
      std::vector<bool> connected = {left};
      if (host.inlet_count(x) > 1) {
        connected.push_back(right);
        if (fail == 0) heading += right ? ", right connected" : ", right open";
      } else if (right) {
        host.destroy(x);
        host.take_calls();
        return;
      }
      host::DspChain chain(44100.0, inside ? &container : nullptr, 64);
      chain.add(x, connected);
      host.take_calls();
      host.fail_allocation(fail);
      chain.start();
      const bool happened = fail > 0 && !host.allocation_failure_pending();
      host.fail_allocation(0);
      if (fail > 0 && !happened) {
        host.destroy(x);
        host.take_calls();
        return;
      }
      const std::string h =
          heading + (fail ? ", allocation " + std::to_string(fail) + " fails" : "");
      section(h + ": dsp64");
      if (fail == 0) {
        chain.stop();
        chain.start();
        section(h + ": dsp64 again");
      }
      host.destroy(x);
      section(h + ": free");
    }
  }

  host::Host host;
  std::optional<host::ClassInfo> info;
  std::ostringstream out;
};

TEST_P(Calls, InOrder) {
  const std::string name = GetParam();
  ASSERT_TRUE(host.load(name));
  section("main");
  host.record_calls(false);
  info = host.class_info(name);
  host.record_calls(true);
  ASSERT_TRUE(info);

  create_and_free(name, "no arguments");
  std::string box = name;
  for (const auto& a : info->attributes)
    if (a.type != "object") box += " @" + a.name + " " + attribute_value(a);
  create_and_free(box, "every attribute in the box");

  for (int fail = 1;; ++fail) {
    host.fail_allocation(fail);
    host::Container container(16, 4);
    host.take_calls();
    t_object* x = host.create(name, signal() ? &container : nullptr);
    const bool happened = !host.allocation_failure_pending();
    host.fail_allocation(0);
    if (!happened) {
      if (x) host.destroy(x);
      host.take_calls();
      break;
    }
    const std::string h = "allocation " + std::to_string(fail) + " fails";
    section(h + ": new");
    if (x) {
      host.destroy(x);
      section(h + ": free");
    }
  }

  {
    host::Container container(16, 4);
    t_object* x = host.create(name, signal() ? &container : nullptr);
    ASSERT_NE(x, nullptr);
    host.take_calls();
    for (const auto& a : info->attributes) {
      if (a.type == "object") continue;
      host.set_attribute(x, a.name, host::parse_atoms(attribute_value(a)));
      section("set " + a.name);
    }
    host.destroy(x);
    section("free after the setters");
  }

  if (signal()) {
    for (bool inside : {true, false})
      for (bool left : {true, false})
        for (bool right : {true, false}) dsp(inside, left, right);
  }

  const fs::path expected = fs::path(KIV_CALLS_DIR) / (name + ".txt");
  if (updating()) {
    std::ofstream(expected, std::ios::binary) << out.str();
    return;
  }
  std::ifstream in(expected, std::ios::binary);
  ASSERT_TRUE(in) << "no record " << expected;
  std::stringstream kept;
  kept << in.rdbuf();
  // Line by line, so that a failure names the first call that differs.
  std::istringstream want(kept.str()), got(out.str());
  std::string w, g, heading;
  for (int line = 1;; ++line) {
    const bool more_w = static_cast<bool>(std::getline(want, w));
    const bool more_g = static_cast<bool>(std::getline(got, g));
    if (!more_w && !more_g) break;
    ASSERT_EQ(more_w ? w : "(end)", more_g ? g : "(end)")
        << name << ", line " << line << ", after \"" << heading << "\"";
    if (w.starts_with("## ")) heading = w;
  }
}

std::vector<std::string> every_class() {
  std::vector<std::string> names;
  for (const registry::ClassEntry& e : registry::collection()) names.emplace_back(e.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryClass, Calls, ::testing::ValuesIn(every_class()),
                         [](const auto& param) {
                           std::string n = param.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace kiv::test
