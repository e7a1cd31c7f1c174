#include "pronola/wave.h"

namespace pronola {

namespace {

bool EndsGroup(char c) { return c == '0' || c == '1' || c == '2' || c == ' '; }

void WriteLe16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void WriteLe32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

void WriteTag(uint8_t* at, std::string_view tag) {
  for (size_t i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

std::vector<PhonemeGroup> SplitPhonemeGroups(std::string_view phonemes) {
  std::vector<PhonemeGroup> groups;
  PhonemeGroup current;
  for (size_t i = 0; i < phonemes.size(); ++i) {
    const char c = phonemes[i];
    if (EndsGroup(c)) {
      if (c == '1' || c == '2') current.stress_prefix = std::string(1, c);
      groups.push_back(std::move(current));
      current = PhonemeGroup{};
    } else {
      current.group += c;
      if (i + 1 == phonemes.size()) groups.push_back(std::move(current));
    }
  }
  return groups;
}

std::string ClipName(std::string_view stress_prefix, std::string_view group) {
  std::string name = "WAVE\\";
  name += stress_prefix;
  name += group;
  return name + ".WAV";
}

int64_t DroppedSamples(int64_t data_bytes) { return (data_bytes + 1) / 3; }

std::array<uint8_t, 44> OutputWaveHeader(uint32_t data_bytes) {
  // RIFF header, "fmt " record and "data" chunk head:
  //  0 "RIFF", 4 file length - 8, 8 "WAVE", 12 "fmt ", 16 record length 16, 20 PCM 1,
  // 22 channels 1, 24 samples/s, 28 bytes/s, 32 bytes a frame 1, 34 bits 8,
  // 36 "data", 40 data length.
  constexpr uint32_t kRateHz = 22050;
  std::array<uint8_t, 44> h{};
  WriteTag(&h[0], "RIFF");
  WriteLe32(&h[4], 36 + data_bytes);
  WriteTag(&h[8], "WAVE");
  WriteTag(&h[12], "fmt ");
  WriteLe32(&h[16], 16);
  WriteLe16(&h[20], 1);
  WriteLe16(&h[22], 1);
  WriteLe32(&h[24], kRateHz);
  WriteLe32(&h[28], kRateHz);
  WriteLe16(&h[32], 1);
  WriteLe16(&h[34], 8);
  WriteTag(&h[36], "data");
  WriteLe32(&h[40], data_bytes);
  return h;
}

void SampleBuffer::AppendPart(std::string_view part) {
  if (buffer_.size() + part.size() > kCapacityBytes) Flush();
  if (part.size() > kCapacityBytes) {
    // A recording longer than the buffer goes on in pieces of one second; the samples
    // arrive in the same order as if the buffer had held it whole.
    while (!part.empty()) {
      const std::string_view piece = part.substr(0, kCapacityBytes);
      buffer_.append(piece);
      Flush();
      part.remove_prefix(piece.size());
    }
    return;
  }
  buffer_.append(part);
  if (buffer_.size() + part.size() > kCapacityBytes) Flush();
}

void SampleBuffer::Flush() {
  if (!buffer_.empty()) sink_(buffer_);
  buffer_.clear();
}

}  // namespace pronola
