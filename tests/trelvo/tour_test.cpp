// A visit of every application from the desktop and back, as a user would make it: the
// same keys at the same time of day show the same screens and sound the same.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/trelvo/trelvo_run.h"

namespace trelvo::testing {
namespace {

struct Stop {
  const char* name;
  int x;
  int y;
  std::string keys;  // what the user does there, ending back on the desktop
};

// The whole tour as a script: at each stop a screenshot of the application's screen
// and one of the desktop after it, in `folder`.
std::string TourScript(const std::vector<Stop>& stops, const std::filesystem::path& folder) {
  std::string script;
  int x = kStartX;
  int y = kStartY;
  for (const Stop& stop : stops) {
    script += MoveKeys(x, y, stop.x, stop.y) + "key Space\nwait 0.2\n";
    script += "screenshot " + (folder / (std::string(stop.name) + "_open.png")).string() + "\n";
    script += stop.keys;
    script += "wait 0.2\nscreenshot " + (folder / (std::string(stop.name) + "_back.png")).string() + "\n";
    x = stop.x;
    // Pong brings the cursor back to its icon row; no other application moves it.
    y = stop.y;
  }
  return script + MoveKeys(x, y, 35, 125) + "key Space\n";
}

TEST(Tour, EveryApplicationTwiceWithTheSameTimeOfDayShowsTheSameScreens) {
  const std::string guesses = [] {
    std::string g;
    for (int i = 0; i < 10; ++i) g += "type 0\nkey Enter\n";
    return g;
  }();
  const std::vector<Stop> stops = {
      {"about", 155, 65, "key x\n"},
      {"cursor", 95, 95, "key 2\n"},
      {"freenet", 95, 125, "key x\nkey x\n"},
      {"calculator", 35, 65, "type 1\nkey Enter\ntype 2\nkey Enter\ntype 3\nkey Enter\ntype -50000\nkey Enter\n"
                             "key x\ntype 6\nkey Enter\n"},
      {"guess", 215, 65, guesses + "key x\n"},
      {"help", 35, 95, "type 3\nkey Enter\nkey x\ntype 10\nkey Enter\n"},
      {"pong", 95, 65, "wait 200\nkey x\n"},
      {"stars", 155, 95, "type 20\nkey Enter\nwait 1\nkey x\n"},
      {"prompt", 155, 125, "type help\nkey Enter\ntype quit\nkey Enter\n"},
  };
  const test_support::TempFolder base("trelvo_tour");
  std::vector<platform::host::RunResult> runs;
  for (const char* run : {"first", "second"}) {
    RunSettings settings;
    settings.time_of_day_s = 9 * 3600.0 + 30 * 60.0;
    runs.push_back(RunTrelvo(TourScript(stops, base.MakeFolder(run)), settings));
    ASSERT_EQ(runs.back().exit_code, 0) << run << ": " << runs.back().message;
  }
  EXPECT_EQ(runs[0].transcript, runs[1].transcript);
  EXPECT_EQ(runs[0].audio, runs[1].audio);
  EXPECT_EQ(runs[0].emulated_us, runs[1].emulated_us);
  for (const Stop& stop : stops) {
    for (const char* when : {"_open.png", "_back.png"}) {
      const std::string file = std::string(stop.name) + when;
      const std::string first = base.ReadFile(std::filesystem::path("first") / file);
      EXPECT_FALSE(first.empty()) << file;
      EXPECT_EQ(first, base.ReadFile(std::filesystem::path("second") / file)) << file;
    }
  }
  // Every application was reached and left.
  for (const char* seen : {"About TRELVO", "This is the cursor menu.", "Pssh, like you'd really get",
                           "The answer is 5 .", "You didn't get the number", "what you just did",
                           "Kesmor Software Pong", "Enter number of stars.", "Dravo is amazingly easy"}) {
    EXPECT_NE(runs[0].transcript.find(seen), std::string::npos) << seen;
  }
}

}  // namespace
}  // namespace trelvo::testing
