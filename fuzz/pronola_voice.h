#pragma once
// A small voice for the pronola targets, written into the drive once: every dictionary
// file (most of them empty) with entries for the words of the seeds and every number
// word, and a short recording for each phoneme, each vowel also with each stress prefix.
// pronola only reads these files, so they stay for every input (FuzzDrive::Kept).

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pronola/pronola.h"
#include "pronola/wave.h"

namespace fuzz {

inline void WritePronolaVoice() {
  constexpr std::string_view kEntries[] = {
      "A  AH0",         "AFTER  AE1 F T ER0", "AND  AH0 N D",     "BASIC  B EY1 S IH0 K",
      "DON  D AA1 N",   "E  IY1",             "EIGHT  EY1 T",     "EIGHTEEN  EY0 T IY1 N",
      "EIGHTY  EY1 T IY0", "ELEVEN  IH0 L EH1 V AH0 N", "FACE  F EY1 S", "FIFTEEN  F IH0 F T IY1 N",
      "FIFTY  F IH1 F T IY0", "FIVE  F AY1 V", "FORTY  F AO1 R T IY0", "FOUR  F AO1 R",
      "FOURTEEN  F AO1 R T IY1 N", "FREE  F R IY1", "GIMME  G IH1 M IY0", "HE  HH IY1",
      "HELLO  HH AH0 L OW1", "HUNDRED  HH AH1 N D R AH0 D", "INTER  IH1 N T ER0", "IT  IH1 T",
      "L  EH1 L",       "ME  M IY1",          "MILLION  M IH1 L Y AH0 N", "NINE  N AY1 N",
      "NINETEEN  N AY1 N T IY1 N", "NINETY  N AY1 N T IY0", "OF  AH1 V", "ONE  W AH1 N",
      "OR  AO1 R",      "POINT  P OY1 N T",   "Q  K Y UW1",       "QUICK  K W IH1 K",
      "READ  R IY1 D",  "S  EH1 S",           "SEVEN  S EH1 V AH0 N", "SEVENTEEN  S EH1 V AH0 N T IY1 N",
      "SEVENTY  S EH1 V AH0 N T IY0", "SIX  S IH1 K S", "SIXTEEN  S IH0 K S T IY1 N", "SIXTY  S IH1 K S T IY0",
      "T  T IY1",       "TEN  T EH1 N",       "THE  DH AH0",      "THIRTEEN  TH ER1 T IY1 N",
      "THIRTY  TH ER1 D IY0", "THOUSAND  TH AW1 Z AH0 N D", "THREE  TH R IY1", "TRILLION  T R IH1 L Y AH0 N",
      "TWELVE  T W EH1 L V", "TWENTY  T W EH1 N T IY0", "TWO  T UW1", "WARE  W EH1 R",
      "WORLD  W ER1 L D", "Z  Z IY1",          "ZERO  Z IH1 R OW0", "BILLION  B IH1 L Y AH0 N",
  };
  std::map<std::string, std::string> files;
  for (char a = 'A'; a <= 'Z'; ++a) {
    files[std::string("DICT/") + a + ".DAT"];
    for (char b = 'A'; b <= 'Z'; ++b) files[std::string("DICT/") + a + "/" + b + ".DAT"];
  }
  for (std::string_view line : kEntries) {
    const std::string_view word = line.substr(0, line.find(' '));
    const std::string file = word.size() == 1 ? "DICT/" + std::string(word) + ".DAT"
                                              : "DICT/" + std::string(1, word[0]) + "/" + word[1] + ".DAT";
    files[file] += std::string(line) + "\r\n";
  }
  for (const auto& [name, lines] : files) FuzzDrive::Write(name, lines);

  // The vowels carry a stress digit (1 and 2 name recordings of their own, 0 none).
  constexpr std::string_view kVowels[] = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                          "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
  constexpr std::string_view kConsonants[] = {"B", "CH", "D",  "DH", "F", "G", "HH", "JH", "K", "L", "M", "N",
                                              "NG", "P", "R", "S", "SH", "T", "TH", "V", "W", "Y", "Z", "ZH"};
  std::vector<std::string> recordings;
  for (std::string_view vowel : kVowels) {
    for (std::string_view stress : {"", "1", "2"}) recordings.push_back(std::string(stress) + std::string(vowel));
  }
  for (std::string_view consonant : kConsonants) recordings.emplace_back(consonant);
  // 30 samples after the header: the last 20 of them are joined.
  const std::array<uint8_t, 44> header = pronola::OutputWaveHeader(30);
  int number = 0;
  for (const std::string& name : recordings) {
    std::string clip(reinterpret_cast<const char*>(header.data()), header.size());
    for (int j = 0; j < 30; ++j) clip += static_cast<char>(number * 7 + j);
    ++number;
    FuzzDrive::Write("WAVE/" + name + ".WAV", clip);
  }
}

// Runs pronola on TEXT.TXT of the drive; a run ends at the end of the text.
inline platform::host::RunResult RunPronola() {
  return Run({"pronola", "PRONOLA"}, [](platform::Machine& machine) { pronola::Pronola(machine).SpeakMain(); }, "",
             "TEXT.TXT", 600);
}

}  // namespace fuzz
