// Machine code held as data: the two mouse routines that the programs carry, run byte
// for byte against scripted mouse states, and the interpreter's faults.
#include "platform/cpu/interpreter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "platform/machine/machine.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

using testing::TestSettings;

// The bomb game's routine: AX := function; INT 33h; XCHG AX with the selected register;
// the one argument's variable := AX; RETF 2.
constexpr std::array<uint8_t, 18> kMouseStub = {0xB8, 0x00, 0x00, 0x55, 0x8B, 0xEC, 0xCD, 0x33, 0x92,
                                                0x8B, 0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x02, 0x00};
constexpr size_t kFunctionByte = 1;
constexpr size_t kSelectorByte = 8;
constexpr uint8_t kPickDx = 0x92;
constexpr uint8_t kPickCx = 0x91;
constexpr uint8_t kPickBx = 0x93;

// The animation's routine: AX, BX, CX and DX from four variables, INT 33h, and the four
// registers back into them; RETF 8.
constexpr std::array<uint8_t, 57> kMouseCallStub = {
    0x55, 0x89, 0xE5, 0x8B, 0x5E, 0x0C, 0x8B, 0x07, 0x50, 0x8B, 0x5E, 0x0A, 0x8B, 0x07, 0x50, 0x8B,
    0x5E, 0x08, 0x8B, 0x0F, 0x8B, 0x5E, 0x06, 0x8B, 0x17, 0x5B, 0x58, 0x1E, 0x07, 0xCD, 0x33, 0x53,
    0x8B, 0x5E, 0x0C, 0x89, 0x07, 0x58, 0x8B, 0x5E, 0x0A, 0x89, 0x07, 0x8B, 0x5E, 0x08, 0x89, 0x0F,
    0x8B, 0x5E, 0x06, 0x89, 0x17, 0x5D, 0xCA, 0x08, 0x00};

// The bomb game's two operations on its own copy of the routine, as it makes them.
class BombGameMouse {
 public:
  explicit BombGameMouse(Machine& m) : m_(m) {}
  void CallMouse(int16_t function) {
    stub_[kFunctionByte] = static_cast<uint8_t>(function);
    int16_t scratch = 0;
    m_.CallMachineCode(stub_, {&scratch});
    last_scratch_ = scratch;
  }
  void ReadMouse(int16_t& vertical, int16_t& horizontal, int16_t& buttons) {
    stub_[kSelectorByte] = kPickDx;
    m_.CallMachineCode(stub_, {&vertical});
    stub_[kSelectorByte] = kPickCx;
    m_.CallMachineCode(stub_, {&horizontal});
    stub_[kSelectorByte] = kPickBx;
    m_.CallMachineCode(stub_, {&buttons});
  }
  int16_t last_scratch() const { return last_scratch_; }

 private:
  Machine& m_;
  std::array<uint8_t, 18> stub_ = kMouseStub;
  int16_t last_scratch_ = 0;
};

struct MouseState {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
};

void Apply(Machine& m, const MouseState& s) {
  m.mouse().MoveTo(s.x, s.y);
  m.mouse().SetButton(MouseButton::kLeft, s.left);
  m.mouse().SetButton(MouseButton::kRight, s.right);
}

TEST(MachineCodeTest, TheBombGamesRoutineReadsEachRegisterItsSelectorPicks) {
  Machine m(TestSettings());
  m.screen().SetMode(12);
  BombGameMouse mouse(m);
  // The reset's DX goes to the scratch variable: the reset answers in AX and BX and
  // leaves DX as the routine entered with it (0).
  m.mouse().MoveTo(10, 10);
  mouse.CallMouse(0);
  EXPECT_EQ(mouse.last_scratch(), 0);
  EXPECT_EQ(m.mouse().x(), 320);
  EXPECT_EQ(m.mouse().y(), 240);
  mouse.CallMouse(3);
  const std::vector<MouseState> states = {
      {0, 0, false, false}, {639, 479, true, false}, {580, 17, false, true}, {581, 200, true, true}, {1, 2, false, false}};
  for (const MouseState& s : states) {
    Apply(m, s);
    int16_t vertical = -5;
    int16_t horizontal = -5;
    int16_t buttons = -5;
    mouse.ReadMouse(vertical, horizontal, buttons);
    EXPECT_EQ(vertical, s.y);
    EXPECT_EQ(horizontal, s.x);
    EXPECT_EQ(buttons, (s.left ? 1 : 0) | (s.right ? 2 : 0));
  }
}

TEST(MachineCodeTest, ReadingBeforeFunctionThreeIsInPlaceResetsTheDriverThreeTimes) {
  Machine m(TestSettings());
  m.screen().SetMode(12);
  BombGameMouse mouse(m);
  m.mouse().MoveTo(5, 6);
  m.mouse().SetButton(MouseButton::kLeft, true);
  int16_t vertical = 0;
  int16_t horizontal = 0;
  int16_t buttons = 0;
  mouse.ReadMouse(vertical, horizontal, buttons);
  // Function 0 from the routine's built-in byte: the registers of the reset, each read
  // after a reset of its own.
  EXPECT_EQ(vertical, 0);   // DX, as the routine entered with it
  EXPECT_EQ(horizontal, 0); // CX, the same
  EXPECT_EQ(buttons, 2);    // BX: the number of buttons
  EXPECT_EQ(m.mouse().buttons(), 0);
  EXPECT_EQ(m.mouse().x(), 320);
}

// AX, BX, CX, DX in and out of the four variables, in their order.
struct Call4 {
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
};

Call4 MouseCall(Machine& m, Call4 in) {
  m.CallMachineCode(kMouseCallStub, {&in.ax, &in.bx, &in.cx, &in.dx});
  return in;
}

TEST(MachineCodeTest, TheAnimationsRoutinePassesFourRegistersInAndOut) {
  Machine m(TestSettings());
  m.screen().SetMode(13);
  struct Case {
    const char* what;
    Call4 in;
    Call4 out;
  };
  const std::vector<Case> cases = {
      {"reset", {0, 0, 5, 6}, {-1, 2, 5, 6}},
      {"position and buttons", {3, 0, 0, 0}, {3, 0, 320, 100}},
      {"set position", {4, 7, 100, 50}, {4, 7, 100, 50}},
      {"position after it", {3, 0, 0, 0}, {3, 0, 100, 50}},
      {"horizontal range, the wrong way round", {7, 0, 300, 40}, {7, 0, 300, 40}},
      {"the position kept inside it", {3, 0, 0, 0}, {3, 0, 100, 50}},
      {"vertical range", {8, 0, 60, 190}, {8, 0, 60, 190}},
      {"the position kept inside both", {3, 0, 0, 0}, {3, 0, 100, 60}},
      {"show", {1, 11, 22, 33}, {1, 11, 22, 33}},
      {"hide", {2, 11, 22, 33}, {2, 11, 22, 33}},
      {"an unknown function leaves the registers", {0x55, 0x1234, -2, 0x7FFF}, {0x55, 0x1234, -2, 0x7FFF}},
  };
  for (const Case& c : cases) {
    const Call4 out = MouseCall(m, c.in);
    EXPECT_EQ(out.ax, c.out.ax) << c.what;
    EXPECT_EQ(out.bx, c.out.bx) << c.what;
    EXPECT_EQ(out.cx, c.out.cx) << c.what;
    EXPECT_EQ(out.dx, c.out.dx) << c.what;
  }
  EXPECT_EQ(m.mouse().min_x(), 40);
  EXPECT_EQ(m.mouse().max_x(), 300);
}

TEST(MachineCodeTest, TheAnimationsStateReadGivesBothButtonsAndThePosition) {
  Machine m(TestSettings());
  m.screen().SetMode(13);
  const std::vector<MouseState> states = {
      {0, 0, false, false}, {638, 199, true, true}, {300, 20, false, true}, {301, 20, true, false}};
  for (const MouseState& s : states) {
    Apply(m, s);
    const Call4 out = MouseCall(m, {3, 0, 0, 0});
    EXPECT_EQ(out.bx & 1, s.left ? 1 : 0);
    EXPECT_EQ((out.bx >> 1) & 1, s.right ? 1 : 0);
    // Twice the pixel: an odd coordinate reads as the even one below it.
    EXPECT_EQ(out.cx, s.x & ~1);
    EXPECT_EQ(out.dx, s.y);
  }
}

// Routines that go wrong end in a run-time error that says where and why.
TEST(MachineCodeTest, WhatTheInterpreterCannotRunIsARunTimeError) {
  struct Case {
    const char* what;
    std::vector<uint8_t> code;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {"an unknown opcode", {0x55, 0xF4}, "machine code at 2A2F:0101: opcode F4h is not one the interpreter runs"},
      {"a byte move", {0xB0, 0x01, 0xCB}, "machine code at 2A2F:0100: opcode B0h is not one"},
      {"an interrupt nothing serves", {0xCD, 0x60, 0xCB}, "machine code at 2A2F:0100: interrupt 60h has no handler"},
      // PUSH DS; MOV AX,0100h; PUSH AX; RETF: returns into its own start, for ever.
      {"a runaway routine", {0x1E, 0xB8, 0x00, 0x01, 0x50, 0xCB}, "ran past 100000 instructions"},
  };
  for (const Case& c : cases) {
    Machine m(TestSettings());
    int16_t v = 0;
    try {
      m.CallMachineCode(c.code, {&v});
      ADD_FAILURE() << c.what << " ran";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall) << c.what;
      EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.what << ": " << e.detail();
    }
    // The machine takes the next routine as before.
    int16_t ax = 0;
    int16_t bx = 0;
    int16_t cx = 0;
    int16_t dx = 0;
    m.CallMachineCode(kMouseCallStub, {&ax, &bx, &cx, &dx});
    EXPECT_EQ(ax, -1) << c.what;
  }
}

TEST(MachineCodeTest, AFaultyRoutineEndsTheProgramThroughTheErrorReportAndSaysWhyOnTheSide) {
  host::HostOptions options;
  options.headless = true;
  options.script_text = "idle\nkey a\n";
  options.keep_transcript = true;
  const host::RunResult r = host::RunHeadless(options, {"faulty", "FAULTY"}, [](Machine& m) {
    const std::array<uint8_t, 2> code = {0x0F, 0x0B};
    m.CallMachineCode(code, {});
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.transcript.find("Illegal function call in module FAULTY at address 1A2F:"), std::string::npos)
      << r.transcript;
  EXPECT_EQ(r.message, "machine code at 2A2F:0100: opcode 0Fh is not one the interpreter runs");
}

TEST(MachineCodeTest, AnInterruptReachesWhateverItsVectorHolds) {
  Machine m(TestSettings());
  constexpr uint16_t kData = memory_map::kProgramDataSegment;
  // Machine code behind vector 61h: MOV AX,1234h; RETF 2 (returns and drops the flags).
  const std::vector<uint8_t> handler = {0xB8, 0x34, 0x12, 0xCA, 0x02, 0x00};
  m.memory().WriteBlock(Memory::Linear(kData, 0x0800), handler);
  m.cpu().SetVector(0x61, FarPointer{kData, 0x0800});
  // A program's own handler behind vector 62h.
  int calls = 0;
  Thunk thunk(m.cpu(), [&calls] { ++calls; });
  m.cpu().SetVector(0x62, thunk.address());
  // PUSH BP; MOV BP,SP; INT 61h; INT 62h; MOV BX,[BP+6]; MOV [BX],AX; POP BP; RETF 2
  const std::vector<uint8_t> code = {0x55, 0x8B, 0xEC, 0xCD, 0x61, 0xCD, 0x62, 0x8B,
                                     0x5E, 0x06, 0x89, 0x07, 0x5D, 0xCA, 0x02, 0x00};
  int16_t v = 0;
  m.CallMachineCode(code, {&v});
  EXPECT_EQ(v, 0x1234);
  EXPECT_EQ(calls, 1);
  m.cpu().RestoreVectors();
}

// The 8086's forms of a word move, each storing a register where its address form
// points and loading it back.
TEST(MachineCodeTest, WordMovesAddressMemoryAsThe8086Does) {
  Machine m(TestSettings());
  constexpr uint16_t kData = memory_map::kProgramDataSegment;
  // BX = 0200h, SI = 0010h, DI = 0020h, BP = SP.
  const std::vector<uint8_t> prologue = {0x55, 0x89, 0xE5, 0xBB, 0x00, 0x02, 0xBE, 0x10, 0x00, 0xBF, 0x20, 0x00,
                                         0xB9, 0x34, 0x12};  // CX = 1234h
  struct Case {
    const char* what;
    std::vector<uint8_t> store;  // MOV [form], CX
    uint16_t segment_offset;     // where it lands in the data segment, which is the stack's
  };
  const std::vector<Case> cases = {
      {"[BX+SI]", {0x89, 0x08}, 0x0210},
      {"[BX+DI+disp8]", {0x89, 0x49, 0x05}, 0x0225},
      {"[SI+disp16]", {0x89, 0x8C, 0x00, 0x03}, 0x0310},
      {"[disp16]", {0x89, 0x0E, 0x40, 0x04}, 0x0440},
      {"[BX-disp8]", {0x89, 0x4F, 0xFE}, 0x01FE},
      // BP = FFF6h: below the argument, the return address and the saved BP.
      {"[BP-disp8] in the stack segment", {0x89, 0x4E, 0xF0}, 0xFFE6},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> code = prologue;
    code.insert(code.end(), c.store.begin(), c.store.end());
    // Load it back into DX through the same form (8B with the same ModR/M), then hand
    // DX back in the argument's variable: MOV BX,[BP+6]; MOV [BX],DX; POP BP; RETF 2.
    std::vector<uint8_t> load = c.store;
    load[0] = 0x8B;
    load[1] = static_cast<uint8_t>((load[1] & 0b11000111) | (2 << 3));
    code.insert(code.end(), load.begin(), load.end());
    for (uint8_t b : {0x8B, 0x5E, 0x06, 0x89, 0x17, 0x5D, 0xCA, 0x02, 0x00}) code.push_back(b);
    int16_t v = 0;
    m.CallMachineCode(code, {&v});
    EXPECT_EQ(v, 0x1234) << c.what;
    EXPECT_EQ(m.memory().Read16(Memory::Linear(kData, c.segment_offset)), 0x1234) << c.what;
  }
}

TEST(MachineCodeTest, TheFirstArgumentIsPushedFirstAndEverySegmentIsTheDataSegment) {
  Machine m(TestSettings());
  // With three arguments the first one's address lies at [BP+0Ah], the last one's at
  // [BP+6]: the routine stores 1, 2 and 3 through them.
  const std::vector<uint8_t> order = {
      0x55, 0x8B, 0xEC,                                // PUSH BP; MOV BP,SP
      0xB8, 0x01, 0x00, 0x8B, 0x5E, 0x0A, 0x89, 0x07,  // [[BP+0Ah]] := 1
      0xB8, 0x02, 0x00, 0x8B, 0x5E, 0x08, 0x89, 0x07,  // [[BP+8]] := 2
      0xB8, 0x03, 0x00, 0x8B, 0x5E, 0x06, 0x89, 0x07,  // [[BP+6]] := 3
      0x5D, 0xCA, 0x06, 0x00,                          // POP BP; RETF 6
  };
  int16_t first = 7;
  int16_t second = 8;
  int16_t third = 9;
  m.CallMachineCode(order, {&first, &second, &third});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 3);

  const std::vector<uint8_t> segments = {
      0x55, 0x8B, 0xEC,                                // PUSH BP; MOV BP,SP
      0x16, 0x58, 0x8B, 0x5E, 0x0A, 0x89, 0x07,        // PUSH SS; POP AX; first := AX
      0x1E, 0x58, 0x8B, 0x5E, 0x08, 0x89, 0x07,        // PUSH DS; POP AX; second := AX
      0x06, 0x58, 0x8B, 0x5E, 0x06, 0x89, 0x07,        // PUSH ES; POP AX; third := AX
      0x5D, 0xCA, 0x06, 0x00,                          // POP BP; RETF 6
  };
  m.CallMachineCode(segments, {&first, &second, &third});
  EXPECT_EQ(first, static_cast<int16_t>(memory_map::kProgramDataSegment));
  EXPECT_EQ(second, static_cast<int16_t>(memory_map::kProgramDataSegment));
  EXPECT_EQ(third, static_cast<int16_t>(memory_map::kProgramDataSegment));
}

}  // namespace
}  // namespace platform
