#include "platform/host/capture.h"

#include <iostream>

#include "platform/console/strings.h"

namespace platform::host {

RunCapture::RunCapture(const HostOptions& options, std::ostream* console_output)
    : options_(options), console_output_(console_output) {
  if (options_.transcript) transcript_file_.Open(*options_.transcript);
  if (options_.audio) audio_file_.Open(*options_.audio, Mixer::kRateHz);
}

void RunCapture::Attach(Machine& machine) {
  machine.console().SetTap([this](std::string_view text) { Print(text); });
  // Without anyone to hear it, the sound is not made into samples at all.
  if (!options_.audio && !options_.keep_audio) return;
  machine.mixer().SetSink([this](std::span<const int16_t> samples) {
    audio_file_.Write(samples);
    if (options_.keep_audio) kept_audio_.insert(kept_audio_.end(), samples.begin(), samples.end());
  });
}

void RunCapture::Print(std::string_view cp437_text) {
  transcript_file_.Write(cp437_text);
  if (console_output_ != nullptr) *console_output_ << Cp437ToUtf8(cp437_text);
  if (options_.keep_transcript) kept_transcript_.append(cp437_text);
}

void RunCapture::Finish(RunResult& result) {
  if (console_output_ != nullptr) console_output_->flush();
  if (options_.transcript && !transcript_file_.Finish()) std::cerr << "cannot write " << *options_.transcript << "\n";
  if (options_.audio && !audio_file_.Finish()) std::cerr << "cannot write " << *options_.audio << "\n";
  result.transcript = Cp437ToUtf8(kept_transcript_);
  result.audio = std::move(kept_audio_);
}

}  // namespace platform::host
