// telbrix end to end: the listing, the picture at its place with its palette, the clip
// files byte by byte, and every refusal with its message.
#include "telbrix/telbrix.h"

#include "bmp_fixture.h"
#include "platform/console/strings.h"
#include "platform/host/run.h"

namespace telbrix::testing {
namespace {

using platform::Machine;

// One answered prompt of a script. An empty text leaves out the type line, so the prompt gets a
// bare Enter.
std::string Line(const std::string& text) {
  return "idle\n" + (text.empty() ? std::string() : "type " + text + "\n") + "key Enter\n";
}

// Offers two ways in: RunProgram plays both prompts and yields the transcript, the last frame and
// the clip file, while Draw calls ShowBmp alone and reads the screen directly. Both work on the
// folder root_, where the tests put their pictures first.
class TelbrixTest : public TelbrixDrive {
 protected:
  // Runs the whole program with the picture name, the clip name and a final key.
  platform::host::RunResult RunProgram(const std::string& picture, const std::string& clip = "CLIP.SPR") {
    platform::host::HostOptions options;
    options.drive = root_.string();
    // The clip name and the key are always in the script. Where a picture is refused, the program
    // ends before it reads them.
    options.script_text = Line(picture) + Line(clip) + "idle\nkey Space\n";
    options.max_seconds = 600;
    return platform::host::RunHeadless(options, {"telbrix", "TELBRIX"}, [](Machine& m) {
      BmpViewer viewer(m);
      viewer.ConverterMain();
    });
  }

  // Draws a picture as the program does after its prompt and returns the screen's
  // colour indices and palette.
  struct Drawn {
    std::vector<int> points;  // 640 x 480
    std::array<std::array<uint8_t, 3>, 16> dac{};
    // The points lie row after row, the order in which Draw stores them: (1, 2) is entry 2 * 640 +
    // 1 = 1281.
    int Point(int x, int y) const { return points[static_cast<size_t>(y) * 640 + x]; }
  };
  Drawn Draw(const std::string& name) {
    platform::host::HostOptions options;
    options.drive = root_.string();
    options.script_text = "";
    Drawn d;
    platform::host::RunHeadless(options, {"telbrix", "TELBRIX"}, [&](Machine& m) {
      BmpViewer viewer(m);
      m.screen().SetMode(12);
      // The white fill must come before the picture, because the tests look for colour 15 in the
      // places where nothing may be drawn.
      m.screen().FillBox(0, 0, 640, 480, 15);
      std::string n = name;
      viewer.ShowBmp(n);
      // The screen is copied out inside the entry function, where the machine is at hand; the
      // tests then work on the copy.
      for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) d.points.push_back(m.screen().Point(x, y));
      }
      for (int e = 0; e < 16; ++e) d.dac[e] = m.screen().Dac(e);
    });
    return d;
  }
};

// The colour of pixel (x, y) of a mode-12 image block of `width` pixels, as the block
// holds it: four planes a row, plane 0 first, the leftmost pixel in the high bit.
int BlockPixel(const std::string& block, int width, int x, int y) {
  // The width is rounded up to whole bytes: 32 pixels take 4 bytes a plane, and 33 would take 5.
  const int plane_bytes = (width + 7) / 8;
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) {
    // The 4 skipped bytes hold the width and height. In a block 32 wide, plane 2 of pixel (9, 1)
    // is in byte 4 + (1 * 4 + 2) * 4 + 1 = 29, at bit 6.
    const size_t at = 4 + static_cast<size_t>((y * 4 + plane) * plane_bytes + x / 8);
    if ((static_cast<uint8_t>(block[at]) >> (7 - x % 8)) & 1) colour |= 1 << plane;
  }
  return colour;
}

TEST_F(TelbrixTest, APictureIsDrawnTwoPixelsRightAndOneRowLowWithItsOwnPalette) {
  BmpSpec s;
  s.width = 100;
  s.height = 50;
  s.palette = TestPalette();
  s.pixel = [](int k, int r) { return (k * 3 + r) % 15; };  // never 15, so the frame shows
  Write("pic.bmp", MakeBmp(s));
  const Drawn d = Draw("PIC.BMP");
  for (int e = 0; e < 16; ++e) {
    const Rgb c = s.palette[e];
    // The screen's palette holds six bits a colour, so each eight-bit part is divided by 4: 255
    // becomes 63.
    EXPECT_EQ(d.dac[e], (std::array<uint8_t, 3>{uint8_t(c.red / 4), uint8_t(c.green / 4), uint8_t(c.blue / 4)}));
  }
  for (int r = 0; r < 50; ++r) {
    // The file's rows run from the bottom up: row 0 lands at y 50 and row 49 at y 1, and column k
    // always at x k + 2.
    for (int k = 0; k < 100; ++k) ASSERT_EQ(d.Point(k + 2, 50 - r), s.pixel(k, r)) << k << "," << r;
  }
  // Around it the white fill, in the picture's colour 15.
  for (int y = 0; y <= 51; ++y) {
    EXPECT_EQ(d.Point(0, y), 15);
    EXPECT_EQ(d.Point(1, y), 15);
    EXPECT_EQ(d.Point(102, y), 15);
  }
  for (int x = 0; x < 640; ++x) EXPECT_EQ(d.Point(x, 0), 15);
  EXPECT_EQ(d.Point(50, 51), 15);
}

TEST_F(TelbrixTest, AnOddWidthLosesItsLastPixel) {
  BmpSpec s;
  s.width = 101;
  s.height = 3;
  // The last column has a colour of its own, so a 9 at x 102 would give it away; white there shows
  // that it was dropped.
  s.pixel = [](int k, int) { return k == 100 ? 9 : 4; };
  Write("odd.bmp", MakeBmp(s));
  const Drawn d = Draw("odd.bmp");
  for (int y = 1; y <= 3; ++y) {
    EXPECT_EQ(d.Point(101, y), 4);
    EXPECT_EQ(d.Point(102, y), 15);
  }
}

TEST_F(TelbrixTest, RowsBeyondTheHeightAreDrawnFromYZeroUpAndClipped) {
  BmpSpec s;
  s.width = 8;
  s.height = 4;
  // Seven rows of data follow a stated height of 4. Rows 4, 5 and 6 land at y 0, -1 and -2, so
  // just the first of them can be seen.
  s.extra_rows = 3;
  s.pixel = [](int, int r) { return r + 1; };
  Write("tall.bmp", MakeBmp(s));
  const Drawn d = Draw("tall.bmp");
  for (int r = 0; r < 4; ++r) EXPECT_EQ(d.Point(2, 4 - r), r + 1);
  EXPECT_EQ(d.Point(2, 0), 5);  // the first extra row
}

TEST_F(TelbrixTest, TheMainRoadListsShowsAndSavesTheClipOnePixelFurtherRight) {
  BmpSpec s;
  s.width = 100;
  s.height = 50;
  s.palette = TestPalette();
  // The colours run from 1 to 14, so a picture pixel is never mistaken for the white fill or for
  // colour 0.
  s.pixel = [](int k, int r) { return (k + 2 * r) % 14 + 1; };
  Write("pic.bmp", MakeBmp(s));
  Write("other.bmp", MakeBmp(BmpSpec{}));
  Write("notes.txt", "not a picture");
  const auto r = RunProgram("pic.bmp", "clip.spr");
  EXPECT_EQ(r.exit_code, 0) << r.message << r.transcript;
  // OTHER comes first although pic.bmp was written first, and notes.txt is left out. The listing
  // is compared from the transcript's first character, so nothing may come before it.
  const std::string listing = "C:\\\nOTHER   .BMP    PIC     .BMP\n 104857600 Bytes free\nEnter BMP >";
  EXPECT_EQ(r.transcript.substr(0, listing.size()), listing);
  EXPECT_NE(r.transcript.find("Enter BMP >pic.bmp\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("Saved Filename >clip.spr\n"), std::string::npos);

  const std::string clip = Read("CLIP.SPR");
  ASSERT_EQ(clip.size(), 1007u);
  // The header ends in E8 03, 1000 with the low byte first, the number of bytes after these 7. The
  // explicit length keeps the zero bytes in the string.
  EXPECT_EQ(clip.substr(0, 7), std::string("\xFD\x1B\x2E\x00\x00\xE8\x03", 7));
  const std::string block = clip.substr(7);
  EXPECT_EQ(block.substr(0, 4), std::string("\x20\x00\x21\x00", 4));
  EXPECT_EQ(block.substr(532), std::string(468, '\0'));
  // The second capture: screen columns 1 to 32 and rows 0 to 32. The picture starts at
  // x 2 and y 1; its row y comes from the file's row 50 - y.
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int sx = x + 1;
      // The last column lies beside the first clip, on the white fill.
      const int expected = (sx < 2 || y < 1 || sx == 32) ? 15 : s.pixel(sx - 2, 50 - y);
      ASSERT_EQ(BlockPixel(block, 32, x, y), expected) << x << "," << y;
    }
  }
  // The last screen: that clip at the top left, white around it.
  const platform::Frame& f = r.last_frame;
  ASSERT_EQ(f.width, 640);
  for (int y = 0; y < 33; ++y) {
    // The screen is compared with the block read from the file, which ties what is shown at the
    // end to what was saved.
    for (int x = 0; x < 32; ++x) ASSERT_EQ(f.pixels[y * 640 + x], BlockPixel(block, 32, x, y));
  }
  EXPECT_EQ(f.pixels[100 * 640 + 300], 15);
  EXPECT_EQ(f.pixels[0 * 640 + 32], 15);
  const Rgb white = s.palette[15];
  // Expected RGB parts: the eight-bit value is cut to six bits and widened again by repeating its
  // top two bits at the bottom. 255 gives 63 and then 255, while 128 gives 32 and then 130.
  auto eight = [](int v) { return static_cast<uint32_t>(((v / 4) << 2) | ((v / 4) >> 4)); };
  EXPECT_EQ(f.rgb[15], (eight(white.red) << 16) | (eight(white.green) << 8) | eight(white.blue));
}

TEST_F(TelbrixTest, TheFirstCaptureHasTwoWhiteColumnsAndOneWhiteRowAtItsEdges) {
  BmpSpec s;
  // At 40 x 40 the picture covers x 2 to 41 and y 1 to 40, so inside the 32 x 33 corner nothing
  // but the two columns and the top row can be white fill.
  s.width = 40;
  s.height = 40;
  s.pixel = [](int k, int) { return k % 15; };
  Write("pic.bmp", MakeBmp(s));
  const Drawn d = Draw("pic.bmp");
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int expected = (x < 2 || y < 1) ? 15 : s.pixel(x - 2, 40 - y);
      ASSERT_EQ(d.Point(x, y), expected);
    }
  }
}

TEST_F(TelbrixTest, TheClipFileMayReplaceThePictureItself) {
  Write("pic.bmp", MakeBmp(BmpSpec{}));
  const auto r = RunProgram("pic.bmp", "pic.bmp");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Read("pic.bmp").size(), 1007u);
  // A bitmap would begin with B, so the first byte shows which file is there. The cast matters
  // because a signed char would hold 0xFD as -3.
  EXPECT_EQ(static_cast<uint8_t>(Read("pic.bmp")[0]), 0xFD);
}

TEST_F(TelbrixTest, EachRefusalShowsItsMessageAndEnds) {
  BmpSpec wrong_signature;
  wrong_signature.signature = "MB";
  BmpSpec old_header;
  old_header.info_size = 12;
  BmpSpec compressed;
  compressed.compression = 2;
  BmpSpec no_width;
  no_width.width = 0;
  BmpSpec negative_width;
  negative_width.width = -8;
  // A width far beyond the file: two thousand million pixels a row.
  std::string wide = MakeBmp(BmpSpec{});
  // The width is at bytes 18 to 21, low byte first: 0x77359400 is 2000000000.
  wide[18] = '\x00';
  wide[19] = '\x94';
  wide[20] = '\x35';
  wide[21] = '\x77';
  BmpSpec far_offset;
  far_offset.data_offset = 118;
  std::string far = MakeBmp(far_offset);
  // Bytes 10 to 13 state where the pixel data starts. They become 0x7FFFFFF0, or 2147483632, far
  // past the end of the file.
  far[10] = '\xF0';
  far[11] = '\xFF';
  far[12] = '\xFF';
  far[13] = '\x7F';
  struct Case {
    std::string name;
    std::string bytes;  // "<none>" for no file
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing.bmp", "<none>", "File not found!"},
      {"empty.bmp", "", "File not found!"},
      {"short.bmp", "BM\x10\x00", "Not a valid *.BMP file!"},
      {"sign.bmp", MakeBmp(wrong_signature), "Not a valid *.BMP file!"},
      {"old.bmp", MakeBmp(old_header), "Not a valid *.BMP file!"},
      {"rle.bmp", MakeBmp(compressed), "This program will not diplay RLE encoded files"},
      {"zero.bmp", MakeBmp(no_width), "Not a valid *.BMP file!"},
      {"neg.bmp", MakeBmp(negative_width), "Not a valid *.BMP file!"},
      {"wide.bmp", wide, "Not a valid *.BMP file!"},
      {"far.bmp", far, "Not a valid *.BMP file!"},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps an earlier picture or clip from deciding the checks on
    // files below.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Write("list.bmp", MakeBmp(BmpSpec{}));
    if (c.bytes != "<none>") Write(c.name, c.bytes);
    const auto r = RunProgram(c.name);
    EXPECT_EQ(r.exit_code, 0) << c.name << " " << r.message;
    const std::string after_prompt = "Enter BMP >" + c.name + "\n";
    // Everything after the typed name must be the message and its line end, which rules out a
    // second prompt or an error report.
    EXPECT_EQ(r.transcript.substr(r.transcript.find(after_prompt) + after_prompt.size()), c.message + "\n")
        << c.name;
    EXPECT_FALSE(HostExists("CLIP.SPR")) << c.name;
    if (c.message == "File not found!") {
      // The empty file that the open made, or found, is gone again.
      EXPECT_FALSE(HostExists(c.name)) << c.name;
      // The name may stand on the host as the test wrote it or in upper case, so both spellings
      // are checked.
      EXPECT_FALSE(HostExists(platform::UpperCase(c.name))) << c.name;
    }
  }
}

TEST_F(TelbrixTest, APaletteShorterThanSixteenEntriesEndsThroughTheErrorReport) {
  BmpSpec s;
  // Data at byte 100 falls short of byte 118, where sixteen entries of 4 bytes after 54 bytes of
  // headers would end.
  s.data_offset = 100;
  Write("pal.bmp", MakeBmp(s));
  const auto r = RunProgram("pal.bmp");
  EXPECT_NE(r.transcript.find("Illegal function call in module TELBRIX"), std::string::npos) << r.transcript;
  EXPECT_FALSE(HostExists("CLIP.SPR"));
}

TEST_F(TelbrixTest, AHugeHeightOnASmallFileNeitherHangsNorFails) {
  BmpSpec s;
  s.height = 32000;
  // The five rows land at y 32000 down to 31996, far below the screen. The program must still come
  // to its end and save a clip of full size.
  std::string bytes = MakeBmp(s).substr(0, 118 + 4 * 5);  // five rows of data
  Write("tall.bmp", bytes);
  const auto r = RunProgram("tall.bmp");
  EXPECT_EQ(r.exit_code, 0) << r.message;
  EXPECT_EQ(Read("CLIP.SPR").size(), 1007u);
}

TEST_F(TelbrixTest, ABlankPictureNameEndsTheProgramAtOnce) {
  Write("pic.bmp", MakeBmp(BmpSpec{}));
  const auto r = RunProgram("   ");
  EXPECT_EQ(r.exit_code, 0);
  // Just the line end follows the prompt, so a blank name brings neither a refusal message nor a
  // prompt for the clip.
  EXPECT_EQ(r.transcript.substr(r.transcript.find("Enter BMP >")), "Enter BMP >\n");
  EXPECT_EQ(r.screen_text.find("Saved"), std::string::npos);
}

TEST_F(TelbrixTest, AClipNameThatWouldLeaveTheDriveIsRefusedByThePlatform) {
  Write("pic.bmp", MakeBmp(BmpSpec{}));
  for (const char* clip : {"..\\..\\tmp\\x.spr", "/tmp/x.spr", "CON", "D:\\X.SPR", ""}) {
    const auto r = RunProgram("pic.bmp", clip);
    // The text matched is common to the error reports, so the names may fail with different
    // errors.
    EXPECT_NE(r.transcript.find(" in module TELBRIX at address "), std::string::npos) << clip << r.transcript;
    // This path is on the host itself, outside the test's folder.
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.spr"));
  }
}

TEST_F(TelbrixTest, ANameWithACommaIsAskedForAgain) {
  Write("pic.bmp", MakeBmp(BmpSpec{}));
  platform::host::HostOptions options;
  options.drive = root_.string();
  // Three answers are needed, one more than RunProgram gives: the name with the comma, the picture
  // for the repeated prompt and the clip.
  options.script_text = Line("a,b") + Line("pic.bmp") + Line("c.spr") + "idle\nkey Space\n";
  const auto r = platform::host::RunHeadless(options, {"telbrix", "TELBRIX"}, [](Machine& m) {
    BmpViewer viewer(m);
    viewer.ConverterMain();
  });
  EXPECT_NE(r.transcript.find("Redo from start"), std::string::npos);
  // A clip of full size shows that the rejected line left nothing behind to disturb the answers
  // after it.
  EXPECT_EQ(Read("C.SPR").size(), 1007u);
}

}  // namespace
}  // namespace telbrix::testing
