/*
 * Gives the fuzzing process a drive folder of its own and runs programs on it headless, turning
 * bad endings into aborts. A target calls Fresh() or Kept() first, then Write() for the input,
 * then Run(), which hands the same folder to the host. The path is worked out once, at first use,
 * and shared by all these calls. Write() and Run() report trouble through Finding(), which does
 * not return.
 */
#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// Exit statuses of a headless run that are findings.
constexpr int kExitMaxSeconds = 124;
constexpr int kExitInternalFailure = 70;

// DrivePath() appends the process number, as in fuzz_drive_1234, and the cleanup reads it back
// from the name, so both must keep to this form.
constexpr std::string_view kDrivePrefix = "fuzz_drive_";

// Removes the drive folders of processes that are gone: libFuzzer ends its processes
// without running what atexit() holds.
void RemoveDrivesOfEndedProcesses(const fs::path& temp) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kDrivePrefix)) continue;
    const std::string digits = name.substr(kDrivePrefix.size());
    // A name such as fuzz_drive_old is passed over here, as stol would throw on it.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 sends nothing and only tests whether the process exists. A failure other than
    // ESRCH, such as EPERM for another user's process, means it may still live, so its folder
    // stays.
    if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), error);
  }
}

const fs::path& DrivePath() {
  static const fs::path path = [] {
    const fs::path temp = fs::temp_directory_path();
    RemoveDrivesOfEndedProcesses(temp);
    return temp / (std::string(kDrivePrefix) + std::to_string(::getpid()));
  }();
  // Registered once the path stands, so that it runs before the path goes.
  static const bool removed_at_exit = std::atexit([] {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }) == 0;
  (void)removed_at_exit;
  return path;
}

}  // namespace

const fs::path& FuzzDrive::Fresh() {
  const fs::path& path = DrivePath();
  std::error_code ignored;
  fs::remove_all(path, ignored);
  fs::create_directories(path);
  return path;
}

// An empty `fixed` marks the first call, so `setup` has to write at least one entry; otherwise
// each later call would empty the drive and run it again.
const fs::path& FuzzDrive::Kept(const std::function<void()>& setup) {
  static std::set<fs::path> fixed;
  const fs::path& path = DrivePath();
  if (fixed.empty()) {
    Fresh();
    setup();
    for (const auto& entry : fs::directory_iterator(path)) fixed.insert(entry.path());
    return path;
  }
  // Paths are gathered before any is removed, because deleting entries during the walk could
  // disturb the iterator.
  std::vector<fs::path> added;
  for (const auto& entry : fs::directory_iterator(path)) {
    if (!fixed.contains(entry.path())) added.push_back(entry.path());
  }
  for (const fs::path& p : added) fs::remove_all(p);
  return path;
}

void FuzzDrive::Write(std::string_view name, std::string_view bytes) {
  const fs::path file = DrivePath() / fs::path(std::string(name));
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Finding("cannot write the input into the drive folder");
}

std::string FuzzDrive::Read(std::string_view name) {
  std::ifstream in(DrivePath() / fs::path(std::string(name)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Finding(std::string_view what) {
  std::fprintf(stderr, "==FINDING== %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

platform::host::RunResult Run(const platform::host::ProgramInfo& info, const platform::host::ProgramEntry& entry,
                              platform::host::HostOptions options, std::optional<double> hang_seconds) {
  // These settings replace the caller's, so options parsed from fuzz input cannot choose another
  // drive.
  options.headless = true;
  options.drive = DrivePath().string();
  options.write_files = false;
  if (hang_seconds) options.max_seconds = hang_seconds;
  // FUZZ_SHOW=1 shows how each run ended and what it printed.
  const bool show = std::getenv("FUZZ_SHOW") != nullptr;
  options.keep_transcript = show;
  platform::host::RunResult result = platform::host::RunHeadless(options, info, entry);
  if (show) {
    std::fprintf(stderr, "exit %d %s, %.3f emulated s\n%s\n", result.exit_code, result.message.c_str(),
                 static_cast<double>(result.emulated_us) / 1e6, result.transcript.c_str());
  }
  if (result.exit_code == kExitInternalFailure) Finding(info.name + ": " + result.message);
  // Without `hang_seconds`, status 124 goes back to the caller as an ordinary result.
  if (hang_seconds && result.exit_code == kExitMaxSeconds) {
    Finding(info.name + " still ran after " + std::to_string(*hang_seconds) + " emulated seconds");
  }
  return result;
}

platform::host::RunResult Run(const platform::host::ProgramInfo& info, const platform::host::ProgramEntry& entry,
                              std::string_view script, const std::string& command_tail, double hang_seconds) {
  platform::host::HostOptions options;
  options.script_text = std::string(script);
  // An empty tail leaves the argument list empty instead of adding one empty word.
  if (!command_tail.empty()) options.arguments = {command_tail};
  return Run(info, entry, options, hang_seconds);
}

}  // namespace fuzz
