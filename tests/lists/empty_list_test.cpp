// Every message object through the host: a list method called with a
// negative count, or with a count and no atoms, answers as it answers an
// empty list, and reads no atom.
#include "list_support.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

class EmptyListTest : public ListObjectTest {
 protected:
  // What x sends when its list method is called with argc and argv
  // directly: the host's dispatch refuses a negative count itself.
  std::vector<host::Message> answer_call(t_object* x, t_clong argc, t_atom* argv) {
    using List = void (*)(t_object*, t_symbol*, t_clong, t_atom*);
    const HostMethod* m = host::detail::class_of(x)->find_method("list");
    EXPECT_NE(m, nullptr);
    if (!m) return {};
    const std::size_t before = recorder.messages.size();
    reinterpret_cast<List>(m->fn)(x, gensym("list"), argc, argv);
    return {recorder.messages.begin() + static_cast<std::ptrdiff_t>(before),
            recorder.messages.end()};
  }
};

// Selector and numbers alike; not-a-number equals not-a-number, so that
// kiv.slope's 0 ÷ 0 compares.
void expect_same(const std::vector<host::Message>& actual,
                 const std::vector<host::Message>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].outlet, expected[i].outlet);
    EXPECT_EQ(actual[i].selector, expected[i].selector);
    ASSERT_EQ(actual[i].atoms.size(), expected[i].atoms.size());
    for (std::size_t k = 0; k < actual[i].atoms.size(); ++k) {
      const double a = atom_getfloat(&actual[i].atoms[k]);
      const double e = atom_getfloat(&expected[i].atoms[k]);
      // "calculation_time" is a duration: only its presence compares.
      if (actual[i].selector == "calculation_time") continue;
      if (std::isnan(e))
        EXPECT_TRUE(std::isnan(a)) << i << " " << k;
      else
        EXPECT_EQ(a, e) << i << " " << k;
    }
  }
}

TEST_F(EmptyListTest, ABadCountIsAnEmptyList) {
  // Atoms a count must not reach: a number first, which would change every
  // answer here.
  std::vector<t_atom> atoms = floats({5.0, 3.0, 1.0});
  for (const registry::ClassEntry& e : registry::collection()) {
    if (e.kind != registry::ClassKind::kMessage) continue;
    const std::string name(e.name);
    SCOPED_TRACE(name);
    t_object* x = make(name);
    ASSERT_NE(x, nullptr);
    const auto empty = answer(x, std::vector<t_atom>{});
    struct Case {
      const char* what;
      t_clong argc;
      t_atom* argv;
    } cases[] = {
        {"a negative count", -1, atoms.data()},
        {"the most negative 16-bit count", -32768, atoms.data()},
        {"a count without atoms", 3, nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      expect_same(answer_call(x, c.argc, c.argv), empty);
    }
  }
  EXPECT_TRUE(host.console().empty());
}

}  // namespace
}  // namespace kiv::test
