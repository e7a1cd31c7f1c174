#pragma once
// Phone-list files built byte by byte from the stored layout, for the tests:
//   stored object: type number (unsigned 16-bit, little-endian), then its data; 0 = none
//   short / optional text: length byte, then the bytes (absent = length 0)
//   PhoneList (5331): Count, Limit, Delta (signed 16-bit), the items, duplicates byte
//   PhoneEntry (7330): Text1, Name, Text2, Text3
//   PhoneGroup (8330): Name, Text2, Text3, GroupKey scrambled with the fixed key, Entries
// and the scrambling formula written out on its own: character i (from 1) XOR key
// character (i mod L) + 1 XOR i XOR the mask.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"

namespace phoneconv_test {

using Bytes = std::string;

inline constexpr uint8_t kMask = 0x5A;
inline constexpr std::string_view kFixedKey = "KeLpWoBiX";

using test_support::Le16;

inline Bytes Text(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

inline Bytes Scrambled(std::string_view key, std::string_view text) {
  if (key.empty()) return std::string(text);
  Bytes out;
  for (size_t i = 1; i <= text.size(); ++i) {
    out += static_cast<char>(static_cast<uint8_t>(text[i - 1]) ^ static_cast<uint8_t>(key[(i % key.size() + 1) - 1]) ^
                             static_cast<uint8_t>(i) ^ kMask);
  }
  return out;
}

struct Entry {
  std::string name = {};
  std::string text1 = {};
  std::string text2 = {};
  std::string text3 = {};
};

// An entry as stored, its texts scrambled with `key` (plain for an empty key).
inline Bytes EntryBytes(const Entry& e, std::string_view key = {}) {
  return Le16(7330) + Text(Scrambled(key, e.text1)) + Text(Scrambled(key, e.name)) + Text(Scrambled(key, e.text2)) +
         Text(Scrambled(key, e.text3));
}

inline Bytes ListBytes(const std::vector<Bytes>& items, int limit, int delta, int count = -1, uint8_t duplicates = 1) {
  Bytes out = Le16(5331) + Le16(count < 0 ? static_cast<int>(items.size()) : count) + Le16(limit) + Le16(delta);
  for (const auto& item : items) out += item;
  return out + static_cast<char>(duplicates);
}

inline Bytes EntryListBytes(const std::vector<Entry>& entries, int limit, int delta, std::string_view key = {}) {
  std::vector<Bytes> items;
  for (const auto& e : entries) items.push_back(EntryBytes(e, key));
  return ListBytes(items, limit, delta);
}

// A group as stored; `entries` is its stored entry list, or "" for none.
inline Bytes GroupBytes(std::string_view name, std::string_view text2, std::string_view text3, std::string_view key,
                        const Bytes& entries) {
  return Le16(8330) + Text(name) + Text(text2) + Text(text3) + Text(Scrambled(kFixedKey, key)) +
         (entries.empty() ? Le16(0) : entries);
}

}  // namespace phoneconv_test
