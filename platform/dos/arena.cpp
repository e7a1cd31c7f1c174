/*
 * Hands out paragraphs by walking `blocks_`, which is ordered by segment and holds no overlapping
 * blocks. Gaps are not stored but are the space between neighbours, so freeing a block joins it to
 * the free space around it at once.
 */
#include "platform/dos/arena.h"

#include <algorithm>
#include <stdexcept>

#include "platform/machine/memory_map.h"

namespace platform {

MemoryArena::MemoryArena(uint16_t start_segment, uint16_t end_segment) : start_(start_segment), end_(end_segment) {
  if (start_ < memory_map::kArenaStartSegment || end_ > memory_map::kArenaEndSegment || start_ >= end_) {
    throw std::invalid_argument("the memory arena must lie between the program's image and video memory");
  }
}

MemoryArena::Allocation MemoryArena::Allocate(uint16_t paragraphs) {
  const uint32_t size = std::max<uint32_t>(paragraphs, 1);
  uint32_t at = start_;
  // `at` is the end of the last block passed. With blocks at +0 (10h long) and +30h, a request for
  // 20h fits the gap at +10h.
  for (const auto& [segment, length] : blocks_) {
    if (segment - at >= size) break;
    at = segment + length;
  }
  if (at + size > end_) return Allocation{0, kInsufficientMemory, Largest()};
  blocks_.emplace(static_cast<uint16_t>(at), size);
  return Allocation{static_cast<uint16_t>(at), 0, 0};
}

uint16_t MemoryArena::Free(uint16_t segment) { return blocks_.erase(segment) == 1 ? 0 : kInvalidBlock; }

bool MemoryArena::Reserve(uint16_t segment, uint16_t paragraphs) {
  const uint32_t size = std::max<uint32_t>(paragraphs, 1);
  if (segment < start_ || segment + size > end_) return false;
  // Held blocks do not overlap, so checking the nearest one on each side is enough.
  auto after = blocks_.lower_bound(segment);
  if (after != blocks_.end() && after->first < segment + size) return false;
  if (after != blocks_.begin()) {
    auto before = std::prev(after);
    if (before->first + before->second > segment) return false;
  }
  blocks_.emplace(segment, size);
  return true;
}

uint16_t MemoryArena::Largest() const {
  uint32_t largest = 0;
  uint32_t at = start_;
  for (const auto& [segment, length] : blocks_) {
    largest = std::max<uint32_t>(largest, segment - at);
    at = segment + length;
  }
  // The space behind the last block counts too; with no blocks it is the whole arena.
  largest = std::max<uint32_t>(largest, end_ - at);
  return static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
}

}  // namespace platform
