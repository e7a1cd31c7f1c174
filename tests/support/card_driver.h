#pragma once
// A driver of the sound card written against its ports as the player's routines are:
// the DSP reset, write and version, the DMA set-up of a double buffer with its page
// rule, the interrupt handler with its block accounting, its last, shorter block and
// its refill of the half that has just played, and the end by a DSP reset. The player's
// faults are mended as its own build mends them: the speaker is turned on below version
// 4, and data that fits in one block or in the transfer is played once with the
// single-cycle command and its whole length. The "file" is the sample data followed by
// other bytes, which the refills read past the data's end and which must never be heard.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/machine/machine.h"

namespace platform::testing {

// The sound to play.
struct Sound {
  int bits = 8;
  int channels = 1;
  uint32_t rate_hz = 8000;
  std::vector<uint8_t> data;
  // Bytes of the file after the data (another chunk).
  size_t file_tail = 0;
};

// Data bytes that differ from their neighbours: byte i of a sound.
std::vector<uint8_t> PatternBytes(size_t count, uint8_t salt = 0);

// The player's DSP type for a major version: 1 below 2, then 2, 3, 4.
int DspTypeOf(int major);

class CardDriver {
 public:
  static constexpr uint32_t kTransferBytes = 8192;

  // A driver for the machine's card, its transfer buffer at `buffer_linear`.
  CardDriver(Machine& m, uint32_t buffer_linear);
  ~CardDriver();

  // DspReset: true when AAh came within 65536 polls.
  bool Reset();
  // DspWrite: waits (at most 65536 polls) while the DSP is busy, then writes.
  void Write(uint8_t byte);
  // DspVersion: the major version (the minor is read and kept in `minor`).
  int Version();
  // DmaSetup for playback: returns the transfer length; `transfer_start` and `block`
  // follow from it.
  uint32_t DmaSetup(uint32_t length, int channel);
  // Resets the card, learns its type and starts the sound in the background.
  void Play(const Sound& sound);
  // RemoveIrq.
  void Remove();

  bool done() const { return done_; }
  int type() const { return type_; }
  uint32_t block() const { return block_; }
  uint32_t transfer_start() const { return transfer_start_; }

  // What the test sees.
  std::vector<uint64_t> interrupt_us;  // when the handler ran
  std::vector<uint64_t> command_us;    // when each transfer command's last byte went out
  int minor = -1;
  // Faults to try: the handler leaves out the acknowledge or the end of interrupt.
  bool skip_acknowledge = false;
  bool skip_end_of_interrupt = false;

 private:
  uint16_t Port(uint16_t offset) const { return static_cast<uint16_t>(base_ + offset); }
  uint8_t TimeConstant() const;
  // The commands that start a single-cycle transfer of `length` bytes.
  void StartSingle(uint32_t length);
  void InstallIrq();
  void Handler();
  void Refill();

  Machine& m_;
  uint16_t base_ = 0x220;
  int line_ = 5;
  uint32_t buffer_linear_ = 0;
  uint32_t transfer_start_ = 0;
  uint32_t length_ = 0;
  uint32_t block_ = 0;
  int channel_ = 1;
  int type_ = 0;
  Sound sound_;
  std::vector<uint8_t> file_;
  size_t file_position_ = 0;
  bool end_of_file_ = false;
  int64_t bytes_left_ = 0;
  uint32_t current_block_ = 0;
  int play_mode_ = -1;
  int half_toggle_ = 0;
  bool done_ = false;
  uint8_t command_copy_ = 0;
  uint8_t mode_copy_ = 0;
  bool installed_ = false;
  uint8_t saved_mask_ = 0;
  FarPointer saved_vector_;
  std::unique_ptr<Thunk> thunk_;
};

}  // namespace platform::testing
