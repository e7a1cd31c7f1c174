// Folder listings are kept between lookups while a folder stays unchanged: whatever is
// created, deleted or renamed, through DOS or on the host, is seen at once, and sizes
// are those of the moment.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>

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
