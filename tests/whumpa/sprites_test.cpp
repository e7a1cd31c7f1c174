// The three pictures drawn and captured at start-up, and the mouse-call routine: its
// bytes as the start-up loads them, and the driver reached through it.

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <vector>

#include "platform/machine/machine.h"
#include "whumpa/whumpa.h"

namespace {

namespace colour = platform::colour;

class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.screen().SetMode(whumpa::kScreenMode);
    game.MakeSprites();
  }

  // The colours of an image put with XOR on the black screen at the top-left corner,
  // row by row; the screen is black again afterwards.
  std::vector<std::vector<int>> Pixels(std::span<const uint8_t> image, const whumpa::SpriteRect& rect) {
    platform::Screen& screen = machine.screen();
    screen.Put(0, 0, image, platform::PutAction::kXor);
    std::vector<std::vector<int>> rows(static_cast<size_t>(rect.height()));
    for (int y = 0; y < rect.height(); ++y) {
      for (int x = 0; x < rect.width(); ++x) rows[static_cast<size_t>(y)].push_back(screen.Point(x, y));
    }
    screen.Put(0, 0, image, platform::PutAction::kXor);
    return rows;
  }

  platform::Machine machine{platform::MachineSettings{}};
  whumpa::Whumpa game{machine};
};

int Header(std::span<const uint8_t> image, size_t word) { return image[2 * word] | image[2 * word + 1] << 8; }

// A point of the drawing on the screen, and the colour the captured image shows there.
struct PicturePoint {
  int x;
  int y;
  int colour;
};

// The image's pixels at the points, and the colours it holds in all.
void ExpectPicture(const std::vector<std::vector<int>>& rows, const whumpa::SpriteRect& rect,
                   std::span<const PicturePoint> points, const std::set<int>& colours) {
  for (const PicturePoint& p : points) {
    EXPECT_EQ(rows[static_cast<size_t>(p.y - rect.y1)][static_cast<size_t>(p.x - rect.x1)], p.colour) << p.x << ", " << p.y;
  }
  std::set<int> seen;
  for (const auto& row : rows) seen.insert(row.begin(), row.end());
  EXPECT_EQ(seen, colours);
}

TEST_F(Sprites, EachImageHasThePictureSizeAndFitsItsArray) {
  struct Case {
    std::span<const uint8_t> image;
    whumpa::SpriteRect rect;
    int width;
    int height;
    size_t bytes;
  };
  const Case cases[] = {
      {game.bucket_sprite(), whumpa::kBucketRect, 51, 16, 452},
      {game.bomber_sprite(), whumpa::kBomberRect, 61, 97, 3108},
      {game.bomb_sprite(), whumpa::kBombRect, 31, 46, 740},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Header(c.image, 0), c.width);
    EXPECT_EQ(Header(c.image, 1), c.height);
    const size_t bytes = machine.screen().ImageBytes(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_LE(bytes, c.image.size());
  }
  EXPECT_EQ(game.bucket_sprite().size(), 601u * 2);
  EXPECT_EQ(game.bomber_sprite().size(), 2001u * 2);
  EXPECT_EQ(game.bomb_sprite().size(), 601u * 2);
}

TEST_F(Sprites, TheScreenIsBlackOnceThePicturesAreTaken) {
  const platform::Frame frame = machine.screen().Render();
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(std::set<uint8_t>(frame.pixels.begin(), frame.pixels.end()), std::set<uint8_t>{colour::kBlack});
}

TEST_F(Sprites, TheBucketIsBrownWithStripesFiveColumnsApartAndNoLineAtItsRightEdge) {
  const auto rows = Pixels(game.bucket_sprite(), whumpa::kBucketRect);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 51; ++x) {
      // Rows 0 to 3 are brown in columns 5 to 45 only; the column-2 stripe starts at row 4.
      const bool inside = y >= 4 || (x >= 5 && x <= 45);
      const bool stripe = (x % 5 == 2) && (x >= 7 || y >= 4);
      const int expected = inside && !stripe ? colour::kBrown : colour::kBlack;
      ASSERT_EQ(rows[static_cast<size_t>(y)][static_cast<size_t>(x)], expected) << x << ", " << y;
    }
  }
  // Column 50 (x = 75) is brown on every row from 4: the line at x = 77 was not taken.
  for (int y = 4; y < 16; ++y) EXPECT_EQ(rows[static_cast<size_t>(y)][50], colour::kBrown);
}

TEST_F(Sprites, TheBomberHasItsHeadBandBlockBodyAndStrip) {
  const PicturePoint points[] = {
      {200, 15, colour::kWhite},     // the head above the band
      {200, 45, colour::kWhite},     // the head below the band
      {200, 24, colour::kBlack},     // the band
      {193, 24, colour::kWhite},     // the right of the left ring
      {207, 24, colour::kWhite},     // the left of the right ring
      {190, 24, colour::kBlack},     // inside the left ring
      {200, 50, colour::kWhite},     // the block under the head
      {200, 40, colour::kBlack},     // the short line on the block
      {175, 57, colour::kDarkGrey},  // the body over the block's lower end
      {200, 57, colour::kDarkGrey},
      {200, 90, colour::kDarkGrey},
      {180, 90, colour::kBlack},     // the two lines down the body
      {220, 90, colour::kBlack},
      {200, 62, colour::kBlack},     // the three stripes
      {200, 72, colour::kBlack},
      {200, 82, colour::kBlack},
      {170, 62, colour::kDarkGrey},  // the stripes leave the body's edges
      {170, 100, colour::kBrown},    // the strip, cut to the captured width
      {230, 106, colour::kBrown},
      {170, 10, colour::kBlack},     // the corners beside the head
      {230, 40, colour::kBlack},
  };
  ExpectPicture(Pixels(game.bomber_sprite(), whumpa::kBomberRect), whumpa::kBomberRect, points,
                {colour::kBlack, colour::kBrown, colour::kDarkGrey, colour::kWhite});
}

TEST_F(Sprites, TheBombHasItsBodyFaceFuseAndFlame) {
  const PicturePoint points[] = {
      {400, 50, colour::kYellow},  // the body
      {400, 36, colour::kYellow},
      {400, 61, colour::kBlack},   // the mouth: the lowest point of its arc
      {400, 39, colour::kYellow},  // no arc over the top
      {397, 44, colour::kBlack},   // the eyes
      {409, 44, colour::kBlack},
      {394, 44, colour::kYellow},  // inside an eye
      {400, 32, colour::kWhite},   // the fuse above the body
      {397, 53, colour::kYellow},  // the fuse is painted over inside the body
      {405, 23, colour::kRed},     // the flame
      {405, 20, colour::kRed},
      {415, 65, colour::kBlack},
  };
  ExpectPicture(Pixels(game.bomb_sprite(), whumpa::kBombRect), whumpa::kBombRect, points,
                {colour::kBlack, colour::kRed, colour::kYellow, colour::kWhite});
}

TEST_F(Sprites, TheMouseRoutineIsLoadedFromItsTableOfLiterals) {
  game.LoadMouseStub();
  const whumpa::MouseStubCode expected = {0xB8, 0x00, 0x00, 0x55, 0x8B, 0xEC, 0xCD, 0x33, 0x92,
                                          0x8B, 0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x02, 0x00};
  EXPECT_EQ(game.mouse_stub(), expected);
}

TEST(MouseRoutine, TheStartUpLeavesFunctionThreeAndEachReadPicksItsRegister) {
  platform::Machine machine{platform::MachineSettings{}};
  whumpa::Whumpa game(machine);
  game.PrepareGame();
  // The reset and the position read leave the selector as it was built: DX.
  EXPECT_EQ(game.mouse_stub()[whumpa::kFunctionByte], whumpa::kMousePositionAndButtons);
  EXPECT_EQ(game.mouse_stub()[whumpa::kSelectorByte], whumpa::kSelectVertical);
  EXPECT_TRUE(machine.mouse().called());

  machine.mouse().MoveTo(123, 456);
  machine.mouse().SetButton(platform::MouseButton::kRight, true);
  int16_t vertical = 0;
  int16_t horizontal = 0;
  int16_t buttons = 0;
  game.ReadMouse(vertical, horizontal, buttons);
  EXPECT_EQ(vertical, 456);
  EXPECT_EQ(horizontal, 123);
  EXPECT_EQ(buttons, 2);
  // The last read leaves the button selector; the function byte is not touched.
  EXPECT_EQ(game.mouse_stub()[whumpa::kSelectorByte], whumpa::kSelectButtons);
  EXPECT_EQ(game.mouse_stub()[whumpa::kFunctionByte], whumpa::kMousePositionAndButtons);

  // The reset through the routine centres the pointer and releases the buttons.
  int16_t reset = whumpa::kMouseReset;
  game.CallMouse(reset);
  EXPECT_EQ(game.mouse_stub()[whumpa::kFunctionByte], whumpa::kMouseReset);
  EXPECT_EQ(machine.mouse().x(), 320);
  EXPECT_EQ(machine.mouse().buttons(), 0);
}

}  // namespace
