#pragma once
// What the game's tests share: a machine with the game's screen ready, keys pushed into
// its keyboard, a reader of the stroke-font text on a picture, headless runs of the whole
// program, and level grids written as map text.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "moxu2/moxu2.h"
#include "platform/host/run.h"
#include "platform/machine/machine.h"
#include "support/bursts.h"
#include "support/temp_folder.h"

namespace moxu2::testing {

// A machine in the game's mode with its cell images built.
class GameBench {
 public:
  GameBench();
  platform::Machine& machine() { return machine_; }
  Moxu2& game() { return game_; }
  platform::Screen& screen() { return machine_.screen(); }
  // Pushes each character as a key.
  void Type(std::string_view text);
  // Pushes an extended key (code 0 and its scan code).
  void PushScan(uint8_t scan);

 private:
  platform::Machine machine_;
  Moxu2 game_;
};

// Reads stroke-font characters from a picture by comparing each 7 x 7 cell square with
// the glyphs; a cell with nothing drawn reads as a blank, one it does not know as "?".
class StrokeReader {
 public:
  StrokeReader();
  std::string Read(const platform::Frame& frame, int row, int column, int length) const;
  // The whole row from `column`, trailing blanks dropped.
  std::string ReadRow(const platform::Frame& frame, int row, int column = 1, int length = 80) const;
  // A text as the font shows it and Read gives it back: capitals, a blank for each
  // character without a glyph, and for glyphs that look alike (S and 5, the apostrophe
  // and the grave accent) the first of them.
  std::string AsDrawn(std::string_view text) const;

 private:
  std::vector<std::pair<uint64_t, char>> glyphs_;
};

// The 7 x 7 square of a text cell as bits: set where the pixel is not colour 0.
uint64_t CellMask(const platform::Frame& frame, int row, int column);

// Runs the whole game headless with a script in a drive folder.
platform::host::RunResult RunGame(const std::string& script, const std::filesystem::path& drive,
                                  double max_seconds = 600);

// Runs `entry` on a headless machine with a script.
platform::host::RunResult RunWith(const std::string& script, const std::filesystem::path& drive,
                                  const platform::host::ProgramEntry& entry, double max_seconds = 600);

// A fresh empty folder for the game's files, removed when the test ends.
inline std::filesystem::path FreshDrive(const std::string& name) { return test_support::TestFolder("moxu2_" + name); }

// Fills an editor grid from map rows (the characters of the built-in maps), starting
// at cell (1, 1); every other cell becomes empty floor.
void FillGrid(EditGrid& grid, const std::vector<std::string>& rows);

using test_support::Burst;
using test_support::FindBursts;

using test_support::ReadHostFile;
using test_support::WriteHostFile;

}  // namespace moxu2::testing
