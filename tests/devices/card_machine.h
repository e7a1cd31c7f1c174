#pragma once
// A machine with a sound card of the given BLASTER letters, for the tests at the card's
// ports: what the card consumed through DMA and what the machine sounded are kept.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"

namespace platform::testing {

inline SoundCardSettings CardOf(std::string_view letters) {
  std::optional<SoundCardSettings> card;
  const auto error = ParseSoundCard(letters, card);
  EXPECT_FALSE(error) << *error;
  return card.value_or(SoundCardSettings{});
}

class CardMachine {
 public:
  explicit CardMachine(std::string_view letters) : m(SettingsFor(letters)) {
    m.sound_card()->SetStreamSink([this](std::span<const uint8_t> bytes) {
      stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    });
    m.mixer().SetSink([this](std::span<const int16_t> samples) {
      audio_.insert(audio_.end(), samples.begin(), samples.end());
    });
  }

  // The bytes consumed so far.
  const std::vector<uint8_t>& Stream() {
    m.sound_card()->FlushStream();
    return stream_;
  }
  // What the machine sounded so far (44100 Hz).
  const std::vector<int16_t>& Audio() {
    m.mixer().Flush();
    return audio_;
  }
  uint16_t base() const { return card.base_port; }
  uint16_t Port(uint16_t offset) const { return static_cast<uint16_t>(card.base_port + offset); }
  // The transfer buffer of the tests: in the arena, wholly inside one 64-KB page.
  static constexpr uint32_t kBuffer = 0x40000;

  SoundCardSettings card;

 private:
  // What the machine hands over, until it goes (so declared before it).
  std::vector<uint8_t> stream_;
  std::vector<int16_t> audio_;

 public:
  Machine m;

 private:
  MachineSettings SettingsFor(std::string_view letters) {
    card = CardOf(letters);
    MachineSettings s;
    s.report_dos_reentry = true;
    s.sound_card = card;
    return s;
  }
};

}  // namespace platform::testing
