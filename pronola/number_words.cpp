#include "pronola/number_words.h"

#include <array>

namespace pronola {

namespace {

constexpr std::array<std::string_view, 10> kUnitWords = {
    "", "ONE ", "TWO ", "THREE ", "FOUR ", "FIVE ", "SIX ", "SEVEN ", "EIGHT ", "NINE ",
};
constexpr std::array<std::string_view, 10> kTeenWords = {
    "TEN ",     "ELEVEN ",  "TWELVE ",    "THIRTEEN ", "FOURTEEN ",
    "FIFTEEN ", "SIXTEEN ", "SEVENTEEN ", "EIGHTEEN ", "NINETEEN ",
};
// Indexed by the tens digit; 0 and 1 have no tens word.
constexpr std::array<std::string_view, 10> kTensWords = {
    "", "", "TWENTY ", "THIRTY ", "FORTY ", "FIFTY ", "SIXTY ", "SEVENTY ", "EIGHTY ", "NINETY ",
};
// The word after each group of three digits, counted from the right.
constexpr std::array<std::string_view, 5> kGroupWords = {
    "", "THOUSAND ", "MILLION ", "BILLION ", "TRILLION ",
};
// The grouping reaches trillions: fifteen integer digits.
constexpr size_t kMostGroupedDigits = 15;

int DigitValue(char digit) { return digit - '0'; }

std::string_view UnitWord(char digit) { return kUnitWords[static_cast<size_t>(DigitValue(digit))]; }

void SpellTwoDigits(char tens, char units, std::string& result) {
  if (tens == '0') {
    result += UnitWord(units);
  } else if (tens == '1') {
    result += kTeenWords[static_cast<size_t>(DigitValue(units))];
  } else {
    result += kTensWords[static_cast<size_t>(DigitValue(tens))];
    result += UnitWord(units);
  }
}

void SpellHead(std::string_view head, std::string& result) {
  if (head.size() == 3) {
    result += UnitWord(head[0]);
    if (head[0] != '0') result += "HUNDRED ";
    SpellTwoDigits(head[1], head[2], result);
  } else if (head.size() == 2) {
    SpellTwoDigits(head[0], head[1], result);
  } else {
    result += UnitWord(head[0]);
  }
}

}  // namespace

std::string NumberToWords(std::string_view number_text) {
  // Split the text: the integer digits (commas passed over) and the decimal part, which
  // starts at the first "." that is not the last character.
  std::string integer_digits;
  std::string_view decimal_part;
  for (size_t i = 0; i < number_text.size(); ++i) {
    const char c = number_text[i];
    if (c >= '0' && c <= '9') {
      integer_digits += c;
    } else if (c == '.' && i + 1 < number_text.size()) {
      decimal_part = number_text.substr(i);
      break;
    }
  }

  std::string result;
  if (integer_digits == "0") result = "ZERO ";
  if (integer_digits.size() > kMostGroupedDigits) {
    // Beyond trillions the number has no name: it is read out digit by digit.
    for (char digit : integer_digits) result += digit == '0' ? "ZERO " : UnitWord(digit);
  } else {
    std::string_view rest = integer_digits;
    while (!rest.empty()) {
      const size_t group = (rest.size() - 1) / 3;
      const std::string_view head = rest.substr(0, rest.size() - 3 * group);
      SpellHead(head, result);
      if (head.find_first_not_of('0') != std::string_view::npos) result += kGroupWords[group];
      rest.remove_prefix(head.size());
    }
  }

  for (char c : decimal_part) {
    if (c == '.') {
      result += "DOT ";
    } else if (c == '0') {
      result += "ZERO ";
    } else if (c >= '1' && c <= '9') {
      result += UnitWord(c);
    }
  }
  return result;
}

}  // namespace pronola
