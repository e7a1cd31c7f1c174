// Where DOS names lead on the drive: case, 8.3, separators, and every way out of the
// drive refused with the classic error.
#include <unistd.h>

#include "dos_fixture.h"

namespace platform {
namespace {

class ResolveTest : public DriveTest {};

TEST_F(ResolveTest, NamesFindHostFilesWithoutRegardToCase) {
  Write("temp.wav", "x");
  Write("Sub/Inner.txt", "y");
  struct Case {
    const char* name;
    const char* host;  // relative to the drive
  };
  // A name with no host file yet comes back cut to 8.3 in upper case, but under the directory as
  // the host spells it: sub\new.dat becomes Sub/NEW.DAT. A .. at the root stays at the root, so
  // any number of them in front of x.txt still gives X.TXT.
  const Case cases[] = {
      {"temp.wav", "temp.wav"},
      {"TEMP.WAV", "temp.wav"},
      {"Temp.Wav", "temp.wav"},
      {"C:TEMP.WAV", "temp.wav"},
      {"c:\\temp.wav", "temp.wav"},
      {"\\TEMP.WAV", "temp.wav"},
      {"  TEMP.WAV  ", "temp.wav"},
      {"SUB\\INNER.TXT", "Sub/Inner.txt"},
      {"sub\\..\\temp.wav", "temp.wav"},
      {".\\sub\\.\\inner.txt", "Sub/Inner.txt"},
      {"new.txt", "NEW.TXT"},
      {"sub\\new.dat", "Sub/NEW.DAT"},
      {"LongFileName.Text", "LONGFILE.TEX"},
      {"..\\x.txt", "X.TXT"},
      {"..\\..\\..\\x.txt", "X.TXT"},
      {"\\..\\..\\sub\\inner.txt", "Sub/Inner.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos().Resolve(c.name, true), root() / c.host) << c.name;
  }
}

TEST_F(ResolveTest, NamesThatWouldLeaveTheDriveGetTheClassicError) {
  Write("file.txt", "x");
  const int kBadFileName = 64, kPathNotFound = 76, kDeviceUnavailable = 68, kAccess = 75;
  struct Case {
    // A std::string, because one case holds a NUL byte; as a const char* it would end at "a",
    // which is a good name.
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"", kBadFileName},
      {"   ", kBadFileName},
      {"/etc/passwd", kBadFileName},
      {"sub/x", kBadFileName},
      {"..\\..\\etc\\passwd", kPathNotFound},
      {"\\\\server\\share\\x", kBadFileName},
      {"D:\\X.TXT", kPathNotFound},
      {"a:x", kPathNotFound},
      {"1:x", kBadFileName},
      {"C:\\A:B", kBadFileName},
      {"CON", kDeviceUnavailable},
      {"con.txt", kDeviceUnavailable},
      {"PRN", kDeviceUnavailable},
      {"AUX", kDeviceUnavailable},
      {"COM1", kDeviceUnavailable},
      {"com4.dat", kDeviceUnavailable},
      {"LPT1", kDeviceUnavailable},
      {"LPT3", kDeviceUnavailable},
      {"NUL", kDeviceUnavailable},
      {"CON\\X", kPathNotFound},
      {"LPT1:", kDeviceUnavailable},
      {"con:", kDeviceUnavailable},
      {"NUL:", kDeviceUnavailable},
      {"FILE.TXT:", kBadFileName},
      {"\\..\\PRN", kDeviceUnavailable},
      {"a b.txt", kBadFileName},
      {"a.b.c", kBadFileName},
      {"...", kBadFileName},
      {".txt", kBadFileName},
      {"x*.txt", kBadFileName},
      {"x?.txt", kBadFileName},
      {"sub\\\\x", kBadFileName},
      {std::string("a\0b", 3), kBadFileName},
      {"a\tb", kBadFileName},
      {"nodir\\x.txt", kPathNotFound},
      {"file.txt\\x", kPathNotFound},
      {"..", kAccess},
      {"\\", kAccess},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { dos().Resolve(c.name, true); }), c.error) << "'" << c.name << "'";
  }
}

TEST_F(ResolveTest, OpeningAndResolvingRefuseTheSameWaysOut) {
  Write("file.txt", "x");
  Write("Sub/inner.txt", "y");
  const int kBadFileName = 64, kPathNotFound = 76, kDeviceUnavailable = 68, kOpened = 0;
  struct Case {
    const char* name;
    int resolve;  // Resolve's error (0: none)
    int open;     // Open for input's error (0: opened)
  };
  // The two calls part only over NUL. It can be opened, with any extension, behind a directory or
  // with a colon, but it has no host path, so Resolve still refuses it. NUL\X fails in both,
  // because a device is not a directory.
  const Case cases[] = {
      {"C:\\..\\..\\FILE.TXT", 0, kOpened},
      {"Sub\\..\\..\\file.txt", 0, kOpened},
      {"c:/file.txt", kBadFileName, kBadFileName},
      {"\\etc\\passwd", kPathNotFound, kPathNotFound},
      {"..\\..\\tmp\\x", kPathNotFound, kPathNotFound},
      {"Z:", kPathNotFound, kPathNotFound},
      {"@:x", kBadFileName, kBadFileName},
      {"CON:.TXT", kBadFileName, kBadFileName},
      {"CON.TXT:", kDeviceUnavailable, kDeviceUnavailable},
      {"CLOCK$", kDeviceUnavailable, kDeviceUnavailable},
      {"LPT1.DAT", kDeviceUnavailable, kDeviceUnavailable},
      {"aux.", kDeviceUnavailable, kDeviceUnavailable},
      {"sub\\prn.x", kDeviceUnavailable, kDeviceUnavailable},
      {"NUL.TXT", kDeviceUnavailable, kOpened},
      {"SUB\\NUL", kDeviceUnavailable, kOpened},
      {"nul:", kDeviceUnavailable, kOpened},
      {"NUL\\X", kPathNotFound, kPathNotFound},
      {"FILE .TXT", kBadFileName, kBadFileName},
      {"very long.txt", kBadFileName, kBadFileName},
      {"a|b", kBadFileName, kBadFileName},
      {"a<b", kBadFileName, kBadFileName},
      {"a>b", kBadFileName, kBadFileName},
      {"a\"b", kBadFileName, kBadFileName},
      {"a+b", kBadFileName, kBadFileName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { dos().Resolve(c.name, true); }), c.resolve) << c.name;
    EXPECT_EQ(ErrorOf([&] { dos().Open(c.name, OpenMode::kInput, 1); }), c.open) << c.name;
    // Each case opens number 1 again, so one that succeeded has to give the number back first.
    dos().CloseAll();
  }
  EXPECT_EQ(HostNames(), "Sub\nfile.txt\n");
}

TEST_F(ResolveTest, LinksThatLeadOffTheDriveAreNotFollowed) {
  const test_support::TempFolder outside("dos_outside");
  outside.WriteFile("secret.txt", "secret");
  std::filesystem::create_directory_symlink(outside, root() / "OUT");
  std::filesystem::create_symlink(outside / "secret.txt", root() / "SECRET.TXT");
  Write("inside.txt", "in");
  std::filesystem::create_symlink(root() / "inside.txt", root() / "ALIAS.TXT");

  // A directory link that leads off the drive is treated as a directory that is not there, so the
  // error is 76 and not an access error.
  EXPECT_EQ(ErrorOf([&] { dos().Resolve("OUT\\SECRET.TXT", false); }), 76);
  EXPECT_EQ(ErrorOf([&] { dos().Open("SECRET.TXT", OpenMode::kInput, 1); }), 53);
  // Writing there must not go through the link either.
  EXPECT_EQ(ErrorOf([&] { dos().Open("SECRET.TXT", OpenMode::kOutput, 1); }), 75);
  // Binary mode can write too, so it is refused with 75 like output, not with the 53 that input
  // gets.
  EXPECT_EQ(ErrorOf([&] { dos().Open("SECRET.TXT", OpenMode::kBinary, 2); }), 75);
  // Nor is its host path handed out, for a stream to open.
  EXPECT_EQ(ErrorOf([&] { dos().Resolve("SECRET.TXT", true); }), 75);
  EXPECT_EQ(ErrorOf([&] { dos().Resolve("secret.txt", false); }), 75);
  // Nor is the link replaced by a whole-file write.
  EXPECT_EQ(ErrorOf([&] { dos().WriteWholeFile("SECRET.TXT", "new"); }), 75);
  // A rename onto a link replaces the link and leaves its target alone, so checking the outside
  // file would not be enough to notice a replaced link.
  EXPECT_TRUE(std::filesystem::is_symlink(root() / "SECRET.TXT"));
  dos().CloseAll();
  EXPECT_EQ(outside.ReadFile("secret.txt"), "secret");
  // A link that stays on the drive works.
  dos().Open("alias.txt", OpenMode::kInput, 1);
  EXPECT_EQ(dos().LineInput(1), "in");
  dos().CloseAll();
}

TEST_F(ResolveTest, HostFilesThatDosCannotNameAreNotSeen) {
  Write(".hidden", "h");
  Write("two words.txt", "w");
  Write("archive.tar.gz", "a");
  Write("verylongname.jpeg", "j");
  // Three of the four have no 8.3 form: one starts with a dot, one holds a blank, one has two
  // dots. Only verylongname.jpeg can be cut, and it stays reachable under the cut name.
  EXPECT_EQ(dos().List("*.*"), std::vector<std::string>{"VERYLONG.JPE"});
  EXPECT_EQ(dos().Resolve("verylong.jpe", false), root() / "verylongname.jpeg");
}

TEST_F(ResolveTest, HostNamesThatShareAnEightDotThreeNameEachGetOneOfTheirOwn) {
  Write("longfilename1.txt", "one");
  Write("longfilename2.txt", "two");
  Write("longfilename3.txt", "three");
  Write("LONGFILENAME.TEXT", "lone");
  Write("UPPER.TXT", "upper");
  Write("upper.txt", "lower");
  // The three numbered files all cut to LONGFILE.TXT. The first keeps that name; the others are
  // shortened to six letters to make room for ~1 and ~2. LONGFILENAME.TEXT cuts to .TEX and
  // clashes with nothing. U sorts before u, so UPPER.TXT keeps its name and upper.txt gets the
  // tail, which fits behind five letters without a cut. That pair needs a host that tells upper
  // from lower case.
  const std::vector<std::string> names = {"LONGFILE.TEX", "LONGFILE.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT",
                                          "UPPER.TXT",    "UPPER~1.TXT"};
  EXPECT_EQ(dos().List("*.*"), names);
  // Each name opens its own file; the plain cut goes to the first in byte order.
  const std::vector<std::pair<std::string, std::string>> contents = {
      {"LongFileName.Text", "lone"}, {"longfilename1.txt", "one"}, {"LONGFI~1.TXT", "two"},
      {"longfi~2.txt", "three"},     {"UPPER.TXT", "upper"},       {"UPPER~1.TXT", "lower"},
  };
  for (const auto& [name, text] : contents) {
    dos().Open(name, OpenMode::kInput, 1);
    EXPECT_EQ(dos().LineInput(1), text) << name;
    dos().Close(1);
  }
  // The same names on the next run.
  {
    // A second machine knows nothing of what the first has opened, so equal lists show that the
    // names follow from the host files and not from the order of use.
    MachineSettings s;
    s.drive = root();
    Machine next(s);
    EXPECT_EQ(next.dos().List("*.*"), names);
  }
  // Renamed and deleted, each takes its own host file along.
  dos().Rename("LONGFI~1.TXT", "TWO.TXT");
  EXPECT_EQ(Read("TWO.TXT"), "two");
  EXPECT_FALSE(HostExists("longfilename2.txt"));
  dos().Delete("UPPER~1.TXT");
  EXPECT_FALSE(HostExists("upper.txt"));
  EXPECT_EQ(Read("UPPER.TXT"), "upper");
  // Tails are not kept for good. With longfilename2.txt gone, longfilename3.txt moves up from
  // LONGFI~2.TXT to LONGFI~1.TXT, so a tailed name can mean another file after a rename or delete.
  EXPECT_EQ(dos().List("*.*"),
            (std::vector<std::string>{"LONGFILE.TEX", "LONGFILE.TXT", "LONGFI~1.TXT", "TWO.TXT", "UPPER.TXT"}));
  EXPECT_EQ(dos().Resolve("LONGFI~1.TXT", false), root() / "longfilename3.txt");
  // A new file never lands on another's host name.
  dos().Open("LONGFI~2.TXT", OpenMode::kOutput, 1);
  dos().Print(1, "new");
  dos().Close(1);
  // Since the third file moved up, LONGFI~2.TXT was free, and the output went to a new host file
  // of exactly that name.
  EXPECT_EQ(Read("LONGFI~2.TXT"), "new");
  EXPECT_EQ(Read("longfilename1.txt"), "one");
  EXPECT_EQ(Read("longfilename3.txt"), "three");
}

TEST_F(ResolveTest, ANameThatIsItsOwnEightDotThreeFormKeepsIt) {
  // "LONGFILE!.TXT" comes first in byte order, but DOS made "LONGFILE.TXT" under its name.
  Write("LONGFILE!.TXT", "bang");
  Write("LONGFILE.TXT", "dos");
  // The ! is the ninth character and is cut off, so both files want LONGFILE.TXT. The one that
  // needs no cutting goes first, whatever the byte order.
  EXPECT_EQ(dos().List("*.*"), (std::vector<std::string>{"LONGFILE.TXT", "LONGFI~1.TXT"}));
  EXPECT_EQ(dos().Resolve("LONGFILE.TXT", false), root() / "LONGFILE.TXT");
  EXPECT_EQ(dos().Resolve("LONGFI~1.TXT", false), root() / "LONGFILE!.TXT");
  // A name that stands on the host with a tail of its own is not handed out twice.
  Write("longfilename.txt", "third");
  Write("LONGFI~1.TXT", "tailed on the host");
  // A moment ago this name led to LONGFILE!.TXT. A host file really called that takes it over, and
  // the two files that still need a tail are moved on to ~2 and ~3.
  EXPECT_EQ(dos().Resolve("LONGFI~1.TXT", false), root() / "LONGFI~1.TXT");
  EXPECT_EQ(dos().List("LONGFI*.*"), (std::vector<std::string>{"LONGFILE.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT",
                                                               "LONGFI~3.TXT"}));
}

TEST_F(ResolveTest, TheCurrentDirectoryIsWhereRelativeNamesStart) {
  Write("Games/Maze/level.txt", "l");
  dos().ChangeDirectory("GAMES\\MAZE");
  EXPECT_EQ(dos().CurrentDirectory(), "C:\\GAMES\\MAZE");
  EXPECT_EQ(dos().Resolve("LEVEL.TXT", false), root() / "Games/Maze/level.txt");
  // A leading backslash starts at the root even while the current directory is C:\GAMES\MAZE.
  EXPECT_EQ(dos().Resolve("\\X", true), root() / "X");
  dos().ChangeDirectory("..");
  EXPECT_EQ(dos().CurrentDirectory(), "C:\\GAMES");
  dos().ChangeDirectory("\\");
  EXPECT_EQ(dos().CurrentDirectory(), "C:\\");
  EXPECT_EQ(ErrorOf([&] { dos().ChangeDirectory("NOWHERE"); }), 76);
}

}  // namespace
}  // namespace platform
