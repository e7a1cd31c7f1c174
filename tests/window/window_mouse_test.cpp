// The host mouse in the window: mapped through the shown picture, its borders and its
// scale, into the driver's coordinates, seen by each driver call as it is at that moment.
#include "platform/host/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/machine/machine.h"

// The system's graphics libraries that SDL loads for a renderer keep memory of their own
// to the end of the process: under the sanitizers, leaks are not looked for in this one
// binary (every other check stays).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace platform::host {
namespace {

// The window the backend opened (the only one).
SDL_Window* OpenedWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

void PushMotion(int x, int y, int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  SDL_PushEvent(&e);
}

void PushButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

class WindowMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  // A driver call a little more than a millisecond after the window last looked.
  static Registers State(Machine& m) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Registers r;
    r.ax = 3;
    m.cpu().Interrupt(Mouse::kVector, r);
    return r;
  }
};

TEST_F(WindowMouseTest, ThePointerIsMappedThroughTheScaledPictureAndItsBorders) {
  Machine m(MachineSettings{});
  m.screen().SetMode(13);
  Window window(m, "mouse");
  m.SetHost(&window);
  SDL_Window* w = OpenedWindow();
  ASSERT_NE(w, nullptr);
  // 1000 x 720: the 320 x 200 picture at 4:3, three times, is 960 x 720 with borders of
  // 20 on the left and the right; a pixel is 3 wide and 3.6 high.
  SDL_SetWindowSize(w, 1000, 720);
  window.OnRetrace();
  window.OnRetrace();

  struct Case {
    int x;
    int y;
    int driver_x;
    int driver_y;
  };
  const Case cases[] = {
      {20, 0, 0, 0},          // the picture's top-left pixel
      {20 + 480, 360, 320, 100},
      {20 + 959, 719, 638, 199},
      {22, 3, 0, 0},          // still the first pixel of three
      {23, 4, 2, 1},          // the second: twice the pixel
      {5, 100, 0, 27},        // in the left border: at the edge
      {995, 100, 638, 27},    // in the right border
      {-40, 900, 0, 199},     // outside the window (a held button follows the pointer)
  };
  for (const Case& c : cases) {
    PushMotion(c.x, c.y, 1, 1);
    const Registers r = State(m);
    EXPECT_EQ(r.cx, c.driver_x) << c.x << "," << c.y;
    EXPECT_EQ(r.dx, c.driver_y) << c.x << "," << c.y;
  }
  m.SetHost(nullptr);
}

TEST_F(WindowMouseTest, EnteringTheWindowMovesNothingAndButtonsAreSeenAtOnce) {
  Machine m(MachineSettings{});
  m.screen().SetMode(12);
  Window window(m, "mouse");
  m.SetHost(&window);
  window.OnRetrace();
  Registers r = State(m);
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 240);
  // The motion SDL makes as the pointer enters carries no relative movement.
  PushMotion(10, 10, 0, 0);
  r = State(m);
  EXPECT_EQ(r.cx, 320);
  EXPECT_EQ(r.dx, 240);
  PushButton(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(State(m).bx, 1);
  PushButton(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(State(m).bx, 3);
  PushButton(SDL_BUTTON_LEFT, false);
  EXPECT_EQ(State(m).bx, 2);
  PushButton(SDL_BUTTON_MIDDLE, true);
  EXPECT_EQ(State(m).bx, 2);
  m.SetHost(nullptr);
}

}  // namespace
}  // namespace platform::host
