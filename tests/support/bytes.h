#pragma once
// Little-endian numbers in byte strings, as the file formats of the tests' fixtures hold
// them: made into bytes, appended, and read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace test_support {

// The two or four bytes of a number, low byte first.
inline std::string Le16(uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
inline std::string Le32(uint32_t value) { return Le16(value & 0xFFFF) + Le16(value >> 16); }

inline void AppendLe16(std::string& out, uint32_t value) { out += Le16(value); }
inline void AppendLe32(std::string& out, uint32_t value) { out += Le32(value); }

// The number whose bytes start at `at`.
inline uint16_t ReadLe16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
inline uint32_t ReadLe32(std::string_view bytes, size_t at) {
  return ReadLe16(bytes, at) | static_cast<uint32_t>(ReadLe16(bytes, at + 2)) << 16;
}

}  // namespace test_support
