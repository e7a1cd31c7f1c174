// The large-letter stroke font, centred lines, boxes in text cells, the message box and
// the input box.
#include <cmath>

#include "moxu2/moxu2.h"
#include "moxu2/tables.h"

namespace moxu2 {

namespace {

// Text cells are 8 x 8 pixels; a box edge in text cells lies 3 pixels into its cell.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 8;
constexpr int kBoxOffset = 5;

// The nearest integer, a half going to the even neighbour.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

int PrintCenteredColumn(int length) { return RoundHalfEven(20.0 - (length / 2.0 + 0.5)); }

// The message box adds its half column after halving: odd lengths stand one column, and
// lengths 2 past a multiple of 4 two columns, right of PrintCentered's. Intended.
int MessageBoxColumn(int length) { return RoundHalfEven(20.0 - length / 2.0 + 0.5); }

void Moxu2::RenderText(std::string_view text) {
  platform::Screen& screen = m_.screen();
  const int x0 = (screen.cursor_column() - 1) * kCellWidth;
  const int y0 = (screen.cursor_row() - 1) * kCellHeight;
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x0 + kCellWidth * static_cast<int>(i);
    const int top = y0;
    // Only the 7 x 7 square of the cell is cleared and drawn: the gap column and row
    // between characters keep what they show.
    screen.FillBox(left, top, left + 6, top + 6, kBlack);
    uint8_t code = static_cast<uint8_t>(text[i]);
    if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
    const Glyph* glyph = FindGlyph(code);
    if (glyph == nullptr) continue;
    for (size_t s = 0; s < glyph->stroke_count; ++s) {
      const Stroke& k = glyph->strokes[s];
      screen.Line(left + k.x1, top + k.y1, left + k.x2, top + k.y2);
    }
    for (size_t p = 0; p < glyph->point_count; ++p) {
      screen.PSet(left + glyph->points[p].x, top + glyph->points[p].y);
    }
  }
}

void Moxu2::PrintCentered(int row, std::string_view text) {
  m_.screen().Locate(row, PrintCenteredColumn(static_cast<int>(text.size())));
  RenderText(text);
}

void Moxu2::DrawBox(int top, int left, int bottom, int right) {
  platform::Screen& screen = m_.screen();
  const int x1 = kCellWidth * left - kBoxOffset;
  const int y1 = kCellHeight * top - kBoxOffset;
  const int x2 = kCellWidth * right - kBoxOffset;
  const int y2 = kCellHeight * bottom - kBoxOffset;
  screen.FillBox(x1, y1, x2, y2, kBlack);
  screen.Box(x1, y1, x2, y2);
}

void Moxu2::MessageBox(std::string_view text) {
  platform::Screen& screen = m_.screen();
  const int n = static_cast<int>(text.size());
  const int c = MessageBoxColumn(n);
  screen.SetColour(kYellow);
  DrawBox(12, c - 1, 14, c + n + 1);
  screen.SetColour(kLightRed);
  screen.Locate(13, c);
  RenderText(text);
  // One character: an extended key leaves its second half for whoever reads next, as it
  // always did.
  ReadKeyChar();
}

std::string Moxu2::InputBox(std::string_view prompt) {
  platform::Screen& screen = m_.screen();
  platform::Console& console = m_.console();
  screen.SetColour(kYellow);
  DrawBox(12, 1, 14, 40);
  screen.SetColour(kLightRed);
  screen.Locate(13, 2);
  console.Print(prompt);
  screen.SetColour(kLightCyan);
  return console.LineInput();
}

void Moxu2::ReadKeyChar() { last_key_ = platform::CharacterKeyCode(m_.keyboard().ReadChar()); }

void Moxu2::DiscardKeys() { m_.keyboard().Flush(); }

}  // namespace moxu2
