#pragma once
// The two 8259 programmable interrupt controllers of the AT: the master at ports
// 20h/21h serves lines 0-7 (vectors 08h-0Fh), the slave at A0h/A1h lines 8-15 (vectors
// 70h-77h), cascaded into the master's line 2.
//
// - A request is latched on the line's rising edge and stays until it is served, also
//   while the line is masked; a line that stays high asks once.
// - Fixed priority: 0 highest, then 1, then the slave's 8-15, then 3 to 7. A request is
//   served when its line is unmasked and nothing of equal or higher priority is in
//   service (a request of the slave counts as line 2 on the master).
// - Serving a request sets its in-service bit (and line 2's on the master for the
//   slave's); the handler ends it with a non-specific end of interrupt (20h to port 20h,
//   and first to A0h for lines 8-15), which clears the highest-priority bit in service.
//   The specific end of interrupt (60h + line) is taken too.
// - The mask registers start as the BIOS leaves them: lines 0, 1 and 2 open, the rest
//   masked (21h = F8h, A1h = FFh). Writing 0Ah or 0Bh to 20h/A0h selects whether a read
//   there gives the request or the in-service register; the initialisation words set
//   the vector base and automatic end of interrupt.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/cpu/cpu.h"
#include "platform/machine/ports.h"

namespace platform {

class BusTrace;
class Clock;

class InterruptControllers : public InterruptSource {
 public:
  static constexpr uint8_t kBiosMasterMask = 0b1111'1000;
  static constexpr uint8_t kBiosSlaveMask = 0b1111'1111;
  static constexpr int kLines = 16;
  // The line of the master to which the slave is cascaded.
  static constexpr int kCascadeLine = 2;

  InterruptControllers(Clock& clock, PortBus& ports);

  // --- A device's side: its interrupt line (0-15) ---
  // Raises the line; the rising edge latches a request.
  void Raise(int line);
  // Lowers the line (a latched request stays).
  void Lower(int line);
  // Raises and lowers the line at once (the timer's tick).
  void Pulse(int line);
  // True while the line is high.
  bool line_high(int line) const;

  // --- For tests and the machine: bit n stands for line n ---
  uint16_t requests() const;
  uint16_t in_service() const;
  uint16_t masks() const;
  // The vector that line `line` is delivered to.
  uint8_t VectorOf(int line) const;

  // The request to serve now, marked in service; nullopt when none may be served.
  std::optional<uint8_t> Acknowledge() override;
  // Puts the masks back as given and drops every request and in-service bit, the vector
  // bases back as the BIOS set them (the end of a program).
  void Reset(uint8_t master_mask, uint8_t slave_mask);
  // Where an end of interrupt that the program sends is noted (--trace).
  void SetTrace(BusTrace* trace);

 private:
  struct Chip {
    uint8_t requests = 0;
    uint8_t in_service = 0;
    uint8_t mask = 0;
    uint8_t lines_high = 0;
    uint8_t vector_base = 0;
    bool read_in_service = false;
    bool auto_eoi = false;
    // The initialisation words still expected after ICW1 (ICW2, ICW3, ICW4).
    int init_step = 0;
    bool expect_icw3 = false;
    bool expect_icw4 = false;
  };
  // The highest-priority request of a chip that may be served (with the slave's output
  // at line 2 for the master), or -1.
  static int Pending(const Chip& chip, uint8_t extra_requests);
  bool SlaveAsks() const { return Pending(slave_, 0) >= 0; }
  void WriteCommand(Chip& chip, uint8_t value);
  void WriteData(Chip& chip, uint8_t value);
  static void EndOfInterrupt(Chip& chip, int line);

  Clock& clock_;
  BusTrace* trace_ = nullptr;
  Chip master_;
  Chip slave_;
  PortHandle master_ports_;
  PortHandle slave_ports_;
};

}  // namespace platform
