#pragma once
// Buffered file streams of stored objects. A stream reads or writes a file through a
// buffer (4096 bytes unless told otherwise) and keeps a status that is kOk while all is
// well. After the first failure the status stays as it was set: every later read yields
// zero bytes and no later write is carried out, so a caller may read or write a whole
// object and look at the status once at the end.
//
// Numbers are little-endian. A short text is its length byte L (0 to 255) and L bytes.
// A stored object is its type number (unsigned 16-bit; 0 for no object) and the data its
// registered type writes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/streamable.h"

namespace platform {

class Dos;

enum class StreamStatus : int8_t {
  kOk = 0,
  kError = -1,       // the file could not be reached
  kInitError = -2,   // the file could not be opened or created
  kReadError = -3,   // a read went past the end of the data, or the data is not what it should be
  kWriteError = -4,  // the data could not be written
  kGetError = -5,    // a stored object of an unregistered type number was read
  kPutError = -6,    // an object of an unregistered type was to be written
};

enum class StreamMode : uint8_t {
  kOpenRead,  // an existing file, for reading
  kCreate,    // a new file, or an existing one emptied, for writing
  kReplace,   // for writing beside an existing file (hidden, as ".NAME.EXT.rewrite"),
              // which the new one replaces only when it was written and closed without
              // failure
};
// Neither writing mode touches a read-only file (one without its write permission): the
// stream is in its kInitError state with kDosAccessDenied.

// DOS error numbers given with a failure (error_info()).
inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyOpenFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosGeneralFailure = 31;
inline constexpr int kDosDiskFull = 39;

class BufStream {
 public:
  static constexpr size_t kBufferBytes = 4096;
  // Far deeper than any object the platform's types build, and far from the stack's end.
  static constexpr int kDefaultNestingLimit = 64;

  // Opens a host file; on failure the stream is in its kInitError state.
  BufStream(const StreamRegistry& registry, const std::filesystem::path& host_path, StreamMode mode,
            size_t buffer_bytes = kBufferBytes);
  // Opens a file of the drive by its DOS name; a name that DOS refuses leaves the
  // stream in its kInitError state.
  BufStream(const StreamRegistry& registry, Dos& dos, std::string_view dos_name, StreamMode mode,
            size_t buffer_bytes = kBufferBytes);
  // Closes the stream; a replacing stream that was not closed leaves the old file.
  ~BufStream();
  BufStream(const BufStream&) = delete;
  BufStream& operator=(const BufStream&) = delete;

  // kOk while all is well, else the first failure.
  StreamStatus status() const { return status_; }
  // The DOS error number or the type number that came with the failure (0 when none).
  int error_info() const { return error_info_; }
  // Puts the stream into a failure state; only the first failure is kept.
  void Error(StreamStatus status, int info);

  // Fills `bytes` from the stream; past the end of the data, or after a failure, they
  // are all zeros (past the end is a kReadError).
  void Read(std::span<uint8_t> bytes);
  // Writes bytes through the buffer; nothing is written after a failure.
  void Write(std::span<const uint8_t> bytes);

  // One byte, a signed and an unsigned 16-bit number.
  uint8_t ReadByte();
  int16_t ReadInt16();
  uint16_t ReadUint16();
  void WriteByte(uint8_t value);
  void WriteInt16(int16_t value);
  void WriteUint16(uint16_t value);

  // A short text of at most `capacity` characters; a longer stored length is a
  // kReadError and gives "".
  std::string ReadText(size_t capacity = 255);
  // A short text in which length 0 stands for an absent text.
  std::optional<std::string> ReadOptionalText(size_t capacity = 255);
  // Writes a short text (at most 255 characters are written).
  void WriteText(std::string_view text);
  // Writes an absent text as length 0.
  void WriteOptionalText(const std::optional<std::string>& text);

  // Reads a stored object: type number 0 gives no object; a registered number runs that
  // type's load; an unregistered number gives no object and a kGetError; an object that
  // would stand inside more objects than the nesting limit allows gives no object and a
  // kReadError.
  std::unique_ptr<Streamable> Get();
  // How many stored objects may stand inside one another while they are read: 1 allows
  // the root alone (kDefaultNestingLimit unless set).
  void set_nesting_limit(int levels) { nesting_limit_ = levels; }
  // How many stored objects are being read at the moment: 1 while the root's load runs.
  int nesting() const { return nesting_; }
  // Writes a stored object: none as type number 0, else its type number and its data;
  // an object of an unregistered type is a kPutError.
  void Put(const Streamable* object);

  // The position in bytes from the start.
  int64_t Position() const;
  // The size of the file in bytes (for writing: what has been written so far).
  int64_t Size() const;
  // True when a reading stream has nothing more to read.
  bool AtEnd() const { return Position() >= Size(); }

  // Writes what is buffered and closes the file; a replacing stream then puts the new
  // file in place of the old one, or, after any failure, removes it and leaves the old.
  void Close();

 private:
  void OpenHost(const std::filesystem::path& host_path);
  bool FillBuffer();
  bool FlushBuffer();

  const StreamRegistry& registry_;
  StreamMode mode_ = StreamMode::kOpenRead;
  StreamStatus status_ = StreamStatus::kOk;
  int error_info_ = 0;
  int fd_ = -1;
  std::filesystem::path target_path_;   // the file that a replacing stream replaces
  std::filesystem::path written_path_;  // the file that is written
  std::vector<uint8_t> buffer_;
  size_t buffer_used_ = 0;    // bytes in the buffer (read: valid; write: pending)
  size_t buffer_offset_ = 0;  // the next byte of the buffer to read
  int64_t buffer_start_ = 0;  // the file position of the buffer's first byte
  int64_t file_size_ = 0;     // for reading: the file's size when opened
  int nesting_limit_ = kDefaultNestingLimit;
  int nesting_ = 0;           // stored objects whose load is running
};

}  // namespace platform
