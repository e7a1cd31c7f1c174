#pragma once
// What the machine's work costs in emulated time, in one place. The figures are those of
// a PC of the period: reading hardware state costs about a microsecond, so busy-wait
// loops advance the clock and end; drawing costs a fixed amount a call and a little a
// pixel, so that loops which animate without pacing of their own run at a plausible
// speed in the window and stay deterministic headless.

#include <cstdint>

namespace platform::cost {

// A read of hardware state: a port, the BIOS tick byte, a keyboard or mouse poll, the
// time of day.
inline constexpr uint64_t kHardwareReadNs = 1000;
// A read or write of conventional memory by the program (PEEK and POKE).
inline constexpr uint64_t kMemoryAccessNs = 100;
// Any drawing call (point, line, box, circle, fill, image put, page copy, character).
inline constexpr uint64_t kDrawCallNs = 5000;
// Each pixel written, read back by a fill or moved by a put, copy or scroll.
inline constexpr uint64_t kPixelNs = 100;
// A DOS file operation that reaches the disk: an open, a close, a seek, a length, a
// block read into a channel's buffer or written out of it, a byte access, a listing.
inline constexpr uint64_t kDosCallNs = 20000;
// A read or write of a channel that its buffer serves (a line, an item, characters, an
// end-of-file test): the run-time library's own work, no DOS call.
inline constexpr uint64_t kBufferedFileNs = 1000;
// Any other DOS function: a vector got or set, a memory block allocated or freed.
inline constexpr uint64_t kDosServiceNs = 2000;

// Each byte that the extended-memory driver moves (about 20 MB a second, in protected
// mode on a 386 of the period).
inline constexpr uint64_t kXmsMoveByteNs = 50;

// A program's own computing, charged by the program where its speed shows (a loop that
// animates without pacing of its own). One elementary operation on a pixel or an
// integer (a load, an add, a table lookup, a store, a compare) as compiled code spent
// it on a 486 of the period.
inline constexpr uint64_t kProgramOpNs = 40;
// One operation on a real number (an add, a multiply, a divide, a rounding, a compare)
// in compiled code of the period, which reached the coprocessor through its run-time's
// floating-point calls: the call, the loads and stores and the operation itself, on a
// 386 with its coprocessor.
inline constexpr uint64_t kProgramRealOpNs = 3000;

}  // namespace platform::cost
