#pragma once
// The state of one open channel and of one DOS handle: shared by the files of the DOS
// layer, never seen by a program.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/machine/costs.h"

namespace platform {

struct Dos::Channel {
  OpenMode mode = OpenMode::kInput;
  std::filesystem::path host;   // the file written or read (empty for NUL)
  std::filesystem::path folder; // the host folder that holds it
  std::filesystem::path side;   // the side file of a rewrite; empty when written in place
  bool nul = false;
  int fd = -1;
  // Sequential input and byte access: a window of the file read ahead (a block of
  // kReadAheadBytes made at the first read, and how many bytes of it hold the file) and
  // where it starts; for sequential input, where reading stands (both counted from the
  // file's start) and whether the host file has no more; a 1Ah byte ends the text.
  std::unique_ptr<char[]> data;
  size_t data_size = 0;
  int64_t data_start = 0;
  int64_t next = 0;
  bool host_ended = false;
  // Sequential output: bytes already on the host and those still buffered; a write
  // that failed has been reported, and a rewrite is then dropped at the close.
  int64_t written = 0;
  std::string buffer;
  // Bytes put in since DOS last wrote its buffer out (the host is handed them later, in
  // larger blocks).
  size_t unwritten_bytes = 0;
  bool failed = false;
  // Byte access: the next byte, counted from 0.
  int64_t position = 0;
};

// How much of a file a channel reads ahead.
inline constexpr size_t kReadAheadBytes = 16384;

// A 1Ah byte marks the end of a text file.
inline constexpr int kTextEnd = 0x1A;

inline int Dos::Peek(Channel& c) {
  const uint64_t at = static_cast<uint64_t>(c.next - c.data_start);
  if (at >= c.data_size) return Refill(c);
  const int byte = static_cast<unsigned char>(c.data[at]);
  return byte == kTextEnd ? -1 : byte;
}

inline char Dos::Take(Channel& c) {
  const int byte = Peek(c);
  ++c.next;
  return static_cast<char>(byte);
}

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
