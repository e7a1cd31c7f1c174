/*
 * Pins how NumberToWords spells a number text: one loop runs a table of texts against exact
 * results, and two further tests cover a very long number and the state of the argument after the
 * call. The rows mark boundaries: a lone 0 is ZERO while 00 gives nothing, commas vanish, and a
 * point that ends a whole number is silent (12. gives TWELVE) while 3.5. keeps its last DOT.
 */
#include "pronola/number_words.h"

#include <gtest/gtest.h>

#include <string>

namespace pronola {
namespace {

struct NumberCase {
  const char* number_text;
  const char* words;
};

// Every word in a result is followed by one blank.
const NumberCase kNumberCases[] = {
    {"0", "ZERO "},
    {"00", ""},
    {"007", "SEVEN "},
    {"10", "TEN "},
    {"42", "FORTY TWO "},
    {"105", "ONE HUNDRED FIVE "},
    {"1,000", "ONE THOUSAND "},
    {"1000000", "ONE MILLION "},
    {"1001", "ONE THOUSAND ONE "},
    {"3.14", "THREE DOT ONE FOUR "},
    {"0.5", "ZERO DOT FIVE "},
    {"12.", "TWELVE "},
    {"3.5.", "THREE DOT FIVE DOT "},
    {"2.0,5", "TWO DOT ZERO FIVE "},
    {"20", "TWENTY "},
    {"110", "ONE HUNDRED TEN "},
    {"000123", "ONE HUNDRED TWENTY THREE "},
    {"19", "NINETEEN "},
    {"11", "ELEVEN "},
    {"99", "NINETY NINE "},
    {"5", "FIVE "},
    {"25", "TWENTY FIVE "},
    {"1000001", "ONE MILLION ONE "},
    {"2000000000", "TWO BILLION "},
    {"123456789012345",
     "ONE HUNDRED TWENTY THREE TRILLION FOUR HUNDRED FIFTY SIX BILLION SEVEN HUNDRED EIGHTY NINE MILLION "
     "TWELVE THOUSAND THREE HUNDRED FORTY FIVE "},
    {"100000000000000", "ONE HUNDRED TRILLION "},
    {"1000000000000", "ONE TRILLION "},
    {"12,345,678", "TWELVE MILLION THREE HUNDRED FORTY FIVE THOUSAND SIX HUNDRED SEVENTY EIGHT "},
    {"1.", "ONE "},
    {"1..", "ONE DOT DOT "},
    {"0.0", "ZERO DOT ZERO "},
    // Past fifteen digits a number has no group words: it is read digit by digit.
    {"1234567890123456", "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE ZERO ONE TWO THREE FOUR FIVE SIX "},
    {"10000000000000000.5", "ONE ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO DOT FIVE "},
};

TEST(NumberToWords, SpellsEveryRowOfTheNumberTable) {
  for (const NumberCase& c : kNumberCases) {
    // All rows share one test, so the message names the row. EXPECT lets the loop go on after a
    // mismatch.
    EXPECT_EQ(NumberToWords(c.number_text), c.words) << "number text " << c.number_text;
  }
}

TEST(NumberToWords, AHundredDigitNumberReturnsItsDigits) {
  // A hundred digits fit no built-in integer type, so the text must be handled as characters.
  const std::string digits(100, '7');
  const std::string words = NumberToWords(digits);
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "SEVEN ";
  EXPECT_EQ(words, expected);
}

// The comma is dropped from the words, so removing it in the caller's string would show here.
TEST(NumberToWords, LeavesItsArgumentAlone) {
  const std::string text = "1,000";
  NumberToWords(text);
  EXPECT_EQ(text, "1,000");
}

}  // namespace
}  // namespace pronola
