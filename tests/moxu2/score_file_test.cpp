// The high-score file "MOXU2.DAT": created when missing, read at start-up whatever it
// holds, written after every main game; the end screen and the bonus game after it.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::ReadHostFile;
using testing::RunGame;
using testing::RunWith;
using testing::StrokeReader;
using testing::WriteHostFile;

// One line of the file: the name in quotes, so that it may hold a comma, then the score and CR LF.
std::string Entry(std::string_view name, int score) {
  return "\"" + std::string(name) + "\"," + std::to_string(score) + "\r\n";
}

// The first number counts the tables, the second the entries of each.
std::string DefaultFile() {
  std::string f = "1\r\n10\r\n";
  for (int i = 0; i < 10; ++i) f += Entry("Mr. Nobody", 0);
  return f;
}

// The ten table lines as the "2) Scores" screen shows them.
std::vector<std::string> ShownTable(const platform::Frame& frame) {
  // These ten rows, column 6 and width 29 must agree with the layout that Line builds.
  const StrokeReader reader;
  std::vector<std::string> rows;
  for (int row = 9; row <= 18; ++row) rows.push_back(reader.Read(frame, row, 6, 29));
  return rows;
}

// Name at the left, score at the right, blanks between them up to 29 characters: "Ann" and 30
// leave 24 blanks. Name and score together must not exceed 29, or the unsigned count of blanks
// wraps around.
std::string Line(std::string_view name, int score) {
  const std::string s = std::to_string(score);
  return StrokeReader().AsDrawn(std::string(name) + std::string(29 - name.size() - s.size(), ' ') + s);
}

// Stops with the table on the screen, so the last picture of the run is the one ShownTable reads.
const std::string kShowScores = "idle\nkey x\nidle\ntype 2\nidle\n";

TEST(ScoreFile, MissingFileIsCreatedWithTheDefaultTable) {
  const auto drive = testing::FreshDrive("score_missing");
  const auto result = RunGame(kShowScores, drive);
  EXPECT_EQ(result.exit_code, 125) << result.message;
  const std::string bytes = ReadHostFile(drive / "MOXU2.DAT");
  EXPECT_EQ(bytes, DefaultFile());
  // The two number lines take 3 + 4 bytes and each of the ten entries 16, which makes 167.
  EXPECT_EQ(bytes.size(), 167u);
  for (const std::string& row : ShownTable(result.last_frame)) EXPECT_EQ(row, Line("Mr. Nobody", 0));
  // No scratch file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive), std::filesystem::directory_iterator()), 1);
}

TEST(ScoreFile, StartUpCalibratesOnlyWhenTheFileWasRead) {
  for (const bool present : {false, true}) {
    const auto drive = testing::FreshDrive(present ? "calibrate_read" : "calibrate_created");
    if (present) WriteHostFile(drive / "MOXU2.DAT", DefaultFile());
    // Starts as the opposite of what is expected, so a run that ends before StartUp returns fails
    // the test.
    bool read = !present;
    int64_t loops = -1;
    RunWith("", drive, [&](platform::Machine& m) {
      Moxu2 game(m);
      read = game.StartUp();
      loops = game.loops_per_tick();
    });
    EXPECT_EQ(read, present);
    // A file written anew leaves the calibration to the first frame of the first game.
    EXPECT_EQ(loops > 0, present);
  }
}

// For a file written anew, the last pair in `shown` must be the first default line: the test takes
// the pairs before it as the entries that were kept and fills up with defaults. For a file that is
// left alone, `shown` may list just the first few lines.
struct ScoreFileCase {
  std::string_view name;
  std::string file;
  bool rewritten;                       // start-up wrote the file anew
  std::vector<std::pair<std::string, int>> shown;  // the first table lines shown
};

// A file that can be read stays byte for byte as it was, even if unsorted, too long or without
// carriage returns; one that fails part way is replaced. Names are cut for the table and not in
// the file: of 29 cells, the score 5 leaves 28 for the name and -32768 leaves 23, while 27 letters
// beside 10 just fit. The score 70000 ends the reading, so "Cy" after it is lost and "Ann" before
// it stays.
TEST(ScoreFile, StartUpReadsOrRewritesEachKindOfFile) {
  std::string unsorted = "1\r\n10\r\n";
  for (int i = 1; i <= 10; ++i) unsorted += Entry("P" + std::to_string(i), i * 10);
  std::string twelve = "1\r\n12\r\n";
  for (int i = 1; i <= 12; ++i) twelve += Entry("E" + std::to_string(i), 100 - i);
  std::string two_tables = "2\r\n10\r\n";
  for (int i = 1; i <= 20; ++i) two_tables += Entry("T" + std::to_string(i), 50 - i);
  std::string lf = "1\n10\n";
  for (int i = 1; i <= 10; ++i) lf += "\"L" + std::to_string(i) + "\"," + std::to_string(i) + "\n";
  const ScoreFileCase cases[] = {
      {"short", "1\r\n3\r\n" + Entry("Ann", 30) + Entry("Bo", 20) + Entry("Cy", 10), false,
       {{"Ann", 30}, {"Bo", 20}, {"Cy", 10}, {"Mr. Nobody", 0}}},
      {"unsorted", unsorted, false, {{"P1", 10}, {"P2", 20}, {"P3", 30}}},
      {"more entries than ten", twelve, false, {{"E1", 99}, {"E2", 98}}},
      {"more tables than one", two_tables, false, {{"T1", 49}, {"T2", 48}}},
      {"line feeds only", lf, false, {{"L1", 1}, {"L2", 2}}},
      {"a comma in a name", "1\r\n2\r\n" + Entry("Smith, J", 50) + Entry("Kim", 40), false,
       {{"Smith, J", 50}, {"Kim", 40}, {"Mr. Nobody", 0}}},
      {"a score beyond 16 bits", "1\r\n3\r\n" + Entry("Ann", 30) + Entry("Big", 70000) + Entry("Cy", 10), true,
       {{"Ann", 30}, {"Mr. Nobody", 0}}},
      // A name too long for its line keeps what the line leaves beside its score, and
      // the entries after it are read as well.
      {"a name longer than its line",
       "1\r\n4\r\n" + Entry("Ann", 30) + Entry(std::string(40, 'W'), 5) + Entry(std::string(29, 'Q'), -32768) +
           Entry("Cy", 1),
       false,
       {{"Ann", 30}, {std::string(28, 'W'), 5}, {std::string(23, 'Q'), -32768}, {"Cy", 1}, {"Mr. Nobody", 0}}},
      {"a name that just fits its line", "1\r\n2\r\n" + Entry(std::string(27, 'N'), 10) + Entry("Bo", 2), false,
       {{std::string(27, 'N'), 10}, {"Bo", 2}}},
      {"ends early", "1\r\n10\r\n" + Entry("Ann", 30) + Entry("Bo", 20), true,
       {{"Ann", 30}, {"Bo", 20}, {"Mr. Nobody", 0}}},
      {"empty", "", true, {{"Mr. Nobody", 0}}},
      {"count beyond 16 bits", "1\r\n99999\r\n" + Entry("Ann", 30), true, {{"Mr. Nobody", 0}}},
  };
  for (const ScoreFileCase& c : cases) {
    const auto drive = testing::FreshDrive("score_case");
    WriteHostFile(drive / "MOXU2.DAT", c.file);
    const auto result = RunGame(kShowScores, drive);
    EXPECT_EQ(result.exit_code, 125) << c.name << ": " << result.message;
    const std::vector<std::string> shown = ShownTable(result.last_frame);
    // Compares just the lines the case lists; the rest of the table is not checked here.
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(shown[i], Line(c.shown[i].first, c.shown[i].second)) << c.name << " line " << i + 1;
    }
    const std::string after = ReadHostFile(drive / "MOXU2.DAT");
    if (!c.rewritten) {
      EXPECT_EQ(after, c.file) << c.name;
    } else {
      // Written anew from the table: the entries read before the failure, then defaults.
      std::string expected = "1\r\n10\r\n";
      // With "ends early", `shown` has three pairs: i = 0 and 1 give Ann and Bo, and from i = 2 on
      // come defaults. With "empty" it has one pair, so all ten entries are defaults.
      for (size_t i = 0; i < 10; ++i) {
        expected += i + 1 < c.shown.size() ? Entry(c.shown[i].first, c.shown[i].second) : Entry("Mr. Nobody", 0);
      }
      EXPECT_EQ(after, expected) << c.name;
    }
  }
}

// What the end of a main game left: its outcome, and the program's table.
struct EndRecord {
  // Set once ShowEndOfGame has come back. It stays false when the script runs out at one of that
  // method's key waits, and then the fields below still hold their initial values.
  bool returned = false;
  Outcome outcome = Outcome::kReturned;
  ScoreTable table;
};

// Brings a game to the end of a main level without playing it. StartUp comes first, because it
// reads or creates the table that the scores are then compared with. `scores` and `players_left`
// stand for what a round would have left.
platform::host::RunResult EndMainGame(const std::filesystem::path& drive, int16_t players,
                                      std::array<int16_t, 2> scores, int16_t players_left,
                                      const std::string& script, EndRecord& record) {
  return RunWith(script, drive, [&](platform::Machine& m) {
    Moxu2 game(m);
    game.StartUp();
    game.set_player_count(players);
    game.player(1).name = "Ann";
    game.player(1).score = scores[0];
    game.player(2).name = "Bo";
    game.player(2).score = scores[1];
    game.set_current_level(kMainLevel);
    // The round's own count of who was left is what the end screen reads; here it is
    // set as a round would leave it.
    game.set_players_left(players_left);
    // The record is filled before the bonus level starts: a script that runs out at the bonus
    // intro ends the run inside PlayLevel, and nothing after that call would be reached.
    record.outcome = game.ShowEndOfGame();
    record.returned = true;
    record.table = game.score_table();
    if (record.outcome == Outcome::kPlayBonus) {
      game.set_current_level(kBonusLevel);
      game.PlayLevel();
    }
  });
}

TEST(EndOfGame, ScoreThatEntersIsAnnouncedWrittenAndTheBonusLevelFollows) {
  const auto drive = testing::FreshDrive("end_enters");
  EndRecord record;
  // The end screen's key, the announcement's key, the table's key; then the bonus intro.
  const auto result = EndMainGame(drive, 1, {12345, 0}, 0, "idle\nkey x\nidle\nkey x\nidle\nkey x\nidle\n", record);
  ASSERT_TRUE(record.returned) << result.message;
  EXPECT_EQ(record.outcome, Outcome::kPlayBonus);
  std::string expected = "1\r\n10\r\n" + Entry("Ann", 12345);
  // Nine defaults and not ten: the table keeps ten entries, so the new one pushes the last out.
  for (int i = 0; i < 9; ++i) expected += Entry("Mr. Nobody", 0);
  EXPECT_EQ(ReadHostFile(drive / "MOXU2.DAT"), expected);
  const StrokeReader reader;
  const int n = 13;
  EXPECT_EQ(reader.Read(result.last_frame, 12, PrintCenteredColumn(n), n), reader.AsDrawn(" Bonus Land -"));
}

// 12345 appears as 2345 on the end screen and in full in the announcement. The first run stops at
// the end screen; the second sends one key more to reach the announcement. The record is not
// looked at, as both runs stop inside ShowEndOfGame.
TEST(EndOfGame, EndScreenShowsTheLastFourDigitsAndTheAnnouncementAllOfThem) {
  EndRecord record;
  const auto end_screen = EndMainGame(testing::FreshDrive("end_screen"), 1, {12345, 0}, 0, "idle\n", record);
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(end_screen.last_frame, 9, PrintCenteredColumn(11), 11), reader.AsDrawn("  GAME OVER"));
  EXPECT_EQ(reader.Read(end_screen.last_frame, 13, PrintCenteredColumn(14), 14), reader.AsDrawn("Player 1: 2345"));
  const auto announced = EndMainGame(testing::FreshDrive("end_announce"), 1, {12345, 0}, 1, "idle\nkey x\nidle\n", record);
  EXPECT_EQ(reader.Read(announced.last_frame, 11, PrintCenteredColumn(10), 10), reader.AsDrawn(" Player #1"));
  EXPECT_EQ(reader.Read(announced.last_frame, 12, PrintCenteredColumn(17), 17), reader.AsDrawn(" has a high score"));
  EXPECT_EQ(reader.Read(announced.last_frame, 13, PrintCenteredColumn(5), 5), reader.AsDrawn("12345"));
}

// Both scores enter the table, so there are two announcements: the three x keys answer the end
// screen and these two, and Escape meets the table. Bo's 7 ranks above Ann's 5 although he is
// player 2, and the file already holds both when the bonus game is skipped.
TEST(EndOfGame, EscapeAtTheTableSkipsTheBonusGame) {
  const auto drive = testing::FreshDrive("end_escape");
  EndRecord record;
  EndMainGame(drive, 2, {5, 7}, 0, "idle\nkey x\nidle\nkey x\nidle\nkey x\nidle\nkey Esc\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kToTitle);
  EXPECT_EQ(record.table.names[0], "Bo");
  EXPECT_EQ(record.table.names[1], "Ann");
  EXPECT_NE(ReadHostFile(drive / "MOXU2.DAT").find("\"Bo\",7\r\n\"Ann\",5\r\n"), std::string::npos);
}

// The file starts with bare line feeds, which start-up reads and leaves alone. Finding CR LF
// afterwards therefore proves that the end of the game wrote it, though no entry changed. Two keys
// are enough here, one fewer than when a score is announced.
TEST(EndOfGame, ScoreOfZeroEntersNothingButTheFileIsWritten) {
  const auto drive = testing::FreshDrive("end_zero");
  std::string lf = "1\n10\n";
  for (int i = 0; i < 10; ++i) lf += "\"Mr. Nobody\",0\n";
  WriteHostFile(drive / "MOXU2.DAT", lf);
  EndRecord record;
  EndMainGame(drive, 1, {0, 0}, 0, "idle\nkey x\nidle\nkey x\n", record);
  // kReturned is also the record's initial value, so the outcome below means something only after
  // this check.
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.outcome, Outcome::kReturned);
  EXPECT_EQ(ReadHostFile(drive / "MOXU2.DAT"), DefaultFile());
}

TEST(ScoreFile, FileThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  // A directory stands where the file should be: it can be neither read nor replaced.
  const auto drive = testing::FreshDrive("score_directory");
  std::filesystem::create_directory(drive / "MOXU2.DAT");
  const auto message = RunGame("idle\n", drive);
  const StrokeReader reader;
  EXPECT_EQ(reader.Read(message.last_frame, 13, MessageBoxColumn(22), 22), reader.AsDrawn("An error has occured!!"));
  // The directory is still there in the second run, so the message comes up again; the extra x
  // closes it before the usual road to the table begins.
  const auto table = RunGame("idle\nkey x\n" + kShowScores, drive);
  EXPECT_EQ(table.exit_code, 125);
  for (const std::string& row : ShownTable(table.last_frame)) EXPECT_EQ(row, Line("Mr. Nobody", 0));
  // The failed write must leave the directory in place.
  EXPECT_TRUE(std::filesystem::is_directory(drive / "MOXU2.DAT"));
}

}  // namespace
}  // namespace moxu2
