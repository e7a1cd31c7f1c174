#include "tunnelvix/walk_demo.h"

#include <cmath>
#include <utility>

#include "platform/console/arith.h"

namespace tunnelvix {

namespace {

// The maze, one line per row y = 1 to 12, columns x = 1 to 12: 0 is floor, any other
// value a wall block drawn in that colour. The outer ring is closed, so no ray or move
// can leave the grid.
constexpr std::array<int16_t, WalkDemo::kGridSize * WalkDemo::kGridSize> kMapData = {
    9, 1, 9, 1,  9, 1, 9, 1, 9, 1,  9, 1,  //
    1, 0, 0, 0,  0, 0, 0, 0, 0, 4,  0, 9,  //
    9, 0, 2, 10, 0, 0, 0, 0, 0, 12, 0, 1,  //
    1, 0, 10, 2, 0, 0, 0, 0, 0, 4,  0, 9,  //
    9, 0, 0, 0,  0, 0, 0, 0, 0, 12, 0, 1,  //
    1, 0, 0, 0,  0, 7, 7, 0, 0, 0,  0, 9,  //
    9, 0, 0, 0,  0, 7, 7, 0, 0, 0,  0, 1,  //
    1, 0, 13, 0, 0, 0, 0, 8, 0, 12, 0, 9,  //
    9, 0, 5, 0,  0, 0, 0, 7, 0, 4,  0, 1,  //
    1, 0, 13, 0, 0, 0, 0, 8, 0, 12, 0, 9,  //
    9, 0, 5, 0,  0, 0, 0, 7, 0, 4,  0, 1,  //
    1, 9, 1, 9,  1, 9, 1, 9, 1, 9,  1, 9,  //
};

// Colours of the default palette.
using platform::colour::kBlack;
using platform::colour::kBrown;
using platform::colour::kCyan;
using platform::colour::kDarkGrey;
using platform::colour::kWhite;
using platform::colour::kYellow;

constexpr int kClouds = 10;
constexpr int kLights = 20;

}  // namespace

void WalkDemo::WalkDemoMain() {
  platform::Screen& screen = machine_.screen();
  platform::Keyboard& keyboard = machine_.keyboard();

  machine_.random().Seed(machine_.TimeOfDay());
  PrepareData();

  screen.SetMode(7, 0, 0);
  PrintTitle();
  // Page 0 stays visible while the backgrounds are painted, so the title is shown.
  DrawBackground();

  // The beep marks the end of the painting.
  machine_.speaker().Beep();
  machine_.console().Print("        Press any key to begin...");
  // A key pressed while the backgrounds were painted does not start the walk.
  keyboard.Flush();
  keyboard.WaitKey();

  visible_page_ = 0;
  drawing_page_ = 1;
  background_page_ = 2;
  other_background_page_ = 3;
  screen.SetPages(drawing_page_, visible_page_);
  RenderView();

  // The loop has no exit but Escape, which ends the program.
  for (;;) {
    int16_t key = 0;
    GetKey(key);
    HandleKey(key);
  }
}

void WalkDemo::PrepareData() {
  x_ = 9;
  y_ = 11;
  movement_factor_ = 3;
  heading_ = 0;
  turn_step_ = 5;
  FillMapGrid();
  ComputeTables();
}

void WalkDemo::FillMapGrid() {
  size_t next = 0;
  for (int y = 1; y <= kGridSize; ++y) {
    for (int x = 1; x <= kGridSize; ++x) {
      map_grid_[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] = kMapData[next++];
    }
  }
}

void WalkDemo::ComputeTables() {
  // k is one degree in radians; k, each angle t and each entry are singles, so that
  // CosTable(90) is a tiny number rather than 0. The tenth makes each entry pair one
  // step of a tenth of a cell.
  const float k = platform::StoreSingle(8.0 * std::atan(1.0) / 360.0);
  for (int a = 0; a <= 359; ++a) {
    const float t = platform::StoreSingle(a * static_cast<double>(k));
    sin_table_[Index(a)] = platform::StoreSingle(0.1 * std::sin(static_cast<double>(t)));
    cos_table_[Index(a)] = platform::StoreSingle(0.1 * std::cos(static_cast<double>(t)));
  }
  // The copies below 0 and above 359 let every ray angle be looked up without wrapping.
  for (int a = kFirstAngle; a <= -1; ++a) {
    sin_table_[Index(a)] = sin_table_[Index(a + 360)];
    cos_table_[Index(a)] = cos_table_[Index(a + 360)];
  }
  for (int a = 360; a <= kLastAngle; ++a) {
    sin_table_[Index(a)] = sin_table_[Index(a - 360)];
    cos_table_[Index(a)] = cos_table_[Index(a - 360)];
  }
}

void WalkDemo::PrintTitle() {
  platform::Console& console = machine_.console();
  console.PrintLine();
  console.PrintLine();
  console.PrintLine("            TUNNELVIX DEMO");
  console.PrintLine();
  console.PrintLine("      UP ARROW........Move Forward");
  console.PrintLine("      DOWN ARROW......Move Backward");
  console.PrintLine("      RIGHT ARROW.....Turn Right");
  console.PrintLine("      LEFT ARROW......Turn Left");
  console.PrintLine();
  console.PrintLine();
  console.Print("            Please wait...");
}

void WalkDemo::DrawBackground() {
  platform::Screen& screen = machine_.screen();
  screen.SetPages(2, 0);
  screen.Clear();

  // Sky.
  screen.FillBox(0, 0, 319, kHorizon - 1, kCyan);
  PaintClouds();

  // Sun, in the mode's own aspect.
  screen.Circle(50, 30, 10, kYellow);
  screen.Paint(50, 30, kYellow, kYellow);

  // Building.
  screen.Line(200, 20, 220, 15, kDarkGrey);
  screen.Line(220, 15, 240, 20, kDarkGrey);
  screen.Line(200, 20, 200, 99, kDarkGrey);
  screen.Line(240, 20, 240, 99, kDarkGrey);
  screen.Line(200, 99, 240, 99, kDarkGrey);
  screen.Paint(220, 50, kDarkGrey, kDarkGrey);

  platform::Random& random = machine_.random();
  for (int light = 0; light < kLights; ++light) {
    const int lx = static_cast<int>(std::floor(38.0 * random.Next() + 201.0));
    const int ly = static_cast<int>(std::floor(80.0 * random.Next() + 20.0));
    screen.PSet(lx, ly, kYellow);
  }

  // The building's edges and middle line in black, over the outline; its bottom edge
  // stays dark grey.
  screen.Line(200, 20, 220, 15, kBlack);
  screen.Line(220, 15, 240, 20, kBlack);
  screen.Line(219, 15, 219, 99, kBlack);
  screen.Line(200, 20, 200, 99, kBlack);
  screen.Line(240, 20, 240, 99, kBlack);

  // The two backgrounds share the sky and differ only in their ground speckle.
  screen.CopyPage(2, 3);
  PaintGround();
  screen.SetPages(3, 0);
  PaintGround();

  screen.SetPages(0, 0);
}

void WalkDemo::PaintClouds() {
  platform::Screen& screen = machine_.screen();
  platform::Random& random = machine_.random();
  for (int cloud = 0; cloud < kClouds; ++cloud) {
    const int cx = static_cast<int>(std::floor(320.0 * random.Next()));
    const int cy = static_cast<int>(std::floor(80.0 * random.Next())) + 10;
    const int radius = static_cast<int>(std::floor(50.0 * random.Next()));
    const double aspect = random.Next() / 10.0;
    screen.Circle(cx, cy, radius, kWhite, platform::CircleShape{std::nullopt, std::nullopt, aspect});
    // A cloud of radius 0, or one flattened to a line, is only its outline: the fill
    // starts on the border and fills nothing.
    screen.Paint(cx, cy, kWhite, kWhite);
  }
}

void WalkDemo::PaintGround() {
  platform::Screen& screen = machine_.screen();
  platform::Random& random = machine_.random();
  for (int y = kHorizon; y <= 199; ++y) {
    for (int x = 0; x <= 319; ++x) {
      // Brown when the number rounds to 1 (above one half); otherwise the pixel stays black.
      if (platform::RoundToInteger(random.Next()) % 2 != 0) screen.PSet(x, y, kBrown);
    }
  }
}

int16_t WalkDemo::CellOf(float x, float y) const {
  return MapGrid(platform::RoundToInteger(x), platform::RoundToInteger(y));
}

RayHit WalkDemo::CastRay(int angle, float x, float y) const {
  const float dx = SinTable(angle);
  const float dy = CosTable(angle);
  float rx = x;
  float ry = y;
  RayHit hit;
  // A tenth of a cell at a time along (-sin a, -cos a); the closed outer ring always
  // stops the ray inside the grid.
  do {
    rx = platform::StoreSingle(static_cast<double>(rx) - dx);
    ry = platform::StoreSingle(static_cast<double>(ry) - dy);
    ++hit.steps;
    hit.cell = CellOf(rx, ry);
  } while (hit.cell == 0);
  return hit;
}

void WalkDemo::RenderView() {
  platform::Screen& screen = machine_.screen();
  // Each view starts from the other background, so the ground speckle changes each time.
  screen.CopyPage(background_page_, drawing_page_);
  std::swap(background_page_, other_background_page_);

  int col = 0;
  // The leftmost column looks furthest to the left.
  for (int a = heading_ + 32; a >= heading_ - 31; --a) {
    const RayHit hit = CastRay(a, x_, y_);
    // The height follows the steps along the ray alone, so flat walls bow outwards
    // towards the edges of the view; this is intended.
    const int h = kWallScale / hit.steps;
    screen.FillBox(col, kHorizon - h, col + kBarWidth - 1, kHorizon + h, hit.cell);
    col += kBarWidth;
  }

  // The page just drawn is shown; the page shown before is drawn on next.
  std::swap(visible_page_, drawing_page_);
  screen.SetPages(drawing_page_, visible_page_);
}

void WalkDemo::GetKey(int16_t& key) {
  key_code_.clear();
  while (key_code_.empty()) key_code_ = machine_.keyboard().Poll();
  if (platform::IsExtended(key_code_)) {
    key = static_cast<int16_t>(-static_cast<uint8_t>(key_code_[1]));
  } else {
    key = static_cast<uint8_t>(key_code_[0]);
  }
}

void WalkDemo::HandleKey(int16_t key) {
  switch (key) {
    case kKeyLeft:
      heading_ = (heading_ + turn_step_) % 360;
      RenderView();
      break;
    case kKeyRight:
      heading_ = (heading_ - turn_step_ + 360) % 360;
      RenderView();
      break;
    case kKeyUp: {
      const double along = static_cast<double>(SinTable(heading_)) * movement_factor_;
      const double across = static_cast<double>(CosTable(heading_)) * movement_factor_;
      TryMove(platform::StoreSingle(x_ - along), platform::StoreSingle(y_ - across));
      break;
    }
    case kKeyDown: {
      const double along = static_cast<double>(SinTable(heading_)) * movement_factor_;
      const double across = static_cast<double>(CosTable(heading_)) * movement_factor_;
      TryMove(platform::StoreSingle(x_ + along), platform::StoreSingle(y_ + across));
      break;
    }
    case kKeyEscape:
      LeaveDemo();
      break;
    default:
      machine_.speaker().Beep();
      break;
  }
}

void WalkDemo::TryMove(float nx, float ny) {
  // Only the cell the new point falls in is tested, not the way there, so the viewer can
  // stand anywhere in a floor cell up to its edge.
  if (CellOf(nx, ny) == 0) {
    x_ = nx;
    y_ = ny;
    RenderView();
  } else {
    machine_.speaker().Sound(kBumpToneHz, kBumpToneTicks);
  }
}

void WalkDemo::LeaveDemo() {
  platform::Screen& screen = machine_.screen();
  screen.SetMode(0);
  screen.SetTextRows(25);
  machine_.End(0);
}

}  // namespace tunnelvix
