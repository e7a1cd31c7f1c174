/*
 * Checks how numbers become text and how text becomes numbers. The printing tests fix the digits,
 * the choice between plain and exponent form, and the blanks around the number, depending on the
 * argument's type. The reading tests set two styles side by side: NumberScan takes what it can
 * from the start of a text and throws on overflow, while the field parsers want the whole text to
 * be one number and report failure as an empty optional.
 */
#include "platform/console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/machine/error.h"

namespace platform {
namespace {

struct SingleCase {
  float value;
  const char* printed;
};

TEST(NumberTextTest, SinglesPrintWithSevenDigitsRoundedHalfUp) {
  // Plain form is used while seven digits suffice on either side of the point: .0123456 has seven
  // decimals and stays plain, while 0.01234567 needs eight and becomes 1.234567E-02. Likewise
  // 9999999 is plain and 10000000 is 1E+07. A minus takes the place of the leading blank, and
  // negative zero prints without one.
  const SingleCase cases[] = {
      {43.65f, " 43.65 "},
      {0.01f, " .01 "},
      {54.60001f, " 54.60001 "},
      {5.309998f, " 5.309998 "},
      {0.9700012f, " .9700012 "},
      {0.01000977f, " 1.000977E-02 "},
      {1e7f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {-2.0f, "-2 "},
      {-0.0f, " 0 "},
      {0.0f, " 0 "},
      // Exactly representable, eight digits ending in 5: the half goes up, not to even.
      {12345665.0f, " 1.234567E+07 "},
      {1234567.5f, " 1234568 "},
      {9999999.0f, " 9999999 "},
      {10000000.0f, " 1E+07 "},
      {0.0000001f, " .0000001 "},
      {1.5e-07f, " 1.5E-07 "},
      {1e-8f, " 1E-08 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {100.0f, " 100 "},
      {3.5f, " 3.5 "},
      {1024.0f, " 1024 "},
      {1.4142135f, " 1.414214 "},
      {0.1f + 0.2f, " .3 "},
      {2147483647.0f, " 2.147484E+09 "},
      {-1.5e-07f, "-1.5E-07 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {1e-40f, " 9.999946E-41 "},
      {213.64f, " 213.64 "},
      {33.91f, " 33.91 "},
      {360.0f, " 360 "},
      {123456.7f, " 123456.7 "},
      {0.1234567f, " .1234567 "},
      {0.01234567f, " 1.234567E-02 "},
      {0.0123456f, " .0123456 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintedNumber(c.value), c.printed) << "value " << c.value;
  }
}

TEST(NumberTextTest, IntegersPrintWhole) {
  EXPECT_EQ(PrintedNumber(int16_t{32767}), " 32767 ");
  EXPECT_EQ(PrintedNumber(int16_t{-32768}), "-32768 ");
  EXPECT_EQ(PrintedNumber(int16_t{0}), " 0 ");
  EXPECT_EQ(PrintedNumber(int16_t{-2}), "-2 ");
  EXPECT_EQ(PrintedNumber(int32_t{2147483647}), " 2147483647 ");
  // The lowest 32-bit value has no positive counterpart in 32 bits, so its digits cannot be had by
  // simply negating it.
  EXPECT_EQ(PrintedNumber(int32_t{-2147483647 - 1}), "-2147483648 ");
  // NumberText keeps the sign position but leaves off the blank that PrintedNumber puts after the
  // number.
  EXPECT_EQ(NumberText(int16_t{29}), " 29");
}

TEST(NumberTextTest, DoublesPrintWithSixteenDigitsAndALetterD) {
  // Rounding starts from the stored value: 2.0 / 3.0 is held as 0.66666666666666663 or so, and its
  // sixteenth digit therefore stays 6. In the same way 0.1 + 0.2 loses its stray 4 in the
  // seventeenth place and prints as .3.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {0.1 + 0.2, " .3"},
      {1e16, " 1D+16"},
      {1234567890123456.0, " 1234567890123456"},
      {-1e-300, "-1D-300"},
      {-0.0, " 0"},
      {100.0, " 100"},
      {43.65, " 43.65"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// The list form drops the trailing blank and also the one that stands for a plus, while a minus
// remains.
TEST(NumberTextTest, ListFormHasNeitherBlank) {
  EXPECT_EQ(ListNumberText(int16_t{5}), "5");
  EXPECT_EQ(ListNumberText(int16_t{-2}), "-2");
  EXPECT_EQ(ListNumberText(int32_t{70000}), "70000");
  EXPECT_EQ(ListNumberText(0.01f), ".01");
  EXPECT_EQ(ListNumberText(-0.5f), "-.5");
  EXPECT_EQ(ListNumberText(1e7f), "1E+07");
  EXPECT_EQ(ListNumberText(0.25), ".25");
}

TEST(NumberTextTest, AnInfiniteValueIsAnOverflow) {
  try {
    NumberText(std::numeric_limits<float>::infinity());
    // Reached only when nothing was thrown.
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kOverflow);
  }
}

struct ScanCase {
  const char* text;
  double value;
};

TEST(NumberScanTest, TakesTheNumberAtTheStart) {
  // An exponent without digits is left out, so "1E+" is 1. Hexadecimal values that fit in 16 bits
  // are read as signed 16-bit numbers, giving -1 for &HFFFF, while &H10000 is 65536 and the sign
  // returns at 32 bits with &HFFFFFFFF. An & without a letter means octal: &17 is 8 + 7 = 15.
  const ScanCase cases[] = {
      {"43.65", 43.65},
      {"  -3", -3},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {"12abc", 12},
      {"1E2", 100},
      {"1e2", 100},
      {"1.5D3", 1500},
      {"1E", 1},
      {"1E+", 1},
      {"-5E4", -50000},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-", 0},
      {"&H10", 16},
      {"&hff", 255},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&O17", 15},
      {"&17", 15},
      {"&H", 0},
      {"&HG", 0},
      // Blanks inside a number are passed over, as the classic runtime does.
      {"1 2", 12},
      {" 4 3 . 6 5", 43.65},
      {"1,5", 1},
      {"90", 90},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberScan(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(NumberScanTest, ANumberBeyondItsRangeIsAnOverflow) {
  for (const char* text : {"1E400", "-1D999", "&H100000000"}) {
    try {
      NumberScan(text);
      // Unlike FAIL, this does not leave the test, so the remaining texts are still tried.
      ADD_FAILURE() << text << " gave no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kOverflow) << text;
    }
  }
  // A number too small to hold becomes 0 and is no error.
  EXPECT_EQ(NumberScan("1E-400"), 0.0);
}

TEST(ParseNumberFieldTest, TakesOneWellFormedNumber) {
  // Stricter than NumberScan on the same texts: "1 2" and "1E" are refused here instead of giving
  // 12 and 1, and a number out of range gives nullopt where NumberScan throws. Blanks around the
  // number are fine, and a blank field is 0.
  const struct {
    const char* field;
    std::optional<double> value;
  } cases[] = {
      {"5", 5},
      {"  5  ", 5},
      {"", 0},
      {"   ", 0},
      {"-5E4", -50000},
      {"1.5D2", 150},
      {"&HFFFF", -1},
      {"&H7fff", 32767},
      {".5", 0.5},
      {"+3", 3},
      {"abc", std::nullopt},
      {"5x", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"1E", std::nullopt},
      {".", std::nullopt},
      {"&H", std::nullopt},
      {"&H100000000", std::nullopt},
      {"1E400", std::nullopt},
      {"\"5\"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumberField(c.field), c.value) << "field \"" << c.field << "\"";
}

TEST(ParseNumberFieldTest, SingleFieldsConvertFromTheDigitsAndHaveTheSingleRange) {
  EXPECT_EQ(ParseSingleField("43.65"), 43.65f);
  EXPECT_EQ(ParseSingleField("1E38"), 1e38f);
  // 1E39 would fit a double but lies above the largest single, about 3.4E38, so the range is that
  // of the target type.
  EXPECT_EQ(ParseSingleField("1E39"), std::nullopt);
  EXPECT_EQ(ParseSingleField(""), 0.0f);
  EXPECT_EQ(ParseSingleField("x"), std::nullopt);
}

}  // namespace
}  // namespace platform
