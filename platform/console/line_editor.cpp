#include "platform/console/line_editor.h"

#include <algorithm>
#include <functional>

#include "platform/console/console.h"
#include "platform/input/keyboard.h"
#include "platform/video/screen.h"

namespace platform {

LineEditor::LineEditor(Console& console)
    : console_(console), screen_(console.screen()), keyboard_(console.keyboard()) {}

namespace {

// Keeps the console's output hook set for one edit, however the edit ends (Ctrl-Break
// unwinds through the editor).
class BeforeOutputScope {
 public:
  BeforeOutputScope(Console& console, std::function<void()> hook) : console_(console) {
    console_.SetBeforeOutput(std::move(hook));
  }
  ~BeforeOutputScope() { console_.SetBeforeOutput(nullptr); }
  BeforeOutputScope(const BeforeOutputScope&) = delete;
  BeforeOutputScope& operator=(const BeforeOutputScope&) = delete;

 private:
  Console& console_;
};

}  // namespace

LineEditor::CellPosition LineEditor::PositionOf(size_t index) const {
  const int columns = screen_.text_columns();
  const int linear = start_column_ - 1 + static_cast<int>(index);
  return {start_row_ + linear / columns, linear % columns + 1};
}

LineEditor::CellPosition LineEditor::Reveal(size_t index) {
  CellPosition at = PositionOf(index);
  while (at.row > screen_.text_rows()) {
    // A line that grows past the bottom row scrolls the screen up, itself included.
    screen_.Locate(screen_.text_rows(), 1);
    screen_.LineEnd();
    --start_row_;
    at = PositionOf(index);
  }
  return at;
}

void LineEditor::PutCell(size_t index, uint8_t code) {
  const CellPosition at = Reveal(index);
  if (at.row < 1) return;  // scrolled off the top
  screen_.Locate(at.row, at.column);
  screen_.WriteChar(code);
}

void LineEditor::RedrawFrom(size_t index) {
  for (size_t i = index; i < text_.size(); ++i) PutCell(i, static_cast<uint8_t>(text_[i]));
  for (size_t i = std::max(index, text_.size()); i < shown_; ++i) PutCell(i, ' ');
  shown_ = text_.size();
}

void LineEditor::FlipCursorPixels(CellPosition at, bool insert_shape) {
  const int cell_height = screen_.height() / screen_.text_rows();
  const int x0 = (at.column - 1) * 8;
  const int bottom = at.row * cell_height - 1;
  // Overwrite mode shows a line under the character, insert mode the lower half of the cell.
  const int top = insert_shape ? bottom - cell_height / 2 + 1 : bottom - 1;
  const int colour = screen_.colour() & (screen_.info().colours - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = x0; x < x0 + 8; ++x) {
      const int under = screen_.Point(x, y);
      if (under >= 0) screen_.PSet(x, y, under ^ colour);
    }
  }
}

void LineEditor::DrawCursor() {
  const CellPosition at = Reveal(cursor_);
  screen_.Locate(at.row, at.column);
  if (screen_.info().text) {
    screen_.ShowCursor(true);
  } else {
    FlipCursorPixels(at, insert_);
    cursor_drawn_ = true;
    cursor_cell_ = at;
    cursor_insert_shape_ = insert_;
  }
}

void LineEditor::RemoveCursor() {
  if (!cursor_drawn_) return;
  // The same XOR again restores the cell exactly.
  FlipCursorPixels(cursor_cell_, cursor_insert_shape_);
  cursor_drawn_ = false;
}

void LineEditor::Type(uint8_t code) {
  if (insert_ || cursor_ == text_.size()) {
    if (text_.size() >= kMaxLength) {
      console_.Bell();  // the 256th character
      return;
    }
    text_.insert(cursor_, 1, static_cast<char>(code));
    RedrawFrom(cursor_);
  } else {
    text_[cursor_] = static_cast<char>(code);
    PutCell(cursor_, code);
  }
  ++cursor_;
}

void LineEditor::InsertBlanks(size_t count) {
  text_.insert(cursor_, count, ' ');
  RedrawFrom(cursor_);
  cursor_ += count;
}

void LineEditor::Backspace() {
  if (cursor_ == 0) return;
  --cursor_;
  text_.erase(cursor_, 1);
  RedrawFrom(cursor_);
}

void LineEditor::Delete() {
  if (cursor_ >= text_.size()) return;
  text_.erase(cursor_, 1);
  RedrawFrom(cursor_);
}

void LineEditor::MoveRight() {
  if (cursor_ < text_.size()) {
    ++cursor_;
    return;
  }
  // Right at the end of the line adds a blank.
  if (text_.size() >= kMaxLength) {
    console_.Bell();
    return;
  }
  InsertBlanks(1);
}

void LineEditor::WordLeft() {
  // To the start of the word before the cursor, passing the blanks in between.
  while (cursor_ > 0 && text_[cursor_ - 1] == ' ') --cursor_;
  while (cursor_ > 0 && text_[cursor_ - 1] != ' ') --cursor_;
}

void LineEditor::WordRight() {
  // To the start of the next word: past the rest of this one and the blanks after it.
  while (cursor_ < text_.size() && text_[cursor_] != ' ') ++cursor_;
  while (cursor_ < text_.size() && text_[cursor_] == ' ') ++cursor_;
}

void LineEditor::Tab() {
  // Tab stops stand every 8 screen columns (columns 9, 17, ...).
  const int column = PositionOf(cursor_).column;
  const auto wanted = static_cast<size_t>(((column - 1) / 8 + 1) * 8 + 1 - column);
  const size_t room = kMaxLength - text_.size();
  if (room == 0) {
    console_.Bell();
    return;
  }
  InsertBlanks(std::min(wanted, room));
}

void LineEditor::Clear() {
  text_.clear();
  cursor_ = 0;
  RedrawFrom(0);
}

void LineEditor::Finish() {
  // The cursor is left just after the line, as printing it would have left it: after a
  // line that fills its last row exactly, the next character wraps.
  if (!text_.empty() && PositionOf(text_.size()).column == 1) {
    PutCell(text_.size() - 1, static_cast<uint8_t>(text_.back()));
  } else {
    const CellPosition end = Reveal(text_.size());
    screen_.Locate(end.row, end.column);
  }
}

std::string LineEditor::Run() {
  if (screen_.wrap_pending()) {
    // The cursor stands past the end of a full row: the line begins on the next one.
    screen_.LineEnd();
  }
  start_row_ = screen_.cursor_row();
  start_column_ = screen_.cursor_column();
  text_cursor_was_visible_ = screen_.cursor_visible();
  // Whatever is printed while a key is awaited (the Ctrl-Break report) finds the cursor
  // gone from the line.
  const BeforeOutputScope scope(console_, [this] { RemoveCursor(); });

  for (;;) {
    DrawCursor();
    const KeyCode key = keyboard_.ReadKey();
    RemoveCursor();
    if (!IsExtended(key)) {
      const auto character = static_cast<uint8_t>(key[0]);
      if (character == code::kEnter) break;
      switch (character) {
        case code::kBackspace:
          Backspace();
          break;
        case code::kTab:
          Tab();
          break;
        case code::kEscape:
          Clear();
          break;
        default:
          // Other control characters (and Ctrl-Backspace) are not typed.
          if (character >= code::kSpace && character != code::kCtrlBackspace) Type(character);
          break;
      }
      continue;
    }
    switch (static_cast<uint8_t>(key[1])) {
      case scan::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case scan::kRight:
        MoveRight();
        break;
      case scan::kHome:
        cursor_ = 0;
        break;
      case scan::kEnd:
        cursor_ = text_.size();
        break;
      case scan::kCtrlLeft:
        WordLeft();
        break;
      case scan::kCtrlRight:
        WordRight();
        break;
      case scan::kInsert:
        insert_ = !insert_;
        break;
      case scan::kDelete:
        Delete();
        break;
      case scan::kUp:
      case scan::kDown:
      case scan::kPageUp:
      case scan::kPageDown:
        console_.Bell();
        break;
      default:
        break;  // function keys and the rest do nothing
    }
  }
  Finish();
  screen_.ShowCursor(text_cursor_was_visible_);
  // The transcript gets the finished line, not the keys that made it.
  console_.ToTranscript(text_);
  return text_;
}

}  // namespace platform
