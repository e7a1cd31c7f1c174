// Rounds on small levels in which every move is forced: catches, wins, bonus dots,
// teleports, the pause, Escape, and the tunes in the captured sound.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::Burst;
using testing::FindBursts;
using testing::RunWith;
using testing::StrokeReader;

// The picture shows `text` on `row` where PrintCentered puts it.
void ExpectCentered(const platform::Frame& frame, int row, std::string_view text) {
  const int n = static_cast<int>(text.size());
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(frame, row, PrintCenteredColumn(n), n), reader.AsDrawn(text)) << "row " << row;
}

// What a round left behind, read in the program once PlayLevel has returned.
struct RoundRecord {
  bool returned = false;
  Outcome outcome = Outcome::kReturned;
  std::array<PlayerState, 2> players;
  int16_t dots_left = -1;
  int16_t players_left = -1;
};

// Plays "Your Level" filled from `rows` with `players` players.
platform::host::RunResult PlayRows(const std::vector<std::string>& rows, int16_t players, const std::string& script,
                                   RoundRecord& record) {
  return RunWith(script, testing::FreshDrive("round"), [&](platform::Machine& m) {
    Moxu2 game(m);
    game.PrepareScreen();
    game.Delay(0);
    testing::FillGrid(game.edit_grid(), rows);
    game.set_current_level(kYourLevel);
    game.set_player_count(players);
    record.outcome = game.PlayLevel();
    record.returned = true;
    record.players = {game.player(1), game.player(2)};
    record.dots_left = game.dots_left();
    record.players_left = game.players_left();
  }, 120);
}

// The intro key, one name, and the key that leaves the end screen.
const std::string kOnePlayer = "idle\nkey Enter\nidle\ntype Bob\nkey Enter\nidle\n";

// Player 1 walks right at a ghost that walks left: dots at 3, 4, a bonus dot at 5,
// dots from 6 on; it is caught on cell 9 in the seventh frame.
const std::vector<std::string> kCatchLevel = {
    "gaaaaaaaaaaaaaaj",
    "d1..+.........Gd",
    "haaaaaaaaaaaaaai",
};

TEST(Round, PlayerWalkingIntoAGhostIsCaughtAndTheGameIsOver) {
  RoundRecord record;
  const auto result = PlayRows(kCatchLevel, 1, kOnePlayer, record);
  // The end screen waits for its key when the script runs out.
  EXPECT_EQ(result.exit_code, 125) << result.message;
  StrokeReader reader;
  ExpectCentered(result.last_frame, 9, "  GAME OVER");
  ExpectCentered(result.last_frame, 11, "   Scores-");
  ExpectCentered(result.last_frame, 13, "Player 1: 16");
  EXPECT_EQ(reader.Read(result.last_frame, 14, 13, 12), std::string(12, ' '));
  ExpectCentered(result.last_frame, 16, "  Press a key");
}

TEST(Round, CatchScoresDotsAndTheBonusDotAndLeavesTheRest) {
  RoundRecord record;
  PlayRows(kCatchLevel, 1, kOnePlayer + "key Enter\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kReturned);
  EXPECT_EQ(record.players[0].score, 16);
  EXPECT_FALSE(record.players[0].alive);
  EXPECT_EQ(record.players[0].x, 9);
  EXPECT_EQ(record.players[0].name, "Bob");
  EXPECT_EQ(record.players_left, 0);
}

TEST(Round, TunesSoundForEachDotTheBonusDotAndTheCatch) {
  RoundRecord record;
  const auto result = PlayRows(kCatchLevel, 1, kOnePlayer, record);
  const std::vector<Burst> bursts = FindBursts(result.audio);
  // Six dots of one note each, the bonus dot's fourteen notes and the catch's fourteen.
  ASSERT_EQ(bursts.size(), 34u);
  int high = 0;
  int low = 0;
  for (const Burst& b : bursts) {
    // Sixty-fourth notes at tempo 255, each sounding 7/8 of its length.
    EXPECT_NEAR(b.length_s(), 0.0129, 0.002);
    if (b.frequency_hz > 400) ++high;
    if (b.frequency_hz < 300) ++low;
  }
  EXPECT_EQ(high, 20);
  EXPECT_EQ(low, 14);
  // The dot's note is the C of octave 4.
  EXPECT_NEAR(bursts[0].frequency_hz, 1046.5, 60);
}

TEST(Round, EatingTheLastDotWins) {
  RoundRecord record;
  const auto result = PlayRows({"gaaaaj", "d1...d", "haaaai"}, 1, kOnePlayer, record);
  ExpectCentered(result.last_frame, 9, "  You've won!");
  ExpectCentered(result.last_frame, 13, "Player 1: 3");
}

TEST(Round, TwoPlayersPlayOnAfterOneIsCaught) {
  RoundRecord record;
  // Player 1 walks into a ghost; player 2 eats its corridor's dots, facing left.
  const std::vector<std::string> rows = {
      "gaaaaaaj",
      "d1...0Gd",
      "daaaaaad",
      "d.....6d",
      "haaaaaai",
  };
  const auto result = PlayRows(rows, 2, "idle\nkey Enter\nidle\ntype Ann\nkey Enter\nidle\ntype Cy\nkey Enter\nidle\n",
                               record);
  ExpectCentered(result.last_frame, 9, "  You've won!");
  ExpectCentered(result.last_frame, 13, "Player 1: 3");
  ExpectCentered(result.last_frame, 14, "Player 2: 5");
}

TEST(Round, TeleportSendsThePlayerToTheOtherOne) {
  RoundRecord record;
  // The floor between the teleports is never walked: the player arrives on the second
  // one, goes on to the right and eats the three dots.
  PlayRows({"gaaaaaaaaaaj", "d1T0000T...d", "haaaaaaaaaai"}, 1, kOnePlayer + "key Enter\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.players[0].score, 3);
  EXPECT_EQ(record.players_left, 1);
  EXPECT_EQ(record.players[0].x, 11);
}

TEST(Round, LoneTeleportLeavesThePlayerWhereItIs) {
  RoundRecord record;
  const auto result = PlayRows({"gaaaj", "d1T.d", "haaai"}, 1, kOnePlayer + "key Enter\n", record);
  ASSERT_TRUE(record.returned) << result.message;
  EXPECT_EQ(record.players[0].score, 1);
}

TEST(Round, StepOntoTheNeighbourOfAFreshTeleportDoesNotHang) {
  RoundRecord record;
  // Sent from (3, 3) to (3, 2) the player stops against the wall; Down steps it back
  // onto (3, 3) while (3, 2) is still marked: no other teleport is live, and it stays.
  // Standing on the live (3, 3) it is sent up again in the next frame, and Left takes
  // it to the dot.
  const std::vector<std::string> rows = {"aaaaa", "a.Taa", "a1Taa", "aaaaa"};
  const auto result = PlayRows(rows, 1,
                               "idle\nkey Enter\nidle\ntype Bob\nkey Enter\nwait 1\nkey Down\nwait 1\nkey Left\n"
                               "idle\nkey Enter\n",
                               record);
  ASSERT_TRUE(record.returned) << result.message;
  EXPECT_EQ(record.players[0].score, 1);
  EXPECT_EQ(record.players[0].x, 2);
  EXPECT_EQ(record.players[0].y, 2);
}

TEST(Round, PauseIgnoresEveryKeyButP) {
  RoundRecord record;
  const std::vector<std::string> rows = {"gaaaaaaaaaaaaaaaaaaaaaaaaaaaaaj", "d10000000000000000000000000000.d",
                                         "haaaaaaaaaaaaaaaaaaaaaaaaaaaaai"};
  const auto paused = PlayRows(rows, 1,
                               "idle\nkey Enter\nidle\ntype Bob\nkey Enter\nwait 0.5\nkey p\nidle\nkey Esc\nkey x\n"
                               "idle\n",
                               record);
  EXPECT_EQ(paused.exit_code, 125);
  ExpectCentered(paused.last_frame, 13, "Game Paused");
  EXPECT_EQ(paused.last_frame.pixels[92 * 640 + 72], kYellow);
}

TEST(Round, PauseEndsWithPAndTheBoardIsWholeAgain) {
  RoundRecord record;
  const std::vector<std::string> rows = {"gaaaaaaaaaaaaaaaaaaaaaaaaaaaaaj", "d10000000000000000000000000000.d",
                                         "haaaaaaaaaaaaaaaaaaaaaaaaaaaaai"};
  PlayRows(rows, 1,
           "idle\nkey Enter\nidle\ntype Bob\nkey Enter\nwait 0.5\nkey p\nidle\nkey Esc\nkey P\nwait 1\nkey Esc\n",
           record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kToTitle);
  // About 0.5 s before the pause and 1 s after it, at a frame every 0.1 s.
  EXPECT_GE(record.players[0].x, 14);
  EXPECT_LE(record.players[0].x, 18);
}

TEST(Round, EscapeAtTheIntroAbandonsTheRound) {
  RoundRecord record;
  const auto result = PlayRows(kCatchLevel, 1, "idle\nkey Esc\n", record);
  EXPECT_EQ(result.exit_code, 0);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kToTitle);
  EXPECT_EQ(record.dots_left, 11);
  EXPECT_EQ(record.players[0].name, "");
}

TEST(Round, EscapeDuringPlayAbandonsTheRound) {
  RoundRecord record;
  PlayRows(kCatchLevel, 1, "idle\nkey Enter\nidle\ntype Bob\nkey Enter\nwait 0.25\nkey Esc\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kToTitle);
  EXPECT_TRUE(record.players[0].alive);
  EXPECT_LT(record.players[0].score, 16);
}

TEST(Round, IntroShowsTheLevelCounts) {
  RoundRecord record;
  const auto result = PlayRows(kCatchLevel, 1, "idle\n", record);
  const platform::Frame& f = result.last_frame;
  ExpectCentered(f, 9, " M O X U  2");
  ExpectCentered(f, 11, " Now entering");
  ExpectCentered(f, 12, " Your Level -");
  ExpectCentered(f, 14, "  1 ghosts");
  ExpectCentered(f, 16, "  11 dots");
}

}  // namespace
}  // namespace moxu2
