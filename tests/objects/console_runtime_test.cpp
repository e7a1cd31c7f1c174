/*
 * Runs small console programs on a headless machine and checks their transcript, exit code and
 * screen. Each body runs inside RunConsoleProgram, which turns an exception that escapes from it
 * into a runtime error message and an exit code.
 */
#include "platform/objects/console_runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "platform/objects/streamable.h"

namespace platform {
namespace {

const host::ProgramInfo kInfo{"console_test", "CONSOLE", true};

host::RunResult RunConsole(const std::function<void(Machine&)>& body) {
  host::HostOptions options;
  options.keep_transcript = true;
  return host::RunHeadless(options, kInfo, [&](Machine& m) { RunConsoleProgram(m, [&] { body(m); }); });
}

TEST(ConsoleRuntimeTest, StandardOutputWritesAtNaturalWidthAndNothingOnTheScreen) {
  const auto r = RunConsole([](Machine& m) {
    StandardOutput out(m);
    out.Write("Converted ");
    out.Write(12L);
    out.Write(-3L);
    out.WriteLine(" numbers");
    // A line of 100 characters comes out unbroken, so standard output does not wrap at a screen's
    // width.
    out.WriteLine(std::string(100, 'x'));
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.transcript, "Converted 12-3 numbers\n" + std::string(100, 'x') + "\n");
  EXPECT_EQ(r.screen_text.find_first_not_of(" \n"), std::string::npos);
}

struct FatalCase {
  const char* what;
  std::function<void(Machine&)> body;
  int number;
};

TEST(ConsoleRuntimeTest, AFatalErrorPrintsRuntimeErrorAndEndsWithItsNumber) {
  const std::vector<FatalCase> cases = {
      {"failed allocation", [](Machine&) { throw std::bad_alloc(); }, 203},
      {"platform error", [](Machine&) { Fail(ErrorCode::kFileNotFound); }, 53},
      {"registration", [](Machine&) {
         // Type number 0 stands for a null object in a stream, so registering it raises the
         // registration error, 212.
         StreamRegistry r;
         r.Register(StreamRegistration{0, typeid(int), {}, {}});
       }, 212},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = RunConsole(c.body);
    EXPECT_EQ(r.exit_code, c.number);
    // The address is matched only by its form, four hex digits on each side of the colon, as its
    // value is not part of the promise.
    EXPECT_TRUE(std::regex_match(r.transcript, std::regex("Runtime error " + std::to_string(c.number) +
                                                          " at [0-9A-F]{4}:[0-9A-F]{4}\\.\n")))
        << r.transcript;
  }
}

TEST(ConsoleRuntimeTest, AnEndWithAnExitCodeIsNoError) {
  // The exit code is passed on as it is, and without a message, unlike that of a fatal error.
  const auto r = RunConsole([](Machine& m) { m.End(1); });
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.transcript, "");
}

}  // namespace
}  // namespace platform
