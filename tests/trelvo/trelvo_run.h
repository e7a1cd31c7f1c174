#pragma once
// Running TRELVO headless for the tests, and the pieces of scripts they share.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "support/headless.h"
#include "support/screen_reading.h"
#include "support/temp_folder.h"
#include "trelvo/trelvo.h"

namespace trelvo::testing {

using test_support::kScriptUsedUp;

struct RunSettings {
  std::optional<std::string> drive;
  std::optional<double> time_of_day_s;
  std::optional<double> max_seconds = 600;
  // The DOS environment ("NAME=value" entries); empty unless a test gives one, so that
  // the host's own never reaches the program.
  std::vector<std::string> environment;
};

inline platform::host::RunResult RunTrelvo(const std::string& script, const RunSettings& settings = {}) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.drive = settings.drive;
  options.time_of_day_s = settings.time_of_day_s;
  options.max_seconds = settings.max_seconds;
  // The tests look at what was printed and sounded.
  options.keep_transcript = true;
  options.keep_audio = true;
  return platform::host::RunHeadless(options, {"trelvo", "TRELVO"}, [&settings](platform::Machine& machine) {
    machine.dos().SetEnvironment(settings.environment);
    Trelvo program(machine);
    program.RunModule();
  });
}

// Script lines that steer the cursor from one hot-spot position to another, 5 pixels a key.
inline std::string MoveKeys(int from_x, int from_y, int to_x, int to_y) {
  std::string script;
  auto repeat = [&script](const char* key, int count) {
    for (int i = 0; i < count; ++i) script += std::string("key ") + key + "\n";
  };
  repeat(to_x < from_x ? "Left" : "Right", std::abs(to_x - from_x) / 5);
  repeat(to_y < from_y ? "Up" : "Down", std::abs(to_y - from_y) / 5);
  return script;
}

// Where the cursor stands at the start.
inline constexpr int kStartX = 200;
inline constexpr int kStartY = 100;

using test_support::LitColoursOfTextRow;
using test_support::PixelAt;
using test_support::TextRow;

}  // namespace trelvo::testing
