/*
 * Checks the string helpers at their edges: positions count from 1, lengths beyond the text are
 * cut short, and arguments out of range raise an illegal function call. Those errors are checked
 * through IllegalFunctionCall, which runs a small lambda and looks at the error code.
 */
#include "platform/console/strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/machine/error.h"

namespace platform {
namespace {

// False means either that f returned normally or that it raised a RuntimeError with another code;
// exceptions of other types pass through.
bool IllegalFunctionCall(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.code() == ErrorCode::kIllegalFunctionCall;
  }
  return false;
}

TEST(StringsTest, CaseChangesOnlyTouchAsciiLetters) {
  EXPECT_EQ(UpperCase("abc xyz 123 \x84"), "ABC XYZ 123 \x84");
  EXPECT_EQ(LowerCase("ABC xyz \x8E"), "abc xyz \x8E");
  // The explicit length keeps the leading zero, so the text after it must still be converted.
  EXPECT_EQ(UpperCase(std::string("\0k", 2)), std::string("\0K", 2));
}

TEST(StringsTest, CodesAndCharacters) {
  EXPECT_EQ(Chr(97), "a");
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  EXPECT_EQ(Chr(254), "\xFE");
  EXPECT_EQ(Asc("a"), 97);
  // Bytes above 127 count as unsigned: 0xDB is 219, not -37.
  EXPECT_EQ(Asc("\xDB"), 219);
  EXPECT_TRUE(IllegalFunctionCall([] { Chr(256); }));
  EXPECT_TRUE(IllegalFunctionCall([] { Chr(-1); }));
  EXPECT_TRUE(IllegalFunctionCall([] { Asc(""); }));
}

TEST(StringsTest, PiecesCountFromOne) {
  EXPECT_EQ(Left("hello", 2), "he");
  EXPECT_EQ(Left("hello", 9), "hello");
  EXPECT_EQ(Left("hello", 0), "");
  EXPECT_EQ(Right("hello", 2), "lo");
  EXPECT_EQ(Right("hello", 9), "hello");
  EXPECT_EQ(Mid("hello", 2, 3), "ell");
  EXPECT_EQ(Mid("hello", 4), "lo");
  // A start just past the end gives an empty piece, whereas position 0 is an error.
  EXPECT_EQ(Mid("hello", 6), "");
  EXPECT_EQ(Mid("hello", 5, 0), "");
  EXPECT_TRUE(IllegalFunctionCall([] { Mid("hello", 0); }));
  EXPECT_TRUE(IllegalFunctionCall([] { Mid("hello", 1, -1); }));
  EXPECT_TRUE(IllegalFunctionCall([] { Left("hello", -1); }));
  EXPECT_TRUE(IllegalFunctionCall([] { Right("hello", -1); }));
}

TEST(StringsTest, SearchGivesThePositionFromOne) {
  EXPECT_EQ(InStr("hello", "l"), 3);
  // The search begins at 4, but the result still counts from the start of the text.
  EXPECT_EQ(InStr("hello", "l", 4), 4);
  EXPECT_EQ(InStr("hello", "z"), 0);
  // An empty pattern is found where the search starts, except in an empty text, which gives 0.
  EXPECT_EQ(InStr("hello", "", 3), 3);
  EXPECT_EQ(InStr("hello", "o", 6), 0);
  EXPECT_EQ(InStr("", ""), 0);
  EXPECT_TRUE(IllegalFunctionCall([] { InStr("a", "a", 0); }));
}

TEST(StringsTest, TrimsAndRepeats) {
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Repeat(2, 'x'), "xx");
  EXPECT_EQ(Repeat(0, 'x'), "");
  EXPECT_TRUE(IllegalFunctionCall([] { Spaces(-1); }));
  // 32768 is one more than a signed 16-bit count can hold.
  EXPECT_TRUE(IllegalFunctionCall([] { Repeat(32768, 'x'); }));
}

TEST(StringsTest, CodePage437BecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("a\xDB\xFE"), "a\u2588\u25A0");
}

}  // namespace
}  // namespace platform
