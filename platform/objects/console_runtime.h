#pragma once
// The run-time support of a console program that uses object streams: standard output
// at natural width (no screen, no cursor, no wrapping) and the fatal-error end, which
// prints "Runtime error NNN at SSSS:OOOO." and ends the program with NNN as exit code.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class Machine;

// The error numbers of the object-stream run time.
enum class FatalErrorNumber : int16_t {
  kHeapOverflow = 203,              // an allocation failed
  kStreamRegistrationError = 212,   // a type number of 0 or one in use was registered
  kCollectionIndexError = 213,      // a collection was indexed outside its items
};

// A fatal run-time error of the object-stream layer; the console run time ends the
// program with its number.
class FatalRuntimeError : public std::runtime_error {
 public:
  explicit FatalRuntimeError(FatalErrorNumber number);
  // The error number that the run ends with.
  int number() const { return static_cast<int>(number_); }

 private:
  FatalErrorNumber number_;
};

// DOS standard output of a console program: texts and numbers at their natural width.
// What is written reaches the host's standard output (and a headless run's transcript),
// never the emulated screen.
class StandardOutput {
 public:
  explicit StandardOutput(Machine& machine) : machine_(machine) {}
  // Writes a text as it stands.
  void Write(std::string_view text);
  // Writes a whole number: "-" for negative values, its digits, no blanks.
  void Write(long number);
  // Writes a line end.
  void WriteLine();
  // Writes a text and a line end.
  void WriteLine(std::string_view text);

 private:
  Machine& machine_;
};

// Runs a console program's main routine under the fatal-error end: a platform run-time
// error, a fatal object-stream error or a failed allocation prints "Runtime error NNN at
// SSSS:OOOO." on standard output and ends the program with exit code NNN.
void RunConsoleProgram(Machine& machine, const std::function<void()>& main_routine);

}  // namespace platform
