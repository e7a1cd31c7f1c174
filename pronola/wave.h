#pragma once
// Phoneme groups, the recordings they name, the sample buffer that joins the used parts
// of the recordings, and the header of the output wave file.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pronola {

// One phoneme group of an entry's phoneme text and the stress prefix of its recording.
struct PhonemeGroup {
  std::string stress_prefix;  // "1", "2" or ""
  std::string group;          // can be empty (the blank after a stress digit)
};

// Cuts a phoneme text into groups, in order: each ends at a stress digit, a blank or the
// end of the text. "K AE1 T" gives K, 1 AE, an empty group and T.
std::vector<PhonemeGroup> SplitPhonemeGroups(std::string_view phonemes);

// The recording of a group: "WAVE\" + stress prefix + group + ".WAV".
std::string ClipName(std::string_view stress_prefix, std::string_view group);

// Every recording starts with a 44-byte header that is skipped unread.
inline constexpr int64_t kClipHeaderBytes = 44;

// How many samples are dropped from the start of a recording with `data_bytes` samples:
// a third of them, to the nearest whole number (a third never ends in a half).
int64_t DroppedSamples(int64_t data_bytes);

// The 44-byte header of the output wave file: RIFF, WAVE, a PCM format record for unsigned
// 8-bit mono at 22050 Hz, and the data chunk of `data_bytes` samples (little-endian).
std::array<uint8_t, 44> OutputWaveHeader(uint32_t data_bytes);

// Collects used parts of recordings and hands them on in pieces of at most one second.
class SampleBuffer {
 public:
  // One second of sound at 22050 samples a second.
  static constexpr size_t kCapacityBytes = 22050;
  using Sink = std::function<void(std::string_view samples)>;

  explicit SampleBuffer(Sink sink) : sink_(std::move(sink)) {}

  // Appends one used part. The buffer is emptied first when the part would take it past
  // one second, and afterwards as soon as another part of the same length would not fit.
  void AppendPart(std::string_view part);
  // Hands every buffered sample to the sink and empties the buffer.
  void Flush();
  size_t size() const { return buffer_.size(); }

 private:
  Sink sink_;
  std::string buffer_;
};

}  // namespace pronola
