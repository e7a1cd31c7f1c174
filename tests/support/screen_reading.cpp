/*
 * Reads pixels from a frame stored row by row and gathers their colours into sets, and splits
 * screen text into lines. Pixel coordinates are not checked, so callers must keep within the
 * frame.
 */
#include "support/screen_reading.h"

#include <sstream>

namespace test_support {

int PixelAt(const platform::Frame& frame, int x, int y) {
  return frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
}

std::set<int> ColoursOfTextRow(const platform::Frame& frame, int row, int cell_height) {
  std::set<int> colours;
  // Row 2 with cells 16 pixels tall covers y 16 to 31.
  for (int y = (row - 1) * cell_height; y < row * cell_height; ++y) {
    for (int x = 0; x < frame.width; ++x) colours.insert(PixelAt(frame, x, y));
  }
  return colours;
}

std::set<int> LitColoursOfTextRow(const platform::Frame& frame, int row, int cell_height) {
  std::set<int> colours = ColoursOfTextRow(frame, row, cell_height);
  colours.erase(platform::colour::kBlack);
  return colours;
}

std::vector<std::string> TextRows(const std::string& screen_text) {
  std::vector<std::string> rows;
  std::istringstream in(screen_text);
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::string TextRow(const std::string& screen_text, int row) {
  const std::vector<std::string> rows = TextRows(screen_text);
  if (row < 1 || static_cast<size_t>(row) > rows.size()) return {};
  std::string line = rows[static_cast<size_t>(row - 1)];
  // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace test_support
