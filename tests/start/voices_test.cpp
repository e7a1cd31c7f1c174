// Voices in extended memory: the XMS driver's sizes, a wave file's samples copied into a
// block, and the averages mixed into the half of the transfer refilled last.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "card_run.h"
#include "start/sound.h"
#include "wave_fixture.h"

namespace start_test {
namespace {

using start::Sound;
using start::WavHeader;

// The card has both an 8-bit and a 16-bit DMA channel, as MixOnce uses channel 1 or 5 by the
// file's sample size.
constexpr const char* kCard = "A220 I5 D1 H5 T6";

void OnCard(const std::function<void(Sound&, platform::Machine&)>& body, uint32_t xms_kb = 16384,
            CardRunner* runner = nullptr) {
  CardRunner own;
  CardRunner& r = runner != nullptr ? *runner : own;
  const CardRun run = r.Run(kCard, kCard, "", [&](platform::Machine& machine) {
    Sound sound(machine);
    body(sound, machine);
  }, xms_kb);
  // A run that ends in an error fails here, which is the only check for calls that return nothing.
  EXPECT_EQ(run.run.exit_code, 0) << run.run.message;
}

TEST(XmsTest, FreeMemoryComesInWholePiecesOf64Kb) {
  int32_t free_bytes = 0;
  int16_t present = 0;
  OnCard([&](Sound& s, platform::Machine&) {
    present = s.XmsInit();
    free_bytes = s.XmsFreeBytes();
  }, 3000);
  EXPECT_EQ(present, -1);
  // 3000 KB hold 46 whole pieces of 64 KB (2944 KB), and the 56 KB left over are not counted.
  EXPECT_EQ(free_bytes, 46 * 65536);
}

TEST(XmsTest, AllocationAsksForOneKilobyteMoreThanTheWholeOnes) {
  // 20000 bytes ask for 20 KB, 20480 for 21 KB: with 20 KB only the first fits.
  uint16_t small = 0, large = 0;
  OnCard([&](Sound& s, platform::Machine&) {
    // The larger request comes first because it must fail and leave all 20 KB free: 20480 / 1024 +
    // 1 = 21 KB is too much, while 20000 / 1024 + 1 = 20 KB just fits.
    large = s.XmsAlloc(20480);
    small = s.XmsAlloc(20000);
  }, 20);
  EXPECT_EQ(large, 0);
  EXPECT_NE(small, 0);
  uint16_t both = 0;
  OnCard([&](Sound& s, platform::Machine&) {
    const uint16_t first = s.XmsAlloc(20480);
    // With 21 KB the request refused above succeeds, and XmsFree answers 1 for a block it
    // released.
    both = first != 0 && s.XmsFree(first) == 1 ? 1 : 0;
  }, 21);
  EXPECT_EQ(both, 1);
}

TEST(XmsTest, WithoutADriverEveryRoutineDoesNothing) {
  // Each result starts at 1, so the zeros expected below must come from the calls.
  int16_t present = 1;
  uint16_t handle = 1;
  int32_t free_bytes = 1;
  OnCard([&](Sound& s, platform::Machine&) {
    present = s.XmsInit();
    handle = s.XmsAlloc(1000);
    free_bytes = s.XmsFreeBytes();
    // The handle names no block. The call has to return without touching anything it needs a
    // driver for, and the run must still end normally.
    s.XmsPut(1, 0x3000, 0, 16, 0);
  }, 0);
  EXPECT_EQ(present, 0);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(free_bytes, 0);
}

TEST(LoadVoiceTest, DataChunkAtTheEndOfItsFileFillsABlockSizedForIt) {
  // The same runner is handed to OnCard below, so that the run finds VOICE.WAV on its drive.
  CardRunner runner;
  WaveFixture w;
  w.data = Samples(50000, 9);
  runner.WriteFile("VOICE.WAV", w.Bytes());
  std::string copied;
  start::MixVoiceEntry entry;
  OnCard([&](Sound& s, platform::Machine& m) {
    int16_t handle = static_cast<int16_t>(s.XmsAlloc(50000));
    ASSERT_NE(handle, 0);
    int16_t voice = 3;
    std::string name = "voice.wav";
    s.LoadVoice(voice, handle, name);
    entry = s.mix_voice();
    // Read it back in pieces through conventional memory.
    const platform::int21::Result block = platform::int21::Allocate(m.cpu(), 0x1000);
    // Five pieces of 10000 bytes cover the voice. The block of 0x1000 paragraphs is 65536 bytes,
    // so a piece fits, and `at` is the offset in extended memory.
    for (int32_t at = 0; at < 50000; at += 10000) {
      s.XmsGet(static_cast<uint16_t>(handle), block.ax, 0, 10000, at);
      std::string piece(10000, '\0');
      m.memory().ReadBlock(platform::FarPointer{block.ax, 0}.linear(),
                           std::span(reinterpret_cast<uint8_t*>(piece.data()), piece.size()));
      copied += piece;
    }
  }, 16384, &runner);
  EXPECT_EQ(copied, w.data);
  EXPECT_EQ(entry.voice, 3);
  EXPECT_EQ(entry.active, 1);
  EXPECT_EQ(entry.length, 50000u);
  EXPECT_EQ(entry.bits, 8);
  EXPECT_EQ(entry.channels, 1);
  EXPECT_EQ(entry.position, 0u);
}

// A transfer set up with its second half holding `half` and a voice holding `voice`,
// mixed once; the half afterwards.
std::string MixOnce(const WavHeader& file, int16_t voice_bits, int16_t voice_channels, const std::string& half,
                    const std::string& voice) {
  std::string out;
  OnCard([&](Sound& s, platform::Machine& m) {
    // The channel is set up before playback, and 16-bit files need channel 5.
    s.DmaSetup(8192, 0, file.bits_per_sample == 16 ? 5 : 1);
    s.SetupPlayback(5, file, 4, 0, file.bits_per_sample);
    // Right after the setup MixVoice works on the second half, which begins 4096 bytes into the
    // 8192-byte transfer. It is filled after SetupPlayback so that the setup cannot change it.
    const uint32_t second_half = s.DmaBufferAddress() + 4096;
    m.memory().WriteBlock(second_half, std::span(reinterpret_cast<const uint8_t*>(half.data()), half.size()));
    const uint16_t handle = s.XmsAlloc(8192);
    const platform::int21::Result block = platform::int21::Allocate(m.cpu(), 0x200);
    // The voice, and bytes after it that must not be mixed.
    std::string held = voice + std::string(8192 - voice.size(), '\x7F');
    // Extended memory is reached by copying from conventional memory, so the voice first goes into
    // a DOS block of 0x200 paragraphs, exactly 8192 bytes.
    m.memory().WriteBlock(platform::FarPointer{block.ax, 0}.linear(),
                          std::span(reinterpret_cast<const uint8_t*>(held.data()), held.size()));
    s.XmsPut(handle, block.ax, 0, 8192, 0);
    // The length given is the voice's own and not the 8192 bytes stored, so it alone tells
    // MixVoice where to stop.
    s.SetMixVoice(0, handle, static_cast<int32_t>(voice.size()), voice_bits, voice_channels, 1);
    s.MixVoice();
    out.assign(4096, '\0');
    m.memory().ReadBlock(second_half, std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()));
  });
  return out;
}

WavHeader FileOf(int16_t bits, int16_t channels) {
  WavHeader h;
  h.bits_per_sample = bits;
  h.channels = channels;
  h.sample_rate = 8000;
  return h;
}

TEST(MixVoiceTest, EightBitBytesAreAveraged) {
  // The sum 300 does not fit in a byte, and the samples are unsigned: (200 + 100) / 2 = 150, where
  // signed bytes would give (-56 + 100) / 2 = 22.
  const std::string mixed = MixOnce(FileOf(8, 1), 8, 1, std::string(4096, static_cast<char>(200)),
                                    std::string(4096, static_cast<char>(100)));
  EXPECT_EQ(mixed, std::string(4096, static_cast<char>(150)));
}

TEST(MixVoiceTest, SixteenBitSamplesAverageRoundingDown) {
  std::string half, voice;
  for (int i = 0; i < 2048; ++i) {
    half += Le16(0x8000);   // -32768
    voice += Le16(0x7FFF);  // 32767
  }
  const std::string mixed = MixOnce(FileOf(16, 1), 16, 1, half, voice);
  // The sum is -1, and half of it rounded down is -1 (0xFFFF); rounding towards zero would give 0.
  EXPECT_EQ(test_support::ReadLe16(mixed, 0), 0xFFFF) << "-1";
  EXPECT_EQ(test_support::ReadLe16(mixed, 4094), 0xFFFF);
}

TEST(MixVoiceTest, MonoVoiceGoesIntoBothSidesOfAStereoFile) {
  std::string half(4096, '\0');
  std::string voice;
  // 1024 mono samples match the 1024 stereo frames of four bytes in the half. Sample n is 2n, and
  // averaged with silence it must come out as n on both sides.
  for (int i = 0; i < 1024; ++i) voice += Le16(static_cast<uint16_t>(2 * i));
  const std::string mixed = MixOnce(FileOf(16, 2), 16, 1, half, voice);
  for (int n : {0, 1, 500, 1023}) {
    EXPECT_EQ(test_support::ReadLe16(mixed, 4 * n), n) << n;
    EXPECT_EQ(test_support::ReadLe16(mixed, 4 * n + 2), n) << n;
  }
}

TEST(MixVoiceTest, NothingBeyondTheVoiceIsMixed) {
  const std::string mixed = MixOnce(FileOf(8, 1), 8, 1, std::string(4096, static_cast<char>(200)),
                                    std::string(100, static_cast<char>(100)));
  // If the 0x7F bytes behind the voice were mixed too, the rest would become (200 + 127) / 2 = 163
  // instead of staying 200.
  EXPECT_EQ(mixed.substr(0, 100), std::string(100, static_cast<char>(150)));
  EXPECT_EQ(mixed.substr(100), std::string(3996, static_cast<char>(200)));
}

}  // namespace
}  // namespace start_test
