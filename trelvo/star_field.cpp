// The star field: stars fly out from the centre, each faster with every frame; a star
// that leaves the screen starts again from the centre. One more star joins each frame
// until the number typed is reached; any key returns to the desktop.

#include "platform/console/arith.h"
#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

constexpr float kMostStars = 100;
// A star this far left has left the screen and starts afresh the next time it moves.
constexpr float kGone = -10;

// The program's own work, as compiled code did it; the field does nothing else to pace
// itself. Every real number here is single precision, the star index too: each of the
// 21 fetches and stores of a star's fields in a move turns the index into a subscript
// (a real operation) and works out the address (4 integer operations). The move adds 18
// real operations: the two coordinates of each of its two points rounded and the
// colour converted (5), the four edge tests (4), the two steps (2), the two fifths with
// their sums (4), and the loop's step and test of the index against count - waiting
// (3); and 17 integer ones: the edge tests combined (5), the two point calls (10), the
// loop's jumps (2).
constexpr uint64_t kMoveRealOps = 21 + 18;
constexpr uint64_t kMoveOps = 21 * 4 + 17;
// A restart besides: the three random draws, each scaled and cut to a whole number, the
// speeds shifted and divided by ten, the shade's tests (16), and five more stores of
// fields (5 real, 20 integer operations), with its test's jump (4).
constexpr uint64_t kRestartRealOps = 16 + 5;
constexpr uint64_t kRestartOps = 5 * 4 + 4;

}  // namespace

void Trelvo::UpdateStar(Star& star) {
  platform::Screen& s = machine_.screen();
  platform::Random& random = machine_.random();
  // A point at real coordinates is drawn at the nearest whole pixel.
  auto plot = [&s](const Star& at, int colour) {
    s.PSet(platform::RoundToInteger(at.x), platform::RoundToInteger(at.y), colour);
  };
  machine_.ChargeWork(kMoveOps, kMoveRealOps);
  plot(star, kBlack);
  // A star on row 200 is below the screen but restarts only beyond it; intended.
  if (star.x < 0 || star.x > 319 || star.y < 0 || star.y > 200) {
    machine_.ChargeWork(kRestartOps, kRestartRealOps);
    star.x = 160;
    star.y = 100;
    star.dy = static_cast<float>(platform::Floor(random.Next() * 40.0f) - 20) / 10;
    star.dx = static_cast<float>(platform::Floor(random.Next() * 40.0f) - 20) / 10;
    const float shade = static_cast<float>(platform::Floor(random.Next() * 3.0f));
    star.colour = shade == 0 ? kLightGrey : shade == 1 ? kDarkGrey : kWhite;
  }
  star.x += star.dx;
  star.y += star.dy;
  plot(star, static_cast<int>(star.colour));
  star.dy += star.dy / 5;
  star.dx += star.dx / 5;
}

void Trelvo::RunStarField() {
  platform::Screen& s = machine_.screen();
  // Mode 13 is in force: nothing changes, the text colour included.
  s.SetMode(13);
  s.Clear();
  for (Star& star : stars_) star.x = kGone;
  s.Clear();
  float count = 0;
  do {
    PrintLine("Enter number of stars.  Maximum= 100.");
    count = machine_.console().InputSingle("");
  } while (!(count <= kMostStars));
  s.Clear();

  // The generator is not seeded here: it goes on where the program left it.
  float waiting = count;
  // A frame's own few tests are not charged: without stars it is a plain wait for a key.
  for (;;) {
    const float active = count - waiting;
    for (float i = 1; i <= active; i += 1) UpdateStar(stars_[static_cast<size_t>(i) - 1]);
    if (waiting > 0) waiting -= 1;
    if (!machine_.keyboard().Poll().empty()) {
      s.Clear();
      return;
    }
  }
}

}  // namespace trelvo
