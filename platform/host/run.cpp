#include "platform/host/run.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

#include "platform/host/capture.h"
#include "platform/host/card_files.h"
#include "platform/host/files.h"
#include "platform/host/script.h"
#include "platform/host/window.h"

namespace platform::host {

namespace {

// The exit statuses of ends that the program did not choose.
constexpr int kExitNoWindow = 2;           // no display to open the window on
constexpr int kExitUsage = 2;              // a malformed option or script
constexpr int kExitInternalFailure = 70;   // a fault of the platform itself (EX_SOFTWARE)
constexpr int kExitMaxSeconds = 124;       // --max-seconds reached
constexpr int kExitScriptUsedUp = 125;     // the script is used up and the program waits

// Where the clock of a headless run starts when no time of day is given.
constexpr double kHeadlessTimeOfDayS = 12 * 3600.0;

// How a run ended: its exit status, and why when it was not the program's own end.
struct RunEnd {
  int exit_code = 0;
  std::string reason;
};

std::string JoinTail(const std::vector<std::string>& words) {
  std::string tail;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += words[i];
  }
  return tail;
}

MachineSettings SettingsFor(const HostOptions& options, const ProgramInfo& info, double default_time_s) {
  MachineSettings s;
  s.module_name = info.module_name;
  s.time_of_day_s = options.time_of_day_s.value_or(default_time_s);
  s.drive = options.drive.value_or(".");
  s.command_tail = JoinTail(options.arguments);
  // Of the host's environment only BLASTER reaches DOS, as it stands.
  if (const char* blaster = std::getenv("BLASTER")) s.blaster = blaster;
  return s;
}

// The host's local time of day, where the window's clock starts.
double LocalTimeOfDayS() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// Runs one step that ends the program by throwing ProgramEnd, and says how it ended. A
// run-time error that leaves the step is handed back in `error`, for the error report.
RunEnd Catching(const std::function<void()>& step, std::optional<RuntimeError>& error) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return {end.exit_code, end.reason};
  } catch (const RuntimeError& e) {
    error = e;
  } catch (const std::bad_alloc&) {
    error = RuntimeError(ErrorCode::kOutOfMemory);
  } catch (const std::exception& e) {
    // A fault of our own, not of the program's input: say so and stop.
    return {kExitInternalFailure, std::string("internal failure: ") + e.what()};
  }
  return {};
}

// The program, and the error report when a run-time error ends it.
RunEnd RunProgramAndReport(Machine& machine, const ProgramEntry& entry) {
  std::optional<RuntimeError> error;
  RunEnd end = Catching(
      [&] {
        entry(machine);
        machine.End(0);
      },
      error);
  if (!error) return end;

  const RuntimeError reported = *error;
  error.reset();
  end = Catching([&] { machine.ReportError(reported); }, error);
  // The report itself fails only by a fault of the platform.
  if (error) end = {kExitInternalFailure, std::string("internal failure: ") + error->what()};
  // What the developer should know beyond the report's classic text.
  if (end.reason.empty()) end.reason = reported.detail();
  return end;
}

// The end of a run, whatever ended it: the backend keeps what the program showed last,
// then the platform's end of program (files closed, the start mode restored). The
// program is over by then: an error or an end raised now has nobody left to hear it.
void EndRun(Machine& machine, const std::function<void()>& keep_last_screen) {
  keep_last_screen();
  try {
    machine.Shutdown();
  } catch (const RuntimeError&) {
  } catch (const ProgramEnd&) {
  }
  machine.SetHost(nullptr);
}

// The one run path of both backends: the machine wired to its host, the time limit, the
// program with its error report, then the end of the run.
RunEnd Run(Machine& machine, HostLink& host, const HostOptions& options, const ProgramEntry& entry,
           const std::function<void()>& keep_last_screen = [] {}) {
  machine.SetHost(&host);
  if (options.max_seconds) {
    machine.clock().At(static_cast<uint64_t>(*options.max_seconds * 1e6), [] {
      throw ProgramEnd{kExitMaxSeconds, "the run reached its emulated time limit"};
    });
  }
  const RunEnd end = RunProgramAndReport(machine, entry);
  EndRun(machine, keep_last_screen);
  return end;
}

// The headless host: scripted input, and the end of a run whose program waits for input
// that can never come.
class HeadlessHost : public HostLink {
 public:
  HeadlessHost(Machine& machine, ScriptRunner* script) : machine_(machine), script_(script) {}
  void OnIdle(std::optional<uint64_t> deadline_us) override {
    const uint64_t inputs_before = machine_.input_wait().inputs();
    if (script_ != nullptr) script_->OnIdle();
    if (deadline_us) return;
    // A wait that no input of the script's has ended, and none can end any more.
    if ((script_ == nullptr || script_->used_up()) && machine_.input_wait().inputs() == inputs_before) {
      throw ProgramEnd{kExitScriptUsedUp, "the script is used up and the program waits for input"};
    }
  }

 private:
  Machine& machine_;
  ScriptRunner* script_;
};

// The script's text, from the options; an error text when it cannot be read or parsed.
std::optional<std::string> LoadScript(const HostOptions& options, std::vector<ScriptCommand>& commands) {
  std::string text;
  if (options.script_text) {
    text = *options.script_text;
  } else if (options.script_file) {
    std::ifstream in(*options.script_file, std::ios::binary);
    if (!in) return "cannot read the script " + *options.script_file;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  return ParseScript(text, commands);
}

// The window backend: the clock starts at the host's local time.
int RunInWindow(const HostOptions& options, const ProgramInfo& info, const ProgramEntry& entry) {
  MachineSettings settings = SettingsFor(options, info, LocalTimeOfDayS());
  CardFiles card_files;
  if (auto error = card_files.Prepare(options, settings)) {
    std::cerr << info.name << ": " << *error << "\n";
    return kExitUsage;
  }
  Machine machine(settings);
  card_files.Attach(machine);
  // Only a headless run shows the fixed free-space figure.
  machine.dos().drive_state().UseHostFreeSpace();
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(machine, info.name);
  } catch (const std::exception& e) {
    std::cerr << info.name << ": " << e.what() << "\n";
    return kExitNoWindow;
  }
  const RunEnd end = Run(machine, *window, options, entry);
  if (!end.reason.empty()) std::cerr << info.name << ": " << end.reason << "\n";
  return end.exit_code;
}

}  // namespace

RunResult RunHeadless(const HostOptions& options, const ProgramInfo& info, const ProgramEntry& entry,
                      std::ostream* console_output) {
  RunResult result;
  std::vector<ScriptCommand> commands;
  if (auto error = LoadScript(options, commands)) {
    result.exit_code = kExitUsage;
    result.message = *error;
    return result;
  }
  const bool has_script = options.script_text || options.script_file;

  MachineSettings settings = SettingsFor(options, info, kHeadlessTimeOfDayS);
  // The headless machine is the test machine: a handler that re-enters DOS is reported.
  settings.report_dos_reentry = true;
  CardFiles card_files;
  if (auto error = card_files.Prepare(options, settings)) {
    result.exit_code = kExitUsage;
    result.message = *error;
    return result;
  }
  Machine machine(settings);
  card_files.Attach(machine);
  RunCapture capture(machine, options, result, console_output);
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
  HeadlessHost host(machine, has_script ? &script : nullptr);
  const RunEnd end = Run(
      machine, host, options,
      [&](Machine& m) {
        if (has_script) script.Start();
        entry(m);
      },
      [&] { capture.KeepLastScreen(); });
  result.exit_code = end.exit_code;
  result.message = end.reason;
  result.emulated_us = machine.clock().now_us();
  capture.Finish();
  return result;
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramEntry& entry) {
  HostOptions options;
  if (auto error = ParseOptions(argc, argv, options)) {
    std::cerr << info.name << ": " << *error << "\n" << HelpText(info.name);
    return kExitUsage;
  }
  if (options.help) {
    std::cout << HelpText(info.name);
    return 0;
  }
  const bool headless = options.headless || options.script_file || options.script_text;
  if (!headless && !info.console_program) return RunInWindow(options, info, entry);

  const RunResult r = RunHeadless(options, info, entry, info.console_program ? &std::cout : nullptr);
  if (!r.message.empty()) std::cerr << info.name << ": " << r.message << "\n";
  return r.exit_code;
}

}  // namespace platform::host
