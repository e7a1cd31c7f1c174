#pragma once
// The state of one open channel and of one DOS handle: shared by the files of the DOS
// layer, never seen by a program.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/costs.h"

namespace platform {

struct Dos::Channel {
  OpenMode mode = OpenMode::kInput;
  std::filesystem::path host;   // the file written or read (empty for NUL)
  std::filesystem::path side;   // the side file of a rewrite; empty when written in place
  bool nul = false;
  int fd = -1;
  // Sequential input: a window of the file read ahead, where it starts, where reading
  // stands (both counted from the file's start), whether the host file has no more, and
  // the file's length; a 1Ah byte ends the text.
  std::string data;
  int64_t data_start = 0;
  int64_t next = 0;
  bool host_ended = false;
  int64_t length = 0;
  // Sequential output: bytes already on the host and those still buffered; a write
  // that failed has been reported, and a rewrite is then dropped at the close.
  int64_t written = 0;
  std::string buffer;
  bool failed = false;
  // Byte access: the next byte, counted from 0.
  int64_t position = 0;
};

struct Dos::Handle {
  int fd = -1;
  bool nul = false;
  bool can_read = false;
  bool can_write = false;
  // DOS's 32-bit file position.
  uint32_t position = 0;
};

// Marks a DOS call in progress (the InDOS flag) and charges its time; events that fall
// due meanwhile (an interrupt handler among them) see DOS busy. A console call charges
// nothing of its own: its waits charge their time.
class Dos::BusyScope {
 public:
  explicit BusyScope(Dos& dos, uint64_t cost_ns = cost::kDosCallNs, bool console_call = false);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  void Leave();

  Dos& dos_;
  int saved_depth_;
  bool saved_console_;
};

}  // namespace platform
