/*
 * Fills a VoiceFolder with a small dictionary and its recordings, and builds the wave a run on it
 * should give. A test calls AddStandardVoice first, runs a text, then passes the clip lists of the
 * spoken words through Concat to ExpectedWave, which takes the samples from the same folder.
 */
#pragma once
// The small voice most converter tests speak with: a handful of words and their recordings.

#include <string>
#include <vector>

#include "voice_folder.h"

namespace pronola::testing {

inline void AddStandardVoice(VoiceFolder& folder) {
  // Order matters within a file: CAB must stay before CAT, since the test for ca expects the first
  // match.
  folder.AddEntries({
      "HELLO  HH AH0 L OW1", "WORLD  W ER1 L D", "I  AY1", "HAVE  HH AE1 V", "TWENTY  T W EH1 N T IY0",
      "FIVE  F AY1 V", "APPLES  AE1 P AH0 L Z", "DON  D AA1 N", "T  T IY1", "JOHN  JH AA1 N", "S  EH1 S",
      "Z  Z IY1", "E  IY1", "L  EH1 L", "READ  R IY1 D", "ME  M IY1", "TWO  T UW1", "CAB  K AE1 B",
      "CAT  K AE1 T", "DOG  D AO1 G", "ZOO  Z UW1", "TFIVE  T F AY1 V",
  });
  const std::vector<std::string> clips = {"HH", "AH", "L",  "1OW", "W",  "1ER", "D",  "1AY", "1AE", "V",
                                          "T",  "1EH", "N", "IY",  "F",  "P",   "Z",  "1AA", "JH",  "1S",
                                          "S",  "1IY", "R", "M",   "1UW", "K",  "B",  "1AO", "G"};
  // Lengths run 30, 37, 44 and so on, so no two clips are equally long and all three remainders of
  // the division by three occur.
  int length = 30;
  for (const std::string& name : clips) {
    folder.AddClip(name, length);
    length += 7;
  }
}

// The recordings of each word of the standard voice, in order.
inline const std::vector<std::string> kHello = {"HH", "AH", "L", "1OW"};
// These lists repeat the entries above as clip names and must change with them: ER1 becomes 1ER,
// AH0 becomes AH.
inline const std::vector<std::string> kWorld = {"W", "1ER", "L", "D"};
inline const std::vector<std::string> kI = {"1AY"};
inline const std::vector<std::string> kHave = {"HH", "1AE", "V"};
inline const std::vector<std::string> kTwenty = {"T", "W", "1EH", "N", "T", "IY"};
inline const std::vector<std::string> kFive = {"F", "1AY", "V"};
inline const std::vector<std::string> kApples = {"1AE", "P", "AH", "L", "Z"};
inline const std::vector<std::string> kRead = {"R", "1IY", "D"};
inline const std::vector<std::string> kMe = {"M", "1IY"};
inline const std::vector<std::string> kTwo = {"T", "1UW"};

inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> words) {
  std::vector<std::string> out;
  for (const auto& w : words) out.insert(out.end(), w.begin(), w.end());
  return out;
}

// "OUT.WAV" as it should be: the header, then the joined samples.
inline std::string ExpectedWave(const VoiceFolder& folder, const std::vector<std::string>& clips) {
  // Joined throws for a name that was never added as a clip.
  const std::string data = folder.Joined(clips);
  return VoiceFolder::ClipHeader(static_cast<uint32_t>(data.size())) + data;
}

}  // namespace pronola::testing
