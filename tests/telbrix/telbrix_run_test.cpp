// telbrix as a user runs it on the headless machine: pictures written by the tests into
// the drive, the names typed, what the screen shows and what the clip file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/run.h"
#include "platform/machine/clock.h"
#include "platform/machine/memory.h"
#include "platform/video/screen.h"
#include "support/screen_reading.h"
#include "support/temp_folder.h"
#include "telbrix/bmp_fixture.h"
#include "telbrix/telbrix.h"

namespace telbrix {
namespace {

namespace fs = std::filesystem;
using platform::colour::kWhite;

using testing::BmpFixture;

// A new Telbrix is built on the machine for each run, so between two runs of one test nothing but
// the files in the drive carries over.
void Entry(platform::Machine& machine) {
  Telbrix program(machine);
  program.ConverterMain();
}

using test_support::ReadHostFile;
using test_support::WriteHostFile;

// The colour the picture Pattern(100, 50) leaves at a screen pixel: drawn at x 2 to 101,
// y 1 to 50, colour 15 around it.
int PictureColour(int x, int y) {
  // Taking off 2 and 1 turns the screen place back into the picture's column and row. The
  // bottom-right pixel (101, 50) gives (99 + 49) % 16 = 4.
  if (x >= 2 && x <= 101 && y >= 1 && y <= 50) return ((x - 2) + (y - 1)) % 16;
  return kWhite;
}

// The second clip: columns 1 to 31 of the first (the picture's columns 1 to 31) and one
// column of colour 15.
int SecondClipColour(int x, int y) { return x < 31 ? PictureColour(x + 1, y) : kWhite; }

// The mode-12 image block of 32 x 33 pixels: width 32 and height 33 as words, then each
// row's four planes of 4 bytes, leftmost pixel in the high bit.
std::string ExpectedBlock(const std::function<int(int, int)>& colour) {
  // The finished string is 4 bytes of size and 33 rows of 4 planes of 4 bytes, 532 in all, which
  // the clip test asserts before it compares.
  std::string out;
  testing::AppendLe16(out, 32);
  testing::AppendLe16(out, 33);
  for (int y = 0; y < 33; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < 4; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          // Bit `plane` of the colour goes to the pixel's place in that plane's byte. Colour 5 at
          // x 9 sets 0x40 in byte 1 of planes 0 and 2 and leaves planes 1 and 3 clear.
          if ((colour(8 * b + bit, y) >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> bit);
        }
        out.push_back(static_cast<char>(byte));
      }
    }
  }
  return out;
}

// Each test gets its own temporary folder with the drive as a folder inside it. A test writes its
// pictures to the drive, plays a script through Run and then reads the result or the drive's
// files.
class TelbrixRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.MakeFolder("DRIVE"); }

  fs::path drive() const { return dir / "DRIVE"; }

  // The exit code tells how far the program came. Tests whose script runs out while a prompt is
  // waiting expect 125, and tests where the program ends by itself expect 0.
  platform::host::RunResult Run(const std::string& script) {
    platform::host::HostOptions options;
    options.headless = true;
    options.script_text = script;
    options.drive = drive().string();
    options.max_seconds = 600;
    options.keep_transcript = true;
    return platform::host::RunHeadless(options, {"telbrix", "TELBRIX"}, Entry);
  }

  // Gives the colour index at a point of the last frame, not its RGB value; the palette is
  // compared separately through last_frame.rgb.
  static int Pixel(const platform::host::RunResult& r, int x, int y) {
    return test_support::PixelAt(r.last_frame, x, y);
  }

  // The first row of the text grid as shown when the program ended.
  static std::string FirstRow(const platform::host::RunResult& r) { return test_support::TextRow(r.screen_text, 1); }

  // This folder lies one level above the drive, so the clip name tests can look here for a file
  // that got out of it.
  test_support::TempFolder dir{"telbrix_run"};
};

TEST_F(TelbrixRunTest, PictureIsShownTwoPixelsRightAndOneDownInItsOwnPalette) {
  const BmpFixture picture = BmpFixture::Pattern(100, 50);
  WriteHostFile(drive() / "PIC.BMP", picture.Bytes());
  // The script ends at the clip's name prompt: the picture is on the screen.
  const auto r = Run("idle\ntype PIC.BMP\nkey Enter\nidle\n");
  ASSERT_EQ(r.exit_code, 125) << r.message;
  // The size is asserted before the loops, which read pixels across 640 columns and down to row
  // 199.
  ASSERT_EQ(r.last_frame.width, 640);
  ASSERT_EQ(r.last_frame.height, 480);
  EXPECT_NE(r.transcript.find("PIC.BMP"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("Enter BMP >"), std::string::npos) << r.transcript;
  // The typed name must follow the prompt directly, with no question mark added after it.
  EXPECT_EQ(r.transcript.find("Enter BMP >?"), std::string::npos) << r.transcript;
  // Mismatches are counted and checked once, so a wrong picture gives one failure instead of up to
  // 128000.
  int wrong = 0;
  // The rows stop at 199 because the prompt on text row 15 starts at y 224 and would count as
  // wrong pixels.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) wrong += Pixel(r, x, y) != PictureColour(x, y);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Pixel(r, 2, 50), 1);   // the picture's bottom-left pixel: (0 + 49) % 16
  EXPECT_EQ(Pixel(r, 101, 1), 3);  // its top-right pixel: (99 + 0) % 16
  // Every attribute shows the picture's colour, 15 (the fill) included.
  platform::Clock clock;
  platform::Memory memory;
  // The expected RGB values come from a second screen given the fixture's palette, so the test
  // need not repeat how the platform turns palette values into RGB.
  platform::Screen reference(clock, memory);
  reference.SetMode(12);
  for (int e = 0; e < 16; ++e) reference.SetPalette(e, testing::VgaValue(picture.palette[static_cast<size_t>(e)]));
  const platform::Frame expected = reference.Render();
  for (int e = 0; e < 16; ++e) EXPECT_EQ(r.last_frame.rgb[static_cast<size_t>(e)], expected.rgb[static_cast<size_t>(e)]) << e;
  // The prompt for the clip stands at row 15, below the block.
  const std::string row15 = test_support::TextRow(r.screen_text, 15);
  // Searching backwards from position 0 can match at the start alone, so this asks whether the row
  // begins with the prompt.
  EXPECT_EQ(row15.rfind("Saved Filename >", 0), 0u) << r.screen_text;
}

TEST_F(TelbrixRunTest, ClipFileHoldsTheSecondBlockOnePixelRight) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(100, 50).Bytes());
  // Both names are typed in lower case, while the picture was written and the clip is read back in
  // upper case. The last key lets the program end, hence exit code 0 below.
  const auto r = Run("idle\ntype pic.bmp\nkey Enter\nidle\ntype clip.dat\nkey Enter\nidle\nkey Space\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const std::string clip = ReadHostFile(drive() / "CLIP.DAT");
  ASSERT_EQ(clip.size(), 1007u);
  // The last two header bytes, E8 03, are 1000 with the low byte first: the 532 bytes of the block
  // and the 468 zeros checked below. The length 7 is passed because the literal holds zero bytes
  // and would otherwise stop at the first one.
  EXPECT_EQ(clip.substr(0, 7), std::string("\xFD\x00\x20\x00\x00\xE8\x03", 7));
  const std::string block = ExpectedBlock(SecondClipColour);
  ASSERT_EQ(block.size(), 532u);
  EXPECT_EQ(clip.substr(7, 532), block);
  EXPECT_EQ(clip.substr(7 + 532), std::string(468, '\0'));
  // The final screen: the second clip at the top left on colour 15.
  int wrong = 0;
  for (int y = 0; y < 100; ++y) {
    // Inside 32 x 33 the screen must match the saved block's colours; outside it no trace of the
    // larger picture may remain.
    for (int x = 0; x < 200; ++x) wrong += Pixel(r, x, y) != (x < 32 && y < 33 ? SecondClipColour(x, y) : kWhite);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TelbrixRunTest, ClipSavedUnderThePictureNameReplacesThePicture) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(100, 50).Bytes());
  // The same name answers both prompts, so the picture must be read and closed before the clip is
  // written over it.
  const auto r = Run("idle\ntype PIC.BMP\nkey Enter\nidle\ntype PIC.BMP\nkey Enter\nidle\nkey Space\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  const std::string clip = ReadHostFile(drive() / "PIC.BMP");
  // The exact size also shows that nothing of the picture's longer file is left behind the clip.
  ASSERT_EQ(clip.size(), 1007u);
  EXPECT_EQ(clip.substr(7, 532), ExpectedBlock(SecondClipColour));
}

TEST_F(TelbrixRunTest, OddWidthLosesItsLastPixel) {
  BmpFixture picture = BmpFixture::Pattern(101, 4);
  WriteHostFile(drive() / "ODD.BMP", picture.Bytes());
  const auto r = Run("idle\ntype ODD.BMP\nkey Enter\nidle\n");
  ASSERT_EQ(r.exit_code, 125) << r.message;
  for (int x = 2; x <= 101; ++x) EXPECT_EQ(Pixel(r, x, 4), (x - 2 + 3) % 16) << x;
  // Column 100 would land at x 102 with colour (100 + 3) % 16 = 7 here and 100 % 16 = 4 at y 1.
  // Neither is 15, so white proves that it was not drawn.
  EXPECT_EQ(Pixel(r, 102, 4), kWhite);
  EXPECT_EQ(Pixel(r, 102, 1), kWhite);
}

TEST_F(TelbrixRunTest, RowsBeyondTheHeightAreDrawnAtTheTopAndAbove) {
  // A height of 3 over 5 rows of data: the rows land at y 3, 2, 1, 0 and -1.
  BmpFixture picture = BmpFixture::Pattern(16, 5);
  // Changing the stated height alone moves the picture: file row r lands at y 3 - r, so the fifth
  // row falls at y -1, off the screen.
  picture.height = 3;
  WriteHostFile(drive() / "TALL.BMP", picture.Bytes());
  const auto r = Run("idle\ntype TALL.BMP\nkey Enter\nidle\n");
  ASSERT_EQ(r.exit_code, 125) << r.message;
  // The file's rows are the pattern's rows 4, 3, 2, 1, 0 from the top.
  for (int y = 0; y <= 3; ++y) {
    // Screen row y holds pattern row y + 1: the first file row is pattern row 4 at y 3, so the
    // pixel at (2, 3) has colour 4.
    for (int x = 2; x <= 17; ++x) EXPECT_EQ(Pixel(r, x, y), (x - 2 + y + 1) % 16) << x << "," << y;
  }
  EXPECT_EQ(Pixel(r, 2, 4), kWhite);
}

TEST_F(TelbrixRunTest, APictureTallerThanTheScreenShowsItsTopRows) {
  // Rows land at y 600 down to 1: the screen shows the picture's rows 0 to 478.
  WriteHostFile(drive() / "TALL.BMP", BmpFixture::Pattern(8, 600).Bytes());
  const auto r = Run("idle\ntype TALL.BMP\nkey Enter\nidle\n");
  ASSERT_EQ(r.exit_code, 125) << r.message;
  // The samples step round y 224 to 239, where the prompt on text row 15 is written over the
  // picture. Row 479 is the screen's last and shows the picture's row 478.
  for (int y : {1, 100, 223, 240, 479}) {
    for (int x = 2; x <= 9; ++x) EXPECT_EQ(Pixel(r, x, y), (x - 2 + y - 1) % 16) << x << "," << y;
  }
  EXPECT_EQ(Pixel(r, 2, 0), kWhite);
}

TEST_F(TelbrixRunTest, AFolderWithoutPicturesListsNoNamesAndAsksForOne) {
  WriteHostFile(drive() / "README.TXT", "no pictures here\r\n");
  WriteHostFile(drive() / "PIC.IMG", BmpFixture::Pattern(100, 50).Bytes());
  const auto asked = Run("idle\n");
  EXPECT_EQ(asked.exit_code, 125) << asked.message;
  // The whole transcript is compared, so neither file may be named before the prompt.
  EXPECT_EQ(asked.transcript, "Enter BMP >");
  // The picture kept under another name is shown.
  const auto r = Run("idle\ntype PIC.IMG\nkey Enter\nidle\n");
  ASSERT_EQ(r.exit_code, 125) << r.message;
  EXPECT_EQ(Pixel(r, 2, 50), 1);
  EXPECT_EQ(Pixel(r, 101, 1), 3);
}

// One refusal: `make` prepares the emptied drive, `message` must appear on the screen and in the
// transcript, and `what` labels a failure.
struct RefusalCase {
  const char* what;
  std::function<void(const fs::path& drive)> make;
  const char* message;
  bool file_left = true;  // whether a file of the picture's name is there afterwards
};

TEST_F(TelbrixRunTest, EachUnfitPictureIsRefusedWithItsMessage) {
  // Builds a case from a valid 8 x 4 picture with one thing changed, so the refusal can have no
  // other cause. The inner function keeps its own copy of `change` because it is called after this
  // one has returned.
  const auto with = [](std::function<void(BmpFixture&)> change) {
    return [change](const fs::path& d) {
      BmpFixture f = BmpFixture::Pattern(8, 4);
      change(f);
      WriteHostFile(d / "PIC.BMP", f.Bytes());
    };
  };
  const RefusalCase cases[] = {
      // A missing or empty picture leaves no file of that name behind.
      {"a missing file", [](const fs::path&) {}, "File not found!", false},
      {"an empty file", [](const fs::path& d) { WriteHostFile(d / "PIC.BMP", ""); }, "File not found!", false},
      {"a wrong signature", with([](BmpFixture& f) { f.signature = "BA"; }), "Not a valid *.BMP file!"},
      {"an unsupported header size", with([](BmpFixture& f) { f.info_size = 108; }), "Not a valid *.BMP file!"},
      {"a compressed file", with([](BmpFixture& f) { f.compression = 2; }),
       "This program will not diplay RLE encoded files"},
      {"a width of zero", with([](BmpFixture& f) { f.width = 0; }), "Not a valid *.BMP file!"},
      {"a negative width", with([](BmpFixture& f) { f.width = -8; }), "Not a valid *.BMP file!"},
      {"a file shorter than the headers",
       [](const fs::path& d) { WriteHostFile(d / "PIC.BMP", BmpFixture::Pattern(8, 4).Bytes().substr(0, 30)); },
       "Not a valid *.BMP file!"},
      {"pixel data far beyond the file", with([](BmpFixture& f) { f.stated_pixel_offset = 0x7FFFFFF0; }),
       "Not a valid *.BMP file!"},
  };
  for (const RefusalCase& c : cases) {
    // Emptying the drive keeps one case's PIC.BMP from standing in for the next one's, which the
    // check of file_left relies on.
    fs::remove_all(drive());
    fs::create_directories(drive());
    // Another picture is there, so the refusals are tested in a folder that does hold a picture.
    WriteHostFile(drive() / "OTHER.BMP", BmpFixture::Pattern(8, 4).Bytes());
    c.make(drive());
    const auto r = Run("idle\ntype PIC.BMP\nkey Enter\nidle\n");
    EXPECT_EQ(r.exit_code, 0) << c.what << ": " << r.message;
    // The message must be on the first text row, so nothing of the listing may stand above it.
    EXPECT_EQ(FirstRow(r), c.message) << c.what << "\n" << r.screen_text;
    EXPECT_NE(r.transcript.find(std::string(c.message) + "\n"), std::string::npos) << c.what;
    EXPECT_EQ(r.transcript.find("Saved Filename >"), std::string::npos) << c.what;
    EXPECT_EQ(fs::exists(drive() / "PIC.BMP"), c.file_left) << c.what;
  }
}

TEST_F(TelbrixRunTest, APaletteShortOfSixteenEntriesEndsInTheErrorReport) {
  BmpFixture picture = BmpFixture::Pattern(8, 4);
  // Headers of 54 bytes and sixteen entries of 4 bytes need 118 bytes. Data at byte 100 leaves
  // room for eleven whole entries.
  picture.pixel_offset = 100;
  WriteHostFile(drive() / "PIC.BMP", picture.Bytes());
  // The final Space answers the report's request for a key, after which the program ends with 0.
  const auto r = Run("idle\ntype PIC.BMP\nkey Enter\nidle\nkey Space\n");
  EXPECT_EQ(r.exit_code, 0) << r.message;
  EXPECT_NE(r.transcript.find("Illegal function call in module TELBRIX"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("Hit any key to return to system"), std::string::npos);
}

TEST_F(TelbrixRunTest, AHugeWidthOrHeightDrawsWhatTheFileHoldsAndGoesOn) {
  // The largest 32-bit value stands for each side in turn. A negative height is carried on with,
  // unlike the negative width in the refusal cases.
  const std::pair<int32_t, int32_t> sizes[] = {{0x7FFFFFFF, 4}, {8, 0x7FFFFFFF}, {8, -4}};
  for (auto [width, height] : sizes) {
    BmpFixture picture = BmpFixture::Pattern(8, 4);
    picture.width = width;
    picture.height = height;
    WriteHostFile(drive() / "PIC.BMP", picture.Bytes());
    const auto r = Run("idle\ntype PIC.BMP\nkey Enter\nidle\n");
    EXPECT_EQ(r.exit_code, 125) << width << " x " << height << ": " << r.message;
    // Reaching the clip prompt is what counts here; the pixels drawn are not checked.
    EXPECT_NE(r.transcript.find("Saved Filename >"), std::string::npos) << width << " x " << height;
  }
}

TEST_F(TelbrixRunTest, ABlankPictureNameEndsTheProgramAtOnce) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(8, 4).Bytes());
  // An empty line and a line of blanks must both count as no name.
  for (const char* typing : {"", "type    \n"}) {
    const auto r = Run(std::string("idle\n") + typing + "key Enter\nidle\n");
    EXPECT_EQ(r.exit_code, 0) << r.message;
    EXPECT_EQ(r.transcript.find("Saved Filename >"), std::string::npos);
  }
  // PIC.BMP is still the one entry, so a blank name leaves no new file in the drive.
  EXPECT_EQ(std::distance(fs::directory_iterator(drive()), fs::directory_iterator()), 1);
}

TEST_F(TelbrixRunTest, ANameWithACommaIsAskedForAgain) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(8, 4).Bytes());
  // The comma splits the line into two values where one is asked for. The script stops at the
  // repeated prompt, hence 125.
  const auto r = Run("idle\ntype PIC,BMP\nkey Enter\nidle\n");
  EXPECT_EQ(r.exit_code, 125) << r.message;
  EXPECT_NE(r.transcript.find("Redo from start"), std::string::npos) << r.transcript;
}

TEST_F(TelbrixRunTest, AClipNameReachingAboveTheDriveStaysInsideIt) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(8, 4).Bytes());
  for (const char* name : {"..\\ESCAPE.DAT", "C:\\..\\..\\ESCAPE.DAT", "\\ESCAPE.DAT"}) {
    // The three names must lead to the same file, so it is removed first and each pass has to
    // write it anew.
    fs::remove(drive() / "ESCAPE.DAT");
    const auto r = Run(std::string("idle\ntype PIC.BMP\nkey Enter\nidle\ntype ") + name + "\nkey Enter\nidle\nkey Space\n");
    EXPECT_EQ(r.exit_code, 0) << name << ": " << r.message;
    EXPECT_EQ(ReadHostFile(drive() / "ESCAPE.DAT").size(), 1007u) << name << "\n" << r.transcript;
  }
  // Both spellings are looked for, since a host file system may tell upper from lower case.
  EXPECT_FALSE(fs::exists(dir / "ESCAPE.DAT"));
  EXPECT_FALSE(fs::exists(dir / "escape.dat"));
}

TEST_F(TelbrixRunTest, ABlankOrMalformedClipNameEndsInTheErrorReport) {
  WriteHostFile(drive() / "PIC.BMP", BmpFixture::Pattern(8, 4).Bytes());
  // Each first string is the script text before Enter, and empty means Enter alone. The forward
  // slash gives a bad name, while the backslash form in the test above is accepted and kept in the
  // drive.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Bad file name"},
      {"type \"\"\n", "Bad file name"},
      {"type NO\\SUCH\\CLIP.DAT\n", "Path not found"},
      {"type ../ESCAPE.DAT\n", "Bad file name"},
      // The clip goes to the null device and cannot be loaded back.
      {"type NUL\n", "Bad file mode"},
  };
  for (auto [typing, error] : cases) {
    // One trailing Space serves each case, as the report waits for a key before the program ends.
    const auto r = Run(std::string("idle\ntype PIC.BMP\nkey Enter\nidle\n") + typing + "key Enter\nidle\nkey Space\n");
    EXPECT_EQ(r.exit_code, 0) << typing << ": " << r.message;
    EXPECT_NE(r.transcript.find(std::string(error) + " in module TELBRIX"), std::string::npos) << typing << "\n" << r.transcript;
  }
  EXPECT_FALSE(fs::exists(dir / "ESCAPE.DAT"));
}

}  // namespace
}  // namespace telbrix
