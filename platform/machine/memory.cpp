/*
 * Stores the 1 MB address space as a flat byte array with device ranges laid over it. Wider and
 * block accesses are built from the single-byte ones, so wrapping and device mappings apply to
 * each byte separately.
 */
#include "platform/machine/memory.h"

#include <algorithm>

#include "platform/video/font.h"

namespace platform {

Memory::Memory() : bytes_(kSize, 0) {
  // The ROM's 8 x 8 font holds the first 128 characters.
  std::copy(kFont8x8, kFont8x8 + 128 * 8, bytes_.begin() + kRomFont8x8);
}

// The first match in order of mapping wins, so where ranges overlap the older one answers. The end
// address is outside the range.
const Memory::Mapping* Memory::Find(uint32_t linear) const {
  for (const Mapping& m : mappings_) {
    if (linear >= m.begin && linear < m.end) return &m;
  }
  return nullptr;
}

uint8_t Memory::Read8(uint32_t linear) const {
  // Keeps the low 20 bits, which works because kSize is a power of two: 100005h becomes 00005h.
  linear &= kSize - 1;
  if (!mappings_.empty()) {
    if (const Mapping* m = Find(linear)) return m->read(linear - m->begin);
  }
  return bytes_[linear];
}

void Memory::Write8(uint32_t linear, uint8_t value) {
  linear &= kSize - 1;
  if (!mappings_.empty()) {
    if (const Mapping* m = Find(linear)) {
      m->write(linear - m->begin, value);
      return;
    }
  }
  bytes_[linear] = value;
}

uint16_t Memory::Read16(uint32_t linear) const {
  // A word at FFFFFh takes its high byte from address 0.
  return static_cast<uint16_t>(Read8(linear) | (Read8(linear + 1) << 8));
}

void Memory::Write16(uint32_t linear, uint16_t value) {
  Write8(linear, static_cast<uint8_t>(value));
  Write8(linear + 1, static_cast<uint8_t>(value >> 8));
}

uint32_t Memory::Read32(uint32_t linear) const {
  return Read16(linear) | (static_cast<uint32_t>(Read16(linear + 2)) << 16);
}

void Memory::Write32(uint32_t linear, uint32_t value) {
  Write16(linear, static_cast<uint16_t>(value));
  Write16(linear + 2, static_cast<uint16_t>(value >> 16));
}

void Memory::ReadBlock(uint32_t linear, std::span<uint8_t> out) const {
  for (size_t i = 0; i < out.size(); ++i) out[i] = Read8(linear + static_cast<uint32_t>(i));
}

void Memory::WriteBlock(uint32_t linear, std::span<const uint8_t> in) {
  for (size_t i = 0; i < in.size(); ++i) Write8(linear + static_cast<uint32_t>(i), in[i]);
}

void Memory::Map(uint32_t begin, uint32_t end, MappedRead read, MappedWrite write) {
  // Keeps each begin address unique in the list; the new mapping goes to the back, behind older
  // ranges that overlap it.
  Unmap(begin);
  mappings_.push_back(Mapping{begin, end, std::move(read), std::move(write)});
}

void Memory::Unmap(uint32_t begin) {
  std::erase_if(mappings_, [begin](const Mapping& m) { return m.begin == begin; });
}

}  // namespace platform
