// The level editor: the 64 x 48 grid, its cursor and brush, the wall shaping, the play
// check, and the level files.
#include <cmath>
#include <string>
#include <vector>

#include "moxu2/moxu2.h"
#include "platform/console/number_text.h"
#include "platform/console/strings.h"

namespace moxu2 {

namespace {

struct ShapedPiece {
  std::string_view pattern;  // wall neighbours up, down, left, right
  int16_t piece = 0;
};
constexpr ShapedPiece kWallShaping[] = {
    {"  OO", 13}, {"   O", 14}, {"  O ", 15}, {"OO  ", 16}, {" O  ", 17}, {"O   ", 18},
    {" O O", 19}, {"O  O", 20}, {"O O ", 21}, {" OO ", 22}, {"OOOO", 23}, {"    ", 24},
    {" OOO", 25}, {"O OO", 26}, {"OO O", 27}, {"OOO ", 28},
};

// A number of a level file as a cell code: the nearest integer, a half to the even one;
// Overflow beyond 16 bits.
int16_t ToCellCode(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) platform::Fail(platform::ErrorCode::kOverflow);
  return static_cast<int16_t>(rounded);
}

// Blanks, commas and line ends stand between the numbers of a level file.
bool IsLevelSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

int16_t WallShaping(std::string_view pattern) {
  for (const ShapedPiece& p : kWallShaping) {
    if (p.pattern == pattern) return p.piece;
  }
  return 24;
}

std::string IsWallChar(int16_t code) { return IsWall(code) ? "O" : " "; }

void Moxu2::RedrawEditGrid() {
  EditGrid& grid = edit_grid_;
  for (size_t x = 1; x <= kGridWidth; ++x) {
    for (size_t y = 1; y <= kGridHeight; ++y) {
      if (IsWallChar(grid[x][y]) == "O") {
        const std::string pattern =
            IsWallChar(grid[x][y - 1]) + IsWallChar(grid[x][y + 1]) + IsWallChar(grid[x - 1][y]) + IsWallChar(grid[x + 1][y]);
        grid[x][y] = WallShaping(pattern);
      }
      DrawCell(static_cast<int>(x), static_cast<int>(y), grid[x][y]);
    }
  }
}

EditorResult Moxu2::RunEditor() {
  platform::Screen& screen = m_.screen();
  platform::Keyboard& keyboard = m_.keyboard();
  RedrawEditGrid();
  cursor_x_ = 1;
  cursor_y_ = 1;
  brush_ = kFirstWall;
  for (;;) {
    if (brush_ > kTeleport) brush_ = 1;
    if (cursor_x_ > kGridWidth) cursor_x_ = 1;
    if (cursor_y_ > kGridHeight) cursor_y_ = 1;
    if (cursor_x_ < 1) cursor_x_ = kGridWidth;
    if (cursor_y_ < 1) cursor_y_ = kGridHeight;

    DrawCell(cursor_x_, cursor_y_, brush_);
    screen.Box((cursor_x_ - 1) * 10, (cursor_y_ - 1) * 10, cursor_x_ * 10 - 1, cursor_y_ * 10 - 1, kLightRed);
    platform::KeyCode key;
    do {
      key = keyboard.Poll();
    } while (key.empty());
    key = platform::UpperCase(key);
    int16_t& cell = edit_grid_[static_cast<size_t>(cursor_x_)][static_cast<size_t>(cursor_y_)];
    DrawCell(cursor_x_, cursor_y_, cell);

    if (key == keys::kEscape) return EditorResult::kLeave;
    if (key == keys::kUp) --cursor_y_;
    if (key == keys::kDown) ++cursor_y_;
    if (key == keys::kLeft) --cursor_x_;
    if (key == keys::kRight) ++cursor_x_;
    if (key == keys::kHome) cursor_x_ = 1;
    if (key == keys::kEnd) cursor_x_ = kGridWidth;
    if (key == keys::kPageUp) cursor_y_ = 1;
    if (key == keys::kPageDown) cursor_y_ = kGridHeight;
    // Ctrl+Left arrives as code 0 and "s", which upper-cases to Delete's "S": it clears
    // the cell as well, as it always did.
    if (key == keys::kDelete || key == keys::kBackspace) cell = kFloor;
    if (key == keys::kSpace) ++brush_;
    if (key == keys::kEnter) cell = brush_;
    if (key == "N") {
      for (auto& column : edit_grid_) column.fill(kFloor);
      RedrawEditGrid();
    }
    if (key == "D") {
      for (size_t x = 1; x <= kGridWidth; ++x) {
        for (size_t y = 1; y <= kGridHeight; ++y) {
          if (edit_grid_[x][y] == kFloor) edit_grid_[x][y] = kDot;
        }
      }
      RedrawEditGrid();
    }
    if (key == "F") RedrawEditGrid();
    if (key == "L" && !LoadLevelFile()) return EditorResult::kFileFailure;
    if (key == "S" && !SaveLevelFile()) return EditorResult::kFileFailure;
    if (key == "P" && CheckAndPlay()) return EditorResult::kPlay;
  }
}

bool Moxu2::CheckAndPlay() {
  bool player1 = false;
  bool player2 = false;
  bool dot = false;
  int teleports = 0;
  for (size_t x = 1; x <= kGridWidth; ++x) {
    for (size_t y = 1; y <= kGridHeight; ++y) {
      const int16_t code = edit_grid_[x][y];
      if (code >= 1 && code <= 4) player1 = true;
      if (code >= 5 && code <= 8) player2 = true;
      if (code == kDot) dot = true;
      if (code == kTeleport) ++teleports;
    }
  }
  std::string_view failed;
  if (!player1) {
    failed = "There is no player 1 start!";
  } else if (!player2) {
    failed = "There is no player 2 start!";
  } else if (!dot) {
    failed = "There aren't any white dots!";
  } else if (teleports == 1) {
    failed = "You can't just have one teleport!";
  }
  if (failed.empty()) return true;
  MessageBox(failed);
  RedrawEditGrid();
  return false;
}

bool Moxu2::LoadLevelFile() {
  const std::string name = InputBox("Name Of Level: ");
  platform::Dos& dos = m_.dos();
  int channel = 0;
  try {
    if (name.empty()) platform::Fail(platform::ErrorCode::kBadFileName);
    channel = dos.FreeChannel();
    dos.Open(name, platform::OpenMode::kInput, channel);
    // The numbers fill the grid row by row; a run of blanks, commas and line ends, in
    // any mix, separates two of them once, and whatever follows the last is not read.
    // They are all read first: a file that fails half way leaves the level as it was.
    constexpr size_t kCells = kGridWidth * kGridHeight;
    std::vector<int16_t> codes;
    codes.reserve(kCells);
    while (codes.size() < kCells) {
      const std::string line = dos.LineInput(channel);
      for (size_t i = 0; i < line.size() && codes.size() < kCells;) {
        if (IsLevelSeparator(line[i])) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < line.size() && !IsLevelSeparator(line[end])) ++end;
        codes.push_back(ToCellCode(platform::NumberScan(std::string_view(line).substr(i, end - i))));
        i = end;
      }
    }
    dos.Close(channel);
    channel = 0;
    for (size_t y = 1; y <= kGridHeight; ++y) {
      for (size_t x = 1; x <= kGridWidth; ++x) edit_grid_[x][y] = codes[(y - 1) * kGridWidth + (x - 1)];
    }
  } catch (const platform::RuntimeError&) {
    if (channel != 0) CloseQuietly(dos, channel);
    LevelFileFailure();
    return false;
  }
  RedrawEditGrid();
  MessageBox("Load was successful");
  RedrawEditGrid();
  return true;
}

bool Moxu2::SaveLevelFile() {
  const std::string name = InputBox("Save As: ");
  platform::Dos& dos = m_.dos();
  int channel = 0;
  try {
    if (name.empty()) platform::Fail(platform::ErrorCode::kBadFileName);
    channel = dos.FreeChannel();
    // A file that holds a level is written beside itself and replaced only when it is
    // closed whole: whatever stops the save leaves the level that was there.
    dos.Open(name, platform::OpenMode::kOutput, channel);
    for (size_t y = 1; y <= kGridHeight; ++y) {
      std::string line;
      for (size_t x = 1; x <= kGridWidth; ++x) line += platform::PrintedNumber(edit_grid_[x][y]);
      dos.PrintLine(channel, line);
    }
    dos.Close(channel);
    channel = 0;
  } catch (const platform::RuntimeError&) {
    if (channel != 0) CloseQuietly(dos, channel);
    LevelFileFailure();
    return false;
  }
  RedrawEditGrid();
  MessageBox("Save was successful");
  RedrawEditGrid();
  return true;
}

void Moxu2::LevelFileFailure() {
  m_.speaker().Beep();
  MessageBox("An error has occured!!");
}

}  // namespace moxu2
