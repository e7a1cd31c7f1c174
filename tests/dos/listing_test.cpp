// The listing of files that match a wildcard, as DOS prints it (FILES).
#include "dos_fixture.h"
#include "platform/host/run.h"

namespace platform {
namespace {

// Compares two views of a folder: List returns bare names to the caller, while PrintListing writes
// columns to the screen, read here from a transcript. Upper-case names come out whatever the
// host's spelling.
class ListingTest : public DriveTest {};

TEST_F(ListingTest, MatchingNamesComeInEightDotThreeFormWithoutRegardToCase) {
  Write("b.BMP", "b");
  Write("a.bmp", "a");
  Write("readme.txt", "r");
  Write("Pics/x.bmp", "x");
  EXPECT_EQ(dos().List("*.bmp"), (std::vector<std::string>{"A.BMP", "B.BMP"}));
  // The folder Pics matches the pattern too but is left out.
  EXPECT_EQ(dos().List("*.*"), (std::vector<std::string>{"A.BMP", "B.BMP", "README.TXT"}));
  EXPECT_EQ(dos().List("pics\\*.BMP"), (std::vector<std::string>{"X.BMP"}));
  EXPECT_EQ(dos().List("*.gif"), std::vector<std::string>{});
}

TEST_F(ListingTest, TheListingShowsTheDirectoryTheNamesInColumnsAndTheFreeBytes) {
  for (const char* name : {"a.bmp", "bb.bmp", "ccc.bmp", "d.bmp", "e.bmp", "f.bmp", "other.txt"}) Write(name, "x");
  // Makes a folder whose own name matches; the printed listing does show it, marked <DIR>.
  Write("Dir.bmp/inner", "x");
  host::HostOptions options;
  options.drive = root().string();
  options.script_text = "";
  options.keep_transcript = true;
  const auto r = host::RunHeadless(options, {"listtest", "LISTTEST"}, [](Machine& m) {
    m.screen().SetMode(12);
    m.dos().PrintListing("*.bmp");
  });
  // Each entry takes 16 columns, so five fill a line of 80 and the seven matches need two lines.
  EXPECT_EQ(r.transcript,
            "C:\\\n"
            "A       .BMP    BB      .BMP    CCC     .BMP    D       .BMP    DIR     <DIR>\n"
            "E       .BMP    F       .BMP\n"
            " 104857600 Bytes free\n");
}

TEST_F(ListingTest, AListingOfNothingIsFileNotFound) {
  EXPECT_EQ(ErrorOf([&] { dos().PrintListing("*.bmp"); }), 53);
}

}  // namespace
}  // namespace platform
