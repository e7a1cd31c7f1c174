/*
 * Checks the building blocks of the wave output one at a time, without running the converter:
 * splitting a phoneme line into groups, naming the clip of a group, counting the samples to drop,
 * building the header and collecting samples. The buffer tests pass a recording sink to
 * SampleBuffer, so they see both when it flushes and what it hands over.
 */
#include "pronola/wave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voice_folder.h"

namespace pronola {
namespace {

// Brackets and bars keep empty groups and empty prefixes visible in the compared text.
std::string Joined(const std::vector<PhonemeGroup>& groups) {
  std::string out;
  for (const PhonemeGroup& g : groups) out += "[" + g.stress_prefix + "|" + g.group + "]";
  return out;
}

TEST(PhonemeGroups, EndAtStressDigitsBlanksAndTheEnd) {
  struct Case {
    const char* phonemes;
    const char* groups;
  };
  // A stress digit ends its group, and the blank after it then ends an empty one: K AE1 T gives K,
  // 1 with AE, an empty group and T. The end of the text adds a group only if characters are
  // pending, so AH0 gives one. Users of the result must skip the empty groups.
  const Case kCases[] = {
      {"K AE1 T", "[|K][1|AE][|][|T]"},
      {"HH AH0 L OW1", "[|HH][|AH][|][|L][1|OW]"},
      {"EH2 S", "[2|EH][|][|S]"},
      {" K AE1 B", "[|][|K][1|AE][|][|B]"},
      {"T", "[|T]"},
      {"", ""},
      {"AH0", "[|AH]"},
      {"AY1 ", "[1|AY][|]"},
  };
  for (const Case& c : kCases) EXPECT_EQ(Joined(SplitPhonemeGroups(c.phonemes)), c.groups) << c.phonemes;
}

TEST(PhonemeGroups, ClipNamesCarryTheStressPrefix) {
  EXPECT_EQ(ClipName("", "K"), "WAVE\\K.WAV");
  EXPECT_EQ(ClipName("1", "AE"), "WAVE\\1AE.WAV");
  EXPECT_EQ(ClipName("2", "S"), "WAVE\\2S.WAV");
}

TEST(Clip, DropsAThirdOfItsSamplesRoundedToTheNearest) {
  struct Case {
    int64_t data_bytes;
    int64_t dropped;
  };
  // The values agree with (n + 1) / 3 in whole numbers: 100 gives 33, 101 gives 34, and a single
  // sample is kept.
  const Case kCases[] = {{300, 100}, {100, 33}, {101, 34}, {2, 1}, {1, 0}, {3, 1}, {4, 1}, {5, 2}, {40000, 13333}};
  for (const Case& c : kCases) EXPECT_EQ(DroppedSamples(c.data_bytes), c.dropped) << c.data_bytes;
}

// The header as the tests' recordings are built, field by field from the format.
std::vector<uint8_t> ExpectedHeader(uint32_t data_bytes) {
  const std::string h = testing::VoiceFolder::ClipHeader(data_bytes);
  return std::vector<uint8_t>(h.begin(), h.end());
}

TEST(OutputWaveHeader, HoldsTheFormatAndTheDataLength) {
  // 70000 needs more than 16 bits, so the upper bytes of both length fields are tested too.
  for (uint32_t length : {0u, 1024u, 70000u}) {
    const auto header = OutputWaveHeader(length);
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), ExpectedHeader(length)) << length;
  }
}

// The bytes are written out here so that a mistake in ClipHeader cannot hide one in the header.
// 0x22 0x56 is 22050, low byte first; it stands twice because one sample is one byte.
TEST(OutputWaveHeader, EmptyDataHasRiffLength36) {
  const std::vector<uint8_t> expected = {
      'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0,  0,    0,    1, 0,
      1,   0,   0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1,   0,   8,   0,   'd', 'a', 't', 'a', 0, 0,  0, 0};
  const auto header = OutputWaveHeader(0);
  EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), expected);
}

TEST(OutputWaveHeader, DataOf1024Bytes) {
  const auto header = OutputWaveHeader(1024);
  // 1024 + 36 is 1060, or 0x0424, stored low byte first.
  EXPECT_EQ(header[4], 0x24);
  EXPECT_EQ(header[5], 0x04);
  EXPECT_EQ(header[40], 0x00);
  EXPECT_EQ(header[41], 0x04);
  EXPECT_EQ(header[42], 0x00);
  EXPECT_EQ(header[43], 0x00);
}

struct Flushes {
  std::vector<size_t> sizes;
  std::string bytes;
};

// The sink keeps a reference, so the Flushes object must be declared before the buffer and outlive
// it.
SampleBuffer BufferInto(Flushes& f) {
  return SampleBuffer([&f](std::string_view s) {
    f.sizes.push_back(s.size());
    f.bytes.append(s);
  });
}

// 15000 + 8000 would pass 22050, so the 15000 leave first and the new part stays whole in the
// buffer.
TEST(SampleBuffer, APartThatWouldOverflowGoesIntoAnEmptiedBuffer) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  for (int i = 0; i < 3; ++i) b.AppendPart(std::string(5000, 'a'));
  EXPECT_TRUE(f.sizes.empty());
  b.AppendPart(std::string(8000, 'b'));
  EXPECT_EQ(f.sizes, std::vector<size_t>({15000}));
  EXPECT_EQ(b.size(), 8000u);
  b.Flush();
  EXPECT_EQ(f.bytes, std::string(15000, 'a') + std::string(8000, 'b'));
}

// After the first 11025 samples a second part of that length still fits; after it the buffer is
// full and is flushed without waiting for another call.
TEST(SampleBuffer, APartThatFitsExactlyIsAppendedThenFlushed) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  b.AppendPart(std::string(11025, 'a'));
  EXPECT_TRUE(f.sizes.empty());
  b.AppendPart(std::string(11025, 'b'));
  EXPECT_EQ(f.sizes, std::vector<size_t>({22050}));
  EXPECT_EQ(b.size(), 0u);
}

TEST(SampleBuffer, FlushesAsSoonAsAnotherPartOfTheSameLengthWouldNotFit) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  b.AppendPart(std::string(11000, 'a'));
  EXPECT_TRUE(f.sizes.empty());
  b.AppendPart(std::string(11000, 'b'));
  // 22000 held; another 11000 would not fit.
  EXPECT_EQ(f.sizes, std::vector<size_t>({22000}));
  b.AppendPart(std::string(100, 'c'));
  b.AppendPart(std::string(100, 'd'));
  EXPECT_EQ(b.size(), 200u);
}

TEST(SampleBuffer, APartLongerThanOneSecondGoesOnInOrder) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  b.AppendPart("xy");
  std::string part;
  // 22050 is no multiple of 251, so a lost or repeated block of that size would shift the pattern
  // and be noticed.
  for (int i = 0; i < 50000; ++i) part += static_cast<char>(i % 251);
  b.AppendPart(part);
  b.AppendPart("z");
  b.Flush();
  EXPECT_EQ(f.bytes, "xy" + part + "z");
  for (size_t s : f.sizes) EXPECT_LE(s, SampleBuffer::kCapacityBytes);
}

// The sink must not be called at all, not even with an empty piece.
TEST(SampleBuffer, FlushOfAnEmptyBufferWritesNothing) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  b.Flush();
  EXPECT_TRUE(f.sizes.empty());
}

// Zero bytes and values above 127 are included, so samples may not be treated as terminated text.
TEST(SampleBuffer, EveryByteValuePassesUnchanged) {
  Flushes f;
  SampleBuffer b = BufferInto(f);
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  b.AppendPart(all);
  b.Flush();
  EXPECT_EQ(f.bytes, all);
}

}  // namespace
}  // namespace pronola
