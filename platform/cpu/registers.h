#pragma once
// The 8086's registers as a C++ caller and an interpreter both use them: a program sets
// AX, DS:DX, ... and calls a software interrupt; the interpreter indexes them by the
// numbers of the instruction encoding. Far pointers are segment:offset pairs.

#include <array>
#include <cstdint>

namespace platform {

// The bits of the flags register.
enum class Flag : uint16_t {
  kCarry = 0b0000'0000'0000'0001,
  kParity = 0b0000'0000'0000'0100,
  kAuxCarry = 0b0000'0000'0001'0000,
  kZero = 0b0000'0000'0100'0000,
  kSign = 0b0000'0000'1000'0000,
  kTrap = 0b0000'0001'0000'0000,
  kInterrupt = 0b0000'0010'0000'0000,
  kDirection = 0b0000'0100'0000'0000,
  kOverflow = 0b0000'1000'0000'0000,
};

// A real-mode address: segment x 16 + offset, wrapping at 1 MB.
struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;

  uint32_t linear() const { return ((static_cast<uint32_t>(segment) << 4) + offset) & 0xFFFFF; }
  bool operator==(const FarPointer&) const = default;
};

struct Registers {
  // The general registers, in the order of the instruction encoding (0 to 7).
  uint16_t ax = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t bx = 0;
  uint16_t sp = 0;
  uint16_t bp = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  // The segment registers, in the order of the instruction encoding (0 to 3).
  uint16_t es = 0;
  uint16_t cs = 0;
  uint16_t ss = 0;
  uint16_t ds = 0;
  uint16_t ip = 0;
  // Bit 1 always reads 1; interrupts enabled.
  uint16_t flags = 0b0000'0010'0000'0010;

  // The byte halves.
  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx); }
  uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  uint8_t cl() const { return static_cast<uint8_t>(cx); }
  uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
  uint8_t dl() const { return static_cast<uint8_t>(dx); }
  uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  void set_al(uint8_t v) { ax = Low(ax, v); }
  void set_ah(uint8_t v) { ax = High(ax, v); }
  void set_bl(uint8_t v) { bx = Low(bx, v); }
  void set_bh(uint8_t v) { bx = High(bx, v); }
  void set_cl(uint8_t v) { cx = Low(cx, v); }
  void set_ch(uint8_t v) { cx = High(cx, v); }
  void set_dl(uint8_t v) { dx = Low(dx, v); }
  void set_dh(uint8_t v) { dx = High(dx, v); }

  // One flag.
  bool flag(Flag f) const { return (flags & static_cast<uint16_t>(f)) != 0; }
  void set_flag(Flag f, bool on) {
    flags = static_cast<uint16_t>(on ? flags | static_cast<uint16_t>(f) : flags & ~static_cast<uint16_t>(f));
  }
  // The carry flag, through which DOS reports a failure (the error code then in AX).
  bool carry() const { return flag(Flag::kCarry); }
  void set_carry(bool on) { set_flag(Flag::kCarry, on); }

  // A general register by its encoding number: 0 AX, 1 CX, 2 DX, 3 BX, 4 SP, 5 BP, 6 SI, 7 DI.
  uint16_t& word(int reg) { return this->*kWords[static_cast<size_t>(reg & 7)]; }
  uint16_t word(int reg) const { return this->*kWords[static_cast<size_t>(reg & 7)]; }
  // A byte register by its encoding number: 0 AL, 1 CL, 2 DL, 3 BL, 4 AH, 5 CH, 6 DH, 7 BH.
  uint8_t byte(int reg) const {
    const uint16_t w = word(reg & 3);
    return static_cast<uint8_t>((reg & 4) != 0 ? w >> 8 : w);
  }
  void set_byte(int reg, uint8_t v) {
    uint16_t& w = word(reg & 3);
    w = (reg & 4) != 0 ? High(w, v) : Low(w, v);
  }
  // A segment register by its encoding number: 0 ES, 1 CS, 2 SS, 3 DS.
  uint16_t& segment(int sreg) { return this->*kSegments[static_cast<size_t>(sreg & 3)]; }
  uint16_t segment(int sreg) const { return this->*kSegments[static_cast<size_t>(sreg & 3)]; }

 private:
  static uint16_t Low(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0xFF00) | v); }
  static uint16_t High(uint16_t w, uint8_t v) { return static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }
  static constexpr std::array<uint16_t Registers::*, 8> kWords = {
      &Registers::ax, &Registers::cx, &Registers::dx, &Registers::bx,
      &Registers::sp, &Registers::bp, &Registers::si, &Registers::di};
  static constexpr std::array<uint16_t Registers::*, 4> kSegments = {&Registers::es, &Registers::cs, &Registers::ss,
                                                                     &Registers::ds};
};

}  // namespace platform
