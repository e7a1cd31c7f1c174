// DOS's busy flag as an interrupt handler sees it: set during a DOS call, clear in the
// language's own waits; DOS's idle call while a console call waits; and the test
// machine's loud report of a handler that re-enters a busy DOS.
#include <stdexcept>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "platform/dos/int21.h"

namespace platform {
namespace {

// Samples DOS's busy byte from handlers hooked into interrupt vectors while the test body reads a
// file, sleeps, polls or waits in a shell. OpenData must come first, as it yields the handle that
// ReadAt0 uses both in the body and inside handlers. Whether a handler's own DOS call passes or
// throws depends on the setting that Adjust puts in before the machine is built.
class InDosTest : public DriveTest {
 protected:
  void Adjust(MachineSettings& s) override { s.report_dos_reentry = report_; }
  Cpu& cpu() { return machine().cpu(); }
  uint8_t InDos() { return machine().memory().Read8(int21::InDosAddress(cpu()).linear()); }
  uint16_t OpenData() {
    Write("data.dat", "abcdefgh");
    const FarPointer name{0x4000, 0};
    const std::string text = "DATA.DAT";
    // Runs one past the text to store the ending zero: eight characters, nine bytes.
    for (size_t i = 0; i <= text.size(); ++i) {
      machine().memory().Write8(name.linear() + static_cast<uint32_t>(i), i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    const int21::Result h = int21::Open(cpu(), name, 0);
    EXPECT_TRUE(h.ok());
    return h.ax;
  }
  // Seeks back to the start first, so it can be repeated without end on one handle. The buffer
  // lies at offset 100h, clear of the name at offset 0.
  std::string ReadAt0(uint16_t handle) {
    const FarPointer buffer{0x4000, 0x100};
    int21::Seek(cpu(), handle, 0, 0);
    const int21::Result r = int21::Read(cpu(), handle, buffer, 8);
    std::string s;
    for (uint16_t i = 0; i < r.ax; ++i) s += static_cast<char>(machine().memory().Read8(buffer.linear() + i));
    return s;
  }
  void Type(const std::string& keys) {
    for (char c : keys) machine().keyboard().Push({static_cast<uint8_t>(c), 0});
  }

  bool report_ = true;
};

TEST_F(InDosTest, AnInterruptDuringAFileReadSeesDosBusyAndOneDuringATimedWaitSeesItFree) {
  EXPECT_EQ(int21::InDosAddress(cpu()), (FarPointer{0x0070, 0x0001}));
  const uint16_t h = OpenData();
  std::vector<int> seen;
  Thunk on_tick(cpu(), [&] { seen.push_back(InDos()); });
  int21::SetVector(cpu(), 0x1C, on_tick.address());
  while (seen.size() < 5) ReadAt0(h);
  EXPECT_EQ(seen, std::vector<int>(5, 1));
  EXPECT_EQ(InDos(), 0);
  seen.clear();
  machine().console().Sleep(0.5);
  // Timer ticks come about 18.2 times a second, so half a second holds nine.
  EXPECT_EQ(seen, std::vector<int>(9, 0));
  seen.clear();
  while (seen.size() < 3) machine().keyboard().Poll();
  EXPECT_EQ(seen, std::vector<int>(3, 0)) << "a keyboard poll is no DOS call";
}

TEST_F(InDosTest, DosIdleIsCalledWhileTheConsoleWaitsAndItsHandlerMayReadAFile) {
  const uint16_t h = OpenData();
  int idle_calls = 0;
  std::vector<int> seen;
  std::string read;
  Thunk on_idle(cpu(), [&] {
    ++idle_calls;
    seen.push_back(InDos());
    // DOS is marked busy here too, yet this read is let through even with the re-entry report on.
    if (read.empty()) read = ReadAt0(h);
  });
  int21::SetVector(cpu(), 0x28, on_idle.address());
  // The typed EXIT is what ends the shell below, which otherwise keeps waiting for keys.
  machine().clock().After(2'000'000, [&] { Type("EXIT\r"); });
  machine().dos().Shell("");
  EXPECT_GT(idle_calls, 100);
  EXPECT_EQ(seen, std::vector<int>(seen.size(), 1));
  EXPECT_EQ(read, "abcdefgh");
  // Outside a console call DOS is not idle.
  idle_calls = 0;
  machine().console().Sleep(1);
  EXPECT_EQ(idle_calls, 0);
}

TEST_F(InDosTest, AHandlerThatCallsDosWhileItIsBusyIsReportedLoudly) {
  const uint16_t h = OpenData();
  std::string read_in_handler;
  Thunk on_tick(cpu(), [&] { read_in_handler = ReadAt0(h); });
  int21::SetVector(cpu(), 0x1C, on_tick.address());
  // While DOS is free the handler may use it.
  machine().console().Sleep(0.1);
  EXPECT_EQ(read_in_handler, "abcdefgh");
  // The loop has no exit but the throw: sooner or later a tick lands inside a read, and its
  // handler calls DOS again.
  EXPECT_THROW(
      {
        for (;;) ReadAt0(h);
      },
      std::logic_error);
  EXPECT_EQ(InDos(), 0) << "the unwound call is no longer in progress";
}

class InDosUncheckedTest : public InDosTest {
 protected:
  void Adjust(MachineSettings& s) override { s.report_dos_reentry = false; }
};

TEST_F(InDosUncheckedTest, WithoutTheTestMachinesCheckTheHandlerReentersSilently) {
  const uint16_t h = OpenData();
  int reads = 0;
  // Handler and loop share one handle and one buffer, so only the handler's own reads are checked
  // and counted.
  Thunk on_tick(cpu(), [&] { reads += ReadAt0(h) == "abcdefgh"; });
  int21::SetVector(cpu(), 0x1C, on_tick.address());
  while (reads < 3) ReadAt0(h);
  EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace platform
