// The sound card's mixer at its index and data ports: the registers that the player's
// volume controls read and write, on the older stereo mixer and the 16-bit card's, the
// stereo switch, the reset register, and no mixer at all on the mono cards.
#include "platform/devices/card_mixer.h"

#include <gtest/gtest.h>

#include "tests/devices/card_machine.h"

namespace platform::testing {
namespace {

uint8_t ReadRegister(CardMachine& c, uint8_t index) {
  c.m.Out(c.Port(4), index);
  return c.m.In(c.Port(5));
}

void WriteRegister(CardMachine& c, uint8_t index, uint8_t value) {
  c.m.Out(c.Port(4), index);
  c.m.Out(c.Port(5), value);
}

TEST(CardMixerTest, TheOlderMixerKeepsBothNibblesOfItsVolumesAsThePlayerSetsThem) {
  for (const char* letters : {"A220 I5 D1 T2", "A220 I5 D1 T4"}) {
    CardMachine c(letters);
    EXPECT_EQ(ReadRegister(c, 0x04), 0x99) << letters;
    EXPECT_EQ(ReadRegister(c, 0x22), 0x99) << letters;
    // The player's own example: voice 9Ah is left 9, right 10; SetVoiceLeft(5) writes
    // 5Ah, SetVoiceRight(3) then 53h.
    WriteRegister(c, 0x04, 0x9A);
    EXPECT_EQ(ReadRegister(c, 0x04) >> 4, 9) << letters;
    EXPECT_EQ(ReadRegister(c, 0x04) & 0x0F, 10) << letters;
    WriteRegister(c, 0x04, static_cast<uint8_t>((5 << 4) | (ReadRegister(c, 0x04) & 0x0F)));
    EXPECT_EQ(ReadRegister(c, 0x04), 0x5A) << letters;
    WriteRegister(c, 0x04, static_cast<uint8_t>((ReadRegister(c, 0x04) & 0xF0) | 3));
    EXPECT_EQ(ReadRegister(c, 0x04), 0x53) << letters;
    WriteRegister(c, 0x22, 0xF0);
    EXPECT_EQ(ReadRegister(c, 0x22), 0xF0) << letters;
    // Registers of the 16-bit card are plain storage here.
    WriteRegister(c, 0x30, 0xFF);
    EXPECT_EQ(ReadRegister(c, 0x30), 0xFF) << letters;
    // A write to register 0 resets the mixer.
    WriteRegister(c, 0x00, 0x00);
    EXPECT_EQ(ReadRegister(c, 0x04), 0x99) << letters;
    EXPECT_EQ(ReadRegister(c, 0x22), 0x99) << letters;
  }
}

TEST(CardMixerTest, TheSixteenBitMixerHoldsFiveBitVolumesAndMapsTheOlderRegistersOntoThem) {
  CardMachine c("A220 I5 D1 H5 T6");
  for (uint8_t r = 0x30; r <= 0x33; ++r) EXPECT_EQ(ReadRegister(c, r), 0xC0) << static_cast<int>(r);
  // SetMasterLeft(31) writes F8h; GetMasterLeft then reads 31. The low bits are not kept.
  WriteRegister(c, 0x30, 31 << 3);
  EXPECT_EQ(ReadRegister(c, 0x30) >> 3, 31);
  WriteRegister(c, 0x33, 0xFF);
  EXPECT_EQ(ReadRegister(c, 0x33), 0xF8);
  // The older voice register sets the voice pair, and reads back from it.
  WriteRegister(c, 0x04, 0x9A);
  EXPECT_EQ(ReadRegister(c, 0x32), 0x98);
  EXPECT_EQ(ReadRegister(c, 0x33), 0xA8);
  EXPECT_EQ(ReadRegister(c, 0x04), 0x9A);
  WriteRegister(c, 0x31, 0x48);
  EXPECT_EQ(ReadRegister(c, 0x22) & 0x0F, 0x4);
  WriteRegister(c, 0x00, 0x00);
  EXPECT_EQ(ReadRegister(c, 0x32), 0xC0);
}

TEST(CardMixerTest, OnlyTheOlderMixerHasTheStereoSwitch) {
  CardMixer older(false);
  CardMixer sixteen(true);
  for (CardMixer* mixer : {&older, &sixteen}) {
    mixer->SelectRegister(0x0E);
    mixer->Write(0x02);
    EXPECT_EQ(mixer->Read(), 0x02);
  }
  EXPECT_TRUE(older.stereo());
  EXPECT_FALSE(sixteen.stereo());
  older.Write(0x00);
  EXPECT_FALSE(older.stereo());
}

TEST(CardMixerTest, TheMonoCardsHaveNoMixer) {
  for (const char* letters : {"A220 I5 D1 T1", "A220 I5 D1 T3"}) {
    CardMachine c(letters);
    WriteRegister(c, 0x22, 0x12);
    EXPECT_EQ(ReadRegister(c, 0x22), 0xFF) << letters;
    EXPECT_EQ(ReadRegister(c, 0x04), 0xFF) << letters;
    EXPECT_EQ(c.m.In(c.Port(4)), 0xFF) << letters;
  }
}

TEST(CardMixerTest, TheGainsAreMasterTimesVoiceOnEachSide) {
  struct Case {
    bool sixteen_bit;
    uint8_t master_register;
    uint8_t master;
    uint8_t voice_register;
    uint8_t voice;
    double left;
    double right;
  };
  const Case kCases[] = {
      {false, 0x22, 0xFF, 0x04, 0xFF, 1.0, 1.0},
      {false, 0x22, 0xF0, 0x04, 0xFF, 1.0, 0.0},
      {false, 0x22, 0xFF, 0x04, 0x5A, 5 / 15.0, 10 / 15.0},
      {true, 0x30, 0xF8, 0x32, 0xF8, 1.0, 24 / 31.0 * 24 / 31.0},
      {true, 0x30, 0x00, 0x32, 0xF8, 0.0, 24 / 31.0 * 24 / 31.0},
  };
  for (const Case& k : kCases) {
    CardMixer mixer(k.sixteen_bit);
    mixer.SelectRegister(k.master_register);
    mixer.Write(k.master);
    mixer.SelectRegister(k.voice_register);
    mixer.Write(k.voice);
    EXPECT_DOUBLE_EQ(mixer.left_gain(), k.left);
    EXPECT_DOUBLE_EQ(mixer.right_gain(), k.right);
  }
}

}  // namespace
}  // namespace platform::testing
