// The desktop: its picture, the cursor moved over it with XOR puts, and SPACE on and
// away from the icons.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

// The desktop picture alone, drawn on a fresh mode-13 screen.
platform::Frame DesktopPicture() {
  platform::Machine machine(platform::MachineSettings{});
  machine.screen().SetMode(13);
  Trelvo program(machine);
  program.DrawDesktopPicture();
  return machine.screen().Render();
}

// The two cursor images as the start-up captures them (a SPACE away from the icons
// ends the desktop at once).
struct Images {
  CursorImage arrow{};
  CursorImage reticle{};
};
Images CursorImages() {
  platform::Machine machine(platform::MachineSettings{});
  machine.keyboard().Push({' ', 57});
  Trelvo program(machine);
  program.StartUp();
  return {program.arrow_image(), program.reticle_image()};
}

// A pixel of an 11 x 11 mode-13 image block.
int ImagePixel(const CursorImage& image, int x, int y) { return image[4 + static_cast<size_t>(y) * 11 + x]; }

// The frame with an image block combined by XOR at (x, y).
platform::Frame WithXor(platform::Frame frame, const CursorImage& image, int x, int y) {
  for (int row = 0; row < 11; ++row) {
    for (int column = 0; column < 11; ++column) {
      frame.pixels[static_cast<size_t>(y + row) * 320 + static_cast<size_t>(x + column)] ^=
          static_cast<uint8_t>(ImagePixel(image, column, row));
    }
  }
  return frame;
}

// The script's last frame, with the program still waiting in the cursor loop.
platform::Frame DesktopAfter(const std::string& script) {
  const auto result = RunTrelvo(script);
  EXPECT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  return result.last_frame;
}

TEST(DesktopPicture, EverythingLiesWithinItsAreaAndTheRestStaysBlack) {
  const platform::Frame frame = DesktopPicture();
  int drawn = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int c = PixelAt(frame, x, y);
      if (c == 0) continue;
      ++drawn;
      EXPECT_TRUE(x >= 22 && x <= 228 && y >= 5 && y <= 137) << x << "," << y;
    }
  }
  EXPECT_GT(drawn, 500);
}

TEST(DesktopPicture, EachIconIsAnElevenPixelGreenBoxAroundItsCentre) {
  const platform::Frame frame = DesktopPicture();
  for (const Icon& icon : kIconTable) {
    const int cx = static_cast<int>(icon.x);
    const int cy = static_cast<int>(icon.y);
    for (int d = -5; d <= 5; ++d) {
      EXPECT_EQ(PixelAt(frame, cx + d, cy - 5), 10) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + d, cy + 5), 10) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx - 5, cy + d), 10) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + 5, cy + d), 10) << cx << "," << cy;
      // Nothing touches the box from outside, and the row under it stays empty.
      EXPECT_EQ(PixelAt(frame, cx + d, cy - 6), 0) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + d, cy + 6), 0) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx - 6, cy + d), 0) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + 6, cy + d), 0) << cx << "," << cy;
    }
    // The caption in magenta starts two rows below the box.
    bool caption = false;
    for (int x = cx - 25; x <= cx + 25; ++x) caption = caption || PixelAt(frame, x, cy + 7) == 5;
    EXPECT_TRUE(caption) << cx << "," << cy;
  }
}

TEST(DesktopPicture, CaptionsOfHelpAndPongAreDrawnStrokeForStroke) {
  const platform::Frame frame = DesktopPicture();
  // HELP: columns 25 to 41, rows 102 to 106.
  const std::array<const char*, 5> help = {
      "X.X.XXXX.X....XXX",
      "X.X.X....X....X.X",
      "XXX.XXXX.X....XXX",
      "X.X.X....X....X..",
      "X.X.XXXX.XXXX.X..",
  };
  // PONG: columns 88 to 104, rows 72 to 76.
  const std::array<const char*, 5> pong = {
      "XXX.XXX.X..X.XXXX",
      "X.X.X.X.XX.X.X...",
      "XXX.X.X.X.XX.X.XX",
      "X...X.X.X.XX.X..X",
      "X...XXX.X..X.XXXX",
  };
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 17; ++column) {
      EXPECT_EQ(PixelAt(frame, 25 + column, 102 + row), help[row][column] == 'X' ? 5 : 0) << "HELP " << column << "," << row;
      EXPECT_EQ(PixelAt(frame, 88 + column, 72 + row), pong[row][column] == 'X' ? 5 : 0) << "PONG " << column << "," << row;
    }
  }
}

// True when (x, y) lies in the triangle, or within a pixel of its edges.
bool NearTriangle(double x, double y, const std::array<std::array<double, 2>, 3>& t) {
  auto side = [](const std::array<double, 2>& a, const std::array<double, 2>& b, double px, double py) {
    const double cross = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    return cross / length;
  };
  const double d0 = side(t[0], t[1], x, y);
  const double d1 = side(t[1], t[2], x, y);
  const double d2 = side(t[2], t[0], x, y);
  const bool all_positive = d0 >= -1 && d1 >= -1 && d2 >= -1;
  const bool all_negative = d0 <= 1 && d1 <= 1 && d2 <= 1;
  return all_positive || all_negative;
}

TEST(DesktopPicture, LogoFillsStayInsideTheirTriangles) {
  const platform::Frame frame = DesktopPicture();
  const std::array<std::array<std::array<double, 2>, 3>, 4> triangles{{
      {{{125, 15}, {135, 15}, {145, 25}}},
      {{{155, 15}, {165, 15}, {145, 25}}},
      {{{145, 25}, {135, 35}, {125, 35}}},
      {{{145, 25}, {155, 35}, {165, 35}}},
  }};
  int filled = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (PixelAt(frame, x, y) != 39) continue;
      ++filled;
      bool inside = false;
      for (const auto& t : triangles) inside = inside || NearTriangle(x, y, t);
      EXPECT_TRUE(inside) << x << "," << y;
    }
  }
  for (auto [x, y] : std::array<std::array<int, 2>, 4>{{{134, 33}, {134, 18}, {154, 18}, {154, 33}}}) {
    EXPECT_EQ(PixelAt(frame, x, y), 39) << x << "," << y;
  }
  EXPECT_GT(filled, 40);
  EXPECT_LT(filled, 200);  // the four triangles cover 200 square pixels
}

TEST(DesktopPicture, CalculatorAndDoorFillsStayInsideTheirOutlines) {
  const platform::Frame frame = DesktopPicture();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int c = PixelAt(frame, x, y);
      if (c == 4) {
        EXPECT_TRUE(x >= 33 && x <= 37 && y >= 62 && y <= 68) << x << "," << y;
      }
      if (c == 6) {
        EXPECT_TRUE(x >= 32 && x <= 37 && y >= 122 && y <= 129) << x << "," << y;
      }
    }
  }
  // The door is solid brown but for its yellow knob.
  for (int y = 122; y <= 129; ++y) {
    for (int x = 32; x <= 37; ++x) EXPECT_EQ(PixelAt(frame, x, y), (x == 36 && y == 125) ? 14 : 6) << x << "," << y;
  }
  // The calculator body is red inside its light-red outline, with a black display.
  EXPECT_EQ(PixelAt(frame, 32, 61), 12);
  EXPECT_EQ(PixelAt(frame, 35, 62), 4);
  EXPECT_EQ(PixelAt(frame, 35, 63), 0);
  EXPECT_EQ(PixelAt(frame, 37, 64), 4);
}

TEST(DesktopCursor, ImagesAreElevenPixelBlocksWithTheirHotSpots) {
  const Images images = CursorImages();
  // Width 88 bits (11 pixels of 8 bits) and 11 rows.
  for (const CursorImage* image : {&images.arrow, &images.reticle}) {
    EXPECT_EQ((*image)[0] | ((*image)[1] << 8), 88);
    EXPECT_EQ((*image)[2] | ((*image)[3] << 8), 11);
  }
  EXPECT_EQ(ImagePixel(images.arrow, 0, 0), 15);    // the tip
  EXPECT_EQ(ImagePixel(images.arrow, 5, 10), 15);   // the tail's end
  EXPECT_EQ(ImagePixel(images.arrow, 1, 3), 15);    // the filled head
  EXPECT_EQ(ImagePixel(images.arrow, 10, 0), 0);
  EXPECT_EQ(ImagePixel(images.reticle, 5, 5), 15);  // the centre
  for (auto [x, y] : std::array<std::array<int, 2>, 4>{{{0, 5}, {10, 5}, {5, 0}, {5, 10}}}) {
    EXPECT_EQ(ImagePixel(images.reticle, x, y), 15) << x << "," << y;
  }
  // The ring spans 11 pixels across but only 9 down (rows 1 to 9 beside the ticks).
  for (int x = 0; x < 11; ++x) {
    if (x == 5) continue;
    EXPECT_EQ(ImagePixel(images.reticle, x, 0), 0) << x;
    EXPECT_EQ(ImagePixel(images.reticle, x, 10), 0) << x;
  }
  EXPECT_EQ(ImagePixel(images.reticle, 0, 0), 0);
}

TEST(DesktopCursor, ArrowAtTheStartLiesOverThePicture) {
  const Images images = CursorImages();
  const platform::Frame frame = DesktopAfter("");
  EXPECT_EQ(frame.pixels, WithXor(DesktopPicture(), images.arrow, kStartX, kStartY).pixels);
}

TEST(DesktopCursor, ArrowCrossingAGreenBoxShowsMagentaAndTheBoxComesBackWhenItMovesOn) {
  const Images images = CursorImages();
  // The tip on the CURSOR icon's top-left corner (90,90).
  const std::string to_corner = MoveKeys(kStartX, kStartY, 90, 90);
  const platform::Frame on = DesktopAfter(to_corner);
  EXPECT_EQ(PixelAt(on, 90, 90), 5);  // white 15 XOR green 10
  EXPECT_EQ(on.pixels, WithXor(DesktopPicture(), images.arrow, 90, 90).pixels);

  const platform::Frame moved = DesktopAfter(to_corner + "key Right\n");
  EXPECT_EQ(PixelAt(moved, 90, 90), 10);
  EXPECT_EQ(moved.pixels, WithXor(DesktopPicture(), images.arrow, 95, 90).pixels);
}

struct BoundCase {
  const char* name;
  int to_x;
  int to_y;
  const char* push;  // one more key against the bound
};

TEST(DesktopCursor, ArrowKeysStopAtTheScreenBounds) {
  const Images images = CursorImages();
  const std::vector<BoundCase> cases = {
      {"left", 0, kStartY, "Left"},
      {"right", 305, kStartY, "Right"},
      {"top", kStartX, 0, "Up"},
      {"bottom", kStartX, 185, "Down"},
  };
  for (const BoundCase& c : cases) {
    const std::string script = MoveKeys(kStartX, kStartY, c.to_x, c.to_y) + "key " + c.push + "\nkey " + c.push + "\n";
    EXPECT_EQ(DesktopAfter(script).pixels, WithXor(DesktopPicture(), images.arrow, c.to_x, c.to_y).pixels) << c.name;
  }
}

TEST(DesktopCursor, KeysOtherThanArrowsAndSpaceChangeNothing) {
  const Images images = CursorImages();
  const platform::Frame frame = DesktopAfter("key Enter Esc a F1 Home 1 2\n");
  EXPECT_EQ(frame.pixels, WithXor(DesktopPicture(), images.arrow, kStartX, kStartY).pixels);
}

TEST(DesktopDispatch, SpaceAwayFromEveryIconEndsTheProgram) {
  const auto result = RunTrelvo("key Space\nkey Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_TRUE(result.message.empty());
}

TEST(DesktopDispatch, SpaceOnQuitEndsTheProgram) {
  const auto result = RunTrelvo(MoveKeys(kStartX, kStartY, 35, 125) + "key Space\nkey Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
}

TEST(DesktopDispatch, SpaceFivePixelsBesideAnIconCentreOpensNothing) {
  // Inside the CALCULATOR icon's box, but not on its centre.
  const auto result = RunTrelvo(MoveKeys(kStartX, kStartY, 40, 65) + "key Space\nkey Space\n");
  EXPECT_EQ(result.exit_code, 0) << result.message;
  EXPECT_EQ(result.transcript, "");
}

TEST(DesktopDispatch, KeysTypedAheadAreTakenInOrderAndSpaceDispatchesAtOnce) {
  // The whole way to ABOUT, SPACE and a key for the about screen, all typed ahead.
  std::string keys;
  for (int i = 0; i < 9; ++i) keys += " Left";
  for (int i = 0; i < 7; ++i) keys += " Up";
  const auto result = RunTrelvo("key" + keys + " Space x\n");
  EXPECT_EQ(result.exit_code, kScriptUsedUp);
  EXPECT_NE(result.transcript.find("About TRELVO"), std::string::npos);
}

TEST(DesktopDispatch, CtrlBreakWhileTheCursorWaitsEndsTheProgramAsAtAnError) {
  const auto waiting = RunTrelvo("key Break\n");
  EXPECT_EQ(waiting.transcript, "*Break*\nHit any key to return to system\n");
  // Keys typed before the break are discarded with it; one typed after ends the report.
  EXPECT_EQ(RunTrelvo("key Break\nidle\nkey x\n").exit_code, 0);
}

TEST(DesktopDispatch, ThePictureIsTheSameAfterAVisit) {
  const platform::Frame first = DesktopAfter("");
  const std::string visit = MoveKeys(kStartX, kStartY, 155, 65) + "key Space\nkey x\n" + MoveKeys(155, 65, kStartX, kStartY);
  EXPECT_EQ(DesktopAfter(visit).pixels, first.pixels);
}

}  // namespace
}  // namespace trelvo::testing
