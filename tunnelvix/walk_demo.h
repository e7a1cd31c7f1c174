#pragma once
// tunnelvix: a first-person walk through a small maze, drawn by ray casting in screen
// mode 7 and moved with the arrow keys. The program's module-level state is the members
// of WalkDemo; its routines carry the program's own names.

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine/machine.h"

namespace tunnelvix {

// Key numbers as GetKey gives them: the character code, or minus the scan code of an
// extended key.
inline constexpr int16_t kKeyLeft = -platform::scan::kLeft;
inline constexpr int16_t kKeyRight = -platform::scan::kRight;
inline constexpr int16_t kKeyUp = -platform::scan::kUp;
inline constexpr int16_t kKeyDown = -platform::scan::kDown;
inline constexpr int16_t kKeyEscape = platform::code::kEscape;

// Where a ray stopped: how many tenth-of-a-cell steps it took and the wall it hit.
struct RayHit {
  int16_t steps = 0;
  int16_t cell = 0;
};

class WalkDemo {
 public:
  static constexpr int kGridSize = 12;
  // The table index range: every ray angle from heading - 31 to heading + 32.
  static constexpr int kFirstAngle = -31;
  static constexpr int kLastAngle = 392;
  static constexpr int kRays = 64;
  static constexpr int kBarWidth = 5;
  static constexpr int kHorizon = 100;
  // 900 / steps is the half-height of a bar.
  static constexpr int kWallScale = 900;
  static constexpr double kBumpToneHz = 80;
  static constexpr double kBumpToneTicks = 1;

  explicit WalkDemo(platform::Machine& machine) : machine_(machine) {}

  // The program: start-up, the title page, the backgrounds, then the key loop until
  // Escape ends it.
  void WalkDemoMain();
  // Paints the two background pictures on pages 2 and 3 and leaves page 0 active and
  // visible.
  void DrawBackground();
  // Draws the view from the viewer's place on the drawing page and shows it.
  void RenderView();
  // Waits for a key and gives its key number.
  void GetKey(int16_t& key);

  // Start-up before the screen is touched: the viewer, the maze and the tables.
  void PrepareData();
  // One pass of the key loop after the key has been read.
  void HandleKey(int16_t key);

  // --- What the routines work on ---
  float SinTable(int angle) const { return sin_table_[Index(angle)]; }
  float CosTable(int angle) const { return cos_table_[Index(angle)]; }
  int16_t MapGrid(int x, int y) const {
    return map_grid_[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)];
  }
  // The maze cell a point lies in: each coordinate to the nearest integer, halves to even.
  int16_t CellOf(float x, float y) const;
  // Follows one ray from (x, y) at a table angle until it meets a wall.
  RayHit CastRay(int angle, float x, float y) const;

  float x() const { return x_; }
  float y() const { return y_; }
  int heading() const { return heading_; }
  int visible_page() const { return visible_page_; }
  int drawing_page() const { return drawing_page_; }
  int background_page() const { return background_page_; }
  int other_background_page() const { return other_background_page_; }

 private:
  static size_t Index(int angle) { return static_cast<size_t>(angle - kFirstAngle); }
  void FillMapGrid();
  void ComputeTables();
  void PrintTitle();
  void PaintClouds();
  void PaintGround();
  // Moves to (nx, ny) when that point is on the floor; a wall sounds the bump tone.
  void TryMove(float nx, float ny);
  void LeaveDemo();

  platform::Machine& machine_;

  std::array<std::array<int16_t, kGridSize>, kGridSize> map_grid_{};  // [y - 1][x - 1]
  std::array<float, kLastAngle - kFirstAngle + 1> sin_table_{};
  std::array<float, kLastAngle - kFirstAngle + 1> cos_table_{};

  // The viewer: position in cells, heading in whole degrees (a larger one further left).
  float x_ = 0;
  float y_ = 0;
  int heading_ = 0;
  float movement_factor_ = 0;
  int turn_step_ = 0;

  // Pages 0 and 1 take turns at being shown and drawn on; pages 2 and 3 hold the
  // backgrounds, used in turn.
  int visible_page_ = 0;
  int drawing_page_ = 1;
  int background_page_ = 2;
  int other_background_page_ = 3;

  platform::KeyCode key_code_;
};

}  // namespace tunnelvix
