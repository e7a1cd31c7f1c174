// Files on numbered channels: opening in the four modes, closing, sequential output,
// byte access, end of file and length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/cpu/cpu.h"
#include "platform/dos/detail/channel.h"
#include "platform/machine/clock.h"
#include "platform/machine/costs.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Output is kept back until this much has gathered, as DOS's buffers do; each time it
// has, a DOS call writes it out.
constexpr size_t kOutputBufferBytes = 4096;
// The host is handed the bytes in larger blocks: fewer calls of the host for the same
// emulated writes (a 67 MB wave file is 16,000 blocks of DOS's, 1,000 of these).
constexpr size_t kHostWriteBytes = 65536;

[[noreturn]] void FailHost() { Fail(Drive::HostError(errno)); }

int64_t HostLength(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailHost();
  return static_cast<int64_t>(st.st_size);
}

// A new file is created only where nothing stands yet: a host object that DOS does not
// see (a link leading off the drive, a hidden file) is never opened through.
int CreateFlags(const Place& place) { return place.entry ? 0 : O_CREAT | O_EXCL; }

}  // namespace

Dos::BusyScope::BusyScope(Dos& dos, uint64_t cost_ns, bool console_call)
    : dos_(dos), saved_depth_(dos.busy_depth_), saved_console_(dos.busy_console_) {
  dos_.CheckEntry(console_call);
  dos_.busy_depth_ = dos_.cpu_ != nullptr ? dos_.cpu_->handler_depth() : 0;
  dos_.busy_console_ = console_call;
  ++dos_.busy_;
  dos_.ShowBusy();
  if (dos_.shutting_down_ || cost_ns == 0) return;
  try {
    dos_.clock_.ChargeNs(cost_ns);
  } catch (...) {
    // The end of the program came during the call (from a handler, the time limit): a
    // constructor that throws runs no destructor, so the call is taken back here.
    Leave();
    throw;
  }
}

Dos::BusyScope::~BusyScope() { Leave(); }

void Dos::BusyScope::Leave() {
  --dos_.busy_;
  dos_.busy_depth_ = saved_depth_;
  dos_.busy_console_ = saved_console_;
  dos_.ShowBusy();
}

void Dos::ChargeBuffered() {
  if (!shutting_down_) clock_.ChargeNs(cost::kBufferedFileNs);
}

Dos::Channel& Dos::Chan(int channel) {
  if (!IsOpen(channel)) Fail(ErrorCode::kBadFileNumber);
  return *channels_[static_cast<size_t>(channel)];
}

Dos::Channel& Dos::ChanFor(int channel, bool read, bool write) {
  Channel& c = Chan(channel);
  const bool can_read = c.mode == OpenMode::kInput || c.mode == OpenMode::kBinary;
  const bool can_write = c.mode != OpenMode::kInput;
  if ((read && !can_read) || (write && !can_write)) Fail(ErrorCode::kBadFileMode);
  return c;
}

void Dos::CheckNotOpen(const fs::path& host, bool for_writing) const {
  for (const auto& c : channels_) {
    if (!c || c->nul || c->host != host) continue;
    const bool writing = c->mode == OpenMode::kOutput || c->mode == OpenMode::kAppend;
    if (for_writing || writing) Fail(ErrorCode::kFileAlreadyOpen);
  }
}

void Dos::Open(std::string_view name, OpenMode mode, int channel) {
  BusyScope busy(*this);
  if (channel < 1 || channel > kMaxChannel) Fail(ErrorCode::kBadFileNumber);
  if (IsOpen(channel)) Fail(ErrorCode::kFileAlreadyOpen);
  // Reading needs no more of the file than that it is there.
  const Place place = mode == OpenMode::kInput ? drive_.LocateForReading(name) : drive_.Locate(name);
  auto c = std::make_unique<Channel>();
  c->mode = mode;
  if (place.nul) {
    c->nul = true;
    channels_[static_cast<size_t>(channel)] = std::move(c);
    return;
  }
  if (place.name83.empty() || (place.entry && place.entry->directory)) Fail(ErrorCode::kPathFileAccessError);
  c->host = place.HostPath();
  c->folder = place.dir_host;
  CheckNotOpen(c->host, mode == OpenMode::kOutput || mode == OpenMode::kAppend);
  // A read-only file cannot be opened for writing (byte access falls back to reading).
  if ((mode == OpenMode::kOutput || mode == OpenMode::kAppend) && place.read_only()) {
    Fail(ErrorCode::kPathFileAccessError);
  }

  // A file that is not there yet is made by the open (a rewrite makes its side file).
  const bool adds = !place.entry && mode != OpenMode::kInput;
  switch (mode) {
    case OpenMode::kInput: {
      if (!place.entry) Fail(ErrorCode::kFileNotFound);
      c->fd = ::open(c->host.c_str(), O_RDONLY | O_CLOEXEC);
      if (c->fd < 0) FailHost();
      break;
    }
    case OpenMode::kOutput: {
      // A file that holds data is written beside itself and replaced at the close, so
      // that a failure on the way leaves it whole.
      const bool rewrite = place.entry && place.entry->size_bytes > 0;
      if (rewrite) c->side = Drive::SidePath(c->host);
      if (rewrite) {
        // A side file left by an earlier failure is stale; whatever stands there is
        // replaced, never followed.
        ::unlink(c->side.c_str());
        c->fd = ::open(c->side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      } else {
        c->fd = ::open(c->host.c_str(), O_WRONLY | CreateFlags(place) | O_TRUNC | O_CLOEXEC, 0644);
      }
      if (c->fd < 0) FailHost();
      break;
    }
    case OpenMode::kAppend: {
      c->fd = ::open(c->host.c_str(), O_WRONLY | CreateFlags(place) | O_APPEND | O_CLOEXEC, 0644);
      if (c->fd < 0) FailHost();
      c->written = HostLength(c->fd);
      break;
    }
    case OpenMode::kBinary: {
      c->fd = place.read_only() ? -1 : ::open(c->host.c_str(), O_RDWR | CreateFlags(place) | O_CLOEXEC, 0644);
      if (c->fd < 0 && place.read_only()) errno = EACCES;
      // A read-only file can still be read byte by byte.
      if (c->fd < 0 && place.entry && (errno == EACCES || errno == EROFS)) {
        c->fd = ::open(c->host.c_str(), O_RDONLY | O_CLOEXEC);
      }
      if (c->fd < 0) FailHost();
      break;
    }
  }
  if (adds) {
    drive_.Added(c->folder, c->host);
  } else if (!c->side.empty()) {
    drive_.Touched(c->folder);
  }
  channels_[static_cast<size_t>(channel)] = std::move(c);
}

void Dos::Flush(Channel& c) {
  size_t done = 0;
  while (done < c.buffer.size()) {
    const ssize_t n = ::write(c.fd, c.buffer.data() + done, c.buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error_number = errno;
      c.failed = true;
      c.buffer.clear();
      Fail(Drive::HostError(error_number));
    }
    done += static_cast<size_t>(n);
    c.written += n;
  }
  c.buffer.clear();
}

void Dos::Close(int channel) {
  BusyScope busy(*this);
  if (!IsOpen(channel)) return;
  std::unique_ptr<Channel> c = std::move(channels_[static_cast<size_t>(channel)]);
  if (c->nul) return;
  std::optional<ErrorCode> failure;
  if (!c->failed && !c->buffer.empty()) {
    try {
      Flush(*c);
    } catch (const RuntimeError& e) {
      failure = e.code();
    }
  }
  if (c->fd >= 0 && ::close(c->fd) != 0 && !failure && !c->failed) failure = Drive::HostError(errno);
  if (!c->side.empty()) {
    if (c->failed || failure) {
      // The rewrite did not complete: the old file stays as it was.
      ::unlink(c->side.c_str());
    } else if (const int error_number = Drive::PutInPlace(c->side, c->host); error_number != 0) {
      failure = Drive::HostError(error_number);
      ::unlink(c->side.c_str());
    }
    drive_.Touched(c->folder);
  }
  if (failure) Fail(*failure);
}

void Dos::CloseAll() {
  std::optional<RuntimeError> first;
  for (int channel = 1; channel <= kMaxChannel; ++channel) {
    try {
      Close(channel);
    } catch (const RuntimeError& e) {
      if (!first) first = e;
    }
  }
  for (auto& [number, h] : handles_) {
    if (h->fd >= 0) ::close(h->fd);
  }
  handles_.clear();
  if (first) throw *first;
}

void Dos::AbandonRewrites() {
  for (auto& c : channels_) {
    if (c && !c->side.empty()) c->failed = true;
  }
}

int Dos::FreeChannel() const {
  for (int n = 1; n <= kMaxChannel; ++n) {
    if (!IsOpen(n)) return n;
  }
  Fail(ErrorCode::kTooManyFiles);
}

bool Dos::IsOpen(int channel) const {
  return channel >= 1 && channel <= kMaxChannel && channels_[static_cast<size_t>(channel)] != nullptr;
}

void Dos::Print(int channel, std::string_view text) {
  ChargeBuffered();
  Channel& c = ChanFor(channel, false, true);
  if (c.mode == OpenMode::kBinary) Fail(ErrorCode::kBadFileMode);
  if (c.nul || text.empty()) return;
  try {
    drive_.Reserve(text.size());
  } catch (const RuntimeError&) {
    c.failed = true;
    throw;
  }
  c.buffer.append(text);
  c.unwritten_bytes += text.size();
  if (c.unwritten_bytes >= kOutputBufferBytes) {
    BusyScope busy(*this);
    c.unwritten_bytes = 0;
    if (c.buffer.size() >= kHostWriteBytes) Flush(c);
  }
}

void Dos::PrintLine(int channel, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Print(channel, line);
}

bool Dos::Eof(int channel) {
  Channel& c = Chan(channel);
  if (c.mode == OpenMode::kOutput || c.mode == OpenMode::kAppend) Fail(ErrorCode::kBadFileMode);
  if (c.nul || c.mode == OpenMode::kInput) {
    ChargeBuffered();
    return c.nul || Peek(c) < 0;
  }
  BusyScope busy(*this);
  return c.position >= HostLength(c.fd);
}

int64_t Dos::Length(int channel) {
  BusyScope busy(*this);
  Channel& c = Chan(channel);
  if (c.nul) return 0;
  switch (c.mode) {
    case OpenMode::kInput:
    case OpenMode::kBinary: return HostLength(c.fd);
    case OpenMode::kOutput:
    case OpenMode::kAppend: return c.written + static_cast<int64_t>(c.buffer.size());
  }
  return 0;
}

std::string Dos::Get(int channel, int64_t position, size_t count) {
  BusyScope busy(*this);
  Channel& c = Chan(channel);
  if (c.mode != OpenMode::kBinary) Fail(ErrorCode::kBadFileMode);
  if (position < 0) Fail(ErrorCode::kBadRecordNumber);
  if (position > 0) c.position = position - 1;
  if (c.nul) return {};
  std::string out;
  // Short reads come from the read-ahead block (the next block of the file is read when
  // they leave it), as DOS's buffers serve them.
  if (count <= kReadAheadBytes) {
    const bool held = c.position >= c.data_start && c.position + static_cast<int64_t>(count) <= c.data_start + static_cast<int64_t>(c.data_size);
    if (!held) ReadAhead(c, c.position);
    const size_t at = static_cast<size_t>(c.position - c.data_start);
    out.assign(c.data.get() + at, std::min(count, c.data_size - at));
    c.position += static_cast<int64_t>(out.size());
    return out;
  }
  // Only what the file holds is read, however much is asked for: the bytes are taken in
  // blocks until the file ends.
  constexpr size_t kBlockBytes = 65536;
  while (out.size() < count) {
    const size_t done = out.size();
    const size_t block = std::min(count - done, kBlockBytes);
    out.resize(done + block);
    const ssize_t n = ::pread(c.fd, out.data() + done, block, c.position + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) {
      out.resize(done);
      continue;
    }
    if (n < 0) FailHost();
    out.resize(done + static_cast<size_t>(n));
    if (n == 0) break;
  }
  c.position += static_cast<int64_t>(out.size());
  return out;
}

void Dos::Put(int channel, int64_t position, std::string_view bytes) {
  BusyScope busy(*this);
  Channel& c = Chan(channel);
  if (c.mode != OpenMode::kBinary) Fail(ErrorCode::kBadFileMode);
  if (position < 0) Fail(ErrorCode::kBadRecordNumber);
  if (position > 0) c.position = position - 1;
  if (c.nul) return;
  const int64_t end = c.position + static_cast<int64_t>(bytes.size());
  const int64_t length = HostLength(c.fd);
  if (end > length) drive_.Reserve(static_cast<uint64_t>(end - length));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(c.fd, bytes.data() + done, bytes.size() - done, c.position + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailHost();
    done += static_cast<size_t>(n);
  }
  c.position = end;
  // What any channel has read ahead of this file may now be old.
  for (auto& other : channels_) {
    if (other && !other->nul && other->host == c.host) other->data_size = 0;
  }
}

int64_t Dos::Position(int channel) {
  Channel& c = Chan(channel);
  switch (c.mode) {
    case OpenMode::kInput: return c.next + 1;
    case OpenMode::kOutput:
    case OpenMode::kAppend: return c.written + static_cast<int64_t>(c.buffer.size()) + 1;
    case OpenMode::kBinary: return c.position + 1;
  }
  return 1;
}

}  // namespace platform
