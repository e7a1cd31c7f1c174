#pragma once
// The platform's line editor: one line of at most 255 characters typed at the text
// cursor, echoed in the current text colour in every screen mode, with a cursor that is
// drawn while a key is awaited and removed again without a trace.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class Console;
class Keyboard;
class Screen;

class LineEditor {
 public:
  static constexpr size_t kMaxLength = 255;

  // An editor that types at the console's text cursor.
  explicit LineEditor(Console& console);

  // Edits until Enter and returns the line; the text cursor is left just after it.
  std::string Run();

 private:
  struct CellPosition {
    int row = 1;
    int column = 1;
  };

  // Where character `index` of the line stands on the screen.
  CellPosition PositionOf(size_t index) const;
  // Scrolls the screen until `index`'s row is on it; returns its position.
  CellPosition Reveal(size_t index);
  void PutCell(size_t index, uint8_t code);
  // Redraws the line from `index` to its end and blanks the cells it no longer covers.
  void RedrawFrom(size_t index);

  void DrawCursor();
  void RemoveCursor();
  // XORs the cursor shape into the cell's pixels (graphics modes).
  void FlipCursorPixels(CellPosition at, bool insert_shape);

  void Type(uint8_t code);
  void InsertBlanks(size_t count);
  void Backspace();
  void Delete();
  void MoveRight();
  void WordLeft();
  void WordRight();
  void Tab();
  void Clear();
  void Finish();

  Console& console_;
  Screen& screen_;
  Keyboard& keyboard_;
  std::string text_;
  size_t cursor_ = 0;      // index of the character under the cursor
  size_t shown_ = 0;       // cells of the line that hold drawn characters
  bool insert_ = false;    // the editor starts in overwrite mode
  int start_row_ = 1;      // screen position of the line's first character
  int start_column_ = 1;
  bool cursor_drawn_ = false;
  CellPosition cursor_cell_;
  bool cursor_insert_shape_ = false;
  bool text_cursor_was_visible_ = false;
};

}  // namespace platform
