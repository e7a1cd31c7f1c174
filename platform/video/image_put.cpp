// The put of an image block: the block's pixels combined with the screen's by one of the
// five actions. Programs put whole frames every frame, so the layout and the action are
// chosen once a put and each row goes through in vectors of 16 or 32 bytes: a row of
// planes is turned into one colour index a pixel 128 or 256 pixels at a time.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/machine/error.h"
#include "platform/video/screen.h"
#include "platform/video/screen_page.h"

namespace platform {

namespace {

// The 32-byte vectors are passed between functions that are all inlined into one put:
// the note on their calling convention without AVX does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

// Sixteen bytes, each a lane of its own (the compiler's vectors: SSE2 on x86, NEON on
// ARM, plain words elsewhere).
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// A vector's worth of bytes from memory.
template <typename V>
[[gnu::always_inline]] inline V Load(const uint8_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Thirty-two bytes as two lanes of sixteen that the same steps treat side by side (one
// AVX2 instruction, or two of SSE2); the shuffles keep to each lane.
using Bytes32 = uint8_t __attribute__((vector_size(32)));

// Shifts of a vector's bytes for bytes whose bits that would cross into the next byte
// are 0: done on 16-bit words, which every vector unit can shift (bytes not always).
using Words16 = uint16_t __attribute__((vector_size(16)));
using Words32 = uint16_t __attribute__((vector_size(32)));
template <typename V>
using WordsOf = std::conditional_t<sizeof(V) == 16, Words16, Words32>;

template <int kBits, typename V>
[[gnu::always_inline]] inline V ShiftDownClear(V v) {
  return reinterpret_cast<V>(reinterpret_cast<WordsOf<V>>(v) >> kBits);
}
template <int kBits, typename V>
[[gnu::always_inline]] inline V ShiftUpClear(V v) {
  return reinterpret_cast<V>(reinterpret_cast<WordsOf<V>>(v) << kBits);
}

// Byte `i` of the 16-byte pattern of a shuffle of two vectors (0 to 15 the first, 16 to
// 31 the second) in lane `lane` of the same shuffle of two 32-byte vectors.
constexpr int InLane(int i, int lane) { return i < 16 ? i + 16 * lane : i + 16 + 16 * lane; }

// A shuffle of two vectors, taking in each lane the bytes `kPattern` names.
template <int... kPattern>
struct LaneShuffle {
  [[gnu::always_inline]] static Bytes16 Of(Bytes16 a, Bytes16 b) { return __builtin_shufflevector(a, b, kPattern...); }
  [[gnu::always_inline]] static Bytes32 Of(Bytes32 a, Bytes32 b) {
    return __builtin_shufflevector(a, b, InLane(kPattern, 0)..., InLane(kPattern, 1)...);
  }
};

// The bytes of two vectors taken in turn, singly, in pairs or in fours, from the first
// halves of their lanes (Low) or the second (High).
using LowBytes = LaneShuffle<0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23>;
using HighBytes = LaneShuffle<8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31>;
using LowPairs = LaneShuffle<0, 1, 16, 17, 2, 3, 18, 19, 4, 5, 20, 21, 6, 7, 22, 23>;
using HighPairs = LaneShuffle<8, 9, 24, 25, 10, 11, 26, 27, 12, 13, 28, 29, 14, 15, 30, 31>;
using LowFours = LaneShuffle<0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23>;
using HighFours = LaneShuffle<8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31>;

// The first lanes of two vectors side by side, and the second lanes.
[[gnu::always_inline]] inline Bytes32 FirstLanes(Bytes32 a, Bytes32 b) {
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 34, 35, 36, 37,
                                 38, 39, 40, 41, 42, 43, 44, 45, 46, 47);
}
[[gnu::always_inline]] inline Bytes32 SecondLanes(Bytes32 a, Bytes32 b) {
  return __builtin_shufflevector(a, b, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 48, 49, 50,
                                 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63);
}

// One action on block pixels `c` and screen pixels `s`. Both hold colour indices of the
// mode already (a planar block has no more bits than the mode's colours, and a mode 13
// one all eight), so only the inverted copy needs `mask` to keep to the mode's colours.
template <PutAction kAction, typename T>
[[gnu::always_inline]] inline T Combine(T s, T c, T mask) {
  switch (kAction) {
    case PutAction::kCopy: return c;
    case PutAction::kInvert: return ~c & mask;
    case PutAction::kAnd: return s & c;
    case PutAction::kOr: return s | c;
    case PutAction::kXor: return s ^ c;
  }
  return s;
}

// The same on the screen's bytes at `out`, a vector's worth.
template <PutAction kAction, typename V>
[[gnu::always_inline]] inline void CombineAt(uint8_t* out, V c, V mask) {
  V s{};
  if constexpr (kAction != PutAction::kCopy && kAction != PutAction::kInvert) s = Load<V>(out);
  const V result = Combine<kAction>(s, c, mask);
  std::memcpy(out, &result, sizeof result);
}

// A row of a block of one byte a pixel.
template <PutAction kAction>
[[gnu::always_inline]] inline void PutBytes(uint8_t* out, const uint8_t* in, size_t n, uint8_t mask) {
  if (kAction == PutAction::kCopy && mask == 0xFF) {
    std::memcpy(out, in, n);
    return;
  }
  const Bytes32 mask32 = Bytes32{} + mask;
  size_t i = 0;
  for (; i + 32 <= n; i += 32) CombineAt<kAction>(out + i, Load<Bytes32>(in + i), mask32);
  for (; i < n; ++i) out[i] = Combine<kAction, uint8_t>(out[i], in[i], mask);
}

// The colour index of pixel `i` of a row of `planes` planes.
[[gnu::always_inline]] inline uint8_t PlanarPixel(const uint8_t* row, size_t plane_bytes, int planes, int i) {
  uint8_t c = 0;
  for (int plane = 0; plane < planes; ++plane) {
    if (row[static_cast<size_t>(plane) * plane_bytes + static_cast<size_t>(i / 8)] & (0x80 >> (i % 8))) {
      c |= static_cast<uint8_t>(1 << plane);
    }
  }
  return c;
}

// Four groups of each lane (32 pixels a lane), each group's four bytes side by side with
// the pixels in their nibbles, put at `out` (and, for the second lane, `out` + 128).
template <PutAction kAction, typename V>
[[gnu::always_inline]] inline void PutFourGroups(uint8_t* out, V fours, V mask) {
  const V high = ShiftDownClear<4>(fours & 0xF0);
  const V low = fours & 0x0F;
  const V first = LowFours::Of(high, low);
  const V second = HighFours::Of(high, low);
  if constexpr (sizeof(V) == 16) {
    CombineAt<kAction>(out, first, mask);
    CombineAt<kAction>(out + 16, second, mask);
  } else {
    // Each lane's 32 pixels side by side.
    CombineAt<kAction>(out, FirstLanes(first, second), mask);
    CombineAt<kAction>(out + 128, SecondLanes(first, second), mask);
  }
}

// 16 or 32 groups of eight pixels of a row of four planes (a vector's worth of bytes of
// each plane, eight pixels a byte, leftmost in the high bit) turned into one colour index
// a pixel and put: 128 pixels a lane.
template <PutAction kAction, typename V>
[[gnu::always_inline]] inline void PutFourPlanes(uint8_t* out, const uint8_t* row, size_t plane_bytes, V mask) {
  const V p0 = Load<V>(row);
  const V p1 = Load<V>(row + plane_bytes);
  const V p2 = Load<V>(row + 2 * plane_bytes);
  const V p3 = Load<V>(row + 3 * plane_bytes);
  // Bit j of a plane byte is pixel 7 - j. The planes are paired bit by bit: the even
  // bits of planes 0 and 1 give two-bit fields at the even places, the odd bits at the
  // odd places; the same for planes 2 and 3.
  const V even01 = (p0 & 0x55) | ShiftUpClear<1>(p1 & 0x55);
  const V odd01 = ShiftDownClear<1>(p0 & 0xAA) | (p1 & 0xAA);
  const V even23 = (p2 & 0x55) | ShiftUpClear<1>(p3 & 0x55);
  const V odd23 = ShiftDownClear<1>(p2 & 0xAA) | (p3 & 0xAA);
  // The pairs joined into nibbles, each nibble one whole pixel: each byte holds the
  // pixel named first in its high nibble and the second in its low one.
  const V px3_7 = (even01 & 0x33) | ShiftUpClear<2>(even23 & 0x33);
  const V px1_5 = ShiftDownClear<2>(even01 & 0xCC) | (even23 & 0xCC);
  const V px2_6 = (odd01 & 0x33) | ShiftUpClear<2>(odd23 & 0x33);
  const V px0_4 = ShiftDownClear<2>(odd01 & 0xCC) | (odd23 & 0xCC);
  // Group by group: the four bytes of a group side by side, then the high nibbles
  // (pixels 0 to 3) before the low ones (4 to 7).
  const V first01 = LowBytes::Of(px0_4, px1_5);
  const V last01 = HighBytes::Of(px0_4, px1_5);
  const V first23 = LowBytes::Of(px2_6, px3_7);
  const V last23 = HighBytes::Of(px2_6, px3_7);
  PutFourGroups<kAction>(out, LowPairs::Of(first01, first23), mask);
  PutFourGroups<kAction>(out + 32, HighPairs::Of(first01, first23), mask);
  PutFourGroups<kAction>(out + 64, LowPairs::Of(last01, last23), mask);
  PutFourGroups<kAction>(out + 96, HighPairs::Of(last01, last23), mask);
}

// A row of a planar block (`planes` plane rows of `plane_bytes`) of `width` pixels.
template <PutAction kAction>
[[gnu::always_inline]] inline void PutPlanes(uint8_t* out, const uint8_t* row, size_t plane_bytes, int planes, int width,
                                             uint8_t mask) {
  int i = 0;
  if (planes == 4) {
    for (; i + 256 <= width; i += 256) {
      PutFourPlanes<kAction>(out + i, row + static_cast<size_t>(i / 8), plane_bytes, Bytes32{} + mask);
    }
    for (; i + 128 <= width; i += 128) {
      PutFourPlanes<kAction>(out + i, row + static_cast<size_t>(i / 8), plane_bytes, Bytes16{} + mask);
    }
  }
  for (; i < width; ++i) {
    out[i] = Combine<kAction, uint8_t>(out[i], PlanarPixel(row, plane_bytes, planes, i), mask);
  }
}

// Every row of a block, the layout and the action chosen once.
template <PutAction kAction>
[[gnu::always_inline]] inline void PutRows(uint8_t* screen_row, size_t screen_width, const uint8_t* rows, int w, int h,
                                           const ModeInfo& m) {
  const auto mask = static_cast<uint8_t>(m.colours - 1);
  const size_t row_bytes = ImageRowBytes(m, w);
  const size_t plane_bytes = (static_cast<size_t>(w) + 7) / 8;
  for (int row = 0; row < h; ++row) {
    uint8_t* out = screen_row + static_cast<size_t>(row) * screen_width;
    const uint8_t* in = rows + static_cast<size_t>(row) * row_bytes;
    if (m.bits_per_pixel == 8) {
      PutBytes<kAction>(out, in, static_cast<size_t>(w), mask);
    } else {
      PutPlanes<kAction>(out, in, plane_bytes, m.planes, w, mask);
    }
  }
}

// Every row of the block with its action. On x86 a second version is made for the
// processors with 32-byte vectors (AVX2) and chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void PutBlock(uint8_t* screen_row, size_t screen_width, const uint8_t* rows, int w, int h, const ModeInfo& m,
              PutAction action) {
  switch (action) {
    case PutAction::kCopy: PutRows<PutAction::kCopy>(screen_row, screen_width, rows, w, h, m); break;
    case PutAction::kInvert: PutRows<PutAction::kInvert>(screen_row, screen_width, rows, w, h, m); break;
    case PutAction::kAnd: PutRows<PutAction::kAnd>(screen_row, screen_width, rows, w, h, m); break;
    case PutAction::kOr: PutRows<PutAction::kOr>(screen_row, screen_width, rows, w, h, m); break;
    case PutAction::kXor: PutRows<PutAction::kXor>(screen_row, screen_width, rows, w, h, m); break;
  }
}

}  // namespace

void Screen::Put(int x, int y, std::span<const uint8_t> array, PutAction action) {
  if (info_.text) Fail(ErrorCode::kIllegalFunctionCall);
  if (array.size() < 4) Fail(ErrorCode::kIllegalFunctionCall);
  const int width_bits = array[0] | (array[1] << 8);
  const int h = array[2] | (array[3] << 8);
  const int bpp = std::max(info_.bits_per_pixel, 1);
  const int w = width_bits / bpp;
  if (w <= 0 || h <= 0) Fail(ErrorCode::kIllegalFunctionCall);
  // A block that does not lie wholly on the screen cannot be put.
  if (x < 0 || y < 0 || x + w > info_.width || y + h > info_.height) Fail(ErrorCode::kIllegalFunctionCall);
  if (array.size() < 4 + ImageRowBytes(info_, w) * static_cast<size_t>(h)) Fail(ErrorCode::kIllegalFunctionCall);
  uint8_t* screen_row = &active().pixels[static_cast<size_t>(y) * info_.width + x];
  const uint8_t* rows = array.data() + 4;
  const auto width = static_cast<size_t>(info_.width);
  PutBlock(screen_row, width, rows, w, h, info_, action);
  Charge(static_cast<uint64_t>(w) * h);
  ++changes_;
}

}  // namespace platform
