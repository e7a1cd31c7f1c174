#pragma once
// Reading what a headless run left on the screen: the pixels of its last frame and the
// rows of its text grid (ScreenText: one UTF-8 line a row, without trailing blanks).

#include <set>
#include <string>
#include <vector>

#include "platform/video/screen.h"

namespace test_support {

// The colour index of a pixel of a frame.
int PixelAt(const platform::Frame& frame, int x, int y);
// The colours of a text row (counted from 1) whose cells are `cell_height` pixels tall;
// LitColoursOfTextRow leaves out black, the background.
std::set<int> ColoursOfTextRow(const platform::Frame& frame, int row, int cell_height);
std::set<int> LitColoursOfTextRow(const platform::Frame& frame, int row, int cell_height);

// The rows of the screen's text, row 1 first.
std::vector<std::string> TextRows(const std::string& screen_text);
// One row of the screen's text, counted from 1, without trailing blanks ("" past the end).
std::string TextRow(const std::string& screen_text, int row);

}  // namespace test_support
