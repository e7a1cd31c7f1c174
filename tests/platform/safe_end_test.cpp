// The end of a program that has hooks in place, run as a user runs it (headless, with a
// script): however it ends, its vectors and the interrupt mask are back as the platform
// set them, the card-like device is stopped, and no handler of it runs after the end.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/dos/int21.h"
#include "platform/host/run.h"
#include "support/headless.h"
#include "support/temp_folder.h"
#include "tests/platform/line_device.h"

namespace platform {
namespace {

constexpr uint16_t kCardBase = 0x22E;
constexpr int kCardLine = 5;
constexpr uint8_t kCardVector = 0x0D;
constexpr uint64_t kCardPeriodUs = 10'000;

// What the test sees of a run: the handlers' calls and the machine's state at the
// probes, kept outside the machine.
struct Record {
  FarPointer original_tick;
  FarPointer original_card;
  int tick_calls = 0;
  int card_calls = 0;
  bool inside_handler = false;
  // An end unwound a handler of the program.
  bool ended_inside_handler = false;
  // Each probe: the vectors, the master's mask and in-service register, the interrupt
  // flag, the BIOS tick count, the handler calls so far.
  struct Probe {
    FarPointer tick;
    FarPointer card;
    int mask = -1;
    int in_service = -1;
    bool interrupts_enabled = false;
    bool card_running = true;
    uint32_t bios_ticks = 0;
    int calls = 0;
  };
  std::vector<Probe> probes;

  int calls() const { return tick_calls + card_calls; }
  void TakeProbe(Machine& m, const testing::LineDevice* card) {
    Probe p;
    p.tick = m.cpu().Vector(0x1C);
    p.card = m.cpu().Vector(kCardVector);
    p.mask = m.ports().In(0x21);
    m.ports().Out(0x20, 0x0B);
    p.in_service = m.ports().In(0x20);
    m.ports().Out(0x20, 0x0A);
    p.interrupts_enabled = m.cpu().interrupts_enabled();
    p.card_running = card != nullptr && card->running();
    p.bios_ticks = m.timer().ticks();
    p.calls = calls();
    probes.push_back(p);
  }
};

// A program of the test's own that hooks the user tick and the card's line the way a
// sound driver does: the vectors saved and set through DOS functions 35h and 25h, the
// line opened in the mask register, the card started. Its handlers are set by each test.
class HookingProgram {
 public:
  HookingProgram(Machine& m, Record& record) : m_(m), record_(record) {
    saved_tick_ = int21::GetVector(m.cpu(), 0x1C);
    saved_card_ = int21::GetVector(m.cpu(), kCardVector);
    int21::SetVector(m.cpu(), 0x1C, tick_.address());
    int21::SetVector(m.cpu(), kCardVector, card_.address());
    m.Out(0x21, testing::Unmasked(m.In(0x21), kCardLine));
    m.Out(kCardBase + 1, 1);
  }

  std::function<void()> on_tick;
  std::function<void()> on_card;

 private:
  struct InHandler {
    Record& r;
    explicit InHandler(Record& record) : r(record) { r.inside_handler = true; }
    ~InHandler() {
      r.inside_handler = false;
      r.ended_inside_handler = r.ended_inside_handler || std::uncaught_exceptions() > 0;
    }
  };
  void Tick() {
    InHandler in(record_);
    ++record_.tick_calls;
    if (on_tick) on_tick();
  }
  void Card() {
    InHandler in(record_);
    ++record_.card_calls;
    if (on_card) {
      on_card();
    } else {
      m_.In(kCardBase);
      m_.Out(0x20, 0x20);
    }
  }

  Machine& m_;
  Record& record_;
  FarPointer saved_tick_;
  FarPointer saved_card_;
  // Last, so that they go first.
  Thunk tick_{m_.cpu(), [this] { Tick(); }};
  Thunk card_{m_.cpu(), [this] { Card(); }};
};

// Takes a probe when it goes: after the program's objects (declared after it) have gone.
struct ProbeAtDestruction {
  Machine& m;
  Record& record;
  const testing::LineDevice& card;
  ~ProbeAtDestruction() { record.TakeProbe(m, &card); }
};

struct HookedRun {
  host::RunResult result;
  Record record;
};

// Runs a program that hooks, then does `body`; probes are taken when its objects have
// gone and at each of `probe_at_s` (emulated seconds), which fall in the report's wait.
HookedRun RunHooked(const std::string& script, std::optional<double> max_seconds, const std::vector<double>& probe_at_s,
              const std::function<void(Machine&, HookingProgram&)>& body,
              const std::filesystem::path& drive = test_support::TestFolder("safe_end")) {
  HookedRun run;
  host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.max_seconds = max_seconds;
  options.drive = drive.string();
  options.keep_transcript = true;
  // The card-like device stands where the sound card would.
  options.sound_card = "none";
  run.result = host::RunHeadless(options, {"hooks", "HOOKS"}, [&](Machine& m) {
    Record& r = run.record;
    r.original_tick = m.cpu().Vector(0x1C);
    r.original_card = m.cpu().Vector(kCardVector);
    for (double at : probe_at_s) {
      m.clock().At(static_cast<uint64_t>(at * 1e6), [&m, &r] { r.TakeProbe(m, nullptr); });
    }
    testing::LineDevice card(m, kCardBase, kCardLine, kCardPeriodUs);
    ProbeAtDestruction probe{m, r, card};
    HookingProgram program(m, r);
    body(m, program);
  });
  return run;
}

// The probes all see the platform's own state back and no further handler call, and
// the BIOS tick goes on between the last two (interrupts enabled, nothing in service).
void ExpectUnhooked(const HookedRun& run) {
  const Record& r = run.record;
  ASSERT_FALSE(r.probes.empty());
  EXPECT_GT(r.probes.front().calls, 0) << "the handlers ran before the end";
  for (const Record::Probe& p : r.probes) {
    EXPECT_EQ(p.tick, r.original_tick);
    EXPECT_EQ(p.card, r.original_card);
    EXPECT_EQ(p.mask, 0xF8);
    EXPECT_EQ(p.in_service, 0);
    EXPECT_FALSE(p.card_running);
    EXPECT_EQ(p.calls, r.probes.front().calls) << "no handler call after the end";
  }
  EXPECT_EQ(r.calls(), r.probes.front().calls) << "no handler call after the end";
  if (r.probes.size() >= 3) {
    const Record::Probe& a = r.probes[r.probes.size() - 2];
    const Record::Probe& b = r.probes.back();
    EXPECT_TRUE(b.interrupts_enabled);
    EXPECT_GT(b.bios_ticks, a.bios_ticks) << "the platform's own tick runs in the report's wait";
  }
}

TEST(SafeEndTest, AnErrorReportWithHandlersHookedShowsOnlyAfterTheHooksAreOut) {
  const HookedRun run = RunHooked("wait 3\nkey a\n", std::nullopt, {1.5, 2.5}, [](Machine& m, HookingProgram&) {
    m.console().Sleep(1);
    Fail(ErrorCode::kIllegalFunctionCall);
  });
  EXPECT_EQ(run.result.exit_code, 0) << run.result.message;
  EXPECT_NE(run.result.transcript.find("Illegal function call in module HOOKS at address"), std::string::npos)
      << run.result.transcript;
  ExpectUnhooked(run);
}

TEST(SafeEndTest, CtrlBreakWithHandlersHookedTakesTheHooksOutBeforeBreakIsShown) {
  const HookedRun run = RunHooked("wait 1\nkey Ctrl+Break\nwait 2\nkey a\n", std::nullopt, {1.5, 2.5},
                            [](Machine& m, HookingProgram&) { m.keyboard().WaitKey(); });
  EXPECT_EQ(run.result.exit_code, 0) << run.result.message;
  EXPECT_NE(run.result.transcript.find("*Break*"), std::string::npos) << run.result.transcript;
  ExpectUnhooked(run);
}

// The break is seen by a handler that polls the keyboard (as a hot-key handler does), so
// the report's key wait runs inside that handler: it counts as ended, and the platform's
// tick goes on during the wait.
TEST(SafeEndTest, CtrlBreakSeenInsideAHandlerStillLetsThePlatformsTickRunInTheWait) {
  const HookedRun run = RunHooked("wait 1\nkey Ctrl+Break\nwait 2\nkey a\n", std::nullopt, {1.5, 2.5},
                                  [](Machine& m, HookingProgram& program) {
                                    program.on_tick = [&m] { m.keyboard().Poll(); };
                                    for (;;) m.ChargeWork(1000);
                                  });
  EXPECT_EQ(run.result.exit_code, 0) << run.result.message;
  EXPECT_NE(run.result.transcript.find("*Break*"), std::string::npos) << run.result.transcript;
  EXPECT_TRUE(run.record.ended_inside_handler);
  ExpectUnhooked(run);
}

TEST(SafeEndTest, TheTimeLimitReachedInsideAHandlerEndsWithTheHooksOut) {
  const HookedRun run = RunHooked("", 2.005, {}, [](Machine& m, HookingProgram& program) {
    // The card's handler works for most of each period, so the limit falls inside it.
    program.on_card = [&m] {
      m.In(kCardBase);
      m.ChargeWork(200'000);
      m.Out(0x20, 0x20);
    };
    for (;;) m.console().Sleep(0.1);
  });
  EXPECT_EQ(run.result.exit_code, test_support::kTimeLimitReached);
  ASSERT_EQ(run.record.probes.size(), 1u);
  EXPECT_TRUE(run.record.ended_inside_handler);
  ExpectUnhooked(run);
}

TEST(SafeEndTest, AnErrorRaisedInsideAHandlerUnwindsWithNothingLeftInService) {
  const HookedRun run = RunHooked("wait 3\nkey a\n", std::nullopt, {1.5, 2.5}, [](Machine& m, HookingProgram& program) {
    int calls = 0;
    // Before its acknowledge and its end of interrupt.
    program.on_card = [&m, &calls] {
      if (++calls == 5) Fail(ErrorCode::kDivisionByZero);
      m.In(kCardBase);
      m.Out(0x20, 0x20);
    };
    m.console().Sleep(10);
  });
  EXPECT_EQ(run.result.exit_code, 0) << run.result.message;
  EXPECT_NE(run.result.transcript.find("Division by zero in module HOOKS"), std::string::npos) << run.result.transcript;
  EXPECT_EQ(run.record.card_calls, 5);
  ExpectUnhooked(run);
}

// A sound driver's pattern: the card's handler refills a buffer from a file, but only
// when DOS is free (the InDOS byte); otherwise it leaves the read to the next user tick
// that finds DOS free. The foreground keeps DOS busy part of the time with reads of its
// own, then fails in the middle of its work.
TEST(SafeEndTest, AProgramThatReadsFromADeferredHandlerEndsByAnErrorWithEverythingIntact) {
  test_support::TempFolder drive("safe_end");
  std::string sample;
  for (int i = 0; i < 5000; ++i) sample += static_cast<char>((i * 7) & 0xFF);
  const std::string other(3000, 'o');
  drive.WriteFile("SAMPLE.DAT", sample);
  drive.WriteFile("OTHER.DAT", other);
  int direct_refills = 0;
  int deferred_refills = 0;
  int wrong_bytes = 0;
  const HookedRun run = RunHooked(
      "wait 4\nkey a\n", std::nullopt, {2.5, 3.5},
      [&](Machine& m, HookingProgram& program) {
        Cpu& cpu = m.cpu();
        const FarPointer in_dos = int21::InDosAddress(cpu);
        const uint16_t block = int21::Allocate(cpu, 1024 / 16).ax;
        const FarPointer names{block, 0};
        const FarPointer buffer{block, 0x100};
        auto put_name = [&m](FarPointer at, const std::string& name) {
          for (size_t i = 0; i <= name.size(); ++i) {
            m.memory().Write8(at.linear() + static_cast<uint32_t>(i), i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
          }
        };
        put_name(names, "SAMPLE.DAT");
        put_name(FarPointer{block, 0x20}, "OTHER.DAT");
        const uint16_t stream = int21::Open(cpu, names, 2).ax;
        const uint16_t foreground = int21::Open(cpu, FarPointer{block, 0x20}, 0).ax;
        uint32_t position = 0;
        bool pending = false;
        auto refill = [&] {
          const int21::Result r = int21::Read(cpu, stream, buffer, 512);
          for (uint16_t i = 0; i < r.ax; ++i) {
            wrong_bytes += m.memory().Read8(buffer.linear() + i) != static_cast<uint8_t>(sample[position + i]);
          }
          position += r.ax;
          if (r.ax < 512) {
            int21::Seek(cpu, stream, 0, 0);
            position = 0;
          }
        };
        program.on_card = [&] {
          m.In(kCardBase);
          if (m.memory().Read8(in_dos.linear()) == 0) {
            refill();
            ++direct_refills;
          } else {
            pending = true;
          }
          m.Out(0x20, 0x20);
        };
        program.on_tick = [&] {
          if (pending && m.memory().Read8(in_dos.linear()) == 0) {
            pending = false;
            refill();
            ++deferred_refills;
          }
        };
        while (m.clock().now_us() < 1'500'000) {
          for (int i = 0; i < 4; ++i) {
            int21::Seek(cpu, foreground, i * 512, 0);
            int21::Read(cpu, foreground, FarPointer{block, 0x300}, 512);
          }
          m.ChargeWork(5000);
        }
        // The error in the middle of the work.
        Fail(ErrorCode::kDivisionByZero);
      },
      drive.path());
  EXPECT_EQ(run.result.exit_code, 0) << run.result.message;
  EXPECT_NE(run.result.transcript.find("Division by zero in module HOOKS"), std::string::npos) << run.result.transcript;
  EXPECT_GT(direct_refills, 10);
  EXPECT_GT(deferred_refills, 5);
  EXPECT_EQ(wrong_bytes, 0);
  ExpectUnhooked(run);
  EXPECT_EQ(drive.ReadFile("SAMPLE.DAT"), sample);
  EXPECT_EQ(drive.ReadFile("OTHER.DAT"), other);
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(drive.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u) << "nothing else left in the folder";
}

}  // namespace
}  // namespace platform
