/*
 * Routes a machine's printed text and sound samples to host files, an output stream and in-memory
 * copies, through two callbacks installed by the constructor. The screen is a separate step:
 * KeepLastScreen stores the frame and its text in the result, and Finish writes the screenshot and
 * text file from there, so it has to come first.
 */
#include "platform/host/capture.h"

#include <iostream>

#include "platform/console/strings.h"

namespace platform::host {

RunCapture::RunCapture(Machine& machine, const HostOptions& options, RunResult& result, std::ostream* console_output)
    : machine_(machine), options_(options), result_(result), console_output_(console_output) {
  // A run of untrusted input writes no host file.
  if (options_.write_files && options_.transcript) transcript_file_.Open(*options_.transcript);
  if (options_.write_files && options_.audio) audio_file_.Open(*options_.audio, Mixer::kRateHz);
  machine_.console().SetTap([this](std::string_view text) { Print(text); });
  // Without anyone to hear it, the sound is dropped as it is made.
  if (!(options_.write_files && options_.audio) && !options_.keep_audio) return;
  // Installed for keep_audio alone too; the write then does nothing, because the file was never
  // opened.
  machine_.mixer().SetSink([this](std::span<const int16_t> samples) {
    audio_file_.Write(samples);
    if (options_.keep_audio) result_.audio.insert(result_.audio.end(), samples.begin(), samples.end());
  });
}

RunCapture::~RunCapture() {
  // Both callbacks hold `this`, so they have to be gone before the members they write to are
  // destroyed.
  machine_.console().SetTap(nullptr);
  machine_.mixer().SetSink(nullptr);
}

void RunCapture::Print(std::string_view cp437_text) {
  transcript_file_.Write(cp437_text);
  if (console_output_ != nullptr) *console_output_ << Cp437ToUtf8(cp437_text);
  if (options_.keep_transcript) kept_transcript_.append(cp437_text);
}

void RunCapture::KeepLastScreen() {
  result_.last_frame = machine_.screen().Render();
  result_.screen_text = ScreenText(machine_.screen());
}

void RunCapture::Finish() {
  if (console_output_ != nullptr) console_output_->flush();
  // Kept as CP437 bytes during the run and converted once here; empty unless keep_transcript was
  // set.
  result_.transcript = Cp437ToUtf8(kept_transcript_);
  if (!options_.write_files) return;
  if (options_.transcript && !transcript_file_.Finish()) std::cerr << "cannot write " << *options_.transcript << "\n";
  if (options_.audio && !audio_file_.Finish()) std::cerr << "cannot write " << *options_.audio << "\n";
  if (options_.screenshot && !WritePng(*options_.screenshot, result_.last_frame)) {
    std::cerr << "cannot write " << *options_.screenshot << "\n";
  }
  if (options_.text && !WriteText(*options_.text, result_.screen_text)) {
    std::cerr << "cannot write " << *options_.text << "\n";
  }
}

}  // namespace platform::host
