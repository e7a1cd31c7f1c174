/*
 * Checks the sound card and extended memory options, copies them into the machine settings, and
 * opens up to two capture files. Prepare comes before the machine is built from those settings;
 * Attach then connects whichever files were opened.
 */
#include "platform/host/card_files.h"

namespace platform::host {

std::optional<std::string> CardFiles::Prepare(const HostOptions& options, MachineSettings& settings) {
  if (auto error = ParseSoundCard(options.sound_card, settings.sound_card)) return error;
  if (options.xms_kb > Xms::kMaxKb) return "--xms wants a number of KB from 0 to " + std::to_string(Xms::kMaxKb);
  settings.xms_kb = options.xms_kb;
  if (options.card_stream && options.write_files) {
    stream_.open(*options.card_stream, std::ios::binary | std::ios::trunc);
    if (!stream_) return "cannot write " + *options.card_stream;
  }
  if (options.trace && options.write_files) {
    trace_.open(*options.trace, std::ios::binary | std::ios::trunc);
    if (!trace_) return "cannot write " + *options.trace;
  }
  return std::nullopt;
}

void CardFiles::Attach(Machine& machine) {
  // Without a sound card there is nothing to connect, and an opened stream file stays empty.
  if (stream_.is_open() && machine.sound_card() != nullptr) {
    machine.sound_card()->SetStreamSink([this](std::span<const uint8_t> bytes) {
      stream_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Flushed after each block, so what was captured reaches the file even if the process ends
      // abruptly.
      stream_.flush();
    });
  }
  if (trace_.is_open()) {
    machine.trace().SetSink([this](std::string_view text) {
      trace_.write(text.data(), static_cast<std::streamsize>(text.size()));
      trace_.flush();
    });
  }
}

}  // namespace platform::host
