// The sound card at its ports on the emulated clock, for each card type: the reset and
// the version, transfers of known bytes through DMA to the consumed stream with their
// interrupts at their microseconds, the stalls of a missing acknowledge, end of
// interrupt or DMA channel, and the commands that a version lacks.
#include "platform/devices/sound_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/card_driver.h"
#include "tests/devices/card_machine.h"

namespace platform::testing {
namespace {

struct CardType {
  const char* letters;
  int major;
  int minor;
  int dsp_type;  // the player's
};

const CardType kCardTypes[] = {
    {"A220 I5 D1 T1", 1, 5, 1},
    {"A220 I5 D1 T3", 2, 1, 2},
    {"A220 I7 D1 T2", 3, 2, 3},
    {"A240 I10 D3 T4", 3, 2, 3},
    {"A220 I5 D1 H5 T6", 4, 5, 4},
};

// Runs the clock until the driver is done (at most `limit_us` more).
void RunUntilDone(CardMachine& c, const CardDriver& d, uint64_t limit_us = 30'000'000) {
  const uint64_t end = c.m.clock().now_us() + limit_us;
  while (!d.done() && c.m.clock().now_us() < end) c.m.clock().AdvanceTo(c.m.clock().now_us() + 10'000);
}

TEST(SoundCardTest, AResetPulseOfOneMicrosecondIsAnsweredWithAAAfterTwentyMicroseconds) {
  for (const CardType& t : kCardTypes) {
    CardMachine c(t.letters);
    c.m.Out(c.Port(6), 1);
    c.m.Out(c.Port(6), 0);
    const uint64_t released = c.m.clock().now_us();
    EXPECT_EQ(c.m.In(c.Port(0xC)), 0xFF) << t.letters << ": busy until it can answer";
    while (c.m.clock().now_us() < released + SoundCard::kResetAnswerUs - 1) {
      EXPECT_EQ(c.m.In(c.Port(0xE)) & 0x80, 0) << t.letters << " at " << c.m.clock().now_us() - released;
    }
    EXPECT_EQ(c.m.In(c.Port(0xE)), 0xFF) << t.letters;
    EXPECT_EQ(c.m.In(c.Port(0xA)), 0xAA) << t.letters;
    EXPECT_EQ(c.m.In(c.Port(0xE)), 0x7F) << t.letters << ": nothing more waits";
    EXPECT_EQ(c.m.In(c.Port(0xC)), 0x7F) << t.letters;
  }
}

TEST(SoundCardTest, EachTypeAnswersItsVersionAndAnExactVersionCanBeGiven) {
  for (const CardType& t : kCardTypes) {
    CardMachine c(t.letters);
    CardDriver d(c.m, CardMachine::kBuffer);
    ASSERT_TRUE(d.Reset()) << t.letters;
    EXPECT_EQ(d.Version(), t.major) << t.letters;
    EXPECT_EQ(d.minor, t.minor) << t.letters;
  }
  CardMachine c("A220 I5 D1 T2 V6.13");
  CardDriver d(c.m, CardMachine::kBuffer);
  ASSERT_TRUE(d.Reset());
  EXPECT_EQ(d.Version(), 6);
  EXPECT_EQ(d.minor, 13);
}

TEST(SoundCardTest, WithoutACardEveryPortReadsFFAndTheResetFails) {
  MachineSettings s;
  Machine m(s);
  for (uint16_t offset = 0; offset < 0x10; ++offset) EXPECT_EQ(m.In(static_cast<uint16_t>(0x220 + offset)), 0xFF);
  CardDriver d(m, CardMachine::kBuffer);
  EXPECT_FALSE(d.Reset());
  EXPECT_EQ(d.Version(), 255);
}

// --- Playback through the driver: the stream and the interrupt times ---

struct PlayCase {
  int bits;
  int channels;
  uint32_t rate_hz;
  size_t size;
  size_t tail;
  uint32_t buffer = CardMachine::kBuffer;
};

// The blocks that the player's accounting schedules for `size` bytes in blocks of `b`.
std::vector<uint32_t> Blocks(uint32_t size, uint32_t b) {
  std::vector<uint32_t> blocks;
  uint32_t left = size;
  while (left > 0) {
    blocks.push_back(std::min(left, b));
    left -= blocks.back();
  }
  return blocks;
}

// When the `u`-th sample (counted from 0) of a transfer is fetched, from its start.
uint64_t SampleTimeUs(const CardDriver& d, const PlayCase& p, uint64_t u) {
  if (d.type() < 4) {
    const int64_t divisor = static_cast<int64_t>(p.rate_hz) << (p.channels - 1);
    const uint8_t time_constant = static_cast<uint8_t>(256 - 1000000 / divisor);
    return u * (256u - time_constant);
  }
  return u * 1'000'000ull / (static_cast<uint64_t>(p.rate_hz) * p.channels);
}

// The interrupt times that the card should give the driver's commands: each block ends
// with the fetch of its last sample; an auto-initialised transfer keeps one time line
// from its start, single-cycle blocks start at their commands.
std::vector<uint64_t> ExpectedInterrupts(const CardDriver& d, const PlayCase& p) {
  const uint32_t sample_bytes = static_cast<uint32_t>(p.bits / 8);
  const uint32_t size = static_cast<uint32_t>(p.size & (p.bits == 16 ? ~size_t{1} : ~size_t{0}));
  // What fits in the transfer or in one block is played once with one command.
  const bool fits = p.size + p.tail < 2 * d.block() || size < d.block();
  std::vector<uint64_t> times;
  if (fits) {
    times.push_back(d.command_us.at(0) + SampleTimeUs(d, p, size / sample_bytes - 1));
    return times;
  }
  const std::vector<uint32_t> blocks = Blocks(size, d.block());
  uint64_t samples = 0;
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (d.type() == 1) {
      times.push_back(d.command_us.at(k) + SampleTimeUs(d, p, blocks[k] / sample_bytes - 1));
    } else {
      samples += blocks[k] / sample_bytes;
      times.push_back(d.command_us.at(0) + SampleTimeUs(d, p, samples - 1));
    }
  }
  return times;
}

TEST(SoundCardTest, TheDriversScheduleIsPlayedExactlyWithItsInterruptsOnTime) {
  const PlayCase kCases[] = {
      // Below one block, the file going on after the data.
      {8, 1, 8000, 1000, 20000},
      // Below one block, the end of the file in the transfer.
      {8, 1, 8000, 1000, 0},
      // Between one and two blocks.
      {8, 1, 8000, 4096 + 1000, 20000},
      // An exact multiple of the block.
      {8, 1, 8000, 3 * 4096, 20000},
      // Beyond the transfer, a shorter last block.
      {8, 1, 8000, 20000, 300},
      {8, 2, 11025, 20000, 300},
      {8, 1, 22050, 50000, 0},
      // The transfer buffer across a 64-KB boundary: half of it is used.
      {8, 1, 8000, 20000, 300, 0x4FE00},
      {8, 2, 8000, 9000, 300, 0x4EC00},
      // 16-bit samples.
      {16, 1, 8000, 20000, 300},
      {16, 2, 22050, 30000, 300},
      {16, 2, 44100, 3 * 4096, 4000},
      {16, 1, 44100, 3000, 0},
  };
  for (const CardType& t : kCardTypes) {
    for (const PlayCase& p : kCases) {
      if (p.bits == 16 && t.dsp_type < 4) continue;
      const std::string name = std::string(t.letters) + ", " + std::to_string(p.bits) + "-bit " +
                               std::to_string(p.channels) + " channel(s) at " + std::to_string(p.rate_hz) +
                               " Hz, " + std::to_string(p.size) + " bytes";
      CardMachine c(t.letters);
      CardDriver d(c.m, p.buffer);
      Sound s;
      s.bits = p.bits;
      s.channels = p.channels;
      s.rate_hz = p.rate_hz;
      s.data = PatternBytes(p.size);
      s.file_tail = p.tail;
      d.Play(s);
      RunUntilDone(c, d);
      ASSERT_TRUE(d.done()) << name;
      EXPECT_EQ(d.type(), t.dsp_type) << name;
      EXPECT_TRUE(c.Stream() == s.data) << name << ": " << c.Stream().size() << " bytes consumed";
      EXPECT_EQ(d.interrupt_us, ExpectedInterrupts(d, p)) << name;
      // Nothing further comes.
      c.m.clock().AdvanceTo(c.m.clock().now_us() + 2'000'000);
      EXPECT_EQ(c.Stream().size(), s.data.size()) << name;
      EXPECT_FALSE(c.m.sound_card()->line_raised()) << name;
    }
  }
}

// --- Stalls ---

// A card and its driver with an 8-bit auto-initialised transfer in blocks of 100 bytes
// at one byte each 100 microseconds (time constant 156) started at `started_us`.
struct AutoInitRun {
  explicit AutoInitRun(const char* letters = "A220 I5 D1 T4") : c(letters), d(c.m, CardMachine::kBuffer) {
    d.Reset();
    d.DmaSetup(200, 1);
    c.m.memory().WriteBlock(CardMachine::kBuffer, PatternBytes(200));
  }
  void Start() {
    d.Write(0x40);
    d.Write(156);
    d.Write(0x48);
    d.Write(99);
    d.Write(0);
    d.Write(0x1C);
    started_us = c.m.clock().now_us();
  }
  // The end of block k (from 1) without stalls.
  uint64_t BlockEndUs(int k) const { return started_us + (100ull * k - 1) * 100; }
  CardMachine c;
  CardDriver d;
  uint64_t started_us = 0;
};

TEST(SoundCardTest, AnUnacknowledgedInterruptKeepsTheLineUpAndNoFurtherOneIsServed) {
  int served = 0;
  AutoInitRun r;
  Thunk handler(r.c.m.cpu(), [&] {
    ++served;
    r.c.m.Out(0x20, 0x20);  // the end of interrupt, but no acknowledge at the card
  });
  r.c.m.cpu().SetVector(0x0D, handler.address());
  r.c.m.Out(0x21, static_cast<uint8_t>(r.c.m.In(0x21) & ~0x20));
  r.Start();
  r.c.m.clock().AdvanceTo(r.BlockEndUs(5));
  EXPECT_EQ(served, 1);
  EXPECT_TRUE(r.c.m.sound_card()->line_raised());
  // The card plays on: the transfer is auto-initialised.
  EXPECT_EQ(r.c.Stream().size(), 500u);
  // The acknowledge lowers the line; the next block's end is served again.
  r.c.m.In(r.c.Port(0xE));
  r.c.m.clock().AdvanceTo(r.BlockEndUs(6));
  EXPECT_EQ(served, 2);
}

TEST(SoundCardTest, AMissingEndOfInterruptHoldsTheNextBlocksInterruptAtTheController) {
  int served = 0;
  AutoInitRun r;
  Thunk handler(r.c.m.cpu(), [&] {
    ++served;
    r.c.m.In(r.c.Port(0xE));  // acknowledged at the card, no end of interrupt
  });
  r.c.m.cpu().SetVector(0x0D, handler.address());
  r.c.m.Out(0x21, static_cast<uint8_t>(r.c.m.In(0x21) & ~0x20));
  r.Start();
  r.c.m.clock().AdvanceTo(r.BlockEndUs(3));
  EXPECT_EQ(served, 1);
  EXPECT_NE(r.c.m.interrupts().requests() & 0x20, 0) << "the request waits at the controller";
  r.c.m.Out(0x20, 0x20);
  EXPECT_EQ(served, 2) << "served as soon as the interrupt in service ends";
}

TEST(SoundCardTest, AMaskedChannelStallsTheCardSilentlyAndItsBlockEndsLaterByTheTimeLost) {
  AutoInitRun r;
  r.Start();
  // Masked after 30 bytes, unmasked 5 ms later: the block loses 50 requests.
  r.c.m.clock().AdvanceTo(r.started_us + 2950);
  EXPECT_EQ(r.c.Stream().size(), 30u);
  r.c.m.Out(0x0A, 0x05);
  r.c.m.clock().AdvanceTo(r.started_us + 7990);
  EXPECT_EQ(r.c.Stream().size(), 30u);
  EXPECT_FALSE(r.c.m.sound_card()->line_raised());
  r.c.m.Out(0x0A, 0x01);
  r.c.m.clock().AdvanceTo(r.BlockEndUs(1) + 5000 - 1);
  EXPECT_FALSE(r.c.m.sound_card()->line_raised());
  r.c.m.clock().AdvanceTo(r.BlockEndUs(1) + 5000);
  EXPECT_TRUE(r.c.m.sound_card()->line_raised());
  EXPECT_EQ(r.c.Stream(), PatternBytes(100));
}

TEST(SoundCardTest, AChannelThatReachesItsTerminalCountWithoutAutoInitialiseStallsTheCard) {
  CardMachine c("A220 I5 D1 T4");
  CardDriver d(c.m, CardMachine::kBuffer);
  d.Reset();
  c.m.memory().WriteBlock(CardMachine::kBuffer, PatternBytes(300));
  // A single transfer of 50 bytes on the channel, a block of 100 at the card.
  c.m.Out(0x0A, 0x05);
  c.m.Out(0x0C, 0);
  c.m.Out(0x0B, 0x49);
  c.m.Out(0x02, 0x00);
  c.m.Out(0x02, 0x00);
  c.m.Out(0x83, 0x04);
  c.m.Out(0x03, 49);
  c.m.Out(0x03, 0);
  c.m.Out(0x0A, 0x01);
  d.Write(0x40);
  d.Write(156);
  d.Write(0x14);
  d.Write(99);
  d.Write(0);
  c.m.clock().AdvanceTo(c.m.clock().now_us() + 1'000'000);
  EXPECT_EQ(c.Stream(), PatternBytes(50));
  EXPECT_FALSE(c.m.sound_card()->line_raised());
  EXPECT_TRUE(c.m.dma().masked(1));
  // Programmed again, the channel serves the rest of the block.
  c.m.Out(0x03, 49);
  c.m.Out(0x03, 0);
  c.m.Out(0x0A, 0x01);
  c.m.clock().AdvanceTo(c.m.clock().now_us() + 10'000);
  EXPECT_TRUE(c.m.sound_card()->line_raised());
  std::vector<uint8_t> expected = PatternBytes(50);
  const std::vector<uint8_t> again = PatternBytes(300);
  expected.insert(expected.end(), again.begin() + 50, again.begin() + 100);
  EXPECT_EQ(c.Stream(), expected);
}

TEST(SoundCardTest, SixteenBitTransfersRunOnTheSixteenBitChannelOnly) {
  // Without H the card has no 16-bit channel: its 16-bit transfer stalls.
  for (const char* letters : {"A220 I5 D1 T6", "A220 I5 D1 H5 T6"}) {
    CardMachine c(letters);
    CardDriver d(c.m, CardMachine::kBuffer);
    d.Reset();
    c.m.memory().WriteBlock(CardMachine::kBuffer, PatternBytes(400));
    d.DmaSetup(400, 1);
    d.DmaSetup(400, 5);
    for (uint8_t b : {0x41, 0x1F, 0x40, 0xB0, 0x10, 99, 0}) d.Write(b);
    c.m.clock().AdvanceTo(c.m.clock().now_us() + 100'000);
    const bool has_channel = c.card.dma16.has_value();
    EXPECT_EQ(c.Stream().size(), has_channel ? 200u : 0u) << letters;
    EXPECT_EQ(c.m.sound_card()->line_raised(), has_channel) << letters;
    if (!has_channel) continue;
    // A 16-bit block's interrupt is acknowledged at 0Fh only.
    c.m.In(c.Port(0xE));
    EXPECT_TRUE(c.m.sound_card()->line_raised());
    c.m.In(c.Port(0xF));
    EXPECT_FALSE(c.m.sound_card()->line_raised());
  }
}

TEST(SoundCardTest, TheEndOfTheProgramStopsTheCardAndLowersItsLine) {
  AutoInitRun r;
  r.Start();
  r.c.m.clock().AdvanceTo(r.BlockEndUs(2));
  ASSERT_TRUE(r.c.m.sound_card()->line_raised());
  r.c.m.UnhookProgram();
  EXPECT_FALSE(r.c.m.sound_card()->line_raised());
  EXPECT_FALSE(r.c.m.interrupts().line_high(5));
  const size_t consumed = r.c.Stream().size();
  r.c.m.clock().AdvanceTo(r.c.m.clock().now_us() + 1'000'000);
  EXPECT_EQ(r.c.Stream().size(), consumed);
}

// --- Commands ---

TEST(SoundCardTest, ACommandThatTheVersionLacksIsIgnoredAndItsBytesReadAsCommands) {
  struct Case {
    const char* letters;
    std::vector<uint8_t> bytes;
    bool plays;
  };
  // 48h and 1Ch are no commands of 1.05 (nor are 01h and 00h); 41h and C0h none of
  // 3.02, where 40h takes C0h as its time constant; B0h is none of 3.02 either, and the
  // mode byte after it, 14h, starts a single-cycle transfer of 0 + 1 bytes.
  const Case kCases[] = {
      {"A220 I5 D1 T1", {0x48, 0x01, 0x00, 0x1C}, false},
      {"A220 I5 D1 T3", {0x48, 0x01, 0x00, 0x1C}, true},
      {"A220 I5 D1 T4", {0x41, 0x1F, 0x40, 0xC0, 0x00, 0x01, 0x00}, false},
      {"A220 I5 D1 H5 T6", {0x41, 0x1F, 0x40, 0xC0, 0x00, 0x01, 0x00}, true},
      {"A220 I5 D1 T4", {0xB0, 0x14, 0x00, 0x00}, true},
  };
  for (const Case& k : kCases) {
    CardMachine c(k.letters);
    CardDriver d(c.m, CardMachine::kBuffer);
    d.Reset();
    d.DmaSetup(400, 1);
    for (uint8_t b : k.bytes) d.Write(b);
    EXPECT_EQ(c.m.sound_card()->playing(), k.plays) << k.letters;
  }
}

TEST(SoundCardTest, ANewCommandTakesOverTheBlockThatPlaysCountingWhatItHasFetched) {
  for (const char* letters : {"A220 I5 D1 T3", "A220 I5 D1 H5 T6"}) {
    AutoInitRun r(letters);
    r.Start();
    // 40 bytes into the third block: DAh and a single-cycle block of 60 (and then of 30,
    // fewer than it has fetched, which ends it at once).
    r.c.m.clock().AdvanceTo(r.started_us + 23950);
    EXPECT_EQ(r.c.Stream().size(), 240u);
    r.c.m.In(r.c.Port(0xE));
    r.d.Write(0xDA);
    r.d.Write(0x14);
    r.d.Write(59);
    r.d.Write(0);
    r.c.m.clock().AdvanceTo(r.started_us + (259 * 100) - 1);
    EXPECT_FALSE(r.c.m.sound_card()->line_raised()) << letters;
    r.c.m.clock().AdvanceTo(r.started_us + 259 * 100);
    EXPECT_TRUE(r.c.m.sound_card()->line_raised()) << letters;
    r.c.m.clock().AdvanceTo(r.started_us + 1'000'000);
    EXPECT_EQ(r.c.Stream().size(), 260u) << letters << ": single-cycle, so it stops";
    EXPECT_FALSE(r.c.m.sound_card()->playing()) << letters;
  }
  AutoInitRun r;
  r.Start();
  r.c.m.clock().AdvanceTo(r.started_us + 4050);
  r.d.Write(0x14);
  r.d.Write(29);
  r.d.Write(0);
  r.c.m.clock().AdvanceTo(r.c.m.clock().now_us() + 1);
  EXPECT_TRUE(r.c.m.sound_card()->line_raised()) << "41 fetched of a new length of 30";
  EXPECT_FALSE(r.c.m.sound_card()->playing());
  EXPECT_EQ(r.c.Stream().size(), 41u);
}

TEST(SoundCardTest, TheEndOfAutoInitialiseLetsTheBlockThatPlaysFinishAndStops) {
  for (auto [letters, end] : {std::tuple{"A220 I5 D1 T3", 0xDA}, std::tuple{"A220 I5 D1 H5 T6", 0xD9}}) {
    AutoInitRun r(letters);
    if (end == 0xDA) {
      r.Start();
    } else {
      r.d.DmaSetup(200, 5);
      for (uint8_t b : {0x40, 156, 0xB6, 0x10, 99, 0}) r.d.Write(b);
      r.started_us = r.c.m.clock().now_us();
    }
    r.c.m.clock().AdvanceTo(r.started_us + 15'000);
    // The other width's end changes nothing.
    r.d.Write(end == 0xDA ? 0xD9 : 0xDA);
    r.d.Write(static_cast<uint8_t>(end));
    r.c.m.clock().AdvanceTo(r.BlockEndUs(2));
    EXPECT_TRUE(r.c.m.sound_card()->line_raised()) << letters;
    r.c.m.clock().AdvanceTo(r.started_us + 1'000'000);
    EXPECT_FALSE(r.c.m.sound_card()->playing()) << letters;
    EXPECT_EQ(r.c.Stream().size(), end == 0xDA ? 200u : 400u) << letters;
  }
}

TEST(SoundCardTest, APausedTransferWaitsAndGoesOnAfterContinue) {
  for (auto [letters, pause, resume] : {std::tuple{"A220 I5 D1 T4", 0xD0, 0xD4}, std::tuple{"A220 I5 D1 H5 T6", 0xD5, 0xD6}}) {
    AutoInitRun r(letters);
    if (pause == 0xD0) {
      r.Start();
    } else {
      r.d.DmaSetup(200, 5);
      for (uint8_t b : {0x40, 156, 0xB6, 0x10, 99, 0}) r.d.Write(b);
      r.started_us = r.c.m.clock().now_us();
    }
    r.c.m.clock().AdvanceTo(r.started_us + 1950);
    r.d.Write(static_cast<uint8_t>(pause));
    const size_t paused_at = r.c.Stream().size();
    r.c.m.clock().AdvanceTo(r.started_us + 31950);
    EXPECT_EQ(r.c.Stream().size(), paused_at) << letters;
    r.d.Write(static_cast<uint8_t>(resume));
    r.c.m.clock().AdvanceTo(r.c.m.clock().now_us() + 10'000);
    EXPECT_TRUE(r.c.m.sound_card()->line_raised()) << letters;
    EXPECT_GT(r.c.Stream().size(), paused_at) << letters;
  }
}

TEST(SoundCardTest, AResetStopsTheTransferAtOnceButARaisedInterruptWaitsForItsAcknowledge) {
  AutoInitRun r;
  r.Start();
  r.c.m.clock().AdvanceTo(r.BlockEndUs(1) + 550);
  ASSERT_TRUE(r.c.m.sound_card()->line_raised());
  const size_t consumed = r.c.Stream().size();
  r.c.m.Out(r.c.Port(6), 1);
  r.c.m.Out(r.c.Port(6), 0);
  r.c.m.clock().AdvanceTo(r.c.m.clock().now_us() + 100'000);
  EXPECT_EQ(r.c.Stream().size(), consumed);
  EXPECT_FALSE(r.c.m.sound_card()->playing());
  EXPECT_TRUE(r.c.m.sound_card()->line_raised());
  EXPECT_EQ(r.c.m.In(r.c.Port(0xA)), 0xAA);
  r.c.m.In(r.c.Port(0xE));
  EXPECT_FALSE(r.c.m.sound_card()->line_raised());
}

TEST(SoundCardTest, TheCurrentCountAndAddressReadMidTransferShowWhatHasBeenFetched) {
  AutoInitRun r;
  r.Start();
  r.c.m.clock().AdvanceTo(r.started_us + 13'050);
  // 131 fetched: 131 - 1 into the second half of the 200-byte transfer.
  r.c.m.Out(0x0C, 0);
  const int count = r.c.m.In(0x03) | r.c.m.In(0x03) << 8;
  const int address = r.c.m.In(0x02) | r.c.m.In(0x02) << 8;
  const uint64_t at = r.c.m.clock().now_us();
  const int fetched = static_cast<int>((at - r.started_us) / 100) + 1;
  EXPECT_EQ(count, 199 - fetched);
  EXPECT_EQ(address, fetched);
}

TEST(SoundCardTest, InputTransfersWriteSilence) {
  CardMachine c("A220 I5 D1 H5 T6");
  CardDriver d(c.m, CardMachine::kBuffer);
  d.Reset();
  c.m.memory().WriteBlock(CardMachine::kBuffer, std::vector<uint8_t>(200, 0x33));
  c.m.Out(0x0A, 0x05);
  c.m.Out(0x0C, 0);
  c.m.Out(0x0B, 0x45);  // single, write to memory
  for (uint8_t b : {0x00, 0x00}) c.m.Out(0x02, b);
  c.m.Out(0x83, 0x04);
  for (uint8_t b : {99, 0}) c.m.Out(0x03, b);
  c.m.Out(0x0A, 0x01);
  for (uint8_t b : {0x42, 0x1F, 0x40, 0xC8, 0x00, 99, 0}) d.Write(b);
  c.m.clock().AdvanceTo(c.m.clock().now_us() + 100'000);
  std::vector<uint8_t> recorded(200);
  c.m.memory().ReadBlock(CardMachine::kBuffer, recorded);
  std::vector<uint8_t> expected(100, 0x80);
  expected.resize(200, 0x33);
  EXPECT_EQ(recorded, expected);
  EXPECT_TRUE(c.m.sound_card()->line_raised());
  EXPECT_TRUE(c.Stream().empty()) << "recorded bytes are not consumed";
}

}  // namespace
}  // namespace platform::testing
