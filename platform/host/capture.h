#pragma once
// What a headless run hands on while it goes: everything printed (the transcript) and
// everything sounded, written to the files the options name and, for a console
// program, to the host's standard output, as it comes. An in-process caller gets them
// in its RunResult only when it asks (keep_transcript, keep_audio): nothing else piles
// up, however long the run.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/run.h"

namespace platform::host {

class RunCapture {
 public:
  // `console_output`: where a console program's text goes as it is printed (nullptr:
  // nowhere).
  RunCapture(const HostOptions& options, std::ostream* console_output);
  RunCapture(const RunCapture&) = delete;
  RunCapture& operator=(const RunCapture&) = delete;

  // Takes what the machine prints and sounds from now on (its console tap and mixer
  // sink).
  void Attach(Machine& machine);
  // Finishes the files and hands what was kept to `result`; says on the host's standard
  // error which file could not be written.
  void Finish(RunResult& result);

 private:
  void Print(std::string_view cp437_text);

  const HostOptions& options_;
  std::ostream* console_output_ = nullptr;
  TextWriter transcript_file_;
  WavWriter audio_file_;
  std::string kept_transcript_;
  std::vector<int16_t> kept_audio_;
};

}  // namespace platform::host
