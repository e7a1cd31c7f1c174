#include "platform/host/keys.h"

#include <cctype>
#include <cstring>
#include <span>

namespace platform::host {

namespace {

struct Named {
  const char* name;
  uint8_t code;
  uint8_t scan;
};

constexpr Named kNamed[] = {
    {"Esc", code::kEscape, scan::kEscape},
    {"Escape", code::kEscape, scan::kEscape},
    {"Enter", code::kEnter, scan::kEnter},
    {"Space", code::kSpace, scan::kSpace},
    {"Tab", code::kTab, scan::kTab},
    {"Backspace", code::kBackspace, scan::kBackspace},
    {"Up", code::kExtended, scan::kUp},
    {"Down", code::kExtended, scan::kDown},
    {"Left", code::kExtended, scan::kLeft},
    {"Right", code::kExtended, scan::kRight},
    {"Home", code::kExtended, scan::kHome},
    {"End", code::kExtended, scan::kEnd},
    {"PgUp", code::kExtended, scan::kPageUp},
    {"PgDn", code::kExtended, scan::kPageDown},
    {"Ins", code::kExtended, scan::kInsert},
    {"Del", code::kExtended, scan::kDelete},
};

// Scan codes of the printable keys on the US layout, unshifted and shifted.
constexpr const char* kRows[][2] = {
    {"1234567890-=", "!@#$%^&*()_+"},  // scan 2 to 13
    {"qwertyuiop[]", "QWERTYUIOP{}"},  // scan 16 to 27
    {"asdfghjkl;'`", "ASDFGHJKL:\"~"}, // scan 30 to 41
    {"\\zxcvbnm,./", "|ZXCVBNM<>?"},   // scan 43 to 53
};
constexpr uint8_t kRowStart[] = {2, 16, 30, 43};

// The character that Ctrl makes with a key of this character: its low five bits.
constexpr uint8_t ControlCode(uint8_t c) { return static_cast<uint8_t>(c & 0x1F); }

}  // namespace

uint8_t ScanOfChar(uint8_t c) {
  if (c == code::kSpace) return scan::kSpace;
  for (int r = 0; r < 4; ++r) {
    for (int shifted = 0; shifted < 2; ++shifted) {
      const char* row = kRows[r][shifted];
      const char* at = std::strchr(row, static_cast<char>(c));
      if (c != 0 && at != nullptr) return static_cast<uint8_t>(kRowStart[r] + (at - row));
    }
  }
  return 0;
}

Key KeyForChar(uint8_t c) {
  for (const Named& n : kNamed) {
    if (n.code == c && c != code::kExtended) return {n.code, n.scan};
  }
  return {c, ScanOfChar(c)};
}

const char* KeypadNavigationName(char label) {
  switch (label) {
    case '7': return "Home";
    case '8': return "Up";
    case '9': return "PgUp";
    case '4': return "Left";
    case '6': return "Right";
    case '1': return "End";
    case '2': return "Down";
    case '3': return "PgDn";
    case '0': return "Ins";
    case '.': return "Del";
    default: return nullptr;
  }
}

std::optional<NamedKey> KeyFromName(std::string_view name) {
  if (name == "Break" || name == "Ctrl+Break" || name == "Ctrl+Pause") return NamedKey{{}, true};
  if (name.size() == 1) return NamedKey{KeyForChar(static_cast<uint8_t>(name[0])), false};
  for (const Named& n : kNamed) {
    if (name == n.name) return NamedKey{{n.code, n.scan}, false};
  }
  // F1 to F12, plain and with a prefix.
  auto function_key = [](std::string_view n) -> int {
    if (n.size() < 2 || n[0] != 'F') return 0;
    int v = 0;
    for (char c : n.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
      v = v * 10 + (c - '0');
      // More digits only make it larger: no key has such a number.
      if (v > 12) return 0;
    }
    return v >= 1 ? v : 0;
  };
  if (int f = function_key(name)) return NamedKey{{code::kExtended, scan::FunctionKey(f)}, false};
  auto with_prefix = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (name.starts_with(prefix)) return name.substr(prefix.size());
    return std::nullopt;
  };
  // The codes of the keyboard BIOS for the named keys with a prefix; what is not listed
  // here gives the key's plain codes (Shift with the cursor keys, Ctrl or Alt with Space).
  struct Combination {
    const char* name;
    uint8_t code;
    uint8_t scan;
  };
  constexpr uint8_t kX = code::kExtended;
  constexpr Combination kCtrl[] = {
      {"Left", kX, scan::kCtrlLeft},     {"Right", kX, scan::kCtrlRight},
      {"Home", kX, scan::kCtrlHome},     {"End", kX, scan::kCtrlEnd},
      {"PgUp", kX, scan::kCtrlPageUp},   {"PgDn", kX, scan::kCtrlPageDown},
      {"Up", kX, scan::kCtrlUp},         {"Down", kX, scan::kCtrlDown},
      {"Ins", kX, scan::kCtrlInsert},    {"Del", kX, scan::kCtrlDelete},
      {"Enter", code::kCtrlEnter, scan::kEnter}, {"Tab", kX, scan::kCtrlTab},
      {"Backspace", code::kCtrlBackspace, scan::kBackspace},
  };
  constexpr Combination kAlt[] = {
      {"Esc", kX, scan::kEscape},        {"Escape", kX, scan::kEscape},
      {"Enter", kX, scan::kEnter},       {"Tab", kX, scan::kAltTab},
      {"Backspace", kX, scan::kBackspace}, {"Up", kX, scan::kAltUp},
      {"Down", kX, scan::kAltDown},      {"Left", kX, scan::kAltLeft},
      {"Right", kX, scan::kAltRight},    {"Home", kX, scan::kAltHome},
      {"End", kX, scan::kAltEnd},        {"PgUp", kX, scan::kAltPageUp},
      {"PgDn", kX, scan::kAltPageDown},  {"Ins", kX, scan::kAltInsert},
      {"Del", kX, scan::kAltDelete},
  };
  constexpr Combination kShift[] = {{"Tab", kX, scan::kTab}};
  auto combined = [&](std::string_view rest, std::span<const Combination> table, uint8_t f1, uint8_t f11)
      -> std::optional<NamedKey> {
    for (const Combination& c : table) {
      if (rest == c.name) return NamedKey{{c.code, c.scan}, false};
    }
    if (int f = function_key(rest)) return NamedKey{{kX, scan::FunctionKey(f, f1, f11)}, false};
    for (const Named& n : kNamed) {
      if (rest == n.name) return NamedKey{{n.code, n.scan}, false};
    }
    return std::nullopt;
  };
  if (auto rest = with_prefix("Ctrl+")) {
    if (rest->size() == 1) {
      const auto c = static_cast<uint8_t>((*rest)[0]);
      const uint8_t scan = ScanOfChar(c);
      if (std::isalpha(c)) return NamedKey{{ControlCode(static_cast<uint8_t>(std::toupper(c))), scan}, false};
      // The keys whose Ctrl character is that of the punctuation they carry (@ ^ _ [ ] \).
      switch (c) {
        case '2': case '@': return NamedKey{{ControlCode('@'), scan}, false};
        case '6': case '^': return NamedKey{{ControlCode('^'), scan}, false};
        case '-': case '_': return NamedKey{{ControlCode('_'), scan}, false};
        case '[': case '{': return NamedKey{{ControlCode('['), scan}, false};
        case ']': case '}': return NamedKey{{ControlCode(']'), scan}, false};
        case '\\': case '|': return NamedKey{{ControlCode('\\'), scan}, false};
        default: break;
      }
      // Ctrl with any other character key makes no key.
      if (c > ' ' && c < 127) return NamedKey{{}, false, true};
      return std::nullopt;
    }
    return combined(*rest, kCtrl, scan::kCtrlF1, scan::kCtrlF11);
  }
  if (auto rest = with_prefix("Alt+")) {
    if (rest->size() == 1) {
      const auto c = static_cast<uint8_t>((*rest)[0]);
      const uint8_t scan = ScanOfChar(static_cast<uint8_t>(std::tolower(c)));
      if (c == code::kSpace) return NamedKey{KeyForChar(c), false};
      if (scan == 0) return std::nullopt;
      // The top row (1 to 0, - and =) has codes of its own with Alt; every other key
      // gives its scan code.
      const uint8_t top_row_first = ScanOfChar('1');
      const uint8_t top_row_last = ScanOfChar('=');
      if (scan >= top_row_first && scan <= top_row_last) {
        return NamedKey{{kX, static_cast<uint8_t>(scan::kAlt1 + scan - top_row_first)}, false};
      }
      return NamedKey{{kX, scan}, false};
    }
    return combined(*rest, kAlt, scan::kAltF1, scan::kAltF11);
  }
  if (auto rest = with_prefix("Shift+")) {
    if (rest->size() == 1) {
      const auto c = static_cast<uint8_t>((*rest)[0]);
      // The shifted character of the key on the US layout.
      for (int r = 0; r < 4; ++r) {
        if (const char* at = std::strchr(kRows[r][0], static_cast<char>(c)); c != 0 && at != nullptr) {
          return NamedKey{KeyForChar(static_cast<uint8_t>(kRows[r][1][at - kRows[r][0]])), false};
        }
      }
      return NamedKey{KeyForChar(c), false};
    }
    return combined(*rest, kShift, scan::kShiftF1, scan::kShiftF11);
  }
  return std::nullopt;
}

}  // namespace platform::host
