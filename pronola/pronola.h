#pragma once
// The text-to-speech converter: reads the text file named on the command line, echoes
// it, cuts it into words, spells numbers out, looks each word up in the pronouncing
// dictionary and joins the phoneme recordings into "OUT.WAV".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "pronola/wave.h"

namespace pronola {

class Pronola {
 public:
  explicit Pronola(platform::Machine& machine);
  Pronola(const Pronola&) = delete;
  Pronola& operator=(const Pronola&) = delete;

  // The program's main routine: start-up, then the word reader until the end of the text
  // or a key. Never returns: it ends the program.
  [[noreturn]] void SpeakMain();

  // The entry line of an upper-case word from its dictionary file, or "".
  std::string LookUpWord(const std::string& word);
  // Appends the used part of the recording of each phoneme group; with the apostrophe
  // mark set, only of the first group.
  void SpeakPhonemes(std::string_view phonemes, std::string_view word, bool apostrophe_mark);
  // Appends the used part of one recording (its last two thirds) to the sample buffer.
  void AppendClip(std::string_view stress_prefix, std::string_view group);
  // Appends the sample buffer to the work file and empties it.
  void FlushSamples();
  // Writes "OUT.WAV" from the work file, deletes the work file and ends the program.
  [[noreturn]] void BuildOutputWave();

 private:
  void StartUp();
  // The next character of the text, from the generated text while there is some; none
  // when both the text file and the generated text are used up.
  std::optional<uint8_t> ReadCharacter();
  // Spells out the number that starts with `first_digit`; returns the character that
  // ended it, none when the text ended with the number.
  std::optional<uint8_t> NumberDetour(uint8_t first_digit);
  // Echo and word rules for one character.
  void TakeCharacter(uint8_t c);
  void EchoCharacter(uint8_t c);
  // The steps at the end of a word, `separator` being the character that ended it.
  void EndWord(std::optional<uint8_t> separator);
  // Writes a line of generated text to the re-injection file and reads from it next.
  void Reinject(std::string_view text);

  platform::Machine& machine_;
  platform::Dos& dos_;
  platform::Console& console_;
  SampleBuffer samples_;
  bool reinjecting_ = false;
  // Set after a spoken word that an apostrophe ended, until the next spoken word.
  bool apostrophe_mark_ = false;
  std::string word_;
  std::string entry_line_;
  std::optional<uint8_t> separator_;
};

}  // namespace pronola
