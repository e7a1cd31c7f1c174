/*
 * Works on plain byte strings with no state of its own: the operations that build text return a
 * fresh string and leave the argument as it was. Arguments are checked while still signed, and a
 * bad one goes to Fail before any cast to size_t could turn a negative number into a huge length.
 * Positions come in counted from 1 and are shifted by one around the string_view calls.
 * Cp437ToUtf8 looks up the upper half of the code page in kHigh and encodes the result with
 * AppendUtf8.
 */
#include "platform/console/strings.h"

#include <algorithm>

#include "platform/machine/error.h"

namespace platform {

namespace {
// Code page 437 codes 128 to 255 as Unicode.
constexpr uint16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are the longest form needed, since the table's values stay below 0x10000. 0x00E9
// becomes C3 A9, and 0x2592 becomes E2 96 92.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The explicit range keeps the result independent of the locale and leaves accented code page
    // 437 letters alone.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Chr(int code) {
  if (code < 0 || code > 255) Fail(ErrorCode::kIllegalFunctionCall);
  return std::string(1, static_cast<char>(code));
}

int Asc(std::string_view text) {
  if (text.empty()) Fail(ErrorCode::kIllegalFunctionCall);
  // Through uint8_t, codes from 128 up stay positive even where char is signed.
  return static_cast<uint8_t>(text[0]);
}

std::string Left(std::string_view text, int count) {
  if (count < 0) Fail(ErrorCode::kIllegalFunctionCall);
  // substr cuts a count beyond the end down to what is there, so Left("AB", 5) is "AB".
  return std::string(text.substr(0, static_cast<size_t>(count)));
}

std::string Right(std::string_view text, int count) {
  if (count < 0) Fail(ErrorCode::kIllegalFunctionCall);
  // Unlike a length, a start position is not cut down by substr, so the count is limited first:
  // for "ABC" and 5, n is 3 and the copy starts at 0.
  const size_t n = std::min(text.size(), static_cast<size_t>(count));
  return std::string(text.substr(text.size() - n));
}

std::string Mid(std::string_view text, int start, int count) {
  if (start < 1 || count < 0) Fail(ErrorCode::kIllegalFunctionCall);
  // A start beyond the end gives the empty text.
  if (static_cast<size_t>(start) > text.size()) return {};
  // Mid("HELLO", 2, 3) takes three characters from index 1, "ELL".
  return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

int InStr(std::string_view text, std::string_view what, int start) {
  if (start < 1) Fail(ErrorCode::kIllegalFunctionCall);
  // Nothing is found in an empty text or beyond its end, not even the empty text.
  if (text.empty() || static_cast<size_t>(start) > text.size()) return 0;
  if (what.empty()) return start;
  // The search begins at `start` itself, and the index found goes back to counting from 1: "BC" in
  // "ABCABC" from 3 is found at index 4, giving 5.
  const size_t at = text.find(what, static_cast<size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string TrimLeft(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // npos means an empty text or one of blanks only; both give the empty text.
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Spaces(int count) { return Repeat(count, ' '); }

std::string Repeat(int count, uint8_t code) {
  // A text holds at most 32767 characters.
  if (count < 0 || count > kMaxTextLength) Fail(ErrorCode::kIllegalFunctionCall);
  return std::string(static_cast<size_t>(count), static_cast<char>(code));
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // A signed char would make a negative table index for the upper half; as uint8_t, 0x81 picks
    // kHigh[1].
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      AppendUtf8(out, kHigh[c - 0x80]);
    }
  }
  return out;
}

}  // namespace platform
