#pragma once
// The memory that DOS hands out to a program (functions 48h and 49h): blocks of
// paragraphs (16 bytes) in the arena between the end of the program's image and the
// start of video memory, first fit from the bottom. The vector table, the BIOS data,
// DOS's data, the program's image, video memory and the ROM are never handed out. DOS's
// block headers are its own business and take no room in emulated memory.

#include <cstdint>
#include <map>

namespace platform {

class MemoryArena {
 public:
  // DOS's error codes.
  static constexpr uint16_t kInsufficientMemory = 8;
  static constexpr uint16_t kInvalidBlock = 9;

  // The arena from `start_segment` to `end_segment` (exclusive). Throws
  // std::invalid_argument when it would reach below the end of the program's image or
  // into video memory.
  MemoryArena(uint16_t start_segment, uint16_t end_segment);

  struct Allocation {
    uint16_t segment = 0;  // the block, when `error` is 0
    uint16_t error = 0;    // 0, or kInsufficientMemory
    uint16_t largest = 0;  // with the error: the largest block that could be had
  };
  // Function 48h: a block of `paragraphs` (a request of 0 gets a block of its own too).
  Allocation Allocate(uint16_t paragraphs);
  // Function 49h: frees the block that starts at `segment`; 0 or kInvalidBlock.
  uint16_t Free(uint16_t segment);
  // Holds the block [segment, segment + paragraphs) at a chosen place (a buffer at a
  // given physical address); false when it leaves the arena or meets another block.
  bool Reserve(uint16_t segment, uint16_t paragraphs);
  // The largest block that could be had now, in paragraphs.
  uint16_t Largest() const;

  uint16_t start_segment() const { return start_; }
  uint16_t end_segment() const { return end_; }

 private:
  uint16_t start_;
  uint16_t end_;
  // The blocks held: first segment -> paragraphs (at least 1).
  std::map<uint16_t, uint32_t> blocks_;
};

}  // namespace platform
