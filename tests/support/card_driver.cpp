/*
 * Plays a sound by reading and writing the card's ports on the Machine. Play resets the DSP, picks
 * a command set by its version, programs the DMA controller, fills the transfer buffer from file_
 * and starts the first transfer. From then on Handler runs on interrupts: it counts bytes_left_
 * down a block at a time, sends further commands where they are needed, and has Refill load the
 * half that has just played. InstallIrq must come before the first transfer command, and Remove
 * puts the old vector and mask back.
 */
#include "support/card_driver.h"

#include <algorithm>

#include "platform/dos/int21.h"

namespace platform::testing {

namespace {

// Indexed by DMA channel, whose page registers do not lie in order: channel 1 uses 0x83, channel 5
// uses 0x8B.
constexpr uint16_t kPagePorts[8] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

uint8_t Low(uint32_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t High(uint32_t v) { return static_cast<uint8_t>((v >> 8) & 0xFF); }

}  // namespace

std::vector<uint8_t> PatternBytes(size_t count, uint8_t salt) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + (i >> 8) * 3 + salt) & 0xFF);
  return bytes;
}

int DspTypeOf(int major) { return major < 2 ? 1 : std::min(major, 4); }

CardDriver::CardDriver(Machine& m, uint32_t buffer_linear) : m_(m), buffer_linear_(buffer_linear) {
  if (const SoundCard* card = m.sound_card()) {
    base_ = card->settings().base_port;
    line_ = card->settings().line;
  }
}

CardDriver::~CardDriver() { Remove(); }

// The answer is read only once bit 7 of the status port says a byte is waiting, so stale data is
// not taken for it.
bool CardDriver::Reset() {
  m_.Out(Port(6), 1);
  m_.Out(Port(6), 0);
  for (int i = 0; i < 65536; ++i) {
    if ((m_.In(Port(0xE)) & 0x80) != 0 && m_.In(Port(0xA)) == 0xAA) return true;
  }
  return false;
}

// When the polls run out the byte is written anyway, so a DSP that stays busy cannot hang the
// caller.
void CardDriver::Write(uint8_t byte) {
  for (int i = 0; i < 65536 && (m_.In(Port(0xC)) & 0x80) != 0; ++i) {
  }
  m_.Out(Port(0xC), byte);
}

// The DSP answers with two bytes, major first, and each needs its own wait. The minor must be read
// too, or it would be left for the next reader.
int CardDriver::Version() {
  Write(0xE1);
  for (int i = 0; i < 65536 && (m_.In(Port(0xE)) & 0x80) == 0; ++i) {
  }
  const int major = m_.In(Port(0xA));
  for (int i = 0; i < 65536 && (m_.In(Port(0xE)) & 0x80) == 0; ++i) {
  }
  minor = m_.In(Port(0xA));
  return major;
}

// Channels 4 to 7 sit on the second controller, which counts in words and has its registers two
// ports apart. Channel 5 gives sub 1, address port 0xC4 and count port 0xC6.
uint32_t CardDriver::DmaSetup(uint32_t length, int channel) {
  const int ch = channel & 7;
  const int sub = ch & 3;
  const bool second = ch >= 4;
  const uint16_t address_port = second ? static_cast<uint16_t>(0xC0 + 4 * sub) : static_cast<uint16_t>(2 * sub);
  const uint16_t count_port = static_cast<uint16_t>(address_port + (second ? 2 : 1));
  const uint16_t mask_port = second ? 0xD4 : 0x0A;
  const uint16_t mode_port = second ? 0xD6 : 0x0B;
  const uint16_t flip_flop_port = second ? 0xD8 : 0x0C;
  // The channel stays masked until its registers are complete. Resetting the flip-flop makes the
  // next address byte count as the low one.
  m_.Out(mask_port, static_cast<uint8_t>(sub + 4));
  m_.Out(flip_flop_port, static_cast<uint8_t>(sub + 4));
  m_.Out(mode_port, static_cast<uint8_t>(0x58 + sub));
  // The whole buffer when it lies in one 64-KB page, else the half that does.
  const uint32_t s = buffer_linear_;
  // With length 0x2000, a buffer at 0x1F000 crosses a page: its end, 0x21000, lies 0x1000 into the
  // next one, so the upper half at 0x20000 is used. At 0x1E800 the end lies only 0x800 in, and the
  // lower half is used.
  if ((s & 0xFFFF) + length < 0x10000) {
    transfer_start_ = s;
    length_ = length;
  } else {
    length_ = length / 2;
    transfer_start_ = ((s + length) & 0xFFFF) < length / 2 ? s : s + length / 2;
  }
  block_ = length_ / 2;
  const uint32_t a = transfer_start_;
  // The word address takes bit 16 of the byte address into its top bit; the page register still
  // gets the byte address shifted by 16.
  const uint32_t written = second ? a / 2 : a;
  m_.Out(address_port, Low(written));
  m_.Out(address_port, High(written));
  m_.Out(kPagePorts[ch], static_cast<uint8_t>(a >> 16));
  // The controller takes the count less one: 8192 bytes are written as 8191, or as 4095 in words.
  const uint32_t count = second ? length_ / 2 - 1 : length_ - 1;
  m_.Out(count_port, Low(count));
  m_.Out(count_port, High(count));
  m_.Out(mask_port, static_cast<uint8_t>(sub));
  channel_ = ch;
  return length_;
}

// 8000 Hz mono gives 256 - 125 = 131; 22050 Hz stereo divides by 44100 and gives 256 - 22 = 234.
// The rate must not be zero.
uint8_t CardDriver::TimeConstant() const {
  const int64_t divisor = static_cast<int64_t>(sound_.rate_hz) << (sound_.channels - 1);
  return static_cast<uint8_t>(256 - 1000000 / divisor);
}

// The length must not be zero, since length - 1 would wrap. Type 4 takes the rate itself, high
// byte first, while the counts go low byte first.
void CardDriver::StartSingle(uint32_t length) {
  const bool sixteen = sound_.bits == 16;
  switch (type_) {
    case 1:
    case 2:
    case 3:
      if (type_ != 1) {
        m_.Out(Port(4), 0x0E);
        m_.Out(Port(5), sound_.channels == 2 ? 2 : 0);
      }
      Write(0x40);
      Write(TimeConstant());
      Write(0x14);
      Write(Low(length - 1));
      Write(High(length - 1));
      break;
    default: {
      const uint32_t count = sixteen ? length / 2 : length;
      Write(0x41);
      Write(High(sound_.rate_hz));
      Write(Low(sound_.rate_hz));
      Write(sixteen ? 0xB2 : 0xC2);
      // 16-bit stereo gives 0x20 + 0x10 = 0x30, 8-bit mono gives 0.
      Write(static_cast<uint8_t>(0x20 * (sound_.channels - 1) + (sound_.bits & 0x10)));
      Write(Low(count - 1));
      Write(High(count - 1));
      break;
    }
  }
  command_us.push_back(m_.clock().now_us());
}

void CardDriver::Play(const Sound& sound) {
  sound_ = sound;
  done_ = false;
  Write(0xD0);
  Write(0xD5);
  Reset();
  type_ = DspTypeOf(Version());
  const bool sixteen = sound.bits == 16;
  const int channel = sixteen ? m_.sound_card()->settings().dma16.value_or(0) : m_.sound_card()->settings().dma8;
  DmaSetup(kTransferBytes, channel);

  // The file: the data, then the bytes of what follows it.
  file_ = sound.data;
  const std::vector<uint8_t> tail = PatternBytes(sound.file_tail, 0x5A);
  file_.insert(file_.end(), tail.begin(), tail.end());
  const size_t preload = std::min<size_t>(length_, file_.size());
  m_.memory().WriteBlock(transfer_start_, std::span<const uint8_t>(file_.data(), preload));
  file_position_ = preload;
  // A file shorter than the transfer is wholly in the buffer already and needs no refill.
  end_of_file_ = preload < length_;
  current_block_ = length_ / 2;
  half_toggle_ = 0;

  bytes_left_ = static_cast<int64_t>(sound.data.size());
  // A 16-bit sound drops an odd last byte, so that its word counts come out even.
  if (sixteen) bytes_left_ &= ~int64_t{1};
  // bytes_left_ leaves out the block about to play: 10000 bytes with blocks of 4096 leave 5904.
  if (bytes_left_ > block_) {
    bytes_left_ -= block_;
  } else {
    current_block_ = static_cast<uint32_t>(bytes_left_);
    bytes_left_ = 0;
  }
  InstallIrq();
  // Below version 4 the speaker is off after the reset.
  if (type_ < 4) Write(0xD1);
  if (end_of_file_ || current_block_ < block_) {
    // It all fits: one single-cycle transfer of the whole data, and the next interrupt
    // only says it is done.
    const uint32_t whole = end_of_file_ ? static_cast<uint32_t>(sound.data.size() & (sixteen ? ~size_t{1} : ~size_t{0}))
                                        : current_block_;
    // Tells Handler that the next interrupt ends the sound, whatever the block counts say.
    play_mode_ = -1;
    bytes_left_ = 0;
    if (whole > 0) StartSingle(whole);
    return;
  }
  // Type 1 starts one block here and Handler must start each later one. The other types are given
  // the block size once and repeat it until Handler sends the last, shorter block.
  play_mode_ = type_;
  switch (type_) {
    case 1:
      Write(0x40);
      Write(TimeConstant());
      Write(0x14);
      Write(Low(current_block_ - 1));
      Write(High(current_block_ - 1));
      break;
    case 2:
    case 3:
      m_.Out(Port(4), 0x0E);
      m_.Out(Port(5), sound.channels == 2 ? 2 : 0);
      Write(0x40);
      Write(TimeConstant());
      Write(0x48);
      Write(Low(block_ - 1));
      Write(High(block_ - 1));
      Write(0x1C);
      break;
    default: {
      const uint8_t command = sixteen ? 0xB6 : 0xC6;
      const uint8_t mode = static_cast<uint8_t>(0x20 * (sound.channels - 1) + (sound.bits & 0x10));
      const uint32_t count = sixteen ? block_ / 2 : block_;
      Write(0x41);
      Write(High(sound.rate_hz));
      Write(Low(sound.rate_hz));
      Write(command);
      Write(mode);
      Write(Low(count - 1));
      Write(High(count - 1));
      // Clearing bit 2 turns 0xB6 into 0xB2 and 0xC6 into 0xC2, the single-cycle commands of
      // StartSingle, for the last block.
      command_copy_ = command & 0xFB;
      mode_copy_ = mode;
      break;
    }
  }
  command_us.push_back(m_.clock().now_us());
}

void CardDriver::InstallIrq() {
  // Removing first keeps the saved vector and mask those from before the driver, and takes the old
  // thunk out of the vector before it is destroyed.
  Remove();
  thunk_ = std::make_unique<Thunk>(m_.cpu(), [this] { Handler(); });
  const bool slave = line_ >= 8;
  const uint16_t mask_port = slave ? 0xA1 : 0x21;
  const uint8_t vector = static_cast<uint8_t>(slave ? 0x70 + line_ - 8 : line_ + 8);
  saved_mask_ = m_.In(mask_port);
  m_.Out(mask_port, static_cast<uint8_t>(saved_mask_ & ~(1u << (line_ & 7))));
  saved_vector_ = int21::GetVector(m_.cpu(), vector);
  int21::SetVector(m_.cpu(), vector, thunk_->address());
  installed_ = true;
}

void CardDriver::Remove() {
  if (!installed_) return;
  const bool slave = line_ >= 8;
  m_.Out(slave ? 0xA1 : 0x21, saved_mask_);
  int21::SetVector(m_.cpu(), static_cast<uint8_t>(slave ? 0x70 + line_ - 8 : line_ + 8), saved_vector_);
  installed_ = false;
}

// The toggle starts at 0, so the first refill goes to the first half, which has just played. At
// the end of the file a short count leaves old bytes in the rest of the half.
void CardDriver::Refill() {
  half_toggle_ = 1 - half_toggle_;
  const uint32_t half = half_toggle_ == 1 ? transfer_start_ : transfer_start_ + block_;
  const size_t count = std::min<size_t>(block_, file_.size() - std::min(file_position_, file_.size()));
  if (count > 0) m_.memory().WriteBlock(half, std::span<const uint8_t>(file_.data() + file_position_, count));
  file_position_ += count;
}

void CardDriver::Handler() {
  interrupt_us.push_back(m_.clock().now_us());
  const bool sixteen = sound_.bits == 16;
  bool finish = false;
  if (play_mode_ == -1) {
    done_ = true;
  } else {
    // For 10000 bytes the first interrupt takes a full block and leaves 1808, the second sends a
    // block of 1808, and the third finds 0 and finishes.
    if (bytes_left_ >= block_) {
      current_block_ = block_;
      bytes_left_ -= block_;
    } else {
      current_block_ = static_cast<uint32_t>(bytes_left_);
      bytes_left_ = 0;
    }
    if (current_block_ == 0) {
      finish = true;
    } else if (play_mode_ == 1) {
      Write(0x14);
      Write(Low(current_block_ - 1));
      Write(High(current_block_ - 1));
      command_us.push_back(m_.clock().now_us());
    } else if (current_block_ != block_) {
      // The last, shorter block.
      if (play_mode_ == 4) {
        const uint32_t count = sixteen ? current_block_ / 2 : current_block_;
        Write(sixteen ? 0xD9 : 0xDA);
        Write(command_copy_);
        Write(mode_copy_);
        Write(Low(count - 1));
        Write(High(count - 1));
      } else {
        Write(0xDA);
        Write(0x14);
        Write(Low(current_block_ - 1));
        Write(High(current_block_ - 1));
      }
      command_us.push_back(m_.clock().now_us());
    }
    if (finish) {
      done_ = true;
      Reset();
    } else if (!end_of_file_) {
      Refill();
    }
  }
  // Reading the port acknowledges the interrupt at the card: 0xF for 16-bit transfers, 0xE for
  // 8-bit ones.
  if (!skip_acknowledge) m_.In(Port(sixteen ? 0xF : 0xE));
  if (!skip_end_of_interrupt) {
    // Lines from 8 up pass through both interrupt controllers, so both need the end of interrupt.
    if (line_ >= 8) m_.Out(0xA0, 0x20);
    m_.Out(0x20, 0x20);
  }
}

}  // namespace platform::testing
