// The DOS handle functions, which answer with DOS error codes.
#include "dos_fixture.h"

namespace platform {
namespace {

// Drives files by handle number and checks what comes back: a handle, position or byte count when
// a call works, a DOS error code with its sign turned when it fails.
class HandlesTest : public DriveTest {};

TEST_F(HandlesTest, AFileIsOpenedSeekedReadAndClosed) {
  Write("start.wav", "RIFF....WAVEdata");
  const int h = dos().HandleOpen("START.WAV", 2);
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos().HandleSeek(h, 12, 0), 12);
  uint8_t buffer[8] = {};
  // Of the 16 bytes, 12 lie before the position, so a buffer of 8 gets only 4.
  EXPECT_EQ(dos().HandleRead(h, buffer), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "data");
  EXPECT_EQ(dos().HandleRead(h, buffer), 0);
  EXPECT_EQ(dos().HandleClose(h), 0);
  EXPECT_EQ(dos().HandleClose(h), -6);
  EXPECT_EQ(dos().HandleRead(h, buffer), -6);
}

TEST_F(HandlesTest, FailuresComeAsDosErrorCodes) {
  EXPECT_EQ(dos().HandleOpen("none.wav", 0), -2);
  EXPECT_EQ(dos().HandleOpen("nodir\\x.wav", 0), -3);
  EXPECT_EQ(dos().HandleOpen("/etc/passwd", 0), -2);
  Write("x.wav", "x");
  // No handle is closed here, so they run out.
  int opened = 0;
  while (dos().HandleOpen("x.wav", 0) > 0) ++opened;
  EXPECT_EQ(opened, 15);
  EXPECT_EQ(dos().HandleOpen("x.wav", 0), -4);
}

TEST_F(HandlesTest, DosIsBusyWhileACallIsInProgress) {
  Write("a.txt", "a");
  bool seen_busy = false;
  // Due while Open runs, so the flag is sampled in mid-call.
  machine().clock().After(1, [&] { seen_busy = dos().busy(); });
  dos().Open("a.txt", OpenMode::kInput, 1);
  EXPECT_TRUE(seen_busy);
  EXPECT_FALSE(dos().busy());
}

}  // namespace
}  // namespace platform
