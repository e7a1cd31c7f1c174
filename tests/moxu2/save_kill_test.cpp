// Saves cut short at every moment: a child process writes the high-score file or a level
// and is killed just before its first system call, then in a new run before its second,
// and so on until a run saves to the end. A save changes the disk only through system
// calls, so these are all the states a kill can leave. Whatever the moment, the file
// holds its old contents or its new ones, and no other file of the folder changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/moxu2/moxu2_test_support.h"

namespace moxu2 {
namespace {

namespace fs = std::filesystem;
using testing::ReadHostFile;
using testing::WriteHostFile;

using Files = std::map<std::string, std::string>;

// The files of a folder with their bytes. The drive's hidden side files (names that
// begin with a dot) are no DOS files and are left out.
Files FilesIn(const fs::path& folder) {
  Files files;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.front() != '.') files[name] = ReadHostFile(e.path());
  }
  return files;
}

void PutFiles(const fs::path& folder, const Files& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files) WriteHostFile(folder / name, bytes);
}

// What the child does on its game: prepares the save, calls `start`, saves.
using SaveRun = std::function<void(platform::Machine& m, Moxu2& game, const std::function<void()>& start)>;

enum class RunEnd : uint8_t { kKilled, kSaved, kNoTracing };

constexpr int kNoTracingExit = 77;

// Runs `save` in a child process on a game over `drive`; from its start on, the child is
// stopped at each system call and killed before the one numbered `kill_at` (from 0;
// never when negative).
RunEnd RunKilledAt(int kill_at, const fs::path& drive, const SaveRun& save) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    platform::MachineSettings settings;
    settings.drive = drive;
    platform::Machine m(settings);
    Moxu2 game(m);
    save(m, game, [] {
      if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kNoTracingExit);
      ::raise(SIGSTOP);
    });
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) return WEXITSTATUS(status) == kNoTracingExit ? RunEnd::kNoTracing : RunEnd::kSaved;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int calls = 0;
  bool inside_call = false;
  int pass_signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, pass_signal);
    pass_signal = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return RunEnd::kSaved;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_signal = WSTOPSIG(status);
      continue;
    }
    // System-call stops come in pairs: on the way in, then on the way out.
    if (!inside_call && calls++ == kill_at) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return RunEnd::kKilled;
    }
    inside_call = !inside_call;
  }
}

// Kills the save at each of its moments in turn over the folder `before`; afterwards
// `target` must hold its old bytes or the new ones, and every other file its own.
void ExpectOldOrNewAfterEveryKill(const std::string& folder, const Files& before, const std::string& target,
                                  const SaveRun& save) {
  const fs::path drive = testing::FreshDrive(folder);
  PutFiles(drive, before);
  if (RunKilledAt(-1, drive, save) == RunEnd::kNoTracing) GTEST_SKIP() << "system calls cannot be traced here";
  Files saved = before;
  saved[target] = ReadHostFile(drive / target);
  ASSERT_NE(saved[target], before.at(target));

  int old_left = 0;
  int new_left = 0;
  for (int kill_at = 0;; ++kill_at) {
    ASSERT_LT(kill_at, 5000) << "the save never ends";
    PutFiles(drive, before);
    const RunEnd end = RunKilledAt(kill_at, drive, save);
    const Files after = FilesIn(drive);
    if (after == before) {
      ++old_left;
    } else if (after == saved) {
      ++new_left;
    } else {
      ADD_FAILURE() << "killed before system call " << kill_at << ": " << target
                    << (after.contains(target) ? " holds neither the old nor the new bytes" : " is gone")
                    << ", or another file changed";
    }
    if (end == RunEnd::kSaved) break;
  }
  // The kills fell both before the new file took the old one's place and after.
  EXPECT_GT(old_left, 0);
  EXPECT_GT(new_left, 0);
}

// Files a user may keep beside the game's own.
Files UserFiles() {
  return {{"MOXU2.$$$", "mine 1"},    {"MOXU2OLD.$$$", "mine 2"}, {"MOXU2OL2.$$$", "mine 3"},
          {"MOXU2LVL.$$$", "mine 4"}, {"MOXU2LV2.$$$", "mine 5"}, {"NOTES.TXT", "mine 6"}};
}

TEST(SaveKill, AScoreFileKilledWhileWrittenHoldsTheOldTableOrTheNew) {
  Files before = UserFiles();
  before["MOXU2.DAT"] = "1\r\n10\r\n";
  for (int i = 0; i < 10; ++i) before["MOXU2.DAT"] += "\"Old\"," + std::to_string(100 - i) + "\r\n";
  const SaveRun save = [](platform::Machine&, Moxu2& game, const std::function<void()>& start) {
    game.ReadScoreFile();
    CheckHighScore(game.score_table(), "Ann", 12345);
    start();
    game.WriteScoreFile();
  };
  ExpectOldOrNewAfterEveryKill("kill_scores", before, "MOXU2.DAT", save);
}

TEST(SaveKill, ALevelKilledWhileSavedHoldsTheOldLevelOrTheNew) {
  Files before = UserFiles();
  std::string old_level;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) old_level += " 11 ";
    old_level += "\r\n";
  }
  before["MAZE.LVL"] = old_level;
  const SaveRun save = [](platform::Machine& m, Moxu2& game, const std::function<void()>& start) {
    game.PrepareScreen();
    game.edit_grid()[3][4] = kTeleport;
    // S, the name and Enter, a key for "Save was successful", Escape to leave.
    for (const char c : std::string("sMAZE.LVL\r") + "x\x1b") m.keyboard().Push({static_cast<uint8_t>(c), 0});
    start();
    game.RunEditor();
  };
  ExpectOldOrNewAfterEveryKill("kill_level", before, "MAZE.LVL", save);
}

}  // namespace
}  // namespace moxu2
