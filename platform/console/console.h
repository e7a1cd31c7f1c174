#pragma once
// The text console: printing items and lines at the text cursor of the screen, in the
// current colour, in every mode; prompted line input with the platform's line editor.
// Everything printed is also passed to the transcript tap (code page 437 bytes, '\n'
// for each line end).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Clock;
class Keyboard;
class Screen;
class Speaker;

// The kinds of field a prompted input reads.
enum class FieldKind : uint8_t {
  kText,     // a text: blanks around it dropped, a double-quoted text taken between the quotes
  kInteger,  // signed 16-bit
  kLong,     // signed 32-bit
  kSingle,   // IEEE single
  kDouble,   // IEEE double
};
using FieldValue = std::variant<std::string, int16_t, int32_t, float, double>;

class Console {
 public:
  Console(Clock& clock, Screen& screen, Keyboard& keyboard, Speaker& speaker);

  // --- Output ---
  // Prints one item: when it does not fit in the columns left on the row and the cursor
  // is not in column 1, it starts on the next row; then its characters, wrapping at the
  // row's end. No line end.
  void Print(std::string_view item);
  // Prints an item (possibly empty) and ends the line.
  void PrintLine(std::string_view item = {});
  // Ends the line: column 1 of the next row, scrolling at the bottom of the screen.
  void NewLine();
  // Prints characters one by one without the item rule (the line editor's echo).
  void Echo(std::string_view text);
  // Moves the cursor to the next print zone of 14 columns (PRINT's comma).
  void NextZone();
  // Prints `count` blanks as one item (SPC).
  void Spaces(int count);

  // --- Input (line editor: line_editor.cpp; fields: input.cpp) ---
  // Prompted input of one or more fields: the prompt, "? " when `question_mark`, one
  // line from the line editor, a line end; a malformed number or a comma too many gives
  // a line end, "Redo from start", a line end and the whole input again.
  std::vector<FieldValue> Input(std::string_view prompt, bool question_mark,
                                std::span<const FieldKind> fields);
  // One text field (INPUT a$).
  std::string InputText(std::string_view prompt, bool question_mark = true);
  // One numeric field of each kind.
  int16_t InputInteger(std::string_view prompt, bool question_mark = true);
  int32_t InputLong(std::string_view prompt, bool question_mark = true);
  float InputSingle(std::string_view prompt, bool question_mark = true);
  double InputDouble(std::string_view prompt, bool question_mark = true);
  // Whole-line input: the prompt, then the line as typed (no "? "), then a line end.
  std::string LineInput(std::string_view prompt = {});
  // The line editor alone: echoes at the cursor in the current colour and returns the
  // line when Enter ends it (no line end printed). The transcript receives the finished
  // line, not the keys that made it.
  std::string EditLine();

  // --- Waits and the bell ---
  // The timed wait: `seconds` seconds or until a key is pressed, the key left in the
  // buffer; with no time it waits for a key; a key already waiting ends it at once, and a
  // time of 0 or less returns at once. Ctrl-Break ends the program.
  void Sleep(std::optional<double> seconds = std::nullopt);
  // Sounds the console bell (the speaker's beep) and counts it.
  void Bell();
  // How many times the console has sounded the bell.
  uint64_t bells() const { return bells_; }

  // --- Transcript ---
  using Tap = std::function<void(std::string_view cp437_text)>;
  // Receives every character printed; line ends arrive as "\n".
  void SetTap(Tap tap) { tap_ = std::move(tap); }
  // Passes text to the tap without printing it (the line editor's finished line).
  void ToTranscript(std::string_view text) {
    if (tap_) tap_(text);
  }
  // Runs `hook` before anything else is printed or a line is ended (the line editor
  // removes its cursor so that the Ctrl-Break report leaves none on the line); nullptr
  // clears it.
  void SetBeforeOutput(std::function<void()> hook) { before_output_ = std::move(hook); }

  Screen& screen() { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  Clock& clock() { return clock_; }

 private:
  Clock& clock_;
  Screen& screen_;
  Keyboard& keyboard_;
  Speaker& speaker_;
  Tap tap_;
  std::function<void()> before_output_;
  uint64_t bells_ = 0;
};

}  // namespace platform
