// Ellipses and the flood fill that paints them in: the outline reaches both radii, and a
// fill from the centre stays inside the outline or, when the centre lies on it, fills
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "platform/machine/machine.h"

namespace {

struct Extent {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int count = 0;
};

// Where pixels of a colour lie on the active page, measured from (cx, cy).
Extent ExtentOf(const platform::Screen& screen, int colour, int cx, int cy) {
  Extent e{1000, -1000, 1000, -1000, 0};
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (screen.Point(x, y) != colour) continue;
      e.left = std::min(e.left, x - cx);
      e.right = std::max(e.right, x - cx);
      e.top = std::min(e.top, y - cy);
      e.bottom = std::max(e.bottom, y - cy);
      ++e.count;
    }
  }
  return e;
}

struct EllipseCase {
  int radius = 0;
  std::optional<double> aspect;
  int half_width = 0;   // horizontal radius drawn
  int half_height = 0;  // vertical radius drawn
};

void PrintTo(const EllipseCase& c, std::ostream* out) {
  *out << "radius " << c.radius << " aspect " << (c.aspect ? std::to_string(*c.aspect) : "default");
}

class EllipseInMode7 : public ::testing::TestWithParam<EllipseCase> {
 protected:
  platform::Machine machine{platform::MachineSettings{}};
};

TEST_P(EllipseInMode7, OutlineReachesBothRadiiAndTheFillStaysInside) {
  const EllipseCase c = GetParam();
  platform::Screen& screen = machine.screen();
  screen.SetMode(7);
  constexpr int kCx = 160;
  constexpr int kCy = 50;
  screen.FillBox(0, 0, 319, 99, 3);
  screen.Circle(kCx, kCy, c.radius, 15, platform::CircleShape{std::nullopt, std::nullopt, c.aspect});
  const Extent outline = ExtentOf(screen, 15, kCx, kCy);
  EXPECT_EQ(outline.left, -c.half_width);
  EXPECT_EQ(outline.right, c.half_width);
  EXPECT_EQ(outline.top, -c.half_height);
  EXPECT_EQ(outline.bottom, c.half_height);

  screen.Paint(kCx, kCy, 15, 15);
  const Extent filled = ExtentOf(screen, 15, kCx, kCy);
  EXPECT_EQ(filled.left, outline.left);
  EXPECT_EQ(filled.right, outline.right);
  EXPECT_EQ(filled.top, outline.top);
  EXPECT_EQ(filled.bottom, outline.bottom);
  // The sky below the clouds' rows is untouched.
  EXPECT_EQ(screen.Point(0, 99), 3);
  if (c.half_height == 0) {
    // The centre lies on the outline: the fill starts on a border pixel and fills nothing.
    EXPECT_EQ(filled.count, outline.count);
  } else {
    EXPECT_GT(filled.count, outline.count);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, EllipseInMode7,
    ::testing::Values(
        // A cloud of radius 0 is its centre pixel alone.
        EllipseCase{0, 0.05, 0, 0},
        // Flattened to a line: vertical radius below half a pixel.
        EllipseCase{49, 0.009, 49, 0}, EllipseCase{10, 0.04, 10, 0},
        // Flat ellipses keep their full width.
        EllipseCase{41, 0.02, 41, 1}, EllipseCase{49, 0.03, 49, 1}, EllipseCase{48, 0.04, 48, 2},
        EllipseCase{35, 0.06, 35, 2}, EllipseCase{49, 0.099, 49, 5}, EllipseCase{8, 0.09, 8, 1},
        EllipseCase{1, 0.9, 1, 1},
        // Rounder shapes, the mode's default aspect (213/256) included: the sun.
        EllipseCase{10, std::nullopt, 10, 8}, EllipseCase{30, 0.5, 30, 15}, EllipseCase{20, 1.0, 20, 20},
        // An aspect above 1 shrinks the horizontal radius instead.
        EllipseCase{20, 2.0, 10, 20}, EllipseCase{40, 20.0, 2, 40}));

TEST(FloodFill, StartingOnTheBorderColourFillsNothing) {
  platform::Machine machine{platform::MachineSettings{}};
  platform::Screen& screen = machine.screen();
  screen.SetMode(7);
  screen.Line(100, 50, 200, 50, 15);
  screen.Paint(150, 50, 15, 15);
  EXPECT_EQ(ExtentOf(screen, 15, 0, 0).count, 101);
}

TEST(FloodFill, SpreadsOnlyThroughSidesNotCorners) {
  platform::Machine machine{platform::MachineSettings{}};
  platform::Screen& screen = machine.screen();
  screen.SetMode(7);
  // A diagonal line is a wall to a 4-connected fill.
  screen.Line(0, 100, 100, 0, 8);
  screen.Paint(0, 0, 8, 8);
  EXPECT_EQ(screen.Point(10, 10), 8);
  EXPECT_EQ(screen.Point(60, 60), 0);
  EXPECT_EQ(screen.Point(319, 199), 0);
}

}  // namespace
