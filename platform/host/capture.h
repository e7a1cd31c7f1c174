#pragma once
// What a headless run hands on of the program's output: everything printed (the
// transcript) and everything sounded, written to the files the options name and, for a
// console program, to the host's standard output, as it comes; the last screen and its
// text at the end. An in-process caller gets the transcript and the sound in its
// RunResult only when it asks (keep_transcript, keep_audio): nothing else piles up,
// however long the run.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "platform/host/run.h"

namespace platform::host {

class RunCapture {
 public:
  // Takes what the machine prints and sounds from now on (its console tap and mixer
  // sink). `console_output`: where a console program's text goes as it is printed
  // (nullptr: nowhere).
  RunCapture(Machine& machine, const HostOptions& options, RunResult& result, std::ostream* console_output);
  // Lets go of the machine's tap and sink.
  ~RunCapture();
  RunCapture(const RunCapture&) = delete;
  RunCapture& operator=(const RunCapture&) = delete;

  // The screen as the program left it, before the end of program changes it.
  void KeepLastScreen();
  // After the run: the files finished and written, what was kept handed to the result;
  // says on the host's standard error which file could not be written.
  void Finish();

 private:
  void Print(std::string_view cp437_text);

  Machine& machine_;
  const HostOptions& options_;
  RunResult& result_;
  std::ostream* console_output_ = nullptr;
  TextWriter transcript_file_;
  WavWriter audio_file_;
  std::string kept_transcript_;
};

}  // namespace platform::host
