// The high-score file "MOXU2.DAT": read at start-up, written after every main game.
#include <cmath>
#include <string>

#include "moxu2/moxu2.h"

namespace moxu2 {

namespace {

constexpr std::string_view kScoreFile = "MOXU2.DAT";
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

}  // namespace

void CloseQuietly(platform::Dos& dos, int channel) {
  try {
    dos.Close(channel);
  } catch (const platform::RuntimeError&) {
    // A channel that cannot even be closed has nothing more to give.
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
    channel = dos.FreeChannel();
    // The platform writes a file that holds data beside itself and puts it in its place
    // only when it is closed whole: whatever stops the write leaves the old table.
    dos.Open(kScoreFile, platform::OpenMode::kOutput, channel);
    const platform::ListItem counts[][1] = {{int16_t{1}}, {int16_t{kTableEntries}}};
    for (const auto& line : counts) dos.WriteList(channel, line);
    for (size_t i = 0; i < kTableEntries; ++i) {
      const platform::ListItem entry[] = {score_table_.names[i], score_table_.scores[i]};
      dos.WriteList(channel, entry);
    }
    dos.Close(channel);
    channel = 0;
  } catch (const platform::RuntimeError&) {
    // The disk would not take the table: the one in memory keeps its entries, and the
    // file keeps the table it had.
    if (channel != 0) CloseQuietly(dos, channel);
    m_.speaker().Beep();
    MessageBox("An error has occured!!");
  }
}

}  // namespace moxu2
