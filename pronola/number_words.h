#pragma once
// Numbers spelled out in English words, as the converter speaks them.

#include <string>
#include <string_view>

namespace pronola {

// The words of a number text (digits, "." and ","), upper case, each followed by one
// blank: the integer part in groups of three digits with THOUSAND, MILLION, BILLION and
// TRILLION, the part after a decimal point digit by digit. Can be empty ("00").
std::string NumberToWords(std::string_view number_text);

}  // namespace pronola
