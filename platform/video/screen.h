#pragma once
// The VGA screen: modes 0, 2, 7, 12 and 13 with their pages, the palette, drawing, image
// blocks and the character cells of the text grid. Every drawing call is clipped to the
// screen and charges the clock (costs.h).
//
// Modes and their text grids:
//   0  text, 80 x 25 cells of 8 x 16 (shown as 640 x 400), 16 colours, background 0-7
//   2  640 x 200, 2 colours, 80 x 25 cells of 8 x 8
//   7  320 x 200, 16 colours, 40 x 25 cells of 8 x 8, eight pages of 32 KB
//   12 640 x 480, 16 colours, 80 x 30 cells of 8 x 16, or 80 x 60 of 8 x 8
//   13 320 x 200, 256 colours, 40 x 25 cells of 8 x 8; frame buffer at A000:0000

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/video/colours.h"

namespace platform {

class Clock;
class Memory;

// How an image block combines with the screen.
enum class PutAction : uint8_t {
  kCopy,    // the block's pixels replace the screen's
  kInvert,  // the inverted colour indices replace the screen's
  kAnd,
  kOr,
  kXor,     // a second put at the same place restores the screen
};

struct ModeInfo {
  int mode = 0;
  int width = 0;   // pixels (for mode 0: the rendered 640)
  int height = 0;  // pixels (for mode 0: the rendered 400)
  int colours = 16;
  int pages = 1;
  int planes = 4;           // bit planes of an image block row (1 in modes 2 and 13)
  int bits_per_pixel = 1;   // bits a pixel in each plane (8 in mode 13)
  bool text = false;        // mode 0: no pixels, only cells
  int default_text_colour = colour::kWhite;
  double default_aspect = 1.0;  // vertical radius of a circle / horizontal radius
};

// Options of a circle, arc or ellipse; angles in radians counter-clockwise from the
// direction of growing x, with up on the screen positive. A negative angle also draws
// the radius to that end.
struct CircleShape {
  std::optional<double> start;
  std::optional<double> end;
  std::optional<double> aspect;  // below 1 flattens vertically, above 1 horizontally
};

// A finished picture: colour indices and the palette they are shown with.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;                // width x height indices
  std::array<uint32_t, 256> rgb{};             // 0xRRGGBB for each index
};

class Screen {
 public:
  Screen(Clock& clock, Memory& memory);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // --- Modes and pages ---
  // Selects a mode with its active (drawn on) and visible pages. The mode and pages
  // already in force change nothing; a page change within the mode clears nothing; any
  // other mode clears the screen, loads the default palette, resets the text colours and
  // puts the cursor home. Illegal function call for an unknown mode or page.
  void SetMode(int mode, int active_page = 0, int visible_page = 0);
  // Sets the number of text rows: 30 or 60 in mode 12, 25 elsewhere (Illegal function
  // call otherwise). A change clears the screen and homes the cursor.
  void SetTextRows(int rows);
  // Chooses the active and visible pages without changing the mode.
  void SetPages(int active_page, int visible_page);
  // Copies one whole page onto another.
  void CopyPage(int from_page, int to_page);
  // The mode in force, its description and its active and visible pages.
  int mode() const { return info_.mode; }
  const ModeInfo& info() const { return info_; }
  int active_page() const { return active_page_; }
  int visible_page() const { return visible_page_; }
  // The mode's pixel size (0 x 0 in text mode 0).
  int width() const { return info_.text ? 0 : info_.width; }
  int height() const { return info_.text ? 0 : info_.height; }

  // --- Colours ---
  // The current colour: the text colour, and in the graphics modes the drawing colour.
  int colour() const { return foreground_; }
  // Sets the text (and drawing) colour; Illegal function call beyond the mode's range.
  void SetColour(int foreground);
  // Sets text foreground and background (mode 0; in graphics modes the background must be 0).
  void SetColours(int foreground, int background);
  // The text background colour (mode 0).
  int background() const { return background_; }
  // Sets the colour of an attribute (palette index) from a VGA value red + 256 x green +
  // 65536 x blue, each 0 to 63.
  void SetPalette(int attribute, int32_t vga_value);
  // Restores the mode's default palette.
  void ResetPalette();
  // Sets and reads one DAC entry (6 bits a component).
  void SetDac(int index, uint8_t red, uint8_t green, uint8_t blue);
  std::array<uint8_t, 3> Dac(int index) const;

  // --- Drawing (active page, clipped) ---
  // Sets a pixel in a colour (or the current colour).
  void PSet(int x, int y, std::optional<int> colour = std::nullopt);
  // The colour index of a pixel; -1 outside the screen.
  int Point(int x, int y) const;
  // A line drawn from the first point to the second (Bresenham, both ends included).
  void Line(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
  // The outline of the rectangle with the two corners.
  void Box(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
  // The filled rectangle with the two corners.
  void FillBox(int x1, int y1, int x2, int y2, std::optional<int> colour = std::nullopt);
  // A circle, arc or ellipse of the given radius (the larger of its two radii).
  void Circle(int cx, int cy, double radius, std::optional<int> colour = std::nullopt,
              const CircleShape& shape = {});
  // Flood fill from (x, y) through 4-connected pixels, stopped by the border colour;
  // nothing when the start pixel has the border colour or lies off the screen.
  void Paint(int x, int y, std::optional<int> paint_colour = std::nullopt,
             std::optional<int> border_colour = std::nullopt);

  // --- Image blocks ---
  // Bytes that Get needs for the rectangle: 4 of header plus the rows.
  size_t ImageBytes(int x1, int y1, int x2, int y2) const;
  // Captures the rectangle into `array`: a 16-bit width in bits, a 16-bit height, then
  // the rows (16-colour modes: each row's four planes, plane 0 first, 8 pixels a byte,
  // leftmost in the high bit; mode 13: one byte a pixel). Illegal function call when the
  // rectangle leaves the screen or the array is too small.
  void Get(int x1, int y1, int x2, int y2, std::span<uint8_t> array);
  // Puts a captured block with its top-left corner at (x, y). A block that does not lie
  // wholly on the screen cannot be put (Illegal function call).
  void Put(int x, int y, std::span<const uint8_t> array, PutAction action);

  // --- Text cells ---
  // Clears the whole active page (pixels to 0, cells to blanks in the background colour)
  // and puts its text cursor at row 1, column 1.
  void Clear();
  // The size of the text grid.
  int text_rows() const { return rows_; }
  int text_columns() const { return columns_; }
  // The text cursor of the active page, counted from 1.
  int cursor_row() const;
  int cursor_column() const;
  // Moves the text cursor; Illegal function call outside the grid.
  void Locate(int row, int column);
  // Writes one character at the cursor in the current colours and moves the cursor on;
  // past the last column the cursor wraps before the next character is written.
  void WriteChar(uint8_t code);
  // Ends the line: the cursor goes to column 1 of the next row, scrolling the whole
  // screen up one text row at the bottom.
  void LineEnd();
  // True when the cursor has just passed the last column (the next character wraps).
  bool wrap_pending() const;
  // The character last written into a cell of the active page (blank when none).
  uint8_t CellChar(int row, int column) const;
  // The same for a given page.
  uint8_t CellChar(int page, int row, int column) const;
  // Shows or hides the text cursor (drawn only in text mode 0, over the cell).
  void ShowCursor(bool visible) { cursor_visible_ = visible; ++changes_; }
  bool cursor_visible() const { return cursor_visible_; }

  // --- The picture ---
  // The visible page as it would be shown now.
  Frame Render() const;
  // A counter that grows with every change of what is shown.
  uint64_t changes() const { return changes_; }
  // The video refresh rate of the mode, in millihertz.
  uint32_t refresh_mhz() const;

 private:
  struct Page;
  struct TextCursor {
    int row = 1;
    int column = 1;
    bool wrap_pending = false;
  };

  Page& active();
  const Page& active() const;
  void ApplyMode(int mode);
  void DefaultPalette();
  int ResolveColour(std::optional<int> colour) const;
  // The attribute byte of a cell written now: foreground in bits 0-4, background 5-7.
  uint8_t CellAttribute() const { return static_cast<uint8_t>((foreground_ & 0x1F) | (background_ << 5)); }
  void SetPixel(int x, int y, int colour);
  void HLineClipped(int x1, int x2, int y, int colour);
  void DrawGlyph(int row, int column, uint8_t code);
  void ScrollUp();
  void Charge(uint64_t pixels) const;
  void MapFrameBuffer();

  Clock& clock_;
  Memory& memory_;
  ModeInfo info_;
  int active_page_ = 0;
  int visible_page_ = 0;
  int rows_ = 25;
  int columns_ = 80;
  int cell_height_ = 16;
  int foreground_ = 7;
  int background_ = 0;
  bool cursor_visible_ = false;
  std::vector<Page> pages_;
  std::array<std::array<uint8_t, 3>, 256> dac_{};
  uint64_t changes_ = 0;
};

// The standard VGA 256-colour palette, 6 bits a component.
const std::array<std::array<uint8_t, 3>, 256>& DefaultVgaPalette();

}  // namespace platform
