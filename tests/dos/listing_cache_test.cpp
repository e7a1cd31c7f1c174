// Folder listings are kept between lookups while a folder stays unchanged: whatever is
// created, deleted or renamed, through DOS or on the host, is seen at once, and sizes
// are those of the moment.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "dos_fixture.h"

namespace platform {
namespace {

class ListingCacheTest : public DriveTest {
 protected:
  // Puts a folder's modification time an hour back, so that its listing is kept.
  void Age(const std::string& sub = "") {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root() / sub).c_str(), times, 0), 0);
  }
};

TEST_F(ListingCacheTest, FilesMadeRenamedAndDeletedOneAfterAnotherAreSeenAtOnce) {
  Write("a.txt", "a");
  Age();
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    const std::string dos_name = "F" + n + ".TXT";
    const std::string host_name = "h" + n + ".txt";
    EXPECT_FALSE(dos().Exists(dos_name)) << i;
    dos().Open(dos_name, OpenMode::kOutput, 1);
    dos().Print(1, "abc");
    dos().Close(1);
    EXPECT_EQ(dos().List(dos_name), std::vector<std::string>{dos_name}) << i;
    Write(host_name, std::string(static_cast<size_t>(i), 'x'));
    dos().Open("H" + n + ".TXT", OpenMode::kBinary, 2);
    EXPECT_EQ(dos().Length(2), i);
    dos().Close(2);
    dos().Rename(dos_name, "G" + n + ".TXT");
    EXPECT_FALSE(dos().Exists(dos_name)) << i;
    EXPECT_TRUE(dos().Exists("G" + n + ".TXT")) << i;
    std::filesystem::rename(root() / host_name, root() / "moved.txt");
    EXPECT_FALSE(dos().Exists("H" + n + ".TXT")) << i;
    EXPECT_TRUE(dos().Exists("MOVED.TXT")) << i;
    dos().Delete("MOVED.TXT");
    EXPECT_FALSE(dos().Exists("MOVED.TXT")) << i;
    std::filesystem::remove(root() / ("G" + n + ".TXT"));
    EXPECT_FALSE(dos().Exists("G" + n + ".TXT")) << i;
    Age();
  }
}

TEST_F(ListingCacheTest, TheDrivesOwnChangesKeepItsViewWithoutListingAgain) {
  Write("DICT/C/A.DAT", "CAT  K AE1 T\r\n");
  Write("DICT/D/O.DAT", "DOG  D AO1 G\r\n");
  Write("TEMP2.TXT", "old\r\n");
  // Folders changed a moment ago are looked at afresh now and then, in case another
  // program changed them in the same tick: these have to settle first.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const Drive& drive = dos().drive_state();
  ASSERT_TRUE(dos().Exists("DICT\\C\\A.DAT"));
  const uint64_t first = drive.listings();
  // Known names and missing ones in folders that nothing changes: no listing at all.
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(dos().Exists("DICT\\C\\A.DAT"));
    EXPECT_FALSE(dos().Exists("DICT\\C\\B.DAT"));
    dos().Open("DICT\\C\\A.DAT", OpenMode::kInput, 2);
    dos().Close(2);
  }
  EXPECT_EQ(drive.listings(), first);
  // A small file read whole is kept, and read again once the host has changed it.
  EXPECT_EQ(dos().ReadWholeFile("DICT\\C\\A.DAT"), "CAT  K AE1 T\r\n");
  EXPECT_EQ(dos().ReadWholeFile("DICT\\C\\A.DAT"), "CAT  K AE1 T\r\n");
  Write("DICT/C/A.DAT", "CAB  K AE1 B\r\n");
  EXPECT_EQ(dos().ReadWholeFile("DICT\\C\\A.DAT"), "CAB  K AE1 B\r\n");
  Write("DICT/C/A.DAT", "CAT  K AE1 T\r\n");
  // The program's own changes in a folder keep the drive's view of it right.
  ASSERT_TRUE(dos().Exists("DICT\\D\\O.DAT"));
  for (int i = 0; i < 50; ++i) {
    // Known names, a missing one, and the folder the program writes into itself.
    dos().Open("DICT\\C\\A.DAT", OpenMode::kInput, 2);
    EXPECT_EQ(dos().LineInput(2), "CAT  K AE1 T");
    dos().Close(2);
    EXPECT_FALSE(dos().Exists("DICT\\C\\B.DAT"));
    dos().Open("TEMP2.TXT", OpenMode::kOutput, 4);
    dos().PrintLine(4, "TWENTY FIVE " + std::to_string(i));
    dos().Close(4);
    dos().Open("NEW" + std::to_string(i) + ".TXT", OpenMode::kOutput, 5);
    dos().Close(5);
    dos().Rename("NEW" + std::to_string(i) + ".TXT", "OLD.TXT");
    EXPECT_TRUE(dos().Exists("OLD.TXT"));
    dos().Delete("OLD.TXT");
    EXPECT_EQ(dos().List("*.*"), std::vector<std::string>{"TEMP2.TXT"});
  }
  EXPECT_EQ(Read("TEMP2.TXT"), "TWENTY FIVE 49\r\n");
  EXPECT_EQ(Read("DICT/C/A.DAT"), "CAT  K AE1 T\r\n");
}

TEST_F(ListingCacheTest, AFileAddedOnTheHostIsSeenEvenWhenTheFolderTimeIsPutBack) {
  Write("a.txt", "a");
  Age();
  EXPECT_FALSE(dos().Exists("B.TXT"));
  struct stat before {};
  ASSERT_EQ(::stat(root().c_str(), &before), 0);
  Write("b.txt", "b");
  // As an archiver or a copy that keeps times does.
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, root().c_str(), times, 0), 0);
  EXPECT_TRUE(dos().Exists("B.TXT"));
  EXPECT_EQ(dos().List("*.TXT"), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(ListingCacheTest, ALinkWhoseTargetIsMovedOffTheDriveIsNoLongerFollowed) {
  const test_support::TempFolder outside("dos_outside");
  outside.WriteFile("secret.txt", "secret");
  Write("sub/real.txt", "real");
  std::filesystem::create_symlink("sub/real.txt", root() / "A.TXT");
  Age("sub");
  Age();
  EXPECT_EQ(dos().List("*.*"), std::vector<std::string>{"A.TXT"});
  // The link's target changes; the folder that holds the link does not.
  std::filesystem::remove(root() / "sub/real.txt");
  std::filesystem::create_symlink(outside / "secret.txt", root() / "sub/real.txt");
  EXPECT_EQ(ErrorOf([&] { dos().Open("A.TXT", OpenMode::kInput, 1); }), 53);
  EXPECT_EQ(ErrorOf([&] { dos().Open("A.TXT", OpenMode::kAppend, 2); }), 75);
  dos().CloseAll();
  EXPECT_EQ(dos().List("*.*"), std::vector<std::string>{});
  EXPECT_EQ(outside.ReadFile("secret.txt"), "secret");
}

TEST_F(ListingCacheTest, AFileThatGotDataOnTheHostIsRewrittenBesideItself) {
  Write("s.txt", "");
  Age();
  EXPECT_TRUE(dos().Exists("S.TXT"));
  {
    std::ofstream more(root() / "s.txt", std::ios::app);
    more << "data!";
  }
  dos().Open("S.TXT", OpenMode::kOutput, 1);
  dos().drive_state().LimitFreeSpace(0);
  EXPECT_EQ(ErrorOf([&] { dos().Print(1, "x"); }), 61);
  dos().CloseAll();
  EXPECT_EQ(Read("s.txt"), "data!");
}

}  // namespace
}  // namespace platform
