#include "platform/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

#include "platform/console/strings.h"
#include "platform/dos/names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void FailFor(dosname::NameFault fault) {
  switch (fault) {
    case dosname::NameFault::kPathNotFound: Fail(ErrorCode::kPathNotFound);
    case dosname::NameFault::kDeviceUnavailable: Fail(ErrorCode::kDeviceUnavailable);
    default: Fail(ErrorCode::kBadFileName);
  }
}

bool Inside(const fs::path& path, const fs::path& root) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

Drive::Drive(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  canonical_root_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
  if (ec) canonical_root_ = root_;
}

std::vector<DirEntry> Drive::Entries(const fs::path& host_dir) const {
  // Listing a folder stats every entry; a program that opens many files in the same
  // folders (a dictionary of 700 files) would spend its time there. A listing is kept
  // while the folder's modification time stays, and only when that time lay well in the
  // past when it was made: the host stamps times coarsely, so a change in the same tick
  // as the listing could otherwise go unseen.
  constexpr int64_t kSettledNs = 2'000'000'000;
  struct stat dir {};
  if (::stat(host_dir.c_str(), &dir) != 0) return {};
  const int64_t modified_ns = static_cast<int64_t>(dir.st_mtim.tv_sec) * 1'000'000'000 + dir.st_mtim.tv_nsec;
  // The change time too: a host tool that puts the modification time back after
  // changing the folder (an archiver, a copy that keeps times) cannot set it.
  const int64_t changed_ns = static_cast<int64_t>(dir.st_ctim.tv_sec) * 1'000'000'000 + dir.st_ctim.tv_nsec;
  const std::string key = host_dir.string();
  auto cached = listings_.find(key);
  std::vector<DirEntry> out;
  if (cached != listings_.end() && cached->second.modified_ns == modified_ns &&
      cached->second.changed_ns == changed_ns && cached->second.inode == static_cast<uint64_t>(dir.st_ino)) {
    // Sizes and times of files change without the folder changing: the callers read
    // those afresh for the entries they use (Refreshed).
    return cached->second.entries;
  }
  bool holds_links = false;
  out = ListHost(host_dir, holds_links);
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const int64_t now_ns = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  // A link's target can change (or leave the drive) without this folder changing, so a
  // folder that holds links is listed afresh each time.
  if (!holds_links && now_ns - std::max(modified_ns, changed_ns) > kSettledNs) {
    listings_[key] = CachedListing{modified_ns, changed_ns, static_cast<uint64_t>(dir.st_ino), out};
  } else {
    listings_.erase(key);
  }
  return out;
}

DirEntry Drive::Refreshed(DirEntry e) {
  struct stat st {};
  if (::stat(e.host.c_str(), &st) == 0) {
    e.size_bytes = e.directory ? 0 : static_cast<uint64_t>(st.st_size);
    e.modified = st.st_mtime;
  }
  return e;
}

std::vector<DirEntry> Drive::ListHost(const fs::path& host_dir, bool& holds_links) const {
  struct HostName {
    std::string name;
    fs::path path;
    fs::file_type type = fs::file_type::none;  // as the folder's listing tells it
  };
  std::vector<HostName> host_names;
  // The folder's own listing tells each entry's type, so no entry needs a look of its own.
  if (DIR* dir = ::opendir(host_dir.c_str())) {
    while (const struct dirent* d = ::readdir(dir)) {
      const std::string name = d->d_name;
      if (name == "." || name == "..") continue;
      fs::file_type type = fs::file_type::none;
      switch (d->d_type) {
        case DT_REG: type = fs::file_type::regular; break;
        case DT_DIR: type = fs::file_type::directory; break;
        case DT_LNK: type = fs::file_type::symlink; break;
        case DT_UNKNOWN: type = fs::file_type::none; break;
        default: type = fs::file_type::unknown; break;
      }
      host_names.push_back({name, host_dir / name, type});
    }
    ::closedir(dir);
  }
  std::sort(host_names.begin(), host_names.end(),
            [](const HostName& a, const HostName& b) { return a.name < b.name; });
  std::vector<DirEntry> out;
  for (const HostName& h : host_names) {
    // Dot files are the host's own (and the drive's side files of a rewrite).
    if (h.name.empty() || h.name.front() == '.') continue;
    auto cut = dosname::Cut83(UpperCase(h.name));
    if (!cut || dosname::IsDevice(*cut)) continue;
    fs::file_type type = h.type;
    if (type == fs::file_type::unknown) continue;  // a device, a pipe, a socket
    if (type == fs::file_type::none) {
      // A folder listing that does not tell the type: a link must still be seen as one.
      struct stat lst {};
      if (::lstat(h.path.c_str(), &lst) != 0) continue;
      if (S_ISLNK(lst.st_mode)) type = fs::file_type::symlink;
    }
    if (type == fs::file_type::symlink) holds_links = true;
    if (type == fs::file_type::symlink || type == fs::file_type::none) {
      std::error_code lec;
      if (type == fs::file_type::symlink) {
        // A link is followed only when it stays on the drive.
        const fs::path target = fs::weakly_canonical(h.path, lec);
        if (lec || !Inside(target, canonical_root_)) continue;
      }
      struct stat st {};
      if (::stat(h.path.c_str(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? fs::file_type::directory
             : S_ISREG(st.st_mode) ? fs::file_type::regular
                                   : fs::file_type::unknown;
    }
    const bool directory = type == fs::file_type::directory;
    if (!directory && type != fs::file_type::regular) continue;
    DirEntry e;
    e.name83 = *cut;
    e.host = h.path;
    e.directory = directory;
    // Sizes and times are read when an entry is used (Refreshed).
    out.push_back(std::move(e));
  }
  GiveOwnNames(out);
  return out;
}

void Drive::GiveOwnNames(std::vector<DirEntry>& entries) {
  // Each host file gets a DOS name of its own, the same on every run. Of host names that
  // cut to the same 8.3 name, one that is that name already keeps it (DOS made it), else
  // the first in byte order (an upper-case name before its lower-case twin); the others
  // take the lowest numeric tail that no entry has ("LONGFI~1.TXT").
  std::stable_sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    return (a.host.filename() == a.name83) > (b.host.filename() == b.name83);
  });
  std::set<std::string> taken;
  std::vector<DirEntry*> sharing;
  for (DirEntry& e : entries) {
    if (!taken.insert(e.name83).second) sharing.push_back(&e);
  }
  for (DirEntry* e : sharing) {
    for (int n = 1;; ++n) {
      std::string tailed = dosname::WithNumericTail(e->name83, n);
      if (taken.insert(tailed).second) {
        e->name83 = std::move(tailed);
        break;
      }
    }
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name83 < b.name83; });
}

Place Drive::Walk(std::string_view name, bool wildcards, bool whole_is_directory) const {
  const dosname::ParsedPath parsed = dosname::ParsePath(name, wildcards);
  if (parsed.fault != dosname::NameFault::kNone) FailFor(parsed.fault);

  Place place;
  place.dir_host = root_;
  auto enter = [this, &place](const std::string& part) {
    if (part == ".") return true;
    if (part == "..") {
      // Above the root there is nothing: ".." there stays at the root.
      if (!place.dir_dos.empty()) {
        place.dir_dos.pop_back();
        place.dir_host = place.dir_host.parent_path();
      }
      return true;
    }
    for (const DirEntry& e : Entries(place.dir_host)) {
      if (e.name83 == part) {
        if (!e.directory) return false;
        place.dir_dos.push_back(part);
        place.dir_host = e.host;
        return true;
      }
    }
    return false;
  };
  if (!parsed.absolute) {
    for (const std::string& part : current_) {
      // A current directory that the host has taken away leaves DOS at the root.
      if (!enter(part)) {
        place.dir_dos.clear();
        place.dir_host = root_;
        break;
      }
    }
  }
  const size_t n = parsed.parts.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& part = parsed.parts[i];
    const bool last = i + 1 == n;
    if (!last || whole_is_directory || parsed.trailing_separator || part == "." || part == "..") {
      if (!enter(part)) Fail(ErrorCode::kPathNotFound);
      continue;
    }
    place.name83 = part;
    if (dosname::HasWildcards(part)) break;
    if (dosname::IsDevice(part)) {
      if (!dosname::IsNul(part)) Fail(ErrorCode::kDeviceUnavailable);
      place.nul = true;
      break;
    }
    for (const DirEntry& e : Entries(place.dir_host)) {
      if (e.name83 == part) {
        place.entry = Refreshed(e);
        break;
      }
    }
  }
  return place;
}

Place Drive::Locate(std::string_view name, bool wildcards) const { return Walk(name, wildcards, false); }

Place Drive::LocateDirectory(std::string_view name) const { return Walk(name, false, true); }

std::vector<DirEntry> Drive::Matching(const Place& place, bool with_directories) const {
  std::vector<DirEntry> out;
  if (place.name83.empty()) return out;
  for (DirEntry& e : Entries(place.dir_host)) {
    if (e.directory && !with_directories) continue;
    if (dosname::Matches(place.name83, e.name83)) out.push_back(Refreshed(std::move(e)));
  }
  return out;
}

std::string Drive::CurrentDirectoryText() const {
  std::string text = "C:\\";
  for (size_t i = 0; i < current_.size(); ++i) {
    if (i > 0) text += '\\';
    text += current_[i];
  }
  return text;
}

void Drive::ChangeDirectory(std::string_view name) {
  const Place p = LocateDirectory(name);
  current_ = p.dir_dos;
}

uint64_t Drive::FreeBytes() const {
  uint64_t figure = kHeadlessFreeBytes;
  if (host_free_space_) {
    struct statvfs vfs {};
    if (::statvfs(root_.c_str(), &vfs) == 0) figure = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // DOS counts free bytes in a 32-bit figure that never went beyond 2 GB.
    figure = std::min<uint64_t>(figure, 2147450880u);
  }
  if (free_limit_) figure = std::min(figure, *free_limit_);
  return figure;
}

void Drive::Reserve(uint64_t bytes) {
  if (!free_limit_) return;
  if (bytes > *free_limit_) {
    *free_limit_ = 0;
    Fail(ErrorCode::kDiskFull);
  }
  *free_limit_ -= bytes;
}

bool Place::read_only() const {
  if (!entry) return false;
  struct stat st {};
  if (::stat(entry->host.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) == 0;
}

fs::path Drive::SidePath(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".rewrite");
}

ErrorCode Drive::HostError(int error_number) {
  switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorCode::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ELOOP:
    case ETXTBSY: return ErrorCode::kPathFileAccessError;
    case ENOENT:
    case ENOTDIR: return ErrorCode::kPathNotFound;
    case EMFILE:
    case ENFILE: return ErrorCode::kTooManyFiles;
    case ENAMETOOLONG: return ErrorCode::kBadFileName;
    default: return ErrorCode::kDeviceIoError;
  }
}

void Drive::WriteWhole(const Place& place, std::string_view bytes) {
  if (place.nul) return;
  if (place.name83.empty() || (place.entry && place.entry->directory)) Fail(ErrorCode::kPathFileAccessError);
  if (place.read_only()) Fail(ErrorCode::kPathFileAccessError);
  const fs::path target = place.HostPath();
  // A host object that DOS does not see (a link leading off the drive) is not replaced.
  struct stat hidden {};
  if (!place.entry && ::lstat(target.c_str(), &hidden) == 0) Fail(ErrorCode::kPathFileAccessError);
  const fs::path side = SidePath(target);
  // A stale side file is replaced, never followed.
  ::unlink(side.c_str());
  const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail(HostError(errno));
  auto give_up = [&](ErrorCode code) {
    ::close(fd);
    ::unlink(side.c_str());
    Fail(code);
  };
  try {
    Reserve(bytes.size());
  } catch (const RuntimeError& e) {
    give_up(e.code());
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      give_up(HostError(errno));
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 && errno != EINVAL) give_up(HostError(errno));
  if (::close(fd) != 0) {
    const int error_number = errno;
    ::unlink(side.c_str());
    Fail(HostError(error_number));
  }
  if (::rename(side.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(side.c_str());
    Fail(HostError(error_number));
  }
}

}  // namespace platform
