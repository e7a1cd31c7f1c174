#include "platform/host/keys.h"

#include <cctype>
#include <cstring>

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
    }
    return (v >= 1 && v <= 12) ? v : 0;
  };
  if (int f = function_key(name)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? 58 + f : 122 + f)}, false};
  auto with_prefix = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (name.starts_with(prefix)) return name.substr(prefix.size());
    return std::nullopt;
  };
  if (auto rest = with_prefix("Ctrl+")) {
    if (rest->size() == 1 && std::isalpha(static_cast<unsigned char>((*rest)[0]))) {
      const uint8_t letter = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>((*rest)[0])));
      return NamedKey{{static_cast<uint8_t>(letter - 'A' + 1), ScanOfChar(letter)}, false};
    }
    if (*rest == "Left") return NamedKey{{0, 115}, false};
    if (*rest == "Right") return NamedKey{{0, 116}, false};
    if (*rest == "Home") return NamedKey{{0, 119}, false};
    if (*rest == "End") return NamedKey{{0, 117}, false};
    if (*rest == "PgUp") return NamedKey{{0, 132}, false};
    if (*rest == "PgDn") return NamedKey{{0, 118}, false};
    if (*rest == "Enter") return NamedKey{{10, 28}, false};
    if (int f = function_key(*rest)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? 93 + f : 136 + f - 10)}, false};
    return std::nullopt;
  }
  if (auto rest = with_prefix("Alt+")) {
    if (rest->size() == 1 && std::isalpha(static_cast<unsigned char>((*rest)[0]))) {
      return NamedKey{{0, ScanOfChar(static_cast<uint8_t>(std::tolower(static_cast<unsigned char>((*rest)[0]))))}, false};
    }
    if (rest->size() == 1 && std::isdigit(static_cast<unsigned char>((*rest)[0]))) {
      const int d = (*rest)[0] - '0';
      return NamedKey{{0, static_cast<uint8_t>(d == 0 ? 129 : 119 + d)}, false};
    }
    if (int f = function_key(*rest)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? 103 + f : 138 + f - 10)}, false};
    return std::nullopt;
  }
  if (auto rest = with_prefix("Shift+")) {
    if (*rest == "Tab") return NamedKey{{0, 15}, false};
    if (rest->size() == 1) {
      const uint8_t c = static_cast<uint8_t>((*rest)[0]);
      const uint8_t upper = static_cast<uint8_t>(std::toupper(c));
      return NamedKey{KeyForChar(upper), false};
    }
    if (int f = function_key(*rest)) return NamedKey{{0, static_cast<uint8_t>(f <= 10 ? 83 + f : 134 + f - 10)}, false};
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace platform::host
