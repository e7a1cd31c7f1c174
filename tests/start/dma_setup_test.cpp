// Where the transfer lies: the whole buffer when it is inside one 64-KB page of physical
// memory, otherwise the half that is; and the time constants of the rates.
#include <gtest/gtest.h>

#include "card_run.h"
#include "platform/machine/machine.h"
#include "start/sound.h"
#include "wave_fixture.h"

namespace start {
namespace {

struct PlacementCase {
  const char* what;
  uint16_t arena_segment;  // where the transfer buffer is placed: the arena's start
  uint32_t start;          // the transfer's physical start
  uint16_t length;
};

TEST(DmaSetupTest, TransferStaysInsideOnePage) {
  const PlacementCase cases[] = {
      {"inside one page", 0x3A2F, 0x3A2F0, 8192},
      {"page ends 512 bytes in: the second half", 0x4FE0, 0x4FE00 + 4096, 4096},
      {"page ends 5120 bytes in: the first half", 0x4EC0, 0x4EC00, 4096},
      {"page ends exactly at the buffer's end: half", 0x4E00, 0x4E000, 4096},
  };
  for (const PlacementCase& c : cases) {
    platform::MachineSettings settings;
    settings.arena_start_segment = c.arena_segment;
    platform::Machine machine(settings);
    Sound sound(machine);
    ASSERT_EQ(sound.DmaBufferAddress(), c.arena_segment * 16u) << c.what;
    for (const int16_t channel : {1, 5}) {
      EXPECT_EQ(sound.DmaSetup(8192, 0, channel), c.length) << c.what;
      const PlaybackState& s = sound.state();
      const platform::FarPointer start{s.buffer_segment, s.buffer_offset};
      EXPECT_EQ(start.linear(), c.start) << c.what;
      EXPECT_EQ(s.transfer_length, c.length) << c.what;
      EXPECT_EQ(s.block_size, c.length / 2) << c.what;
      EXPECT_EQ(s.dma_channel, channel);
      // The transfer never crosses a page.
      EXPECT_EQ(c.start >> 16, (c.start + c.length - 1) >> 16) << c.what;
    }
  }
}

TEST(DmaSetupTest, PortsOfEachChannel) {
  struct Case {
    int channel;
    DmaPorts ports;
  };
  const Case cases[] = {
      {0, {0x00, 0x01, 0x0A, 0x0B, 0x0C, 0x87}}, {1, {0x02, 0x03, 0x0A, 0x0B, 0x0C, 0x83}},
      {2, {0x04, 0x05, 0x0A, 0x0B, 0x0C, 0x81}}, {3, {0x06, 0x07, 0x0A, 0x0B, 0x0C, 0x82}},
      {4, {0xC0, 0xC2, 0xD4, 0xD6, 0xD8, 0x8F}}, {5, {0xC4, 0xC6, 0xD4, 0xD6, 0xD8, 0x8B}},
      {6, {0xC8, 0xCA, 0xD4, 0xD6, 0xD8, 0x89}}, {7, {0xCC, 0xCE, 0xD4, 0xD6, 0xD8, 0x8A}},
  };
  for (const Case& c : cases) {
    const DmaPorts p = DmaPortsOf(c.channel);
    EXPECT_EQ(p.address, c.ports.address) << c.channel;
    EXPECT_EQ(p.count, c.ports.count) << c.channel;
    EXPECT_EQ(p.single_mask, c.ports.single_mask) << c.channel;
    EXPECT_EQ(p.mode, c.ports.mode) << c.channel;
    EXPECT_EQ(p.clear_flip_flop, c.ports.clear_flip_flop) << c.channel;
    EXPECT_EQ(p.page, c.ports.page) << c.channel;
  }
}

// A whole sound played from a buffer that a page boundary cuts: blocks of 2048 bytes from
// the half that lies in one page, every byte in its place.
TEST(DmaSetupTest, SoundPlaysFromTheHalfThatLiesInOnePage) {
  struct Case {
    const char* what;
    uint16_t arena_segment;
    uint32_t start;
  };
  const Case cases[] = {{"FE00h", 0x4FE0, 0x4FE00 + 4096}, {"EC00h", 0x4EC0, 0x4EC00}};
  for (const Case& c : cases) {
    for (const int16_t bits : {8, 16}) {
      start_test::CardMachine card("A220 I5 D1 H5 T6", c.arena_segment);
      start_test::WaveFixture w;
      w.bits = bits;
      w.channels = 2;
      w.rate = 22050;
      w.data = start_test::Samples(20000);
      card.WriteFile("START.WAV", w.Bytes());
      platform::Machine& m = card.machine();
      Sound sound(m);
      std::string name = "start.wav";
      int32_t rate = -1;
      sound.PlayWav(name, rate);
      m.keyboard().WaitForKeyUntil(m.clock().now_us() + 2'000'000);
      sound.StopSound();
      EXPECT_EQ(sound.state().block_size, 2048) << c.what;
      EXPECT_TRUE(card.Stream() == w.data) << c.what << ", " << bits << " bits: " << card.Stream().size() << " bytes";
      const auto trace = card.Trace();
      EXPECT_EQ(start_test::Select(trace, start_test::TraceEvent::Kind::kRaise).size(), 10u) << c.what;
      // The start address and the page as the controller takes them.
      const uint32_t address = bits == 16 ? c.start / 2 : c.start;
      const uint16_t address_port = bits == 16 ? 0xC4 : 0x02;
      const uint16_t page_port = bits == 16 ? 0x8B : 0x83;
      EXPECT_EQ(start_test::Written(trace, address_port),
                (std::vector<uint8_t>{static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)}))
          << c.what;
      EXPECT_EQ(start_test::Written(trace, page_port), (std::vector<uint8_t>{static_cast<uint8_t>(c.start >> 16)}))
          << c.what;
    }
  }
}

TEST(TimeConstantTest, RateAndChannelsGiveTheByte) {
  struct Case {
    int32_t rate;
    int16_t channels;
    int16_t constant;
  };
  const Case cases[] = {
      {8000, 1, 131}, {8000, 2, 194}, {22050, 1, 211}, {11025, 1, 166},
      {22050, 2, 234}, {44100, 1, 234}, {4000, 1, 6}, {1000000, 1, 255},
  };
  platform::Machine machine{platform::MachineSettings{}};
  Sound sound(machine);
  for (const Case& c : cases) {
    WavHeader h;
    h.sample_rate = c.rate;
    h.channels = c.channels;
    sound.SetupPlayback(5, h, 1, 0, 8);
    EXPECT_EQ(sound.TimeConstant(), c.constant) << c.rate << " Hz, " << c.channels << " channels";
  }
}

}  // namespace
}  // namespace start
