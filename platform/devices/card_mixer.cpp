/*
 * Holds the mixer's registers and derives the card's left and right gain from them. Read and Write
 * act on whichever register the index last selected; on the 16-bit chip the older volume registers
 * have no storage of their own and are translated to left/right pairs. The gains are computed from
 * the registers at each call, so a changed volume counts from the next call on.
 */
#include "platform/devices/card_mixer.h"

namespace platform {

namespace {

constexpr uint8_t kReset = 0x00;
constexpr uint8_t kVoice = 0x04;
constexpr uint8_t kOutputControl = 0x0E;
constexpr uint8_t kMaster = 0x22;
constexpr uint8_t kFm = 0x26;
constexpr uint8_t kCd = 0x28;
constexpr uint8_t kLine = 0x2E;
constexpr uint8_t kStereoBit = 0b0000'0010;

// The 16-bit card's volume registers.
constexpr uint8_t kMasterLeft = 0x30;
constexpr uint8_t kVoiceLeft = 0x32;
constexpr uint8_t kFmLeft = 0x34;
constexpr uint8_t kCdLeft = 0x36;
constexpr uint8_t kLineLeft = 0x38;
constexpr uint8_t kMicrophone = 0x3A;
// The volume takes bits 7-3.
constexpr uint8_t kVolumeBits = 0b1111'1000;

}  // namespace

CardMixer::CardMixer(bool sixteen_bit) : sixteen_bit_(sixteen_bit) { Reset(); }

void CardMixer::Reset() {
  registers_.fill(0);
  if (sixteen_bit_) {
    // C0h is volume 24 of 31, so master times voice starts at about 0.6 on each side.
    for (uint8_t r = kMasterLeft; r <= kFmLeft + 1; ++r) registers_[r] = 0xC0;
  } else {
    registers_[kVoice] = 0x99;
    registers_[kMaster] = 0x99;
    registers_[kFm] = 0x99;
  }
}

// 0 can stand for no counterpart because no volume register sits at 0. The right register is the
// result plus 1.
uint8_t CardMixer::LeftRegisterFor(uint8_t older) {
  switch (older) {
    case kVoice:
      return kVoiceLeft;
    case kMaster:
      return kMasterLeft;
    case kFm:
      return kFmLeft;
    case kCd:
      return kCdLeft;
    case kLine:
      return kLineLeft;
    default:
      return 0;
  }
}

uint8_t CardMixer::Read() const {
  if (sixteen_bit_) {
    if (const uint8_t left = LeftRegisterFor(index_); left != 0) {
      return static_cast<uint8_t>((registers_[left] & 0xF0) | (registers_[left + 1] >> 4));
    }
  }
  return registers_[index_];
}

void CardMixer::Write(uint8_t value) {
  if (index_ == kReset) {
    Reset();
    return;
  }
  if (sixteen_bit_) {
    if (const uint8_t left = LeftRegisterFor(index_); left != 0) {
      // Writing A5h stores A8h (volume 21) on the left and 58h (volume 11) on the right; the cast
      // drops what is shifted past bit 7. With bit 3 set, a nibble of 0 still gives volume 1, not
      // silence.
      registers_[left] = static_cast<uint8_t>((value & 0xF0) | 0x08);
      registers_[left + 1] = static_cast<uint8_t>((value << 4) | 0x08);
      return;
    }
    if (index_ >= kMasterLeft && index_ <= kMicrophone) value &= kVolumeBits;
  }
  registers_[index_] = value;
}

bool CardMixer::stereo() const { return !sixteen_bit_ && (registers_[kOutputControl] & kStereoBit) != 0; }

double CardMixer::Gain(bool right) const {
  if (sixteen_bit_) {
    const double master = (registers_[kMasterLeft + (right ? 1 : 0)] >> 3) / 31.0;
    const double voice = (registers_[kVoiceLeft + (right ? 1 : 0)] >> 3) / 31.0;
    return master * voice;
  }
  const auto nibble = [right](uint8_t v) { return (right ? v & 0x0F : v >> 4) / 15.0; };
  return nibble(registers_[kMaster]) * nibble(registers_[kVoice]);
}

double CardMixer::left_gain() const { return Gain(false); }
double CardMixer::right_gain() const { return Gain(true); }

}  // namespace platform
