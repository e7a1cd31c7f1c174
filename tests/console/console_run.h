#pragma once
// Runs a piece of console code on a headless machine with a key script, for the
// console's tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "support/screen_reading.h"

namespace platform::testing {

inline host::RunResult RunConsole(const std::string& script, const std::function<void(Machine&)>& body) {
  host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = 600;
  options.keep_transcript = true;
  return host::RunHeadless(options, {"console_test", "CONSOLE"}, body);
}

using test_support::TextRow;

}  // namespace platform::testing
