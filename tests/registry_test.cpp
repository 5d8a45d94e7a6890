// The registry against the plug-ins it describes: a row for every plug-in
// file and a plug-in for every row, of the kind the row says, with the
// attributes its words and its column rules name and words for each of its
// inlets and outlets; the lists a message object is fed come from a class
// that sends lists, which comes before it in the default chain; the default
// chain's places are 1, 2, ... once each.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "host_fixture.h"
#include "registry/classes.h"

namespace kiv::test {
namespace {

using registry::ClassEntry;

class RegistryTest : public HostTest {};

TEST_F(RegistryTest, EveryPluginHasARowAndEveryRowAPlugin) {
  std::set<std::string> files, rows;
  for (const auto& f : std::filesystem::directory_iterator(package_dir() / "externals"))
    if (f.path().extension() == host::kPluginSuffix) files.insert(f.path().stem().string());
  for (const ClassEntry& e : registry::collection()) rows.emplace(e.name);
  EXPECT_EQ(files, rows);
}

TEST_F(RegistryTest, RowsMatchWhatThePluginsRegister) {
  for (const ClassEntry& e : registry::collection()) {
    SCOPED_TRACE(std::string(e.name));
    const auto info = host.class_info(e.name);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->signal, e.kind == registry::ClassKind::kSignal);
    std::set<std::string> registered, described;
    for (const auto& a : info->attributes)
      if (a.name != "splash") registered.insert(a.name);
    for (const auto& a : e.attributes) described.emplace(a.name);
    EXPECT_EQ(described, registered);
    // Words for each inlet and outlet the object makes (the help and the
    // reference pages show one per port).
    host::Container container(1024, 256);
    t_object* x = host.create(e.name, info->signal ? &container : nullptr);
    ASSERT_TRUE(x);
    EXPECT_EQ(e.inlets.size(), static_cast<std::size_t>(host.inlet_count(x)));
    EXPECT_EQ(e.outlets.size(), static_cast<std::size_t>(host.outlet_count(x)));
    host.destroy(x);
    for (std::string_view named : {e.analysis.attribute, e.analysis.level_attribute})
      if (!named.empty()) {
        EXPECT_TRUE(registered.count(std::string(named))) << named;
      }
  }
}

TEST(Registry, MessageObjectsAreFedListsOfAClassBeforeThemInTheDefaultChain) {
  for (const ClassEntry& e : registry::collection()) {
    SCOPED_TRACE(std::string(e.name));
    const auto& a = e.analysis;
    EXPECT_EQ(e.kind == registry::ClassKind::kMessage, a.feed != registry::Feed::kNone);
    EXPECT_EQ(a.feed == registry::Feed::kNone, a.source.empty());
    if (a.source.empty()) continue;
    const ClassEntry* source = registry::find_class(a.source);
    ASSERT_TRUE(source) << a.source;
    EXPECT_TRUE(source->output == registry::ClassOutput::kList ||
                source->output == registry::ClassOutput::kMessage);
    if (a.default_place > 0) {
      EXPECT_GT(source->analysis.default_place, 0);
      EXPECT_LT(source->analysis.default_place, a.default_place);
    }
  }
}

TEST(Registry, DefaultChainPlacesAreOneToNOnceEach) {
  const auto chain = registry::default_chain();
  ASSERT_FALSE(chain.empty());
  for (std::size_t i = 0; i < chain.size(); ++i)
    EXPECT_EQ(chain[i]->analysis.default_place, static_cast<int>(i) + 1) << chain[i]->name;
}

TEST(Registry, EverySeeAlsoListNamesAClassOfTheCollectionAndOnlyRealOnes) {
  for (const registry::ClassEntry& c : registry::collection()) {
    SCOPED_TRACE(std::string(c.name));
    const std::vector<std::string_view> list = registry::see_also(c);
    bool sibling = false;
    for (std::string_view name : list) {
      EXPECT_NE(name, c.name);
      if (name.substr(0, 4) == "kiv.") {
        EXPECT_NE(registry::find_class(name), nullptr) << name;
        sibling = true;
      }
    }
    EXPECT_TRUE(sibling);
    // The classes of the collection come before the host's.
    const auto first_host = std::find_if(
        list.begin(), list.end(), [](std::string_view n) { return !registry::find_class(n); });
    EXPECT_TRUE(std::all_of(first_host, list.end(),
                            [](std::string_view n) { return !registry::find_class(n); }));
  }
}

TEST(Registry, EveryColumnOfTheCollectionHasItsWords) {
  for (const registry::ClassEntry& c : registry::collection()) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_FALSE(c.analysis.column_texts.empty());
    for (const registry::ColumnText& t : c.analysis.column_texts)
      EXPECT_FALSE(t.description.empty());
  }
  // Numbered columns find their words without their number.
  const registry::ClassEntry* peaks = registry::find_class("kiv.freqpeak~");
  ASSERT_NE(peaks, nullptr);
  const registry::ColumnText* amp = registry::column_text(*peaks, "amp_12");
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(amp->suffix, "amp");
  EXPECT_NE(registry::column_description(*amp, 12).find("peak 12,"), std::string::npos);
  EXPECT_NE(registry::column_description(*amp, std::nullopt).find("peak k,"), std::string::npos);
  EXPECT_EQ(registry::column_text(*peaks, "width_3"), nullptr);
}

}  // namespace
}  // namespace kiv::test
