// Double-buffered playback driven by the card's interrupt. The transfer of L bytes is two
// halves of B bytes that the DMA controller streams over and over; the card interrupts
// at the end of each block, and the handler counts the blocks down, programs the last,
// shorter block, refills the half that has just played and ends playback when no sample
// bytes are left.
//
// The refill and DOS. The handler runs whenever the card's interrupt comes, also while
// the interrupted program is inside a DOS call, and DOS must not be entered again then.
// So the refill never waits on DOS: the handler copies the next block into the half from
// a read-ahead ring that already holds the blocks after it, and only then reads from the
// file what the ring lacks: at once when DOS is idle (the InDOS byte is clear), otherwise
// later, by the first of
//   - DOS's idle call (vector 28h), which DOS makes while it waits at the console, where
//     it allows the file functions;
//   - the user tick (vector 1Ch), 18.2 times a second, when InDOS is clear;
//   - a later card interrupt, when InDOS is clear, before its own refill.
// The ring holds 24 KB, more than two timer ticks of sound at the fastest rate; a block
// whose half is already due when it is read goes straight into its half. So every half
// is refilled when its interrupt comes, for every format, unless DOS stays busy outside
// a console wait through every tick and card interrupt of two and a half ticks.
#include <algorithm>
#include <vector>

#include "platform/dos/int21.h"
#include "start/dsp_commands.h"
#include "start/sound.h"

namespace start {

namespace {

namespace int21 = platform::int21;

constexpr uint16_t kMasterCommand = 0x20;
constexpr uint16_t kMasterMask = 0x21;
constexpr uint16_t kSlaveCommand = 0xA0;
constexpr uint16_t kSlaveMask = 0xA1;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kMasterVectorBase = 0x08;
constexpr uint8_t kSlaveVectorBase = 0x70;

constexpr uint8_t kIdleVector = 0x28;
constexpr uint8_t kUserTickVector = 0x1C;

// DOS's access code for reading only.
constexpr uint8_t kReadOnly = 0;
constexpr uint16_t kNameMask = 0x7F;

uint8_t Low(uint32_t v) { return static_cast<uint8_t>(v); }
uint8_t High(uint32_t v) { return static_cast<uint8_t>(v >> 8); }

}  // namespace

int16_t Sound::DosOpen(uint16_t segment, uint16_t offset, int16_t length) {
  const uint16_t count = static_cast<uint16_t>(length) & kNameMask;
  std::vector<uint8_t> name(count + 1u, 0);
  machine_.memory().ReadBlock(platform::FarPointer{segment, offset}.linear(), std::span(name.data(), count));
  machine_.memory().WriteBlock(name_buffer_.linear(), name);
  // For reading only: the player writes nothing, and a read-only file plays too.
  const int21::Result r = int21::Open(cpu_, name_buffer_, kReadOnly);
  return r.ok() ? static_cast<int16_t>(r.ax) : 0;
}

void Sound::DosSeek(int16_t handle, int32_t position) {
  int21::Seek(cpu_, static_cast<uint16_t>(handle), position, 0);
}

void Sound::DosClose(int16_t handle) { int21::Close(cpu_, static_cast<uint16_t>(handle)); }

uint16_t Sound::ReadHandle(int16_t handle, platform::FarPointer to, uint16_t count) {
  const int21::Result r = int21::Read(cpu_, static_cast<uint16_t>(handle), to, count);
  return r.ok() ? r.ax : 0;
}

uint16_t Sound::ReadStream(platform::FarPointer to, uint16_t count) { return ReadHandle(state_.stream_handle, to, count); }

int16_t Sound::OpenByName(const std::string& name) {
  const size_t length = std::min(name.size(), static_cast<size_t>(kNameMask));
  machine_.memory().WriteBlock(name_text_.linear(), std::span(reinterpret_cast<const uint8_t*>(name.data()), length));
  return DosOpen(name_text_.segment, name_text_.offset, static_cast<int16_t>(length));
}

void Sound::PreloadBuffer(int16_t handle, int32_t length) {
  const uint16_t wanted = static_cast<uint16_t>(length);
  state_.stream_handle = handle;
  const uint16_t got = ReadStream({state_.buffer_segment, state_.buffer_offset}, wanted);
  state_.end_of_file = got < wanted ? 1 : 0;
  state_.current_block = wanted / 2;
  refills_ = 0;
  blocks_read_ = 2;
  if (state_.end_of_file == 0) CatchUpReads(false);
}

void Sound::SetupPlayback(int16_t line, const WavHeader& header, DspType type, int16_t handle, int16_t bits) {
  state_.done = 0;
  state_.half_toggle = 0;
  state_.bits = bits;
  state_.stream_handle = handle;
  state_.play_mode = type;
  state_.irq_line = line;
  state_.header_copy = header;
}

int16_t Sound::TimeConstant() const {
  const WavHeader& h = state_.header_copy;
  // 32-bit arithmetic as the card's documentation gives it; stereo doubles the rate.
  const int32_t divisor = static_cast<int32_t>(static_cast<uint32_t>(h.sample_rate) << (h.channels == 2 ? 1 : 0));
  if (divisor == 0) return 0;
  return static_cast<int16_t>(256 - 1000000 / divisor);
}

void Sound::SendRate() {
  const WavHeader& h = state_.header_copy;
  switch (state_.play_mode) {
    case 2:
    case 3:
      SetStereo(static_cast<int16_t>(h.channels - 1));
      [[fallthrough]];
    case 1:
      DspWrite(card::kTimeConstant);
      DspWrite(TimeConstant());
      break;
    case 4:
      DspWrite(card::kRate);
      DspWrite(High(static_cast<uint32_t>(h.sample_rate)));
      DspWrite(Low(static_cast<uint32_t>(h.sample_rate)));
      break;
    default:
      break;
  }
}

void Sound::SendType4Transfer(uint8_t command, uint16_t bytes) {
  // The mode: bit 5 stereo, bit 4 signed (16-bit samples are signed, 8-bit unsigned).
  const auto mode = static_cast<uint8_t>(0x20 * (state_.header_copy.channels - 1) + (state_.bits & 0x10));
  // The count is in samples: words of 16-bit data.
  const uint32_t count = (state_.bits == 16 ? bytes / 2u : bytes) - 1u;
  DspWrite(command);
  DspWrite(mode);
  DspWrite(Low(count));
  DspWrite(High(count));
  // The last block is started with the single-cycle form.
  state_.command_copy = static_cast<uint8_t>(command & ~card::kAutoInitBit);
  state_.mode_copy = mode;
}

void Sound::StartSingleCycle(uint16_t bytes) {
  const int16_t mode = state_.play_mode;
  if (mode < 1 || mode > 4) return;
  SendRate();
  if (mode == 4) {
    const uint8_t command = state_.bits == 16 ? card::kAuto16 : card::kAuto8Fifo;
    SendType4Transfer(static_cast<uint8_t>(command & ~card::kAutoInitBit), bytes);
    return;
  }
  DspWrite(card::kSingle8);
  DspWrite(Low(bytes - 1u));
  DspWrite(High(bytes - 1u));
}

void Sound::StartPlayback() {
  const uint16_t b = state_.block_size;
  int32_t& left = state_.header_copy.chunk_size;
  // The first block: B, or all there is.
  if (left > b) {
    left -= b;
  } else {
    state_.current_block = static_cast<uint16_t>(std::max(left, 0));
    left = 0;
  }
  InstallIrq(state_.irq_line);

  if (state_.end_of_file == 1) {
    // The data fits in the transfer: it plays once, single-cycle, all of it, and the
    // interrupt at its end only ends playback.
    const uint16_t whole = static_cast<uint16_t>(state_.current_block + left);
    if (whole == 0) {
      state_.done = 1;
    } else {
      StartSingleCycle(whole);
    }
    left = 0;
    state_.current_block = 0;
    state_.play_mode = -1;
    return;
  }
  if (state_.current_block == 0) {
    // Nothing to play.
    state_.done = 1;
    state_.play_mode = -1;
    return;
  }
  // A first block shorter than B is the whole sound: it plays once, and no more.
  if (state_.play_mode == 1 || state_.current_block < b) {
    StartSingleCycle(state_.current_block);
    return;
  }
  switch (state_.play_mode) {
    case 2:
    case 3:
      SendRate();
      DspWrite(card::kBlockSize);
      DspWrite(Low(b - 1u));
      DspWrite(High(b - 1u));
      DspWrite(card::kAuto8);
      break;
    case 4:
      SendRate();
      SendType4Transfer(state_.bits == 16 ? card::kAuto16 : card::kAuto8Fifo, b);
      break;
    default:
      // No command for this type: nothing plays.
      break;
  }
}

void Sound::InstallIrq(int16_t line) {
  if (state_.installed) RemoveIrq(state_.irq_line);
  if (line >= 0 && line <= 7) {
    state_.vector = static_cast<uint8_t>(kMasterVectorBase + line);
    state_.saved_master_mask = machine_.In(kMasterMask);
    machine_.Out(kMasterMask, static_cast<uint8_t>(state_.saved_master_mask & ~(1u << line)));
  } else if (line >= 8 && line <= 15) {
    state_.vector = static_cast<uint8_t>(kSlaveVectorBase + (line - 8));
    state_.saved_slave_mask = machine_.In(kSlaveMask);
    machine_.Out(kSlaveMask, static_cast<uint8_t>(state_.saved_slave_mask & ~(1u << (line - 8))));
  } else {
    return;
  }
  state_.irq_line = line;
  state_.saved_vector = int21::GetVector(cpu_, state_.vector);
  int21::SetVector(cpu_, state_.vector, irq_thunk_.address());
  // Where the refill's owed reads are made up (see the top of this file).
  saved_idle_ = int21::GetVector(cpu_, kIdleVector);
  int21::SetVector(cpu_, kIdleVector, idle_thunk_.address());
  saved_tick_ = int21::GetVector(cpu_, kUserTickVector);
  int21::SetVector(cpu_, kUserTickVector, tick_thunk_.address());
  state_.installed = true;
}

void Sound::RemoveIrq(int16_t /*line*/) {
  if (!state_.installed) return;
  if (state_.irq_line <= 7) {
    machine_.Out(kMasterMask, state_.saved_master_mask);
  } else {
    machine_.Out(kSlaveMask, state_.saved_slave_mask);
  }
  int21::SetVector(cpu_, state_.vector, state_.saved_vector);
  int21::SetVector(cpu_, kUserTickVector, saved_tick_);
  int21::SetVector(cpu_, kIdleVector, saved_idle_);
  state_.installed = false;
}

bool Sound::DosFree(bool from_idle_call) {
  const uint8_t in_dos = machine_.Peek(in_dos_.segment, in_dos_.offset);
  return in_dos == 0 || (from_idle_call && in_dos == 1);
}

uint32_t Sound::AheadSlots() const {
  const uint16_t b = state_.block_size;
  return b == 0 ? 0 : std::min<uint32_t>(kAheadBytes / b, kMaxAheadSlots);
}

platform::FarPointer Sound::AheadSlot(uint32_t block) const {
  return {read_ahead_.segment, static_cast<uint16_t>(read_ahead_.offset + block % AheadSlots() * state_.block_size)};
}

void Sound::RefillHalf() {
  state_.half_toggle = static_cast<int16_t>(1 - state_.half_toggle);
  ++refills_;
  // Refill n puts block n + 1 into the half that has just played; when it has been
  // read, it is in the ring.
  const uint32_t block = refills_ + 1;
  if (blocks_read_ > block) {
    const uint16_t bytes = std::min<uint16_t>(ahead_bytes_[block % AheadSlots()], kMaxBlockBytes);
    platform::Memory& memory = machine_.memory();
    const std::span<uint8_t> copy(copy_buffer_.data(), bytes);
    memory.ReadBlock(AheadSlot(block).linear(), copy);
    // Bytes the read did not bring keep the half's old contents.
    memory.WriteBlock(Half(state_.half_toggle).linear(), copy);
    // A string move, a word at a time.
    machine_.ChargeWork(bytes / 2u);
  }
  if (DosFree(false)) CatchUpReads(true);
}

void Sound::CatchUpReads(bool from_handler) {
  // The halves hold blocks n and n + 1 after refill n; the ring the blocks after them.
  const uint32_t slots = AheadSlots();
  const uint32_t due = refills_ + 1;
  while (blocks_read_ < due + 1 + slots) {
    const uint32_t block = blocks_read_++;
    if (block <= due) {
      // Late: its half is due already.
      const platform::FarPointer half = Half(block % 2 == 0 ? 1 : 0);
      ReadStream(half, state_.block_size);
      // The handler inverts the half of its own refill after the end of interrupt.
      const bool handler_inverts = from_handler && block == due;
      if (state_.invert != 0 && !handler_inverts) InvertHalf(half);
    } else {
      ahead_bytes_[block % slots] = ReadStream(AheadSlot(block), state_.block_size);
    }
  }
}

void Sound::OnDosIdle() {
  if (state_.installed && state_.done == 0 && state_.play_mode != -1 && state_.end_of_file == 0 && DosFree(true)) {
    CatchUpReads(false);
  }
  platform::Registers regs = cpu_.context();
  cpu_.CallInterruptHandler(saved_idle_, regs);
}

void Sound::OnUserTick() {
  platform::Registers regs = cpu_.context();
  cpu_.CallInterruptHandler(saved_tick_, regs);
  if (state_.installed && state_.done == 0 && state_.play_mode != -1 && state_.end_of_file == 0 && DosFree(false)) {
    CatchUpReads(false);
  }
}

void Sound::AcknowledgeAndEnd() {
  machine_.In(static_cast<uint16_t>(state_.dsp_port + (state_.bits == 16 ? card::kAcknowledge16 : card::kAcknowledge8)));
  if (state_.irq_line >= 8) machine_.Out(kSlaveCommand, kEndOfInterrupt);
  machine_.Out(kMasterCommand, kEndOfInterrupt);
}

void Sound::InvertHalf(platform::FarPointer half) {
  platform::Memory& memory = machine_.memory();
  const uint32_t at = half.linear();
  const uint16_t b = state_.block_size;
  if (state_.dma_channel < 4) {
    // The right-hand byte of each frame of two 8-bit samples.
    for (uint32_t i = 1; i < b; i += 2) memory.Write8(at + i, static_cast<uint8_t>(256 - memory.Read8(at + i)));
  } else {
    // The right-hand word of each frame of two 16-bit samples.
    for (uint32_t i = 2; i + 1 < b; i += 4) memory.Write16(at + i, static_cast<uint16_t>(-memory.Read16(at + i)));
  }
  machine_.ChargeWork(b);
}

void Sound::PlaybackIrq() {
  if (state_.play_mode == -1) {
    AcknowledgeAndEnd();
    state_.done = 1;
    return;
  }
  const uint16_t b = state_.block_size;
  int32_t& left = state_.header_copy.chunk_size;
  if (left >= b) {
    state_.current_block = b;
    left -= b;
  } else {
    state_.current_block = static_cast<uint16_t>(std::max(left, 0));
    left = 0;
  }
  const uint16_t block = state_.current_block;

  bool finish = false;
  switch (state_.play_mode) {
    case 1:
      if (block == 0) {
        finish = true;
      } else {
        DspWrite(card::kSingle8);
        DspWrite(Low(block - 1u));
        DspWrite(High(block - 1u));
      }
      break;
    case 2:
    case 3:
      if (block == 0) {
        finish = true;
      } else if (block != b) {
        // The last, shorter block takes over from the one that has just begun.
        DspWrite(card::kEndAuto8);
        DspWrite(card::kSingle8);
        DspWrite(Low(block - 1u));
        DspWrite(High(block - 1u));
      }
      break;
    case 4:
      if (block == 0) {
        finish = true;
      } else if (block != b) {
        const uint32_t count = (state_.bits == 16 ? block / 2u : block) - 1u;
        DspWrite(state_.bits == 16 ? card::kEndAuto16 : card::kEndAuto8);
        DspWrite(state_.command_copy);
        DspWrite(state_.mode_copy);
        DspWrite(Low(count));
        DspWrite(High(count));
      }
      break;
    default:
      break;
  }

  if (finish) {
    state_.done = 1;
    DspReset(static_cast<int16_t>(state_.dsp_port));
  } else if (state_.end_of_file == 0) {
    RefillHalf();
  }
  // The end of interrupt comes after the acknowledge, the inversion after both.
  AcknowledgeAndEnd();
  if (state_.invert != 0) InvertHalf(Half(state_.half_toggle));
}

}  // namespace start
