// The level editor at work: its keys, the play check, and saving and loading level files.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

using testing::ReadHostFile;
using testing::RunWith;
using testing::StrokeReader;
using testing::WriteHostFile;

struct EditorRecord {
  bool returned = false;
  EditorResult result = EditorResult::kLeave;
  EditGrid grid{};
};

// Runs the editor on a grid set up by `prepare`, after the start-up.
platform::host::RunResult Edit(const std::filesystem::path& drive, const std::string& script, EditorRecord& record,
                               const std::function<void(EditGrid&)>& prepare = {}) {
  return RunWith(script, drive, [&](platform::Machine& m) {
    Moxu2 game(m);
    game.StartUp();
    if (prepare) prepare(game.edit_grid());
    record.grid = game.edit_grid();
    record.result = game.RunEditor();
    record.returned = true;
    record.grid = game.edit_grid();
  });
}

std::string MessageAt(const platform::Frame& frame, std::string_view text) {
  const int n = static_cast<int>(text.size());
  return StrokeReader().Read(frame, 13, MessageBoxColumn(n), n);
}

void ExpectMessage(const platform::Frame& frame, std::string_view text) {
  EXPECT_EQ(MessageAt(frame, text), StrokeReader().AsDrawn(text)) << text;
}

// A level file in the editor's own form.
std::string LevelFile(const EditGrid& grid) {
  std::string f;
  for (size_t y = 1; y <= 48; ++y) {
    for (size_t x = 1; x <= 64; ++x) {
      const int v = grid[x][y];
      f += (v < 0 ? "" : " ") + std::to_string(v) + " ";
    }
    f += "\r\n";
  }
  return f;
}

TEST(Editor, CursorWrapsAndTheBrushCyclesThroughEveryCode) {
  EditorRecord record;
  // Up from row 1 to row 48, Left from column 1 to 64; 16 Spaces give the teleport,
  // the 17th player 1's start facing right.
  Edit(testing::FreshDrive("editor_keys"),
       "idle\nkey Up Left\nkey Space Space Space Space Space Space Space Space Space Space Space Space Space Space "
       "Space Space\nkey Enter Home\nkey Space\nkey Enter\nkey End Down\nkey Space Enter\nidle\nkey Esc\n",
       record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.result, EditorResult::kLeave);
  EXPECT_EQ(record.grid[64][48], kTeleport);
  EXPECT_EQ(record.grid[1][48], 1);
  EXPECT_EQ(record.grid[64][1], 2);
}

TEST(Editor, DeleteBackspaceNewAndDots) {
  EditorRecord record;
  Edit(testing::FreshDrive("editor_clear"), "idle\nkey Enter Right Enter Right Enter\nkey Del Left Backspace\nidle\nkey d\nidle\nkey Esc\n",
       record, [](EditGrid& g) { g[10][10] = kTeleport; });
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.grid[1][1], 24);  // a lone wall piece after the redraw
  EXPECT_EQ(record.grid[2][1], kDot);
  EXPECT_EQ(record.grid[3][1], kDot);
  EXPECT_EQ(record.grid[10][10], kTeleport);  // D never overwrites
  EXPECT_EQ(record.grid[64][48], kDot);
  EditorRecord cleared;
  Edit(testing::FreshDrive("editor_new"), "idle\nkey n\nidle\nkey Esc\n", cleared, [](EditGrid& g) { g[10][10] = 13; });
  EXPECT_EQ(cleared.grid[10][10], kFloor);
}

struct CheckCase {
  std::string_view name;
  std::vector<std::string> rows;
  std::string_view message;  // "" when the level passes
};

TEST(Editor, PlayCheckReportsTheFirstFailedRule) {
  const CheckCase cases[] = {
      {"empty grid", {}, "There is no player 1 start!"},
      {"no player 2", {"1."}, "There is no player 2 start!"},
      {"only bonus dots", {"15+"}, "There aren't any white dots!"},
      {"one teleport", {"15.T"}, "You can't just have one teleport!"},
      {"no teleport", {"15."}, ""},
      {"two teleports", {"15.TT"}, ""},
  };
  for (const CheckCase& c : cases) {
    EditorRecord record;
    const auto result = Edit(testing::FreshDrive("editor_check"), "idle\nkey p\nidle\n", record,
                             [&](EditGrid& g) { testing::FillGrid(g, c.rows); });
    if (c.message.empty()) {
      ASSERT_TRUE(record.returned) << c.name;
      EXPECT_EQ(record.result, EditorResult::kPlay) << c.name;
    } else {
      EXPECT_EQ(result.exit_code, 125) << c.name;
      ExpectMessage(result.last_frame, c.message);
    }
  }
}

TEST(LevelFile, SavedEmptyLevelIsFortyEightLinesOfBlankZeroBlank) {
  const auto drive = testing::FreshDrive("save_empty");
  EditorRecord record;
  const auto result = Edit(drive, "idle\nkey s\nidle\ntype EMPTY.LVL\nkey Enter\nidle\n", record);
  ExpectMessage(result.last_frame, "Save was successful");
  std::string line;
  for (int i = 0; i < 64; ++i) line += " 0 ";
  std::string expected;
  for (int i = 0; i < 48; ++i) expected += line + "\r\n";
  EXPECT_EQ(line.size(), 192u);
  EXPECT_EQ(ReadHostFile(drive / "EMPTY.LVL"), expected);
}

TEST(LevelFile, SavedLevelHoldsEveryCodeInPrintedForm) {
  const auto drive = testing::FreshDrive("save_codes");
  EditorRecord record;
  Edit(drive, "idle\nkey s\nidle\ntype codes.lvl\nkey Enter\nidle\nkey x\nidle\nkey Esc\n", record, [](EditGrid& g) {
    g[1][1] = 0;
    g[2][1] = 13;
    g[3][1] = 29;
    g[5][7] = -1;
    g[64][48] = 12;
  });
  ASSERT_TRUE(record.returned);
  const std::string bytes = ReadHostFile(drive / "CODES.LVL");
  EXPECT_EQ(bytes.substr(0, 11), " 0  24  29 ");
  EXPECT_EQ(bytes, LevelFile(record.grid));
}

TEST(LevelFile, LoadTakesNumbersBetweenAnyRunOfBlanksCommasAndLineEnds) {
  EditGrid g{};
  for (size_t x = 1; x <= 64; ++x) {
    for (size_t y = 1; y <= 48; ++y) g[x][y] = static_cast<int16_t>((x + y) % 3 == 0 ? kDot : kFloor);
  }
  g[7][9] = 1;
  g[8][9] = 5;
  g[64][48] = kTeleport;
  std::string one_line;
  std::string commas;
  // Runs of separators: doubled commas, and commas, blanks, tabs and line ends mixed.
  std::string doubled = ",";
  std::string mixed = " \r\n";
  for (size_t y = 1; y <= 48; ++y) {
    for (size_t x = 1; x <= 64; ++x) {
      one_line += std::to_string(g[x][y]) + " ";
      commas += std::to_string(g[x][y]) + (x % 5 == 0 ? ",\r\n" : ",");
      doubled += std::to_string(g[x][y]) + ",,";
      mixed += std::to_string(g[x][y]) + (x % 3 == 0 ? " ,\r\n,\t" : x % 3 == 1 ? ", ,  " : "\n\n");
    }
  }
  for (const std::string& file : {LevelFile(g), one_line, commas + "7 8 9 trailing words", doubled, mixed}) {
    const auto drive = testing::FreshDrive("load_forms");
    WriteHostFile(drive / "LEVEL.TXT", file);
    EditorRecord record;
    const auto result = Edit(drive, "idle\nkey l\nidle\ntype LEVEL.TXT\nkey Enter\nidle\nkey x\nidle\nkey Esc\n", record);
    ASSERT_TRUE(record.returned) << result.message;
    EXPECT_EQ(record.grid, g);
  }
}

struct FailureCase {
  std::string_view name;
  std::string key;       // l or s
  std::string typed;     // the name typed ("" for none)
  std::string contents;  // what LEVEL.TXT holds beforehand ("" for no file)
};

TEST(LevelFile, FailuresRingShowTheMessageAndLeaveGridAndFileAlone) {
  std::string short_file;
  for (int i = 0; i < 100; ++i) short_file += " 13 ";
  std::string big_number = " 13  70000 ";
  for (int i = 0; i < 3100; ++i) big_number += " 0 ";
  const FailureCase cases[] = {
      {"load of a missing file", "l", "NOSUCH.LVL", ""},
      {"load with an empty name", "l", "", ""},
      {"save with an empty name", "s", "", ""},
      {"load of a short file", "l", "LEVEL.TXT", short_file},
      {"load of a number beyond 16 bits", "l", "LEVEL.TXT", big_number},
      {"load from outside the drive", "l", "..\\LEVEL.TXT", ""},
      {"save on another drive", "s", "D:\\OUT.LVL", ""},
      {"load from another drive", "l", "D:\\LEVEL.TXT", ""},
      {"save onto a directory", "s", "SUB", ""},
  };
  for (const FailureCase& c : cases) {
    const auto drive = testing::FreshDrive("level_failure");
    std::filesystem::create_directory(drive / "SUB");
    if (!c.contents.empty()) WriteHostFile(drive / "LEVEL.TXT", c.contents);
    EditorRecord record;
    std::string script = "idle\nkey " + c.key + "\nidle\n";
    if (!c.typed.empty()) script += "type " + c.typed + "\n";
    script += "key Enter\nidle\n";
    const auto shown = Edit(drive, script, record, [](EditGrid& g) { g[4][4] = 16; });
    ExpectMessage(shown.last_frame, "An error has occured!!");
    // The bell: 800 Hz for a quarter of a second.
    const auto bursts = testing::FindBursts(shown.audio);
    ASSERT_FALSE(bursts.empty()) << c.name;
    EXPECT_NEAR(bursts.back().length_s(), 0.25, 0.01) << c.name;
    // After its key the editor is left without a result, the grid as it was.
    EditorRecord after;
    Edit(drive, script + "key x\n", after, [](EditGrid& g) { g[4][4] = 16; });
    ASSERT_TRUE(after.returned) << c.name;
    EXPECT_EQ(after.result, EditorResult::kFileFailure) << c.name;
    EXPECT_EQ(after.grid[4][4], 24) << c.name;
    EXPECT_EQ(after.grid[5][5], kFloor) << c.name;
    EXPECT_EQ(ReadHostFile(drive / "LEVEL.TXT"), c.contents) << c.name;
  }
}

TEST(LevelFile, NameAboveTheRootStaysInTheDrive) {
  const auto drive = testing::FreshDrive("save_above");
  EditorRecord record;
  Edit(drive, "idle\nkey s\nidle\ntype ..\\..\\UP.LVL\nkey Enter\nidle\nkey x\nidle\nkey Esc\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(record.result, EditorResult::kLeave);
  EXPECT_EQ(ReadHostFile(drive / "UP.LVL"), LevelFile(record.grid));
  EXPECT_FALSE(std::filesystem::exists(drive.parent_path() / "UP.LVL"));
}

TEST(LevelFile, SaveReplacesAnOlderFile) {
  const auto drive = testing::FreshDrive("save_over");
  WriteHostFile(drive / "OVER.LVL", "old level");
  EditorRecord record;
  Edit(drive, "idle\nkey s\nidle\ntype OVER.LVL\nkey Enter\nidle\nkey x\nidle\nkey Esc\n", record);
  ASSERT_TRUE(record.returned);
  EXPECT_EQ(ReadHostFile(drive / "OVER.LVL"), LevelFile(record.grid));
}

}  // namespace
}  // namespace moxu2
