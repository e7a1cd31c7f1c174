// The high-score table: entering a score and the exchange sort.
#include <gtest/gtest.h>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

// Each row gets a one-letter name from its starting place, A to J, so the joined names after a
// call show how the sort moved every row, equal scores included.
ScoreTable Table(const std::array<int16_t, 10>& scores) {
  ScoreTable t;
  for (size_t i = 0; i < 10; ++i) {
    t.names[i] = std::string(1, static_cast<char>('A' + i));
    t.scores[i] = scores[i];
  }
  return t;
}

std::string Names(const ScoreTable& t) {
  std::string s;
  for (const std::string& n : t.names) s += n;
  return s;
}

struct HighScoreCase {
  std::string_view name;
  std::array<int16_t, 10> before;
  int16_t score;
  int16_t result;
  std::string_view names_after;
  std::array<int16_t, 10> after;
};

TEST(CheckHighScore, WorkedExamplesAndTies) {
  // In the first case 35 beats the tenth score, so N takes J's row. Exchanges on strictly greater
  // scores then swap N with C, C with E, E with F, F with G and G with I. That gives ABNDCEFHGI,
  // where D now stands before C although both hold 30.
  const HighScoreCase cases[] = {
      {"passes a run of equals", {100, 40, 30, 30, 20, 10, 5, 5, 0, 0}, 35, 1, "ABNDCEFHGI",
       {100, 40, 35, 30, 30, 20, 10, 5, 5, 0}},
      {"stands below equal scores", {100, 50, 50, 40, 0, 0, 0, 0, 0, 0}, 50, 1, "ABCNDFGHIE",
       {100, 50, 50, 50, 40, 0, 0, 0, 0, 0}},
      {"zero on the default table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, "ABCDEFGHIJ",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"one on the default table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, "NBCDEFGHIA",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"equal to the tenth", {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, 1, 0, "ABCDEFGHIJ", {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}},
      {"sorted even when nothing enters", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 0, "JIHGFEDCBA",
       {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const HighScoreCase& c : cases) {
    ScoreTable t = Table(c.before);
    EXPECT_EQ(CheckHighScore(t, "N", c.score), c.result) << c.name;
    EXPECT_EQ(Names(t), c.names_after) << c.name;
    EXPECT_EQ(t.scores, c.after) << c.name;
  }
}

TEST(CheckHighScore, SecondPlayerCanPushTheFirstOut) {
  ScoreTable t = Table({90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
  // 6 beats the 5 in the tenth row, and the 7 that follows beats that 6, so P is gone again after
  // the second call.
  EXPECT_EQ(CheckHighScore(t, "P", 6), 1);
  EXPECT_EQ(t.names[9], "P");
  EXPECT_EQ(CheckHighScore(t, "Q", 7), 1);
  EXPECT_EQ(t.names[9], "Q");
  EXPECT_EQ(t.scores[9], 7);
}

}  // namespace
}  // namespace moxu2
