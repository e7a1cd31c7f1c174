// Pong: frames paced by the speaker's tone queue, the bounce tones, points for each
// side, a whole game to five and the timed waits that a key cuts short.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/bursts.h"
#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

// One tone unit: 33 periods of the 1193180/2048 Hz music clock.
constexpr double kToneUnitS = 33.0 * 2048.0 / 1193180.0;
constexpr double kToneUnitUs = kToneUnitS * 1e6;
// The screen is looked at once a vertical retrace (70 Hz in mode 13).
constexpr double kRetraceUs = 1e6 / 70.0;

enum class Player : uint8_t { kStill, kFollowsTheBall, kAlwaysUp };

struct BallSeen {
  uint64_t at_us = 0;
  int x = 0;
  int y = 0;
};

// A host that watches the court at every retrace, plays the player's side and answers
// the end screen's key wait.
class PongHost : public platform::HostLink {
 public:
  PongHost(platform::Machine& machine, Player player) : machine_(machine), player_(player) {}

  void OnRetrace() override {
    platform::Screen& s = machine_.screen();
    // Only a court on the screen (its centre line) is watched.
    if (s.mode() != 13 || s.Point(160, 100) != kWhite || s.CellChar(1, 1) == 'S') return;
    const std::optional<BallSeen> ball = FindBall();
    if (!ball) return;
    if (seen_.empty() || seen_.back().x != ball->x || seen_.back().y != ball->y) seen_.push_back(*ball);
    const int paddle = PaddleTop();
    lowest_paddle_top_ = std::min(lowest_paddle_top_, paddle);
    if (player_ == Player::kStill || machine_.keyboard().KeyWaiting()) return;
    const int wanted = player_ == Player::kAlwaysUp ? 0 : std::clamp(ball->y - 20, 0, 150);
    if (paddle > wanted) machine_.keyboard().Push({0, platform::scan::kUp});
    if (paddle < wanted) machine_.keyboard().Push({0, platform::scan::kDown});
  }

  void OnIdle(std::optional<uint64_t> deadline_us) override {
    // A wait for a key with no time limit: the end screen's.
    if (!deadline_us) {
      machine_.keyboard().Push({'x', 45});
      ++key_waits_;
    }
  }

  const std::vector<BallSeen>& seen() const { return seen_; }
  int key_waits() const { return key_waits_; }
  int lowest_paddle_top() const { return lowest_paddle_top_; }

 private:
  // The ball's top-left corner stands on the 10-pixel grid; the digits and lines of the
  // court are one pixel thick, so five lit points inside a square make the ball.
  std::optional<BallSeen> FindBall() const {
    const platform::Screen& s = machine_.screen();
    for (int y = 0; y <= 190; y += 10) {
      for (int x = 10; x <= 300; x += 10) {
        const bool lit = s.Point(x + 2, y + 2) == kWhite && s.Point(x + 8, y + 2) == kWhite &&
                         s.Point(x + 5, y + 5) == kWhite && s.Point(x + 2, y + 8) == kWhite &&
                         s.Point(x + 8, y + 8) == kWhite;
        if (lit) return BallSeen{machine_.clock().now_us(), x, y};
      }
    }
    return std::nullopt;
  }

  // The top row of the player's paddle (column 5 below the court's top line).
  int PaddleTop() const {
    for (int y = 1; y < 199; ++y) {
      if (machine_.screen().Point(5, y) == kWhite) return y;
    }
    return 0;
  }

  platform::Machine& machine_;
  Player player_;
  std::vector<BallSeen> seen_;
  int key_waits_ = 0;
  int lowest_paddle_top_ = 200;
};

struct PongRun {
  std::string transcript;
  std::vector<BallSeen> seen;
  int key_waits = 0;
  int lowest_paddle_top = 0;
  float cursor_y = 0;
  uint64_t emulated_us = 0;
};

// Plays one game of pong from the desktop's mode 13 with the cursor on the PONG icon.
PongRun PlayOneGame(Player player, double time_of_day_s, const std::vector<platform::Key>& typed_ahead = {}) {
  platform::MachineSettings settings;
  settings.time_of_day_s = time_of_day_s;
  platform::Machine machine(settings);
  PongHost host(machine, player);
  machine.SetHost(&host);
  PongRun run;
  machine.console().SetTap([&run](std::string_view text) { run.transcript.append(text); });
  machine.screen().SetMode(13);
  for (const platform::Key& key : typed_ahead) machine.keyboard().Push(key);
  Trelvo program(machine);
  program.PlayPong();
  machine.SetHost(nullptr);
  run.seen = host.seen();
  run.key_waits = host.key_waits();
  run.lowest_paddle_top = host.lowest_paddle_top();
  run.cursor_y = program.cursor().y;
  run.emulated_us = machine.clock().now_us();
  return run;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Pong, StillPlayerLosesFiveToNothingAndTheCursorComesBackToTheIcon) {
  const PongRun run = PlayOneGame(Player::kStill, 12 * 3600.0);
  EXPECT_EQ(run.transcript.substr(0, 20), "Kesmor Software Pong");
  EXPECT_NE(run.transcript.find("Scores:\n\nYou have:  0  wins.\nThe computer has:  0  wins.\n\nFirst to five wins!\n"),
            std::string::npos);
  EXPECT_NE(run.transcript.find("The computer has:  4  wins."), std::string::npos);
  // The end screen comes without a last serve screen.
  EXPECT_EQ(run.transcript.find("The computer has:  5"), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("The computer beat you pretty\neasily.\n")) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "Scores:"), 5);
  EXPECT_EQ(run.key_waits, 1);
  EXPECT_EQ(run.cursor_y, 65);
}

TEST(Pong, PlayerWhoFollowsTheBallWinsPointsAndTheGame) {
  const PongRun run = PlayOneGame(Player::kFollowsTheBall, 12 * 3600.0);
  EXPECT_NE(run.transcript.find("You have:  1  wins."), std::string::npos);
  EXPECT_NE(run.transcript.find("You have:  4  wins."), std::string::npos);
  EXPECT_TRUE(run.transcript.ends_with("You won, but the computer will\nget you next time!\n")) << run.transcript;
  EXPECT_EQ(run.cursor_y, 65);
}

TEST(Pong, EachSideWinsAPointInOneGame) {
  // A player who goes to the top and stays there returns some balls and misses others.
  const PongRun run = PlayOneGame(Player::kAlwaysUp, 12 * 3600.0 + 14.6);
  EXPECT_NE(run.transcript.find("You have:  1  wins."), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("The computer has:  1  wins."), std::string::npos) << run.transcript;
  // The paddle stops at the top of the court.
  EXPECT_EQ(run.lowest_paddle_top, 1);  // row 0 is the court's line
}

TEST(Pong, FramesFollowOneToneUnitApartAndEachBounceAddsOne) {
  const PongRun run = PlayOneGame(Player::kFollowsTheBall, 12 * 3600.0);
  ASSERT_GT(run.seen.size(), 100u);
  int steps = 0;
  int single_unit = 0;
  for (size_t i = 1; i < run.seen.size(); ++i) {
    const BallSeen& a = run.seen[i - 1];
    const BallSeen& b = run.seen[i];
    // One move of the ball is 10 pixels on both axes; a larger jump is a new serve.
    if (std::abs(b.x - a.x) != 10 || std::abs(b.y - a.y) != 10) continue;
    ++steps;
    const double dt = static_cast<double>(b.at_us - a.at_us);
    const double units = std::round(dt / kToneUnitUs);
    EXPECT_GE(units, 1) << i;
    EXPECT_LE(units, 3) << i;
    EXPECT_LE(std::fabs(dt - units * kToneUnitUs), kRetraceUs + 1) << i;
    if (units == 1) ++single_unit;
  }
  EXPECT_GT(steps, 100);
  EXPECT_GT(single_unit, steps / 2);
}

TEST(Pong, AKeyCutsTheTimedWaitsShortAndTheFirstFrameReadsIt) {
  // An Up arrow typed ahead ends the title's 2 seconds and the serve's 5 at once; the
  // first frame's poll takes it and the paddle moves from 50 to 40.
  const PongRun run = PlayOneGame(Player::kStill, 12 * 3600.0, {{0, platform::scan::kUp}});
  ASSERT_FALSE(run.seen.empty());
  EXPECT_LT(run.seen.front().at_us, 2 * static_cast<uint64_t>(kToneUnitUs));
  EXPECT_EQ(run.lowest_paddle_top, 40);
}

TEST(Pong, WithoutKeysTheTitleAndServeWaitTheirFullTime) {
  const PongRun run = PlayOneGame(Player::kStill, 12 * 3600.0);
  ASSERT_FALSE(run.seen.empty());
  EXPECT_GE(run.seen.front().at_us, 7'000'000u);
  EXPECT_LT(run.seen.front().at_us, 7'000'000u + 2 * static_cast<uint64_t>(kToneUnitUs));
}

using test_support::Burst;

TEST(Pong, BouncesSoundThreeHundredHertzForOneUnitOnTheFrameGrid) {
  // One game, then back on the desktop to QUIT.
  const auto result = RunTrelvo(MoveKeys(kStartX, kStartY, 95, 65) + "key Space\nwait 200\nkey x\n" +
                                MoveKeys(95, 65, 35, 125) + "key Space\n");
  ASSERT_EQ(result.exit_code, 0) << result.message;
  const std::vector<Burst> bursts = test_support::FindBursts(result.audio);
  ASSERT_GT(bursts.size(), 10u);
  const double unit_samples = kToneUnitS * platform::Mixer::kRateHz;
  size_t rally_start = bursts.front().first;
  for (size_t i = 0; i < bursts.size(); ++i) {
    const Burst& b = bursts[i];
    const double units = std::round(static_cast<double>(b.length()) / unit_samples);
    // One unit a bounce; two when the ball turns twice in a corner.
    EXPECT_GE(units, 1) << i;
    EXPECT_LE(units, 2) << i;
    EXPECT_LE(std::fabs(static_cast<double>(b.length()) - units * unit_samples), 2.0) << i;
    // 300 Hz: two sign changes a period.
    EXPECT_NEAR(b.sign_changes, 2 * 300 * units * kToneUnitS, 2) << i;
    // Within a rally every tone starts a whole number of units after the first.
    if (i > 0 && b.first - bursts[i - 1].first > 4 * platform::Mixer::kRateHz) rally_start = b.first;
    const double since = static_cast<double>(b.first - rally_start) / unit_samples;
    EXPECT_LE(std::fabs(since - std::round(since)) * unit_samples, 2.0) << i;
  }
}

TEST(Pong, AfterAGameSpaceAtOnceStartsAnother) {
  const auto result =
      RunTrelvo(MoveKeys(kStartX, kStartY, 95, 65) + "key Space\nwait 200\nkey x\nkey Space\nwait 1\n");
  EXPECT_EQ(result.exit_code, kScriptUsedUp) << result.message;
  EXPECT_EQ(Count(result.transcript, "Kesmor Software Pong"), 2);
}

}  // namespace
}  // namespace trelvo::testing
