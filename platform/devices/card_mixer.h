#pragma once
// The sound card's mixer chip, behind the index port (base + 4) and the data port
// (base + 5). Two kinds:
//
// The older stereo mixer (card types 2 and 4):
//   00h  a write resets the mixer to the values below
//   04h  voice volume: left in the high nibble, right in the low nibble (0-15)  [99h]
//   0Eh  output control: bit 1 stereo, bit 5 output filter off                  [00h]
//   22h  master volume, nibbles as 04h                                           [99h]
//   26h  FM volume, nibbles as 04h                                               [99h]
//
// The 16-bit card's mixer (type 6):
//   00h  a write resets the mixer
//   30h/31h  master left/right, 32h/33h voice left/right, 34h/35h FM, 36h/37h CD,
//            38h/39h line, 3Ah microphone: the volume in bits 7-3 (0-31); bits 2-0 read
//            as 0                                                 [30h-35h C0h, the rest 0]
//   04h, 22h, 26h, 28h, 2Eh  the older mixer's voice, master, FM, CD and line registers:
//            writing one sets the left and right registers above from its nibbles (the
//            nibble in bits 7-4, bit 3 set), reading it gives their bits 7-4 as nibbles
//   0Eh  holds what is written: this card has no stereo switch (its own commands say
//        stereo or mono)
//
// Every other register holds what is written, from 0 after a reset. The volumes scale
// the card's output: each side by master x voice, as fractions of the full scale
// (nibble / 15 on the older mixer, volume / 31 on the 16-bit one).

#include <array>
#include <cstdint>

namespace platform {

class CardMixer {
 public:
  // True for the 16-bit card's mixer, false for the older stereo one.
  explicit CardMixer(bool sixteen_bit);

  // The index port.
  void SelectRegister(uint8_t index) { index_ = index; }
  // The data port: the selected register.
  uint8_t Read() const;
  void Write(uint8_t value);
  // All registers as after a reset.
  void Reset();

  // The older mixer's stereo switch (register 0Eh bit 1); the 16-bit card has none.
  bool stereo() const;
  // What the card's output is multiplied by on each side (master x voice, 0 to 1).
  double left_gain() const;
  double right_gain() const;

 private:
  // The 16-bit mixer's left register for one of the older mixer's registers, or 0.
  static uint8_t LeftRegisterFor(uint8_t older);
  double Gain(bool right) const;

  bool sixteen_bit_;
  uint8_t index_ = 0;
  std::array<uint8_t, 256> registers_{};
};

}  // namespace platform
