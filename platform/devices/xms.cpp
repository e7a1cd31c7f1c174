/*
 * Serves extended memory to programs from byte vectors held in `blocks_`, one for each handle and
 * outside the emulated address space. A program finds the driver through INT 2Fh, which Multiplex
 * answers with the far entry point; calls there reach Call, which picks the function by AH and
 * leaves copying to Move. Free memory is not stored but worked out from the blocks held, so
 * allocating and freeing have no counter to keep in step.
 */
#include "platform/devices/xms.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/machine/clock.h"
#include "platform/machine/costs.h"
#include "platform/machine/memory.h"

namespace platform {

namespace {

// The first two are values of AL, told apart once AH holds kXmsFunctions; kInstalled is the answer
// in AL.
constexpr uint8_t kInstalledCheck = 0x00;
constexpr uint8_t kEntryAddress = 0x10;
constexpr uint8_t kXmsFunctions = 0x43;
constexpr uint8_t kInstalled = 0x80;

constexpr uint8_t kGetVersion = 0x00;
constexpr uint8_t kQueryFree = 0x08;
constexpr uint8_t kAllocate = 0x09;
constexpr uint8_t kFree = 0x0A;
constexpr uint8_t kMove = 0x0B;

constexpr uint16_t kVersion = 0x0200;
constexpr uint16_t kRevision = 0x0100;

// The specification's error codes.
constexpr uint8_t kNotImplemented = 0x80;
constexpr uint8_t kAllAllocated = 0xA0;
constexpr uint8_t kNoHandles = 0xA1;
constexpr uint8_t kInvalidHandle = 0xA2;
constexpr uint8_t kInvalidSourceHandle = 0xA3;
constexpr uint8_t kInvalidSourceOffset = 0xA4;
constexpr uint8_t kInvalidDestinationHandle = 0xA5;
constexpr uint8_t kInvalidDestinationOffset = 0xA6;
constexpr uint8_t kInvalidLength = 0xA7;

// Only BL takes the code; BH keeps what the caller had in it.
void Fail(Registers& r, uint8_t code) {
  r.ax = 0;
  r.set_bl(code);
}

void Succeed(Registers& r) {
  r.ax = 1;
  r.set_bl(0);
}

}  // namespace

// The old INT 2Fh vector is read before the service is installed, since Multiplex passes foreign
// calls on to it. Both callbacks hold `this`, so the object must stay in place for as long as the
// CPU can call them.
Xms::Xms(Cpu& cpu, Memory& memory, Clock& clock, uint32_t size_kb)
    : cpu_(cpu), memory_(memory), clock_(clock), size_kb_(std::min(size_kb, kMaxKb)) {
  entry_ = cpu_.AddFarEntry([this](Registers& r) { Call(r); }, EntryArea::kDos);
  previous_multiplex_ = cpu_.Vector(kMultiplexVector);
  cpu_.InstallService(kMultiplexVector, [this](Registers& r) { Multiplex(r); }, EntryArea::kDos);
}

// Blocks are whole KB, so the division loses nothing, and Allocate never lets the sum pass
// `size_kb_`: with 1024 KB and blocks of 100 and 28, 896 are free.
uint32_t Xms::free_kb() const {
  uint64_t used = 0;
  for (const auto& [handle, bytes] : blocks_) used += bytes.size() / 1024;
  return size_kb_ - static_cast<uint32_t>(used);
}

void Xms::Multiplex(Registers& r) {
  if (r.ah() != kXmsFunctions) {
    cpu_.CallInterruptHandler(previous_multiplex_, r);
    return;
  }
  clock_.ChargeNs(cost::kDosServiceNs);
  if (r.al() == kInstalledCheck) {
    r.set_al(kInstalled);
  } else if (r.al() == kEntryAddress) {
    r.es = entry_.segment;
    r.bx = entry_.offset;
  }
}

void Xms::Call(Registers& r) {
  clock_.ChargeNs(cost::kDosServiceNs);
  switch (r.ah()) {
    case kGetVersion:
      r.ax = kVersion;
      r.bx = kRevision;
      r.dx = 0;
      return;
    // Blocks do not share one address range, so free memory cannot be split up and the largest
    // block equals the total.
    case kQueryFree: {
      const uint32_t free = free_kb();
      r.ax = static_cast<uint16_t>(free);
      r.dx = static_cast<uint16_t>(free);
      r.set_bl(free == 0 ? kAllAllocated : 0);
      return;
    }
    case kAllocate: {
      if (r.dx > free_kb()) return Fail(r, kAllAllocated);
      if (blocks_.size() >= kHandles) return Fail(r, kNoHandles);
      // The lowest unused number is taken: with 1, 2 and 4 held, the new handle is 3. Fewer than
      // kHandles are held here, so the search ends by kHandles at the latest.
      uint16_t handle = 1;
      while (blocks_.count(handle) != 0) ++handle;
      blocks_[handle].assign(static_cast<size_t>(r.dx) * 1024, 0);
      Succeed(r);
      // DX carries the request in and the handle out, so it is overwritten only after the block
      // has been sized.
      r.dx = handle;
      return;
    }
    case kFree:
      if (blocks_.erase(r.dx) == 0) return Fail(r, kInvalidHandle);
      return Succeed(r);
    case kMove:
      return Move(r);
    default:
      return Fail(r, kNotImplemented);
  }
}

void Xms::Move(Registers& r) {
  const uint32_t record = Memory::Linear(r.ds, r.si);
  const uint32_t length = memory_.Read32(record);
  const uint16_t source_handle = memory_.Read16(record + 4);
  const uint32_t source_offset = memory_.Read32(record + 6);
  const uint16_t destination_handle = memory_.Read16(record + 10);
  const uint32_t destination_offset = memory_.Read32(record + 12);
  if (length % 2 != 0) return Fail(r, kInvalidLength);

  // Where one side of the move lies: a block's bytes, or conventional memory from a
  // linear address; an error code when the handle or the offset is wrong.
  struct Side {
    std::vector<uint8_t>* block = nullptr;
    uint32_t start = 0;
    uint32_t size = 0;
  };
  const auto locate = [this](uint16_t handle, uint32_t offset, uint8_t bad_handle, uint8_t bad_offset,
                             Side& side) -> std::optional<uint8_t> {
    if (handle == 0) {
      // An offset of 12340010h means 1234:0010, which is linear address 12350h.
      side.start = ((offset >> 16) << 4) + (offset & 0xFFFF);
      side.size = Memory::kSize;
    } else {
      auto it = blocks_.find(handle);
      if (it == blocks_.end()) return bad_handle;
      side.block = &it->second;
      side.start = offset;
      side.size = static_cast<uint32_t>(it->second.size());
    }
    // A start right at the end passes; only a move of no bytes then fits.
    if (side.start > side.size) return bad_offset;
    return std::nullopt;
  };
  Side source;
  Side destination;
  if (auto e = locate(source_handle, source_offset, kInvalidSourceHandle, kInvalidSourceOffset, source)) {
    return Fail(r, *e);
  }
  if (auto e = locate(destination_handle, destination_offset, kInvalidDestinationHandle,
                      kInvalidDestinationOffset, destination)) {
    return Fail(r, *e);
  }
  // `locate` has ensured start <= size, so the subtractions cannot go below zero, whereas start +
  // length could wrap in 32 bits.
  if (length > source.size - source.start || length > destination.size - destination.start) {
    return Fail(r, kInvalidLength);
  }
  clock_.ChargeNs(length * cost::kXmsMoveByteNs);
  // A move of no bytes has nothing to copy, and no buffer to copy through.
  if (length == 0) return Succeed(r);
  // Through a buffer, so that overlapping blocks move whole.
  std::vector<uint8_t> bytes(length);
  if (source.block != nullptr) {
    std::memcpy(bytes.data(), source.block->data() + source.start, length);
  } else {
    memory_.ReadBlock(source.start, bytes);
  }
  if (destination.block != nullptr) {
    std::memcpy(destination.block->data() + destination.start, bytes.data(), length);
  } else {
    memory_.WriteBlock(destination.start, bytes);
  }
  Succeed(r);
}

}  // namespace platform
