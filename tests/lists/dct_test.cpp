// kiv.dct through the host: the type-II transform with sqrt(2/N) on every
// coefficient, the band-energy correction, and lists it cannot answer.
#include <cmath>
#include <numbers>

#include "list_support.h"
#include "lists/dct/dct_kernel.h"

namespace kiv::test {
namespace {

class DctTest : public ListObjectTest {};

TEST_F(DctTest, TransformsTheList) {
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  const double root2 = std::sqrt(2.0);
  EXPECT_EQ(numbers(x, "1"), (std::vector<double>{root2}));

  // Equal values: sqrt(2N) × v in coefficient 0, zeros up to rounding.
  auto flat = numbers(x, "1 1 1 1");
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_EQ(flat[0], 2.0 * root2);
  for (int i = 1; i < 4; ++i) EXPECT_LT(std::fabs(flat[i]), 1e-15) << i;

  auto ramp = numbers(x, "1 2 3 4");
  ASSERT_EQ(ramp.size(), 4u);
  // The sum 10 is exact; sqrt(0.5) × 10 is one rounding away from 5√2.
  EXPECT_ULP_NEAR(ramp[0], 5.0 * root2, 2);
  // Against the transform written out with exact cosines of multiples of
  // π/8; the routine's cosines differ in their last bits.
  const double c1 = std::cos(std::numbers::pi / 8), c3 = std::cos(3 * std::numbers::pi / 8);
  EXPECT_NEAR(ramp[1], std::sqrt(0.5) * (c1 + 2 * c3 - 3 * c3 - 4 * c1), 1e-14);
  EXPECT_LT(ramp[1], 0.0);
  EXPECT_LT(std::fabs(ramp[2]), 1e-14);
  EXPECT_NEAR(ramp[3], std::sqrt(0.5) * (c3 - 2 * c1 + 3 * c1 - 4 * c3), 1e-14);
  EXPECT_LT(ramp[3], 0.0);
}

TEST_F(DctTest, EveryListLengthGetsItsOwnCosines) {
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  // Lists of 24, 7, 200 (past the longest length kept in a table), 13 and
  // 128 values,
  // in an order that makes the object change and remake what it keeps.
  const auto list_of = [](int n) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j) v.push_back(std::sin(0.37 * j) * 10.0 - 3.0);
    return v;
  };
  const auto direct = [](const std::vector<double>& v) {
    std::vector<double> out;
    for (std::size_t i = 0; i < v.size(); ++i)
      out.push_back(lists::dct::coefficient(v.data(), static_cast<std::int32_t>(v.size()),
                                            static_cast<std::int32_t>(i)));
    return out;
  };
  const auto atoms_of = [](const std::vector<double>& v) {
    std::vector<t_atom> atoms;
    for (double d : v) atoms.push_back(host::make_float(d));
    return atoms;
  };
  for (int n : {24, 24, 7, 24, 200, 24, 200, 7, 13, 128}) {
    SCOPED_TRACE(n);
    const auto v = list_of(n);
    EXPECT_EQ(numbers(x, atoms_of(v)), direct(v));
  }
  // Without memory for the table the cosines are computed with the list.
  host.fail_allocation(2);
  EXPECT_EQ(numbers(x, atoms_of(list_of(24))), direct(list_of(24)));
  EXPECT_TRUE(errors().empty());
}

TEST_F(DctTest, SymbolsCountAsZero) {
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(numbers(x, "1 foo 3 bar"), numbers(x, "1 0 3 0"));
}

TEST_F(DctTest, BandEnergyCorrectsCoefficientZero) {
  t_object* x = make("kiv.dct @fbe 1");
  ASSERT_NE(x, nullptr);
  const double offset = -std::log(1e-6);
  const auto zeros = numbers(x, "0 0 0 0");
  ASSERT_EQ(zeros.size(), 4u);
  EXPECT_EQ(zeros[0], -(std::sqrt(8.0) * std::log(1e-6)));
  EXPECT_EQ((std::vector<double>(zeros.begin() + 1, zeros.end())), (std::vector<double>{0, 0, 0}));
  // The same as transforming the values with the offset added.
  t_object* plain = make("kiv.dct");
  const auto corrected = numbers(x, "1 2 3 4");
  const auto shifted = numbers(plain, floats({1 + offset, 2 + offset, 3 + offset, 4 + offset}));
  ASSERT_EQ(corrected.size(), 4u);
  ASSERT_EQ(shifted.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(corrected[i], shifted[i], 1e-13) << i;
  // Off again: no correction.
  host.send_text(x, "fbe 0");
  EXPECT_EQ(numbers(x, "0 0")[0], 0.0);
}

TEST_F(DctTest, AnEmptyListSendsNothing) {
  for (const char* box : {"kiv.dct", "kiv.dct @fbe 1"}) {
    t_object* x = make(box);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(answer(x, std::vector<t_atom>{}).empty());
    call_list(x, 0, nullptr);
    EXPECT_TRUE(recorder.messages.empty());
  }
  EXPECT_TRUE(host.console().empty());
}

TEST_F(DctTest, ListsLongerThanOneMessageAreRefusedWhole) {
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  std::vector<t_atom> list(40000, host::make_long(1));
  struct Case {
    const char* name;
    t_int32 count;
  } cases[] = {{"one past the limit, -32768 as a 16-bit count", 32768},
               {"65537, 1 as a 16-bit count", 65537},
               {"65536, 0 as a 16-bit count", 65536}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.clear_console();
    std::vector<t_atom> atoms(static_cast<std::size_t>(c.count), host::make_long(1));
    call_list(x, c.count, atoms.data());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(host.live_blocks(), 0u);
  }
  // The host itself refuses such a message at its sender.
  host.clear_console();
  EXPECT_FALSE(host.send(x, "list", list));
  EXPECT_TRUE(recorder.messages.empty());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("at most 32767"), std::string::npos) << errors()[0];
}

TEST_F(DctTest, OutOfMemoryIsReportedAndNothingIsSent) {
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  host.fail_allocation(1);
  EXPECT_TRUE(answer(x, "1 2 3").empty());
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(numbers(x, "1").size(), 1u);
}

TEST_F(DctTest, DeclaresFbeAndItsTexts) {
  const auto info = host.class_info("kiv.dct");
  ASSERT_TRUE(info);
  ASSERT_EQ(info->attributes.size(), 2u);
  const auto& fbe = info->attributes[1];
  EXPECT_EQ(fbe.name, "fbe");
  EXPECT_EQ(fbe.type, "long");
  EXPECT_EQ(fbe.property("style"), "onoff");
  EXPECT_EQ(fbe.property("label"), "Frequency Band Energy");
  EXPECT_FALSE(fbe.custom_setter || fbe.clip_min || fbe.clip_max);
  t_object* x = make("kiv.dct");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(attribute(x, "fbe"), 0.0);
  EXPECT_EQ(host.assist(x, true, 0), "(list) Values in");
  EXPECT_EQ(host.assist(x, false, 0), "(list) Discrete Cosine Transform");
}

}  // namespace
}  // namespace kiv::test
