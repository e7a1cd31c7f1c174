#pragma once
// The headless input script: parsed commands, run against the machine's clock. Keys are
// pressed, and the mouse moved and its buttons pressed, at the emulated time the script
// has reached; "wait" lets the program run; "idle" waits until the program asks for
// input and finds none.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/keys.h"
#include "platform/input/mouse.h"

namespace platform {
class Machine;
}

namespace platform::host {

struct ScriptCommand {
  enum class Kind { kKeys, kWait, kIdle, kScreenshot, kText, kMouseMove, kMouseButton, kClick };
  Kind kind = Kind::kKeys;
  std::vector<NamedKey> keys;   // kKeys (also from "type")
  uint64_t wait_us = 0;         // kWait
  std::string file;             // kScreenshot, kText
  int x = 0;                    // kMouseMove: driver coordinates
  int y = 0;
  MouseButton button = MouseButton::kLeft;  // kMouseButton, kClick
  bool down = false;                        // kMouseButton: press (true) or release
  int line = 0;
};

// Parses a script; returns the error text of the first bad line.
std::optional<std::string> ParseScript(const std::string& text, std::vector<ScriptCommand>& out);

class ScriptRunner {
 public:
  using SaveFunction = std::function<void(const std::string& file)>;
  ScriptRunner(Machine& machine, std::vector<ScriptCommand> commands, SaveFunction screenshot, SaveFunction text);
  ~ScriptRunner();

  // Runs the commands due at the start of the program.
  void Start();
  // The program waits for input with none pending.
  void OnIdle();
  // Every command has been carried out.
  bool used_up() const {
    return next_ >= commands_.size() && pending_keys_.empty() && !waiting_for_time_ && !waiting_for_idle_;
  }

 private:
  void Run();
  bool PushPending();
  // Lets the program run for `delay_us`, then `then` and the rest of the script.
  void RunAfter(uint64_t delay_us, std::function<void()> then);

  Machine& machine_;
  std::vector<ScriptCommand> commands_;
  SaveFunction screenshot_;
  SaveFunction text_;
  size_t next_ = 0;
  std::vector<NamedKey> pending_keys_;  // keys still waiting for room in the buffer
  size_t pending_at_ = 0;
  bool waiting_for_idle_ = false;
  bool waiting_for_time_ = false;
  uint64_t event_ = 0;
};

}  // namespace platform::host
