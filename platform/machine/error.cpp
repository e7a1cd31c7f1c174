/*
 * Gives run-time errors their words and raises them. The constructors of RuntimeError fetch their
 * message from the lookup here, so what() carries the classic text from the throw to the error
 * report. Fail is the short way to raise an error that needs no developer's detail.
 */
#include "platform/machine/error.h"

namespace platform {

// The switch has no default label, so a compiler that checks enumerators can point out a new code
// that still lacks a text. The texts are literals, so the returned pointer stays valid for the
// whole run.
const char* ErrorText(ErrorCode code) {
  switch (code) {
    case ErrorCode::kReturnWithoutGosub: return "RETURN without GOSUB";
    case ErrorCode::kOutOfData: return "Out of DATA";
    case ErrorCode::kIllegalFunctionCall: return "Illegal function call";
    case ErrorCode::kOverflow: return "Overflow";
    case ErrorCode::kOutOfMemory: return "Out of memory";
    case ErrorCode::kSubscriptOutOfRange: return "Subscript out of range";
    case ErrorCode::kDivisionByZero: return "Division by zero";
    case ErrorCode::kTypeMismatch: return "Type mismatch";
    case ErrorCode::kOutOfStringSpace: return "Out of string space";
    case ErrorCode::kBadFileNumber: return "Bad file number";
    case ErrorCode::kFileNotFound: return "File not found";
    case ErrorCode::kBadFileMode: return "Bad file mode";
    case ErrorCode::kFileAlreadyOpen: return "File already open";
    case ErrorCode::kDeviceIoError: return "Device I/O error";
    case ErrorCode::kFileAlreadyExists: return "File already exists";
    case ErrorCode::kDiskFull: return "Disk full";
    case ErrorCode::kInputPastEndOfFile: return "Input past end of file";
    case ErrorCode::kBadRecordNumber: return "Bad record number";
    case ErrorCode::kBadFileName: return "Bad file name";
    case ErrorCode::kTooManyFiles: return "Too many files";
    case ErrorCode::kDeviceUnavailable: return "Device unavailable";
    case ErrorCode::kPermissionDenied: return "Permission denied";
    case ErrorCode::kDiskNotReady: return "Disk not ready";
    case ErrorCode::kRenameAcrossDisks: return "Rename across disks";
    case ErrorCode::kPathFileAccessError: return "Path/File access error";
    case ErrorCode::kPathNotFound: return "Path not found";
  }
  // Reached by a value that no enumerator has, such as the number 1 cast to ErrorCode.
  return "Unprintable error";
}

void Fail(ErrorCode code) { throw RuntimeError(code); }

}  // namespace platform
