/*
 * Plays music strings on an emulated speaker and checks what is heard against computed pitches,
 * lengths and start times. Foreground music moves the emulated clock itself, so a string's
 * duration can be read straight from the clock; the collected samples are then split into bursts,
 * normally one a note, to measure the rest. Octave, tempo, length and articulation stay with the
 * speaker between calls, so the order of strings within a test matters, while each test starts
 * with a fresh speaker. Further tests cover background playing, its limited queue, and malformed
 * strings, which must leave the speaker as it was.
 */
#include "platform/sound/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/machine/error.h"
#include "speaker_fixture.h"

namespace sound_test {
namespace {

using platform::ErrorCode;
using platform::RuntimeError;

// The equal-tempered notes C to B of octave 6.
constexpr double kOctave6Hz[7] = {4186.01, 4698.64, 5274.04, 5587.65, 6271.93, 7040.00, 7902.13};
// A 64th note at tempo 255: a whole note is 4 x 60/255 s.
constexpr double kNote64Ms = 240000.0 / 255 / 64;

// Frequencies of the notes of "ABCDEFG" in `octave`.
std::vector<double> AToG(int octave) {
  // Each octave below the sixth halves the frequency: for octave 4 the scale is 1/4, which turns
  // the A of 7040 Hz into 1760 Hz.
  const double scale = std::ldexp(1.0, octave - 6);
  // The table runs from C to B, so A and B are its last two entries and have to be fetched first.
  const int order[7] = {5, 6, 0, 1, 2, 3, 4};
  std::vector<double> hz;
  for (int i : order) hz.push_back(kOctave6Hz[i] * scale);
  return hz;
}

// Sixteenths at tempo 120 last 125 ms and sound for 7/8 of that, so the silence after each note
// splits the seven scales into 49 bursts. The 0.3 % tolerance is far below a semitone, which is
// about 6 %.
TEST_F(SpeakerTest, EveryNoteOfEveryOctaveSoundsAtItsEqualTemperedFrequency) {
  for (int octave = 0; octave <= 6; ++octave) {
    speaker.Play("T120L16O" + std::to_string(octave) + "CDEFGAB");
  }
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 10000);
  ASSERT_EQ(bursts.size(), 49u);
  for (int octave = 0; octave <= 6; ++octave) {
    for (int note = 0; note < 7; ++note) {
      const double expected = kOctave6Hz[note] * std::ldexp(1.0, octave - 6);
      EXPECT_NEAR(bursts[octave * 7 + note].frequency_hz, expected, expected * 0.003)
          << "octave " << octave << " note " << "CDEFGAB"[note];
    }
  }
}

TEST_F(SpeakerTest, OctaveChangesWithinAStringTakeEffectAtTheNextNote) {
  speaker.Play("T120L8O2CO5CO0CO6B");
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 10000);
  ASSERT_EQ(bursts.size(), 4u);
  // Octaves 2, 5 and 0 lie 4, 1 and 6 below the table's octave, hence the divisors 16, 2 and 64;
  // the last note is the table's own B.
  const double expected[4] = {kOctave6Hz[0] / 16, kOctave6Hz[0] / 2, kOctave6Hz[0] / 64, kOctave6Hz[6]};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bursts[i].frequency_hz, expected[i], expected[i] * 0.003) << i;
}

TEST_F(SpeakerTest, SharpsAndFlatsMoveANoteBySemitone) {
  struct Case {
    const char* music;
    double hz;
  };
  // B# and C- cross the octave border: O4B# is the C of octave 5 at 2093 Hz, and O4C- is the B of
  // octave 3 at 987.77 Hz. E+ lands on F, as no black key lies between them.
  const std::vector<Case> cases = {
      {"O4C#", 1108.73}, {"O4C+", 1108.73}, {"O4D-", 1108.73}, {"O4F#", 1479.98},
      {"O4B#", 2093.00}, {"O4C-", 987.77},  {"O4E+", 1396.91}, {"O4A-", 1661.22},
  };
  for (const Case& c : cases) speaker.Play(std::string("T120L8") + c.music);
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 10000);
  ASSERT_EQ(bursts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(bursts[i].frequency_hz, cases[i].hz, cases[i].hz * 0.003) << cases[i].music;
  }
}

// The game's tunes: 14 sixty-fourth notes at tempo 255, about 206 ms in all.
TEST_F(SpeakerTest, GameTunesSoundFourteenShortNotesAtTheirFrequencies) {
  // Each tune gets its own clock, mixer and speaker, so that the clock reading after Play is the
  // length of that tune alone.
  for (int octave : {4, 1}) {
    platform::Clock own_clock;
    platform::Mixer own_mixer(own_clock);
    platform::Speaker own(own_clock, own_mixer);
    std::vector<int16_t> captured;
    own_mixer.SetSink([&](std::span<const int16_t> s) { captured.insert(captured.end(), s.begin(), s.end()); });
    own.Play("O" + std::to_string(octave) + "T255L64ABCDEFGABCDEFG");
    EXPECT_NEAR(own_clock.now_us() / 1000.0, 14 * kNote64Ms, 0.01) << "octave " << octave;
    // A plain figure beside the computed one, so a mistake in kNote64Ms cannot pass unnoticed.
    EXPECT_NEAR(own_clock.now_us() / 1000.0, 206, 0.5);
    own_clock.AdvanceTo(own_clock.now_us() + 10000);
    // Hands the sink the samples up to the present time, so the last note is complete before the
    // bursts are counted.
    own_mixer.Flush();
    const std::vector<Burst> bursts = FindBursts(captured);
    ASSERT_EQ(bursts.size(), 14u) << "octave " << octave;
    const std::vector<double> hz = AToG(octave);
    for (size_t i = 0; i < 14; ++i) {
      const double expected = hz[i % 7];
      // The tolerance is wider than elsewhere because so little of each wave is heard: the C of
      // octave 1, at 130.8 Hz, gets through fewer than two periods in 12.9 ms.
      EXPECT_NEAR(bursts[i].frequency_hz, expected, expected * 0.01) << "octave " << octave << " note " << i;
      // Each note sounds for 7/8 of its 14.7 ms.
      EXPECT_NEAR(bursts[i].length_ms(), kNote64Ms * 7 / 8, 0.03);
      // Measuring from the first note lets a small error in each length add up over the tune and
      // show.
      EXPECT_NEAR(bursts[i].start_ms() - bursts[0].start_ms(), i * kNote64Ms, 0.03);
    }
  }
}

TEST_F(SpeakerTest, ArticulationDecidesHowMuchOfANoteSounds) {
  struct Case {
    const char* music;
    double sound_ms;
  };
  // A quarter note at tempo 120 takes 500 ms: normal sounds 7/8 of it (437.5), legato all of it
  // and staccato 3/4 (375). The fourth case names no style and depends on following the staccato
  // one, so the order must stay.
  const std::vector<Case> cases = {
      {"MNT120L4C", 437.5}, {"MLT120L4C", 500}, {"MST120L4C", 375}, {"T120L4C", 375},  // MS carries over
      {"MNT255L64C", kNote64Ms * 7 / 8},
  };
  for (const Case& c : cases) {
    const uint64_t start_us = clock.now_us();
    speaker.Play(c.music);
    speaker.Play("P4");  // keeps the notes apart, even legato ones
    EXPECT_GT(clock.now_us(), start_us);
  }
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 10000);
  ASSERT_EQ(bursts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(bursts[i].length_ms(), cases[i].sound_ms, 0.05) << cases[i].music;
  }
}

TEST_F(SpeakerTest, LengthsDotsAndPausesSetWhenTheNextNoteBegins) {
  struct Case {
    const char* music;
    double length_ms;  // from the start of the note to the start of the next one
  };
  // Each dot multiplies the length by 1.5, so two dots give 500 x 1.5 x 1.5 = 1125 ms, not the 875
  // ms of written music. A length on a note holds for that note only: the C after C8 is a quarter
  // again. CP8. is 500 + 250 x 1.5 = 875 ms.
  const std::vector<Case> cases = {
      {"T120L4C", 500},  {"C8", 250},    {"C", 500},       {"C.", 750},     {"C..", 1125},
      {"C4.", 750},      {"L2C", 1000},  {"L4CP4", 1000},  {"CP8.", 875},   {"T60C", 1000},
  };
  for (const Case& c : cases) {
    const uint64_t start_us = clock.now_us();
    speaker.Play(c.music);
    EXPECT_NEAR((clock.now_us() - start_us) / 1000.0, c.length_ms, 0.01) << c.music;
  }
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us() + 10000);
  ASSERT_EQ(bursts.size(), cases.size());
  // The last note has no successor to measure against; only the clock check above covers it.
  for (size_t i = 0; i + 1 < cases.size(); ++i) {
    EXPECT_NEAR(bursts[i + 1].start_ms() - bursts[i].start_ms(), cases[i].length_ms, 0.05) << cases[i].music;
  }
}

TEST_F(SpeakerTest, SettingsCarryOverFromOneStringToTheNext) {
  speaker.Play("O2T60L2");
  // The call costs one emulated microsecond even when nothing is played, so the clock reads 1 and
  // not 0.
  EXPECT_EQ(clock.now_us(), 1u);  // settings alone sound nothing
  speaker.Play("C");
  EXPECT_NEAR(clock.now_us() / 1000.0, 2000, 0.01);
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us());
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].frequency_hz, kOctave6Hz[0] / 16, 0.3);
  EXPECT_EQ(speaker.music_settings().octave, 2);
  EXPECT_EQ(speaker.music_settings().tempo, 60);
  EXPECT_EQ(speaker.music_settings().length, 2);
}

TEST_F(SpeakerTest, LowerCaseLettersAndBlanksAreReadLikeTheirCapitals) {
  speaker.Play("o4 t255 l64 c d");
  speaker.Play("O4T255L64CD");
  const std::vector<Burst> bursts = BurstsUntil(clock.now_us());
  ASSERT_EQ(bursts.size(), 4u);
  EXPECT_NEAR(bursts[0].frequency_hz, bursts[2].frequency_hz, 1);
  EXPECT_NEAR(bursts[1].frequency_hz, bursts[3].frequency_hz, 1);
  EXPECT_NEAR(bursts[0].length_ms(), bursts[2].length_ms(), 0.03);
}

TEST_F(SpeakerTest, ForegroundMusicReturnsWhenItsLastNoteHasSounded) {
  speaker.Play("T120L4CDE");
  EXPECT_NEAR(clock.now_us() / 1000.0, 1500, 0.01);
  EXPECT_FALSE(speaker.busy());
}

TEST_F(SpeakerTest, BackgroundMusicReturnsAtOnceAndForegroundComesBack) {
  speaker.Play("MBT120L4CDE");
  EXPECT_EQ(clock.now_us(), 1u);
  EXPECT_TRUE(speaker.busy());
  // MF applies to this C, but the call must also sit out the three queued notes: 4 x 500 ms = 2000
  // ms. Tempo and length carry over from the string before.
  speaker.Play("MFC");
  EXPECT_NEAR(clock.now_us() / 1000.0, 2000, 0.01);
  EXPECT_EQ(BurstsUntil(clock.now_us()).size(), 4u);
}

TEST_F(SpeakerTest, BackgroundMusicHoldsThirtyTwoNotesAndWaitsForRoomBeyond) {
  // The 32 places include the note now sounding. Note 33 gets in when the first ends at 500 ms and
  // note 40 when the eighth ends at 4000 ms, which is when Play returns.
  std::string music = "MBT120L4";
  for (int i = 0; i < 40; ++i) music += "C";
  speaker.Play(music);
  // Notes 33 to 40 each waited for one of the first eight to end.
  EXPECT_NEAR(clock.now_us() / 1000.0, 8 * 500, 0.01);
  // The 32 notes still queued need 16 s; the 20 s allowed here cover them.
  EXPECT_EQ(BurstsUntil(clock.now_us() + 40 * 500000).size(), 40u);
}

TEST_F(SpeakerTest, MalformedMusicIsIllegalFunctionCallAndPlaysNothing) {
  // Several entries sit one step past values accepted in other tests: O7 after O6, T256 after
  // T255, L65 after L64. The long string is valid up to its final H, so it shows that nothing is
  // sounded before the whole string has been read.
  const std::vector<const char*> cases = {
      "H",    "O7",  "O",   "O-1", "T31", "T256", "T",    "L0",  "L65", "L",  "C65", "C0", "P",
      "P0",   "P65", "MX",  "M",   "C$",  "N10",  "<C",   ">C",  "X",   "O4T255L64CDEFGH",
      "C#-",  "L99999999",
  };
  for (const char* music : cases) {
    try {
      speaker.Play(music);
      // Reached only when Play did not throw.
      ADD_FAILURE() << '"' << music << "\" was accepted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall) << music;
    }
    EXPECT_FALSE(speaker.busy()) << music;
  }
  // A string that fails changes none of the settings.
  EXPECT_EQ(speaker.music_settings().octave, 4);
  // The long string asked for tempo 255 and length 64 before its bad letter, so 120 and 4 here
  // prove that those settings were dropped with it.
  EXPECT_EQ(speaker.music_settings().tempo, 120);
  EXPECT_EQ(speaker.music_settings().length, 4);
  EXPECT_TRUE(BurstsUntil(clock.now_us() + 100000).empty());
}

TEST_F(SpeakerTest, EmptyMusicPlaysNothing) {
  speaker.Play("");
  speaker.Play("   ");
  EXPECT_FALSE(speaker.busy());
  EXPECT_TRUE(BurstsUntil(100000).empty());
}

}  // namespace
}  // namespace sound_test
