#pragma once
// Run-time errors of the platform, with the classic error numbers and texts, and the
// end of a program. A program that traps an error catches RuntimeError; ProgramEnd is
// not an error and must never be caught by a program.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

enum class ErrorCode : int16_t {
  kReturnWithoutGosub = 3,
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kOutOfStringSpace = 14,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The classic text of an error number ("Illegal function call").
const char* ErrorText(ErrorCode code);

// A run-time error: ends the program through the error report unless the program traps it.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(ErrorCode code) : std::runtime_error(ErrorText(code)), code_(code) {}
  // The same error with a line for the developer beyond the classic text that the
  // report shows (what machine code did wrong, and where); the host writes it to
  // standard error.
  RuntimeError(ErrorCode code, std::string detail)
      : std::runtime_error(ErrorText(code)), code_(code), detail_(std::move(detail)) {}
  // The classic error number.
  ErrorCode code() const { return code_; }
  // The developer's line; empty for most errors.
  const std::string& detail() const { return detail_; }

 private:
  ErrorCode code_;
  std::string detail_;
};

// Thrown to leave the program from anywhere: the host catches it and carries out the end
// of the program (files closed, start-up mode restored) with this exit status. Not
// derived from std::exception, so that no program handler takes it by mistake.
struct ProgramEnd {
  int exit_code = 0;
  // Why the run ends, for the host's message on standard error ("" for a normal end).
  std::string reason;
};

// Throws RuntimeError(code).
[[noreturn]] void Fail(ErrorCode code);

}  // namespace platform
