#pragma once
// The platform's own command interpreter, what "\COMMAND.COM" starts: it takes one line
// ("/C" and the line) or runs interactively at a "C:\>" prompt until EXIT. It knows the
// internal commands DIR, DEL and ERASE, TYPE, COPY, REN, MD, RD, CD, CLS, ECHO, VER, SET
// and EXIT; everything else is "Bad command or file name". It prints through the
// program's console and reads the program's keyboard; nothing reaches a host shell.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Console;
class Dos;
class Keyboard;

class CommandInterpreter {
 public:
  explicit CommandInterpreter(Dos& dos);

  // Carries out one command line, as started with "/C".
  void RunLine(std::string_view line);
  // Prompts, reads and carries out lines until EXIT.
  void RunInteractive();

 private:
  enum class Step : uint8_t { kGoOn, kExit };

  Step Execute(std::string_view line);
  // One line typed at the prompt, with DOS's own line editing (Backspace, Escape).
  std::string ReadLine();

  void Dir(const std::vector<std::string>& args);
  void Del(const std::vector<std::string>& args);
  void Type(const std::vector<std::string>& args);
  void Copy(const std::vector<std::string>& args);
  void Ren(const std::vector<std::string>& args);
  void Md(const std::vector<std::string>& args);
  void Rd(const std::vector<std::string>& args);
  void Cd(const std::vector<std::string>& args);
  void Echo(std::string_view rest);
  void Set(std::string_view rest);

  // Output as DOS writes it: characters as they stand, line ends where asked. A
  // Ctrl-Break that is pending cancels the command instead.
  void Out(std::string_view text);
  void Line(std::string_view text = {});
  // Shows that Ctrl-C or Ctrl-Break cancelled a line or a command: "^C" and a line end.
  void ShowCancel();
  // Prints the interpreter's words for a failure of the DOS layer.
  void Report(int error_code);
  // True (after saying so) when an argument names another drive than C.
  bool OtherDrive(std::string_view arg);
  // Asks a yes/no question; true for an answer that begins with Y.
  bool Confirm(std::string_view question);

  Dos& dos_;
  Console& console_;
  Keyboard& keyboard_;
  // The interpreter's own copy of the environment: what SET changes ends with it.
  std::vector<std::string> environment_;
  bool echo_ = true;
};

}  // namespace platform
