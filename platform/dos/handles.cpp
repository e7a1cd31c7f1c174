// The DOS handle functions: open (3Dh), close (3Eh), read (3Fh), write (40h) and seek
// (42h). They answer with DOS error codes instead of run-time errors, as DOS itself does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/detail/channel.h"

namespace platform {

namespace {

// DOS's own error codes.
constexpr int kDosInvalidFunction = 1;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosInvalidAccess = 12;
// Handles 0 to 4 are the standard devices; files get 5 and up, 20 in all.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 20;

int64_t HostLength(int fd) {
  const off_t end = ::lseek(fd, 0, SEEK_END);
  return end < 0 ? 0 : static_cast<int64_t>(end);
}

}  // namespace

int Dos::HandleOpen(std::string_view name, uint8_t access) {
  BusyScope busy(*this);
  if (access > 2) return -kDosInvalidAccess;
  Place place;
  try {
    place = drive_.Locate(name);
  } catch (const RuntimeError& e) {
    return e.code() == ErrorCode::kPathNotFound ? -kDosPathNotFound : -kDosFileNotFound;
  }
  int handle = kFirstFileHandle;
  while (handle < kHandleCount && handles_.count(handle) != 0) ++handle;
  if (handle == kHandleCount) return -kDosTooManyOpenFiles;
  auto h = std::make_unique<Handle>();
  h->can_read = access != 1;
  h->can_write = access != 0;
  if (place.nul) {
    h->nul = true;
  } else {
    if (!place.entry) return -kDosFileNotFound;
    if (place.entry->directory) return -kDosAccessDenied;
    // A read-only file is not opened for writing, whoever the host user is: the host
    // would let its superuser through.
    if (h->can_write && place.read_only()) return -kDosAccessDenied;
    const int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
    h->fd = ::open(place.entry->host.c_str(), flags | O_CLOEXEC);
    if (h->fd < 0) return errno == EMFILE || errno == ENFILE ? -kDosTooManyOpenFiles : -kDosAccessDenied;
  }
  handles_[handle] = std::move(h);
  return handle;
}

int32_t Dos::HandleRead(int handle, std::span<uint8_t> out) {
  BusyScope busy(*this);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -kDosInvalidHandle;
  Handle& h = *it->second;
  if (!h.can_read) return -kDosAccessDenied;
  if (h.nul) return 0;
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(h.fd, out.data() + done, out.size() - done, static_cast<off_t>(h.position) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -kDosAccessDenied;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  h.position += static_cast<uint32_t>(done);
  return static_cast<int32_t>(done);
}

int32_t Dos::HandleWrite(int handle, std::span<const uint8_t> in) {
  BusyScope busy(*this);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -kDosInvalidHandle;
  Handle& h = *it->second;
  if (!h.can_write) return -kDosAccessDenied;
  if (h.nul) return static_cast<int32_t>(in.size());
  // What does not fit on the disk is not written, as DOS writes less when the disk fills.
  const int64_t length = HostLength(h.fd);
  const int64_t end = static_cast<int64_t>(h.position) + static_cast<int64_t>(in.size());
  const int64_t room = static_cast<int64_t>(drive_.FreeBytes());
  const int64_t grown_end = std::min(end, std::max(length, static_cast<int64_t>(h.position)) + room);
  if (in.empty()) {
    // No bytes: the file is cut or extended to the position.
    if (h.position > length + room) return 0;
    if (h.position > length) drive_.Reserve(static_cast<uint64_t>(h.position - length));
    if (::ftruncate(h.fd, static_cast<off_t>(h.position)) != 0) return -kDosAccessDenied;
    return 0;
  }
  const size_t count = static_cast<size_t>(std::max<int64_t>(0, grown_end - static_cast<int64_t>(h.position)));
  if (grown_end > length) drive_.Reserve(static_cast<uint64_t>(grown_end - length));
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pwrite(h.fd, in.data() + done, count - done, static_cast<off_t>(h.position) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  h.position += static_cast<uint32_t>(done);
  return static_cast<int32_t>(done);
}

int64_t Dos::HandleSeek(int handle, int64_t offset, int origin) {
  BusyScope busy(*this);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -kDosInvalidHandle;
  Handle& h = *it->second;
  if (origin < 0 || origin > 2) return -kDosInvalidFunction;
  int64_t base = 0;
  if (origin == 1) base = h.position;
  if (origin == 2) base = h.nul ? 0 : HostLength(h.fd);
  h.position = static_cast<uint32_t>(base + offset);
  return h.position;
}

int Dos::HandleClose(int handle) {
  BusyScope busy(*this);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -kDosInvalidHandle;
  if (it->second->fd >= 0) ::close(it->second->fd);
  handles_.erase(it);
  return 0;
}

}  // namespace platform
