#pragma once
// Where things lie in the 1 MB of conventional memory. Programs hold memory only in the
// arena (DOS functions 48h and 49h), never over the vector table, the BIOS data area,
// DOS's data, the program's own image, video memory or the ROM.
//
//   0000:0000  the interrupt vector table, 256 far pointers (offset, then segment)
//   0040:0000  the BIOS data area (the tick count at 0040:006C)
//   0070:0000  DOS's data: the critical-error flag, the InDOS byte after it; from
//              0070:0100 the entry points of DOS's own services
//   1A1F:0000  the program's prefix (PSP)
//   1A2F:0000  the program's code: from 1A2F:0000 the entry points of its C++ handlers
//   2A2F:0000  the program's data and stack (the stack at the top of the segment): from
//              2A2F:0000 the variables of a call of machine code, from 2A2F:0100 the
//              routine's bytes
//   3A2F:0000  the arena, up to the start of video memory
//   A000:0000  video memory
//   F000:0000  the ROM: the BIOS's entry points from F000:E000, the 8 x 8 font at F000:FA6E

#include <cstdint>

namespace platform::memory_map {

// The vector table: vector n's far pointer at n x 4.
inline constexpr uint32_t kVectorTable = 0x00000;
inline constexpr uint32_t kVectorTableEnd = 0x00400;
inline constexpr uint16_t kBiosDataSegment = 0x0040;

// DOS's data segment: the critical-error flag, then the InDOS byte (function 34h points
// at it), then the entry points of DOS's services.
inline constexpr uint16_t kDosSegment = 0x0070;
inline constexpr uint16_t kCriticalErrorOffset = 0x0000;
inline constexpr uint16_t kInDosOffset = 0x0001;
inline constexpr uint16_t kDosEntriesOffset = 0x0100;
inline constexpr uint16_t kDosEntries = 512;

// The program's image.
inline constexpr uint16_t kProgramPrefixSegment = 0x1A1F;
inline constexpr uint16_t kProgramCodeSegment = 0x1A2F;
inline constexpr uint16_t kProgramEntriesOffset = 0x0000;
inline constexpr uint16_t kProgramEntries = 1024;
inline constexpr uint16_t kProgramDataSegment = 0x2A2F;
inline constexpr uint16_t kProgramStackTop = 0xFFFE;
// A call of machine code held as data (Machine::CallMachineCode): the argument variables
// are copied to 2A2F:0000 (2 bytes each), the routine's bytes to 2A2F:0100.
inline constexpr uint16_t kMachineCodeArgumentsOffset = 0x0000;
inline constexpr uint16_t kMachineCodeArguments = 128;
inline constexpr uint16_t kMachineCodeOffset = 0x0100;
inline constexpr uint16_t kMachineCodeBytes = 0x7F00;
// Where machine code called by the platform returns to: no code runs there, the call
// ends when the code comes back to it.
inline constexpr uint16_t kMachineCodeReturnOffset = 0xFFF0;

// The arena that DOS hands out (function 48h), in paragraphs: from the end of the
// program's image to the start of video memory. A test may start it higher.
inline constexpr uint16_t kArenaStartSegment = 0x3A2F;
inline constexpr uint16_t kArenaEndSegment = 0xA000;

inline constexpr uint16_t kVideoSegment = 0xA000;

// The ROM: the BIOS's entry points, then the font.
inline constexpr uint16_t kRomSegment = 0xF000;
inline constexpr uint16_t kBiosEntriesOffset = 0xE000;
inline constexpr uint16_t kBiosEntries = 1024;

// Every entry point takes four bytes: its first holds the return instruction of its kind
// (IRET CFh or RETF CBh), so that machine code that reaches one returns at once.
inline constexpr uint16_t kEntryBytes = 4;

}  // namespace platform::memory_map
