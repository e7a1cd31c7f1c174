// Sequential input: items, whole lines, counted characters; the line ends and the text
// end a file may have.
#include "dos_fixture.h"

namespace platform {
namespace {

constexpr int kInputPastEnd = 62, kOverflow = 6;

class TextInputTest : public DriveTest {
 protected:
  // Meant for input that reads without error: if Input throws, the Close is skipped and number 1
  // stays open. The error tests below therefore open their files themselves.
  std::vector<FieldValue> ReadItems(const std::string& bytes, std::vector<FieldKind> kinds) {
    Write("items.txt", bytes);
    dos().Open("items.txt", OpenMode::kInput, 1);
    auto values = dos().Input(1, kinds);
    dos().Close(1);
    return values;
  }
};

TEST_F(TextInputTest, ItemsAreSeparatedByCommasBlanksAndLineEnds) {
  using K = FieldKind;
  struct Case {
    std::string bytes;
    std::vector<FieldKind> kinds;
    std::vector<FieldValue> values;
  };
  // Text without quotes runs to the comma and loses its outer blanks, while numbers end at a blank
  // as well. What is not a number reads as 0, and 12abc as 12. Halves round to the even neighbour,
  // so 2.5 gives 2 and 3.5 gives 4. &HFFFF fills all 16 bits and so reads as -1. An empty field is
  // 0 or an empty text, not an error.
  const std::vector<Case> cases = {
      {"1\r\n10\r\n", {K::kInteger, K::kInteger}, {int16_t{1}, int16_t{10}}},
      {"\"Mr. Nobody\",0\r\n", {K::kText, K::kInteger}, {std::string("Mr. Nobody"), int16_t{0}}},
      {"\"a, b\",\"c\"", {K::kText, K::kText}, {std::string("a, b"), std::string("c")}},
      {"  plain text  ,next\n", {K::kText, K::kText}, {std::string("plain text"), std::string("next")}},
      {" 0  13  29 \r\n", {K::kInteger, K::kInteger, K::kInteger}, {int16_t{0}, int16_t{13}, int16_t{29}}},
      {"1,2\n3", {K::kInteger, K::kInteger, K::kInteger}, {int16_t{1}, int16_t{2}, int16_t{3}}},
      {"abc,7", {K::kInteger, K::kInteger}, {int16_t{0}, int16_t{7}}},
      {"12abc", {K::kInteger}, {int16_t{12}}},
      {"-32768,32767", {K::kInteger, K::kInteger}, {int16_t{-32768}, int16_t{32767}}},
      {"2.5,3.5", {K::kInteger, K::kInteger}, {int16_t{2}, int16_t{4}}},
      {"&HFFFF,&H10", {K::kInteger, K::kInteger}, {int16_t{-1}, int16_t{16}}},
      {"1.5E3,-2D-2", {K::kSingle, K::kDouble}, {1500.0f, -0.02}},
      {".01", {K::kSingle}, {0.01f}},
      {"2147483647", {K::kLong}, {int32_t{2147483647}}},
      {",5", {K::kInteger, K::kInteger}, {int16_t{0}, int16_t{5}}},
      {"\"\",x", {K::kText, K::kText}, {std::string(""), std::string("x")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadItems(c.bytes, c.kinds), c.values) << c.bytes;
  }
}

TEST_F(TextInputTest, ANumberBeyondItsFieldIsOverflow) {
  for (const char* bytes : {"32768", "-32769", "99999", "1E40"}) {
    Write("n.txt", bytes);
    dos().Open("n.txt", OpenMode::kInput, 1);
    // 1E40 is beyond a single, whose largest value is about 3.4E38, so it is read as one; the
    // other numbers are just or far outside 16 bits.
    const FieldKind kind = std::string(bytes) == "1E40" ? FieldKind::kSingle : FieldKind::kInteger;
    EXPECT_EQ(ErrorOf([&] { dos().Input(1, std::vector<FieldKind>{kind}); }), kOverflow) << bytes;
    dos().Close(1);
  }
}

TEST_F(TextInputTest, ReadingPastTheLastItemIsInputPastEndOfFile) {
  Write("short.txt", "1\r\n10\r\n\"A\",5\r\n");
  dos().Open("short.txt", OpenMode::kInput, 1);
  const std::vector<FieldKind> two = {FieldKind::kInteger, FieldKind::kInteger};
  dos().Input(1, two);
  const std::vector<FieldKind> entry = {FieldKind::kText, FieldKind::kInteger};
  EXPECT_EQ(dos().Input(1, entry), (std::vector<FieldValue>{std::string("A"), int16_t{5}}));
  // The line end after the last item is taken along with it. Otherwise a loop that runs until Eof
  // would try to read one item too many.
  EXPECT_TRUE(dos().Eof(1));
  EXPECT_EQ(ErrorOf([&] { dos().Input(1, entry); }), kInputPastEnd);
}

TEST_F(TextInputTest, LinesEndAtCrLfALoneLfOrALoneCrAndTheTextAtAnEndMark) {
  // The literal is split after \x1a because the a and f of "after" are hex digits and would be
  // read as part of the escape.
  Write("lines.txt", "one\r\ntwo\nthree\rfour, with a comma\r\n\r\nlast\x1a" "after");
  dos().Open("lines.txt", OpenMode::kInput, 1);
  std::vector<std::string> lines;
  while (!dos().Eof(1)) lines.push_back(dos().LineInput(1));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four, with a comma", "", "last"}));
  EXPECT_EQ(ErrorOf([&] { dos().LineInput(1); }), kInputPastEnd);
  // Length counts every byte on the host, the end mark and the 5 after it included, although
  // reading stops at the mark.
  EXPECT_EQ(dos().Length(1), 47);
}

TEST_F(TextInputTest, CharactersComeAsTheyStandEveryByteValueIncluded) {
  std::string all;
  for (int i = 0; i < 256; ++i) {
    // 1A is left out because it would end the text there; the other 255 values, line ends and NUL
    // among them, must come through unchanged.
    if (i != 0x1A) all += static_cast<char>(i);
  }
  Write("bytes.bin", all);
  dos().Open("bytes.bin", OpenMode::kInput, 1);
  std::string got;
  while (!dos().Eof(1)) got += dos().InputChars(1, 1);
  EXPECT_EQ(got, all);
  EXPECT_EQ(ErrorOf([&] { dos().InputChars(1, 1); }), kInputPastEnd);
  dos().Close(1);
  dos().Open("bytes.bin", OpenMode::kInput, 1);
  EXPECT_EQ(dos().InputChars(1, 3), std::string("\0\1\2", 3));
  // 252 characters are left after the first three. Asking for more is an error, not a shorter
  // result.
  EXPECT_EQ(ErrorOf([&] { dos().InputChars(1, 1000); }), kInputPastEnd);
}

TEST_F(TextInputTest, ALevelFileOnOneLineOrWithCommasReadsLikeTheEditorsOwn) {
  std::string editor_form;
  std::string one_line;
  for (int i = 0; i < 48 * 64; ++i) {
    // The first form puts blanks around each number and 64 of them on a line; the second is a
    // single line with commas and blanks in turn. Both hold the same 3,072 numbers.
    editor_form += " " + std::to_string(i % 30) + " ";
    if (i % 64 == 63) editor_form += "\r\n";
    one_line += std::to_string(i % 30) + (i % 2 == 0 ? "," : " ");
  }
  for (const std::string& bytes : {editor_form, one_line}) {
    Write("level.lvl", bytes);
    dos().Open("level.lvl", OpenMode::kInput, 1);
    for (int i = 0; i < 48 * 64; ++i) {
      const auto v = dos().Input(1, std::vector<FieldKind>{FieldKind::kInteger});
      // Stops at the first wrong number, since one item skipped or read twice would shift all that
      // follow.
      ASSERT_EQ(std::get<int16_t>(v[0]), i % 30);
    }
    dos().Close(1);
  }
}

TEST_F(TextInputTest, AFileLongerThanTheReadAheadIsReadToItsEnd) {
  std::string text;
  // The lines are 8 to 12 bytes long and make 228,890 bytes in all, so a line can also lie across
  // the edge of two reads.
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
  Write("long.txt", text);
  dos().Open("long.txt", OpenMode::kInput, 1);
  int count = 0;
  std::string last;
  while (!dos().Eof(1)) {
    last = dos().LineInput(1);
    ++count;
  }
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(last, "line 19999");
  EXPECT_EQ(dos().Length(1), static_cast<int64_t>(text.size()));
}

}  // namespace
}  // namespace platform
