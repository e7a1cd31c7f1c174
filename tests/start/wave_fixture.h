#pragma once
// Wave files built byte by byte from the RIFF layout, for the tests:
//   "RIFF", size of the rest (32), "WAVE"
//   "fmt ", its size (32): format tag 1, channels, rate (32), byte rate (32), block
//   align, bits per sample (16 each), then any bytes a longer format chunk holds
//   optionally "fact", its size (32), its body
//   "data", its size (32, signed), the samples
//   then whatever follows the data (another chunk)

#include <cstdint>
#include <optional>
#include <string>

#include "support/bytes.h"

namespace start_test {

using test_support::Le16;
using test_support::Le32;

struct WaveFixture {
  int16_t channels = 1;
  int32_t rate = 8000;
  int16_t bits = 8;
  uint32_t format_size = 16;
  std::optional<std::string> fact;
  std::optional<int32_t> fact_size;  // in place of the body's length
  std::string data;
  std::optional<int32_t> data_size;  // in place of the data's length
  bool data_chunk = true;
  std::string after;                 // bytes after the data

  std::string Bytes() const {
    const int16_t align = static_cast<int16_t>(channels * bits / 8);
    std::string body = "WAVE";
    body += "fmt " + Le32(format_size) + Le16(1) + Le16(static_cast<uint16_t>(channels)) +
            Le32(static_cast<uint32_t>(rate)) + Le32(static_cast<uint32_t>(rate * align)) +
            Le16(static_cast<uint16_t>(align)) + Le16(static_cast<uint16_t>(bits));
    body += std::string(format_size - 16, '\0');
    if (fact) body += "fact" + Le32(static_cast<uint32_t>(fact_size.value_or(static_cast<int32_t>(fact->size())))) + *fact;
    if (data_chunk) {
      body += "data" + Le32(static_cast<uint32_t>(data_size.value_or(static_cast<int32_t>(data.size()))));
    } else {
      body += "junk" + Le32(static_cast<uint32_t>(data.size()));
    }
    body += data + after;
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
  }
};

// `count` sample bytes that differ from their neighbours and repeat only every 251 bytes,
// so that a byte played twice, out of place or left out shows.
inline std::string Samples(size_t count, uint8_t seed = 0) {
  std::string out(count, '\0');
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>((i * 7 + seed) % 251);
  return out;
}

}  // namespace start_test
