#include "pronola/pronola.h"

#include <array>

#include "platform/console/strings.h"
#include "pronola/dictionary.h"
#include "pronola/number_words.h"

namespace pronola {

namespace {

using platform::OpenMode;

// The channels each file is opened on (a recording is read whole, on none).
constexpr int kTextChannel = 1;
constexpr int kDictionaryChannel = 2;
constexpr int kReinjectChannel = 4;
constexpr int kRawSampleChannel = 5;
constexpr int kConfigChannel = 10;
// At the end the work file is read on channel 1 and "OUT.WAV" written on channel 2.
constexpr int kWorkReadChannel = 1;
constexpr int kOutputChannel = 2;

constexpr std::string_view kReinjectFile = "TEMP2.TXT";
constexpr std::string_view kRawSampleFile = "temp.WAV";
// The final copy moves the work file in blocks of this size.
constexpr int64_t kCopyBlockBytes = 1024;

constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kApostrophe = '\'';

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// "[", "\", "]", "^", "_" and "`" are neither kept nor do they end a word.
bool IsIgnored(uint8_t c) { return c >= 91 && c <= 96; }
// The marks are kept in the word and end it.
bool IsMark(uint8_t c) { return c == '!' || c == ',' || c == '.' || c == ';' || c == '?'; }

std::string TitleLine() {
  std::string title = " ZELT 1.00 - Text-To-Wave converter - written by the ZELT team";
  title.resize(80, ' ');
  return title;
}

}  // namespace

Pronola::Pronola(platform::Machine& machine)
    : machine_(machine),
      dos_(machine.dos()),
      console_(machine.console()),
      samples_([this](std::string_view bytes) { dos_.Print(kRawSampleChannel, bytes); }) {}

void Pronola::StartUp() {
  const std::string tail = platform::UpperCase(platform::TrimLeft(dos_.CommandTail()));
  if (tail.empty()) {
    // The screen is left as it is for the usage lines.
    console_.PrintLine("ZELT 1.00: Text-To-Wave converter.");
    console_.PrintLine();
    console_.PrintLine("USAGE: PRONOLA FILE.TXT");
    console_.PrintLine("Creates OUT.WAV.");
    machine_.End(0);
  }

  // The value of READ.INI is not used; a missing or empty file still stops the program.
  constexpr std::array<platform::FieldKind, 1> kSingle = {platform::FieldKind::kSingle};
  dos_.Open("READ.INI", OpenMode::kInput, kTextChannel);
  dos_.Input(kTextChannel, kSingle);
  dos_.CloseAll();

  platform::Screen& screen = machine_.screen();
  screen.Clear();
  screen.SetColours(platform::colour::kWhite, platform::colour::kBlue);
  console_.PrintLine(TitleLine());
  screen.SetColours(platform::colour::kLightGrey, platform::colour::kBlack);
  console_.PrintLine();

  dos_.Open(tail, OpenMode::kInput, kTextChannel);

  try {
    dos_.Open("ZELT.INI", OpenMode::kInput, kConfigChannel);
  } catch (const platform::RuntimeError&) {
    console_.PrintLine("ERROR: Change the directory to the ZELT base directory!");
    machine_.End(0);
  }
  constexpr std::array<platform::FieldKind, 1> kInteger = {platform::FieldKind::kInteger};
  const std::vector<platform::FieldValue> configured = dos_.Input(kConfigChannel, kInteger);
  dos_.Close(kConfigChannel);
  const int16_t* configured_value = configured.empty() ? nullptr : std::get_if<int16_t>(&configured.front());
  if (configured_value == nullptr || *configured_value == 0) {
    console_.PrintLine("ERROR: Run CONFIG.EXE before you use this program!");
    machine_.End(0);
  }

  dos_.Open(kRawSampleFile, OpenMode::kOutput, kRawSampleChannel);
  reinjecting_ = false;
  apostrophe_mark_ = false;
  word_.clear();
  entry_line_.clear();
}

void Pronola::SpeakMain() {
  StartUp();
  for (;;) {
    const std::optional<uint8_t> c = ReadCharacter();
    if (c) {
      TakeCharacter(*c);
      continue;
    }
    // The end of the text: the word in progress is spoken too, and generated words it
    // leaves behind are read before the wave file is built.
    if (word_.empty()) BuildOutputWave();
    EndWord(std::nullopt);
  }
}

std::optional<uint8_t> Pronola::ReadCharacter() {
  if (reinjecting_) {
    if (!dos_.Eof(kReinjectChannel)) {
      const uint8_t c = static_cast<uint8_t>(dos_.InputChars(kReinjectChannel, 1).at(0));
      if (dos_.Eof(kReinjectChannel)) {
        dos_.Close(kReinjectChannel);
        reinjecting_ = false;
      }
      return c;
    }
    dos_.Close(kReinjectChannel);
    reinjecting_ = false;
  }
  if (dos_.Eof(kTextChannel)) return std::nullopt;
  return static_cast<uint8_t>(dos_.InputChars(kTextChannel, 1).at(0));
}

std::optional<uint8_t> Pronola::NumberDetour(uint8_t first_digit) {
  std::string number(1, static_cast<char>(first_digit));
  EchoCharacter(first_digit);
  std::optional<uint8_t> ending;
  // A number at the very end of the text simply ends there.
  while (!dos_.Eof(kTextChannel)) {
    const uint8_t c = static_cast<uint8_t>(dos_.InputChars(kTextChannel, 1).at(0));
    // Every character the number reads is shown, a line feed too (it starts a new row),
    // although the echo of the text leaves line feeds out: intended.
    if (c == kLineFeed) {
      console_.NewLine();
    } else {
      EchoCharacter(c);
    }
    if (!IsDigit(c) && c != '.' && c != ',') {
      ending = c;
      break;
    }
    number += static_cast<char>(c);
  }
  Reinject(NumberToWords(number));
  return ending;
}

void Pronola::TakeCharacter(uint8_t c) {
  if (IsDigit(c)) {
    // The character that ends a number goes on into the word before the generated words
    // are read ("5th" gives the word TFIVE): intended.
    const std::optional<uint8_t> ending = NumberDetour(c);
    if (!ending) {
      // The text ended with the number: so does a word that stood before it.
      EndWord(std::nullopt);
      return;
    }
    c = *ending;
  }
  // Generated text is never shown; the text file is shown as it is read.
  if (c != kLineFeed && !reinjecting_) EchoCharacter(c);

  if (IsLetter(c)) {
    word_ += static_cast<char>(c);
  } else if (IsMark(c)) {
    // A mark stays last in the word that it ends.
    word_ += static_cast<char>(c);
    EndWord(c);
  } else if (!IsIgnored(c)) {
    EndWord(c);
  }
}

void Pronola::EchoCharacter(uint8_t c) {
  if (c == kLineFeed) return;
  if (c == kCarriageReturn) {
    console_.NewLine();
  } else if (c == kTab) {
    const int column = machine_.screen().cursor_column();
    console_.Echo(std::string(static_cast<size_t>(8 - (column - 1) % 8), ' '));
  } else {
    console_.Print(std::string(1, static_cast<char>(c)));
  }
}

void Pronola::EndWord(std::optional<uint8_t> separator) {
  separator_ = separator;
  if (word_.empty()) return;
  word_ = platform::UpperCase(word_);
  if (word_ == "." || word_ == "!" || word_ == "?" || word_ == "," || word_ == ";") {
    word_.clear();
    return;
  }
  const char last = word_.back();
  if (last == '!' || last == ':' || last == '?' || last == ',' || last == '.' || last == ';') word_.pop_back();

  entry_line_ = LookUpWord(word_);
  if (entry_line_.empty()) {
    // A word with no entry and no substitution is passed over without a word.
    const std::string replacement = FindSubstitution(word_);
    if (!replacement.empty()) Reinject(replacement);
    word_.clear();
    return;
  }

  SpeakPhonemes(PhonemeText(entry_line_, word_), word_, apostrophe_mark_);
  if (apostrophe_mark_) {
    apostrophe_mark_ = false;
    word_.clear();
    return;
  }
  // The mark waits, across words without an entry and marks, for the next spoken word:
  // intended.
  if (separator_ == kApostrophe) apostrophe_mark_ = true;
  // A key pressed while the text is read ends the program after the spoken word.
  if (!machine_.keyboard().Poll().empty()) machine_.End(0);
  word_.clear();
}

void Pronola::Reinject(std::string_view text) {
  // A word of the substitution table followed straight by a number ("README2") ends when
  // the number's words are already waiting: the replacement is read first, then they.
  std::string waiting;
  if (reinjecting_) {
    while (!dos_.Eof(kReinjectChannel)) waiting += dos_.InputChars(kReinjectChannel, 1);
    dos_.Close(kReinjectChannel);
  }
  dos_.Open(kReinjectFile, OpenMode::kOutput, kReinjectChannel);
  dos_.PrintLine(kReinjectChannel, text);
  dos_.Print(kReinjectChannel, waiting);
  dos_.Close(kReinjectChannel);
  dos_.Open(kReinjectFile, OpenMode::kInput, kReinjectChannel);
  reinjecting_ = true;
}

std::string Pronola::LookUpWord(const std::string& word) {
  if (word.empty()) return {};
  dos_.Open(DictionaryFileName(word), OpenMode::kInput, kDictionaryChannel);
  std::string found;
  std::string line;
  while (!dos_.Eof(kDictionaryChannel)) {
    dos_.LineInput(kDictionaryChannel, line);
    if (LineMatches(line, word)) {
      found = line;
      break;
    }
  }
  dos_.Close(kDictionaryChannel);
  return found;
}

void Pronola::SpeakPhonemes(std::string_view phonemes, std::string_view word, bool apostrophe_mark) {
  for (PhonemeGroup& g : SplitPhonemeGroups(phonemes)) {
    if (!g.group.empty()) {
      // After an apostrophe the words T and S are their own sound; the stress prefix of
      // the entry's first group stays, so "'s" speaks 1S: intended.
      if (apostrophe_mark && (word == "T" || word == "S")) g.group = std::string(word);
      AppendClip(g.stress_prefix, g.group);
    }
    if (apostrophe_mark) return;
  }
}

void Pronola::AppendClip(std::string_view stress_prefix, std::string_view group) {
  // One recording at a time is read whole; a missing one adds nothing (and is not
  // created by looking for it).
  const std::optional<std::string> clip = dos_.ReadWholeFile(ClipName(stress_prefix, group));
  if (!clip) return;
  // The data length is taken as 32 bits, so recordings longer than 32767 samples are
  // joined whole.
  const int64_t data_bytes = static_cast<int64_t>(clip->size()) - kClipHeaderBytes;
  if (data_bytes <= 0) return;
  const int64_t dropped = DroppedSamples(data_bytes);
  samples_.AppendPart(std::string_view(*clip).substr(static_cast<size_t>(kClipHeaderBytes + dropped)));
}

void Pronola::FlushSamples() { samples_.Flush(); }

void Pronola::BuildOutputWave() {
  FlushSamples();
  const int64_t data_bytes = dos_.Length(kRawSampleChannel);
  const std::array<uint8_t, 44> header = OutputWaveHeader(static_cast<uint32_t>(data_bytes));
  console_.PrintLine();
  console_.Print("Creating wave ... ");
  dos_.CloseAll();

  dos_.Open("TEMP.WAV", OpenMode::kBinary, kWorkReadChannel);
  dos_.Open("OUT.WAV", OpenMode::kOutput, kOutputChannel);
  dos_.Print(kOutputChannel, std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
  for (int64_t block = 0; block < data_bytes / kCopyBlockBytes; ++block) {
    dos_.Print(kOutputChannel, dos_.Get(kWorkReadChannel, 0, static_cast<size_t>(kCopyBlockBytes)));
  }
  for (int64_t i = 0; i < data_bytes % kCopyBlockBytes; ++i) {
    dos_.Print(kOutputChannel, dos_.Get(kWorkReadChannel, 0, 1));
  }
  dos_.CloseAll();
  dos_.Shell("DEL TEMP.WAV");
  console_.PrintLine("DONE");
  machine_.End(0);
}

}  // namespace pronola
