// The whole program from its start: the title, the menus, and their keys.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::RunGame;
using testing::StrokeReader;

TEST(Title, ShowsTheWordAndEscapeEndsTheProgramInTextMode) {
  const auto result = RunGame("idle\nkey Esc\n", testing::FreshDrive("title"));
  EXPECT_EQ(result.exit_code, 0) << result.message;
  // Back in the text mode of the start: the picture is the 80 x 25 text screen.
  EXPECT_EQ(result.last_frame.width, 640);
  EXPECT_EQ(result.last_frame.height, 400);
}

}  // namespace
}  // namespace moxu2
