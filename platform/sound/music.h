#pragma once
// Music strings for the PC speaker, as in "O4T255L64C". Commands (letters in either case,
// blanks between commands ignored):
//   O n      octave 0 to 6 (octave 6 runs from C at 4186 Hz to B at 7902 Hz in
//            equal-tempered semitones; each lower octave has half the frequencies)
//   T n      tempo, 32 to 255 quarter notes a minute
//   L n      length of the notes that follow, 1 to 64 (4 a quarter note, 64 a 64th)
//   A to G   a note, then "#" or "+" (sharp) or "-" (flat), then a length 1 to 64 for
//            this note alone, then any number of "." (each makes it 3/2 as long);
//            a sharp B is the next octave's C, a flat C the last octave's B
//   P n      a pause of length n (1 to 64), dots as for a note
//   MN ML MS notes sound for 7/8 of their length (normal), all of it (legato), 3/4
//            (staccato)
//   MF MB    music in the foreground (the call returns when the music has sounded) or
//            in the background
// Octave, tempo, length, articulation and foreground/background carry over from one
// string to the next; a machine starts at O4 T120 L4 MN MF.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class Articulation : uint8_t {
  kNormal,    // 7/8 of the note sounds
  kLegato,    // all of it
  kStaccato,  // 3/4
};

struct MusicSettings {
  int octave = 4;
  int tempo = 120;  // quarter notes a minute
  int length = 4;   // the fraction of a whole note: 4 is a quarter note
  Articulation articulation = Articulation::kNormal;
  bool background = false;
};

// One note or pause of a music string, in cycles of the timer chip's 1193180 Hz input.
struct MusicNote {
  double frequency_hz = 0;   // 0 for a pause
  uint64_t sound_cycles = 0; // how long it sounds
  uint64_t total_cycles = 0; // its whole length, the silence after the sound included
  bool background = false;   // queued while the music runs in the background
};

// The frequency of semitone `semitone` (0 = C, 9 = A, 11 = B; beyond 0 to 11 into the
// neighbouring octaves) of octave `octave`.
double NoteFrequencyHz(int octave, int semitone);

// Reads a music string into its notes and pauses, carrying `settings` along. A malformed
// string throws Illegal function call and leaves `settings` as they were.
std::vector<MusicNote> ParseMusic(std::string_view music, MusicSettings& settings);

}  // namespace platform
