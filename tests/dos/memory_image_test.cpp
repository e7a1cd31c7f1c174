// Memory images: FDh, segment, offset and length as little-endian words, then the bytes.
#include "dos_fixture.h"

namespace platform {
namespace {

// Saves stretches of emulated memory to files and loads them back, checking the exact bytes on
// both sides. A 7-byte header comes before the data, and a load uses its address unless the caller
// passes another.
class MemoryImageTest : public DriveTest {};

TEST_F(MemoryImageTest, AnImageHoldsTheMarkTheAddressTheLengthAndTheBytes) {
  for (int i = 0; i < 5; ++i) machine().Poke(0x2000, static_cast<uint16_t>(0x10 + i), static_cast<uint8_t>(0xA0 + i));
  dos().SaveMemory("clip.spr", 0x2000, 0x0010, 5);
  // The length 12 (7 of header, 5 of data) is given because the text holds zero bytes, which would
  // otherwise end it early.
  EXPECT_EQ(Read("CLIP.SPR"), std::string("\xFD\x00\x20\x10\x00\x05\x00\xA0\xA1\xA2\xA3\xA4", 12));
}

TEST_F(MemoryImageTest, AnImageLoadsWhereItWasSavedOrWhereItIsAsked) {
  Write("img.bin", std::string("\xFD\x00\x30\x04\x00\x03\x00\x11\x22\x33", 10));
  EXPECT_EQ(dos().LoadMemory("IMG.BIN", std::nullopt), 3);
  EXPECT_EQ(machine().Peek(0x3000, 4), 0x11);
  EXPECT_EQ(machine().Peek(0x3000, 6), 0x33);
  // The pair replaces segment and offset alike, so the first byte lands at 0, not at the saved
  // offset 4.
  dos().LoadMemory("img.bin", std::make_pair<uint16_t, uint16_t>(0x4000, 0));
  EXPECT_EQ(machine().Peek(0x4000, 0), 0x11);
  EXPECT_EQ(machine().Peek(0x4000, 2), 0x33);
  EXPECT_EQ(machine().Peek(0x4000, 3), 0x00);
}

TEST_F(MemoryImageTest, ACorruptImageIsRefusedAndWritesNothing) {
  struct Case {
    std::string bytes;
    int error;
  };
  // The last image is complete, so it fails by its address: FFFF:FFF0 is linear 10FFE0h.
  const Case cases[] = {
      {"", 54},
      {std::string("\xFD\x00\x30", 3), 54},
      {std::string("\xFC\x00\x30\x00\x00\x01\x00\x55", 8), 54},
      {std::string("\xFD\x00\x30\x00\x00\x09\x00\x55", 8), 54},  // fewer bytes than its length
      {std::string("\xFD\xFF\xFF\xF0\xFF\x02\x00\x55\x55", 9), 5},  // beyond the end of memory
  };
  for (const Case& c : cases) {
    Write("bad.img", c.bytes);
    EXPECT_EQ(ErrorOf([&] { dos().LoadMemory("bad.img", std::nullopt); }), c.error);
  }
  EXPECT_EQ(machine().Peek(0x3000, 0), 0);
  EXPECT_EQ(ErrorOf([&] { dos().LoadMemory("none.img", std::nullopt); }), 53);
}

TEST_F(MemoryImageTest, ImagesOfVideoMemoryGoThroughTheScreen) {
  machine().screen().SetMode(13);
  machine().screen().PSet(3, 0, 9);
  dos().SaveMemory("screen.img", 0xA000, 0, 8);
  EXPECT_EQ(Read("SCREEN.IMG").substr(7), std::string("\0\0\0\x09\0\0\0\0", 8));
  // Wipes the pixel, so that only the load can bring it back.
  machine().screen().Clear();
  dos().LoadMemory("screen.img", std::nullopt);
  EXPECT_EQ(machine().screen().Point(3, 0), 9);
}

}  // namespace
}  // namespace platform
