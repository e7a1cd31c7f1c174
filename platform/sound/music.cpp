#include "platform/sound/music.h"

#include <cmath>
#include <optional>

#include "platform/machine/error.h"
#include "platform/devices/timer.h"

namespace platform {

namespace {

// Semitones of the notes A to G above C.
constexpr int kNoteSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kSlowestTempo = 32;
constexpr int kFastestTempo = 255;
constexpr int kShortestLength = 64;

// Reads a music string one command at a time.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  // The next letter or sign, blanks skipped and letters upper-cased; nothing at the end.
  std::optional<char> Next() {
    SkipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    return Upper(text_[at_++]);
  }
  // Takes `c` when it comes next (after blanks).
  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && Upper(text_[at_]) == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // A decimal number when one comes next (after blanks).
  std::optional<int> Number() {
    SkipBlanks();
    if (at_ >= text_.size() || !IsDigit(text_[at_])) return std::nullopt;
    long value = 0;
    while (at_ < text_.size() && IsDigit(text_[at_])) {
      value = value * 10 + (text_[at_++] - '0');
      // Beyond a 16-bit integer no command can take it.
      if (value > 32767) Fail(ErrorCode::kIllegalFunctionCall);
    }
    return static_cast<int>(value);
  }
  // A number that must come and lie within [low, high].
  int NumberIn(int low, int high) {
    const std::optional<int> n = Number();
    if (!n || *n < low || *n > high) Fail(ErrorCode::kIllegalFunctionCall);
    return *n;
  }
  // The dots after a note or pause, each making it half as long again.
  double Dots() {
    double factor = 1;
    while (Take('.')) factor *= 1.5;
    return factor;
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  std::string_view text_;
  size_t at_ = 0;
};

// The length of a note of 1/`length` (times `dots`) at `tempo`, in timer cycles: a
// whole note is four quarter notes.
uint64_t NoteCycles(int tempo, int length, double dots) {
  const double seconds = 4.0 * 60.0 / tempo / length * dots;
  return static_cast<uint64_t>(std::llround(seconds * Timer::kInputHz));
}

uint64_t SoundingCycles(uint64_t total, Articulation articulation) {
  switch (articulation) {
    case Articulation::kLegato: return total;
    case Articulation::kStaccato: return (total * 3 + 2) / 4;
    case Articulation::kNormal: break;
  }
  return (total * 7 + 4) / 8;
}

}  // namespace

double NoteFrequencyHz(int octave, int semitone) {
  // A of octave 6 is 7040 Hz; C of octave 6 comes out at 4186 Hz and B at 7902 Hz.
  return 7040.0 * std::pow(2.0, (octave - 6) + (semitone - 9) / 12.0);
}

std::vector<MusicNote> ParseMusic(std::string_view music, MusicSettings& settings) {
  MusicSettings s = settings;
  std::vector<MusicNote> notes;
  MusicReader reader(music);
  while (const std::optional<char> c = reader.Next()) {
    if (*c >= 'A' && *c <= 'G') {
      int semitone = kNoteSemitones[*c - 'A'];
      if (reader.Take('#') || reader.Take('+')) {
        ++semitone;
      } else if (reader.Take('-')) {
        --semitone;
      }
      int length = s.length;
      if (std::optional<int> n = reader.Number()) {
        if (*n < 1 || *n > kShortestLength) Fail(ErrorCode::kIllegalFunctionCall);
        length = *n;
      }
      MusicNote note;
      note.frequency_hz = NoteFrequencyHz(s.octave, semitone);
      note.total_cycles = NoteCycles(s.tempo, length, reader.Dots());
      note.sound_cycles = SoundingCycles(note.total_cycles, s.articulation);
      note.background = s.background;
      notes.push_back(note);
    } else if (*c == 'P') {
      const int length = reader.NumberIn(1, kShortestLength);
      MusicNote pause;
      pause.total_cycles = NoteCycles(s.tempo, length, reader.Dots());
      pause.background = s.background;
      notes.push_back(pause);
    } else if (*c == 'O') {
      s.octave = reader.NumberIn(kLowestOctave, kHighestOctave);
    } else if (*c == 'T') {
      s.tempo = reader.NumberIn(kSlowestTempo, kFastestTempo);
    } else if (*c == 'L') {
      s.length = reader.NumberIn(1, kShortestLength);
    } else if (*c == 'M') {
      const std::optional<char> m = reader.Next();
      if (m == 'N') {
        s.articulation = Articulation::kNormal;
      } else if (m == 'L') {
        s.articulation = Articulation::kLegato;
      } else if (m == 'S') {
        s.articulation = Articulation::kStaccato;
      } else if (m == 'F') {
        s.background = false;
      } else if (m == 'B') {
        s.background = true;
      } else {
        Fail(ErrorCode::kIllegalFunctionCall);
      }
    } else {
      Fail(ErrorCode::kIllegalFunctionCall);
    }
  }
  settings = s;
  return notes;
}

}  // namespace platform
