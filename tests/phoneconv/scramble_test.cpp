/*
 * Checks the scrambling of single texts and of the entries in a list. Fixed vectors pin the result
 * down, then a sweep over key and text lengths compares it with the separate formula in
 * list_bytes.h and undoes it by a second pass. The list tests rely on that same property:
 * scrambling twice with one key brings the plain texts back.
 */
#include "phoneconv/scramble.h"

#include <gtest/gtest.h>

#include <string>

#include "phoneconv/phone_records.h"
#include "list_bytes.h"

namespace phoneconv {
namespace {

TEST(ScrambleTest, KnownVectors) {
  // 'x' ^ 'B' ^ 1 ^ mask, 'y' ^ 'A' ^ 2 ^ mask: the key is used from its second character.
  EXPECT_EQ(Scramble("AB", "xy"), "\x61\x60");
  // The fixed key also starts with its second character: 4Bh ^ 65h ^ 1 ^ 5Ah is 75h, "u".
  EXPECT_EQ(Scramble(FixedKey, "K"), "u");
  EXPECT_EQ(Scramble("ABC", "\x19"), std::string("\x00", 1)) << "a scrambled character may be 0";
}

TEST(ScrambleTest, FollowsTheFormulaAndIsItsOwnInverse) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  const std::string keys = "KeLpWoBiXqrstuv\x80\xFF";
  for (size_t key_length = 1; key_length <= 15; ++key_length) {
    // The start moves between 0, 1 and 2 with the length. Length 14 starts at 2 and so ends with
    // the byte 80h.
    const std::string key = keys.substr(key_length % 3, key_length);
    for (size_t n = 0; n <= 255; ++n) {
      // The last n byte values, so n = 255 runs from 01h to FFh and n = 0 is empty.
      const std::string text = all.substr(256 - n) ;
      const std::string once = Scramble(key, text);
      ASSERT_EQ(once, phoneconv_test::Scrambled(key, text)) << key_length << " " << n;
      ASSERT_EQ(Scramble(key, once), text) << key_length << " " << n;
    }
  }
}

TEST(ScrambleTest, AnEmptyKeyOrAnEmptyTextChangesNothing) {
  EXPECT_EQ(Scramble("", "Hello"), "Hello");
  EXPECT_EQ(Scramble("Key", ""), "");
}

TEST(ScrambleTest, AOneCharacterKeyIsUsedAtEveryPosition) {
  const std::string out = Scramble("Q", "aaaa");
  ASSERT_EQ(out.size(), 4u);
  // With a key length of 1, i mod 1 is 0 and the first character is picked each time. Only the
  // position varies: 6Bh for i = 1, 68h for i = 2.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(static_cast<uint8_t>(out[i - 1]), ('a' ^ 'Q' ^ i ^ ScrambleMask) & 0xFF);
  // Equal characters at different positions scramble differently.
  EXPECT_NE(out[0], out[1]);
}

TEST(ScrambleEntriesTest, ScramblesNamesAndPresentTextsAndPassesOverEmptySlots) {
  PhoneList list(4, 4);
  auto entry = std::make_unique<PhoneEntry>();
  entry->Name = "Ann";
  entry->Text2 = "555";
  std::unique_ptr<platform::Streamable> item = std::move(entry);
  // AtInsert puts items at a given index, which allows the empty slot below without comparing
  // names.
  ASSERT_TRUE(list.AtInsert(0, item));
  std::unique_ptr<platform::Streamable> empty;
  ASSERT_TRUE(list.AtInsert(1, empty));

  ScrambleEntries(&list, "key");
  const auto* e = static_cast<const PhoneEntry*>(list.At(0));
  EXPECT_EQ(e->Name, Scramble("key", "Ann"));
  EXPECT_EQ(e->Text2, Scramble("key", "555"));
  EXPECT_FALSE(e->Text1.has_value());
  EXPECT_FALSE(e->Text3.has_value());
  EXPECT_EQ(list.At(1), nullptr);

  ScrambleEntries(&list, "key");
  // The entry is changed in place, so the pointer taken after the first pass still shows the
  // result of the second.
  EXPECT_EQ(e->Name, "Ann");
  EXPECT_EQ(e->Text2, "555");
  ScrambleEntries(nullptr, "key");
}

}  // namespace
}  // namespace phoneconv
