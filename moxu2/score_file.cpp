// The high-score file "MOXU2.DAT": read at start-up, written after every main game.
#include <cmath>
#include <string>

#include "moxu2/moxu2.h"

namespace moxu2 {

namespace {

constexpr std::string_view kScoreFile = "MOXU2.DAT";
// The table is written here first and takes the file's place only when whole, so that a
// failed write never costs the table that was there.
constexpr std::string_view kScoreScratch = "MOXU2.$$$";
// A table line: the name from column 6, the score ending in column 34.
constexpr int kTableLine = 29;

// A number item of the file as a 16-bit integer: the nearest, a half to the even one;
// Overflow beyond 16 bits.
int16_t ToInteger(const platform::FieldValue& value) {
  const double v = std::get<double>(value);
  const double rounded = std::nearbyint(v);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) platform::Fail(platform::ErrorCode::kOverflow);
  return static_cast<int16_t>(rounded);
}

// Where the old file waits while a new one takes its place; the second name serves when
// the first is the very file being replaced.
constexpr std::string_view kOldFiles[] = {"MOXU2OLD.$$$", "MOXU2OL2.$$$"};

bool SameFile(platform::Dos& dos, std::string_view a, std::string_view b) {
  return dos.Resolve(a, true).lexically_normal() == dos.Resolve(b, true).lexically_normal();
}

}  // namespace

void CheckWritable(platform::Dos& dos, std::string_view name) {
  dos.Resolve(name, true);
  if (!dos.Exists(name)) return;
  const int channel = dos.FreeChannel();
  dos.Open(name, platform::OpenMode::kAppend, channel);
  dos.Close(channel);
}

void ReplaceFile(platform::Dos& dos, std::string_view scratch, std::string_view target) {
  const bool had_old = dos.Exists(target);
  const std::string_view old_file =
      SameFile(dos, target, kOldFiles[0]) || SameFile(dos, scratch, kOldFiles[0]) ? kOldFiles[1] : kOldFiles[0];
  if (had_old) {
    DiscardFile(dos, old_file);
    dos.Rename(target, old_file);
  }
  try {
    dos.Rename(scratch, target);
  } catch (const platform::RuntimeError&) {
    if (had_old) dos.Rename(old_file, target);
    throw;
  }
  if (had_old) dos.Delete(old_file);
}

void CloseQuietly(platform::Dos& dos, int channel) {
  try {
    dos.Close(channel);
  } catch (const platform::RuntimeError&) {
    // A channel that cannot even be closed has nothing more to give.
  }
}

void DiscardFile(platform::Dos& dos, std::string_view name) {
  try {
    if (dos.Exists(name)) dos.Delete(name);
  } catch (const platform::RuntimeError&) {
    // Nothing is lost by a scratch file left behind.
  }
}

bool Moxu2::ReadScoreFile() {
  platform::Dos& dos = m_.dos();
  int channel = 0;
  try {
    channel = dos.FreeChannel();
    dos.Open(kScoreFile, platform::OpenMode::kInput, channel);
    const platform::FieldKind counts[] = {platform::FieldKind::kDouble, platform::FieldKind::kDouble};
    const std::vector<platform::FieldValue> header = dos.Input(channel, counts);
    const int16_t tables = ToInteger(header[0]);
    const int16_t entries = ToInteger(header[1]);
    const platform::FieldKind entry_fields[] = {platform::FieldKind::kText, platform::FieldKind::kDouble};
    for (int t = 1; t <= tables; ++t) {
      for (int j = 1; j <= entries; ++j) {
        const std::vector<platform::FieldValue> entry = dos.Input(channel, entry_fields);
        std::string name = std::get<std::string>(entry[0]);
        const int16_t score = ToInteger(entry[1]);
        // A name longer than its table line leaves beside the score (only a hand-edited
        // file has one) keeps as much of itself as the line allows.
        const size_t room = static_cast<size_t>(kTableLine) - std::to_string(score).size();
        if (name.size() > room) name.resize(room);
        // Only table 1 with entries 1 to 10 exists; further ones are read and dropped.
        if (t == 1 && j <= kTableEntries) {
          score_table_.names[static_cast<size_t>(j - 1)] = name;
          score_table_.scores[static_cast<size_t>(j - 1)] = score;
        }
      }
    }
    dos.Close(channel);
    channel = 0;
    return true;
  } catch (const platform::RuntimeError&) {
    if (channel != 0) CloseQuietly(dos, channel);
    CreateScoreFile();
    return false;
  }
}

void Moxu2::CreateScoreFile() { WriteScoreFile(); }

void Moxu2::WriteScoreFile() {
  platform::Dos& dos = m_.dos();
  int channel = 0;
  try {
    CheckWritable(dos, kScoreFile);
    channel = dos.FreeChannel();
    dos.Open(kScoreScratch, platform::OpenMode::kOutput, channel);
    const platform::ListItem counts[][1] = {{int16_t{1}}, {int16_t{kTableEntries}}};
    for (const auto& line : counts) dos.WriteList(channel, line);
    for (size_t i = 0; i < kTableEntries; ++i) {
      const platform::ListItem entry[] = {score_table_.names[i], score_table_.scores[i]};
      dos.WriteList(channel, entry);
    }
    dos.Close(channel);
    channel = 0;
    ReplaceFile(dos, kScoreScratch, kScoreFile);
  } catch (const platform::RuntimeError&) {
    // The disk would not take the table: the one in memory keeps its entries, and the
    // file keeps the table it had.
    if (channel != 0) CloseQuietly(dos, channel);
    DiscardFile(dos, kScoreScratch);
    m_.speaker().Beep();
    MessageBox("An error has occured!!");
  }
}

}  // namespace moxu2
