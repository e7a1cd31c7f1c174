// The end of a game and the ten-entry high-score table.
#include <string>
#include <utility>

#include "moxu2/moxu2.h"

namespace moxu2 {

namespace {

// A table line: the name from column 6, the score ending in column 34.
constexpr int kTableLine = 29;

// Widening to int inside to_string gives plain decimal digits, with a leading minus sign for a
// negative score.
std::string ScoreText(int16_t score) { return std::to_string(score); }

std::string LastChars(const std::string& text, size_t count) {
  // Cuts from the front: 12345 with a count of 4 gives "2345", while "250" comes back whole.
  return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

// Relies on the last entry being the lowest. With 40 in last place, a score of 45 replaces it and
// gives 1; another 40 changes nothing and gives 0, and so does a score of 0 against a table of
// zeros.
int16_t CheckHighScore(ScoreTable& table, const std::string& name, int16_t score) {
  int16_t result = 0;
  if (table.scores[kTableEntries - 1] < score) {
    table.names[kTableEntries - 1] = name;
    table.scores[kTableEntries - 1] = score;
    result = 1;
  }
  // Exchanges only on a strictly greater score: equal scores may change places when a
  // new entry passes them, as they always did.
  for (size_t a = 0; a + 1 < kTableEntries; ++a) {
    for (size_t b = a + 1; b < kTableEntries; ++b) {
      // Each pass brings the highest remaining score to place a. If 30 (Ann), 30 (Bob) and a new
      // 40 are the last three, 40 changes places with Ann, which leaves 40, Bob, Ann.
      if (table.scores[b] > table.scores[a]) {
        std::swap(table.names[a], table.names[b]);
        std::swap(table.scores[a], table.scores[b]);
      }
    }
  }
  return result;
}

bool Moxu2::ShowHighScores() {
  platform::Screen& screen = m_.screen();
  screen.FillBox(36, 36, 276, 156, kBlack);
  screen.Box(36, 36, 276, 156, kYellow);
  screen.SetColour(kLightGreen);
  PrintCentered(6, "   High Scores");
  screen.SetColour(kLightCyan);
  PrintCentered(7, "   Level 1");
  for (size_t i = 0; i < kTableEntries; ++i) {
    screen.SetColour(kWhite);
    screen.Locate(static_cast<int>(i) + 9, 6);
    const std::string& name = score_table_.names[i];
    const std::string score = ScoreText(score_table_.scores[i]);
    // "Mr. Nobody" with score 0 needs 29 - 10 - 1 = 18 blanks. For a longer name the count is held
    // at 0, since a negative one would turn into a huge size_t; the score then ends further right.
    const int blanks = kTableLine - static_cast<int>(name.size()) - static_cast<int>(score.size());
    RenderText(name + std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + score);
  }
  ReadKeyChar();
  // False means Esc was pressed; ShowEndOfGame then goes to the title.
  return last_key_ != "\x1b";
}

Outcome Moxu2::ShowEndOfGame() {
  platform::Screen& screen = m_.screen();
  const int16_t level = current_level_;
  // Keys still waiting from play would otherwise answer the "Press a key" below.
  DiscardKeys();
  current_level_ = kMenuBackdrop;
  LoadLevel();
  DrawBoard();
  screen.SetColour(kLightRed);
  PrintCentered(9, players_left_ == 0 ? "  GAME OVER" : "  You've won!");
  screen.SetColour(kWhite);
  PrintCentered(11, "   Scores-");
  screen.SetColour(kYellow);
  for (int p = 1; p <= player_count_; ++p) {
    // Only the last four characters of the score fit in the frame.
    PrintCentered(12 + p, "Player " + std::to_string(p) + ": " + LastChars(ScoreText(player(p).score), 4));
  }
  screen.SetColour(kWhite);
  PrintCentered(16, "  Press a key");
  ReadKeyChar();
  // Only the level number is put back, since the test below and the caller need the level that was
  // played; the backdrop stays on the screen.
  current_level_ = level;
  if (level != kMainLevel) return Outcome::kReturned;

  bool entered = false;
  for (int p = 1; p <= player_count_; ++p) {
    PlayerState& player = this->player(p);
    // The table is in order again after each call, so the next player is measured against the new
    // lowest score and may push out the one before.
    if (CheckHighScore(score_table_, player.name, player.score) != 1) continue;
    entered = true;
    screen.SetColour(kYellow);
    DrawBox(10, 10, 14, 30);
    screen.SetColour(kLightRed);
    PrintCentered(11, " Player #" + std::to_string(p));
    PrintCentered(12, " has a high score");
    screen.SetColour(kLightCyan);
    PrintCentered(13, ScoreText(player.score));
    ReadKeyChar();
  }
  WriteScoreFile();
  // Esc wins over a new entry: the bonus outcome is given only when the table is left with another
  // key.
  if (!ShowHighScores()) return Outcome::kToTitle;
  return entered ? Outcome::kPlayBonus : Outcome::kReturned;
}

}  // namespace moxu2
