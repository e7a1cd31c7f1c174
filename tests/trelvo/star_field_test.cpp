// The star field: the check of the number of stars, the stars released one a frame and
// moved by their growing speeds, and the random sequence that goes on between visits.

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

const std::string kToStarField = MoveKeys(kStartX, kStartY, 155, 95) + "key Space\n";

using StarTable = std::array<Star, 200>;

// A star's move as the rules state it: a step by its speeds, which then grow by a fifth.
void Fly(Star& s) {
  s.x = s.x + s.dx;
  s.y = s.y + s.dy;
  s.dy = s.dy + s.dy / 5.0f;
  s.dx = s.dx + s.dx / 5.0f;
}

bool OffScreen(const Star& s) { return s.x < 0 || s.x > 319 || s.y < 0 || s.y > 200; }

// The star field as its rules state it, frame by frame, for comparison with the program.
class StarModel {
 public:
  StarModel(platform::Random& random, StarTable table, float count) : random_(random), table_(table), count_(count) {
    for (Star& s : table_) s.x = -10;
    waiting_ = count;
  }

  void Frame() {
    const float released = count_ - waiting_;
    for (int i = 1; static_cast<float>(i) <= released; ++i) Move(table_[static_cast<size_t>(i - 1)]);
    if (waiting_ > 0) waiting_ -= 1;
  }

  const StarTable& table() const { return table_; }

 private:
  void Move(Star& s) {
    if (OffScreen(s)) {
      s.x = 160;
      s.y = 100;
      s.dy = static_cast<float>((std::floor(static_cast<double>(random_.Next() * 40.0f)) - 20.0) / 10.0);
      s.dx = static_cast<float>((std::floor(static_cast<double>(random_.Next() * 40.0f)) - 20.0) / 10.0);
      const int shade = static_cast<int>(std::floor(static_cast<double>(random_.Next() * 3.0f)));
      s.colour = static_cast<float>(shade == 0 ? kLightGrey : shade == 1 ? kDarkGrey : kWhite);
    }
    Fly(s);
  }

  platform::Random& random_;
  StarTable table_;
  float count_ = 0;
  float waiting_ = 0;
};

bool SameTable(const StarTable& a, const StarTable& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].dx != b[i].dx || a[i].dy != b[i].dy || a[i].colour != b[i].colour) {
      return false;
    }
  }
  return true;
}

// A host that presses a key some retraces after the star field has begun its frames.
class StarHost : public platform::HostLink {
 public:
  StarHost(platform::Machine& machine, int retraces) : machine_(machine), retraces_(retraces) {}
  void OnRetrace() override {
    platform::Screen& s = machine_.screen();
    if (machine_.keyboard().KeyWaiting() || s.CellChar(1, 1) != ' ') return;
    if (++seen_ == retraces_) machine_.keyboard().Push({'x', 45});
  }
  void Restart() { seen_ = 0; }

 private:
  platform::Machine& machine_;
  int retraces_ = 0;
  int seen_ = 0;
};

void TypeLine(platform::Machine& machine, const std::string& line) {
  for (char c : line) machine.keyboard().Push({static_cast<uint8_t>(c), 0});
  machine.keyboard().Push({platform::code::kEnter, platform::scan::kEnter});
}

// How many model frames make the program's table; 0 when none up to the limit does.
int FramesToMatch(StarModel& model, const StarTable& program, int limit) {
  for (int f = 1; f <= limit; ++f) {
    model.Frame();
    if (SameTable(model.table(), program)) return f;
  }
  return 0;
}

struct CountCase {
  std::string typed;
  float count;
  int released;  // how many entries the frames move at most
  int retraces;  // how long the frames run before the key
};

TEST(StarField, StarsAreReleasedOneAFrameAndMoveByTheirGrowingSpeeds) {
  const std::vector<CountCase> cases = {{"3", 3, 3, 3}, {"2.5", 2.5f, 3, 3}, {"1", 1, 1, 3}, {"100", 100, 100, 150}};
  for (const CountCase& c : cases) {
    platform::Machine machine(platform::MachineSettings{});
    StarHost host(machine, c.retraces);
    machine.SetHost(&host);
    machine.screen().SetMode(13);
    Trelvo program(machine);
    TypeLine(machine, c.typed);
    program.RunStarField();
    machine.SetHost(nullptr);

    platform::Random random;
    StarModel model(random, StarTable{}, c.count);
    const int frames = FramesToMatch(model, program.stars(), 200000);
    EXPECT_GT(frames, 10) << c.typed;
    for (size_t i = 0; i < 200; ++i) {
      if (i < static_cast<size_t>(c.released)) {
        EXPECT_NE(program.stars()[i].x, -10) << c.typed << " star " << i + 1;
      } else {
        EXPECT_EQ(program.stars()[i].x, -10) << c.typed << " star " << i + 1;
      }
    }
    // The screen is cleared on the way back.
    EXPECT_EQ(machine.screen().Point(160, 100), kBlack);
  }
}

// How many frames the star field runs with 100 stars before a key pressed `retraces`
// retraces of the window after it began.
int FramesOfAHundredStars(int retraces) {
  platform::Machine machine(platform::MachineSettings{});
  StarHost host(machine, retraces);
  machine.SetHost(&host);
  machine.screen().SetMode(13);
  Trelvo program(machine);
  TypeLine(machine, "100");
  program.RunStarField();
  machine.SetHost(nullptr);
  platform::Random random;
  StarModel model(random, StarTable{}, 100);
  return FramesToMatch(model, program.stars(), 200000);
}

// The fewest frames in which a star gets from the centre to beyond the edge, over every
// speed that a restart can draw (a star that draws no speed at all never leaves).
int FastestFlightFrames() {
  int fewest = std::numeric_limits<int>::max();
  for (int a = 0; a < 40; ++a) {
    for (int b = 0; b < 40; ++b) {
      if (a == 20 && b == 20) continue;
      Star s{160, 100, static_cast<float>(b - 20) / 10, static_cast<float>(a - 20) / 10, 15};
      int frames = 0;
      for (; !OffScreen(s); ++frames) Fly(s);
      fewest = std::min(fewest, frames);
    }
  }
  return fewest;
}

// With no pacing of its own, the field's speed is what its work costs: with 100 stars
// the fastest flight from the centre to the edge lasts ten frames of the window or more
// (the VGA's retraces), so that it can be followed.
TEST(StarField, AHundredStarsFlyToTheEdgeOverSeveralFramesOfTheWindow) {
  // Counted from when all 100 stars are flying: the first hundred frames release them.
  const int early = FramesOfAHundredStars(150);
  const int late = FramesOfAHundredStars(450);
  ASSERT_GT(early, 100);
  ASSERT_GT(late, early);
  const double retraces_per_frame = 300.0 / (late - early);
  EXPECT_EQ(FastestFlightFrames(), 14);
  const double fastest_flight = FastestFlightFrames() * retraces_per_frame;
  EXPECT_GE(fastest_flight, 10.0) << "retraces; " << retraces_per_frame << " a frame";
}

TEST(StarField, ASecondVisitGoesOnWithTheRandomSequenceAndStartsEveryStarAfresh) {
  platform::Machine machine(platform::MachineSettings{});
  StarHost host(machine, 2);
  machine.SetHost(&host);
  machine.screen().SetMode(13);
  Trelvo program(machine);
  TypeLine(machine, "4");
  program.RunStarField();
  const StarTable first = program.stars();
  host.Restart();
  TypeLine(machine, "2");
  program.RunStarField();
  machine.SetHost(nullptr);

  platform::Random random;
  StarModel first_visit(random, StarTable{}, 4);
  ASSERT_GT(FramesToMatch(first_visit, first, 200000), 0);
  // The second visit draws on from where the first left the generator, with the table
  // the first left (every x set back to -10).
  StarModel second_visit(random, first, 2);
  EXPECT_GT(FramesToMatch(second_visit, program.stars(), 200000), 0);
  // Stars 3 and 4 kept their speeds from the first visit; only x was reset.
  EXPECT_EQ(program.stars()[2].x, -10);
  EXPECT_EQ(program.stars()[2].dx, first[2].dx);
}

TEST(StarField, MoreThanAHundredIsAskedForAgainBelow) {
  RunSettings short_run;
  short_run.max_seconds = 3;
  const auto result = RunTrelvo(kToStarField + "type 101\nkey Enter\ntype 100.5\nkey Enter\ntype 100\nkey Enter\n", short_run);
  EXPECT_EQ(result.exit_code, 124) << result.message;  // still flying when the run ends
  const std::string prompt = "Enter number of stars.  Maximum= 100.\n";
  EXPECT_EQ(result.transcript, prompt + "? 101\n" + prompt + "? 100.5\n" + prompt + "? 100\n");
  EXPECT_EQ(result.screen_text.find_first_not_of('\n'), std::string::npos);
}

TEST(StarField, AMalformedCountIsRedoneFromStart) {
  const auto result = RunTrelvo(kToStarField + "type many\nkey Enter\n");
  EXPECT_TRUE(result.transcript.ends_with("? many\nRedo from start\n? ")) << result.transcript;
}

TEST(StarField, NoStarsForZeroOrLessAndTheBlackScreenStaysUntilAKey) {
  for (const std::string typed : {"0", "-5"}) {
    const auto waiting = RunTrelvo(kToStarField + "type " + typed + "\nkey Enter\n");
    ASSERT_EQ(waiting.exit_code, kScriptUsedUp) << typed << ": " << waiting.message;
    for (uint8_t p : waiting.last_frame.pixels) ASSERT_EQ(p, 0) << typed;
    const auto back = RunTrelvo(kToStarField + "type " + typed + "\nkey Enter\nkey x\n");
    EXPECT_EQ(back.exit_code, kScriptUsedUp) << typed;
    EXPECT_EQ(PixelAt(back.last_frame, 150, 90), kLightGreen) << typed;  // the desktop again
  }
}

TEST(StarField, AFewStarsShowInGreyAndWhiteAndTheSameStateGivesTheSameFrames) {
  RunSettings short_run;
  short_run.max_seconds = 2;
  const std::string script = kToStarField + "type 3\nkey Enter\n";
  const auto a = RunTrelvo(script, short_run);
  const auto b = RunTrelvo(script, short_run);
  ASSERT_EQ(a.exit_code, 124) << a.message;
  int lit = 0;
  for (uint8_t p : a.last_frame.pixels) {
    if (p == kBlack) continue;
    ++lit;
    EXPECT_TRUE(p == kLightGrey || p == kDarkGrey || p == kWhite) << static_cast<int>(p);
  }
  EXPECT_LE(lit, 3);
  EXPECT_EQ(a.last_frame.pixels, b.last_frame.pixels);
  EXPECT_EQ(a.emulated_us, b.emulated_us);
}

}  // namespace
}  // namespace trelvo::testing
