// The whole program on the headless machine: the title page, the start of the walk, a
// scripted walk, the tone on a wall, the beep, and Escape back to the text screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "support/bursts.h"
#include "support/headless.h"
#include "support/screen_reading.h"
#include "tunnelvix/walk_demo.h"

namespace {

namespace colour = platform::colour;

using test_support::kScriptUsedUp;

platform::host::RunResult RunWalk(const std::string& script, double time_of_day_s = 12 * 3600.0) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.time_of_day_s = time_of_day_s;
  options.max_seconds = 3600;
  options.keep_audio = true;
  return platform::host::RunHeadless(options, {"tunnelvix", "TUNNELVIX"}, [](platform::Machine& machine) {
    tunnelvix::WalkDemo demo(machine);
    demo.WalkDemoMain();
  });
}

// One key press, then the program runs until it waits for the next.
std::string Press(const std::string& key, int times = 1) {
  std::string out;
  for (int i = 0; i < times; ++i) out += "key " + key + "\nidle\n";
  return out;
}

// The program first waits for a key after painting the backgrounds.
const std::string kBegin = "idle\n" + Press("Space");

using test_support::TextRows;

// The total length of the sound near a frequency. Tones played back to back restart
// their wave, so the typical half period of a burst gives its frequency.
double MillisecondsAt(std::span<const int16_t> audio, double frequency_hz) {
  double ms = 0;
  for (const test_support::Burst& b : test_support::FindBursts(audio)) {
    const double hz = test_support::TypicalFrequencyHz(audio, b);
    if (hz > frequency_hz * 0.95 && hz < frequency_hz * 1.05) ms += b.length_ms();
  }
  return ms;
}

TEST(WalkRun, TitlePageWaitsForAKeyPressedAfterTheBeep) {
  // A key pressed while the backgrounds are painted is thrown away.
  const platform::host::RunResult r = RunWalk("key a\nidle\n");
  ASSERT_EQ(r.exit_code, kScriptUsedUp) << r.message;
  const std::vector<std::string> rows = TextRows(r.screen_text);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "            TUNNELVIX DEMO");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(rows[4], "      UP ARROW........Move Forward");
  EXPECT_EQ(rows[5], "      DOWN ARROW......Move Backward");
  EXPECT_EQ(rows[6], "      RIGHT ARROW.....Turn Right");
  EXPECT_EQ(rows[7], "      LEFT ARROW......Turn Left");
  EXPECT_EQ(rows[10], "            Please wait...");
  EXPECT_EQ(rows[11], "        Press any key to begin...");
  EXPECT_EQ(r.last_frame.width, 320);
  // The beep has sounded once: the console bell.
  EXPECT_NEAR(MillisecondsAt(r.audio, 800), 250, 5);
}

TEST(WalkRun, TheFirstViewShowsWallsOnSkyAndGround) {
  const platform::host::RunResult r = RunWalk(kBegin);
  ASSERT_EQ(r.exit_code, kScriptUsedUp) << r.message;
  const platform::Frame& f = r.last_frame;
  auto at = [&f](int x, int y) { return f.pixels[static_cast<size_t>(y) * f.width + x]; };
  // Straight ahead, 95 steps to row 1: a light blue bar 19 pixels high around row 100.
  EXPECT_EQ(at(157, 100), colour::kLightBlue);
  EXPECT_EQ(at(157, 91), colour::kLightBlue);
  EXPECT_EQ(at(157, 109), colour::kLightBlue);
  EXPECT_NE(at(157, 90), colour::kLightBlue);
  // The leftmost and rightmost rays meet walls 10 steps away: bars of half-height 90.
  EXPECT_EQ(at(0, 10), colour::kDarkGrey);
  EXPECT_EQ(at(4, 190), colour::kDarkGrey);
  EXPECT_EQ(at(319, 100), colour::kLightRed);
  // Sky above and speckled ground below.
  EXPECT_EQ(at(0, 0), colour::kCyan);
  for (int x = 0; x < 320; ++x) {
    EXPECT_TRUE(at(x, 199) == colour::kBlack || at(x, 199) == colour::kBrown) << x;
  }
  // The title text is gone: the view is a fresh copy of a background.
  EXPECT_EQ(TextRows(r.screen_text)[2], "");
}

TEST(WalkRun, AFullTurnReturnsToTheStartView) {
  const platform::host::RunResult start = RunWalk(kBegin);
  const platform::host::RunResult one_turn = RunWalk(kBegin + Press("Left"));
  const platform::host::RunResult full_turn = RunWalk(kBegin + Press("Left", 72));
  ASSERT_EQ(full_turn.exit_code, kScriptUsedUp) << full_turn.message;
  EXPECT_NE(one_turn.last_frame.pixels, start.last_frame.pixels);
  EXPECT_EQ(full_turn.last_frame.pixels, start.last_frame.pixels);
  const platform::host::RunResult right_and_back = RunWalk(kBegin + Press("Right", 36) + Press("Left", 36));
  EXPECT_EQ(right_and_back.last_frame.pixels, start.last_frame.pixels);
}

TEST(WalkRun, SuccessiveViewsShowDifferentGround) {
  const platform::host::RunResult start = RunWalk(kBegin);
  const platform::host::RunResult next = RunWalk(kBegin + Press("Left"));
  int different = 0;
  // The bottom rows lie below every bar of both views.
  for (size_t i = 195 * 320; i < 200 * 320; ++i) different += start.last_frame.pixels[i] != next.last_frame.pixels[i];
  EXPECT_GT(different, 300);
}

TEST(WalkRun, AScriptedWalkLooksTheSameEveryTime) {
  const std::string walk = kBegin + Press("Up", 4) + Press("Left", 9) + Press("Up", 6) + Press("Right", 3) +
                           Press("Down", 2) + Press("Up", 12) + Press("Right", 14) + Press("Up", 5);
  const platform::host::RunResult first = RunWalk(walk);
  const platform::host::RunResult second = RunWalk(walk);
  ASSERT_EQ(first.exit_code, kScriptUsedUp) << first.message;
  EXPECT_EQ(first.last_frame.pixels, second.last_frame.pixels);
  EXPECT_EQ(first.audio, second.audio);
  EXPECT_EQ(first.emulated_us, second.emulated_us);
  // Another time of day seeds other clouds and ground.
  const platform::host::RunResult later = RunWalk(walk, 12 * 3600.0 + 77);
  EXPECT_NE(later.last_frame.pixels, first.last_frame.pixels);
}

TEST(WalkRun, WalkingIntoAWallSoundsTheToneAndKeepsThePicture) {
  // Two steps back from the start: the second would land in the outer ring.
  const platform::host::RunResult backed = RunWalk(kBegin + Press("Down"));
  // The wait lets the last tone play out before the run ends.
  const platform::host::RunResult bumped = RunWalk(kBegin + Press("Down") + Press("Down", 3) + "wait 0.5\n");
  ASSERT_EQ(bumped.exit_code, kScriptUsedUp) << bumped.message;
  EXPECT_EQ(bumped.last_frame.pixels, backed.last_frame.pixels);
  // One tick of 80 Hz (56.6 ms) at every press, after the bell of the title page.
  EXPECT_NEAR(MillisecondsAt(bumped.audio, 80), 3 * 56.6, 3);
  EXPECT_NEAR(MillisecondsAt(bumped.audio, 800), 250, 5);
  EXPECT_DOUBLE_EQ(MillisecondsAt(backed.audio, 80), 0);
}

TEST(WalkRun, OtherKeysBeepWithoutRedrawing) {
  const platform::host::RunResult start = RunWalk(kBegin);
  const platform::host::RunResult keyed = RunWalk(kBegin + Press("F1") + Press("x") + Press("Enter"));
  ASSERT_EQ(keyed.exit_code, kScriptUsedUp) << keyed.message;
  EXPECT_EQ(keyed.last_frame.pixels, start.last_frame.pixels);
  EXPECT_NEAR(MillisecondsAt(keyed.audio, 800), 4 * 250, 20);
}

TEST(WalkRun, EscapeLeavesOnTheTextScreen) {
  const platform::host::RunResult r = RunWalk(kBegin + Press("Up") + "key Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.message;
  // Mode 0: 80 x 25 text, shown 640 x 400, and empty.
  EXPECT_EQ(r.last_frame.width, 640);
  EXPECT_EQ(r.last_frame.height, 400);
  const std::vector<std::string> rows = TextRows(r.screen_text);
  ASSERT_EQ(rows.size(), 25u);
  for (const std::string& row : rows) EXPECT_EQ(row, "");
}

}  // namespace
