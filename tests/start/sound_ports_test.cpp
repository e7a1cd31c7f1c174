// The sound layer's routines at the card's ports, each on a machine with the card of
// every type: the DSP's reset and version, the stereo switch and one-command routines,
// the DMA channel's programming, the DSP bytes of the start and of the last block, the
// volumes of both mixers and the sample peeks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "card_run.h"
#include "start/sound.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using Kind = TraceEvent::Kind;
using start::Sound;

// Runs `body` on the sound layer of a machine with the card `card`; the run's trace.
CardRun OnCard(const std::string& card, const std::function<void(Sound&, platform::Machine&)>& body,
               CardRunner* runner = nullptr) {
  // A caller passes its own runner when files must be on the drive before the run; otherwise a
  // fresh one serves this run alone.
  CardRunner own;
  CardRunner& r = runner != nullptr ? *runner : own;
  // The Sound lives only inside this lambda, so bodies copy results into captured variables and
  // the tests check them after the run.
  return r.Run(card, card, "", [&](platform::Machine& machine) {
    Sound sound(machine);
    body(sound, machine);
  });
}

TEST(DspPortsTest, ResetAndVersionOfEachCard) {
  struct Case {
    const char* card;
    int16_t version;
  };
  // The T number is not the DSP's major version: T3 gives 2 and T2 gives 3.
  for (const Case& c : {Case{"A220 I5 D1 T1", 1}, Case{"A220 I5 D1 T3", 2}, Case{"A220 I5 D1 T2", 3},
                        Case{"A220 I5 D1 T4", 3}, Case{"A220 I5 D1 H5 T6", 4}}) {
    int16_t reset = 0, version = 0;
    OnCard(c.card, [&](Sound& s, platform::Machine&) {
      // The reset returns -1 when the DSP answers and 0 when it does not. The variables start at
      // values that the checks below would reject, so a call that sets nothing cannot pass.
      reset = s.DspReset(0x220);
      version = s.DspVersion();
    });
    EXPECT_EQ(reset, -1) << c.card;
    EXPECT_EQ(version, c.version) << c.card;
  }
  int16_t reset = 1, version = 0;
  uint64_t took_us = 0;
  OnCard("none", [&](Sound& s, platform::Machine& m) {
    // Time is taken from the machine's own clock, so the length of the wait does not depend on how
    // fast the test runs.
    const uint64_t t0 = m.clock().now_us();
    reset = s.DspReset(0x220);
    took_us = m.clock().now_us() - t0;
    version = s.DspVersion();
  });
  EXPECT_EQ(reset, 0);
  EXPECT_EQ(version, 255);
  EXPECT_GE(took_us, 65536u) << "65536 polls of a microsecond";
}

TEST(DspPortsTest, OneCommandRoutinesAndTheStereoSwitch) {
  const CardRun r = OnCard("A220 I5 D1 H5 T6", [](Sound& s, platform::Machine&) {
    s.DspReset(0x220);
    s.SetStereo(1);
    s.SetStereo(0);
    // PauseSound(0) halts with 0xD0 and PauseSound(1) goes on with 0xD4, while SetSpeaker(1) sends
    // 0xD1 for on and SetSpeaker(0) 0xD3 for off. The argument 0 therefore means "stop" for both.
    for (int16_t v : {0, 1}) s.PauseSound(v);
    for (int16_t v : {1, 0}) s.SetSpeaker(v);
  });
  // The mixer is reached through two ports: the register number goes to 0x224, then its value to
  // 0x225. Both calls select register 0x0E and differ only in the value.
  EXPECT_EQ(Written(r.trace, 0x224), (std::vector<uint8_t>{0x0E, 0x0E}));
  EXPECT_EQ(Written(r.trace, 0x225), (std::vector<uint8_t>{0x02, 0x00}));
  EXPECT_EQ(Written(r.trace, 0x22C), (std::vector<uint8_t>{0xD0, 0xD4, 0xD1, 0xD3}));
}

TEST(DmaPortsTest, ChannelOneAndChannelFiveAreProgrammedByteForByte) {
  uint32_t buffer = 0;
  const CardRun r = OnCard("A220 I5 D1 H5 T6", [&](Sound& s, platform::Machine&) {
    // The expected address and page bytes are worked out from the buffer's real place, which is
    // known only inside the run.
    buffer = s.DmaBufferAddress();
    s.DmaSetup(8192, 0, 1);
    s.DmaSetup(8192, 0, 5);
  });
  std::vector<std::pair<uint16_t, uint8_t>> outs;
  for (const TraceEvent& e : Select(r.trace, Kind::kOut)) {
    // The DMA controllers and their page registers lie below 0x100. The interrupt controllers at
    // 0x20 and 0xA0 lie there too, and their writes are left out.
    if (e.port < 0x100 && !(e.port >= 0x20 && e.port <= 0x21) && !(e.port >= 0xA0 && e.port <= 0xA1)) {
      outs.emplace_back(e.port, e.value);
    }
  }
  // Channel 5 moves 16-bit words, so its address is the byte address halved. The page register
  // still takes bits 16 to 23 of the byte address.
  const uint32_t words = buffer / 2;
  // The controller counts to one less than the length: 8192 bytes give 8191 = 0x1FFF, sent as 0xFF
  // then 0x1F, and 4096 words give 0x0FFF. Channel 5 is number 1 on the second controller, so both
  // channels use mask 0x05, unmask 0x01 and mode 0x59 (single transfers, repeating, from memory to
  // the card).
  const std::vector<std::pair<uint16_t, uint8_t>> expected = {
      // Channel 1: mask, flip-flop, mode, address, page, count 8191, unmask.
      {0x0A, 0x05}, {0x0C, 0x05}, {0x0B, 0x59}, {0x02, static_cast<uint8_t>(buffer)},
      {0x02, static_cast<uint8_t>(buffer >> 8)}, {0x83, static_cast<uint8_t>(buffer >> 16)}, {0x03, 0xFF},
      {0x03, 0x1F}, {0x0A, 0x01},
      // Channel 5: the word address, count 4095.
      {0xD4, 0x05}, {0xD8, 0x05}, {0xD6, 0x59}, {0xC4, static_cast<uint8_t>(words)},
      {0xC4, static_cast<uint8_t>(words >> 8)}, {0x8B, static_cast<uint8_t>(buffer >> 16)}, {0xC6, 0xFF},
      {0xC6, 0x0F}, {0xD4, 0x01},
  };
  EXPECT_EQ(outs, expected);
}

// The DSP bytes of a run of start with the file `wave` on the card `card`.
std::vector<uint8_t> DspBytes(const std::string& card, const std::string& wave) {
  // The runner is made here because the file must be on its drive before the program starts.
  CardRunner runner;
  runner.WriteFile("START.WAV", wave);
  const CardRun r = runner.Run(card, card, "");
  EXPECT_EQ(r.run.exit_code, 0) << r.run.message;
  return Written(r.trace, 0x22C);
}

TEST(DspBytesTest, StartAndLastBlockOfEachType) {
  WaveFixture eight;
  // One whole block of 4096 bytes is followed by a last one of 1000. The DSP also takes lengths
  // less one, hence 0x0FFF and 0x03E7 in the table, low byte first.
  eight.data = Samples(4096 + 1000);
  eight.after = "LIST" + Le32(8000) + std::string(8000, 'x');  // the transfer is full
  WaveFixture stereo16 = eight;
  stereo16.bits = 16;
  stereo16.channels = 2;
  WaveFixture short_eight;
  short_eight.data = Samples(1000);
  WaveFixture short_stereo16 = short_eight;
  short_stereo16.bits = 16;
  short_stereo16.channels = 2;
  using B = std::vector<uint8_t>;
  struct Case {
    const char* what;
    const char* card;
    std::string wave;
    B bytes;
  };
  // Types 1 to 3 get the rate as a time constant, 256 - 1000000 / 8000 = 131 = 0x83; type 4 gets
  // 8000 itself, high byte first (0x1F, 0x40). Lengths for 16 bits count samples, not bytes: 4096
  // bytes are 2048 samples (0x07FF) and 1000 bytes are 500 (0x01F3). Where the DSP repeats blocks
  // by itself, 0xDA or 0xD9 ends that before the last block is sent.
  const Case cases[] = {
      // Pause, pause, version, (speaker on), the start, the last block.
      {"type 1", "A220 I5 D1 T1", eight.Bytes(),
       {0xD0, 0xD5, 0xE1, 0xD1, 0x40, 0x83, 0x14, 0xFF, 0x0F, 0x14, 0xE7, 0x03}},
      {"type 2", "A220 I5 D1 T3", eight.Bytes(),
       {0xD0, 0xD5, 0xE1, 0xD1, 0x40, 0x83, 0x48, 0xFF, 0x0F, 0x1C, 0xDA, 0x14, 0xE7, 0x03}},
      {"type 3", "A220 I5 D1 T2", eight.Bytes(),
       {0xD0, 0xD5, 0xE1, 0xD1, 0x40, 0x83, 0x48, 0xFF, 0x0F, 0x1C, 0xDA, 0x14, 0xE7, 0x03}},
      {"type 4, 8 bits", "A220 I5 D1 H5 T6", eight.Bytes(),
       {0xD0, 0xD5, 0xE1, 0x41, 0x1F, 0x40, 0xC6, 0x00, 0xFF, 0x0F, 0xDA, 0xC2, 0x00, 0xE7, 0x03}},
      {"type 4, 16-bit stereo", "A220 I5 D1 H5 T6", stereo16.Bytes(),
       {0xD0, 0xD5, 0xE1, 0x41, 0x1F, 0x40, 0xB6, 0x30, 0xFF, 0x07, 0xD9, 0xB2, 0x30, 0xF3, 0x01}},
      // Data that fits in the transfer: once, single-cycle, all of it.
      {"type 1, all at once", "A220 I5 D1 T1", short_eight.Bytes(), {0xD0, 0xD5, 0xE1, 0xD1, 0x40, 0x83, 0x14, 0xE7, 0x03}},
      {"type 2, all at once", "A220 I5 D1 T3", short_eight.Bytes(), {0xD0, 0xD5, 0xE1, 0xD1, 0x40, 0x83, 0x14, 0xE7, 0x03}},
      {"type 4, all at once", "A220 I5 D1 H5 T6", short_eight.Bytes(),
       {0xD0, 0xD5, 0xE1, 0x41, 0x1F, 0x40, 0xC2, 0x00, 0xE7, 0x03}},
      {"type 4, 16-bit stereo all at once", "A220 I5 D1 H5 T6", short_stereo16.Bytes(),
       {0xD0, 0xD5, 0xE1, 0x41, 0x1F, 0x40, 0xB2, 0x30, 0xF3, 0x01}},
  };
  for (const Case& c : cases) EXPECT_EQ(DspBytes(c.card, c.wave), c.bytes) << c.what;
}

TEST(DspBytesTest, PauseCommandsGoToTheConfiguredPort) {
  WaveFixture w;
  w.data = Samples(1000);
  CardRunner runner;
  runner.WriteFile("START.WAV", w.Bytes());
  const CardRun r = runner.Run("A240 I5 D1 H5 T6", "A240 I5 D1 H5 T6", "");
  // The base port 0x240 puts the DSP's write port at 0x24C. Even the pauses sent before the
  // version is asked must go there, with nothing at 0x22C.
  EXPECT_TRUE(Written(r.trace, 0x22C).empty());
  const std::vector<uint8_t> at240 = Written(r.trace, 0x24C);
  // The check stops the test here if there are too few bytes, since the two lines below index
  // them.
  ASSERT_GE(at240.size(), 2u);
  EXPECT_EQ(at240[0], 0xD0);
  EXPECT_EQ(at240[1], 0xD5);
  EXPECT_EQ(r.stream, w.data);
}

TEST(VolumeTest, OlderMixerNibbles) {
  int16_t left = 0, right = 0, after_left = 0, after_right = 0, master = 0;
  const CardRun r = OnCard("A220 I5 D1 T2", [&](Sound& s, platform::Machine&) {
    s.DspReset(0x220);
    // One register holds both sides on this mixer, left in the high four bits and right in the low
    // four: 0x9A reads as 9 and 10.
    s.MixerWrite(0x04, 0x9A);
    left = s.GetVoiceLeft();
    right = s.GetVoiceRight();
    // Setting one side must keep the other: 0x9A becomes 0x5A, and then SetVoiceRight(3) makes it
    // 0x53.
    s.SetVoiceLeft(5);
    after_left = s.MixerRead(0x04);
    s.SetVoiceRight(3);
    after_right = s.MixerRead(0x04);
    // The master register is compared with its own earlier value, so the test does not depend on
    // what a reset leaves there.
    const int16_t before = s.MixerRead(0x22);
    s.SetMasterRight(7);
    master = static_cast<int16_t>(s.MixerRead(0x22) == before);
  });
  EXPECT_EQ(left, 9);
  EXPECT_EQ(right, 10);
  EXPECT_EQ(after_left, 0x5A);
  EXPECT_EQ(after_right, 0x53);
  EXPECT_EQ(master, 1) << "the older card's master volume is not set";
}

TEST(VolumeTest, SixteenBitCardsFiveBitVolumes) {
  int16_t master_left = 0, voice_right = 0;
  const CardRun r = OnCard("A220 I5 D1 H5 T6", [&](Sound& s, platform::Machine&) {
    s.DspReset(0x220);
    s.SetMasterLeft(31);
    master_left = s.GetMasterLeft();
    s.SetVoiceRight(12);
    voice_right = s.GetVoiceRight();
  });
  EXPECT_EQ(master_left, 31);
  EXPECT_EQ(voice_right, 12);
  const std::vector<uint8_t> index = Written(r.trace, 0x224);
  const std::vector<uint8_t> data = Written(r.trace, 0x225);
  ASSERT_FALSE(index.empty());
  ASSERT_FALSE(data.empty());
  // Register 0x30 is the left master volume. A five-bit volume sits in the top bits of its byte,
  // so 31 is written as 31 << 3 = 0xF8.
  EXPECT_EQ(index[0], 0x30);
  EXPECT_EQ(data[0], 0xF8);
  // Only written values are in `data`, so the second one is SetVoiceRight's 12 << 3 = 0x60
  // although a read came in between.
  EXPECT_EQ(data[1], 12 << 3);
}

TEST(SamplePeekTest, FrameUnderThePointerAndItsOtherSide) {
  int16_t before_any = 1, left = 0, right = 0, left_again = 0;
  const CardRun r = OnCard("A220 I5 D1 H5 T6", [&](Sound& s, platform::Machine& m) {
    // Before any DMA setup there is no position to look at, and the peek gives 0; the variable
    // starts at 1 to show that.
    before_any = s.GetLeftSample();
    s.DmaSetup(8192, 0, 1);
    // The first frame is one left byte and one right byte. No playback has been started, so the
    // position is still at the start of the buffer.
    m.memory().Write8(s.DmaBufferAddress(), 11);
    m.memory().Write8(s.DmaBufferAddress() + 1, 222);
    left = s.GetLeftSample();
    // This peek uses the position found for the left side, so both values come from the same
    // frame. Asking for the left side again looks the position up anew.
    right = s.GetRightSample();
    left_again = s.GetLeftSample();
  });
  EXPECT_EQ(before_any, 0);
  EXPECT_EQ(left, 11);
  EXPECT_EQ(right, 222);
  EXPECT_EQ(left_again, 11);
  // The count register is read for the first and the third peek only: low, then high.
  EXPECT_EQ(Select(r.trace, Kind::kIn, 0x03).size(), 4u);
}

}  // namespace
}  // namespace start_test
