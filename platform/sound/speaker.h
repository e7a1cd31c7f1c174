#pragma once
// The PC speaker: tones that queue on the emulated clock and pace the caller, music
// strings played in the foreground, and the beep. Its square wave goes to the Mixer.

#include <cstdint>
#include <deque>
#include <string_view>

namespace platform {

class Clock;
class Mixer;

class Speaker {
 public:
  Speaker(Clock& clock, Mixer& mixer);
  ~Speaker();

  // A tone of `frequency_hz` for `ticks` clock ticks (18.2 a second; 1 tick = 33 periods
  // of the 1193180/2048 Hz music clock): first waits until the tones queued before it
  // have played, then queues itself and returns. Frequency 0 is silence; 1 to 36 (and
  // anything above 32767 or a negative length) is Illegal function call.
  void Sound(double frequency_hz, double ticks);
  // Plays a music string ("O4T255L64C") in the foreground: returns when its last note
  // has sounded. A malformed string is Illegal function call.
  void Play(std::string_view music);
  // Waits for music still playing, then sounds the console bell.
  void Beep();
  // True while queued tones are still sounding.
  bool busy() const;
};

}  // namespace platform
