// The test demo run as a user runs it: the executable, a script, a PNG and the text grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadHostFile;

// Runs the demo through the shell and returns its exit code. The script file is overwritten by
// each call, while the outputs carry the tag, so two runs in one folder can be compared.
int RunDemo(const fs::path& dir, const std::string& script, const std::string& tag) {
  test_support::WriteHostFile(dir / "input.script", script);
  const std::string cmd = std::string(DEMO_EXE) + " --headless --script=" + (dir / "input.script").string() +
                          " --screenshot=" + (dir / (tag + ".png")).string() + " --text=" + (dir / (tag + ".txt")).string() +
                          " --transcript=" + (dir / (tag + ".log")).string() + " 2>" + (dir / (tag + ".err")).string();
  const int status = std::system(cmd.c_str());
  // system() gives a wait status, not the exit code itself; the macro takes the code out of it.
  return WEXITSTATUS(status);
}

class DemoRunTest : public ::testing::Test {
 protected:
  test_support::TempFolder dir{"demo_run"};
};

TEST_F(DemoRunTest, ScriptedKeysAreShownAndTheSameRunGivesTheSamePicture) {
  const std::string script = "idle\nkey a b Up\nidle\nkey Esc\n";
  // Asserted rather than expected, because the checks below read files that a failed run may not
  // have written.
  ASSERT_EQ(RunDemo(dir, script, "one"), 4);
  ASSERT_EQ(RunDemo(dir, script, "two"), 4);
  EXPECT_EQ(ReadHostFile(dir / "one.png"), ReadHostFile(dir / "two.png"));
  EXPECT_FALSE(ReadHostFile(dir / "one.png").empty());
  const std::string text = ReadHostFile(dir / "one.txt");
  // The Up key has no character and shows as its scan code, 72. The text grid is searched for the
  // lines, while the transcript has to match them exactly.
  EXPECT_NE(text.find("Press keys, Esc ends\nab<72>\nBye\n"), std::string::npos) << text;
  EXPECT_EQ(ReadHostFile(dir / "one.log"), "Press keys, Esc ends\nab<72>\nBye\n");
}

TEST_F(DemoRunTest, AUsedUpScriptWhileWaitingEndsWith125) {
  // No Esc follows the a, so the demo is still waiting when the script runs out; 125 tells this
  // from the normal end with 4.
  EXPECT_EQ(RunDemo(dir, "idle\nkey a\n", "short"), 125);
  EXPECT_NE(ReadHostFile(dir / "short.err").find("script is used up"), std::string::npos);
}

TEST_F(DemoRunTest, WithoutADisplayTheWindowSaysSoAndEndsWithStatusTwo) {
  // Removing the variables from the child's environment gives the same result on a desktop as on a
  // machine without a display.
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + DEMO_EXE + " 2>" +
                          (dir / "window.err").string() + " </dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  const std::string said = ReadHostFile(dir / "window.err");
  EXPECT_NE(said.find("no display was found"), std::string::npos) << said;
  EXPECT_NE(said.find("--headless runs without one"), std::string::npos) << said;
}

TEST_F(DemoRunTest, ABadScriptLineIsReported) {
  EXPECT_EQ(RunDemo(dir, "press a\n", "bad"), 2);
  // Status 2 is also what a missing display gives, so the message has to show that the script line
  // was the cause.
  EXPECT_NE(ReadHostFile(dir / "bad.err").find("line 1"), std::string::npos);
}

}  // namespace
