// The keys a script names and the keypad of the window make the PC's codes.
#include "platform/host/keys.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {

TEST(KeysTest, TheKeypadWithoutNumLockMovesLikeTheCursorKeys) {
  struct Case {
    char label;
    uint8_t scan;
  };
  const Case cases[] = {
      {'7', scan::kHome},   {'8', scan::kUp},       {'9', scan::kPageUp}, {'4', scan::kLeft},
      {'6', scan::kRight},  {'1', scan::kEnd},      {'2', scan::kDown},   {'3', scan::kPageDown},
      {'0', scan::kInsert}, {'.', scan::kDelete},
  };
  for (const Case& c : cases) {
    const char* name = KeypadNavigationName(c.label);
    ASSERT_NE(name, nullptr) << c.label;
    const auto key = KeyFromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(key->key.code, 0) << c.label;
    EXPECT_EQ(key->key.scan, c.scan) << c.label;
  }
  // The middle key has no cursor movement.
  EXPECT_EQ(KeypadNavigationName('5'), nullptr);
}

// Every key a script may name, with each prefix, makes the code and scan code that the
// PC's keyboard BIOS gives for it.
TEST(KeysTest, EveryNamedKeyWithEveryPrefixMakesThePcsCodes) {
  struct Case {
    const char* name;
    uint8_t code;
    uint8_t scan;
  };
  const Case cases[] = {
      {"a", 'a', 30},          {"Esc", 27, 1},         {"F12", 0, 134},         {"Ctrl+c", 3, 46},
      {"Ctrl+Esc", 27, 1},     {"Ctrl+Space", 32, 57}, {"Ctrl+Tab", 0, 148},    {"Ctrl+Backspace", 127, 14},
      {"Ctrl+Enter", 10, 28},  {"Ctrl+Up", 0, 141},    {"Ctrl+Down", 0, 145},   {"Ctrl+Left", 0, 115},
      {"Ctrl+Ins", 0, 146},    {"Ctrl+Del", 0, 147},   {"Ctrl+Home", 0, 119},   {"Ctrl+F11", 0, 137},
      {"Ctrl+2", 0, 3},        {"Ctrl+6", 30, 7},      {"Ctrl+-", 31, 12},      {"Ctrl+[", 27, 26},
      {"Ctrl+]", 29, 27},      {"Ctrl+\\", 28, 43},   {"Alt+x", 0, 45},        {"Alt+1", 0, 120},
      {"Alt+Esc", 0, 1},       {"Alt+Enter", 0, 28},   {"Alt+Space", 32, 57},   {"Alt+Tab", 0, 165},
      {"Alt+Backspace", 0, 14}, {"Alt+Up", 0, 152},    {"Alt+Down", 0, 160},    {"Alt+Left", 0, 155},
      {"Alt+Right", 0, 157},   {"Alt+Home", 0, 151},   {"Alt+End", 0, 159},     {"Alt+PgUp", 0, 153},
      {"Alt+PgDn", 0, 161},    {"Alt+Ins", 0, 162},    {"Alt+Del", 0, 163},     {"Alt+F12", 0, 140},
      {"Alt+,", 0, 51},        {"Alt+;", 0, 39},       {"Alt+-", 0, 130},       {"Alt+=", 0, 131},
      {"Shift+a", 'A', 30},    {"Shift+1", '!', 2},    {"Shift+,", '<', 51},    {"Shift+Esc", 27, 1},
      {"Shift+Enter", 13, 28}, {"Shift+Space", 32, 57}, {"Shift+Backspace", 8, 14}, {"Shift+Tab", 0, 15},
      {"Shift+Up", 0, 72},     {"Shift+PgDn", 0, 81},  {"Shift+Del", 0, 83},    {"Shift+F1", 0, 84},
  };
  for (const Case& c : cases) {
    const auto key = KeyFromName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_FALSE(key->silent) << c.name;
    EXPECT_EQ(key->key.code, c.code) << c.name;
    EXPECT_EQ(key->key.scan, c.scan) << c.name;
  }
  // Ctrl with a digit that has no control character makes no key at all on the PC.
  const auto none = KeyFromName("Ctrl+1");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->silent);
  EXPECT_FALSE(KeyFromName("Ctrl+Nothing").has_value());
  // The function keys end at F12, however many digits follow the F.
  for (const char* name : {"F0", "F13", "F0013", "Alt+F13", "F99999999999999999999"}) {
    EXPECT_FALSE(KeyFromName(name).has_value()) << name;
  }
  EXPECT_EQ(KeyFromName("F007")->key.scan, 65);
}

}  // namespace
}  // namespace platform::host
