// Every number in an option or a script line is a finite number in its range, or the
// run is refused with a message that names the option or the line.
#include "platform/host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/run.h"
#include "platform/host/script.h"

namespace platform::host {
namespace {

// Parses a command line of one option, after the program name that takes the first place in argv.
// An empty result means accepted, with the value stored in `out`; otherwise it holds the message.
std::optional<std::string> Parse(const std::string& option, HostOptions& out) {
  const char* argv[] = {"prog", option.c_str()};
  return ParseOptions(2, argv, out);
}

TEST(OptionsTest, NumbersOutsideTheirRangeAreRefusedNamingTheOption) {
  struct Case {
    const char* option;
    const char* named;  // empty: accepted
  };
  // The limit lies at 1e9 seconds, which is accepted while 1.1e9 is not. Hexadecimal, a leading
  // space and a trailing unit are refused, though a lenient number reader would take them. The
  // hour 4294967308 is 2^32 + 12: cut to 32 bits it would pass as 12.
  const Case cases[] = {
      {"--max-seconds=60", ""},
      {"--max-seconds=0.5", ""},
      {"--max-seconds=1e3", ""},
      {"--max-seconds=1e9", ""},
      {"--max-seconds=inf", "--max-seconds"},
      {"--max-seconds=-inf", "--max-seconds"},
      {"--max-seconds=nan", "--max-seconds"},
      {"--max-seconds=1e300", "--max-seconds"},
      {"--max-seconds=1.1e9", "--max-seconds"},
      {"--max-seconds=0", "--max-seconds"},
      {"--max-seconds=-5", "--max-seconds"},
      {"--max-seconds=0x10", "--max-seconds"},
      {"--max-seconds= 5", "--max-seconds"},
      {"--max-seconds=5s", "--max-seconds"},
      {"--time-of-day=23:59:59", ""},
      {"--time-of-day=0:0:0", ""},
      {"--time-of-day=24:00:00", "--time-of-day"},
      {"--time-of-day=4294967308:00:00", "--time-of-day"},
      {"--time-of-day=-1:00:00", "--time-of-day"},
      {"--time-of-day=+1:00:00", "--time-of-day"},
      {"--time-of-day= 1:00:00", "--time-of-day"},
      {"--time-of-day=10:60:00", "--time-of-day"},
      {"--time-of-day=10:00", "--time-of-day"},
      {"--time-of-day=10:00:00:00", "--time-of-day"},
  };
  for (const Case& c : cases) {
    HostOptions out;
    const auto error = Parse(c.option, out);
    if (std::string(c.named).empty()) {
      EXPECT_FALSE(error.has_value()) << c.option << ": " << error.value_or("");
    } else {
      // An assertion that stops the test, because the next line dereferences the error.
      ASSERT_TRUE(error.has_value()) << c.option;
      EXPECT_NE(error->find(c.named), std::string::npos) << c.option << ": " << *error;
    }
  }
}

TEST(OptionsTest, AcceptedNumbersKeepTheirValue) {
  HostOptions out;
  ASSERT_FALSE(Parse("--max-seconds=2.5e1", out));
  EXPECT_EQ(out.max_seconds, 25.0);
  ASSERT_FALSE(Parse("--time-of-day=23:59:58", out));
  // 23 * 3600 + 59 * 60 + 58 = 86398 seconds since midnight.
  EXPECT_EQ(out.time_of_day_s, 86398.0);
}

TEST(OptionsTest, ScriptLinesWithBadNumbersAreRefusedNamingTheLine) {
  struct Case {
    const char* line;
    bool accepted;
  };
  // A wait of 0 is valid here, unlike a time limit of 0. The long key numbers probe overflow:
  // 4294967297 is 2^32 + 1 and would wrap to F1, 2147483648 is one past the largest 32-bit signed
  // value, and the row of nines does not fit in 64 bits.
  const Case cases[] = {
      {"wait 0", true},
      {"wait 1.5", true},
      {"wait 2e3", true},
      {"wait 1e9", true},
      {"wait inf", false},
      {"wait nan", false},
      {"wait 1e300", false},
      {"wait -1", false},
      {"wait 0x20", false},
      {"wait", false},
      {"wait 5 s", false},
      {"key F12", true},
      {"key F13", false},
      {"key F0", false},
      {"key F4294967297", false},
      {"key Ctrl+F4294967297", false},
      {"key Alt+F99999999999999999999", false},
      {"key Shift+F2147483648", false},
  };
  for (const Case& c : cases) {
    // The line under test is the third: the message must name it.
    const std::string script = "# a comment\nidle\n" + std::string(c.line) + "\n";
    std::vector<ScriptCommand> commands;
    const auto error = ParseScript(script, commands);
    if (c.accepted) {
      EXPECT_FALSE(error.has_value()) << c.line << ": " << error.value_or("");
    } else {
      ASSERT_TRUE(error.has_value()) << c.line;
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the line number, not just contain it.
      EXPECT_EQ(error->rfind("script line 3: ", 0), 0u) << c.line << ": " << *error;
    }
  }
}

TEST(OptionsTest, ARefusedOptionOrScriptLineEndsTheRunWithStatusTwo) {
  const ProgramInfo info{"numbers", "NUMBERS"};
  bool ran = false;
  // The entry only records that it was called; the last check shows that no refused run got as far
  // as the program.
  const ProgramEntry entry = [&ran](Machine&) { ran = true; };
  for (const char* option : {"--max-seconds=inf", "--max-seconds=1e300", "--max-seconds=nan"}) {
    const char* argv[] = {"numbers", "--headless", option};
    // The option goes through the whole command-line path here, and the refusal is the returned
    // status.
    EXPECT_EQ(RunProgram(3, const_cast<char**>(argv), info, entry), 2) << option;
  }
  HostOptions options;
  options.script_text = "idle\nwait inf\n";
  const RunResult r = RunHeadless(options, info, entry);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.message.rfind("script line 2: ", 0), 0u) << r.message;
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform::host
