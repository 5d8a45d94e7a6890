// kiv.energy~ through the host: per-bin power of real and imaginary parts.
#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "spectral/energy/energy_record.h"

namespace kiv::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class EnergyTest : public HostTest {};

// 3 and 4 give 9 + 16 = 25, and -1.5 and 2 give 2.25 + 4 = 6.25; these sums are exact in binary,
// so equality needs no tolerance.
TEST_F(EnergyTest, GivesThePowerOfEveryBin) {
  SpectralRig rig(host, "kiv.energy~", {.fft_size = 8, .connected = {true, true}});
  EXPECT_EQ(rig.run({3.0, 0.0, -1.5, 2.0}, {4.0, 0.0, 2.0, -0.5}),
            (std::vector<double>{25.0, 0.0, 6.25, 4.25}));
  // Frames do not influence one another.
  EXPECT_EQ(rig.run({1.0}, {1.0}), (std::vector<double>{2.0}));
}

// The input bins have powers 25, 2 and 8, so a zero in the output has to come from the object and
// not from the frame. A size of 0 stands for no container.
TEST_F(EnergyTest, GivesZerosWithoutBothInletsOrOutsideAContainer) {
  struct Case {
    const char* name;
    std::int32_t fft_size;
    std::vector<bool> connected;
  } cases[] = {
      {"left inlet only", 8, {true, false}},
      {"right inlet only", 8, {false, true}},
      {"nothing connected", 8, {false, false}},
      {"outside a container", 0, {true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpectralRig rig(host, "kiv.energy~", {.fft_size = c.fft_size, .connected = c.connected});
    EXPECT_EQ(rig.run({3.0, 1.0, 2.0}, {4.0, 1.0, 2.0}), (std::vector<double>{0.0, 0.0, 0.0}));
  }
}

// Squaring drops the sign, so -inf with 1 gives +inf. NaN is unequal to itself and needs isnan.
TEST_F(EnergyTest, NonFiniteInputsPassThroughInKind) {
  SpectralRig rig(host, "kiv.energy~", {.fft_size = 8, .connected = {true, true}});
  const auto out = rig.run({kInf, kNaN, -kInf, 1.0}, {0.0, 0.0, 1.0, kInf});
  EXPECT_EQ(out[0], kInf);
  EXPECT_TRUE(std::isnan(out[1]));
  EXPECT_EQ(out[2], kInf);
  EXPECT_EQ(out[3], kInf);
}

TEST_F(EnergyTest, AFrameLongerThanTheFftSizeIsRefused) {
  SpectralRig rig(host, "kiv.energy~", {.fft_size = 4, .connected = {true, true}});
  EXPECT_FALSE(rig.chain().tick(5));
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].find("does not fit"), std::string::npos) << errs[0];
  // The refused tick must leave the chain usable: a frame of exactly four bins is still computed.
  EXPECT_EQ(rig.run({3.0, 3.0, 3.0, 3.0}, {4.0, 4.0, 4.0, 4.0}), (std::vector<double>(4, 25.0)));
}

// The object is in no chain here. Inlet 2 lies past the two inlets and gets the fallback text,
// while the outlet text is the same for index 5 as for 0.
TEST_F(EnergyTest, AssistTextsDoNotDependOnConnections) {
  t_object* x = host.create("kiv.energy~");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(host.assist(x, true, 0), "(signal) Real / X Input");
  EXPECT_EQ(host.assist(x, true, 1), "(signal) Imaginary / Y Input");
  EXPECT_EQ(host.assist(x, true, 2), "not connected, you might wanna do something about that;-)");
  EXPECT_EQ(host.assist(x, false, 0), "(signal) Energy Out");
  EXPECT_EQ(host.assist(x, false, 5), "(signal) Energy Out");
}

TEST_F(EnergyTest, ReadsTheSizesAgainWhenAudioRestarts) {
  SpectralRig rig(host, "kiv.energy~", {.fft_size = 16, .hop_size = 4, .connected = {true, true}});
  // A view of the live record, not a copy, so the checks after the restart see what the new set-up
  // wrote. The overlap is 16 / 4 = 4.
  const auto* x = reinterpret_cast<const spectral::energy::t_energy*>(rig.object());
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(x->fft_size, 16);
  EXPECT_EQ(x->hop_size, 4);
  EXPECT_EQ(x->overlap, 4);
  rig.restart();
  EXPECT_EQ(x->pfft, rig.container()->object());
  EXPECT_EQ(rig.run({3.0}, {4.0}), (std::vector<double>{25.0}));
}

}  // namespace
}  // namespace kiv::test
