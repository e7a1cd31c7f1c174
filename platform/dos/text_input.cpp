// Sequential input from a channel: items (INPUT #), whole lines (LINE INPUT #) and
// counted characters (INPUT$).
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>

#include "platform/dos/detail/channel.h"

namespace platform {

namespace {


// Where the text at `p` reaches a line end (CR, LF) or the end-of-text byte; `n` when
// it does not within `n` bytes. Dictionaries of many thousand lines are read line by
// line: 16 bytes are tested at a time with SSE2 where there is SSE2, 8 elsewhere.
size_t LineRunLength(const char* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i text_end = _mm_set1_epi8(static_cast<char>(kTextEnd));
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                      _mm_cmpeq_epi8(v, text_end));
    if (const int mask = _mm_movemask_epi8(hits); mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#else
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  auto has_byte = [](uint64_t word, uint8_t byte) {
    const uint64_t x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & kHighs) != 0;
  };
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    if (has_byte(word, '\r') || has_byte(word, '\n') || has_byte(word, kTextEnd)) break;
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\r' || p[i] == '\n' || p[i] == static_cast<char>(kTextEnd)) return i;
  }
  return n;
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The number at the start of an item, as the platform reads one: a decimal with an
// optional exponent ("E" or "D"), or "&H" hexadecimal and "&O" octal, whose 16-bit
// (else 32-bit) patterns are taken as signed; 0 when the item does not begin with a
// number.
double ItemNumber(std::string_view item) {
  if (item.size() >= 2 && item[0] == '&') {
    const char radix_mark = static_cast<char>(item[1] & ~0x20);
    const int radix = radix_mark == 'H' ? 16 : 8;
    size_t i = (radix_mark == 'H' || radix_mark == 'O') ? 2 : 1;
    uint64_t value = 0;
    bool any = false;
    for (; i < item.size(); ++i) {
      const int d = HexDigit(item[i]);
      if (d < 0 || d >= radix) break;
      value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
      any = true;
      if (value > 0xFFFFFFFFull) Fail(ErrorCode::kOverflow);
    }
    if (!any) return 0;
    if (value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  // Take the longest prefix of the form [sign] digits [. digits] [E|D [sign] digits].
  std::string text;
  size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) text += item[i++];
  bool digits = false;
  while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
    text += item[i++];
    digits = true;
  }
  if (i < item.size() && item[i] == '.') {
    text += item[i++];
    while (i < item.size() && item[i] >= '0' && item[i] <= '9') {
      text += item[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < item.size() && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
    std::string exponent = "E";
    size_t j = i + 1;
    if (j < item.size() && (item[j] == '+' || item[j] == '-')) exponent += item[j++];
    bool exponent_digits = false;
    while (j < item.size() && item[j] >= '0' && item[j] <= '9') {
      exponent += item[j++];
      exponent_digits = true;
    }
    if (exponent_digits) text += exponent;
  }
  return std::strtod(text.c_str(), nullptr);
}

FieldValue ToField(double value, FieldKind kind) {
  switch (kind) {
    case FieldKind::kInteger: {
      const double r = std::nearbyint(value);  // a half goes to the even neighbour
      if (!(r >= -32768.0 && r <= 32767.0)) Fail(ErrorCode::kOverflow);
      return static_cast<int16_t>(r);
    }
    case FieldKind::kLong: {
      const double r = std::nearbyint(value);
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) Fail(ErrorCode::kOverflow);
      return static_cast<int32_t>(r);
    }
    case FieldKind::kSingle: {
      if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) Fail(ErrorCode::kOverflow);
      return static_cast<float>(value);
    }
    case FieldKind::kDouble: {
      if (!std::isfinite(value)) Fail(ErrorCode::kOverflow);
      return value;
    }
    case FieldKind::kText: break;
  }
  return std::string();
}

}  // namespace

int Dos::Refill(Channel& c) {
  if (c.nul || c.host_ended) return -1;
  {
    // Reading the next block is a DOS call of its own.
    BusyScope busy(*this);
    ReadAhead(c, c.next);
  }
  if (c.data_size == 0) {
    c.host_ended = true;
    return -1;
  }
  return Peek(c);
}

void Dos::ReadAhead(Channel& c, int64_t from) {
  // The file is read ahead a block at a time; what has been taken is let go.
  c.data_start = from;
  c.data_size = 0;
  if (!c.data) c.data = std::make_unique_for_overwrite<char[]>(kReadAheadBytes);
  ssize_t n = 0;
  do {
    n = ::pread(c.fd, c.data.get(), kReadAheadBytes, from);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail(Drive::HostError(errno));
  c.data_size = static_cast<size_t>(n);
}

std::vector<FieldValue> Dos::Input(int channel, std::span<const FieldKind> fields) {
  ChargeBuffered();
  Channel& c = ChanFor(channel, true, false);
  if (c.mode != OpenMode::kInput) Fail(ErrorCode::kBadFileMode);
  auto take_line_end = [this, &c] {
    if (Peek(c) == '\r') {
      ++c.next;
      if (Peek(c) == '\n') ++c.next;
    } else if (Peek(c) == '\n') {
      ++c.next;
    }
  };
  std::vector<FieldValue> values;
  for (FieldKind kind : fields) {
    while (IsBlank(Peek(c)) || IsLineEnd(Peek(c))) ++c.next;
    if (Peek(c) < 0) Fail(ErrorCode::kInputPastEndOfFile);
    if (kind == FieldKind::kText) {
      std::string text;
      if (Peek(c) == '"') {
        // A quoted text keeps its commas and blanks; what follows the closing quote up
        // to the next comma or line end is passed over.
        ++c.next;
        while (Peek(c) >= 0 && Peek(c) != '"') text += Take(c);
        if (Peek(c) == '"') ++c.next;
        while (Peek(c) >= 0 && Peek(c) != ',' && !IsLineEnd(Peek(c))) ++c.next;
      } else {
        while (Peek(c) >= 0 && Peek(c) != ',' && !IsLineEnd(Peek(c))) text += Take(c);
        while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
      }
      if (Peek(c) == ',') {
        ++c.next;
      } else {
        take_line_end();
      }
      values.emplace_back(std::move(text));
      continue;
    }
    std::string item;
    while (Peek(c) >= 0 && Peek(c) != ',' && !IsBlank(Peek(c)) && !IsLineEnd(Peek(c))) {
      item += Take(c);
    }
    while (IsBlank(Peek(c))) ++c.next;
    if (Peek(c) == ',') {
      ++c.next;
    } else {
      take_line_end();
    }
    values.push_back(ToField(ItemNumber(item), kind));
  }
  return values;
}

std::string Dos::LineInput(int channel) {
  std::string line;
  LineInput(channel, line);
  return line;
}

void Dos::LineInput(int channel, std::string& line) {
  ChargeBuffered();
  Channel& c = ChanFor(channel, true, false);
  if (c.mode != OpenMode::kInput) Fail(ErrorCode::kBadFileMode);
  if (Peek(c) < 0) Fail(ErrorCode::kInputPastEndOfFile);
  line.clear();
  // Whole runs of the read-ahead block are taken at once, up to the line end; a line
  // that runs past the block goes on in the next.
  do {
    const size_t at = static_cast<size_t>(c.next - c.data_start);
    const char* run = c.data.get() + at;
    const size_t available = c.data_size - at;
    const size_t n = LineRunLength(run, available);
    line.append(run, n);
    c.next += static_cast<int64_t>(n);
    if (n < available) break;
  } while (Peek(c) >= 0);
  if (Peek(c) == '\r') {
    ++c.next;
    if (Peek(c) == '\n') ++c.next;
  } else if (Peek(c) == '\n') {
    ++c.next;
  }
}

std::string Dos::InputChars(int channel, int count) {
  Channel& c = ChanFor(channel, true, false);
  if (c.mode == OpenMode::kInput) ChargeBuffered();
  if (count < 0) Fail(ErrorCode::kIllegalFunctionCall);
  if (count == 0) return {};
  if (c.nul) Fail(ErrorCode::kInputPastEndOfFile);
  const size_t n = static_cast<size_t>(count);
  if (c.mode == OpenMode::kInput) {
    std::string out;
    out.reserve(std::min<size_t>(n, kReadAheadBytes));
    while (out.size() < n) {
      if (Peek(c) < 0) Fail(ErrorCode::kInputPastEndOfFile);
      out += Take(c);
    }
    return out;
  }
  // Byte access reads from the file itself.
  BusyScope busy(*this);
  struct stat st {};
  if (::fstat(c.fd, &st) != 0) Fail(Drive::HostError(errno));
  if (static_cast<int64_t>(n) > st.st_size - c.position) Fail(ErrorCode::kInputPastEndOfFile);
  std::string out(n, '\0');
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(c.fd, out.data() + done, n - done, c.position + static_cast<int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(Drive::HostError(errno));
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  c.position += static_cast<int64_t>(done);
  if (done < n) Fail(ErrorCode::kInputPastEndOfFile);
  return out;
}

}  // namespace platform
