// The masked name entry: what each key script leaves in the destination, on the screen
// and in bells.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::GameBench;

// Keys written as text: "\x01" stands for an extended key (the right arrow).
struct EditCase {
  std::string_view name;
  std::string_view mask;
  int minimum;
  int maximum;
  std::string keys;
  std::string destination;
  std::string field;  // the screen row from the field's column, trailing blanks dropped
  int bells;
};

std::string Field(platform::Screen& screen, int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length && c <= 80; ++c) s += static_cast<char>(screen.CellChar(row, c));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const std::string kBlock(1, static_cast<char>(219));
const std::string kSquare(1, static_cast<char>(254));

TEST(LineEdit, KeyScripts) {
  const EditCase cases[] = {
      {"name as typed", "XNS", 1, 10, "Bob\r", "Bob", "Bob", 0},
      {"eleventh character", "XNS", 1, 10, "abcdefghijk\r", "abcdefghij", "abcdefghij", 1},
      {"enter on an empty field", "XNS", 1, 10, "\rA\r", "A", "A", 1},
      {"blanks and zeros are not enough", "XNS", 1, 10, " 0\r7\r", " 07", " 07", 1},
      {"zero blank seven", "XNS", 1, 10, "0 7\r", "0 7", "0 7", 0},
      {"backspace", "XNS", 1, 10, "ab\bc\r", "ac", "ac", 0},
      {"backspace on an empty field", "XNS", 1, 10, "\ba\r", "a", "a", 1},
      {"extended keys ring", "XNS", 1, 10, "a\x01\r", "a", "a", 1},
      {"punctuation is refused", "XNS", 1, 10, "a-!\r", "a", "a", 2},
      {"escape empties the field", "XNS", 1, 10, "abc\x1b" "d\r", "d", "d", 0},
      {"escape on an empty field rings", "XNS", 1, 10, "\x1b" "d\r", "d", "d", 1},
      {"escape ends with E", "XE", 0, 5, "ab\x1b", "", kBlock, 0},
      {"full stop allows one more", "N.", 1, 3, "1.25\r", "1.25", "1.25", 0},
      {"second full stop", "N.", 1, 3, "1..\r", "1.", "1.", 1},
      {"justified", "NJ", 1, 5, "007\r", "    7", "    7", 0},
      {"ends by itself", "NA", 1, 4, "1234", "1234", "1234", 0},
      {"hidden characters", "XP", 1, 10, "abc\r", "abc", kSquare + kSquare + kSquare, 0},
      {"capitals", "CX", 1, 10, "abc\r", "ABC", "ABC", 0},
      {"lower-case c is no capital switch", "cX", 1, 10, "abc\r", "abc", "abc", 0},
      {"yes and no", "Y", 1, 4, "YynNa\r", "YynN", "YynN", 1},
      {"digits only", "N", 1, 4, "a1\r", "1", "1", 1},
      {"blanks only with S", "X", 1, 4, "a b\r", "ab", "ab", 1},
      {"mask letters count in either case", "xn", 1, 4, "a1-\r", "a1", "a1", 1},
      {"full stop into a full field", "N.", 1, 3, "123.4\r", "123.", "123.", 1},
      {"justified to the width with its full stop", "N.J", 1, 3, "0.5\r", "  .5", "  .5", 0},
      {"justified with nothing typed", "NJ", 0, 5, "\r", "", "", 0},
  };
  for (const EditCase& c : cases) {
    GameBench bench;
    for (char k : c.keys) {
      if (k == '\x01') {
        bench.PushScan(platform::scan::kRight);
      } else {
        bench.Type(std::string(1, k));
      }
    }
    platform::Clock& clock = bench.machine().clock();
    bench.screen().SetColour(kWhite);
    bench.screen().Locate(13, 22);
    const uint64_t start = clock.now_us();
    std::string destination = "old";
    bench.game().LineEdit(destination, c.minimum, c.maximum, c.mask);
    // Each bell sounds for a quarter of a second; everything else takes far less.
    const int bells = static_cast<int>((clock.now_us() - start) / 250000);
    EXPECT_EQ(destination, c.destination) << c.name;
    EXPECT_EQ(Field(bench.screen(), 13, 22, 12), c.field) << c.name;
    EXPECT_EQ(bells, c.bells) << c.name;
  }
}

TEST(LineEdit, BackspaceMovesTheCursorBlockLeftAndEnterRemovesIt) {
  GameBench bench;
  bench.screen().Locate(13, 22);
  bench.Type("Al\b\r");
  std::string name;
  bench.game().LineEdit(name, 1, 10, "XNS");
  EXPECT_EQ(name, "A");
  // The block that stood after "Al" was erased by the blank after the new block.
  EXPECT_EQ(bench.screen().CellChar(13, 23), ' ');
  EXPECT_EQ(bench.screen().CellChar(13, 24), ' ');
  EXPECT_EQ(bench.screen().cursor_column(), 24);
}

TEST(SignificantLength, Examples) {
  const std::pair<std::string_view, int> cases[] = {
      {"007", 1}, {"  7", 1}, {"0.5", 1}, {"12.50", 4}, {"", 0}, {" 0 0", 0}, {"Bob", 3},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(SignificantLength(text), length) << text;
}

}  // namespace
}  // namespace moxu2
