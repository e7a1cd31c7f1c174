#include "platform/host/run.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "platform/console/strings.h"
#include "platform/host/files.h"
#include "platform/host/script.h"
#include "platform/host/window.h"

namespace platform::host {

namespace {

constexpr int kExitMaxSeconds = 124;
constexpr int kExitScriptUsedUp = 125;

std::string JoinTail(const std::vector<std::string>& words) {
  std::string tail;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += words[i];
  }
  return tail;
}

MachineSettings SettingsFor(const HostOptions& options, const ProgramInfo& info, double default_time) {
  MachineSettings s;
  s.module_name = info.module_name;
  s.time_of_day_s = options.time_of_day_s.value_or(default_time);
  s.drive = options.drive.value_or(".");
  s.command_tail = JoinTail(options.arguments);
  return s;
}

// The headless host: scripted input, the run's limits.
class HeadlessHost : public HostLink {
 public:
  explicit HeadlessHost(ScriptRunner* script) : script_(script) {}
  void OnIdle(std::optional<uint64_t> deadline_us) override {
    if (script_ != nullptr) script_->OnIdle();
    if (deadline_us) return;
    if (script_ == nullptr || script_->used_up()) {
      // The program waits for a key that can never come.
      if (!machine_keyboard_waiting_()) {
        throw ProgramEnd{kExitScriptUsedUp, "the script is used up and the program waits for input"};
      }
    }
  }
  std::function<bool()> machine_keyboard_waiting_;

 private:
  ScriptRunner* script_;
};

// Runs the program's entry and everything after it: the error report, the end.
// Returns the exit status and the reason when the host ended the run.
std::pair<int, std::string> RunEntry(Machine& machine, const ProgramEntry& entry, std::function<void()> at_end) {
  int code = 0;
  std::string reason;
  try {
    try {
      try {
        entry(machine);
        machine.End(0);
      } catch (const std::bad_alloc&) {
        machine.ReportError(RuntimeError(ErrorCode::kOutOfMemory));
      }
    } catch (const RuntimeError& e) {
      machine.ReportError(e);
    }
  } catch (const ProgramEnd& end) {
    code = end.exit_code;
    reason = end.reason;
  } catch (const std::exception& e) {
    // A fault of our own, not of the program's input: say so and stop.
    code = 70;
    reason = std::string("internal failure: ") + e.what();
  }
  at_end();
  try {
    machine.Shutdown();
  } catch (const ProgramEnd&) {
  } catch (const RuntimeError&) {
  }
  return {code, reason};
}

}  // namespace

RunResult RunHeadless(const HostOptions& options, const ProgramInfo& info, const ProgramEntry& entry) {
  RunResult result;
  std::vector<ScriptCommand> commands;
  std::string script_text;
  if (options.script_text) {
    script_text = *options.script_text;
  } else if (options.script_file) {
    std::ifstream in(*options.script_file, std::ios::binary);
    if (!in) {
      result.exit_code = 2;
      result.message = "cannot read the script " + *options.script_file;
      return result;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    script_text = ss.str();
  }
  if (auto error = ParseScript(script_text, commands)) {
    result.exit_code = 2;
    result.message = *error;
    return result;
  }
  const bool has_script = options.script_text || options.script_file;

  Machine machine(SettingsFor(options, info, 12 * 3600.0));
  std::string transcript;
  machine.console().SetTap([&transcript](std::string_view text) { transcript.append(text); });
  machine.mixer().SetSink([&result](std::span<const int16_t> s) { result.audio.insert(result.audio.end(), s.begin(), s.end()); });

  const bool write = options.write_files;
  ScriptRunner script(
      machine, std::move(commands),
      [&machine, write](const std::string& file) {
        const Frame frame = machine.screen().Render();
        if (write && !WritePng(file, frame)) std::cerr << "cannot write " << file << "\n";
      },
      [&machine, write](const std::string& file) {
        const std::string text = ScreenText(machine.screen());
        if (write && !WriteText(file, text)) std::cerr << "cannot write " << file << "\n";
      });
  HeadlessHost host(has_script ? &script : nullptr);
  host.machine_keyboard_waiting_ = [&machine] { return machine.keyboard().KeyWaiting(); };
  machine.SetHost(&host);
  uint64_t limit_event = 0;
  if (options.max_seconds) {
    limit_event = machine.clock().At(static_cast<uint64_t>(*options.max_seconds * 1e6), [] {
      throw ProgramEnd{kExitMaxSeconds, "the run reached its emulated time limit"};
    });
  }
  (void)limit_event;

  auto [code, reason] = RunEntry(
      machine,
      [&](Machine& m) {
        if (has_script) script.Start();
        entry(m);
      },
      [&] {
        result.last_frame = machine.screen().Render();
        result.screen_text = ScreenText(machine.screen());
      });
  machine.SetHost(nullptr);
  result.exit_code = code;
  result.message = reason;
  result.transcript = Cp437ToUtf8(transcript);
  result.emulated_us = machine.clock().now_us();

  if (!write) return result;
  if (options.screenshot && !WritePng(*options.screenshot, result.last_frame)) {
    std::cerr << "cannot write " << *options.screenshot << "\n";
  }
  if (options.text) WriteText(*options.text, result.screen_text);
  if (options.transcript) WriteText(*options.transcript, result.transcript);
  if (options.audio) WriteWav(*options.audio, result.audio, Mixer::kRateHz);
  return result;
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramEntry& entry) {
  HostOptions options;
  if (auto error = ParseOptions(argc, argv, options)) {
    std::cerr << info.name << ": " << *error << "\n" << HelpText(info.name);
    return 2;
  }
  if (options.help) {
    std::cout << HelpText(info.name);
    return 0;
  }
  const bool headless = options.headless || options.script_file || options.script_text;
  if (headless || info.console_program) {
    RunResult r = RunHeadless(options, info, entry);
    if (info.console_program) std::cout << r.transcript << std::flush;
    if (!r.message.empty()) std::cerr << info.name << ": " << r.message << "\n";
    return r.exit_code;
  }

  // The window: the clock starts at the host's local time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double local_seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  Machine machine(SettingsFor(options, info, local_seconds));
  // Only a headless run shows the fixed free-space figure.
  machine.dos().drive_state().UseHostFreeSpace();
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(machine, info.name);
  } catch (const std::exception& e) {
    std::cerr << info.name << ": " << e.what() << " (use --headless to run without a window)\n";
    return 1;
  }
  machine.SetHost(window.get());
  if (options.max_seconds) {
    machine.clock().At(static_cast<uint64_t>(*options.max_seconds * 1e6),
                       [] { throw ProgramEnd{kExitMaxSeconds, "the run reached its emulated time limit"}; });
  }
  auto [code, reason] = RunEntry(machine, entry, [] {});
  machine.SetHost(nullptr);
  if (!reason.empty()) std::cerr << info.name << ": " << reason << "\n";
  return code;
}

}  // namespace platform::host
