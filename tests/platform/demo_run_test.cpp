// The test demo run as a user runs it: the executable, a script, a PNG and the text grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunDemo(const fs::path& dir, const std::string& script, const std::string& tag) {
  std::ofstream(dir / "input.script") << script;
  const std::string cmd = std::string(DEMO_EXE) + " --headless --script=" + (dir / "input.script").string() +
                          " --screenshot=" + (dir / (tag + ".png")).string() + " --text=" + (dir / (tag + ".txt")).string() +
                          " --transcript=" + (dir / (tag + ".log")).string() + " 2>" + (dir / (tag + ".err")).string();
  const int status = std::system(cmd.c_str());
  return WEXITSTATUS(status);
}

class DemoRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("demo_run_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(DemoRunTest, ScriptedKeysAreShownAndTheSameRunGivesTheSamePicture) {
  const std::string script = "idle\nkey a b Up\nidle\nkey Esc\n";
  ASSERT_EQ(RunDemo(dir, script, "one"), 4);
  ASSERT_EQ(RunDemo(dir, script, "two"), 4);
  EXPECT_EQ(ReadAll(dir / "one.png"), ReadAll(dir / "two.png"));
  EXPECT_FALSE(ReadAll(dir / "one.png").empty());
  const std::string text = ReadAll(dir / "one.txt");
  EXPECT_NE(text.find("Press keys, Esc ends\nab<72>\nBye\n"), std::string::npos) << text;
  EXPECT_EQ(ReadAll(dir / "one.log"), "Press keys, Esc ends\nab<72>\nBye\n");
}

TEST_F(DemoRunTest, AUsedUpScriptWhileWaitingEndsWith125) {
  EXPECT_EQ(RunDemo(dir, "idle\nkey a\n", "short"), 125);
  EXPECT_NE(ReadAll(dir / "short.err").find("script is used up"), std::string::npos);
}

TEST_F(DemoRunTest, WithoutADisplayTheWindowSaysSoAndEndsWithStatusTwo) {
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + DEMO_EXE + " 2>" +
                          (dir / "window.err").string() + " </dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  const std::string said = ReadAll(dir / "window.err");
  EXPECT_NE(said.find("no display was found"), std::string::npos) << said;
  EXPECT_NE(said.find("--headless runs without one"), std::string::npos) << said;
}

TEST_F(DemoRunTest, ABadScriptLineIsReported) {
  EXPECT_EQ(RunDemo(dir, "press a\n", "bad"), 2);
  EXPECT_NE(ReadAll(dir / "bad.err").find("line 1"), std::string::npos);
}

}  // namespace
