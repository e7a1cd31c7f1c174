#pragma once
// What the fuzz targets share: a drive folder of the process's own into which each input
// is written as the file a program reads, and a headless run of a program on it with the
// keys a user would type. A run that ends by a fault of ours (an exception other than the
// program's run-time errors) or that reaches its emulated time limit is a finding: it
// aborts, and libFuzzer keeps the input that did it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/run.h"

namespace fuzz {

// The bytes of one input.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A host folder of this process, under the temporary directory, removed at exit.
class FuzzDrive {
 public:
  // The folder, emptied: every input starts on an empty drive.
  static const std::filesystem::path& Fresh();
  // The folder for a program that needs fixed files besides the input: `setup` writes
  // them at the first call; every later call removes what was added at the top of the
  // drive since then, so that each input starts on the same drive. Only for programs
  // that never change the fixed files.
  static const std::filesystem::path& Kept(const std::function<void()>& setup);
  // Writes a whole file (a host name inside the drive, folders made as needed).
  static void Write(std::string_view name, std::string_view bytes);
  // Reads a whole file of the drive; "" when it is missing.
  static std::string Read(std::string_view name);
};

// Runs a program headless with the options (the script, the command tail, ...) on the
// drive (what was written since FuzzDrive::Fresh() or Kept()), writing no host file;
// aborts on a finding (see above). A run that reaches `hang_seconds` of emulated time is
// a hang; with none, the options' own --max-seconds ends the run like any other end.
platform::host::RunResult Run(const platform::host::ProgramInfo& info, const platform::host::ProgramEntry& entry,
                              platform::host::HostOptions options, std::optional<double> hang_seconds = 60);
// The same with a script and a command tail.
platform::host::RunResult Run(const platform::host::ProgramInfo& info, const platform::host::ProgramEntry& entry,
                              std::string_view script, const std::string& command_tail = {},
                              double hang_seconds = 60);

// Reports a finding of the target's own checks and aborts.
[[noreturn]] void Finding(std::string_view what);

}  // namespace fuzz
