#include "platform/objects/buf_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/dos/dos.h"
#include "platform/machine/error.h"

namespace platform {

namespace {

// The DOS error number closest to a host failure.
int DosErrorOf(int host_errno) {
  switch (host_errno) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kDosAccessDenied;
    case ENOSPC:
    case EDQUOT: return kDosDiskFull;
    default: return kDosGeneralFailure;
  }
}

// The DOS error number of a name that DOS refused.
int DosErrorOf(const RuntimeError& error) {
  switch (error.code()) {
    case ErrorCode::kFileNotFound: return kDosFileNotFound;
    case ErrorCode::kPathNotFound: return kDosPathNotFound;
    case ErrorCode::kTooManyFiles: return kDosTooManyOpenFiles;
    default: return kDosAccessDenied;
  }
}

// The file that a replacing stream writes: hidden beside the one it replaces, so that
// the final rename stays within one directory and no DOS listing shows it.
std::filesystem::path ReplacementPath(const std::filesystem::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".rewrite");
}

}  // namespace

BufStream::BufStream(const StreamRegistry& registry, const std::filesystem::path& host_path, StreamMode mode,
                     size_t buffer_bytes)
    : registry_(registry), mode_(mode), buffer_(std::max<size_t>(buffer_bytes, 1)) {
  OpenHost(host_path);
}

BufStream::BufStream(const StreamRegistry& registry, Dos& dos, std::string_view dos_name, StreamMode mode,
                     size_t buffer_bytes)
    : registry_(registry), mode_(mode), buffer_(std::max<size_t>(buffer_bytes, 1)) {
  std::filesystem::path host_path;
  try {
    host_path = dos.Resolve(dos_name, mode != StreamMode::kOpenRead);
  } catch (const RuntimeError& error) {
    Error(StreamStatus::kInitError, DosErrorOf(error));
    return;
  }
  OpenHost(host_path);
}

BufStream::~BufStream() {
  if (fd_ >= 0 && mode_ == StreamMode::kReplace) {
    // Never finished: the old file stays as it was.
    ::close(fd_);
    fd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(written_path_, ignored);
    return;
  }
  Close();
}

void BufStream::OpenHost(const std::filesystem::path& host_path) {
  target_path_ = host_path;
  written_path_ = mode_ == StreamMode::kReplace ? ReplacementPath(host_path) : host_path;
  if (mode_ != StreamMode::kOpenRead) {
    // DOS creates no file over a read-only one (a file without its write permission);
    // the host's owner, root included, could, and a replacing stream would by renaming.
    struct stat existing {};
    if (::stat(host_path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0) {
      Error(StreamStatus::kInitError, kDosAccessDenied);
      return;
    }
  }
  int flags = O_RDONLY;
  if (mode_ == StreamMode::kCreate) flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (mode_ == StreamMode::kReplace) {
    // A stale side file is replaced, never followed.
    ::unlink(written_path_.c_str());
    flags = O_WRONLY | O_CREAT | O_EXCL;
  }
  do {
    fd_ = ::open(written_path_.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    Error(StreamStatus::kInitError, DosErrorOf(errno));
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    // A directory or a device is no file that DOS would open.
    ::close(fd_);
    fd_ = -1;
    Error(StreamStatus::kInitError, kDosAccessDenied);
    return;
  }
  if (mode_ == StreamMode::kOpenRead) file_size_ = info.st_size;
}

void BufStream::Error(StreamStatus status, int info) {
  if (status_ != StreamStatus::kOk) return;
  status_ = status;
  error_info_ = info;
}

bool BufStream::FillBuffer() {
  buffer_start_ += static_cast<int64_t>(buffer_used_);
  buffer_used_ = 0;
  buffer_offset_ = 0;
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    Error(StreamStatus::kReadError, DosErrorOf(errno));
    return false;
  }
  if (got == 0) {
    // The end of the data.
    Error(StreamStatus::kReadError, 0);
    return false;
  }
  buffer_used_ = static_cast<size_t>(got);
  return true;
}

bool BufStream::FlushBuffer() {
  size_t done = 0;
  while (done < buffer_used_) {
    const ssize_t put = ::write(fd_, buffer_.data() + done, buffer_used_ - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Error(StreamStatus::kWriteError, put < 0 ? DosErrorOf(errno) : kDosDiskFull);
      buffer_used_ = 0;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  buffer_start_ += static_cast<int64_t>(buffer_used_);
  buffer_used_ = 0;
  return true;
}

void BufStream::Read(std::span<uint8_t> bytes) {
  if (status_ == StreamStatus::kOk && mode_ != StreamMode::kOpenRead) {
    Error(StreamStatus::kReadError, kDosAccessDenied);
  }
  size_t done = 0;
  while (status_ == StreamStatus::kOk && done < bytes.size()) {
    if (buffer_offset_ == buffer_used_ && !FillBuffer()) break;
    const size_t n = std::min(bytes.size() - done, buffer_used_ - buffer_offset_);
    std::memcpy(bytes.data() + done, buffer_.data() + buffer_offset_, n);
    buffer_offset_ += n;
    done += n;
  }
  if (status_ != StreamStatus::kOk) std::fill(bytes.begin(), bytes.end(), uint8_t{0});
}

void BufStream::Write(std::span<const uint8_t> bytes) {
  if (status_ == StreamStatus::kOk && mode_ == StreamMode::kOpenRead) {
    Error(StreamStatus::kWriteError, kDosAccessDenied);
  }
  size_t done = 0;
  while (status_ == StreamStatus::kOk && done < bytes.size()) {
    if (buffer_used_ == buffer_.size() && !FlushBuffer()) break;
    const size_t n = std::min(bytes.size() - done, buffer_.size() - buffer_used_);
    std::memcpy(buffer_.data() + buffer_used_, bytes.data() + done, n);
    buffer_used_ += n;
    done += n;
  }
}

uint8_t BufStream::ReadByte() {
  uint8_t b[1] = {0};
  Read(b);
  return b[0];
}

uint16_t BufStream::ReadUint16() {
  uint8_t b[2] = {0, 0};
  Read(b);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t BufStream::ReadInt16() { return static_cast<int16_t>(ReadUint16()); }

void BufStream::WriteByte(uint8_t value) {
  const uint8_t b[1] = {value};
  Write(b);
}

void BufStream::WriteUint16(uint16_t value) {
  const uint8_t b[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  Write(b);
}

void BufStream::WriteInt16(int16_t value) { WriteUint16(static_cast<uint16_t>(value)); }

std::string BufStream::ReadText(size_t capacity) {
  const size_t length = ReadByte();
  // A field holds no more than its capacity; a longer stored text is damaged data.
  if (length > capacity) {
    Error(StreamStatus::kReadError, 0);
    return {};
  }
  std::string text(length, '\0');
  Read(std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  if (status_ != StreamStatus::kOk) return {};
  return text;
}

std::optional<std::string> BufStream::ReadOptionalText(size_t capacity) {
  std::string text = ReadText(capacity);
  if (text.empty()) return std::nullopt;
  return text;
}

void BufStream::WriteText(std::string_view text) {
  const std::string_view kept = text.substr(0, 255);
  WriteByte(static_cast<uint8_t>(kept.size()));
  Write(std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
}

void BufStream::WriteOptionalText(const std::optional<std::string>& text) {
  WriteText(text ? std::string_view(*text) : std::string_view());
}

std::unique_ptr<Streamable> BufStream::Get() {
  const uint16_t number = ReadUint16();
  if (status_ != StreamStatus::kOk || number == 0) return nullptr;
  const StreamRegistration* registration = registry_.Find(number);
  if (registration == nullptr) {
    Error(StreamStatus::kGetError, number);
    return nullptr;
  }
  // Objects nested deeper than the reader allows are damaged data; stopping there also
  // keeps a damaged file of any depth from exhausting the stack.
  if (nesting_ >= nesting_limit_) {
    Error(StreamStatus::kReadError, 0);
    return nullptr;
  }
  ++nesting_;
  std::unique_ptr<Streamable> object = registration->load(*this);
  --nesting_;
  return object;
}

void BufStream::Put(const Streamable* object) {
  if (object == nullptr) {
    WriteUint16(0);
    return;
  }
  const StreamRegistration* registration = registry_.Find(*object);
  if (registration == nullptr) {
    Error(StreamStatus::kPutError, 0);
    return;
  }
  WriteUint16(registration->type_number);
  registration->store(*object, *this);
}

int64_t BufStream::Position() const {
  if (mode_ == StreamMode::kOpenRead) return buffer_start_ + static_cast<int64_t>(buffer_offset_);
  return buffer_start_ + static_cast<int64_t>(buffer_used_);
}

int64_t BufStream::Size() const { return mode_ == StreamMode::kOpenRead ? file_size_ : Position(); }

void BufStream::Close() {
  if (fd_ < 0) return;
  const bool writing = mode_ != StreamMode::kOpenRead;
  // What was written before a failure still goes to a created file; a replacing one is
  // thrown away after a failure anyway.
  if (writing && (status_ == StreamStatus::kOk || mode_ == StreamMode::kCreate)) FlushBuffer();
  // A replacing stream makes sure the new data is on the disk before it takes the old
  // file's place.
  if (mode_ == StreamMode::kReplace && status_ == StreamStatus::kOk && ::fsync(fd_) != 0) {
    Error(StreamStatus::kWriteError, DosErrorOf(errno));
  }
  if (::close(fd_) != 0 && writing) Error(StreamStatus::kWriteError, DosErrorOf(errno));
  fd_ = -1;
  if (mode_ != StreamMode::kReplace) return;
  std::error_code failed;
  if (status_ == StreamStatus::kOk) {
    std::filesystem::rename(written_path_, target_path_, failed);
    if (!failed) return;
    Error(StreamStatus::kWriteError, DosErrorOf(failed.value()));
  }
  std::error_code ignored;
  std::filesystem::remove(written_path_, ignored);
}

}  // namespace platform
