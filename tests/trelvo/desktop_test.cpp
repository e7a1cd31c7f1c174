// The desktop: its picture, the cursor moved over it with XOR puts, and SPACE on and
// away from the icons.

#include <gtest/gtest.h>

#include <algorithm>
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
  machine.keyboard().Push({platform::code::kSpace, platform::scan::kSpace});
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
      if (c == kBlack) continue;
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
      EXPECT_EQ(PixelAt(frame, cx + d, cy - 5), kLightGreen) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + d, cy + 5), kLightGreen) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx - 5, cy + d), kLightGreen) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + 5, cy + d), kLightGreen) << cx << "," << cy;
      // Nothing touches the box from outside, and the row under it stays empty.
      EXPECT_EQ(PixelAt(frame, cx + d, cy - 6), kBlack) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + d, cy + 6), kBlack) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx - 6, cy + d), kBlack) << cx << "," << cy;
      EXPECT_EQ(PixelAt(frame, cx + 6, cy + d), kBlack) << cx << "," << cy;
    }
    // The caption in magenta starts two rows below the box.
    bool caption = false;
    for (int x = cx - 25; x <= cx + 25; ++x) caption = caption || PixelAt(frame, x, cy + 7) == kMagenta;
    EXPECT_TRUE(caption) << cx << "," << cy;
  }
}

struct CaptionPixels {
  const char* caption;
  int left;  // the first column
  int top;   // the first row
  std::array<const char*, 5> rows;
};

// HELP and PONG stroke for stroke; SAVER and DRAVO with a V whose arms meet at the
// bottom row, so that they do not read SAYER and DRAYO.
TEST(DesktopPicture, CaptionsShowTheirLettersPixelForPixel) {
  const platform::Frame frame = DesktopPicture();
  const CaptionPixels captions[] = {
      {"HELP", 25, 102, {"X.X.XXXX.X....XXX", "X.X.X....X....X.X", "XXX.XXXX.X....XXX", "X.X.X....X....X..",
                         "X.X.XXXX.XXXX.X.."}},
      {"PONG", 88, 72, {"XXX.XXX.X..X.XXXX", "X.X.X.X.XX.X.X...", "XXX.X.X.X.XX.X.XX", "X...X.X.X.XX.X..X",
                        "X...XXX.X..X.XXXX"}},
      {"SAVER", 147, 108, {"XXX.XXXX.X.X.XXX.XXX", "X...X..X.X.X.X...X.X", "XXX.XXXX.X.X.XXX.XXX",
                           "..X.X..X.X.X.X...XX.", "XXX.X..X..X..XXX.X.X"}},
      {"DRAVO", 146, 132, {"XX..XXX.XXX.X.X.XXX", "X.X.X.X.X.X.X.X.X.X", "X.X.XXX.XXX.X.X.X.X",
                           "X.X.XX..X.X.X.X.X.X", "XX..X.X.X.X..X..XXX"}},
  };
  for (const CaptionPixels& c : captions) {
    for (int row = 0; row < 5; ++row) {
      const std::string_view pixels = c.rows[static_cast<size_t>(row)];
      for (int column = 0; column < static_cast<int>(pixels.size()); ++column) {
        EXPECT_EQ(PixelAt(frame, c.left + column, c.top + row),
                  pixels[static_cast<size_t>(column)] == 'X' ? kMagenta : kBlack)
            << c.caption << " " << column << "," << row;
      }
    }
  }
}

struct Probe {
  const char* what;
  int x;
  int y;
  int colour;
};

TEST(DesktopPicture, HeadingLogoAndIconPicturesShowTheirColoursWhereTheyAreDrawn) {
  const platform::Frame frame = DesktopPicture();
  const std::vector<Probe> probes = {
      {"heading M stem", 116, 41, kLightGreen},
      {"heading M middle", 120, 42, kLightGreen},
      {"heading I", 135, 41, kLightGreen},
      {"heading E bar", 162, 41, kLightGreen},
      {"heading U floor", 177, 44, kLightGreen},
      {"underline left end", 112, 47, kLightBlue},
      {"underline middle", 147, 47, kLightBlue},
      {"underline right end", 182, 47, kLightBlue},
      {"logo top left", 125, 15, 38},
      {"logo crossing", 145, 25, 38},
      {"logo bottom right", 165, 35, 38},
      {"GUESS bar", 212, 63, kWhite},
      {"GUESS dash", 214, 61, kWhite},
      {"GUESS 2", 216, 64, kWhite},
      {"GUESS 9", 211, 67, kWhite},
      {"GUESS 7", 219, 64, kWhite},
      {"GUESS marks", 217, 69, kWhite},
      {"GUESS mark", 219, 68, kWhite},
      {"calculator outline", 38, 61, kLightRed},
      {"calculator outline", 32, 69, kLightRed},
      {"calculator display", 35, 63, kBlack},
      {"calculator key", 37, 68, kBlack},
      {"calculator key", 35, 66, kBlack},
      {"calculator body", 35, 67, kRed},
      {"question mark top", 36, 92, kYellow},
      {"question mark side", 38, 94, kYellow},
      {"question mark hook", 36, 95, kYellow},
      {"question mark dot", 35, 98, kYellow},
      {"question mark gap", 35, 97, kBlack},
      {"PONG left paddle", 92, 64, kWhite},
      {"PONG right paddle", 98, 67, kWhite},
      {"PONG ball", 95, 63, kWhite},
      {"PONG centre", 95, 65, kBlack},
      {"CURSOR arrow tip", 93, 93, kWhite},
      {"CURSOR arrow back", 93, 96, kWhite},
      {"CURSOR arrow point", 97, 95, kWhite},
      {"CURSOR arrow tail", 97, 98, kWhite},
      {"globe sea top", 94, 122, kBlue},
      {"globe sea left", 92, 124, kBlue},
      {"globe sea right", 98, 125, kBlue},
      {"globe sea bottom", 94, 127, kBlue},
      {"globe land", 95, 123, kGreen},
      {"globe land", 94, 125, kGreen},
      {"globe land bottom", 96, 127, kGreen},
      {"ABOUT X", 152, 62, 38},
      {"ABOUT X", 154, 64, 38},
      {"ABOUT X", 157, 62, 38},
      {"ABOUT X", 156, 67, 38},
  };
  for (const Probe& p : probes) EXPECT_EQ(PixelAt(frame, p.x, p.y), p.colour) << p.what << " " << p.x << "," << p.y;

  const std::vector<std::array<int, 2>> stars = {{153, 93}, {154, 96}, {153, 97}, {155, 97}, {157, 98}, {158, 96},
                                                 {155, 95}, {158, 93}, {156, 92}, {155, 93}, {157, 94}, {152, 95}};
  const std::vector<std::array<int, 2>> steps = {{153, 129}, {152, 128}, {151, 127}, {152, 126}, {154, 128},
                                                 {154, 125}, {156, 127}, {156, 124}, {157, 124}, {158, 124},
                                                 {157, 121}, {158, 121}, {159, 121}, {159, 122}};
  // The SCREEN SAVER box and the prompt's box hold those white pixels and nothing else.
  for (int y = 91; y <= 129; ++y) {
    for (int x = 151; x <= 159; ++x) {
      if (y > 99 && y < 121) continue;
      const bool listed = std::find(stars.begin(), stars.end(), std::array<int, 2>{x, y}) != stars.end() ||
                          std::find(steps.begin(), steps.end(), std::array<int, 2>{x, y}) != steps.end();
      EXPECT_EQ(PixelAt(frame, x, y), listed ? kWhite : kBlack) << x << "," << y;
    }
  }
}

struct CaptionCase {
  const char* caption;
  int first_column;
  int last_column;
  int top_row;
  int bottom_row;
};

TEST(DesktopPicture, EachCaptionSpansItsColumnsAndRowsInMagenta) {
  const platform::Frame frame = DesktopPicture();
  const std::vector<CaptionCase> cases = {
      {"GUESS", 207, 228, 72, 76},   {"CALCULATOR", 22, 66, 72, 76}, {"HELP", 25, 41, 102, 106},
      {"QUIT", 28, 44, 132, 137},    {"PONG", 88, 104, 72, 76},      {"CURSOR", 86, 108, 102, 106},
      {"FREE NET", 85, 114, 132, 136}, {"ABOUT", 145, 164, 72, 76},  {"SCREEN", 134, 158, 102, 106},
      {"SAVER", 147, 166, 108, 112},
  };
  for (const CaptionCase& c : cases) {
    int left = 320;
    int right = -1;
    int top = 200;
    int bottom = -1;
    // The caption's band: its rows, and the columns between the neighbouring icons.
    for (int y = c.top_row - 1; y <= c.bottom_row + 1; ++y) {
      for (int x = c.first_column - 3; x <= c.last_column + 3; ++x) {
        if (PixelAt(frame, x, y) != kMagenta) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(left, c.first_column) << c.caption;
    EXPECT_EQ(right, c.last_column) << c.caption;
    EXPECT_EQ(top, c.top_row) << c.caption;
    EXPECT_EQ(bottom, c.bottom_row) << c.caption;
  }
  // The tail of the Q alone reaches the row under the other letters.
  for (int x = 22; x <= 50; ++x) EXPECT_EQ(PixelAt(frame, x, 137), x == 32 ? kMagenta : kBlack) << x;
  // The shell's name is centred under its box.
  int left = 320;
  int right = -1;
  for (int y = 132; y <= 136; ++y) {
    for (int x = 140; x <= 170; ++x) {
      if (PixelAt(frame, x, y) != kMagenta) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_EQ(left + right, 2 * 155);
  EXPECT_LE(std::abs(left - 147), 1);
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
      if (c == kRed) {
        EXPECT_TRUE(x >= 33 && x <= 37 && y >= 62 && y <= 68) << x << "," << y;
      }
      if (c == kBrown) {
        EXPECT_TRUE(x >= 32 && x <= 37 && y >= 122 && y <= 129) << x << "," << y;
      }
    }
  }
  // The door is solid brown but for its yellow knob.
  for (int y = 122; y <= 129; ++y) {
    for (int x = 32; x <= 37; ++x)
      EXPECT_EQ(PixelAt(frame, x, y), (x == 36 && y == 125) ? kYellow : kBrown) << x << "," << y;
  }
  // The calculator body is red inside its light-red outline, with a black display.
  EXPECT_EQ(PixelAt(frame, 32, 61), kLightRed);
  EXPECT_EQ(PixelAt(frame, 35, 62), kRed);
  EXPECT_EQ(PixelAt(frame, 35, 63), kBlack);
  EXPECT_EQ(PixelAt(frame, 37, 64), kRed);
}

TEST(DesktopCursor, ImagesAreElevenPixelBlocksWithTheirHotSpots) {
  const Images images = CursorImages();
  // Width 88 bits (11 pixels of 8 bits) and 11 rows.
  for (const CursorImage* image : {&images.arrow, &images.reticle}) {
    EXPECT_EQ((*image)[0] | ((*image)[1] << 8), 88);
    EXPECT_EQ((*image)[2] | ((*image)[3] << 8), 11);
  }
  EXPECT_EQ(ImagePixel(images.arrow, 0, 0), kWhite);   // the tip
  EXPECT_EQ(ImagePixel(images.arrow, 5, 10), kWhite);  // the tail's end
  EXPECT_EQ(ImagePixel(images.arrow, 1, 3), kWhite);   // the filled head
  EXPECT_EQ(ImagePixel(images.arrow, 10, 0), kBlack);
  EXPECT_EQ(ImagePixel(images.reticle, 5, 5), kWhite);  // the centre
  for (auto [x, y] : std::array<std::array<int, 2>, 4>{{{0, 5}, {10, 5}, {5, 0}, {5, 10}}}) {
    EXPECT_EQ(ImagePixel(images.reticle, x, y), kWhite) << x << "," << y;
  }
  // The ring spans 11 pixels across but only 9 down (rows 1 to 9 beside the ticks).
  for (int x = 0; x < 11; ++x) {
    if (x == 5) continue;
    EXPECT_EQ(ImagePixel(images.reticle, x, 0), kBlack) << x;
    EXPECT_EQ(ImagePixel(images.reticle, x, 10), kBlack) << x;
  }
  EXPECT_EQ(ImagePixel(images.reticle, 0, 0), kBlack);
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
  EXPECT_EQ(PixelAt(on, 90, 90), kMagenta);  // white 15 XOR green 10
  EXPECT_EQ(on.pixels, WithXor(DesktopPicture(), images.arrow, 90, 90).pixels);

  const platform::Frame moved = DesktopAfter(to_corner + "key Right\n");
  EXPECT_EQ(PixelAt(moved, 90, 90), kLightGreen);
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
