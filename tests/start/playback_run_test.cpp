// start as a user runs it with "start.wav" in its folder: every card type, sample
// format, interrupt line and length of data. What the card consumed is the file's data
// (cut where the five seconds end), the card interrupts where the blocks end, and
// afterwards the vectors, the masks and the files are as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "card_run.h"
#include "support/bursts.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using Kind = TraceEvent::Kind;

constexpr uint16_t kBlock = 4096;
constexpr uint16_t kTransfer = 8192;
constexpr int32_t kRate = 8000;
constexpr uint16_t kDspWrite = 0x22C;

struct CardType {
  const char* letter;  // of --sound-card's T
  int type;            // the player's DspType
};
constexpr CardType kCards[] = {{"T1", 1}, {"T3", 2}, {"T2", 3}, {"T6", 4}};

struct Format {
  int16_t bits;
  int16_t channels;
};
constexpr Format kFormats[] = {{8, 1}, {8, 2}, {16, 1}, {16, 2}};

constexpr int kLines[] = {5, 7, 10};

enum class Size : uint8_t {
  kBelowBlock,            // data that fits in one block, the file ending with it
  kBelowBlockThenMore,    // the same with another chunk after it
  kBetweenBlocks,         // B + 1000, the file ending with it
  kBetweenBlocksThenMore,
  kMultipleOfBlock,       // 3 B
  kBeyondTransfer,        // 20000: a shorter last block
  kLongerThanTheWait,     // six seconds of sound
};
constexpr Size kSizes[] = {Size::kBelowBlock,       Size::kBelowBlockThenMore, Size::kBetweenBlocks,
                           Size::kBetweenBlocksThenMore, Size::kMultipleOfBlock,   Size::kBeyondTransfer,
                           Size::kLongerThanTheWait};

const char* SizeName(Size s) {
  switch (s) {
    case Size::kBelowBlock: return "BelowOneBlock";
    case Size::kBelowBlockThenMore: return "BelowOneBlockThenAnotherChunk";
    case Size::kBetweenBlocks: return "BetweenOneAndTwoBlocks";
    case Size::kBetweenBlocksThenMore: return "BetweenOneAndTwoBlocksThenAnotherChunk";
    case Size::kMultipleOfBlock: return "ThreeBlocks";
    case Size::kBeyondTransfer: return "TwentyThousandBytes";
    case Size::kLongerThanTheWait: return "LongerThanFiveSeconds";
  }
  return "";
}

// Bytes a second that the card fetches at 8000 frames a second: types 1 to 3 play at the
// time constant's rate, stereo doubling it; type 4 at the rate in hertz.
double ByteRate(int type, const Format& f) {
  if (type == 4) return kRate * f.channels * (f.bits / 8);
  const int constant = 256 - 1000000 / (kRate * f.channels);
  return 1e6 / (256 - constant);
}

using Param = std::tuple<int, int, int, Size>;

class PlaybackRunTest : public ::testing::TestWithParam<Param> {};

TEST_P(PlaybackRunTest, CardPlaysTheFilesDataAndInterruptsAtEachBlockEnd) {
  const auto [card_index, format_index, line, size] = GetParam();
  const CardType& card = kCards[card_index];
  const Format& format = kFormats[format_index];
  const double byte_rate = ByteRate(card.type, format);

  WaveFixture w;
  w.bits = format.bits;
  w.channels = format.channels;
  w.rate = 22050;  // start plays every file at 8000 frames a second
  size_t bytes = 0;
  switch (size) {
    case Size::kBelowBlock:
    case Size::kBelowBlockThenMore: bytes = 1000; break;
    case Size::kBetweenBlocks:
    case Size::kBetweenBlocksThenMore: bytes = kBlock + 1000; break;
    case Size::kMultipleOfBlock: bytes = 3 * kBlock; break;
    case Size::kBeyondTransfer: bytes = 20000; break;
    case Size::kLongerThanTheWait: bytes = static_cast<size_t>(6 * byte_rate) & ~size_t{3}; break;
  }
  w.data = Samples(bytes, static_cast<uint8_t>(line));
  if (size == Size::kBelowBlockThenMore || size == Size::kBetweenBlocksThenMore) {
    w.after = "LIST" + Le32(10000) + std::string(10000, '\x55');
  }
  const std::string file = w.Bytes();

  CardRunner runner;
  runner.WriteFile("start.wav", file);
  const std::string letters = "A220 I" + std::to_string(line) + " D1 H5 " + card.letter;
  const CardRun r = runner.Run(letters, letters, "");

  ASSERT_EQ(r.run.exit_code, 0) << r.run.message;
  EXPECT_EQ(r.run.transcript, "");
  ASSERT_TRUE(r.before && r.after);
  EXPECT_TRUE(*r.before == *r.after) << "the vectors and masks are as they were";
  EXPECT_EQ(test_support::ReadHostFile(runner.drive() / "start.wav"), file);
  // The five seconds, and a little for the start and the stop.
  EXPECT_GE(r.run.emulated_us, 5'000'000u);
  EXPECT_LT(r.run.emulated_us, 5'500'000u);

  const std::vector<TraceEvent> raises = Select(r.trace, Kind::kRaise);
  const bool playable = format.bits == 8 || card.type == 4;
  if (!playable) {
    EXPECT_EQ(r.stream, "");
    EXPECT_TRUE(raises.empty());
    return;
  }

  // The blocks that the accounting schedules.
  const bool whole_in_transfer = w.data.size() + w.after.size() < kTransfer;
  std::vector<size_t> blocks;
  if (whole_in_transfer || bytes < kBlock) {
    blocks.push_back(bytes);
  } else {
    for (size_t left = bytes; left > 0; left -= std::min<size_t>(left, kBlock)) blocks.push_back(std::min<size_t>(left, kBlock));
  }

  if (size != Size::kLongerThanTheWait) {
    EXPECT_EQ(r.stream.size(), w.data.size());
    EXPECT_TRUE(r.stream == w.data) << "the consumed bytes are the file's data";
    EXPECT_EQ(raises.size(), blocks.size());
  } else {
    // Cut where the wait ends: what was fetched by then, in order.
    ASSERT_LE(r.stream.size(), w.data.size());
    EXPECT_TRUE(w.data.compare(0, r.stream.size(), r.stream) == 0);
    EXPECT_NEAR(static_cast<double>(r.stream.size()), 5 * byte_rate, 0.01 * 5 * byte_rate);
  }
  for (const TraceEvent& e : raises) EXPECT_EQ(e.number, line);
  EXPECT_EQ(Select(r.trace, Kind::kAck).size(), raises.size());
  EXPECT_EQ(Select(r.trace, Kind::kEoiMaster).size(), raises.size());
  EXPECT_EQ(Select(r.trace, Kind::kEoiSlave).size(), line >= 8 ? raises.size() : 0u);

  // Each block ends its length after it began: the start's last command byte for the
  // first, the end of the one before for an auto-initialised transfer, the handler's new
  // single-cycle command on a type-1 card.
  const std::vector<TraceEvent> dsp = Select(r.trace, Kind::kOut, kDspWrite);
  ASSERT_FALSE(dsp.empty());
  uint64_t began = 0;
  for (const TraceEvent& e : dsp) {
    if (raises.empty() || e.us < raises[0].us) began = e.us;
  }
  const double period_us = 1e6 / byte_rate * (format.bits / 8) * format.channels;
  for (size_t k = 0; k < raises.size() && k < blocks.size(); ++k) {
    if (k > 0) {
      began = raises[k - 1].us;
      if (card.type == 1) {
        for (const TraceEvent& e : dsp) {
          if (e.us >= raises[k - 1].us && e.us < raises[k].us) began = e.us;
        }
      }
    }
    const double expected = static_cast<double>(began) + static_cast<double>(blocks[k]) * 1e6 / byte_rate;
    EXPECT_NEAR(static_cast<double>(raises[k].us), expected, 2 * period_us + 50) << "block " << k;
  }
}

// The older cards' speaker is off after their reset; start turns it on, so every card is
// heard, for as long as the sound lasts.
TEST(HeardRunTest, EveryCardIsHeard) {
  for (const CardType& card : kCards) {
    WaveFixture w;
    w.data = Samples(8000 + 4000);  // a second and a half
    CardRunner runner;
    runner.keep_audio = true;
    runner.WriteFile("START.WAV", w.Bytes());
    const std::string letters = std::string("A220 I5 D1 H5 ") + card.letter;
    const CardRun r = runner.Run(letters, letters, "");
    ASSERT_EQ(r.run.exit_code, 0) << r.run.message;
    const std::vector<test_support::Burst> bursts = test_support::FindBursts(r.run.audio);
    ASSERT_FALSE(bursts.empty()) << card.letter;
    EXPECT_LT(bursts.front().start_s(), 0.01) << card.letter;
    EXPECT_NEAR(bursts.back().start_s() + bursts.back().length_s(), 1.5, 0.02) << card.letter;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Param>& info) {
  const auto [card_index, format_index, line, size] = info.param;
  const Format& f = kFormats[format_index];
  return std::string("Type") + std::to_string(kCards[card_index].type) + "_" + std::to_string(f.bits) + "Bit" +
         (f.channels == 2 ? "Stereo" : "Mono") + "_Line" + std::to_string(line) + "_" + SizeName(size);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, PlaybackRunTest,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4), ::testing::ValuesIn(kLines),
                                            ::testing::ValuesIn(kSizes)),
                         CaseName);

}  // namespace
}  // namespace start_test
