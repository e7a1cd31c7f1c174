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
    {"Esc", 27, 1},      {"Escape", 27, 1},  {"Enter", 13, 28},    {"Space", 32, 57},  {"Tab", 9, 15},
    {"Backspace", 8, 14}, {"Up", 0, 72},     {"Down", 0, 80},      {"Left", 0, 75},    {"Right", 0, 77},
    {"Home", 0, 71},     {"End", 0, 79},     {"PgUp", 0, 73},      {"PgDn", 0, 81},    {"Ins", 0, 82},
    {"Del", 0, 83},
};

// Scan codes of the printable keys on the US layout, unshifted and shifted.
constexpr const char* kRows[][2] = {
    {"1234567890-=", "!@#$%^&*()_+"},  // scan 2 to 13
    {"qwertyuiop[]", "QWERTYUIOP{}"},  // scan 16 to 27
    {"asdfghjkl;'`", "ASDFGHJKL:\"~"}, // scan 30 to 41
    {"\\zxcvbnm,./", "|ZXCVBNM<>?"},   // scan 43 to 53
};
constexpr uint8_t kRowStart[] = {2, 16, 30, 43};

}  // namespace

uint8_t ScanOfChar(uint8_t c) {
  if (c == ' ') return 57;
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
  switch (c) {
    case 13: return {13, 28};
    case 27: return {27, 1};
    case 8: return {8, 14};
    case 9: return {9, 15};
    default: return {c, ScanOfChar(c)};
  }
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
  if (int f = function_key(name)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? 58 + f : 122 + f)}, false};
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
  constexpr Combination kCtrl[] = {
      {"Left", 0, 115}, {"Right", 0, 116}, {"Home", 0, 119},      {"End", 0, 117},   {"PgUp", 0, 132},
      {"PgDn", 0, 118}, {"Up", 0, 141},    {"Down", 0, 145},      {"Ins", 0, 146},   {"Del", 0, 147},
      {"Enter", 10, 28}, {"Tab", 0, 148},  {"Backspace", 127, 14},
  };
  constexpr Combination kAlt[] = {
      {"Esc", 0, 1},     {"Escape", 0, 1},  {"Enter", 0, 28},   {"Tab", 0, 165},  {"Backspace", 0, 14},
      {"Up", 0, 152},    {"Down", 0, 160},  {"Left", 0, 155},   {"Right", 0, 157}, {"Home", 0, 151},
      {"End", 0, 159},   {"PgUp", 0, 153},  {"PgDn", 0, 161},   {"Ins", 0, 162},  {"Del", 0, 163},
  };
  constexpr Combination kShift[] = {{"Tab", 0, 15}};
  auto combined = [&](std::string_view rest, std::span<const Combination> table, int f_base, int f11_base)
      -> std::optional<NamedKey> {
    for (const Combination& c : table) {
      if (rest == c.name) return NamedKey{{c.code, c.scan}, false};
    }
    if (int f = function_key(rest)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? f_base + f : f11_base + f - 10)}, false};
    for (const Named& n : kNamed) {
      if (rest == n.name) return NamedKey{{n.code, n.scan}, false};
    }
    return std::nullopt;
  };
  if (auto rest = with_prefix("Ctrl+")) {
    if (rest->size() == 1) {
      const auto c = static_cast<uint8_t>((*rest)[0]);
      const uint8_t scan = ScanOfChar(c);
      if (std::isalpha(c)) return NamedKey{{static_cast<uint8_t>(std::toupper(c) - 'A' + 1), scan}, false};
      switch (c) {
        case '2': case '@': return NamedKey{{0, 3}, false};
        case '6': case '^': return NamedKey{{30, 7}, false};
        case '-': case '_': return NamedKey{{31, 12}, false};
        case '[': case '{': return NamedKey{{27, 26}, false};
        case ']': case '}': return NamedKey{{29, 27}, false};
        case '\\': case '|': return NamedKey{{28, 43}, false};
        default: break;
      }
      // Ctrl with any other character key makes no key.
      if (c > ' ' && c < 127) return NamedKey{{}, false, true};
      return std::nullopt;
    }
    return combined(*rest, kCtrl, 93, 136);
  }
  if (auto rest = with_prefix("Alt+")) {
    if (rest->size() == 1) {
      const auto c = static_cast<uint8_t>((*rest)[0]);
      const uint8_t scan = ScanOfChar(static_cast<uint8_t>(std::tolower(c)));
      if (c == ' ') return NamedKey{KeyForChar(c), false};
      if (scan == 0) return std::nullopt;
      // The top row (1 to 0, - and =) has codes of its own with Alt; every other key
      // gives its scan code.
      if (scan >= 2 && scan <= 13) return NamedKey{{0, static_cast<uint8_t>(scan + 118)}, false};
      return NamedKey{{0, scan}, false};
    }
    return combined(*rest, kAlt, 103, 138);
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
    return combined(*rest, kShift, 83, 134);
  }
  return std::nullopt;
}

}  // namespace platform::host
