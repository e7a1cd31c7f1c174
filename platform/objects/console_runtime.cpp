#include "platform/objects/console_runtime.h"

#include <cstdio>
#include <new>

#include "platform/machine/machine.h"

namespace platform {

namespace {

const char* FatalErrorText(FatalErrorNumber number) {
  switch (number) {
    case FatalErrorNumber::kHeapOverflow: return "Heap overflow";
    case FatalErrorNumber::kStreamRegistrationError: return "Stream registration error";
    case FatalErrorNumber::kCollectionIndexError: return "Collection index out of range";
  }
  return "Fatal error";
}

// Prints the fatal-error line and ends the run with the error number as exit code.
[[noreturn]] void EndWithRuntimeError(Machine& machine, int number) {
  // As every end: the program's hooks go before anything is reported.
  machine.UnhookProgram();
  // The failing address: the program's code segment and an offset that is the same on
  // every run of the same program and files.
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %d at %04X:%04X.", number, 0x1A2F,
                static_cast<unsigned>(machine.clock().charges() & 0xFFFF));
  StandardOutput(machine).WriteLine(line);
  machine.End(number);
}

}  // namespace

FatalRuntimeError::FatalRuntimeError(FatalErrorNumber number)
    : std::runtime_error(FatalErrorText(number)), number_(number) {}

void StandardOutput::Write(std::string_view text) { machine_.console().ToTranscript(text); }

void StandardOutput::Write(long number) { Write(std::to_string(number)); }

void StandardOutput::WriteLine() { Write("\n"); }

void StandardOutput::WriteLine(std::string_view text) {
  Write(text);
  WriteLine();
}

void RunConsoleProgram(Machine& machine, const std::function<void()>& main_routine) {
  int number = 0;
  try {
    main_routine();
    return;
  } catch (const RuntimeError& error) {
    number = static_cast<int>(error.code());
  } catch (const FatalRuntimeError& error) {
    number = error.number();
  } catch (const std::bad_alloc&) {
    number = static_cast<int>(FatalErrorNumber::kHeapOverflow);
  }
  // Out of the handlers first, so that the memory a failed allocation left is free.
  EndWithRuntimeError(machine, number);
}

}  // namespace platform
