// The masked one-line entry field in which the players type their names.
#include "moxu2/moxu2.h"
#include "platform/console/strings.h"

namespace moxu2 {

namespace {

constexpr char kBlockCursor = static_cast<char>(219);
constexpr char kHiddenChar = static_cast<char>(254);

// A mask letter counts in either case, except C, which counts only as a capital.
bool MaskHas(std::string_view mask, char letter) {
  // Only the mask's own letters may be small: "n" matches N, while "c" does not match C. The full
  // stop must match exactly.
  for (char c : mask) {
    if (c == letter) return true;
    if (letter != 'C' && letter >= 'A' && letter <= 'Z' && c == letter - 'A' + 'a') return true;
  }
  return false;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Counts the characters that matter for the minimum and the maximum: leading blanks and zeros are
// skipped, and a full stop is taken off. "007.5" gives 5 - 2 - 1 = 2. The skipping stops at a full
// stop, so the result does not fall below 0.
int SignificantLength(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '0')) ++first;
  int length = static_cast<int>(text.size() - first);
  if (text.find('.') != std::string_view::npos) --length;
  return length;
}

void Moxu2::LineEdit(std::string& destination, int minimum, int maximum, std::string_view mask) {
  platform::Screen& screen = m_.screen();
  platform::Console& console = m_.console();
  platform::Keyboard& keyboard = m_.keyboard();
  const bool capitals = MaskHas(mask, 'C');
  const bool full_stop = MaskHas(mask, '.');
  const bool digits = MaskHas(mask, 'N');
  const bool blanks = MaskHas(mask, 'S');
  const bool letters = MaskHas(mask, 'X');
  const bool yes_no = MaskHas(mask, 'Y');
  const bool escape_ends = MaskHas(mask, 'E');
  const bool hidden = MaskHas(mask, 'P');
  const bool auto_end = MaskHas(mask, 'A');
  const bool justify = MaskHas(mask, 'J');
  const std::string empty_field(static_cast<size_t>(maximum > 0 ? maximum : 0), ' ');

  // What the field shows of the text: itself, or a square for each character.
  auto shown = [&](const std::string& text) {
    return hidden ? std::string(text.size(), kHiddenChar) : text;
  };

  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  destination.clear();
  console.Print(std::string(1, kBlockCursor));
  console.Print(empty_field);

  int field_width = 0;
  bool ending = false;
  while (!ending) {
    platform::KeyCode key;
    do {
      key = keyboard.Poll();
    } while (key.empty());
    if (capitals) key = platform::UpperCase(key);
    // The length before the key is compared with the length after it, to tell whether the key had
    // an effect.
    size_t old_length = destination.size();

    bool admitted = false;
    if (key.size() == 1) {
      const char k = key[0];
      admitted = (full_stop && k == '.' && destination.find('.') == std::string::npos) ||
                 (digits && k >= '0' && k <= '9') || (blanks && k == ' ') || (letters && IsLetter(k)) ||
                 (yes_no && (k == 'Y' || k == 'y' || k == 'N' || k == 'n'));
    }
    if (admitted) {
      destination += key;
      // A full stop does not use up a place: with a maximum of 4, "12.34" fits with its five
      // characters.
      field_width = maximum + (destination.find('.') != std::string::npos ? 1 : 0);
      // A key typed into a full field is dropped again.
      if (static_cast<int>(destination.size()) > field_width) {
        destination.resize(static_cast<size_t>(field_width > 0 ? field_width : 0));
      }
    }
    if (key == keys::kBackspace && !destination.empty()) destination.pop_back();
    const int significant = SignificantLength(destination);
    if (key == keys::kEnter && significant >= minimum) {
      ending = true;
      // Enter leaves the text alone, so the old length is made to differ; otherwise an accepted
      // Enter would beep like a refused key.
      old_length = destination.size() + 1;
    }
    if (key == keys::kEscape) {
      screen.Locate(row, column);
      console.Print(std::string(1, kBlockCursor));
      console.Print(empty_field);
      destination.clear();
      // With E in the mask, Escape leaves at once with an empty text, before the justifying.
      // Without it the entry starts again.
      if (escape_ends) return;
    }
    // An unchanged length means a refused key, a full field, Backspace or Escape in an empty
    // field, or Enter before the minimum is reached.
    if (destination.size() == old_length) {
      m_.speaker().Beep();
    } else {
      screen.Locate(row, column);
      console.Print(shown(destination));
      console.Print(std::string(1, kBlockCursor));
      // The blank erases a cursor block left one cell further right by a deletion.
      console.Print(" ");
    }
    if (auto_end && significant == maximum) ending = true;
  }

  if (justify) {
    size_t zeros = 0;
    while (zeros < destination.size() && destination[zeros] == '0') ++zeros;
    destination.erase(0, zeros);
    // Pads on the left to the field width: with a width of 4, "0071" loses its zeros and becomes
    // two blanks and "71". If no character was ever admitted the width is still 0 and the text
    // stays empty.
    const std::string padded = std::string(static_cast<size_t>(field_width), ' ') + destination;
    destination = padded.substr(padded.size() - static_cast<size_t>(field_width));
  }
  screen.Locate(row, column);
  console.Print(shown(destination));
  // Wipes the block cursor that stood behind the text.
  console.Print(" ");
}

}  // namespace moxu2
