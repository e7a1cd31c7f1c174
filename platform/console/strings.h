#pragma once
// String helpers on byte strings in code page 437, positions counted from 1 as the
// programs count them.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The longest text the platform holds.
inline constexpr int kMaxTextLength = 32767;

// Upper-cases the ASCII letters a to z (UCASE$); other bytes stay.
std::string UpperCase(std::string_view text);
// Lower-cases the ASCII letters A to Z (LCASE$).
std::string LowerCase(std::string_view text);
// The one-character string of a code (CHR$); Illegal function call outside 0 to 255.
std::string Chr(int code);
// The code of the first character (ASC); Illegal function call for an empty text.
int Asc(std::string_view text);
// LEFT$, RIGHT$ and MID$ (start counted from 1; Illegal function call for start < 1 or
// a negative length).
std::string Left(std::string_view text, int count);
std::string Right(std::string_view text, int count);
std::string Mid(std::string_view text, int start, int count = 32767);
// INSTR: the position (from 1) of `what` in `text` at or after `start`, 0 when absent
// (an empty `what` is found at `start` inside a non-empty text); Illegal function call
// for start < 1.
int InStr(std::string_view text, std::string_view what, int start = 1);
// LTRIM$ and RTRIM$ (blanks only).
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// SPACE$ and STRING$ (Illegal function call for a negative count or one beyond the
// longest text).
std::string Spaces(int count);
std::string Repeat(int count, uint8_t code);
// The text as UTF-8 (code page 437 to Unicode), for transcripts and host messages.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace platform
