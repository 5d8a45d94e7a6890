// Support for the message-object tests: answers recorded through the host,
// a direct call of a list method with any count, and comparisons in units
// in the last place.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "internal.h"  // the host's dispatch, for calls past its sender's limit

namespace kiv::test {

// Distance between two finite doubles in units in the last place.
inline std::uint64_t ulp_distance(double a, double b) {
  auto key = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t ka = key(a), kb = key(b);
  return ka > kb ? static_cast<std::uint64_t>(ka) - static_cast<std::uint64_t>(kb)
                 : static_cast<std::uint64_t>(kb) - static_cast<std::uint64_t>(ka);
}

#define EXPECT_ULP_NEAR(actual, expected, ulps)                                                \
  EXPECT_LE(::kiv::test::ulp_distance((actual), (expected)), static_cast<std::uint64_t>(ulps)) \
      << "actual " << (actual) << ", expected " << (expected)

// Calls the object's "list" method with argc atoms, as a host without the
// 32767-atom limit of messages would (the header guard still runs).
inline void call_list(t_object* x, t_clong argc, t_atom* argv) {
  ASSERT_EQ(host::detail::dispatch(x, gensym("list"), argc, argv), MAX_ERR_NONE);
}

inline std::vector<t_atom> floats(const std::vector<double>& values) {
  std::vector<t_atom> atoms;
  for (double v : values) atoms.push_back(host::make_float(v));
  return atoms;
}

// A host test with one recorded object.
class ListObjectTest : public HostTest {
 protected:
  t_object* make(const std::string& box_text) {
    t_object* x = host.create(box_text);
    if (x) recorder.attach(host, x);
    return x;
  }
  // Sends atoms as a list and returns what came out in response.
  std::vector<host::Message> answer(t_object* x, const std::vector<t_atom>& atoms) {
    const std::size_t before = recorder.messages.size();
    host.send(x, "list", atoms);
    return {recorder.messages.begin() + static_cast<std::ptrdiff_t>(before),
            recorder.messages.end()};
  }
  std::vector<host::Message> answer(t_object* x, const std::string& text) {
    return answer(x, host::parse_atoms(text));
  }
  // The numbers of the single message sent in response to atoms.
  std::vector<double> numbers(t_object* x, const std::vector<t_atom>& atoms) {
    const auto out = answer(x, atoms);
    EXPECT_EQ(out.size(), 1u);
    std::vector<double> v;
    if (!out.empty())
      for (const t_atom& a : out.back().atoms) v.push_back(atom_getfloat(&a));
    return v;
  }
  std::vector<double> numbers(t_object* x, const std::string& text) {
    return numbers(x, host::parse_atoms(text));
  }
  double number(t_object* x, const std::string& text) {
    const auto v = numbers(x, text);
    EXPECT_EQ(v.size(), 1u);
    return v.empty() ? std::nan("") : v[0];
  }
  double attribute(t_object* x, const std::string& name) {
    const auto v = host.get_attribute(x, name);
    return v.empty() ? std::nan("") : atom_getfloat(&v[0]);
  }
  void set(t_object* x, const std::string& name, double value) {
    const t_atom a = host::make_float(value);
    host.set_attribute(x, name, std::span(&a, 1));
  }

  Recorder recorder;
};

}  // namespace kiv::test
