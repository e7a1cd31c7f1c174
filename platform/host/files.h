#pragma once
// Host files that a run writes: PNG pictures, WAV sound, text.

#include <cstdint>
#include <span>
#include <string>

#include "platform/video/screen.h"

namespace platform::host {

// Writes a frame as an RGB PNG, one pixel per screen pixel; false on failure.
bool WritePng(const std::string& path, const Frame& frame);
// Writes 16-bit mono samples at `rate_hz` as a WAV file; false on failure.
bool WriteWav(const std::string& path, std::span<const int16_t> samples, uint32_t rate_hz);
// Writes text as it stands; false on failure.
bool WriteText(const std::string& path, const std::string& text);
// The text grid of the visible page: one UTF-8 line a row, trailing blanks dropped.
std::string ScreenText(const Screen& screen);

}  // namespace platform::host
