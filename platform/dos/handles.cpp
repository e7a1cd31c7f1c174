// The DOS handle functions: open (3Dh), close (3Eh), read (3Fh) and seek (42h). They
// answer with DOS error codes instead of run-time errors, as DOS itself does.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/detail/channel.h"

namespace platform {

namespace {

// DOS's own error codes.
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosInvalidAccess = 12;
// Handles 0 to 4 are the standard devices; files get 5 and up, 20 in all.
constexpr int kFirstFileHandle = 5;
constexpr int kHandleCount = 20;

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
  if (place.nul) {
    h->nul = true;
  } else {
    if (!place.entry) return -kDosFileNotFound;
    if (place.entry->directory) return -kDosAccessDenied;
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
  if (it->second->nul) return 0;
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(it->second->fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -kDosAccessDenied;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int32_t>(done);
}

int64_t Dos::HandleSeek(int handle, int64_t offset, int origin) {
  BusyScope busy(*this);
  auto it = handles_.find(handle);
  if (it == handles_.end()) return -kDosInvalidHandle;
  if (it->second->nul) return 0;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(it->second->fd, offset, whence);
  return at < 0 ? -kDosInvalidHandle : static_cast<int64_t>(at);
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
