#pragma once
// The options that every program takes before its command tail (a "--" ends them).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/sound_card_settings.h"

namespace platform::host {

struct HostOptions {
  bool headless = false;
  bool help = false;
  std::optional<std::string> script_file;  // --script=FILE
  std::optional<std::string> script_text;  // the script itself (for in-process runs)
  std::optional<std::string> screenshot;   // --screenshot=FILE.png
  std::optional<std::string> text;         // --text=FILE
  std::optional<std::string> transcript;   // --transcript=FILE
  std::optional<std::string> audio;        // --audio=FILE.wav
  std::optional<double> time_of_day_s;     // --time-of-day=HH:MM:SS
  std::optional<double> max_seconds;       // --max-seconds=N
  std::optional<std::string> drive;        // --drive=DIR
  // The sound card in the letters of BLASTER, or "none" (--sound-card=...).
  std::string sound_card = std::string(kDefaultSoundCard);
  uint32_t xms_kb = 16384;                 // --xms=KB: extended memory (0: no driver)
  std::optional<std::string> card_stream;  // --card-stream=FILE: the bytes the card consumed
  std::optional<std::string> trace;        // --trace=FILE: the sound hardware's traffic
  std::vector<std::string> arguments;      // the command tail's words
  // In-process runs: keep everything printed or sounded for the RunResult (held in
  // memory for the whole run; otherwise it is only written out as it comes).
  bool keep_transcript = false;
  bool keep_audio = false;
  // False for a run of input that is not trusted: the screenshots, texts, transcript and
  // sound are made as usual, but no host file is written.
  bool write_files = true;
};

// The longest stretch of emulated time that an option or a script line may name, in
// seconds (about 31 years): the clock counts microseconds in 64 bits.
inline constexpr double kMaxRunSeconds = 1e9;

// A number of seconds as an option or a script line gives it: a decimal number (an
// exponent allowed) from 0 to kMaxRunSeconds; nullopt for anything else (inf, nan,
// 1e300, hexadecimal, trailing characters).
std::optional<double> ParseSeconds(std::string_view text);

// The value of --xms: a decimal number of KB from 0 to 65535; nullopt for anything else.
std::optional<uint32_t> ParseXmsKb(std::string_view text);
// Parses argv; returns an error text for a malformed or unknown option.
std::optional<std::string> ParseOptions(int argc, const char* const* argv, HostOptions& out);
// The lines of --help.
std::string HelpText(const std::string& program);
// Parses "HH:MM:SS" into seconds since midnight.
std::optional<double> ParseTimeOfDay(const std::string& text);

}  // namespace platform::host
