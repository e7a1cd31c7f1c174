/*
 * Turns script text into a list of commands and plays that list against the machine. ParseScript
 * checks the text line by line and stops at the first bad one. ScriptRunner then carries out
 * commands in order until one has to wait, and gives control back; a clock event or OnIdle later
 * re-enters the same loop where it left off. Keys go through a pending list, which must be empty
 * before the next command starts, so a full keyboard buffer delays the script without losing or
 * reordering keys.
 */
#include "platform/host/script.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/host/options.h"
#include "platform/machine/machine.h"

namespace platform::host {

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  // Blank text leaves here: substr would throw if it were given npos as its start.
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// While the buffer is full, keys are tried again this often.
constexpr uint64_t kRoomRetryUs = 1000;
// How long "click" holds the button down.
constexpr uint64_t kClickUs = 50000;

// A whole number of the driver's, the whole of `text`.
std::optional<int> ParseCoordinate(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The number must use up the text and fit 16 signed bits: "-5" passes, while "12.5" stops at the
  // dot and "40000" is out of range.
  if (text.empty() || error != std::errc() || at != end || value < std::numeric_limits<int16_t>::min() ||
      value > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return value;
}

std::optional<MouseButton> ParseButton(const std::string& text) {
  if (text == "left") return MouseButton::kLeft;
  if (text == "right") return MouseButton::kRight;
  return std::nullopt;
}

}  // namespace

// Commands are appended to `out` as their lines pass, so after an error it still holds those from
// the lines before.
std::optional<std::string> ParseScript(const std::string& text, std::vector<ScriptCommand>& out) {
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  while (std::getline(in, raw)) {
    ++line_no;
    // `rest` is cut from `raw`, so without this "type" would also type the carriage return of a
    // CRLF file.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find_first_of(" \t");
    const std::string verb = line.substr(0, space);
    // Taken from the untrimmed line, less one separator, because blanks count for "type": "type
    // hi " types " hi ". The other commands trim or split it themselves.
    const std::string rest = space == std::string::npos ? std::string() : raw.substr(raw.find(verb) + verb.size() + 1);
    ScriptCommand c;
    c.line = line_no;
    auto error = [&](const std::string& what) { return "script line " + std::to_string(line_no) + ": " + what; };
    if (verb == "key") {
      c.kind = ScriptCommand::Kind::kKeys;
      std::istringstream names(rest);
      std::string name;
      while (names >> name) {
        auto k = KeyFromName(name);
        if (!k) return error("unknown key " + name);
        c.keys.push_back(*k);
      }
      if (c.keys.empty()) return error("key needs a key name");
    } else if (verb == "type") {
      c.kind = ScriptCommand::Kind::kKeys;
      for (char ch : rest) c.keys.push_back(NamedKey{KeyForChar(static_cast<uint8_t>(ch)), false});
    } else if (verb == "wait") {
      c.kind = ScriptCommand::Kind::kWait;
      const auto seconds = ParseSeconds(Trim(rest));
      if (!seconds) return error("wait needs a number of seconds from 0 to 1e9");
      // Seconds become microseconds, rounded to the nearest: 0.25 gives 250000.
      c.wait_us = static_cast<uint64_t>(*seconds * 1e6 + 0.5);
    } else if (verb == "idle") {
      c.kind = ScriptCommand::Kind::kIdle;
    } else if (verb == "mouse") {
      c.kind = ScriptCommand::Kind::kMouseMove;
      std::istringstream words(rest);
      std::string x;
      std::string y;
      std::string extra;
      words >> x >> y;
      const std::optional<int> px = ParseCoordinate(x);
      const std::optional<int> py = ParseCoordinate(y);
      // A missing word leaves its string empty, which fails as a coordinate; a third word is
      // refused too.
      if (!px || !py || (words >> extra)) return error("mouse needs two whole numbers from -32768 to 32767");
      c.x = *px;
      c.y = *py;
    } else if (verb == "press" || verb == "release" || verb == "click") {
      c.kind = verb == "click" ? ScriptCommand::Kind::kClick : ScriptCommand::Kind::kMouseButton;
      c.down = verb == "press";
      const std::optional<MouseButton> button = ParseButton(Trim(rest));
      if (!button) return error(verb + " needs left or right");
      c.button = *button;
    } else if (verb == "screenshot" || verb == "text") {
      c.kind = verb == "text" ? ScriptCommand::Kind::kText : ScriptCommand::Kind::kScreenshot;
      c.file = Trim(rest);
      if (c.file.empty()) return error(verb + " needs a file name");
    } else {
      return error("unknown command " + verb);
    }
    out.push_back(std::move(c));
  }
  return std::nullopt;
}

ScriptRunner::ScriptRunner(Machine& machine, std::vector<ScriptCommand> commands, SaveFunction screenshot,
                           SaveFunction text)
    : machine_(machine), commands_(std::move(commands)), screenshot_(std::move(screenshot)), text_(std::move(text)) {}

// A clock event still to come holds `this`, so it must not outlive the runner. The machine must
// therefore outlive the runner as well.
ScriptRunner::~ScriptRunner() { machine_.clock().Cancel(event_); }

void ScriptRunner::Start() { Run(); }

void ScriptRunner::OnIdle() {
  if (!waiting_for_idle_) return;
  // Cleared before Run, which may reach another "idle" and set it again.
  waiting_for_idle_ = false;
  Run();
}

bool ScriptRunner::PushPending() {
  Keyboard& keyboard = machine_.keyboard();
  while (pending_at_ < pending_keys_.size()) {
    const NamedKey& k = pending_keys_[pending_at_];
    if (k.is_break) {
      keyboard.PushBreak();
    } else if (k.silent) {
      // The PC makes no key for this combination.
    } else if (!keyboard.Push(k.key)) {
      // `pending_at_` stays on the refused key, so the next try resumes there and repeats none
      // already pushed.
      return false;
    }
    ++pending_at_;
  }
  pending_keys_.clear();
  pending_at_ = 0;
  return true;
}

void ScriptRunner::RunAfter(uint64_t delay_us, std::function<void()> then) {
  waiting_for_time_ = true;
  event_ = machine_.clock().After(delay_us, [this, then = std::move(then)] {
    // Cleared first, since Run may start another wait and set it again.
    waiting_for_time_ = false;
    if (then) then();
    Run();
  });
}

void ScriptRunner::Run() {
  for (;;) {
    if (!PushPending()) {
      // The buffer is full: the script waits until there is room.
      RunAfter(kRoomRetryUs, nullptr);
      return;
    }
    if (next_ >= commands_.size()) return;
    // `next_` moves on before the command runs, so a command that returns to wait is not repeated
    // on re-entry.
    const ScriptCommand& c = commands_[next_++];
    switch (c.kind) {
      case ScriptCommand::Kind::kKeys:
        pending_keys_ = c.keys;
        pending_at_ = 0;
        break;
      case ScriptCommand::Kind::kWait:
        RunAfter(c.wait_us, nullptr);
        return;
      case ScriptCommand::Kind::kIdle:
        waiting_for_idle_ = true;
        return;
      case ScriptCommand::Kind::kScreenshot:
        screenshot_(c.file);
        break;
      case ScriptCommand::Kind::kText:
        text_(c.file);
        break;
      case ScriptCommand::Kind::kMouseMove:
        machine_.mouse().MoveTo(c.x, c.y);
        break;
      case ScriptCommand::Kind::kMouseButton:
        machine_.mouse().SetButton(c.button, c.down);
        break;
      case ScriptCommand::Kind::kClick: {
        const MouseButton button = c.button;
        machine_.mouse().SetButton(button, true);
        // The release comes before Run continues, so the next command finds the button up.
        RunAfter(kClickUs, [this, button] { machine_.mouse().SetButton(button, false); });
        return;
      }
    }
  }
}

}  // namespace platform::host
