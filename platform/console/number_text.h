#pragma once
// Numbers as text, in the platform's form: the sign place (a blank for zero and positive
// values, "-" for negative ones) and the digits. Integers print whole; singles with at
// most 7 significant digits and doubles with at most 16, rounded half up at the last
// digit from the exact binary value, trailing zeros and a leading zero before the point
// dropped (.01); beyond the plain form's reach the exponent form (1.234568E+07,
// 1E-08; doubles use "D"). A negative zero is zero.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The sign place and the digits (as STR$ gives them): " 5", "-2", " .01", " 1E+07".
std::string NumberText(int16_t value);
std::string NumberText(int32_t value);
std::string NumberText(float value);
std::string NumberText(double value);

// As printed: the number text and one trailing blank (" 5 ").
template <class T>
std::string PrintedNumber(T value) {
  return NumberText(value) + " ";
}

// The list form for files (WRITE): the number text without its leading blank ("5", "-2", ".01").
std::string ListNumberText(int16_t value);
std::string ListNumberText(int32_t value);
std::string ListNumberText(float value);
std::string ListNumberText(double value);

// The number at the start of a text (VAL): leading blanks skipped, "&H" hexadecimal
// (and "&O" octal), a decimal with optional exponent ("E" or "D"); blanks inside the
// number are passed over ("1 2" is 12); 0 when the text does not begin with a number.
// Overflow for a number beyond the double range or a constant beyond 32 bits.
double NumberScan(std::string_view text);

// Parses one whole input field as a number (INPUT's rule): blanks around it allowed,
// "&H" hexadecimal; empty gives 0; nullopt when the field is not one well-formed number
// (blanks inside it included) or lies beyond the double range.
std::optional<double> ParseNumberField(std::string_view field);
// The same for a single field, converted from the digits straight to a single; nullopt
// also beyond the single range.
std::optional<float> ParseSingleField(std::string_view field);

}  // namespace platform
