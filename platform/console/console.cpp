/*
 * Puts text on the screen and copies it to the transcript tap. Print decides whether an item moves
 * to the next row and leaves its characters to Echo; NextZone and Spaces send their blanks through
 * Print. Echo and NewLine run the output hook before they touch the screen.
 */
#include "platform/console/console.h"

#include "platform/input/keyboard.h"
#include "platform/machine/clock.h"
#include "platform/sound/speaker.h"
#include "platform/video/screen.h"

namespace platform {

Console::Console(Clock& clock, Screen& screen, Keyboard& keyboard, Speaker& speaker)
    : clock_(clock), screen_(screen), keyboard_(keyboard), speaker_(speaker) {}

void Console::Print(std::string_view item) {
  // An empty item prints nothing and moves nothing.
  if (item.empty()) return;
  // With 80 columns and the cursor in column 71, 10 columns are left, so an 11-character item
  // moves down.
  const int left = screen_.text_columns() - screen_.cursor_column() + 1;
  const bool at_row_start = screen_.cursor_column() == 1 && !screen_.wrap_pending();
  if (!at_row_start && (screen_.wrap_pending() || static_cast<int>(item.size()) > left)) {
    // The item does not fit on what is left of the row: it starts on the next one.
    NewLine();
  }
  Echo(item);
}

void Console::PrintLine(std::string_view item) {
  Print(item);
  NewLine();
}

void Console::NewLine() {
  if (before_output_) before_output_();
  screen_.LineEnd();
  if (tap_) tap_("\n");
}

void Console::Echo(std::string_view text) {
  if (before_output_ && !text.empty()) before_output_();
  for (char c : text) screen_.WriteChar(static_cast<uint8_t>(c));
  if (tap_ && !text.empty()) tap_(text);
}

void Console::NextZone() {
  const int column = screen_.wrap_pending() ? screen_.text_columns() + 1 : screen_.cursor_column();
  // Zones start at columns 1, 15, 29 and so on: column 14 gives 15, column 15 gives 29. On 80
  // columns, column 71 gives 85, which ends the line instead.
  const int next = ((column - 1) / 14 + 1) * 14 + 1;
  if (next > screen_.text_columns()) {
    NewLine();
    return;
  }
  Print(std::string(static_cast<size_t>(next - column), ' '));
}

void Console::Spaces(int count) {
  if (count > 0) Print(std::string(static_cast<size_t>(count), ' '));
}

void Console::Sleep(std::optional<double> seconds) {
  if (!seconds) {
    keyboard_.WaitForKeyUntil(std::nullopt);
    return;
  }
  if (*seconds <= 0.0) return;
  // The added 0.5 rounds to the nearest microsecond.
  const auto wait_us = static_cast<uint64_t>(*seconds * 1e6 + 0.5);
  keyboard_.WaitForKeyUntil(clock_.now_us() + wait_us);
}

void Console::Bell() {
  ++bells_;
  speaker_.Beep();
}

}  // namespace platform
