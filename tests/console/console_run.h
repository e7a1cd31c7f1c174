#pragma once
// Runs a piece of console code on a headless machine with a key script, for the
// console's tests.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/run.h"

namespace platform::testing {

inline host::RunResult RunConsole(const std::string& script, const std::function<void(Machine&)>& body) {
  host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = 600;
  options.keep_transcript = true;
  return host::RunHeadless(options, {"console_test", "CONSOLE"}, body);
}

// One row of the screen text (counted from 1).
inline std::string ScreenRow(const std::string& screen_text, int row) {
  std::istringstream in(screen_text);
  std::string line;
  for (int i = 0; i < row && std::getline(in, line); ++i) {
  }
  return line;
}

}  // namespace platform::testing
