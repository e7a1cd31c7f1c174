// The game itself: waves of bombs, the frame loop, misses and the difficulty table.

#include <algorithm>
#include <cmath>

#include "platform/console/arith.h"
#include "platform/console/number_text.h"
#include "whumpa/whumpa.h"

namespace whumpa {

namespace {

// The VGA input status register; its bit 3 is set during the vertical retrace.
constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0b0000'1000;

// A reading of the time of day must exceed the frame's start value by more than this.
constexpr double kTickStep = 1E-9;

constexpr int kTextColour = kWhite;
constexpr int kScoreRow = 1;
constexpr int kScoreLabelColumn = 7;
constexpr int kScoreColumn = 15;
constexpr int kMissedRow = 20;
constexpr int kClickRow = 21;
constexpr int kMessageColumn = 25;
constexpr std::string_view kScoreLabel = "Score :";
constexpr std::string_view kYouMissed = "   You Missed   ";
constexpr std::string_view kClickLeftButton = "Click Left Button";
constexpr std::string_view kBlankMessage = "                 ";

constexpr int16_t kLivesMax = 3;
constexpr int16_t kBonusStep = 1000;
// The catch test looks below the middle of a bomb, where a bucket's brown shows.
constexpr int kCatchDx = 15;
constexpr int kCatchDy = 35;
// A bomb whose corner passes this row has gone by the buckets.
constexpr int16_t kMissY = 434;
// Bombs fall until this row.
constexpr int16_t kFallEndY = 460;

// Sums of the game state wrap around at 16 bits.
int16_t Add16(int16_t a, int b) { return static_cast<int16_t>(a + b); }

}  // namespace

void Whumpa::Play() {
  Step step = Step::kRunWave;
  while (step != Step::kEnded) {
    switch (step) {
      case Step::kRunWave:
        step = RunWave();
        break;
      case Step::kCompleteWave:
        step = CompleteWave();
        break;
      case Step::kHandleMiss:
        step = HandleMiss();
        break;
      case Step::kSetWaveParams:
        step = SetWaveParams();
        break;
      case Step::kEnded:
        break;
    }
  }
  machine_.End(0);
}

Step Whumpa::RunWave() {
  platform::Screen& screen = machine_.screen();
  screen.Clear();
  state_.newest_slot = 0;
  state_.drop_count = 0;
  state_.frame_count = 0;
  PutBomber();
  PutStack(state_.bucket_x);
  screen.SetColour(kTextColour);
  PrintAt(kScoreRow, kScoreLabelColumn, kScoreLabel);
  PrintAt(kScoreRow, kScoreColumn, platform::PrintedNumber(state_.score));
  ParkBombs();

  for (;;) {
    if (const std::optional<Step> next = Frame()) return *next;
  }
}

void Whumpa::ParkBombs() { bomb_slots_.fill(kParked); }

std::optional<Step> Whumpa::Frame() {
  StackStep();
  BomberStep();
  if (DropEvent()) return Step::kCompleteWave;
  if (MoveBombs()) return Step::kHandleMiss;
  ScoreLine();
  Bonus();
  PaceFrame();
  return std::nullopt;
}

void Whumpa::StackStep() {
  const int16_t old_x = state_.bucket_x;
  ReadMouse(mouse_vertical_, mouse_horizontal_, mouse_buttons_);
  state_.bucket_x = std::min(mouse_horizontal_, kBucketXMax);
  if (state_.bucket_x == old_x) return;
  PutStack(old_x);
  PutStack(state_.bucket_x);
}

void Whumpa::BomberStep() {
  const float random = machine_.random().Next();
  const int16_t r = static_cast<int16_t>(
      platform::Floor(platform::MultiplySingle(random, static_cast<float>(state_.bomber_move_range))) + 1);
  if (r != 1 && r != 2) return;
  PutBomber();
  state_.bomber_x = Add16(state_.bomber_x, r == 1 ? kBomberStep : -kBomberStep);
  state_.bomber_x = std::clamp<int16_t>(state_.bomber_x, 0, kBomberXMax);
  // The erase and the redraw happen also when the limit leaves the bomber in place.
  PutBomber();
}

bool Whumpa::DropEvent() {
  state_.frame_count = Add16(state_.frame_count, 1);
  if (state_.frame_count != state_.drop_interval) return false;
  state_.drop_count = Add16(state_.drop_count, 1);
  state_.newest_slot = Add16(state_.newest_slot, 1);
  if (state_.drop_count == state_.drop_limit + 1) return true;
  if (state_.newest_slot > kSlotsInUse) state_.newest_slot = 1;
  if (state_.drop_count < state_.drop_limit) {
    BombSlot& bomb = slot_at(state_.newest_slot);
    bomb = BombSlot{Add16(state_.bomber_x, kBombDropDx), kBombDropY};
    PutBomb(bomb);
  }
  // The count starts again whether or not a bomb was dropped.
  state_.frame_count = 0;
  return false;
}

bool Whumpa::MoveBombs() {
  const platform::Screen& screen = machine_.screen();
  // Every slot is worked through in every frame, parked or not: a parked slot's catch
  // test reads pixels outside the screen (-1) and fails.
  for (int i = 1; i <= kSlotsInUse; ++i) {
    BombSlot& bomb = slot_at(i);
    if (bomb.x != kParked.x && bomb.y != kParked.y) PutBomb(bomb);
    if (bomb.y < kFallEndY) bomb.y = Add16(bomb.y, state_.fall_step);
    // The slot's own bomb is erased now, so brown there comes from a bucket; the two
    // neighbouring columns cannot both fall on a bucket's stripe.
    if (screen.Point(bomb.x + kCatchDx, bomb.y + kCatchDy) == kBrown ||
        screen.Point(bomb.x + kCatchDx + 1, bomb.y + kCatchDy) == kBrown) {
      bomb = kParked;
      state_.score = Add16(state_.score, state_.points_per_bomb);
    }
    // A missed bomb counts its points as a caught one does.
    if (bomb.x != kParked.x && bomb.y > kMissY) {
      bomb = kParked;
      state_.score = Add16(state_.score, state_.points_per_bomb);
      return true;
    }
    if (bomb.y < kFallEndY) PutBomb(bomb);
  }
  return false;
}

void Whumpa::Bonus() {
  if (state_.score < state_.bonus_threshold) return;
  // The threshold moves on even when the stack is full, and at most once a frame.
  state_.bonus_threshold = Add16(state_.bonus_threshold, kBonusStep);
  if (state_.lives >= kLivesMax) return;
  state_.lives = Add16(state_.lives, 1);
  PutBucket(state_.bucket_x, state_.lives - 1);
}

void Whumpa::PaceFrame() {
  const float start = machine_.TimeOfDay();
  // One frame a tick of the DOS clock. The reading returns to 0 at midnight: a reading
  // below the start value is the next tick too, or the wait would never end.
  for (;;) {
    const float now = machine_.TimeOfDay();
    if (now < start) break;
    if (static_cast<double>(now) >= static_cast<double>(start) + kTickStep) break;
  }
  // Then to the vertical retrace; the bit is not first awaited to clear.
  while ((machine_.In(kInputStatusPort) & kVerticalRetrace) == 0) {
  }
}

void Whumpa::ScoreLine() {
  platform::Screen& screen = machine_.screen();
  screen.SetColour(kTextColour);
  PrintAt(kScoreRow, kScoreColumn, platform::PrintedNumber(state_.score));
  screen.SetColour(kTextColour);
  PrintAt(kScoreRow, kScoreLabelColumn, kScoreLabel);
}

Step Whumpa::HandleMiss() {
  ScoreLine();
  PrintAt(kMissedRow, kMessageColumn, kYouMissed);
  PrintAt(kClickRow, kMessageColumn, kClickLeftButton);
  if (state_.lives == 1) PutBucket(state_.bucket_x, 0);
  state_.lives = Add16(state_.lives, -1);
  // The last bucket is lost: the program ends at once, with no wait and no further text.
  if (state_.lives == 0) return Step::kEnded;
  // The lowest bucket goes first.
  if (state_.lives == 1) PutBucket(state_.bucket_x, 1);
  if (state_.lives == 2) PutBucket(state_.bucket_x, 2);
  state_.level = std::max<int16_t>(Add16(state_.level, -1), 0);
  ButtonWait();
  PrintAt(kMissedRow, kMessageColumn, kBlankMessage);
  PrintAt(kClickRow, kMessageColumn, kBlankMessage);
  return Step::kSetWaveParams;
}

Step Whumpa::CompleteWave() {
  ScoreLine();
  PrintAt(kClickRow, kMessageColumn, kClickLeftButton);
  ButtonWait();
  PrintAt(kClickRow, kMessageColumn, kBlankMessage);
  return Step::kSetWaveParams;
}

void Whumpa::ButtonWait() {
  // Only the left button alone ends the wait; it does not pace itself.
  do {
    StackStep();
  } while (mouse_buttons_ != kLeftButtonAlone);
}

Step Whumpa::SetWaveParams() {
  for (const DifficultyRow& row : kDifficultyTable) {
    if (row.row != state_.level) continue;
    state_.drop_interval = row.drop_interval;
    state_.drop_limit = row.drop_limit;
    state_.fall_step = row.fall_step;
    state_.bomber_move_range = row.bomber_move_range;
    state_.points_per_bomb = row.points_per_bomb;
    state_.level = row.next_level;
    break;
  }
  return Step::kRunWave;
}

void Whumpa::PrintAt(int row, int column, std::string_view text) {
  machine_.screen().Locate(row, column);
  machine_.console().PrintLine(text);
}

void Whumpa::PutBomber() {
  machine_.screen().Put(state_.bomber_x, kBomberY, bomber_sprite_, platform::PutAction::kXor);
}

void Whumpa::PutBucket(int16_t x, int place) {
  machine_.screen().Put(x, kBucketY.at(static_cast<size_t>(place)), bucket_sprite_,
                        platform::PutAction::kXor);
}

void Whumpa::PutStack(int16_t x) {
  for (int place = 0; place < state_.lives; ++place) PutBucket(x, place);
}

void Whumpa::PutBomb(const BombSlot& bomb) {
  machine_.screen().Put(bomb.x, bomb.y, bomb_sprite_, platform::PutAction::kXor);
}

}  // namespace whumpa
