// Pong: the player's paddle on the left against the computer's on the right, first to
// five points. Everything moves on a 10-pixel grid, and each frame is paced by a silent
// tone that waits for the previous frame's tone to play.

#include <iterator>
#include <span>
#include <string>

#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

constexpr float kWinningScore = 5;
constexpr double kBounceHz = 300;

// The ball's headings.
enum class Heading : uint8_t { kLeftUp = 1, kRightUp = 2, kLeftDown = 3, kRightDown = 4 };

struct Stroke {
  bool box = false;  // an outline of the rectangle with the two corners, else a line
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// The player's score digits in their 40 x 100 cell; the computer's stand 100 pixels right.
constexpr Stroke kDigit0[] = {{true, 80, 50, 120, 150}};
constexpr Stroke kDigit1[] = {{false, 100, 50, 100, 150}, {false, 90, 150, 110, 150}, {false, 100, 50, 90, 60}};
constexpr Stroke kDigit2[] = {{false, 80, 50, 120, 100}, {false, 120, 100, 80, 150}, {false, 80, 150, 120, 150}};
constexpr Stroke kDigit3[] = {{false, 80, 50, 120, 75},
                              {false, 120, 75, 80, 100},
                              {false, 80, 100, 120, 125},
                              {false, 120, 125, 80, 150}};
constexpr Stroke kDigit4[] = {{false, 80, 50, 80, 100}, {false, 80, 100, 120, 100}, {false, 120, 50, 120, 150}};
constexpr std::span<const Stroke> kDigits[] = {kDigit0, kDigit1, kDigit2, kDigit3, kDigit4};

}  // namespace

void Trelvo::DrawPongDigit(float score, int x_offset) {
  platform::Screen& s = machine_.screen();
  const int digit = static_cast<int>(score);
  if (digit < 0 || digit >= static_cast<int>(std::size(kDigits))) return;
  for (const Stroke& k : kDigits[digit]) {
    if (k.box) {
      s.Box(k.x1 + x_offset, k.y1, k.x2 + x_offset, k.y2, kWhite);
    } else {
      s.Line(k.x1 + x_offset, k.y1, k.x2 + x_offset, k.y2, kWhite);
    }
  }
}

void Trelvo::ShowPongScores(float player_score, float computer_score) {
  machine_.screen().Clear();
  PrintLine("Scores:");
  PrintLine();
  Print("You have: ");
  Print(platform::PrintedNumber(player_score));
  PrintLine(" wins.");
  Print("The computer has: ");
  Print(platform::PrintedNumber(computer_score));
  PrintLine(" wins.");
  PrintLine();
  PrintLine("First to five wins!");
}

void Trelvo::SoundBounce() { machine_.speaker().Sound(kBounceHz, 1); }

void Trelvo::PlayPong() {
  platform::Screen& s = machine_.screen();
  platform::Keyboard& k = machine_.keyboard();
  platform::Random& random = machine_.random();
  // A timed wait: a key ends it early and stays in the buffer for the first frame's poll.
  auto timed_wait = [this](double seconds) { machine_.console().Sleep(seconds); };

  s.Clear();
  s.Locate(8, 8);
  s.SetColour(kWhite);
  PrintLine("Kesmor Software Pong");
  timed_wait(2);
  float player_score = 0;
  float computer_score = 0;
  // The player's paddle top is the desktop cursor's row.
  float& player_y = cursor_.y;

  while (player_score < kWinningScore && computer_score < kWinningScore) {
    // The serve: the scores, a pause, and the ball toward the computer.
    ShowPongScores(player_score, computer_score);
    timed_wait(5);
    random.Seed(machine_.TimeOfDay());
    const float r = platform::Floor(platform::MultiplySingle(random.Next(), 2));
    Heading heading = r == 0 ? Heading::kRightUp : Heading::kRightDown;
    float ball_x = 160;
    float ball_y = 110;
    player_y = 50;
    float computer_y = 50;
    s.Clear();

    bool point = false;
    while (!point) {
      const int px = static_cast<int>(player_y);
      const int cy = static_cast<int>(computer_y);
      // Everything is drawn anew, which restores what an erasure cut away.
      DrawPongDigit(player_score, 0);
      DrawPongDigit(computer_score, 100);
      s.Box(0, 0, 319, 199, kWhite);
      s.Line(160, 0, 160, 199, kWhite);
      s.FillBox(0, px, 10, px + 50, kWhite);
      s.FillBox(310, cy, 319, cy + 50, kWhite);
      s.FillBox(static_cast<int>(ball_x), static_cast<int>(ball_y), static_cast<int>(ball_x) + 10,
                static_cast<int>(ball_y) + 10, kWhite);
      // The pace: waits until the previous frame's tones have played.
      machine_.speaker().Sound(0, 1);

      const platform::KeyCode key = k.Poll();
      if (key == keys::kUp && player_y > 0) {
        s.FillBox(0, px, 10, px + 50, kBlack);
        player_y -= 10;
      } else if (key == keys::kDown && player_y < 150) {
        s.FillBox(0, px, 10, px + 50, kBlack);
        player_y += 10;
      }
      s.FillBox(static_cast<int>(ball_x), static_cast<int>(ball_y), static_cast<int>(ball_x) + 10,
                static_cast<int>(ball_y) + 10, kBlack);

      // Bounces and hits: each test sees the heading that the tests before it left, and
      // none is made twice in a frame, so a ball turned up in the bottom-right corner has
      // passed the computer's test already and scores; intended. Only the ball's top edge
      // is tested; the player's paddle takes it from its top to 49 rows below, the
      // computer's to 50; intended.
      auto turn = [&](Heading to) {
        heading = to;
        SoundBounce();
      };
      if (heading == Heading::kLeftUp && ball_y == 0) {
        turn(Heading::kLeftDown);
      } else if (heading == Heading::kLeftUp && ball_x == 10 && player_y <= ball_y && ball_y < player_y + 50) {
        turn(Heading::kRightUp);
      }
      if (heading == Heading::kRightUp && ball_y == 0) {
        turn(Heading::kRightDown);
      } else if (heading == Heading::kRightUp && ball_x == 300 && computer_y <= ball_y &&
                 ball_y <= computer_y + 50) {
        turn(Heading::kLeftUp);
      }
      if (heading == Heading::kLeftDown && ball_y == 190) {
        turn(Heading::kLeftUp);
      } else if (heading == Heading::kLeftDown && ball_x == 10 && player_y <= ball_y && ball_y < player_y + 50) {
        turn(Heading::kRightDown);
      }
      if (heading == Heading::kRightDown && ball_y == 190) {
        turn(Heading::kRightUp);
      } else if (heading == Heading::kRightDown && ball_x == 300 && computer_y <= ball_y &&
                 ball_y <= computer_y + 50) {
        turn(Heading::kLeftDown);
      }

      const bool leftward = heading == Heading::kLeftUp || heading == Heading::kLeftDown;
      const bool upward = heading == Heading::kLeftUp || heading == Heading::kRightUp;
      ball_x += leftward ? -10 : 10;
      ball_y += upward ? -10 : 10;

      // The computer chases the ball while it comes its way, skipping one move in 14.
      if (!leftward) {
        const float skip = platform::Floor(platform::MultiplySingle(random.Next(), 14));
        if (skip < 13) {
          s.FillBox(310, static_cast<int>(computer_y), 319, static_cast<int>(computer_y) + 50, kBlack);
          if (computer_y + 20 < ball_y) {
            computer_y += 10;
          } else if (ball_y < computer_y) {
            computer_y -= 10;
          }
        }
      }

      if (ball_x == -10) {
        computer_score += 1;
        point = true;
      } else if (ball_x == 320) {
        player_score += 1;
        point = true;
      }
    }
  }

  s.Clear();
  if (computer_score == kWinningScore) {
    PrintLine("The computer beat you pretty");
    PrintLine("easily.");
  } else {
    PrintLine("You won, but the computer will");
    PrintLine("get you next time!");
  }
  KeyWait();
  // Back on the PONG icon's centre.
  player_y = 65;
}

}  // namespace trelvo
