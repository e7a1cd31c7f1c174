#pragma once
// The keys as a program reads them, by name. Every program, the platform's own readers
// (line editor, command interpreter) and the host's key table speak of keys in these
// words; the PC's key numbers are written here and nowhere else. A program written
// later (the sound player, the bomb game, the animation) compares its keys with these
// names too:
//
//   const platform::KeyCode key = machine.keyboard().Poll();
//   if (key == platform::keys::kEscape) ...      // one character: code 27
//   if (key == platform::keys::kUp) ...          // extended: code 0, then scan code 72
//   if (machine.keyboard().ReadChar() == platform::code::kEnter) ...
//
// A KeyCode is what a keyboard poll yields: an empty string when no key is waiting, one
// character for a key that types one, or two characters for an extended key (arrows,
// function keys, ...): code 0 and then the key's scan code.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using KeyCode = std::string;

// Character codes of the keys that type a control character or a blank.
namespace code {
inline constexpr uint8_t kExtended = 0;  // the first character of an extended key
inline constexpr uint8_t kCtrlC = 3;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlEnter = 10;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kSpace = 32;
inline constexpr uint8_t kCtrlBackspace = 127;
}  // namespace code

// Scan codes: for an extended key the second character of its KeyCode; for the other
// keys the scan code that the keyboard BIOS keeps beside the character.
namespace scan {
// Keys that type a character.
inline constexpr uint8_t kEscape = 1;
inline constexpr uint8_t kBackspace = 14;
inline constexpr uint8_t kTab = 15;
inline constexpr uint8_t kEnter = 28;
inline constexpr uint8_t kSpace = 57;
// The cursor block.
inline constexpr uint8_t kHome = 71;      // "G"
inline constexpr uint8_t kUp = 72;        // "H"
inline constexpr uint8_t kPageUp = 73;    // "I"
inline constexpr uint8_t kLeft = 75;      // "K"
inline constexpr uint8_t kRight = 77;     // "M"
inline constexpr uint8_t kEnd = 79;       // "O"
inline constexpr uint8_t kDown = 80;      // "P"
inline constexpr uint8_t kPageDown = 81;  // "Q"
inline constexpr uint8_t kInsert = 82;    // "R"
inline constexpr uint8_t kDelete = 83;    // "S"
// The function keys: F1 to F10 run on from the first; F11 and F12 from their own.
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kShiftF1 = 84;
inline constexpr uint8_t kShiftF11 = 135;
inline constexpr uint8_t kCtrlF1 = 94;
inline constexpr uint8_t kCtrlF11 = 137;
inline constexpr uint8_t kAltF1 = 104;
inline constexpr uint8_t kAltF11 = 139;
// Ctrl with the cursor block and Tab.
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kCtrlPageDown = 118;
inline constexpr uint8_t kCtrlHome = 119;
inline constexpr uint8_t kCtrlPageUp = 132;
inline constexpr uint8_t kCtrlUp = 141;
inline constexpr uint8_t kCtrlDown = 145;
inline constexpr uint8_t kCtrlInsert = 146;
inline constexpr uint8_t kCtrlDelete = 147;
inline constexpr uint8_t kCtrlTab = 148;
// Alt with the cursor block and Tab; Alt with the top row 1 to 0, - and = runs on from
// Alt+1.
inline constexpr uint8_t kAlt1 = 120;
inline constexpr uint8_t kAltHome = 151;
inline constexpr uint8_t kAltUp = 152;
inline constexpr uint8_t kAltPageUp = 153;
inline constexpr uint8_t kAltLeft = 155;
inline constexpr uint8_t kAltRight = 157;
inline constexpr uint8_t kAltEnd = 159;
inline constexpr uint8_t kAltDown = 160;
inline constexpr uint8_t kAltPageDown = 161;
inline constexpr uint8_t kAltInsert = 162;
inline constexpr uint8_t kAltDelete = 163;
inline constexpr uint8_t kAltTab = 165;

// The scan code of function key Fn (1 to 12) from the codes of F1 and F11 of a prefix.
constexpr uint8_t FunctionKey(int n, uint8_t f1 = kF1, uint8_t f11 = kF11) {
  return static_cast<uint8_t>(n <= 10 ? f1 + n - 1 : f11 + n - 11);
}
}  // namespace scan

namespace detail {
template <uint8_t... Codes>
inline constexpr char kKeyChars[] = {static_cast<char>(Codes)...};
template <uint8_t... Codes>
inline constexpr std::string_view kKeyCode{kKeyChars<Codes...>, sizeof...(Codes)};
}  // namespace detail

// The KeyCodes of the named keys, to compare a poll's result with.
namespace keys {
inline constexpr std::string_view kBackspace = detail::kKeyCode<code::kBackspace>;
inline constexpr std::string_view kTab = detail::kKeyCode<code::kTab>;
inline constexpr std::string_view kEnter = detail::kKeyCode<code::kEnter>;
inline constexpr std::string_view kEscape = detail::kKeyCode<code::kEscape>;
inline constexpr std::string_view kSpace = detail::kKeyCode<code::kSpace>;
inline constexpr std::string_view kUp = detail::kKeyCode<code::kExtended, scan::kUp>;
inline constexpr std::string_view kDown = detail::kKeyCode<code::kExtended, scan::kDown>;
inline constexpr std::string_view kLeft = detail::kKeyCode<code::kExtended, scan::kLeft>;
inline constexpr std::string_view kRight = detail::kKeyCode<code::kExtended, scan::kRight>;
inline constexpr std::string_view kHome = detail::kKeyCode<code::kExtended, scan::kHome>;
inline constexpr std::string_view kEnd = detail::kKeyCode<code::kExtended, scan::kEnd>;
inline constexpr std::string_view kPageUp = detail::kKeyCode<code::kExtended, scan::kPageUp>;
inline constexpr std::string_view kPageDown = detail::kKeyCode<code::kExtended, scan::kPageDown>;
inline constexpr std::string_view kInsert = detail::kKeyCode<code::kExtended, scan::kInsert>;
inline constexpr std::string_view kDelete = detail::kKeyCode<code::kExtended, scan::kDelete>;
inline constexpr std::string_view kCtrlLeft = detail::kKeyCode<code::kExtended, scan::kCtrlLeft>;
inline constexpr std::string_view kCtrlRight = detail::kKeyCode<code::kExtended, scan::kCtrlRight>;
}  // namespace keys

// The KeyCode of one character, and of the extended key with this scan code.
inline KeyCode CharacterKeyCode(uint8_t character) { return KeyCode(1, static_cast<char>(character)); }
inline KeyCode ExtendedKeyCode(uint8_t scan_code) {
  return KeyCode{static_cast<char>(code::kExtended), static_cast<char>(scan_code)};
}
// True when a KeyCode is an extended key (two characters, the first code 0).
inline bool IsExtended(std::string_view key_code) {
  return key_code.size() == 2 && static_cast<uint8_t>(key_code[0]) == code::kExtended;
}

}  // namespace platform
