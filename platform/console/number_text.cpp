#include "platform/console/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "platform/machine/error.h"

namespace platform {

namespace {

// How a real type prints: its significant digits and the letter of its exponent.
struct RealForm {
  int digits = 7;
  char exponent_letter = 'E';
};
constexpr RealForm kSingleForm{7, 'E'};
constexpr RealForm kDoubleForm{16, 'D'};

// The digits and sign of a real's magnitude, without the sign place.
std::string RealDigits(double value, const RealForm& form) {
  if (value == 0.0) return "0";  // a negative zero is zero
  // No real of the platform is infinite or not a number: such a result was an overflow.
  if (!std::isfinite(value)) Fail(ErrorCode::kOverflow);
  const double magnitude = std::fabs(value);
  // Every binary value has a finite decimal expansion; 780 places after the first digit
  // hold the longest one a double can have, so these digits are exact, not rounded.
  std::vector<char> exact(820);
  const int length = std::snprintf(exact.data(), exact.size(), "%.780e", magnitude);
  const std::string text(exact.data(), static_cast<size_t>(length));
  const size_t e_at = text.find('e');
  std::string mantissa;
  for (size_t i = 0; i < e_at; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  int exponent = std::atoi(text.c_str() + e_at + 1);

  // Rounded half up at the last digit kept: the first digit dropped decides, since the
  // expansion is exact.
  std::string digits = mantissa.substr(0, static_cast<size_t>(form.digits));
  if (mantissa[static_cast<size_t>(form.digits)] >= '5') {
    int i = form.digits - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
      digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  // The plain form while it needs no more than the type's digits before the point and
  // after it; the exponent form beyond.
  const bool plain_fits = exponent < form.digits && (exponent >= 0 || -exponent - 1 + count <= form.digits);
  std::string out;
  if (plain_fits) {
    if (exponent >= 0) {
      const auto whole = static_cast<size_t>(exponent + 1);
      if (digits.size() <= whole) {
        out = digits + std::string(whole - digits.size(), '0');
      } else {
        out = digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      // No zero before the point: 0.01 is ".01".
      out = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out = digits.substr(0, 1);
    if (count > 1) out += "." + digits.substr(1);
    out += form.exponent_letter;
    out += exponent < 0 ? '-' : '+';
    const int shown = std::abs(exponent);
    if (shown < 10) out += '0';
    out += std::to_string(shown);
  }
  return out;
}

std::string SignPlace(bool negative) { return negative ? "-" : " "; }

std::string RealText(double value, const RealForm& form) {
  return SignPlace(value < 0.0) + RealDigits(value, form);
}

// The parts of a number as INPUT and VAL take it apart.
struct ScannedNumber {
  bool valid = false;     // a number stands at the start
  bool hexadecimal = false;  // "&H" or "&O": `integer` holds its value
  int64_t integer = 0;
  std::string decimal;    // otherwise a C number text: sign, digits, point, "e", exponent
  size_t end = 0;         // where the number ends in the scanned text
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A hexadecimal or octal constant is a 16-bit integer while it fits in 16 bits and a
// 32-bit one while it fits in 32, with the top bit as the sign: "&HFFFF" is -1.
std::optional<int64_t> SignedConstant(uint64_t bits) {
  if (bits <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(bits));
  if (bits <= 0xFFFFFFFFu) return static_cast<int32_t>(static_cast<uint32_t>(bits));
  return std::nullopt;
}

// Scans a number at the start of `text`. With `skip_blanks` (VAL), blanks anywhere
// before and inside the number are passed over, as the classic runtime does ("1 2" is
// 12); without it (INPUT's fields) a blank ends the number. A constant too large for 32
// bits is Overflow.
ScannedNumber Scan(std::string_view text, bool skip_blanks) {
  ScannedNumber out;
  size_t i = 0;
  auto skip = [&] {
    if (skip_blanks) {
      while (i < text.size() && IsBlank(text[i])) ++i;
    }
  };
  auto peek = [&]() -> char {
    skip();
    return i < text.size() ? text[i] : '\0';
  };
  while (i < text.size() && IsBlank(text[i])) ++i;

  if (peek() == '&') {
    ++i;
    int base = 8;
    const char letter = peek();
    if (letter == 'H' || letter == 'h') {
      base = 16;
      ++i;
    } else if (letter == 'O' || letter == 'o') {
      ++i;
    }
    uint64_t bits = 0;
    bool any = false;
    bool too_large = false;
    for (;;) {
      const char c = peek();
      const int d = HexDigit(c);
      if (d < 0 || d >= base) break;
      bits = bits * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
      if (bits > 0xFFFFFFFFu) too_large = true;
      any = true;
      ++i;
    }
    if (too_large) Fail(ErrorCode::kOverflow);
    out.valid = any;
    out.hexadecimal = true;
    out.integer = any ? *SignedConstant(bits) : 0;
    out.end = i;
    return out;
  }

  std::string number;
  const char sign = peek();
  if (sign == '+' || sign == '-') {
    number += sign;
    ++i;
  }
  bool any_digit = false;
  while (IsDigit(peek())) {
    number += text[i++];
    any_digit = true;
  }
  if (peek() == '.') {
    number += '.';
    ++i;
    while (IsDigit(peek())) {
      number += text[i++];
      any_digit = true;
    }
  }
  if (!any_digit) return out;
  out.valid = true;
  out.end = i;
  // An exponent counts only with at least one digit after its letter (and sign).
  const char letter = peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    const size_t at = i;
    ++i;
    std::string exponent = "e";
    const char es = peek();
    if (es == '+' || es == '-') {
      exponent += es;
      ++i;
    }
    bool exponent_digit = false;
    while (IsDigit(peek())) {
      exponent += text[i++];
      exponent_digit = true;
    }
    if (exponent_digit) {
      number += exponent;
      out.end = i;
    } else {
      i = at;
    }
  }
  out.decimal = number;
  return out;
}

template <class T>
std::optional<T> ConvertDecimal(const std::string& decimal) {
  errno = 0;
  char* end = nullptr;
  T value{};
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(decimal.c_str(), &end);
  } else {
    value = std::strtod(decimal.c_str(), &end);
  }
  if (std::isinf(value)) return std::nullopt;
  return value;
}

// One whole INPUT field: blanks around the number, nothing else beside it.
std::optional<ScannedNumber> WholeField(std::string_view field) {
  size_t first = 0;
  size_t last = field.size();
  while (first < last && IsBlank(field[first])) ++first;
  while (last > first && IsBlank(field[last - 1])) --last;
  const std::string_view core = field.substr(first, last - first);
  ScannedNumber empty;
  empty.valid = true;
  empty.decimal = "0";
  // An empty field is 0.
  if (core.empty()) return empty;
  ScannedNumber scanned;
  try {
    scanned = Scan(core, false);
  } catch (const RuntimeError&) {
    return std::nullopt;  // a constant beyond 32 bits is no number for a field
  }
  if (!scanned.valid || scanned.end != core.size()) return std::nullopt;
  return scanned;
}

}  // namespace

std::string NumberText(int16_t value) { return NumberText(static_cast<int32_t>(value)); }

std::string NumberText(int32_t value) {
  if (value < 0) return "-" + std::to_string(-static_cast<int64_t>(value));
  return " " + std::to_string(value);
}

std::string NumberText(float value) { return RealText(value, kSingleForm); }
std::string NumberText(double value) { return RealText(value, kDoubleForm); }

std::string ListNumberText(int16_t value) { return NumberText(value).substr(value < 0 ? 0 : 1); }
std::string ListNumberText(int32_t value) { return NumberText(value).substr(value < 0 ? 0 : 1); }
std::string ListNumberText(float value) {
  const std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}
std::string ListNumberText(double value) {
  const std::string text = NumberText(value);
  return text[0] == ' ' ? text.substr(1) : text;
}

double NumberScan(std::string_view text) {
  const ScannedNumber scanned = Scan(text, true);
  if (!scanned.valid) return 0.0;
  if (scanned.hexadecimal) return static_cast<double>(scanned.integer);
  const auto value = ConvertDecimal<double>(scanned.decimal);
  if (!value) Fail(ErrorCode::kOverflow);
  return *value;
}

std::optional<double> ParseNumberField(std::string_view field) {
  const auto scanned = WholeField(field);
  if (!scanned) return std::nullopt;
  if (scanned->hexadecimal) return static_cast<double>(scanned->integer);
  return ConvertDecimal<double>(scanned->decimal);
}

std::optional<float> ParseSingleField(std::string_view field) {
  const auto scanned = WholeField(field);
  if (!scanned) return std::nullopt;
  if (scanned->hexadecimal) return static_cast<float>(scanned->integer);
  // Straight from the decimal digits to the single, with no double in between.
  return ConvertDecimal<float>(scanned->decimal);
}

}  // namespace platform
