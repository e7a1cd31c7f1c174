// The whole program on the headless machine: the first frame against a computation of
// its own here, and the ends: a key, either button, a movement between a frame's two
// mouse reads, and none for a movement made after the second read.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "feedback/feedback.h"
#include "platform/host/run.h"
#include "platform/video/font.h"
#include "support/screen_reading.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 200;
using Picture = std::vector<std::array<uint8_t, kW>>;

platform::host::RunResult RunFeedback(const std::string& script) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = 30;
  return platform::host::RunHeadless(options, {"feedback", "FEEDBACK"}, [](platform::Machine& machine) {
    feedback::Feedback program(machine);
    program.FeedbackMain();
  });
}

// A real rounded to the nearest integer, halves to even.
int Nearest(float value) { return static_cast<int>(std::nearbyint(value)); }

// The picture after `frames` frames from black, as the animation's rules make it, in
// single precision throughout: each frame the angle 4 hundredths of a radian on, the
// text stamped from the ROM's glyphs, the picture enlarged by 1 / 0.85 about the centre
// on its ellipse, then smoothed in place.
Picture FramesFromBlack(int frames) {
  Picture picture(kH);
  for (int frame = 1; frame <= frames; ++frame) {
    const float a = static_cast<float>((4 * frame) % 628) / 100.0f;
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));

    const int tx = Nearest(50.0f * c + 120.0f);
    const int ty = Nearest(50.0f * s + 90.0f);
    const std::string text = "T-OS 2004";
    for (size_t k = 0; k < text.size(); ++k) {
      for (int r = 0; r < 8; ++r) {
        const uint8_t glyph = platform::kFont8x8[8 * static_cast<uint8_t>(text[k]) + r];
        for (int b = 0; b < 8; ++b) {
          if ((glyph & (0x80 >> b)) == 0) continue;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) picture[ty + r + dy][tx + 16 * static_cast<int>(k) + 2 * b + dx] = 255;
          }
        }
      }
    }

    const float zx = 80.0f * s + 160.0f;
    const float zy = 50.0f * c + 100.0f;
    Picture zoomed(kH);
    for (int j = 0; j < kH; ++j) {
      const int from_row = Nearest((static_cast<float>(j) - zy) * 0.85f + zy);
      for (int i = 0; i < kW; ++i) {
        zoomed[j][i] = picture[from_row][Nearest((static_cast<float>(i) - zx) * 0.85f + zx)];
      }
    }

    // Rows 1 to 198, left to right; a row's ends reach round to the rows beside it.
    for (int y = 1; y < kH - 1; ++y) {
      for (int x = 0; x < kW; ++x) {
        const int left = x > 0 ? zoomed[y][x - 1] : zoomed[y - 1][kW - 1];
        const int right = x < kW - 1 ? zoomed[y][x + 1] : zoomed[y + 1][0];
        const int sum = zoomed[y][x] + left + right + zoomed[y - 1][x] + zoomed[y + 1][x];
        zoomed[y][x] = static_cast<uint8_t>(std::max(sum / 5 - 2, 0));
      }
    }
    picture = zoomed;
  }
  return picture;
}

// The emulated time of a frame and of its part between the two mouse reads (the clear,
// the text, the maps, the zoom and the copy), measured in-process on the same machine.
struct FrameTimes {
  uint64_t frame_us = 0;
  uint64_t between_reads_us = 0;
};

FrameTimes MeasureFrame() {
  platform::Machine machine{platform::MachineSettings{}};
  feedback::Feedback program(machine);
  program.StartUp();
  FrameTimes t;
  uint64_t start = machine.clock().now_us();
  program.RunFeedbackFrame();
  t.frame_us = machine.clock().now_us() - start;
  start = machine.clock().now_us();
  program.StampAndEnlarge();
  t.between_reads_us = machine.clock().now_us() - start;
  return t;
}

std::string Seconds(uint64_t us) { return std::to_string(static_cast<double>(us) / 1e6); }

// Compares every pixel of a run's last frame with the picture.
void ExpectPicture(const platform::Frame& frame, const Picture& expected) {
  ASSERT_EQ(frame.width, kW);
  ASSERT_EQ(frame.height, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(test_support::PixelAt(frame, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(FeedbackRun, FirstFrameShowsTheTextEnlargedAndSmoothedOnBlack) {
  // The key waits in the buffer from the start, so the first frame is the last.
  const platform::host::RunResult r = RunFeedback("key a\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const Picture expected = FramesFromBlack(1);
  ExpectPicture(r.last_frame, expected);
  int lit = 0;
  for (const auto& row : expected) lit += static_cast<int>(std::count_if(row.begin(), row.end(), [](uint8_t p) { return p != 0; }));
  EXPECT_GT(lit, 500);
  // The colours run from black to cyan: index i shows green and blue of i \ 4.
  for (int i = 0; i <= 255; ++i) {
    const uint32_t v = static_cast<uint32_t>(((i / 4) << 2) | ((i / 4) >> 4));
    EXPECT_EQ(r.last_frame.rgb[static_cast<size_t>(i)], (v << 8) | v) << i;
  }
}

TEST(FeedbackRun, LaterFramesCarryTheTrailsOn) {
  // A key pressed halfway through a frame ends the run when that frame has been shown.
  // Frame 157 comes back to angle 0, whose maps fall on halves.
  const FrameTimes t = MeasureFrame();
  for (const int frames : {2, 5, 12, 160}) {
    SCOPED_TRACE(frames);
    const platform::host::RunResult r = RunFeedback("wait " + Seconds(t.frame_us * (2 * frames - 1) / 2) + "\nkey a\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    ExpectPicture(r.last_frame, FramesFromBlack(frames));
  }
}

TEST(FeedbackRun, FrameTakesTensOfMillisecondsAndAThirdLiesBetweenTheMouseReads) {
  const FrameTimes t = MeasureFrame();
  RecordProperty("frame_us", static_cast<int>(t.frame_us));
  RecordProperty("between_reads_us", static_cast<int>(t.between_reads_us));
  EXPECT_GE(t.frame_us, 20'000u);
  EXPECT_LT(t.frame_us, 100'000u);
  EXPECT_GE(3 * t.between_reads_us, t.frame_us);
}

TEST(FeedbackRun, KeyEndsTheAnimationAtTheEndOfItsFrame) {
  const platform::host::RunResult r = RunFeedback("wait 1\nkey Esc\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const FrameTimes t = MeasureFrame();
  EXPECT_GE(r.emulated_us, 1'000'000u);
  EXPECT_LE(r.emulated_us, 1'000'000u + t.frame_us + 1000);
}

TEST(FeedbackRun, EitherButtonEndsTheAnimationAtTheNextSecondRead) {
  const FrameTimes t = MeasureFrame();
  for (const std::string button : {"left", "right"}) {
    SCOPED_TRACE(button);
    const platform::host::RunResult r = RunFeedback("wait 1\npress " + button + "\n");
    ASSERT_EQ(r.exit_code, 0) << r.message;
    EXPECT_GE(r.emulated_us, 1'000'000u);
    EXPECT_LE(r.emulated_us, 1'000'000u + t.frame_us + 1000);
    // Frames ran before it: the trails are on the screen.
    const std::vector<uint8_t>& pixels = r.last_frame.pixels;
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 0; }));
  }
}

TEST(FeedbackRun, ButtonHeldFromTheStartEndsTheFirstFrameBeforeItIsShown) {
  const platform::host::RunResult r = RunFeedback("press left\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const std::vector<uint8_t>& pixels = r.last_frame.pixels;
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0; }));
}

TEST(FeedbackRun, MovementBetweenTheTwoReadsEndsTheAnimation) {
  // The first frame's second read comes when a held button ends the run.
  const platform::host::RunResult held = RunFeedback("press left\n");
  ASSERT_EQ(held.exit_code, 0) << held.message;
  const uint64_t second_read_us = held.emulated_us;
  const FrameTimes t = MeasureFrame();
  ASSERT_GT(second_read_us, t.between_reads_us);

  // A movement halfway between the first frame's reads ends it at the same moment.
  const uint64_t moved_us = second_read_us - t.between_reads_us / 2;
  const platform::host::RunResult r = RunFeedback("wait " + Seconds(moved_us) + "\nmouse 100 50\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  EXPECT_EQ(r.emulated_us, second_read_us);
}

TEST(FeedbackRun, MovementAfterTheSecondReadGoesUnnoticed) {
  const platform::host::RunResult held = RunFeedback("press left\n");
  ASSERT_EQ(held.exit_code, 0) << held.message;
  const FrameTimes t = MeasureFrame();
  // Halfway through the first frame's smoothing and showing: the next frame takes the
  // new place as its reference. Only the key at 2 seconds ends the run.
  const uint64_t moved_us = held.emulated_us + (t.frame_us - t.between_reads_us) / 2;
  const platform::host::RunResult r =
      RunFeedback("wait " + Seconds(moved_us) + "\nmouse 100 50\nwait " + Seconds(2'000'000 - moved_us) + "\nkey a\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  EXPECT_GE(r.emulated_us, 2'000'000u);
}

}  // namespace
