// The host options of the sound hardware: the card in the letters of BLASTER, the size of
// extended memory, and the two capture files; every value checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/sound_card_settings.h"
#include "platform/host/options.h"

namespace platform {
namespace {

// These tests check that the sound card text and the host's command-line options turn into exact
// settings, or into an error that names the faulty part. One pair of tests calls ParseSoundCard
// directly, with tables of good and bad texts. The last test goes through host::ParseOptions,
// where a bad card is refused as well, so the card is checked before any machine is built from it.
// Both parsers return an optional error text, and an empty optional means success.
TEST(SoundOptionsTest, TheCardsLettersGiveItsPortLineChannelsTypeAndVersion) {
  struct Case {
    const char* text;
    uint16_t port;
    int line;
    int dma8;
    int dma16;  // -1: none
    int type;
    int major;
    int minor;
  };
  // Without a V the version follows from the type: T6 gives 4.05, T4 and T2 give 3.02, T3 gives
  // 2.01 and T1 gives 1.05. The minor number is held as hundredths, so 4.05 is major 4 and minor
  // 5, while V4.13 is 4 and 13. The letters may come in any order, in either case and with extra
  // spaces.
  const Case kCases[] = {
      {"A220 I5 D1 H5 T6", 0x220, 5, 1, 5, 6, 4, 5},
      {"A240 I10 D3 T4", 0x240, 10, 3, -1, 4, 3, 2},
      {"a220 i5 d1 t3", 0x220, 5, 1, -1, 3, 2, 1},
      {"A210  I3 D0 T1 P330", 0x210, 3, 0, -1, 1, 1, 5},
      {"T2 D1 I7 A260", 0x260, 7, 1, -1, 2, 3, 2},
      {"A280 I15 D1 H7 T6 V4.13", 0x280, 15, 1, 7, 6, 4, 13},
      {"A220 I5 D1 T2 V6.00", 0x220, 5, 1, -1, 2, 6, 0},
  };
  for (const Case& k : kCases) {
    std::optional<SoundCardSettings> card;
    const auto error = ParseSoundCard(k.text, card);
    ASSERT_FALSE(error) << k.text << ": " << *error;
    ASSERT_TRUE(card) << k.text;
    EXPECT_EQ(card->base_port, k.port) << k.text;
    EXPECT_EQ(card->line, k.line) << k.text;
    EXPECT_EQ(card->dma8, k.dma8) << k.text;
    EXPECT_EQ(card->dma16.value_or(-1), k.dma16) << k.text;
    EXPECT_EQ(card->type, k.type) << k.text;
    EXPECT_EQ(card->major, k.major) << k.text;
    EXPECT_EQ(card->minor, k.minor) << k.text;
    // The text is kept exactly as given, so the lower-case row must not come back in capitals, nor
    // the row with two spaces come back with one.
    EXPECT_EQ(card->blaster, k.text);
  }
  // The optional starts out filled, because only then does the test show that "none" clears an
  // earlier card as well as returning no error.
  std::optional<SoundCardSettings> card = SoundCardSettings{};
  EXPECT_FALSE(ParseSoundCard("none", card));
  EXPECT_FALSE(card);
}

TEST(SoundOptionsTest, LettersThatNoCardCanHaveAreRefusedNamingWhatIsWrong) {
  // A message is matched as a part of the error, so a bare "T66" only demands that the offending
  // word is named. When several letters are missing, A is reported first, as the empty text shows.
  const std::pair<const char*, const char*> kCases[] = {
      {"A220 I5 D1 T5", "T5 is not a card type"},
      {"A220 I5 D1 T0", "T0 is not a card type"},
      {"A220 I5 D1 T7", "T7"},
      {"A220 I5 D1 T66", "T66"},
      {"A200 I5 D1 T6", "A200 is not a card's port"},
      {"A225 I5 D1 T6", "A225"},
      {"A290 I5 D1 T6", "A290"},
      {"A22O I5 D1 T6", "A22O"},
      {"A220 I2 D1 T6", "I2 is not a free interrupt line"},
      {"A220 I8 D1 T6", "I8"},
      {"A220 I16 D1 T6", "I16"},
      {"A220 I D1 T6", "I is not"},
      {"A220 I5 D2 T6", "D2 is not an 8-bit DMA channel"},
      {"A220 I5 D4 T6", "D4"},
      {"A220 I5 D1 H4 T6", "H4 is not a 16-bit DMA channel"},
      {"A220 I5 D1 H8 T6", "H8"},
      {"A220 I5 D1 T6 V4.5", "V4.5 is not a DSP version"},
      {"A220 I5 D1 T6 V4", "V4"},
      {"A220 I5 D1 T6 V256.00", "V256.00"},
      {"A220 I5 D1", "the letter T is missing"},
      {"I5 D1 T6", "the letter A is missing"},
      {"", "the letter A is missing"},
      {"A220 I5 D1 T6 T4", "the letter T is given twice"},
      {"A220 I5 D1 T6 X3", "the letter X means nothing"},
  };
  for (const auto& [text, message] : kCases) {
    std::optional<SoundCardSettings> card;
    const auto error = ParseSoundCard(text, card);
    ASSERT_TRUE(error) << text;
    EXPECT_NE(error->find(message), std::string::npos) << text << ": " << *error;
    // A search backwards from position 0 can only match at the very start, so this demands the
    // prefix and not just its presence.
    EXPECT_EQ(error->rfind("--sound-card: ", 0), 0u) << *error;
  }
}

// ParseOptions expects argv as main gets it, so a program name goes in front of the options under
// test.
std::optional<std::string> Parse(std::vector<const char*> args, host::HostOptions& out) {
  args.insert(args.begin(), "program");
  return host::ParseOptions(static_cast<int>(args.size()), args.data(), out);
}

TEST(SoundOptionsTest, TheOptionsAreTakenAndABadValueIsRefused) {
  host::HostOptions o;
  EXPECT_EQ(o.sound_card, "A220 I5 D1 H5 T6");
  EXPECT_EQ(o.xms_kb, 16384u);
  ASSERT_FALSE(Parse({"--sound-card=A240 I7 D3 T4", "--xms=0", "--card-stream=s.bin", "--trace=t.txt"}, o));
  EXPECT_EQ(o.sound_card, "A240 I7 D3 T4");
  EXPECT_EQ(o.xms_kb, 0u);
  EXPECT_EQ(o.card_stream, "s.bin");
  EXPECT_EQ(o.trace, "t.txt");
  // The second parse works on the same options, so it must replace the values the first one set.
  ASSERT_FALSE(Parse({"--sound-card=none", "--xms=65535"}, o));
  EXPECT_EQ(o.sound_card, "none");
  EXPECT_EQ(o.xms_kb, 65535u);

  // The size must be plain decimal digits: a sign, a point, a leading space or a hex prefix is
  // refused. The twenty-digit number does not fit in 64 bits, so it must be refused and not wrap
  // round into the range.
  const std::pair<const char*, const char*> kBad[] = {
      {"--sound-card=A220 I5 D1 T5", "T5 is not a card type"},
      {"--sound-card=", "--sound-card needs a value"},
      {"--xms=65536", "--xms wants a number of KB from 0 to 65535"},
      {"--xms=-1", "--xms wants"},
      {"--xms=12.5", "--xms wants"},
      {"--xms= 12", "--xms wants"},
      {"--xms=0x10", "--xms wants"},
      {"--xms=99999999999999999999", "--xms wants"},
      {"--card-stream=", "--card-stream needs a value"},
      {"--trace", "--trace needs a value"},
  };
  for (const auto& [arg, message] : kBad) {
    host::HostOptions bad;
    const auto error = Parse({arg}, bad);
    ASSERT_TRUE(error) << arg;
    EXPECT_NE(error->find(message), std::string::npos) << arg << ": " << *error;
  }
  const std::string help = host::HelpText("start");
  for (const char* option : {"--sound-card=", "--xms=", "--card-stream=", "--trace="}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace platform
