#pragma once
// The game's built-in tables, held as literal values that the start-up and the level
// loader read in order: the 29 cell images, the four maps and the stroke font.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace moxu2 {

// The sprite table: for each of the 29 images, 10 rows from top to bottom of 10 colour
// indices from left to right; "." is colour 0 and a hexadecimal digit the colour with
// that index.
inline constexpr int kSpriteCount = 29;
inline constexpr int kSpriteSize = 10;
extern const std::array<std::array<std::string_view, kSpriteSize>, kSpriteCount> kSpriteRows;

// The colour index of one character of the sprite table.
int SpriteColour(char c);

// A built-in map: one text row a level row, one character a cell.
struct LevelMap {
  int16_t width = 0;
  int16_t height = 0;
  std::span<const std::string_view> rows;
};

// Map A (the main level), B (the bonus level), C (the backdrop of the menus) and D (the
// backdrop of the title screen).
LevelMap MapA();
LevelMap MapB();
LevelMap MapC();
LevelMap MapD();

// The cell code of one map character: 0 floor, 1-8 player starts, G and H ghosts, "."
// dot, "+" bonus dot, a to p the wall pieces 13 to 28, T teleport.
int16_t MapCharCode(char c);

// One stroke of a glyph, from (x1, y1) to (x2, y2) in the glyph's 7 x 7 square.
struct Stroke {
  int8_t x1 = 0;
  int8_t y1 = 0;
  int8_t x2 = 0;
  int8_t y2 = 0;
};
struct GlyphPoint {
  int8_t x = 0;
  int8_t y = 0;
};
struct Glyph {
  uint8_t code = 0;
  uint8_t stroke_count = 0;
  std::array<Stroke, 6> strokes{};
  uint8_t point_count = 0;
  std::array<GlyphPoint, 1> points{};
};

// The stroke font: the 58 character codes that have a glyph, in table order.
extern const std::array<Glyph, 58> kStrokeFont;
// The glyph of a character code (already upper-cased), or nullptr when it has none.
const Glyph* FindGlyph(uint8_t code);

}  // namespace moxu2
