#pragma once
// Runs zeniko on a headless machine with a list of answers.

#include <string>
#include <vector>

#include "platform/host/run.h"
#include "zeniko/zeniko.h"

namespace zeniko::testing {

// One answer: a key pressed (`Key`), or a line typed and ended with Enter (`Line`).
// Each waits until the program asks for input with nothing pending, as a user would.
inline std::string Key(const std::string& name) {
  if (name.size() == 1) return "idle\ntype " + name + "\n";
  return "idle\nkey " + name + "\n";
}
inline std::string Line(const std::string& text) {
  return "idle\n" + (text.empty() ? std::string() : "type " + text + "\n") + "key Enter\n";
}

struct ZenikoRun {
  platform::host::RunResult result;
  uint64_t bells = 0;
};

inline ZenikoRun RunZeniko(const std::vector<std::string>& answers,
                           std::span<const std::string_view> data = BuiltInSatelliteData(),
                           const std::string& extra_script = "") {
  std::string script;
  for (const auto& a : answers) script += a;
  script += extra_script;
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = 3600;
  // The tests look at what was printed and sounded.
  options.keep_transcript = true;
  options.keep_audio = true;
  ZenikoRun run;
  run.result = platform::host::RunHeadless(options, {"zeniko", "ZENIKO"}, [&](platform::Machine& m) {
    try {
      SatelliteCalculator calculator(m, data);
      calculator.SatelliteCalculatorMain();
    } catch (const platform::ProgramEnd&) {
      run.bells = m.console().bells();
      throw;
    }
  });
  return run;
}

// The text between the end of `from` and the start of `to` (both searched from the
// start of the transcript).
inline std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return "<" + from + " not found>";
  const size_t start = a + from.size();
  const size_t b = text.find(to, start);
  if (b == std::string::npos) return "<" + to + " not found>";
  return text.substr(start, b - start);
}

}  // namespace zeniko::testing
