#pragma once
// Runs of start (or of a test's own use of its sound layer) on the headless machine with
// a sound card, and what they leave: the bytes the card consumed through DMA and the
// trace of the card's, the DMA controllers' and the interrupt controllers' traffic, one
// event a line:
//   T out PPPP VV   T in PPPP VV   T raise L   T ack L   T eoi master   T eoi slave   T tc C
// with T the emulated microsecond, ports and values in hexadecimal.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/sound_card_settings.h"
#include "platform/host/run.h"
#include "platform/machine/machine.h"
#include "start/start.h"
#include "support/temp_folder.h"

namespace start_test {

struct TraceEvent {
  enum class Kind : uint8_t { kOut, kIn, kRaise, kAck, kEoiMaster, kEoiSlave, kTerminalCount };
  uint64_t us = 0;
  Kind kind = Kind::kOut;
  uint16_t port = 0;
  uint8_t value = 0;
  int number = 0;  // the line of a raise or an acknowledge, the channel of a terminal count
};

inline std::vector<TraceEvent> ParseTrace(const std::string& text) {
  std::vector<TraceEvent> events;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    TraceEvent e;
    std::string kind;
    words >> e.us >> kind;
    if (kind == "out" || kind == "in") {
      std::string port, value;
      words >> port >> value;
      e.kind = kind == "out" ? TraceEvent::Kind::kOut : TraceEvent::Kind::kIn;
      e.port = static_cast<uint16_t>(std::stoul(port, nullptr, 16));
      e.value = static_cast<uint8_t>(std::stoul(value, nullptr, 16));
    } else if (kind == "raise" || kind == "ack" || kind == "tc") {
      words >> e.number;
      e.kind = kind == "raise" ? TraceEvent::Kind::kRaise
               : kind == "ack" ? TraceEvent::Kind::kAck
                               : TraceEvent::Kind::kTerminalCount;
    } else if (kind == "eoi") {
      std::string which;
      words >> which;
      e.kind = which == "slave" ? TraceEvent::Kind::kEoiSlave : TraceEvent::Kind::kEoiMaster;
    } else {
      continue;
    }
    events.push_back(e);
  }
  return events;
}

// The events of one kind (and port, for port traffic).
inline std::vector<TraceEvent> Select(const std::vector<TraceEvent>& trace, TraceEvent::Kind kind,
                                      std::optional<uint16_t> port = std::nullopt) {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : trace) {
    if (e.kind == kind && (!port || e.port == *port)) out.push_back(e);
  }
  return out;
}

// The bytes written to one port, in order.
inline std::vector<uint8_t> Written(const std::vector<TraceEvent>& trace, uint16_t port, uint64_t from_us = 0,
                                    uint64_t to_us = UINT64_MAX) {
  std::vector<uint8_t> out;
  for (const TraceEvent& e : trace) {
    if (e.kind == TraceEvent::Kind::kOut && e.port == port && e.us >= from_us && e.us <= to_us) out.push_back(e.value);
  }
  return out;
}

// What the program saw of the machine's hooks: every vector and both interrupt masks.
struct Hooks {
  std::array<platform::FarPointer, 256> vectors{};
  uint16_t masks = 0;

  static Hooks Of(platform::Machine& machine) {
    Hooks h;
    for (int n = 0; n < 256; ++n) h.vectors[static_cast<size_t>(n)] = machine.cpu().Vector(static_cast<uint8_t>(n));
    h.masks = machine.interrupts().masks();
    return h;
  }
  bool operator==(const Hooks& other) const { return vectors == other.vectors && masks == other.masks; }
};

struct CardRun {
  platform::host::RunResult run;
  std::string stream;
  std::vector<TraceEvent> trace;
  std::optional<Hooks> before;
  std::optional<Hooks> after;
};

// A run on a drive of its own, with the card `card` (the letters of --sound-card) and DOS's
// "BLASTER" set to `blaster` (unset when none), the test's own entry or start's main
// routine.
class CardRunner {
 public:
  using Entry = std::function<void(platform::Machine&)>;

  explicit CardRunner(std::string_view tag = "start_run") : folder_(tag) { folder_.MakeFolder("DRIVE"); }

  // The run's sound is kept in its result.
  bool keep_audio = false;

  std::filesystem::path drive() const { return folder_ / "DRIVE"; }
  void WriteFile(const std::string& name, std::string_view bytes) const { folder_.WriteFile("DRIVE/" + name, bytes); }

  CardRun Run(const std::string& card, std::optional<std::string> blaster, const std::string& script,
              Entry entry = {}, uint32_t xms_kb = 16384) {
    platform::host::HostOptions options;
    options.headless = true;
    options.script_text = script;
    options.drive = drive().string();
    options.max_seconds = 60;
    options.sound_card = card;
    options.xms_kb = xms_kb;
    options.card_stream = (folder_ / "stream.bin").string();
    options.trace = (folder_ / "trace.txt").string();
    options.keep_transcript = true;
    options.keep_audio = keep_audio;
    CardRun out;
    const auto program = [&](platform::Machine& machine) {
      machine.dos().SetEnvironment(blaster ? std::vector<std::string>{"BLASTER=" + *blaster}
                                           : std::vector<std::string>{});
      out.before = Hooks::Of(machine);
      try {
        if (entry) {
          entry(machine);
        } else {
          start::Start(machine).StartMain();
        }
      } catch (const platform::ProgramEnd&) {
        out.after = Hooks::Of(machine);
        throw;
      }
      out.after = Hooks::Of(machine);
    };
    out.run = platform::host::RunHeadless(options, {"start", "START"}, program);
    out.stream = folder_.ReadFile("stream.bin");
    out.trace = ParseTrace(folder_.ReadFile("trace.txt"));
    return out;
  }

 private:
  test_support::TempFolder folder_;
};

// A machine of the test's own with the card `card`, its arena (where the transfer buffer
// goes) from `arena_segment`, a drive of its own and DOS's re-entry check; what the card
// consumed and the trace are kept.
class CardMachine {
 public:
  CardMachine(const std::string& card, uint16_t arena_segment) : machine_(Settings(card, arena_segment)) {
    machine_.sound_card()->SetStreamSink(
        [this](std::span<const uint8_t> bytes) { stream_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size()); });
    machine_.trace().SetSink([this](std::string_view text) { trace_text_.append(text); });
  }

  platform::Machine& machine() { return machine_; }
  void WriteFile(const std::string& name, std::string_view bytes) const { folder_.WriteFile(name, bytes); }
  const std::string& Stream() {
    machine_.sound_card()->FlushStream();
    return stream_;
  }
  std::vector<TraceEvent> Trace() {
    machine_.trace().Flush();
    return ParseTrace(trace_text_);
  }

 private:
  platform::MachineSettings Settings(const std::string& card, uint16_t arena_segment) const {
    platform::MachineSettings s;
    s.drive = folder_.path();
    s.arena_start_segment = arena_segment;
    s.report_dos_reentry = true;
    std::optional<platform::SoundCardSettings> parsed;
    platform::ParseSoundCard(card, parsed);
    s.sound_card = parsed;
    return s;
  }

  test_support::TempFolder folder_{"start_machine"};
  std::string stream_;
  std::string trace_text_;
  platform::Machine machine_;
};

}  // namespace start_test
