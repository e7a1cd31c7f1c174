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

}  // namespace
}  // namespace platform::host
