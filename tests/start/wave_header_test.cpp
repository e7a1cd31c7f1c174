// Where the player finds a wave file's samples: the header read in one piece, a "fact"
// chunk passed over, the search for "data", and the files it will not play.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/machine/machine.h"
#include "start/wave_header.h"
#include "support/bytes.h"
#include "support/temp_folder.h"
#include "wave_fixture.h"

namespace start {
namespace {

using start_test::Samples;
using start_test::WaveFixture;

class WaveHeaderTest : public ::testing::Test {
 protected:
  // The type defaults to 4, the one that takes 16-bit samples, so a refusal in the other tests
  // comes from the file and not from the card. The file is written in upper case and asked for in
  // lower case, as DOS names ignore case.
  std::optional<WaveStart> Read(const std::string& bytes, int16_t dsp_type = 4) {
    drive.WriteFile("START.WAV", bytes);
    return ReadWaveStart(machine.dos(), "start.wav", dsp_type);
  }

  // The folder must be declared before the machine, whose settings read its path while the members
  // are being built. It also outlives the machine, since members are destroyed in reverse order.
  test_support::TempFolder drive{"start_wave"};
  platform::Machine machine{[this] {
    platform::MachineSettings s;
    s.drive = drive.path();
    return s;
  }()};
};

TEST_F(WaveHeaderTest, PlainHeaderHasItsDataAtByte44) {
  WaveFixture w;
  w.channels = 2;
  w.rate = 22050;
  w.data = Samples(1000);
  const auto found = Read(w.Bytes());
  ASSERT_TRUE(found);
  // The samples follow 12 bytes of RIFF head, 8 + 16 of the format chunk and 8 of the data chunk's
  // head: 44 in all.
  EXPECT_EQ(found->data_start, 44);
  EXPECT_EQ(found->header.chunk_size, 1000);
  EXPECT_EQ(found->header.channels, 2);
  EXPECT_EQ(found->header.sample_rate, 22050);
  EXPECT_EQ(found->header.bits_per_sample, 8);
  EXPECT_EQ(found->header.block_align, 2);
}

TEST_F(WaveHeaderTest, FactChunkIsPassedOver) {
  WaveFixture w;
  // The length is given because the body holds zero bytes, at which a plain C string would end.
  w.fact = std::string("\x10\x27\x00\x00", 4);
  w.data = Samples(500);
  const std::string bytes = w.Bytes();
  const auto found = Read(bytes);
  ASSERT_TRUE(found);
  // The fact chunk adds 8 bytes of head and 4 of body to the usual 44. The data size then stands
  // in the four bytes before the samples, at 52.
  EXPECT_EQ(found->data_start, 56);
  EXPECT_EQ(found->header.chunk_size, static_cast<int32_t>(test_support::ReadLe32(bytes, 52)));
}

TEST_F(WaveHeaderTest, LongerFormatChunkIsFoundBySearch) {
  WaveFixture w;
  // Two more bytes in the format chunk move everything after it, so the samples begin at 46 and
  // the fixed layout no longer fits.
  w.format_size = 18;
  w.data = Samples(300);
  const auto found = Read(w.Bytes());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data_start, 46);
  EXPECT_EQ(found->header.chunk_size, 300);
}

TEST_F(WaveHeaderTest, DataSizeBeyondTheFileIsCutToIt) {
  WaveFixture w;
  w.data = Samples(700);
  w.data_size = 100000;
  const auto found = Read(w.Bytes());
  ASSERT_TRUE(found);
  // The file is 744 bytes long, and 744 - 44 leaves 700 of the 100000 claimed.
  EXPECT_EQ(found->header.chunk_size, 700);
  // Bytes after the data belong to the file and count.
  w.after = "LIST" + test_support::Le32(4) + "abcd";
  const auto longer = Read(w.Bytes());
  ASSERT_TRUE(longer);
  // The LIST chunk adds 4 bytes of name, 4 of size and 4 of body, so 712 bytes now lie between the
  // start of the data and the end of the file.
  EXPECT_EQ(longer->header.chunk_size, 712);
}

TEST_F(WaveHeaderTest, SixteenBitSamplesNeedACardOfTypeFour) {
  WaveFixture w;
  w.bits = 16;
  w.data = Samples(400);
  // Type 0, which stands for no known card here, is refused like the 8-bit types.
  for (int16_t type : {0, 1, 2, 3}) EXPECT_FALSE(Read(w.Bytes(), type)) << type;
  EXPECT_TRUE(Read(w.Bytes(), 4));
}

TEST_F(WaveHeaderTest, FilesThatCannotBePlayedAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  WaveFixture twelve_bits;
  twelve_bits.bits = 12;
  WaveFixture no_data;
  no_data.data_chunk = false;
  no_data.data = Samples(400);
  WaveFixture negative;
  negative.data = Samples(10);
  negative.data_size = -5;
  WaveFixture negative_fact;
  negative_fact.fact = "abcd";
  negative_fact.fact_size = -8;
  negative_fact.data = Samples(10);
  WaveFixture huge_fact;
  huge_fact.fact = "abcd";
  // The size is positive but so near the 32-bit limit that adding the chunk's place passes it:
  // 0x7FFFFFF0 + 44 = 0x8000001C, negative as a signed number.
  huge_fact.fact_size = 0x7FFFFFF0;
  huge_fact.data = Samples(10);
  WaveFixture fact_to_the_end;
  fact_to_the_end.fact = "abcd";
  // The fact body starts at byte 44, so a size of 8 puts the next head at 52 to 60, while the file
  // has 58 bytes.
  fact_to_the_end.fact_size = 8;  // the next chunk's head would end 2 bytes past the file
  fact_to_the_end.data = "xy";
  const Case cases[] = {
      {"samples of 12 bits", twelve_bits.Bytes()},
      {"no data chunk", no_data.Bytes()},
      {"a negative data size", negative.Bytes()},
      {"a negative fact size", negative_fact.Bytes()},
      {"a fact size beyond the file", huge_fact.Bytes()},
      {"a fact chunk reaching the end", fact_to_the_end.Bytes()},
      {"a file shorter than a header", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
  };
  for (const Case& c : cases) EXPECT_FALSE(Read(c.bytes)) << c.what;
}

TEST_F(WaveHeaderTest, MissingFileIsNotCreatedAndEmptyFileStays) {
  // This comes first, while the folder is still empty. Looking for a file must not leave a new one
  // behind.
  EXPECT_FALSE(ReadWaveStart(machine.dos(), "start.wav", 4));
  EXPECT_FALSE(drive.Exists("START.WAV"));
  // Read writes an empty file before looking at it. It is refused, yet must still be there
  // afterwards with nothing added.
  EXPECT_FALSE(Read(""));
  EXPECT_TRUE(drive.Exists("START.WAV"));
  EXPECT_EQ(drive.ReadFile("START.WAV"), "");
  EXPECT_FALSE(ReadWaveStart(machine.dos(), "", 4));
}

TEST_F(WaveHeaderTest, ReadOnlyFileIsRead) {
  WaveFixture w;
  w.data = Samples(100);
  drive.WriteFile("START.WAV", w.Bytes());
  // Without write permission an attempt to open the file for writing as well could fail, so the
  // header has to be readable with reading alone.
  std::filesystem::permissions(drive / "START.WAV", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  const auto found = ReadWaveStart(machine.dos(), "start.wav", 4);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->header.chunk_size, 100);
  // Channel 1 is free again only if the reader closed the file it opened.
  EXPECT_EQ(machine.dos().FreeChannel(), 1) << "the file is closed again";
}

}  // namespace
}  // namespace start
