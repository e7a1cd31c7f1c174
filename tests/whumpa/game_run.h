#pragma once
// Games of whumpa on the headless machine, and what the tests need to play them: a
// script of mouse moves and clicks placed by frame, and the bomber's walk worked out
// from the random numbers the game draws, so that a test knows where each bomb falls.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/console/arith.h"
#include "platform/console/random.h"
#include "platform/devices/timer.h"
#include "platform/host/run.h"
#include "whumpa/whumpa.h"

namespace whumpa_test {

// Row 21 of the text screen while the game waits for the left button, as TextRow gives it.
inline const std::string kClickLine = std::string(24, ' ') + "Click Left Button";

// One tick of the DOS clock: one frame of the game.
inline constexpr double kTickS = 65536.0 / platform::Timer::kInputHz;
// The seed that the games of the tests draw their random numbers from.
inline constexpr double kSeed = 4321;
inline constexpr double kNoonS = 12 * 3600.0;

// The emulated time in the middle of frame `frame` (counted from 1) of the first wave of
// a game begun at noon, when a tick has just passed. The start-up's drawing lasts more
// than a tick, so frame f begins at the first retrace after the run's tick f.
inline double FrameS(double frame) { return (frame + 0.5) * kTickS; }

struct Game {
  platform::host::RunResult result;
  whumpa::GameState state;  // as the game left it
};

// Plays a game from the start-up, with the random numbers from kSeed and the state
// changed by `setup` before the first wave.
inline Game PlayGame(const std::string& script, const std::function<void(whumpa::GameState&)>& setup = {},
                     double max_seconds = 120, double time_of_day_s = kNoonS) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.time_of_day_s = time_of_day_s;
  options.max_seconds = max_seconds;
  Game game;
  game.result = platform::host::RunHeadless(options, {"whumpa", "WHUMPA"}, [&](platform::Machine& machine) {
    whumpa::Whumpa whumpa(machine);
    whumpa.PrepareGame();
    machine.random().Seed(kSeed);
    if (setup) setup(whumpa.state());
    try {
      whumpa.Play();
    } catch (...) {
      game.state = whumpa.state();
      throw;
    }
  });
  return game;
}

// The bomber's walk, frame by frame, from the numbers the game draws: one a frame.
class BomberWalk {
 public:
  explicit BomberWalk(int16_t start_x = 350) : x_(start_x) { random_.Seed(kSeed); }
  // The bomber's left edge after the next frame's step.
  int16_t Step(int16_t move_range = 13) {
    const float number = random_.Next();
    const auto r = static_cast<int>(platform::Floor(platform::MultiplySingle(number, move_range))) + 1;
    if (r == 1) x_ = static_cast<int16_t>(std::min(x_ + 50, 550));
    if (r == 2) x_ = static_cast<int16_t>(std::max(x_ - 50, 0));
    return x_;
  }
  // Steps through `frames` frames and gives where the bomber is then.
  int16_t Walk(int frames, int16_t move_range = 13) {
    for (int i = 0; i < frames; ++i) Step(move_range);
    return x_;
  }
  int16_t x() const { return x_; }

 private:
  platform::Random random_;
  int16_t x_ = 350;
};

// Where the first wave's bombs fall: the left edges of bombs 1 to 10, dropped every 35
// frames.
inline std::array<int16_t, 10> FirstWaveBombs() {
  BomberWalk walk;
  std::array<int16_t, 10> x{};
  for (size_t k = 0; k < x.size(); ++k) x[k] = static_cast<int16_t>(walk.Walk(35) + 22);
  return x;
}

// The stack's left edge that catches a bomb at `bomb_x`: its catch columns on bucket
// columns 25 and 26, between two stripes.
inline int16_t UnderBomb(int16_t bomb_x) { return static_cast<int16_t>(bomb_x - 10); }
// A stack's left edge where a bomb at `bomb_x` passes it by.
inline int16_t AwayFromBomb(int16_t bomb_x) { return bomb_x < 100 ? 580 : 0; }

// A script whose commands come at chosen emulated times.
class Script {
 public:
  Script& At(double seconds, const std::string& command) {
    if (seconds > now_s_) {
      text_ += "wait " + std::to_string(seconds - now_s_) + "\n";
      now_s_ = seconds;
    }
    text_ += command + "\n";
    return *this;
  }
  Script& MouseAt(double seconds, int x, int y = 240) {
    return At(seconds, "mouse " + std::to_string(x) + " " + std::to_string(y));
  }
  // Waits on to `seconds` with nothing more to do.
  Script& Until(double seconds) { return At(seconds, "# until " + std::to_string(seconds)); }
  const std::string& text() const { return text_; }
  double now_s() const { return now_s_; }

 private:
  std::string text_;
  double now_s_ = 0;
};

}  // namespace whumpa_test
