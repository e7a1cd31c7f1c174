#include <array>
#include <cstdint>

#include "platform/video/screen.h"

namespace platform {

namespace {

// The VGA's power-on 256-colour table, 6 bits a component:
//   0-15    the sixteen standard colours
//   16-31   a grey ramp
//   32-247  three rings of 24 hues each at three brightness levels (63, 28, 16) and
//           three saturations (full, the middle, the palest)
//   248-255 black
std::array<std::array<uint8_t, 3>, 256> BuildDefaultPalette() {
  std::array<std::array<uint8_t, 3>, 256> p{};
  const uint8_t standard[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) p[i] = {standard[i][0], standard[i][1], standard[i][2]};
  const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {greys[i], greys[i], greys[i]};
  // Each ring walks the hue circle blue, magenta, red, yellow, green, cyan in 24 steps:
  // one component rises or falls through five levels while the others stay put.
  const uint8_t levels[3][3][5] = {
      {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}},
      {{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}},
      {{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}},
  };
  int index = 32;
  for (int brightness = 0; brightness < 3; ++brightness) {
    for (int saturation = 0; saturation < 3; ++saturation) {
      const uint8_t* l = levels[brightness][saturation];
      const uint8_t lo = l[0];
      const uint8_t hi = l[4];
      // r, g, b of the 24 steps.
      for (int step = 0; step < 24; ++step) {
        const int phase = step / 4;
        const int k = step % 4;
        uint8_t r = lo;
        uint8_t g = lo;
        uint8_t b = lo;
        switch (phase) {
          case 0: r = l[k]; b = hi; break;       // blue to magenta: red rises
          case 1: r = hi; b = l[4 - k]; break;   // magenta to red: blue falls
          case 2: r = hi; g = l[k]; break;       // red to yellow: green rises
          case 3: g = hi; r = l[4 - k]; break;   // yellow to green: red falls
          case 4: g = hi; b = l[k]; break;       // green to cyan: blue rises
          case 5: b = hi; g = l[4 - k]; break;   // cyan to blue: green falls
        }
        p[index++] = {r, g, b};
      }
    }
  }
  return p;
}

}  // namespace

const std::array<std::array<uint8_t, 3>, 256>& DefaultVgaPalette() {
  static const auto palette = BuildDefaultPalette();
  return palette;
}

}  // namespace platform
