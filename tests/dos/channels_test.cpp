// Files on numbered channels: the four open modes, their errors, sequential output,
// byte access, end of file and length.
#include "dos_fixture.h"

namespace platform {
namespace {

// These tests run file operations through numbered channels and check the results three ways: by
// the error number raised, by what the channel reads back, and by what then lies in the host
// directory. ErrorOf yields the number of the error an operation raises, or 0 when it succeeds.
// Within a test the steps build on each other, since open channels, file positions and files on
// the drive carry over from one step to the next. The last test measures the same operations on
// the emulated clock instead.
constexpr int kBadFileNumber = 52, kFileNotFound = 53, kBadFileMode = 54, kFileAlreadyOpen = 55,
              kInputPastEnd = 62, kPathNotFound = 76, kAccess = 75, kDeviceUnavailable = 68,
              kBadRecordNumber = 63;

class ChannelsTest : public DriveTest {};

TEST_F(ChannelsTest, EachOpenModeAndItsErrors) {
  Write("old.txt", "old");
  Write("Sub/keep.txt", "k");
  struct Case {
    const char* name;
    OpenMode mode;
    int channel;
    int error;
  };
  // The rows share one drive and run in order: old.txt has to be opened for input while it still
  // has its text, before the output row empties it. Channels run from 1 to 255, so 0 and 256 are
  // refused while 255 works. The directory is stored as "Sub" and is found as "sub", because names
  // match in either case.
  const Case cases[] = {
      {"missing.txt", OpenMode::kInput, 1, kFileNotFound},
      {"old.txt", OpenMode::kInput, 1, 0},
      {"new.txt", OpenMode::kOutput, 1, 0},
      {"old.txt", OpenMode::kOutput, 1, 0},
      {"app.txt", OpenMode::kAppend, 1, 0},
      {"bin.dat", OpenMode::kBinary, 1, 0},
      {"nodir\\x.txt", OpenMode::kOutput, 1, kPathNotFound},
      {"sub", OpenMode::kInput, 1, kAccess},
      {"sub", OpenMode::kOutput, 1, kAccess},
      {"CON", OpenMode::kOutput, 1, kDeviceUnavailable},
      {"LPT1", OpenMode::kInput, 1, kDeviceUnavailable},
      {"NUL", OpenMode::kInput, 1, 0},
      {"NUL", OpenMode::kOutput, 1, 0},
      {"x.txt", OpenMode::kOutput, 0, kBadFileNumber},
      {"x.txt", OpenMode::kOutput, 256, kBadFileNumber},
      {"x.txt", OpenMode::kOutput, 255, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { dos().Open(c.name, c.mode, c.channel); }), c.error) << c.name;
    // Nearly every row uses channel 1 again, so a channel left open would make the next row fail
    // with 55 instead of its own result.
    dos().CloseAll();
  }
  // Output empties, append keeps, byte access creates empty.
  EXPECT_EQ(Read("old.txt"), "");
  EXPECT_EQ(Read("APP.TXT"), "");
  EXPECT_EQ(Read("BIN.DAT"), "");
  // A failed open for input must not leave an empty file behind, unlike the output, append and
  // binary modes, which create the file.
  EXPECT_FALSE(HostExists("MISSING.TXT"));
}

TEST_F(ChannelsTest, AChannelOrAFileInUseIsAlreadyOpen) {
  Write("a.txt", "a\r\n");
  dos().Open("a.txt", OpenMode::kInput, 1);
  // The file b.txt is not in use here; the busy channel number alone causes the refusal.
  EXPECT_EQ(ErrorOf([&] { dos().Open("b.txt", OpenMode::kOutput, 1); }), kFileAlreadyOpen);
  // Reading twice is allowed; writing what is being read is not.
  EXPECT_EQ(ErrorOf([&] { dos().Open("A.TXT", OpenMode::kInput, 2); }), 0);
  EXPECT_EQ(ErrorOf([&] { dos().Open("A.TXT", OpenMode::kOutput, 3); }), kFileAlreadyOpen);
  EXPECT_EQ(ErrorOf([&] { dos().Delete("a.txt"); }), kFileAlreadyOpen);
  // The lowest free number is returned. Channels 1 and 2 are open, and the refused open has not
  // taken channel 3. Once channel 1 is closed, the answer drops back to 1.
  EXPECT_EQ(dos().FreeChannel(), 3);
  dos().Close(1);
  EXPECT_EQ(dos().FreeChannel(), 1);
  dos().Close(7);  // not open: nothing
  EXPECT_EQ(ErrorOf([&] { dos().LineInput(7); }), kBadFileNumber);
  dos().CloseAll();
  EXPECT_FALSE(dos().IsOpen(2));
}

TEST_F(ChannelsTest, LinesAreWrittenWithCrLfAndNoEndMarkAndBytesPassUnchanged) {
  dos().Open("out.txt", OpenMode::kOutput, 1);
  dos().PrintLine(1, "first");
  // The length is given explicitly because the zero byte would otherwise end the string at once.
  // Byte 1A must also pass through as data and not end the file.
  dos().Print(1, std::string("\x00\xff\x1a", 3));
  dos().PrintLine(1);
  dos().Print(1, std::string(300, 'x'));  // no wrap at any width
  // "first" with CR and LF is 7 bytes, the three raw bytes with their line end are 5, and the long
  // run is 300, which makes 312 in all.
  EXPECT_EQ(dos().Length(1), 7 + 5 + 300);
  dos().Close(1);
  EXPECT_EQ(Read("OUT.TXT"), "first\r\n" + std::string("\x00\xff\x1a\r\n", 5) + std::string(300, 'x'));
  dos().Open("OUT.TXT", OpenMode::kAppend, 1);
  dos().PrintLine(1, "more");
  // A channel open for append counts the 312 bytes already in the file as well as the 6 it has
  // just written.
  EXPECT_EQ(dos().Length(1), 7 + 5 + 300 + 6);
  dos().Close(1);
  EXPECT_EQ(Read("OUT.TXT").substr(312), "more\r\n");
}

TEST_F(ChannelsTest, TheLengthOfAFileOpenForOutputIncludesWhatIsBuffered) {
  dos().Open("big.dat", OpenMode::kOutput, 1);
  for (int i = 0; i < 1000; ++i) dos().Print(1, "0123456789");
  // The length is asked before Close, when part of the output may not have reached the disk, so it
  // must cover both the bytes written out and those still waiting: 1000 times 10.
  EXPECT_EQ(dos().Length(1), 10000);
  dos().Close(1);
  EXPECT_EQ(Read("BIG.DAT").size(), 10000u);
}

TEST_F(ChannelsTest, ModesRefuseWhatTheyAreNotOpenFor) {
  Write("in.txt", "x");
  dos().Open("in.txt", OpenMode::kInput, 1);
  dos().Open("out.txt", OpenMode::kOutput, 2);
  dos().Open("bin.dat", OpenMode::kBinary, 3);
  EXPECT_EQ(ErrorOf([&] { dos().Print(1, "x"); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { dos().LineInput(2); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { dos().Eof(2); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { dos().Get(1, 1, 1); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { dos().Put(2, 1, "x"); }), kBadFileMode);
  // A binary channel refuses Print too; its bytes are written with Put.
  EXPECT_EQ(ErrorOf([&] { dos().Print(3, "x"); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { dos().Get(3, -1, 1); }), kBadRecordNumber);
}

TEST_F(ChannelsTest, ByteAccessReadsWhatThereIsPastTheEnd) {
  Write("data.bin", "ABCDEFGH");
  dos().Open("DATA.BIN", OpenMode::kBinary, 1);
  EXPECT_EQ(dos().Length(1), 8);
  EXPECT_FALSE(dos().Eof(1));
  EXPECT_EQ(dos().Get(1, 1, 3), "ABC");
  EXPECT_EQ(dos().Position(1), 4);
  // Positions count from 1, and position 0 means to go on from where the channel stands. After
  // "ABC" that is byte 4, so this read gives "DEF" and the next one finds only two bytes left.
  EXPECT_EQ(dos().Get(1, 0, 3), "DEF");
  EXPECT_EQ(dos().Get(1, 0, 5), "GH");
  EXPECT_TRUE(dos().Eof(1));
  EXPECT_EQ(dos().Get(1, 20, 4), "");
  // However much is asked for, only what is there is read.
  EXPECT_EQ(dos().Get(1, 7, size_t{1} << 40), "GH");
  // Get shortens a read that passes the end, but InputChars raises an error when it cannot deliver
  // the full count.
  EXPECT_EQ(ErrorOf([&] { dos().InputChars(1, 2000000000); }), kInputPastEnd);
  EXPECT_TRUE(dos().Eof(1));
  EXPECT_EQ(dos().InputChars(1, 0), "");
  dos().Put(1, 3, "cd");
  // The file has 8 bytes, so writing at 10 leaves a gap at byte 9, which must read as zero.
  dos().Put(1, 10, "Z");
  EXPECT_EQ(dos().Length(1), 10);
  EXPECT_EQ(dos().Get(1, 1, 10), std::string("ABcdEFGH\0Z", 10));
  // A read of no bytes still moves the channel to byte 3, which is why the InputChars that follows
  // returns "cd".
  EXPECT_EQ(dos().Get(1, 3, 0), "");
  EXPECT_EQ(dos().InputChars(1, 2), "cd");
  EXPECT_EQ(ErrorOf([&] { dos().InputChars(1, 100); }), kInputPastEnd);
  dos().Close(1);
  EXPECT_EQ(Read("data.bin"), std::string("ABcdEFGH\0Z", 10));
}

TEST_F(ChannelsTest, AMissingFileOpenedForByteAccessIsCreatedEmpty) {
  dos().Open("start.wav", OpenMode::kBinary, 1);
  EXPECT_EQ(dos().Length(1), 0);
  EXPECT_TRUE(dos().Eof(1));
  dos().Close(1);
  EXPECT_TRUE(HostExists("START.WAV"));
  dos().Delete("start.wav");
  EXPECT_FALSE(HostExists("START.WAV"));
}

TEST_F(ChannelsTest, NulReadsAsEmptyAndSwallowsWrites) {
  dos().Open("nul", OpenMode::kInput, 1);
  EXPECT_TRUE(dos().Eof(1));
  EXPECT_EQ(dos().Length(1), 0);
  EXPECT_EQ(ErrorOf([&] { dos().LineInput(1); }), kInputPastEnd);
  // The device name counts even with an extension, so no file NUL.TXT may appear on the host.
  dos().Open("NUL.TXT", OpenMode::kOutput, 2);
  dos().PrintLine(2, "gone");
  dos().CloseAll();
  EXPECT_EQ(HostNames(), "");
}

TEST_F(ChannelsTest, DeletingMatchesWildcardsAndSaysWhenNothingMatches) {
  Write("temp.wav", "t");
  Write("a.txt", "a");
  Write("b.txt", "b");
  Write("c.dat", "c");
  Write("Sub/d.txt", "d");
  dos().Delete("TEMP.WAV");
  EXPECT_FALSE(HostExists("temp.wav"));
  EXPECT_EQ(ErrorOf([&] { dos().Delete("TEMP.WAV"); }), kFileNotFound);
  dos().Delete("*.TXT");
  // The wildcard stays within its own directory, so Sub and the file in it are left alone. Names
  // are listed in byte order, capitals first.
  EXPECT_EQ(HostNames(), "Sub\nc.dat\n");
  // Delete works on files only, so a directory's name counts as no match.
  EXPECT_EQ(ErrorOf([&] { dos().Delete("sub"); }), kFileNotFound);
  dos().Delete("sub\\?.*");
  EXPECT_EQ(HostNames("Sub"), "");
}

TEST_F(ChannelsTest, RenamingKeepsTheDataAndRefusesAnExistingName) {
  Write("a.txt", "a");
  Write("b.txt", "b");
  dos().Rename("a.txt", "c.txt");
  EXPECT_EQ(Read("C.TXT"), "a");
  // Error 58 says that the new name is taken. It is found although the case differs, and b.txt
  // must not be overwritten.
  EXPECT_EQ(ErrorOf([&] { dos().Rename("c.txt", "B.TXT"); }), 58);
  EXPECT_EQ(ErrorOf([&] { dos().Rename("none.txt", "x.txt"); }), kFileNotFound);
}

TEST_F(ChannelsTest, DirectoriesAreMadeAndRemoved) {
  dos().MakeDirectory("games");
  EXPECT_TRUE(std::filesystem::is_directory(root() / "GAMES"));
  EXPECT_EQ(ErrorOf([&] { dos().MakeDirectory("GAMES"); }), kAccess);
  Write("GAMES/x.txt", "x");
  EXPECT_EQ(ErrorOf([&] { dos().RemoveDirectory("games"); }), kAccess);
  // The directory is emptied first, so that the next refusal can only come from its being the
  // current directory.
  dos().Delete("games\\x.txt");
  dos().ChangeDirectory("games");
  EXPECT_EQ(ErrorOf([&] { dos().RemoveDirectory("\\games"); }), kAccess);
  dos().ChangeDirectory("\\");
  dos().RemoveDirectory("games");
  EXPECT_EQ(HostNames(), "");
}

TEST_F(ChannelsTest, ByteAccessReadsWhatAnyChannelHasJustWritten) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += static_cast<char>('a' + i % 26);
  Write("data.bin", bytes);
  dos().Open("DATA.BIN", OpenMode::kBinary, 1);
  dos().Open("DATA.BIN", OpenMode::kBinary, 2);
  // Short reads one after another, across the blocks that are read ahead.
  std::string read;
  while (read.size() < bytes.size()) read += dos().Get(1, 0, 1000);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(dos().Get(1, 0, 10), "");
  // Byte 39998 has index 39997, which leaves 9 when divided by 26, so the text there is "jkl" and
  // the file ends after three bytes.
  EXPECT_EQ(dos().Get(1, 39998, 10), "jkl");
  // A write through the other channel, and through the same one, is seen at once.
  EXPECT_EQ(dos().Get(1, 101, 5), "wxyza");
  dos().Put(2, 102, "12");
  // Channel 1 has just read these bytes, so a block it still held from before the write would give
  // the old "wxyza".
  EXPECT_EQ(dos().Get(1, 101, 5), "w12za");
  dos().Put(1, 104, "!");
  EXPECT_EQ(dos().Get(1, 101, 5), "w12!a");
  // Writing past the end makes the file longer for the reads that follow.
  dos().Put(2, 40001, "END");
  EXPECT_EQ(dos().Get(1, 39999, 10), "klEND");
  dos().CloseAll();
}

// What a file operation costs on the emulated clock: what the channel's buffer serves
// about a microsecond, what reaches the disk a DOS call.
TEST_F(ChannelsTest, ReadsFromTheBufferCostAMicrosecondAndTheDiskADosCall) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "LINE " + std::to_string(1000 + i) + "\r\n";  // 11 bytes a line
  Write("lines.txt", text);
  Clock& clock = machine().clock();
  // The time is taken from the emulated clock, so the costs can be compared exactly, however fast
  // the host runs.
  auto cost_us = [&clock](auto&& operation) {
    const uint64_t before = clock.now_us();
    operation();
    return clock.now_us() - before;
  };
  EXPECT_EQ(cost_us([&] { dos().Open("LINES.TXT", OpenMode::kInput, 1); }), 20u);
  // The first read fills the buffer from the disk.
  EXPECT_EQ(cost_us([&] { dos().LineInput(1); }), 21u);
  // The next lines, items and end-of-file tests come from the buffer.
  EXPECT_EQ(cost_us([&] {
              for (int i = 0; i < 1000; ++i) dos().LineInput(1);
            }),
            1000u);
  EXPECT_EQ(cost_us([&] { dos().Eof(1); }), 1u);
  EXPECT_EQ(cost_us([&] { dos().InputChars(1, 11); }), 1u);
  const FieldKind fields[] = {FieldKind::kText, FieldKind::kInteger};
  EXPECT_EQ(cost_us([&] { dos().Input(1, fields); }), 1u);
  // 16 KB a block: the line that crosses into the next block refills the buffer.
  EXPECT_EQ(cost_us([&] {
              for (int i = 0; i < 1000; ++i) dos().LineInput(1);
            }),
            1000u + 20u);
  EXPECT_EQ(cost_us([&] { dos().Close(1); }), 20u);
  // Writes that stay in the buffer likewise; the block written out is a DOS call.
  dos().Open("OUT.TXT", OpenMode::kOutput, 2);
  EXPECT_EQ(cost_us([&] { dos().PrintLine(2, "short"); }), 1u);
  // With the 7 bytes already waiting, these 4096 fill a block, so one DOS call is added to the
  // microsecond.
  EXPECT_EQ(cost_us([&] { dos().Print(2, std::string(4096, 'x')); }), 21u);
  EXPECT_EQ(cost_us([&] { dos().Close(2); }), 20u);
}

}  // namespace
}  // namespace platform
