/*
 * Keeps the display's mode, pages, palette and text cursor, and turns the visible page into a
 * finished frame. Drawing and text go to the active page while Render reads the visible one, so a
 * picture can be built out of sight. In graphics modes a character is painted into the pixels as
 * it is written; in text mode pages hold cells alone and Render draws the glyphs. Drawing adds its
 * cost to the shared clock, and changes_ is bumped when the picture may differ. ApplyMode sizes
 * the pages that the other methods index, so it has to run first.
 */
#include "platform/video/screen.h"

#include <algorithm>

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"
#include "platform/machine/error.h"
#include "platform/machine/memory.h"
#include "platform/video/font.h"
#include "platform/video/screen_page.h"

namespace platform {

namespace {

// The linear address of segment A000: 0xA000 * 16.
constexpr uint32_t kFrameBuffer = 0xA0000;

// Fields a case does not set keep the defaults of ModeInfo. A mode without a case is refused here,
// so SetMode rejects it before any state has changed.
ModeInfo InfoOf(int mode) {
  ModeInfo m;
  m.mode = mode;
  switch (mode) {
    case 0:
      m.width = 640, m.height = 400, m.colours = 16, m.text = true, m.default_text_colour = colour::kLightGrey;
      m.planes = 0, m.bits_per_pixel = 0;
      break;
    case 2:
      m.width = 640, m.height = 200, m.colours = 2, m.planes = 1, m.default_text_colour = 1;
      m.default_aspect = 5.0 / 12.0;
      break;
    case 7:
      m.width = 320, m.height = 200, m.colours = 16, m.pages = 8, m.default_aspect = 213.0 / 256.0;
      break;
    case 12:
      m.width = 640, m.height = 480, m.colours = 16;
      break;
    case 13:
      m.width = 320, m.height = 200, m.colours = 256, m.planes = 1, m.bits_per_pixel = 8;
      m.default_aspect = 213.0 / 256.0;
      break;
    default:
      Fail(ErrorCode::kIllegalFunctionCall);
  }
  return m;
}

}  // namespace

Screen::Screen(Clock& clock, Memory& memory) : clock_(clock), memory_(memory) { ApplyMode(0); }

// The mapped handlers capture this screen, so they have to go before it does; the Memory must
// outlive the screen.
Screen::~Screen() { memory_.Unmap(kFrameBuffer); }

Screen::Page& Screen::active() { return pages_[static_cast<size_t>(active_page_)]; }
const Screen::Page& Screen::active() const { return pages_[static_cast<size_t>(active_page_)]; }

// A fixed price for the call plus a price for each pixel, so Charge(0) bills the call alone.
void Screen::Charge(uint64_t pixels) const { clock_.ChargeNs(cost::kDrawCallNs + pixels * cost::kPixelNs); }

// The pages are checked against the new mode's page count before anything changes. Asking for the
// current mode again keeps pictures, palette and colours and just selects the pages.
void Screen::SetMode(int mode, int active_page, int visible_page) {
  const ModeInfo next = InfoOf(mode);
  if (active_page < 0 || active_page >= next.pages || visible_page < 0 || visible_page >= next.pages) {
    Fail(ErrorCode::kIllegalFunctionCall);
  }
  Charge(0);
  if (mode != info_.mode) ApplyMode(mode);
  SetPages(active_page, visible_page);
}

void Screen::ApplyMode(int mode) {
  info_ = InfoOf(mode);
  // The cells are 8 pixels wide: 640 / 8 = 80 columns, 320 / 8 = 40. Height and rows fit the same
  // way: 30 * 16 = 480 in mode 12, 25 * 16 = 400 in mode 0 and 25 * 8 = 200 in the others.
  columns_ = (info_.width >= 640) ? 80 : 40;
  cell_height_ = (mode == 0 || mode == 12) ? 16 : 8;
  rows_ = (mode == 12) ? 30 : 25;
  // The old pages are dropped, contents included. Text pages get no pixels, which is why pixel
  // access has to be guarded by info_.text.
  pages_.assign(static_cast<size_t>(info_.pages), Page{});
  for (Page& p : pages_) {
    if (!info_.text) p.pixels.assign(static_cast<size_t>(info_.width) * info_.height, 0);
  }
  active_page_ = 0;
  visible_page_ = 0;
  foreground_ = info_.default_text_colour;
  background_ = 0;
  DefaultPalette();
  // Comes after the colours are set, because the blank cells take their attribute from
  // CellAttribute().
  for (Page& p : pages_) p.ResetCells(rows_, columns_, CellAttribute());
  MapFrameBuffer();
  ++changes_;
}

void Screen::MapFrameBuffer() {
  // Removing the old window first means that leaving mode 13 leaves no window behind and entering
  // it again does not map twice.
  memory_.Unmap(kFrameBuffer);
  if (info_.mode != 13) return;
  // In mode 13 the frame buffer at A000:0000 holds one byte a pixel, row by row.
  memory_.Map(
      kFrameBuffer, kFrameBuffer + 0x10000,
      [this](uint32_t offset) -> uint8_t {
        // The page is looked up at each access, since ApplyMode replaces the pages. The window has
        // 65536 bytes but the picture 320 * 200 = 64000, so offsets from 64000 up read as 0 and
        // writes there are dropped.
        const Page& p = pages_[0];
        return offset < p.pixels.size() ? p.pixels[offset] : 0;
      },
      [this](uint32_t offset, uint8_t value) {
        Page& p = pages_[0];
        if (offset < p.pixels.size()) {
          p.pixels[offset] = value;
          ++changes_;
        }
      });
}

// Mode 12 fills its 480 lines with either 30 rows of 16 or 60 rows of 8. A real change blanks the
// pixels and cells of all pages, as the cell layout depends on the row count; asking for the
// current count leaves them untouched.
void Screen::SetTextRows(int rows) {
  const bool allowed = (info_.mode == 12) ? (rows == 30 || rows == 60) : rows == 25;
  if (!allowed) Fail(ErrorCode::kIllegalFunctionCall);
  if (rows == rows_) return;
  rows_ = rows;
  cell_height_ = (info_.mode == 12 && rows == 30) ? 16 : 8;
  for (Page& p : pages_) {
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    p.ResetCells(rows_, columns_, CellAttribute());
  }
  ++changes_;
}

void Screen::SetPages(int active_page, int visible_page) {
  if (active_page < 0 || active_page >= info_.pages || visible_page < 0 || visible_page >= info_.pages) {
    Fail(ErrorCode::kIllegalFunctionCall);
  }
  active_page_ = active_page;
  // Drawing to another page does not alter what is shown, so a new active page alone is not
  // counted as a change.
  if (visible_page_ != visible_page) ++changes_;
  visible_page_ = visible_page;
}

void Screen::CopyPage(int from_page, int to_page) {
  if (from_page < 0 || from_page >= info_.pages || to_page < 0 || to_page >= info_.pages) {
    Fail(ErrorCode::kIllegalFunctionCall);
  }
  // Billed even when a page is copied to itself. Text pages have no pixels, so there the copy
  // costs just the call.
  Charge(pages_[static_cast<size_t>(from_page)].pixels.size());
  if (from_page == to_page) return;
  Page& to = pages_[static_cast<size_t>(to_page)];
  const Page& from = pages_[static_cast<size_t>(from_page)];
  // A page copy moves the picture and the characters, not the text cursor.
  to.pixels = from.pixels;
  to.cells = from.cells;
  to.attributes = from.attributes;
  if (to_page == visible_page_) ++changes_;
}

// --- Colours ---

void Screen::DefaultPalette() { dac_ = DefaultVgaPalette(); }

void Screen::ResetPalette() {
  DefaultPalette();
  ++changes_;
}

void Screen::SetColour(int foreground) {
  // Text mode takes 0 to 31, twice its 16 colours; Render draws with the low four bits of the
  // attribute.
  const int limit = info_.text ? 32 : info_.colours;
  if (foreground < 0 || foreground >= limit) Fail(ErrorCode::kIllegalFunctionCall);
  foreground_ = foreground;
}

void Screen::SetColours(int foreground, int background) {
  SetColour(foreground);
  const int limit = info_.text ? 16 : 1;
  if (background < 0 || background >= limit) Fail(ErrorCode::kIllegalFunctionCall);
  // Text backgrounds 8 to 15 fold onto 0 to 7, so 9 becomes 1; graphics modes accept just 0.
  background_ = background & 7;
}

// The value packs red in the low byte, then green, then blue, each 0 to 63: 0x3F0000 is full blue.
// The attribute is checked even when the value is -1.
void Screen::SetPalette(int attribute, int32_t vga_value) {
  const int attributes = info_.text ? 16 : std::min(info_.colours, 256);
  if (attribute < 0 || attribute >= attributes) Fail(ErrorCode::kIllegalFunctionCall);
  if (vga_value == -1) return;  // -1 leaves the attribute as it is
  const int32_t r = vga_value & 0xFF;
  const int32_t g = (vga_value >> 8) & 0xFF;
  const int32_t b = (vga_value >> 16) & 0xFF;
  // The upper bound alone is not enough: 0x000040 lies below 0x3F3F3F but has red 64, which the
  // component test catches.
  if (vga_value < 0 || vga_value > 0x3F3F3F || r > 63 || g > 63 || b > 63) Fail(ErrorCode::kIllegalFunctionCall);
  SetDac(attribute, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void Screen::SetDac(int index, uint8_t red, uint8_t green, uint8_t blue) {
  // Wraps instead of failing: index 256 is entry 0, and a component of 64 becomes 0.
  dac_[static_cast<size_t>(index & 0xFF)] = {static_cast<uint8_t>(red & 0x3F), static_cast<uint8_t>(green & 0x3F),
                                             static_cast<uint8_t>(blue & 0x3F)};
  ++changes_;
}

std::array<uint8_t, 3> Screen::Dac(int index) const { return dac_[static_cast<size_t>(index & 0xFF)]; }

int Screen::ResolveColour(std::optional<int> colour) const {
  const int c = colour.value_or(foreground_);
  // The mask works as a remainder because the colour counts are powers of two (2, 16, 256). With
  // 16 colours, 17 becomes 1 and -1 becomes 15.
  return c & (info_.colours - 1);
}

// --- Pixels ---

void Screen::SetPixel(int x, int y, int colour) {
  // Points off the screen are skipped silently. Text pages have no pixels, so callers must rule
  // out text mode first; cost and change count are left to them too.
  if (x < 0 || y < 0 || x >= info_.width || y >= info_.height) return;
  active().pixels[static_cast<size_t>(y) * info_.width + x] = static_cast<uint8_t>(colour);
}

void Screen::PSet(int x, int y, std::optional<int> colour) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  Charge(1);
  SetPixel(x, y, ResolveColour(colour));
  ++changes_;
}

int Screen::Point(int x, int y) const {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  clock_.ChargeNs(cost::kDrawCallNs);
  // Off the screen the answer is -1, which no stored colour index can equal.
  if (x < 0 || y < 0 || x >= info_.width || y >= info_.height) return -1;
  return active().pixels[static_cast<size_t>(y) * info_.width + x];
}

void Screen::HLineClipped(int x1, int x2, int y, int colour) {
  if (y < 0 || y >= info_.height) return;
  if (x1 > x2) std::swap(x1, x2);
  // Clipping relies on the ends being in order. A span wholly to the left, such as -5 to -2,
  // becomes 0 to -2 and is dropped by the test below.
  x1 = std::max(x1, 0);
  x2 = std::min(x2, info_.width - 1);
  if (x1 > x2) return;
  auto row = active().pixels.begin() + static_cast<ptrdiff_t>(y) * info_.width;
  std::fill(row + x1, row + x2 + 1, static_cast<uint8_t>(colour));
}

void Screen::FillBox(int x1, int y1, int x2, int y2, std::optional<int> colour) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  const int c = ResolveColour(colour);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 > x2) std::swap(x1, x2);
  // The box is clipped here as well so that just the visible pixels are billed: (-10, -10) to (9,
  // 9) costs 10 * 10 = 100 pixels, and a box wholly outside costs the call alone.
  const int top = std::max(y1, 0);
  const int bottom = std::min(y2, info_.height - 1);
  const int left = std::max(x1, 0);
  const int right = std::min(x2, info_.width - 1);
  uint64_t pixels = 0;
  for (int y = top; y <= bottom; ++y) HLineClipped(left, right, y, c);
  if (top <= bottom && left <= right) pixels = static_cast<uint64_t>(bottom - top + 1) * (right - left + 1);
  Charge(pixels);
  ++changes_;
}

// --- Text cells ---

void Screen::Clear() {
  Page& p = active();
  // Pixels go to colour 0, on the active page alone.
  std::fill(p.pixels.begin(), p.pixels.end(), 0);
  p.ResetCells(rows_, columns_, CellAttribute());
  Charge(p.pixels.size());
  ++changes_;
}

int Screen::cursor_row() const { return active().cursor.row; }
int Screen::cursor_column() const { return active().cursor.column; }
bool Screen::wrap_pending() const { return active().cursor.wrap_pending; }

void Screen::Locate(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) Fail(ErrorCode::kIllegalFunctionCall);
  TextCursor& c = active().cursor;
  c.row = row;
  c.column = column;
  // An explicit position cancels a wrap still owed from the last column; otherwise the next
  // character would jump to the following line.
  c.wrap_pending = false;
  ++changes_;
}

void Screen::DrawGlyph(int row, int column, uint8_t code) {
  const uint8_t* glyph = (cell_height_ == 16) ? &kFont8x16[code * 16] : &kFont8x8[code * 8];
  // Rows and columns count from 1, so cell (1, 1) starts at pixel (0, 0).
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * cell_height_;
  const uint8_t fg = static_cast<uint8_t>(foreground_ & (info_.colours - 1));
  Page& p = active();
  for (int gy = 0; gy < cell_height_; ++gy) {
    const int y = y0 + gy;
    if (y >= info_.height) break;
    uint8_t* out = &p.pixels[static_cast<size_t>(y) * info_.width + x0];
    const uint8_t bits = glyph[gy];
    // Each character paints its whole cell: the glyph in the text colour, the rest in 0.
    for (int gx = 0; gx < 8; ++gx) out[gx] = (bits & (0x80 >> gx)) ? fg : 0;
  }
}

void Screen::WriteChar(uint8_t code) {
  TextCursor& c = active().cursor;
  // The wrap is put off until another character arrives, so filling the bottom right cell does not
  // scroll by itself. It must happen before the cell index is worked out, since LineEnd moves the
  // cursor.
  if (c.wrap_pending) LineEnd();
  Page& p = active();
  const size_t cell = static_cast<size_t>(c.row - 1) * columns_ + (c.column - 1);
  p.cells[cell] = code;
  p.attributes[cell] = CellAttribute();
  if (!info_.text) DrawGlyph(c.row, c.column, code);
  Charge(info_.text ? 0 : 8 * static_cast<uint64_t>(cell_height_));
  if (c.column < columns_) {
    ++c.column;
  } else {
    // The cursor stays on the last column; the flag tells this state from a cursor merely placed
    // there.
    c.wrap_pending = true;
  }
  ++changes_;
}

void Screen::LineEnd() {
  TextCursor& c = active().cursor;
  c.wrap_pending = false;
  c.column = 1;
  if (c.row < rows_) {
    ++c.row;
  } else {
    // On the last row the cursor keeps its row and the text moves up beneath it.
    ScrollUp();
  }
  ++changes_;
}

void Screen::ScrollUp() {
  Page& p = active();
  // The cells move up one row; the new bottom row is blank in the current colours.
  std::move(p.cells.begin() + columns_, p.cells.end(), p.cells.begin());
  std::move(p.attributes.begin() + columns_, p.attributes.end(), p.attributes.begin());
  std::fill(p.cells.end() - columns_, p.cells.end(), static_cast<uint8_t>(' '));
  std::fill(p.attributes.end() - columns_, p.attributes.end(), CellAttribute());
  if (!info_.text) {
    // In graphics modes the picture scrolls by one text row.
    const size_t shift = static_cast<size_t>(cell_height_) * info_.width;
    // In mode 13 the shift is 8 * 320 = 2560 bytes and the text area 25 * 2560 = 64000, the whole
    // picture. The move goes towards lower addresses, so the overlapping ranges copy correctly
    // from the front.
    const size_t used = static_cast<size_t>(rows_) * shift;
    const size_t limit = std::min(used, p.pixels.size());
    std::move(p.pixels.begin() + static_cast<ptrdiff_t>(shift), p.pixels.begin() + static_cast<ptrdiff_t>(limit),
              p.pixels.begin());
    std::fill(p.pixels.begin() + static_cast<ptrdiff_t>(limit - shift), p.pixels.begin() + static_cast<ptrdiff_t>(limit), 0);
    Charge(limit);
  }
}

uint8_t Screen::CellChar(int row, int column) const { return CellChar(active_page_, row, column); }

uint8_t Screen::CellChar(int page, int row, int column) const {
  // A position outside the page reads as a blank instead of failing.
  if (page < 0 || page >= info_.pages || row < 1 || row > rows_ || column < 1 || column > columns_) return ' ';
  return pages_[static_cast<size_t>(page)].cells[static_cast<size_t>(row - 1) * columns_ + (column - 1)];
}

// In thousandths of a hertz: 60 Hz for the 480-line mode, 70 Hz for the rest.
uint32_t Screen::refresh_mhz() const { return info_.mode == 12 ? 60000 : 70000; }

// --- The picture ---

Frame Screen::Render() const {
  Frame f;
  f.width = info_.width;
  f.height = info_.height;
  for (int i = 0; i < 256; ++i) {
    const auto& c = dac_[static_cast<size_t>(i)];
    // Six bits a component become eight, full scale at 63.
    auto eight = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    // Packed as 0xRRGGBB. Repeating the top two bits at the bottom stretches the range: 63 gives
    // 252 + 3 = 255, and 42 gives 168 + 2 = 170.
    f.rgb[static_cast<size_t>(i)] = (eight(c[0]) << 16) | (eight(c[1]) << 8) | eight(c[2]);
  }
  const Page& p = pages_[static_cast<size_t>(visible_page_)];
  if (!info_.text) {
    // Pixels stay colour indices and the palette travels with them in the frame. The text cursor
    // is not drawn in graphics modes.
    f.pixels = p.pixels;
    if (info_.mode == 2) {
      // Mode 2 shows its colour 1 in white.
      f.rgb[1] = f.rgb[15];
    }
    return f;
  }
  f.pixels.assign(static_cast<size_t>(f.width) * f.height, 0);
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const size_t cell = static_cast<size_t>(row - 1) * columns_ + (column - 1);
      const uint8_t code = p.cells[cell];
      const uint8_t attr = p.attributes[cell];
      const uint8_t fg = attr & 0x0F;
      // Colour sits in bits 0 to 3 and background in bits 5 to 7; bit 4 is not drawn. 0x27 is
      // colour 7 on background 1.
      const uint8_t bg = (attr >> 5) & 0x07;
      // Uses the visible page's own cursor, which may differ from the active page's. With a wrap
      // pending it shows on the last column.
      const bool cursor_here = cursor_visible_ && row == p.cursor.row && column == p.cursor.column;
      for (int gy = 0; gy < 16; ++gy) {
        uint8_t bits = kFont8x16[code * 16 + gy];
        // The text cursor is the bottom two scan lines of its cell.
        if (cursor_here && gy >= 14) bits = 0xFF;
        uint8_t* out = &f.pixels[static_cast<size_t>((row - 1) * 16 + gy) * f.width + (column - 1) * 8];
        for (int gx = 0; gx < 8; ++gx) out[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
  return f;
}

}  // namespace platform
