// The class frame every plug-in carries: installation check, splash object,
// double-click, and the container link of the spectral input stage.
#include <algorithm>
#include <filesystem>

#include "host_fixture.h"
#include "spectral/energy/energy_record.h"

namespace kiv::test {
namespace {

using host::ConsoleLine;

constexpr const char* kInstallError =
    "kiv.descriptors is not properly installed. Extensions folder is missing!";
constexpr const char* kDefaultText = "not connected, you might wanna do something about that;-)";

// Class names of every plug-in file in the built package.
std::vector<std::string> built_classes() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(package_dir() / "externals"))
    if (e.path().extension() == host::kPluginSuffix) names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class NoSplashTest : public HostTest {
 protected:
  NoSplashTest() : HostTest(std::filesystem::path(KIV_TEST_PACKAGES) / "no-splash") {}
};

TEST_F(NoSplashTest, EveryClassFailsItsInstallationCheck) {
  const auto classes = built_classes();
  ASSERT_FALSE(classes.empty());
  for (const auto& name : classes) {
    SCOPED_TRACE(name);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      host.clear_console();
      EXPECT_EQ(host.create(name), nullptr);
      const auto errs = errors();
      EXPECT_EQ(std::count(errs.begin(), errs.end(), kInstallError), 1);
      EXPECT_EQ(host.live_objects(), 0u);
      EXPECT_EQ(host.live_blocks(), 0u);
    }
  }
}

class FrameTest : public HostTest {};

TEST_F(FrameTest, EveryClassCreatesOneSplashAndReleasesEverything) {
  for (const auto& name : built_classes()) {
    SCOPED_TRACE(name);
    host::Container container(1024, 256);
    t_object* x = host.create(name, &container);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(host.live_objects(), 2u);  // the object and its splash
    host.destroy(x);
    EXPECT_EQ(host.live_objects(), 0u);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(FrameTest, DoubleClickSendsOneOpenPerClick) {
  for (const auto& name : built_classes()) {
    SCOPED_TRACE(name);
    t_object* x = host.create(name);
    ASSERT_NE(x, nullptr);
    host.clear_console();
    for (int clicks = 1; clicks <= 3; ++clicks) {
      host.dblclick(x);
      const auto posts = console_texts(ConsoleLine::Kind::kPost);
      EXPECT_EQ(posts.size(), static_cast<std::size_t>(clicks));
      EXPECT_EQ(posts.back().rfind("kiv.descriptors ", 0), 0u) << posts.back();
    }
    host.destroy(x);
  }
}

TEST_F(FrameTest, SignalClassesShowTheDefaultTextBeforeTheirFirstSetUp) {
  for (const auto& name : built_classes()) {
    if (name.back() != '~') continue;
    SCOPED_TRACE(name);
    host::Container container(64, 16);
    t_object* x = host.create(name, &container);
    ASSERT_NE(x, nullptr);
    // Energy names its inlets whatever is connected.
    if (name != "kiv.energy~") {
      EXPECT_EQ(host.assist(x, true, 0), kDefaultText);
      EXPECT_EQ(host.assist(x, true, 1), kDefaultText);
    }
    host.destroy(x);
  }
}

// The stand-in host never hands an object outputs that share memory with
// its inputs; the host does unless the object asks it not to.
TEST_F(FrameTest, SignalClassesAskForOutputsApartFromTheirInputs) {
  for (const auto& name : built_classes()) {
    if (name.back() != '~') continue;
    SCOPED_TRACE(name);
    host::Container container(64, 16);
    t_object* x = host.create(name, &container);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(reinterpret_cast<const t_pxobject*>(x)->z_misc & Z_NO_INPLACE, Z_NO_INPLACE);
    host.destroy(x);
  }
}

// The container link and the sizes read from it, as kiv.energy~ keeps them.
using SpectralHeader = spectral::energy::t_energy;
using host::ContainerBinding;

constexpr struct BindingCase {
  const char* name;
  ContainerBinding binding;
} kBindings[] = {
    {"nothing bound during a DSP build", ContainerBinding::kAtCreation},
    {"the chain's container bound during its build", ContainerBinding::kDuringDspBuild},
    {"another container bound during a DSP build", ContainerBinding::kOtherDuringDspBuild},
};

TEST_F(FrameTest, TheContainerIsTakenAtCreationAndKeptWhateverASetUpFinds) {
  for (const auto& c : kBindings) {
    SCOPED_TRACE(c.name);
    host.set_container_binding(c.binding);
    host::Container first(16, 4), second(32, 8);
    t_object* x = host.create("kiv.energy~", &first);
    const auto* fields = reinterpret_cast<const SpectralHeader*>(x);
    EXPECT_EQ(fields->pfft, first.object());
    EXPECT_EQ(fields->fft_size, 0);  // read at a set-up
    {
      host::DspChain outside(44100.0, nullptr);
      outside.add(x, {true, true});
      outside.start();
      EXPECT_EQ(fields->pfft, first.object());
    }
    // A set-up in another container's chain: the link holds and the sizes
    // come from it.
    host::DspChain other(44100.0, &second);
    other.add(x, {true, true});
    other.start();
    EXPECT_EQ(fields->pfft, first.object());
    EXPECT_EQ(fields->fft_size, 16);
    EXPECT_EQ(fields->overlap, 4);
    // The sizes are read again from the linked container.
    reinterpret_cast<t_pfftpub*>(first.object())->x_ffthop = 2;
    other.start();
    EXPECT_EQ(fields->hop_size, 2);
    EXPECT_EQ(fields->overlap, 8);
    // A zero hop size gives an overlap of 0, never a division by zero.
    reinterpret_cast<t_pfftpub*>(first.object())->x_ffthop = 0;
    other.start();
    EXPECT_EQ(fields->overlap, 0);
    host.destroy(x);
  }
}

// Created outside a container, an object takes one bound at a set-up, if
// any, and keeps it.
TEST_F(FrameTest, AContainerFirstFoundAtASetUpIsKept) {
  for (const auto& c : kBindings) {
    SCOPED_TRACE(c.name);
    host.set_container_binding(c.binding);
    host::Container first(16, 4), second(32, 8);
    t_object* x = host.create("kiv.energy~");
    const auto* fields = reinterpret_cast<const SpectralHeader*>(x);
    EXPECT_EQ(fields->pfft, nullptr);
    host::DspChain chain(44100.0, &first);
    chain.add(x, {true, true});
    chain.start();
    t_object* found = fields->pfft;
    switch (c.binding) {
      case ContainerBinding::kAtCreation:
        EXPECT_EQ(found, nullptr);
        break;
      case ContainerBinding::kDuringDspBuild:
        EXPECT_EQ(found, first.object());
        break;
      case ContainerBinding::kOtherDuringDspBuild:
        EXPECT_NE(found, nullptr);
        EXPECT_NE(found, first.object());
        break;
    }
    host::DspChain other(44100.0, &second);
    other.add(x, {true, true});
    other.start();
    EXPECT_EQ(fields->pfft, found);
    host.destroy(x);
  }
}

}  // namespace
}  // namespace kiv::test
