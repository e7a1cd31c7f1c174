#pragma once
// Running a program on the emulated PC: from main() with the host options, or in-process
// on a headless machine for tests.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/options.h"
#include "platform/machine/machine.h"

namespace platform::host {

struct ProgramInfo {
  std::string name;          // the executable's name ("moxu2")
  std::string module_name;   // for the error report ("MOXU2")
  // A console program sets no screen mode and writes to standard output: it never opens
  // a window, and what it prints goes to the host's standard output.
  bool console_program = false;
};

// The program's main routine.
using ProgramEntry = std::function<void(Machine&)>;

// What a headless run leaves behind.
struct RunResult {
  int exit_code = 0;
  std::string message;              // why the run ended, when not by the program
  Frame last_frame;                 // the visible page when the program ended
  std::string screen_text;          // its text grid, UTF-8
  std::string transcript;           // everything printed, UTF-8 (with keep_transcript)
  std::vector<int16_t> audio;       // everything sounded, 44100 Hz (with keep_audio)
  uint64_t emulated_us = 0;         // how long the run took in emulated time
};

// Runs a program on a headless machine with the given options (script, drive, time of
// day, ...) and returns what it left. Output files named in the options are written too,
// the transcript and the sound as they come; `console_output` gets everything printed as
// it comes (a console program's standard output).
RunResult RunHeadless(const HostOptions& options, const ProgramInfo& info, const ProgramEntry& entry,
                      std::ostream* console_output = nullptr);

// The whole life of a program from main(): parses the options, runs it in a window or
// headless, and returns the exit status.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const ProgramEntry& entry);

}  // namespace platform::host
