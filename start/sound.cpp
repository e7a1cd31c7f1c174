// The sound layer's memory: the buffers it reserves in conventional memory at the start.
#include "start/sound.h"

#include <vector>

#include "platform/dos/int21.h"

namespace start {

namespace {

constexpr uint16_t kParagraphBytes = 16;
// The caller's copy of a file name, DosOpen's name buffer and the XMS move record.
constexpr uint16_t kNameBytes = 128;
constexpr uint16_t kMoveRecordBytes = 16;

// Memory from DOS (function 48h), zeroed; the program cannot run without it.
platform::FarPointer Reserve(platform::Machine& machine, uint16_t bytes) {
  const uint16_t paragraphs = static_cast<uint16_t>((bytes + kParagraphBytes - 1) / kParagraphBytes);
  const platform::int21::Result block = platform::int21::Allocate(machine.cpu(), paragraphs);
  if (!block.ok()) platform::Fail(platform::ErrorCode::kOutOfMemory);
  const platform::FarPointer at{block.ax, 0};
  const std::vector<uint8_t> zeros(paragraphs * kParagraphBytes, 0);
  machine.memory().WriteBlock(at.linear(), zeros);
  return at;
}

}  // namespace

Sound::Sound(platform::Machine& machine) : machine_(machine), cpu_(machine.cpu()), dos_(machine.dos()) {
  // The transfer buffer is the first block DOS hands out: the start of the arena, the
  // same place for the whole run.
  dma_buffer_ = Reserve(machine, kDmaBufferBytes);
  read_ahead_ = Reserve(machine, kAheadBytes);
  scratch_ = Reserve(machine, kMaxBlockBytes);
  name_text_ = Reserve(machine, 2 * kNameBytes + kMoveRecordBytes);
  name_buffer_ = {name_text_.segment, kNameBytes};
  move_record_ = {name_text_.segment, 2 * kNameBytes};
  in_dos_ = platform::int21::InDosAddress(cpu_);
  irq_thunk_ = platform::Thunk(cpu_, [this] { PlaybackIrq(); });
  idle_thunk_ = platform::Thunk(cpu_, [this] { OnDosIdle(); });
  tick_thunk_ = platform::Thunk(cpu_, [this] { OnUserTick(); });
}

platform::FarPointer Sound::Half(int toggle) const {
  const uint16_t offset = toggle == 1 ? state_.buffer_offset : static_cast<uint16_t>(state_.buffer_offset + state_.block_size);
  return {state_.buffer_segment, offset};
}

}  // namespace start
