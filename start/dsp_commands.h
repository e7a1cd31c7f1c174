#pragma once
// The sound card's ports, as offsets from its base port, and the DSP command bytes the
// player sends (each after the busy test of the write port):
//
//   4    mixer register index (write)      5    mixer register data (read, write)
//   6    DSP reset: 1, then 0              0Ah  DSP read data (AAh after a reset, versions)
//   0Ch  DSP command or data (write); write status (read): bit 7 set = busy
//   0Eh  read status: bit 7 set = a byte waits at 0Ah; reading it acknowledges an 8-bit
//        transfer's interrupt
//   0Fh  reading it acknowledges a 16-bit transfer's interrupt

#include <cstdint>

namespace start::card {

inline constexpr uint16_t kMixerIndex = 0x4;
inline constexpr uint16_t kMixerData = 0x5;
inline constexpr uint16_t kReset = 0x6;
inline constexpr uint16_t kReadData = 0xA;
inline constexpr uint16_t kWrite = 0xC;
inline constexpr uint16_t kReadStatus = 0xE;
inline constexpr uint16_t kAcknowledge8 = 0xE;
inline constexpr uint16_t kAcknowledge16 = 0xF;

// Bit 7 of the status ports.
inline constexpr uint8_t kStatusBit = 0b1000'0000;
inline constexpr uint8_t kResetAnswer = 0xAA;

// The commands; the bytes that follow each are in brackets.
inline constexpr uint8_t kSingle8 = 0x14;        // 8-bit single-cycle output [length - 1: low, high]
inline constexpr uint8_t kAuto8 = 0x1C;          // 8-bit auto-initialised output (block size from 48h)
inline constexpr uint8_t kTimeConstant = 0x40;   // [the time constant]
inline constexpr uint8_t kRate = 0x41;           // output rate in hertz [high, low]
inline constexpr uint8_t kBlockSize = 0x48;      // [size - 1: low, high]
inline constexpr uint8_t kAuto16 = 0xB6;         // 16-bit auto-initialised with FIFO [mode, count - 1]
inline constexpr uint8_t kAuto8Fifo = 0xC6;      // 8-bit auto-initialised with FIFO [mode, count - 1]
// Bit 2 of B6h and C6h: clear in their single-cycle forms B2h and C2h.
inline constexpr uint8_t kAutoInitBit = 0b0000'0100;
inline constexpr uint8_t kPause8 = 0xD0;
inline constexpr uint8_t kSpeakerOn = 0xD1;
inline constexpr uint8_t kSpeakerOff = 0xD3;
inline constexpr uint8_t kContinue8 = 0xD4;
inline constexpr uint8_t kPause16 = 0xD5;
inline constexpr uint8_t kEndAuto16 = 0xD9;
inline constexpr uint8_t kEndAuto8 = 0xDA;
inline constexpr uint8_t kVersion = 0xE1;        // the DSP answers [major, minor]

// Mixer registers: 04h voice and 22h master volume of the older mixer, 0Eh output
// control (bit 1 stereo), 30h-33h master and voice, left and right, of the 16-bit card's.
inline constexpr uint8_t kOutputControl = 0x0E;
inline constexpr uint8_t kStereoBit = 0b0000'0010;

}  // namespace start::card
