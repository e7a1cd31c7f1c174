#pragma once
// Key names of scripts and the PC key (character and scan code) each one makes, with
// the US keyboard layout's scan codes for printable characters.

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/keyboard.h"

namespace platform::host {

struct NamedKey {
  Key key;
  bool is_break = false;  // Ctrl+Break: not a buffered key
  bool silent = false;    // a combination for which the PC makes no key (Ctrl+1)
};

// The key of a script name ("A", "Enter", "Ctrl+Left", "F5", "Break"); nullopt when unknown.
std::optional<NamedKey> KeyFromName(std::string_view name);
// The key that types one character (scan code from the US layout; 0 when none).
Key KeyForChar(uint8_t c);
// The scan code of a letter or digit key, for Ctrl and Alt combinations.
uint8_t ScanOfChar(uint8_t c);
// The key name that a keypad key labelled `label` ('0' to '9' or '.') has while Num Lock
// is off ("Home" for '7', "Up" for '8', ...); nullptr for '5' and anything else.
const char* KeypadNavigationName(char label);

}  // namespace platform::host
