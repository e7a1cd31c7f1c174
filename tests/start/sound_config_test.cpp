// The card's settings as "BLASTER" gives them: the letters found, the values that no
// card can have, and the line printed for what is missing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/machine/machine.h"
#include "start/sound.h"

namespace start {
namespace {

// The fields stand in the order of ParseBlaster's arguments, so {3, 0, 0x240, 10} in a table means
// D3, no H, A240 and I10.
struct Settings {
  int16_t dma8 = 0;
  int16_t dma16 = 0;
  int16_t port = 0;
  int16_t irq = 0;
  bool operator==(const Settings&) const = default;
};

class SoundConfigTest : public ::testing::Test {
 protected:
  SoundConfigTest() {
    machine.console().SetTap([this](std::string_view text) { printed.append(text); });
  }

  // ParseBlaster on `s` with BLASTER set to `value` (unset when none); what it printed.
  std::string Parse(std::optional<std::string> value, Settings& s) {
    // No value gives an empty environment, while an empty string gives "BLASTER=", a variable that
    // is there but holds nothing. Both must be told apart from a value with no usable letters.
    machine.dos().SetEnvironment(value ? std::vector<std::string>{"BLASTER=" + *value} : std::vector<std::string>{});
    // The tap only appends, so the text of the previous call has to go before this one prints.
    printed.clear();
    sound.ParseBlaster(s.dma8, s.dma16, s.port, s.irq);
    return printed;
  }

  // The machine comes before the sound layer because members are built in the order declared and
  // `sound` takes the machine.
  platform::Machine machine{platform::MachineSettings{}};
  Sound sound{machine};
  std::string printed;
};

constexpr const char* kNotSet = "BLASTER environment variable not set.\n";
constexpr const char* kNoPort = "BLASTER A2x0 parameter not found\n";
constexpr const char* kNoLine = "BLASTER Ixx parameter not found\n";
constexpr const char* kNoChannel = "BLASTER Dx parameter not found\n";

struct ParseCase {
  const char* value;
  Settings expected;
  const char* message;
};

TEST_F(SoundConfigTest, BlasterLettersGiveTheSettingsAndMissingOnesAreReported) {
  // Port digits are hexadecimal (A22 gives 0x22) and the others decimal. A repeated letter takes
  // its last value, lower case is not recognised, and no spaces are needed. A value out of range
  // is stored as 0, like one not given, so D0 is reported too. A missing or refused H prints
  // nothing.
  const ParseCase cases[] = {
      {"A220 I5 D1 H5 P330 T6", {1, 5, 0x220, 5}, ""},
      {"A240 I10 D3", {3, 0, 0x240, 10}, ""},
      {"a220 i5 d1", {0, 0, 0, 0}, kNoPort},
      {"A220 D1", {1, 0, 0x220, 0}, kNoLine},
      {"A220 I5 D0", {0, 0, 0x220, 5}, kNoChannel},
      {"I5 D1 A22", {1, 0, 0x22, 5}, ""},
      {"A220 A240 I7 I5 D1", {1, 0, 0x240, 5}, ""},
      {"D1I5A220", {1, 0, 0x220, 5}, ""},
      // Values no card can have count as missing.
      {"A220 I16 D1", {1, 0, 0x220, 0}, kNoLine},
      {"A220 I5 D4", {0, 0, 0x220, 5}, kNoChannel},
      {"A220 I5 D1 H3", {1, 0, 0x220, 5}, ""},
      {"A220 I5 D1 H8", {1, 0, 0x220, 5}, ""},
      {"A220 I5 D1 H7", {1, 7, 0x220, 5}, ""},
      {"A220 I99999999999999999999999999 D1", {1, 0, 0x220, 0}, kNoLine},
      {"A220 I D1", {1, 0, 0x220, 0}, kNoLine},
      {"A", {0, 0, 0, 0}, kNoPort},
      {"A220", {0, 0, 0x220, 0}, kNoLine},
  };
  for (const ParseCase& c : cases) {
    // The settings start at zero for each case, since ParseBlaster keeps what its arguments
    // already hold.
    Settings s;
    EXPECT_EQ(Parse(c.value, s), c.message) << c.value;
    EXPECT_EQ(s, c.expected) << c.value;
  }
}

TEST_F(SoundConfigTest, AMissingOrEmptyVariableLeavesTheSettingsAsTheyWere) {
  for (const std::optional<std::string>& value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    Settings s{1, 5, 0x220, 7};
    EXPECT_EQ(Parse(value, s), kNotSet);
    EXPECT_EQ(s, (Settings{1, 5, 0x220, 7}));
  }
}

TEST_F(SoundConfigTest, ValuesLeftByAnEarlierCallCountAsFound) {
  Settings s;
  EXPECT_EQ(Parse("A220 I5 D1 H5", s), "");
  // Only the port is given here. The line and channel of the first call are still in `s`, so
  // nothing is reported and only 0x220 changes to 0x230.
  EXPECT_EQ(Parse("A230", s), "");
  EXPECT_EQ(s, (Settings{1, 5, 0x230, 5}));
  // Only one line per call, the first that holds.
  Settings empty;
  // All three are missing, and the port is reported ahead of the line and the channel.
  EXPECT_EQ(Parse("P330 T6", empty), kNoPort);
}

TEST_F(SoundConfigTest, SetSoundConfigStoresTheSettingsAndOnlyAKnownType) {
  int16_t port = 0x240, dma8 = 3, dma16 = 6, irq = 10, type = 3;
  sound.SetSoundConfig(port, dma8, dma16, irq, type);
  EXPECT_EQ(sound.config().configured, 1);
  EXPECT_EQ(sound.config().dsp_type, 3);
  int16_t other_port = 0x220, unknown_type = 7;
  // The port changes along with the bad type, which shows that an unknown type holds back only
  // itself and not the other settings.
  sound.SetSoundConfig(other_port, dma8, dma16, irq, unknown_type);
  const SoundConfig& c = sound.config();
  EXPECT_EQ(c.port, 0x220);
  EXPECT_EQ(c.dma8, 3);
  EXPECT_EQ(c.dma16, 6);
  EXPECT_EQ(c.irq, 10);
  EXPECT_EQ(c.configured, 1);
  EXPECT_EQ(c.dsp_type, 3) << "type 7 is no type: the last one stays";
}

}  // namespace
}  // namespace start
