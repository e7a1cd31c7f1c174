// A file that already holds data is never lost to a failure while it is rewritten: the
// new text is written beside it and replaces it only when complete.
#include "dos_fixture.h"

namespace platform {
namespace {

constexpr int kDiskFull = 61;

class RewriteTest : public DriveTest {};

const std::string kOldScores = "1\r\n10\r\n\"Anna\",250\r\n";

TEST_F(RewriteTest, ADiskThatFillsUpMidwayLeavesTheOldFileWhole) {
  Write("moxu2.dat", kOldScores);
  // The first two lines take 3 and 4 bytes with their line ends, and each further one takes 16.
  // Two of those bring the total to 39, so the third no longer fits in 40. The loop allows ten, so
  // the test does not hang on the exact line that fails.
  dos().drive_state().LimitFreeSpace(40);
  dos().Open("MOXU2.DAT", OpenMode::kOutput, 1);
  dos().PrintLine(1, "1");
  dos().PrintLine(1, "10");
  int error = 0;
  for (int i = 0; i < 10 && error == 0; ++i) {
    error = ErrorOf([&] { dos().PrintLine(1, "\"Mr. Nobody\",0"); });
  }
  EXPECT_EQ(error, kDiskFull);
  // Until the close the old file stands as it was; after it, too.
  EXPECT_EQ(Read("moxu2.dat"), kOldScores);
  // The failure was already reported by the print, so the close raises nothing more; it drops the
  // unfinished text instead of putting it in place.
  EXPECT_EQ(ErrorOf([&] { dos().CloseAll(); }), 0);
  EXPECT_EQ(Read("moxu2.dat"), kOldScores);
  EXPECT_EQ(HostNames(), "moxu2.dat\n");
}

TEST_F(RewriteTest, AProgramThatEndsWithTheFileStillOpenAfterAFailureKeepsTheOldFile) {
  Write("level1.lvl", "old level");
  dos().drive_state().LimitFreeSpace(5);
  dos().Open("level1.lvl", OpenMode::kOutput, 3);
  EXPECT_EQ(ErrorOf([&] { dos().Print(3, "a new level that does not fit"); }), kDiskFull);
  // Nothing closes number 3 here. The shutdown has to deal with the open file itself, and must not
  // take the part that did fit for a finished rewrite.
  machine().Shutdown();
  EXPECT_EQ(Read("level1.lvl"), "old level");
  EXPECT_EQ(HostNames(), "level1.lvl\n");
}

TEST_F(RewriteTest, ACompleteRewriteReplacesTheFileAtTheClose) {
  Write("moxu2.dat", kOldScores);
  dos().Open("moxu2.dat", OpenMode::kOutput, 1);
  dos().PrintLine(1, "new");
  // Read on the host between the print and the close: the new text must not show up in the old
  // file before the close swaps it in.
  EXPECT_EQ(Read("moxu2.dat"), kOldScores);
  dos().Close(1);
  EXPECT_EQ(Read("moxu2.dat"), "new\r\n");
  EXPECT_EQ(HostNames(), "moxu2.dat\n");
}

TEST_F(RewriteTest, AWholeFileWriteThatFailsLeavesTheOldFile) {
  Write("qv.phn", "old phone list");
  dos().drive_state().LimitFreeSpace(3);
  EXPECT_EQ(ErrorOf([&] { dos().WriteWholeFile("QV.PHN", "a longer new phone list"); }), kDiskFull);
  EXPECT_EQ(Read("qv.phn"), "old phone list");
  EXPECT_EQ(HostNames(), "qv.phn\n");
  // Without a limit the next write goes through, so the failed one has left nothing behind that
  // blocks it.
  dos().drive_state().LimitFreeSpace(std::nullopt);
  dos().WriteWholeFile("QV.PHN", "new list");
  EXPECT_EQ(Read("qv.phn"), "new list");
  EXPECT_EQ(dos().ReadWholeFile("qv.phn").value_or("<none>"), "new list");
  // A missing file gives an empty optional here and not a run-time error, unlike opening it for
  // input.
  EXPECT_FALSE(dos().ReadWholeFile("none.phn").has_value());
}

TEST_F(RewriteTest, AStaleSideFileFromAnEarlierCrashIsReplaced) {
  Write("moxu2.dat", kOldScores);
  // This is the side file's name: a dot, the host name and .rewrite. It has no 8.3 form, so
  // programs on the drive cannot see or name it. If the naming changes, this line must follow, or
  // a leftover is no longer tested.
  Write(".moxu2.dat.rewrite", "half written");
  dos().Open("moxu2.dat", OpenMode::kOutput, 1);
  dos().PrintLine(1, "new");
  dos().Close(1);
  EXPECT_EQ(Read("moxu2.dat"), "new\r\n");
  EXPECT_EQ(HostNames(), "moxu2.dat\n");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class ReadOnlyTest : public DriveTest {};

TEST_F(ReadOnlyTest, AReadOnlyFileIsNeitherRewrittenNorAppendedButCanStillBeRead) {
  Write("KEEP.DAT", "old data\r\n");
  // On a POSIX host a rename needs write permission on the directory, not on the file it replaces.
  // A rewrite through a side file would therefore get past this mode unless the file itself is
  // checked first.
  std::filesystem::permissions(root() / "KEEP.DAT", std::filesystem::perms::owner_read);
  for (OpenMode mode : {OpenMode::kOutput, OpenMode::kAppend}) {
    try {
      dos().Open("KEEP.DAT", mode, 1);
      ADD_FAILURE() << "opened a read-only file for writing";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kPathFileAccessError);
    }
  }
  // Binary mode still opens the file for reading, where output and append fail. Positions count
  // from 1, so three bytes from there are "old".
  dos().Open("keep.dat", OpenMode::kBinary, 2);
  EXPECT_EQ(dos().Get(2, 1, 3), "old");
  dos().Close(2);
  dos().Open("KEEP.DAT", OpenMode::kInput, 3);
  EXPECT_EQ(dos().LineInput(3), "old data");
  dos().CloseAll();
  EXPECT_EQ(Read("KEEP.DAT"), "old data\r\n");
  EXPECT_EQ(HostNames(), "KEEP.DAT\n");
}

TEST_F(ReadOnlyTest, AReadOnlyFileIsNotDeleted) {
  Write("KEEP.DAT", "old data\r\n");
  Write("GONE.DAT", "x");
  std::filesystem::permissions(root() / "KEEP.DAT", std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorOf([&] { dos().Delete("KEEP.DAT"); }), 75);
  // The pattern also matches GONE.DAT, and that file is gone afterwards although the call ends in
  // error 75. A wildcard delete is not all or nothing.
  EXPECT_EQ(ErrorOf([&] { dos().Delete("*.DAT"); }), 75);
  EXPECT_EQ(Read("KEEP.DAT"), "old data\r\n");
  EXPECT_EQ(HostNames(), "KEEP.DAT\n");
}

}  // namespace
}  // namespace platform

#include "platform/host/run.h"

namespace platform {
namespace {

class RewriteEndTest : public DriveTest {};

// A program that stops in the middle of a rewrite (a run-time error, Ctrl-Break) has
// not finished its file, so the old one stays; one that ends normally with the file
// still open has, and DOS closes it for it.
TEST_F(RewriteEndTest, AProgramThatStopsInTheMiddleOfARewriteKeepsTheOldFile) {
  enum class Ending { kError, kBreak, kNormal };
  struct Case {
    Ending ending;
    const char* script;
    const char* file_after;
  };
  const Case cases[] = {
      {Ending::kError, "key Enter\n", "1\r\n10\r\n\"Anna\",250\r\n"},
      {Ending::kBreak, "key Break\nkey Enter\n", "1\r\n10\r\n\"Anna\",250\r\n"},
      {Ending::kNormal, "", "1\r\n"},
  };
  for (const Case& c : cases) {
    // Written anew for each case, because a normal ending leaves the short file behind.
    Write("moxu2.dat", kOldScores);
    host::HostOptions options;
    options.drive = root().string();
    options.script_text = c.script;
    host::RunHeadless(options, {"rewritetest", "REWRITETEST"}, [&](Machine& m) {
      m.dos().Open("MOXU2.DAT", OpenMode::kOutput, 1);
      m.dos().PrintLine(1, "1");
      if (c.ending == Ending::kError) Fail(ErrorCode::kOverflow);
      // The script's Break arrives during this wait and stops the program here, so End is not
      // reached. No case closes the file itself.
      if (c.ending == Ending::kBreak) m.keyboard().WaitKey();
      m.End(0);
    });
    EXPECT_EQ(Read("moxu2.dat"), c.file_after) << static_cast<int>(c.ending);
    EXPECT_EQ(HostNames(), "moxu2.dat\n") << static_cast<int>(c.ending);
  }
}

}  // namespace
}  // namespace platform
