/*
 * Runs the game for the tests and turns its pictures back into text. RunGame and RunWith start a
 * headless machine from a script, while GameBench holds a machine and a game that a test drives
 * directly. StrokeReader draws the font on a bench of its own and keeps a bit mask for each glyph;
 * Read compares picture cells with those masks, and AsDrawn puts an expected text into the same
 * form, so a test compares Read with AsDrawn.
 */
#include "tests/moxu2/moxu2_test_support.h"

#include <gtest/gtest.h>

#include "moxu2/tables.h"

namespace moxu2::testing {

// `machine_` must stay declared before `game_`, which is built on it; PrepareScreen runs once both
// exist.
GameBench::GameBench() : machine_(platform::MachineSettings{}), game_(machine_) { game_.PrepareScreen(); }

void GameBench::Type(std::string_view text) {
  for (char c : text) machine_.keyboard().Push({static_cast<uint8_t>(c), 0});
}

void GameBench::PushScan(uint8_t scan) { machine_.keyboard().Push({0, scan}); }

// Rows and columns count from 1. Pixel (x, y) of the square becomes bit y * 7 + x, so (3, 2) is
// bit 17 and the last is bit 48, which needs the 64-bit one in the shift.
uint64_t CellMask(const platform::Frame& frame, int row, int column) {
  uint64_t mask = 0;
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * 8;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const int px = x0 + x;
      const int py = y0 + y;
      // Pixels beyond the right or bottom edge count as not drawn, so cells out there read as
      // blanks.
      if (px >= frame.width || py >= frame.height) continue;
      if (frame.pixels[static_cast<size_t>(py) * static_cast<size_t>(frame.width) + static_cast<size_t>(px)] != 0) {
        mask |= uint64_t{1} << (y * 7 + x);
      }
    }
  }
  return mask;
}

StrokeReader::StrokeReader() {
  GameBench bench;
  for (const Glyph& g : kStrokeFont) {
    bench.screen().Locate(1, 1);
    bench.screen().SetColour(kWhite);
    bench.game().RenderText(std::string(1, static_cast<char>(g.code)));
    glyphs_.emplace_back(CellMask(bench.screen().Render(), 1, 1), static_cast<char>(g.code));
  }
}

std::string StrokeReader::Read(const platform::Frame& frame, int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const uint64_t mask = CellMask(frame, row, column + i);
    char c = mask == 0 ? ' ' : '?';
    for (const auto& [m, code] : glyphs_) {
      if (m == mask && mask != 0) {
        c = code;
        break;
      }
    }
    text += c;
  }
  return text;
}

// Looks up the character's own mask, then the first glyph with that mask, because Read also stops
// at the first match.
std::string StrokeReader::AsDrawn(std::string_view text) const {
  std::string out;
  for (char ch : text) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    char shown = ' ';
    for (const auto& [mask, code] : glyphs_) {
      if (code == static_cast<char>(c)) {
        for (const auto& [m, first] : glyphs_) {
          if (m == mask) {
            shown = first;
            break;
          }
        }
        break;
      }
    }
    out += shown;
  }
  return out;
}

std::string StrokeReader::ReadRow(const platform::Frame& frame, int row, int column, int length) const {
  std::string text = Read(frame, row, column, length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

platform::host::RunResult RunGame(const std::string& script, const std::filesystem::path& drive,
                                  double max_seconds) {
  return RunWith(script, drive, [](platform::Machine& m) {
    Moxu2 game(m);
    game.RunGame();
  }, max_seconds);
}

platform::host::RunResult RunWith(const std::string& script, const std::filesystem::path& drive,
                                  const platform::host::ProgramEntry& entry, double max_seconds) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.drive = drive.string();
  options.max_seconds = max_seconds;
  // The tests look at what was printed and sounded.
  options.keep_transcript = true;
  options.keep_audio = true;
  return platform::host::RunHeadless(options, {"moxu2", "MOXU2"}, entry);
}

// The grid is indexed column first and from 1: the third character of the first row goes to
// grid[3][1]. Short rows leave floor behind them; the rows must fit the grid.
void FillGrid(EditGrid& grid, const std::vector<std::string>& rows) {
  for (auto& column : grid) column.fill(kFloor);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) grid[x + 1][y + 1] = MapCharCode(rows[y][x]);
  }
}

}  // namespace moxu2::testing
