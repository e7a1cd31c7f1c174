/*
 * Turns the command line into a HostOptions and supplies the matching usage text. ParseOptions
 * walks the leading "--" arguments, passes those whose values have a form of their own to a
 * parser, and leaves the remaining words as the program's command tail. The value parsers answer
 * nullopt for bad input and never print, so the wording of an error is chosen in ParseOptions.
 * Nothing is kept between calls: results go into the caller's struct, and the first error ends the
 * walk.
 */
#include "platform/host/options.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/devices/xms.h"

namespace platform::host {

namespace {

// A field of the time of day: one or two decimal digits, nothing else.
std::optional<int> TimeField(std::string_view text) {
  // The length limit keeps the value at 99 or less, so it cannot overflow; range checks are left
  // to the caller. An empty field fails here, which is how "12::30" is refused.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Splits at the first two colons and leaves whatever follows to the seconds field. A third colon
// therefore fails there as a non-digit or by length: "1:2:3:" gives the field "3:". Single digits
// are accepted, so "1:2:3" gives 3600 + 120 + 3 = 3723.
std::optional<double> ParseTimeOfDay(const std::string& text) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string_view all = text;
  const auto h = TimeField(all.substr(0, first));
  const auto m = TimeField(all.substr(first + 1, second - first - 1));
  const auto s = TimeField(all.substr(second + 1));
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return *h * 3600.0 + *m * 60.0 + *s;
}

std::optional<double> ParseSeconds(std::string_view text) {
  // Only the characters of a decimal number: strtod alone would also take "inf", "nan",
  // hexadecimal and leading blanks.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The character filter still lets through malformed mixes such as "1-2" or "."; strtod stops
  // early on them, so the end pointer falls short of the end of the text.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // "1e999" passes the filter but overflows to infinity. The upper bound also keeps the later
  // conversion to microseconds within 64 bits: 1e9 seconds is 1e15.
  if (!std::isfinite(value) || value < 0 || value > kMaxRunSeconds) return std::nullopt;
  return value;
}

std::optional<uint32_t> ParseXmsKb(std::string_view text) {
  // With at most five digits stoul sees no more than 99999, so it cannot throw. Leading zeros
  // count towards the length: "00064" is 64, "000064" is refused.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const auto kb = static_cast<uint32_t>(std::stoul(std::string(text)));
  if (kb > Xms::kMaxKb) return std::nullopt;
  return kb;
}

// Writes to `out` as it goes, so after an error the options before the bad one are already set. A
// repeated option overwrites its earlier value.
std::optional<std::string> ParseOptions(int argc, const char* const* argv, HostOptions& out) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // Steps over the "--" itself, so that it does not become a word of the tail.
      ++i;
      break;
    }
    // The first word without "--" starts the tail, and options after it are not parsed: in
    // "--headless foo --help" the tail is "foo --help".
    if (!arg.starts_with("--")) break;
    // Only the first '=' separates, so a value may contain more: "--text=a=b" names the file
    // "a=b".
    const size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    const std::string value = eq == std::string_view::npos ? std::string() : std::string(arg.substr(eq + 1));
    const bool has_value = eq != std::string_view::npos;
    auto need_value = [&]() -> std::optional<std::string> {
      if (!has_value || value.empty()) return std::string(name) + " needs a value";
      return std::nullopt;
    };
    // A flag given with a value, such as "--headless=1", matches no branch and ends as an unknown
    // option.
    if (name == "--headless" && !has_value) {
      out.headless = true;
    } else if (name == "--help" && !has_value) {
      out.help = true;
    } else if (name == "--script") {
      if (auto e = need_value()) return e;
      out.script_file = value;
    } else if (name == "--screenshot") {
      if (auto e = need_value()) return e;
      out.screenshot = value;
    } else if (name == "--text") {
      if (auto e = need_value()) return e;
      out.text = value;
    } else if (name == "--transcript") {
      if (auto e = need_value()) return e;
      out.transcript = value;
    } else if (name == "--audio") {
      if (auto e = need_value()) return e;
      out.audio = value;
    } else if (name == "--drive") {
      if (auto e = need_value()) return e;
      out.drive = value;
    } else if (name == "--time-of-day") {
      if (auto e = need_value()) return e;
      auto t = ParseTimeOfDay(value);
      // Tests for a missing result, not for zero: midnight is a valid 0.0.
      if (!t) return "--time-of-day wants HH:MM:SS";
      out.time_of_day_s = t;
    } else if (name == "--max-seconds") {
      if (auto e = need_value()) return e;
      const auto seconds = ParseSeconds(value);
      // ParseSeconds accepts 0, so a limit of zero has to be refused here.
      if (!seconds || *seconds <= 0) return "--max-seconds wants a number of seconds above 0, at most 1e9";
      out.max_seconds = seconds;
    } else if (name == "--sound-card") {
      if (auto e = need_value()) return e;
      // Parsed only to report bad letters at once; the settings are dropped and the text itself is
      // stored.
      std::optional<SoundCardSettings> card;
      if (auto e = ParseSoundCard(value, card)) return e;
      out.sound_card = value;
    } else if (name == "--xms") {
      if (auto e = need_value()) return e;
      const auto kb = ParseXmsKb(value);
      if (!kb) return "--xms wants a number of KB from 0 to " + std::to_string(Xms::kMaxKb);
      out.xms_kb = *kb;
    } else if (name == "--card-stream") {
      if (auto e = need_value()) return e;
      out.card_stream = value;
    } else if (name == "--trace") {
      if (auto e = need_value()) return e;
      out.trace = value;
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  // Appends the words unchanged; `i` is wherever the option loop stopped.
  for (; i < argc; ++i) out.arguments.emplace_back(argv[i]);
  return std::nullopt;
}

// The option list and the defaults quoted here are plain text, so a change to ParseOptions or to
// the defaults in HostOptions must be repeated by hand.
std::string HelpText(const std::string& program) {
  return "usage: " + program + " [OPTIONS] [--] [COMMAND TAIL...]\n"
         "  --headless             run without a window or sound device\n"
         "  --script=FILE          scripted input, one command a line:\n"
         "                           key NAME...   press and release keys (a character, Esc Enter Space Tab\n"
         "                                         Backspace Up Down Left Right Home End PgUp PgDn Ins Del\n"
         "                                         F1..F12, Break; prefixes Ctrl+ Alt+ Shift+)\n"
         "                           type TEXT     each character of TEXT as a key\n"
         "                           wait SECONDS  let the program run that long\n"
         "                           idle          run until the program waits for input with none pending\n"
         "                           screenshot FILE.png, text FILE   save the screen now\n"
         "                           # ...         a comment\n"
         "  --screenshot=FILE.png  the last frame shown, one pixel per screen pixel\n"
         "  --text=FILE            the screen's text grid at the end, UTF-8\n"
         "  --transcript=FILE      everything printed, UTF-8\n"
         "  --audio=FILE.wav       everything sounded, 16-bit mono 44100 Hz\n"
         "  --time-of-day=HH:MM:SS where the clock starts (headless: 12:00:00; window: the local time)\n"
         "  --max-seconds=N        end after N seconds of emulated time (exit status 124)\n"
         "  --drive=DIR            the host folder that is the current directory (default: .)\n"
         "  --sound-card=LETTERS   the sound card in the letters of BLASTER (default: A220 I5 D1 H5 T6):\n"
         "                           A base port 210-280, I line 3-7 9-12 14 15, D 8-bit DMA 0 1 3,\n"
         "                           H 16-bit DMA 5-7, T type (1 DSP 1.05, 3 DSP 2.01, 2 and 4 DSP 3.02\n"
         "                           with the stereo mixer, 6 DSP 4.05 with the 16-bit mixer), V an exact\n"
         "                           DSP version (V3.01), P the MIDI port; none: no card and no BLASTER.\n"
         "                           DOS's BLASTER holds the letters unless the host sets BLASTER itself\n"
         "  --xms=KB               extended memory of the XMS driver, 0 to 65535 KB (default 16384; 0: none)\n"
         "  --card-stream=FILE     the bytes the sound card consumed through DMA, in order\n"
         "  --trace=FILE           the program's accesses to the sound card, DMA and interrupt controllers\n"
         "                           and their events, one line each with its emulated microsecond\n"
         "  --help                 this text\n"
         "A headless run whose script is used up while the program waits for input ends with exit status 125.\n";
}

}  // namespace platform::host
