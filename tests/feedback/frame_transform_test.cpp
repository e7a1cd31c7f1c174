// The start-up's tables and palette and the steps of a frame that change the picture:
// the angle, the zoom maps, the zoom and the smoothing. The expected values were worked
// out apart from the program, from the rules of each step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "feedback/feedback.h"
#include "platform/machine/machine.h"

namespace {

using feedback::kWidth;

class FeedbackSteps : public ::testing::Test {
 protected:
  void SetUp() override { program.StartUp(); }

  // Sets the given pixels on a black picture, smooths it once and gives the pixels that
  // are not black afterwards.
  std::map<int, int> SmoothedFrom(const std::vector<std::pair<int, int>>& lit) {
    for (const auto& [p, value] : lit) program.FramePixel(p) = static_cast<uint8_t>(value);
    program.SmoothFrame();
    std::map<int, int> out;
    for (int p = 0; p < feedback::kPixels; ++p) {
      if (program.FramePixel(p) != 0) out[p] = program.FramePixel(p);
    }
    return out;
  }

  platform::Machine machine{platform::MachineSettings{}};
  feedback::Feedback program{machine};
};

TEST_F(FeedbackSteps, StartUpBuildsTheTablesAndABlackPicture) {
  const auto& average = program.average_table();
  EXPECT_EQ(average[0], 0);
  EXPECT_EQ(average[4], 0);
  EXPECT_EQ(average[5], 1);
  EXPECT_EQ(average[1274], 254);
  EXPECT_EQ(average[1275], 255);
  EXPECT_EQ(average[1280], 256);
  EXPECT_EQ(program.row_offset_table()[0], 0);
  EXPECT_EQ(program.row_offset_table()[1], 320);
  EXPECT_EQ(program.row_offset_table()[199], 63680);
  const std::array<int16_t, 8> masks = {128, 64, 32, 16, 8, 4, 2, 1};
  EXPECT_EQ(program.bit_mask_table(), masks);
  EXPECT_EQ(program.frame_buffer().size(), 64004u);
  EXPECT_TRUE(std::all_of(program.frame_buffer().begin(), program.frame_buffer().end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(program.zoom_buffer().begin(), program.zoom_buffer().end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(machine.screen().mode(), 13);
}

TEST_F(FeedbackSteps, PaletteRunsFromBlackToCyanInQuarters) {
  for (int i = 0; i <= 255; ++i) {
    const std::array<uint8_t, 3> expected = {0, static_cast<uint8_t>(i / 4), static_cast<uint8_t>(i / 4)};
    EXPECT_EQ(machine.screen().Dac(i), expected) << i;
  }
}

TEST_F(FeedbackSteps, MouseCallStubHoldsItsFiftySevenBytes) {
  const std::vector<uint8_t> bytes = {
      0x55, 0x89, 0xE5, 0x8B, 0x5E, 0x0C, 0x8B, 0x07, 0x50, 0x8B, 0x5E, 0x0A, 0x8B, 0x07, 0x50, 0x8B,
      0x5E, 0x08, 0x8B, 0x0F, 0x8B, 0x5E, 0x06, 0x8B, 0x17, 0x5B, 0x58, 0x1E, 0x07, 0xCD, 0x33, 0x53,
      0x8B, 0x5E, 0x0C, 0x89, 0x07, 0x58, 0x8B, 0x5E, 0x0A, 0x89, 0x07, 0x8B, 0x5E, 0x08, 0x89, 0x0F,
      0x8B, 0x5E, 0x06, 0x89, 0x17, 0x5D, 0xCA, 0x08, 0x00,
  };
  const std::string& stub = program.mouse_call_stub();
  EXPECT_EQ(std::vector<uint8_t>(stub.begin(), stub.end()), bytes);
}

TEST_F(FeedbackSteps, AngleStepsByFourAndRepeatsEvery157Frames) {
  for (int frame = 1; frame <= 2 * feedback::kAngles; ++frame) {
    program.AdvanceAngle();
    ASSERT_EQ(program.angle(), static_cast<float>((4 * frame) % 628)) << frame;
  }
}

TEST_F(FeedbackSteps, ZoomMapsStayInsideThePictureAtEveryAngle) {
  for (int frame = 1; frame <= feedback::kAngles; ++frame) {
    program.AdvanceAngle();
    program.StampText();
    program.ComputeZoomMaps();
    SCOPED_TRACE(program.angle());
    const auto [column_min, column_max] =
        std::minmax_element(program.zoom_column_map().begin(), program.zoom_column_map().end());
    const auto [row_min, row_max] = std::minmax_element(program.zoom_row_map().begin(), program.zoom_row_map().end());
    EXPECT_GE(*column_min, 12);
    EXPECT_LE(*column_max, 307);
    EXPECT_GE(*row_min, 8);
    EXPECT_LE(*row_max, 192);
    // The text stays inside the picture too: 144 pixels wide and 9 high.
    EXPECT_GE(program.text_x(), 70);
    EXPECT_LE(program.text_x(), 170);
    EXPECT_GE(program.text_y(), 40);
    EXPECT_LE(program.text_y(), 140);
  }
}

TEST_F(FeedbackSteps, MapsRoundHalvesToEvenInSinglePrecision) {
  // At angle 0 the centre is (160, 150). Ten pixels from it the single product
  // 10 x 0.85 is exactly 8.5, so the entries fall on halves and go to the even neighbour
  // (computed in double they would be 168.5000002 and round up).
  for (int frame = 1; frame <= feedback::kAngles; ++frame) program.AdvanceAngle();
  ASSERT_EQ(program.angle(), 0.0f);
  program.StampText();
  program.ComputeZoomMaps();
  EXPECT_EQ(program.zoom_x(), 160.0f);
  EXPECT_EQ(program.zoom_y(), 150.0f);
  const struct {
    int target;
    int column;
  } columns[] = {{0, 24}, {130, 134}, {150, 152}, {160, 160}, {170, 168}, {190, 186}, {319, 295}};
  for (const auto& c : columns) EXPECT_EQ(program.zoom_column_map()[static_cast<size_t>(c.target)], c.column) << c.target;
  const struct {
    int target;
    int row;
  } rows[] = {{0, 22}, {140, 142}, {150, 150}, {160, 158}, {199, 192}};
  for (const auto& r : rows) EXPECT_EQ(program.zoom_row_map()[static_cast<size_t>(r.target)], r.row) << r.target;
  // The text of angle 0 starts at (170, 90).
  EXPECT_EQ(program.text_x(), 170);
  EXPECT_EQ(program.text_y(), 90);
}

TEST_F(FeedbackSteps, ZoomTakesEachTargetPixelFromItsMappedSource) {
  // A picture in which each pixel tells where it is: x + 7y modulo 256.
  for (int y = 0; y < feedback::kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) program.FramePixel(kWidth * y + x) = static_cast<uint8_t>((x + 7 * y) & 0xFF);
  }
  program.AdvanceAngle();
  program.ComputeZoomMaps();
  program.ClearZoomBuffer();
  program.ZoomFrame();
  const feedback::ImageBuffer& zoom = program.zoom_buffer();
  for (int y = 0; y < feedback::kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int sx = program.zoom_column_map()[static_cast<size_t>(x)];
      const int sy = program.zoom_row_map()[static_cast<size_t>(y)];
      ASSERT_EQ(zoom[4 + static_cast<size_t>(kWidth * y + x)], (sx + 7 * sy) & 0xFF) << x << "," << y;
    }
  }
  // The copy takes ZoomBuffer's header words too: both 0.
  program.CopyZoomBuffer();
  EXPECT_EQ(program.frame_buffer(), zoom);
  EXPECT_EQ(program.frame_buffer()[0], 0);
}

TEST_F(FeedbackSteps, BrightPixelAmongBrightNeighboursLosesTwo) {
  // Pixel 320 opens row 1: its left neighbour is the last pixel of row 0 and the one
  // above is in row 0, which the smoothing leaves alone, so all four stay 255.
  const std::map<int, int> out = SmoothedFrom({{0, 255}, {319, 255}, {320, 255}, {321, 255}, {640, 255}});
  EXPECT_EQ(out.at(320), 253);
  EXPECT_EQ(out.at(0), 255);
  EXPECT_EQ(out.at(319), 255);
}

TEST_F(FeedbackSteps, LoneDimPixelFadesToBlack) {
  EXPECT_TRUE(SmoothedFrom({{kWidth * 100 + 100, 9}}).empty());
}

TEST_F(FeedbackSteps, SmoothingTakesTheNewValuesOfTheLeftAndUpperNeighbours) {
  // One bright pixel q at (100, 100). Taken in order, q sees its left and upper
  // neighbours already at 49, so it keeps 68 (from a copy of the old picture it would be
  // 49); the pixels after it spread the trail right and down.
  const int q = kWidth * 100 + 100;
  const std::map<int, int> expected = {
      {q - 320, 49}, {q - 319, 7}, {q - 1, 49}, {q, 68}, {q + 1, 13}, {q + 319, 7}, {q + 320, 13}, {q + 321, 3},
  };
  EXPECT_EQ(SmoothedFrom({{q, 255}}), expected);
}

TEST_F(FeedbackSteps, SmoothingWrapsFromARowsLastPixelToTheNextRowsFirst) {
  // A bright last pixel of row 1 lights the first pixels of rows 2 and 3, at the other
  // edge of the picture: neighbours go by byte number.
  const std::map<int, int> expected = {{638, 49}, {639, 58}, {640, 9}, {958, 7}, {959, 11}, {960, 2}};
  EXPECT_EQ(SmoothedFrom({{639, 255}}), expected);
}

TEST_F(FeedbackSteps, SmoothingLeavesTheTopAndBottomRowsAlone) {
  for (int p = 0; p < feedback::kPixels; ++p) program.FramePixel(p) = 200;
  program.SmoothFrame();
  for (int x = 0; x < kWidth; ++x) {
    EXPECT_EQ(program.FramePixel(x), 200) << x;
    EXPECT_EQ(program.FramePixel(kWidth * 199 + x), 200) << x;
    EXPECT_LT(program.FramePixel(kWidth * 198 + x), 200) << x;
  }
}

}  // namespace
