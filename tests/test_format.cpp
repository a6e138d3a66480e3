// Money, plain and shortest number formatting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/format.hpp"

namespace plindle {
namespace {

// Pairs an input float with the exact text expected; shared by all three format tests.
struct Case {
  float value;
  const char* text;
};

TEST(Format, MoneyInTheBritishCurrencyFormat) {
  // Commas group thousands, and a minus sign goes before the pound sign. Both 0.004 and -0.004
  // round to £0.00 with no minus, so a value that rounds to zero loses its sign.
  for (Case c :
       {Case{0.0f, "£0.00"}, Case{2.4f, "£2.40"}, Case{1.6f, "£1.60"}, Case{25.0f, "£25.00"},
        Case{999.99f, "£999.99"}, Case{1000.0f, "£1,000.00"}, Case{1234.5f, "£1,234.50"},
        Case{1234567.0f, "£1,234,567.00"}, Case{-0.2f, "-£0.20"}, Case{-1234.5f, "-£1,234.50"},
        Case{0.004f, "£0.00"}, Case{-0.004f, "£0.00"}})
    EXPECT_EQ(std::string(money(c.value).view()), c.text) << c.value;
}

TEST(Format, PlainDecimalWithoutTrailingZeros) {
  for (Case c : {Case{20.0f, "20"}, Case{0.0f, "0"}, Case{-0.0f, "0"}, Case{19.75f, "19.75"},
                 Case{-0.25f, "-0.25"}, Case{2.4f, "2.4"}, Case{1.6f, "1.6"}, Case{0.1f, "0.1"},
                 Case{125.0f, "125"}, Case{1234567.0f, "1234567"}, Case{-1.0f, "-1"}})
    EXPECT_EQ(std::string(plain(c.value).view()), c.text) << c.value;
}

TEST(Format, PlainKeepsAtMostSevenSignificantDigits) {
  // 3.2000003 rounds to seven significant digits as 3.2. The eight digits of 12345678 switch to
  // exponent form, 1.234568E+07.
  EXPECT_EQ(std::string(plain(3.2000003f).view()), "3.2");
  EXPECT_EQ(std::string(plain(12345678.0f).view()), "1.234568E+07");
}

TEST(Format, ShortestReadsBackAsTheSameSingle) {
  // Unlike plain, 3.2000003 keeps every digit, and the float just above 1 needs 1.0000001 to read
  // back as itself.
  for (Case c : {Case{19.0f, "19"}, Case{0.25f, "0.25"}, Case{1.6f, "1.6"}, Case{-0.2f, "-0.2"},
                 Case{0.0f, "0"}, Case{125.0f, "125"}, Case{3.2000003f, "3.2000003"},
                 Case{std::nextafter(1.0f, 2.0f), "1.0000001"}})
    EXPECT_EQ(std::string(shortest(c.value).view()), c.text) << c.value;
}

}  // namespace
}  // namespace plindle
