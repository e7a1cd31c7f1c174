#pragma once
// The sound card that the machine has, as the host option --sound-card gives it in the
// letters of the BLASTER variable ("A220 I5 D1 H5 T6", the default):
//   A  the base port, hexadecimal: 210h to 280h in steps of 10h
//   I  the interrupt line: 3, 4, 5, 6, 7, 9, 10, 11, 12, 14 or 15 (the lines of the bus
//      that nothing else of the machine uses)
//   D  the 8-bit DMA channel: 0, 1 or 3
//   H  the 16-bit DMA channel: 5, 6 or 7 (only a type 6 card uses it; without H it has
//      no 16-bit channel, and its 16-bit transfers stall)
//   T  the type: 1 DSP 1.05 and 3 DSP 2.01, mono cards without a mixer; 2 and 4 DSP
//      3.02 with the stereo mixer of the older cards; 6 DSP 4.05 with the 16-bit card's
//      mixer
//   V  an exact DSP version to report instead, major.minor with two minor digits
//      ("V3.01", "V4.13", "V6.00"); the commands the DSP takes follow its major version
//   P  the MIDI port, taken and not used
// Letters are separated by blanks and may be given in either case; A, I, D and T are
// needed, each letter at most once. "none" is no card at all. The DOS environment's
// BLASTER then holds the text as given (unless the host sets its own).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SoundCardSettings {
  uint16_t base_port = 0x220;
  int line = 5;
  int dma8 = 1;
  std::optional<int> dma16 = 5;
  int type = 6;
  uint8_t major = 4;
  uint8_t minor = 5;
  // The text of the option, which DOS's BLASTER holds.
  std::string blaster = "A220 I5 D1 H5 T6";

  // The card's mixer: none on types 1 and 3.
  bool has_mixer() const { return type != 1 && type != 3; }
  // The 16-bit card's mixer (type 6), else the older stereo one.
  bool has_16_bit_mixer() const { return type == 6; }
};

// The default value of --sound-card.
inline constexpr std::string_view kDefaultSoundCard = "A220 I5 D1 H5 T6";

// Parses the value of --sound-card into `out` (nullopt for "none"); returns an error
// text, naming what is wrong, for a value that no card can have.
std::optional<std::string> ParseSoundCard(std::string_view text, std::optional<SoundCardSettings>& out);

}  // namespace platform
