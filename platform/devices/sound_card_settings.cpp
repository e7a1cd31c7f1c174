/*
 * Reads the option's text word by word: the first letter picks the setting and Number reads the
 * digits behind it. Letters met are noted in `seen`, which catches repeats and, after the last
 * word, shows whether A, I, D and T were given. The DSP version is settled last because it depends
 * on the type. `out` changes only for "none" or a wholly valid text, so an error leaves the
 * caller's value alone.
 */
#include "platform/devices/sound_card_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace platform {

namespace {

constexpr std::array<int, 11> kLines = {3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15};

// The value of a letter: digits of the base, nothing else; nullopt when empty, not all
// digits or above `limit`.
std::optional<uint32_t> Number(std::string_view digits, int base, uint32_t limit) {
  // Eight digits at most keep `value` from wrapping (FFFFFFFF in base 16 just fills 32 bits), so
  // the limit can be checked once, after the loop.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) != 0 ? c - '0'
                  : base == 16 && std::isxdigit(static_cast<unsigned char>(c)) != 0
                      ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                      : -1;
    if (d < 0) return std::nullopt;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  if (value > limit) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ParseSoundCard(std::string_view text, std::optional<SoundCardSettings>& out) {
  const std::string prefix = "--sound-card: ";
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "none") {
    out.reset();
    return std::nullopt;
  }
  SoundCardSettings card;
  card.blaster = std::string(text);
  // The struct starts out with channel 5; a text without H must end with no 16-bit channel.
  card.dma16.reset();
  std::string seen;
  std::optional<std::pair<uint8_t, uint8_t>> version;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    // Blanks were skipped above, so the word has at least one character and word[0] exists.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    const std::string_view value = word.substr(1);
    if (seen.find(letter) != std::string::npos) return prefix + "the letter " + letter + " is given twice";
    seen += letter;
    const std::string shown(word);
    switch (letter) {
      case 'A': {
        const auto port = Number(value, 16, 0xFFF);
        if (!port || *port < 0x210 || *port > 0x280 || *port % 0x10 != 0) {
          return prefix + shown + " is not a card's port (A210 to A280 in steps of 10)";
        }
        card.base_port = static_cast<uint16_t>(*port);
        break;
      }
      case 'I': {
        const auto line = Number(value, 10, 99);
        if (!line || std::find(kLines.begin(), kLines.end(), static_cast<int>(*line)) == kLines.end()) {
          return prefix + shown + " is not a free interrupt line (I3 I4 I5 I6 I7 I9 I10 I11 I12 I14 I15)";
        }
        card.line = static_cast<int>(*line);
        break;
      }
      case 'D': {
        const auto channel = Number(value, 10, 9);
        if (!channel || value.size() != 1 || *channel == 2 || *channel > 3) {
          return prefix + shown + " is not an 8-bit DMA channel of the card (D0, D1 or D3)";
        }
        card.dma8 = static_cast<int>(*channel);
        break;
      }
      case 'H': {
        const auto channel = Number(value, 10, 9);
        if (!channel || value.size() != 1 || *channel < 5 || *channel > 7) {
          return prefix + shown + " is not a 16-bit DMA channel (H5, H6 or H7)";
        }
        card.dma16 = static_cast<int>(*channel);
        break;
      }
      case 'T': {
        const auto type = Number(value, 10, 9);
        if (!type || value.size() != 1 || *type == 0 || *type == 5 || *type > 6) {
          return prefix + shown + " is not a card type (T1, T2, T3, T4 or T6)";
        }
        card.type = static_cast<int>(*type);
        break;
      }
      case 'V': {
        // V4.13 splits at the point into major 4 and minor 13. The minor must have exactly two
        // digits: V3.02 gives minor 2, V3.2 is refused. The limits of 255 and 99 let both parts
        // fit a byte.
        const size_t point = value.find('.');
        const auto major = point == std::string_view::npos ? std::nullopt : Number(value.substr(0, point), 10, 255);
        const std::string_view minor_digits = point == std::string_view::npos ? "" : value.substr(point + 1);
        const auto minor = minor_digits.size() == 2 ? Number(minor_digits, 10, 99) : std::nullopt;
        if (!major || point > 3 || !minor) return prefix + shown + " is not a DSP version (for example V3.02)";
        version = std::make_pair(static_cast<uint8_t>(*major), static_cast<uint8_t>(*minor));
        break;
      }
      case 'P': {
        // The port is checked but not stored; a malformed one still fails the whole option.
        const auto port = Number(value, 16, 0xFFF);
        if (!port) return prefix + shown + " is not a MIDI port (for example P330)";
        break;
      }
      default:
        return prefix + "the letter " + std::string(1, word[0]) + " means nothing to the card (A I D H T V P)";
    }
  }
  for (char needed : std::string_view("AIDT")) {
    if (seen.find(needed) == std::string::npos) {
      return prefix + "the letter " + needed + " is missing (the card needs A, I, D and T)";
    }
  }
  // Indexed by card type. Places 0 and 5 are never read, because T is required and refuses both.
  static constexpr std::array<std::pair<uint8_t, uint8_t>, 7> kVersions = {
      {{0, 0}, {1, 5}, {3, 2}, {2, 1}, {3, 2}, {0, 0}, {4, 5}}};
  const auto standard = kVersions[static_cast<size_t>(card.type)];
  // V replaces the reported version alone: T6 V4.13 gives 4.13 and keeps the type 6 mixer, while
  // T6 without V gives 4.05.
  card.major = version ? version->first : standard.first;
  card.minor = version ? version->second : standard.second;
  out = card;
  return std::nullopt;
}

}  // namespace platform
