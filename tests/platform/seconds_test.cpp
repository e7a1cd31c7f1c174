// Lengths of emulated time as --max-seconds and the script's "wait" take them: only
// numbers that the clock can count are taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/options.h"
#include "platform/host/script.h"

namespace platform::host {
namespace {

TEST(SecondsTest, OnlyNumbersOfSecondsThatTheClockCountsAreTaken) {
  struct Case {
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {"0", true},      {"0.5", true},    {"60", true},     {"2.5e-1", true}, {"1e9", true},
      {"1.5e9", false}, {"1e300", false}, {"inf", false},   {"nan", false},   {"-1", false},
      {"", false},      {"5s", false},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    const bool wait_taken = !ParseScript(std::string("wait ") + c.text + "\n", commands).has_value();
    EXPECT_EQ(wait_taken, c.taken) << c.text;

    const std::string option = std::string("--max-seconds=") + c.text;
    const char* argv[] = {"program", option.c_str()};
    HostOptions options;
    const bool option_taken = !ParseOptions(2, argv, options).has_value();
    // No time at all is no limit: --max-seconds wants more than 0.
    EXPECT_EQ(option_taken, c.taken && std::string(c.text) != "0") << option;
  }
  std::vector<ScriptCommand> commands;
  // A NUL byte inside a script line is no end of its number.
  EXPECT_TRUE(ParseScript(std::string("wait 1e3\0junk\n", 14), commands).has_value());
  ASSERT_FALSE(ParseScript("wait 1e9\n", commands).has_value());
  EXPECT_EQ(commands.at(0).wait_us, 1'000'000'000'000'000u);
}

}  // namespace
}  // namespace platform::host
