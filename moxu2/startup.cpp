// Start-up, the cell images and the calibrated delay.
#include <cstddef>

#include "moxu2/moxu2.h"
#include "moxu2/tables.h"

namespace moxu2 {

Moxu2::Moxu2(platform::Machine& machine) : m_(machine) {
  for (int i = 0; i < kTableEntries; ++i) {
    score_table_.names[static_cast<size_t>(i)] = "Mr. Nobody";
  }
}

void Moxu2::PrepareScreen() {
  platform::Screen& screen = m_.screen();
  screen.SetMode(12);
  screen.SetTextRows(60);
  for (std::vector<uint8_t>& image : sprite_bank_) ReadSprite(image, kSpriteSize, kSpriteSize);
}

bool Moxu2::StartUp() {
  PrepareScreen();
  m_.random().Seed(m_.TimeOfDay());
  for (int i = 0; i < kTableEntries; ++i) {
    score_table_.names[static_cast<size_t>(i)] = "Mr. Nobody";
    score_table_.scores[static_cast<size_t>(i)] = 0;
  }
  // A score file written anew goes straight on to the title: the first Delay of the
  // first game calibrates instead.
  if (!ReadScoreFile()) return false;
  Delay(0);
  return true;
}

void Moxu2::ReadSprite(std::vector<uint8_t>& image, int width, int height) {
  platform::Screen& screen = m_.screen();
  // The sprite is drawn one pixel in from the top-left corner and captured from there;
  // it stays on the screen until the next one covers it.
  for (int y = 1; y <= height; ++y) {
    for (int x = 1; x <= width; ++x) {
      const size_t sprite = sprite_table_next_ / (kSpriteSize * kSpriteSize);
      const size_t within = sprite_table_next_ % (kSpriteSize * kSpriteSize);
      const char colour = kSpriteRows.at(sprite)[within / kSpriteSize][within % kSpriteSize];
      ++sprite_table_next_;
      screen.PSet(x, y, SpriteColour(colour));
    }
  }
  image.assign(screen.ImageBytes(1, 1, width, height), 0);
  screen.Get(1, 1, width, height, image);
}

void Moxu2::DrawCell(int x, int y, int code) {
  platform::Screen& screen = m_.screen();
  const int left = x * 10 - 10;
  const int top = y * 10 - 10;
  if (code >= 1 && code <= kLastWall) {
    screen.Put(left, top, sprite_bank_[static_cast<size_t>(code - 1)], platform::PutAction::kCopy);
  } else if (code == kTeleport || code == kUsedTeleport) {
    screen.Put(left, top, sprite_bank_[kTeleport - 1], platform::PutAction::kCopy);
  } else {
    screen.FillBox(left, top, left + 9, top + 9, kBlack);
  }
}

uint8_t Moxu2::ClockByte() { return m_.Peek(0x40, 0x6C); }

void Moxu2::Delay(int16_t milliseconds) {
  if (loops_per_tick_ == 0) {
    // Count how many passes of the loop fit into one whole tick of the clock.
    const uint8_t first = ClockByte();
    uint8_t now = first;
    do {
      now = ClockByte();
    } while (now == first);
    last_tick_ = now;
    do {
      ++loops_per_tick_;
      if (loops_per_tick_ == 0) break;
    } while (ClockByte() == last_tick_);
    // A value the byte can never have: the waiting passes compare with it and go on.
    last_tick_ = 256;
    return;
  }
  if (milliseconds == 0) return;
  // A tick lasts about 54.9 ms, not 54: every wait runs about 1.7 % long, as it always did.
  wait_counter_ = -((static_cast<int64_t>(milliseconds) * loops_per_tick_) / 54);
  // A wait shorter than one pass returns at once (the counter would never reach 0).
  if (wait_counter_ >= 0) return;
  // Each waiting pass does the work of a counting pass, so both take the same time.
  do {
    ++wait_counter_;
    if (wait_counter_ == 0) return;
  } while (ClockByte() != last_tick_);
}

}  // namespace moxu2
