#pragma once
// The PC speaker: tones that queue on the emulated clock and pace the caller, music
// strings played in the foreground (or in the background after "MB"), and the beep. Its
// square wave goes to the Mixer, sample-exact against the clock.
//
// The queue is one time line measured in cycles of the timer chip's 1193180 Hz input, so
// that tones played back to back never drift against each other; it is laid down as
// tones are queued, and waiting for it is a jump of the clock to a tone's end.

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>

#include "platform/sound/music.h"

namespace platform {

class Clock;
class Mixer;

class Speaker {
 public:
  // One timer tick of SOUND: 33 periods of the 1193180/2048 Hz music clock (56.6 ms).
  static constexpr uint64_t kCyclesPerTick = 33 * 2048;
  // The lowest and highest frequency a tone may have (0 is silence as well).
  static constexpr double kLowestHz = 37;
  static constexpr double kHighestHz = 32767;
  // The longest tone, in ticks.
  static constexpr double kLongestTicks = 65535;
  // The console bell: 800 Hz for a quarter of a second.
  static constexpr double kBellHz = 800;
  static constexpr uint64_t kBellCycles = 1193180 / 4;
  // Background music holds at most this many notes; a further note waits for room.
  static constexpr size_t kBackgroundNotes = 32;
  // The height of the square wave in the mix (of 32767).
  static constexpr int32_t kAmplitude = 8000;

  Speaker(Clock& clock, Mixer& mixer);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // A tone of `frequency_hz` for `ticks` clock ticks (18.2 a second; 1 tick = 33 periods
  // of the 1193180/2048 Hz music clock): first waits until the tones queued before it
  // have played, then queues itself and returns. Frequency 0 is silence; 1 to 36, above
  // 32767, a negative length or one above 65535 is Illegal function call. A length of 0
  // waits and queues nothing.
  void Sound(double frequency_hz, double ticks);
  // Plays a music string ("O4T255L64C"): in the foreground it returns when its last
  // note has sounded; after "MB" it returns once the notes are queued (waiting for room
  // when 32 are pending). A malformed string is Illegal function call and plays nothing.
  void Play(std::string_view music);
  // Waits for music still playing, then sounds the console bell (800 Hz for 1/4 s) and
  // returns when it has sounded.
  void Beep();
  // True while queued tones are still sounding.
  bool busy() const;
  // The settings that music strings carry from one call to the next.
  const MusicSettings& music_settings() const { return settings_; }

 private:
  // One queued tone: its sound from `start_us` to `sound_end_us`, then silence to
  // `end_us` (a note's articulation); frequency 0 is silent throughout.
  struct Tone {
    uint64_t start_us = 0;
    uint64_t sound_end_us = 0;
    uint64_t end_us = 0;
    double frequency_hz = 0;
  };

  // The end of the last queued tone on the clock.
  uint64_t QueueEndUs() const;
  // Moves the clock on until every queued tone has played.
  void WaitForQueue();
  // Moves the clock on until fewer than `count` tones are still to sound.
  void WaitForRoom(size_t count);
  // Appends a tone of `total_cycles` whose first `sound_cycles` sound at `frequency_hz`.
  void Queue(double frequency_hz, uint64_t sound_cycles, uint64_t total_cycles);
  // The mixer's source: adds the square wave for samples [first, first + out.size()).
  void Render(uint64_t first_sample, std::span<int32_t> out);

  Clock& clock_;
  Mixer& mixer_;
  int source_id_ = 0;
  std::deque<Tone> tones_;
  // The time line: the queue's end lies `cycles_after_anchor_` timer cycles after
  // `anchor_us_`; it starts afresh when a tone is queued on an idle speaker.
  uint64_t anchor_us_ = 0;
  uint64_t cycles_after_anchor_ = 0;
  MusicSettings settings_;
};

}  // namespace platform
