#include "platform/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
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

namespace {

// The host stamps a folder's times coarsely on some systems: a change by another program
// in the same tick as the drive's look at the folder leaves the times as they were. A
// view of a folder whose last change lies less than kSettledNs back is therefore used
// for kRecheckNs at most, then listed afresh; once the change lies further back, the
// view holds for as long as the times stay.
constexpr int64_t kSettledNs = 2'000'000'000;
constexpr int64_t kRecheckNs = 10'000'000;

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool ByName(const DirEntry& a, const DirEntry& b) { return a.name83 < b.name83; }

int64_t WallNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

}  // namespace

bool Drive::Folder::Current(int64_t now_ns) const {
  // A link's target can change (or leave the drive) without this folder changing, so a
  // folder that holds links is listed afresh each time.
  return !holds_links && (settled || now_ns - made_ns < kRecheckNs);
}

bool Drive::Folder::Matches(const struct stat& dir) const {
  return modified_ns == Nanoseconds(dir.st_mtim) && changed_ns == Nanoseconds(dir.st_ctim) &&
         inode == static_cast<uint64_t>(dir.st_ino);
}

void Drive::Folder::Stamp(const struct stat& dir, int64_t now_ns) {
  modified_ns = Nanoseconds(dir.st_mtim);
  // The change time too: a host tool that puts the modification time back after
  // changing the folder (an archiver, a copy that keeps times) cannot set it.
  changed_ns = Nanoseconds(dir.st_ctim);
  inode = static_cast<uint64_t>(dir.st_ino);
  made_ns = now_ns;
  settled = now_ns - std::max(modified_ns, changed_ns) > kSettledNs;
}

const std::vector<DirEntry>& Drive::Entries(const fs::path& host_dir) const {
  // Listing a folder stats every entry; a program that opens many files in the same
  // folders (a dictionary of 700 files) would spend its time there. The drive keeps its
  // view of each folder and brings it up to date through its own changes; a change by
  // anything else shows in the folder's times, and the folder is then listed afresh.
  static const std::vector<DirEntry> kNone;
  struct stat dir {};
  if (::stat(host_dir.c_str(), &dir) != 0) return kNone;
  Folder& folder = folders_[host_dir.string()];
  const int64_t now_ns = WallNs();
  if (!folder.Matches(dir) || !folder.Current(now_ns)) ListInto(host_dir, folder, dir, now_ns);
  return folder.entries;
}

void Drive::ListInto(const fs::path& host_dir, Folder& folder, const struct stat& dir, int64_t now_ns) const {
  folder.entries = ListHost(host_dir, folder.holds_links);
  ++listings_;
  folder.Stamp(dir, now_ns);
}

void Drive::AfterOwnChange(const fs::path& host_dir, const std::function<void(std::vector<DirEntry>&)>& change) {
  auto it = folders_.find(host_dir.string());
  // A folder not looked at yet is listed when it first is.
  if (it == folders_.end()) return;
  Folder& folder = it->second;
  struct stat dir {};
  if (::stat(host_dir.c_str(), &dir) != 0) {
    folders_.erase(it);
    return;
  }
  const int64_t now_ns = WallNs();
  if (!folder.Current(now_ns)) {
    // A view that might have missed another program's change is listed afresh, after
    // the drive's own.
    ListInto(host_dir, folder, dir, now_ns);
    return;
  }
  change(folder.entries);
  folder.Stamp(dir, now_ns);
  // Names with a numeric tail depend on the others: they are given afresh.
  for (DirEntry& e : folder.entries) {
    e.name83 = dosname::Cut83(UpperCase(e.host.filename().string())).value_or(e.name83);
  }
  GiveOwnNames(folder.entries);
}

void Drive::Added(const fs::path& host_dir, const fs::path& host, bool directory) {
  AfterOwnChange(host_dir, [&](std::vector<DirEntry>& entries) {
    // A view listed afresh for an earlier step of the same change may hold it already.
    if (std::any_of(entries.begin(), entries.end(), [&](const DirEntry& e) { return e.host == host; })) return;
    DirEntry e;
    e.name83 = host.filename().string();
    e.host = host;
    e.directory = directory;
    entries.push_back(std::move(e));
  });
}

void Drive::Removed(const fs::path& host_dir, const fs::path& host) {
  AfterOwnChange(host_dir, [&](std::vector<DirEntry>& entries) {
    std::erase_if(entries, [&](const DirEntry& e) { return e.host == host; });
  });
  // What the drive knew of a directory removed goes with it.
  folders_.erase(host.string());
}

void Drive::Touched(const fs::path& host_dir) {
  AfterOwnChange(host_dir, [](std::vector<DirEntry>&) {});
}

DirEntry Drive::Refreshed(const DirEntry& entry) {
  DirEntry e = entry;
  struct stat st {};
  if (::stat(e.host.c_str(), &st) == 0) {
    e.size_bytes = e.directory ? 0 : static_cast<uint64_t>(st.st_size);
    e.modified = st.st_mtime;
    e.read_only = (st.st_mode & S_IWUSR) == 0;
  }
  return e;
}

const DirEntry* Drive::Find(const std::vector<DirEntry>& entries, const std::string& name83) {
  DirEntry key;
  key.name83 = name83;
  const auto it = std::lower_bound(entries.begin(), entries.end(), key, ByName);
  return it != entries.end() && it->name83 == name83 ? &*it : nullptr;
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
  auto own_form = [](const DirEntry& e) {
    const std::string& host = e.host.native();
    return host.size() > e.name83.size() && host.compare(host.size() - e.name83.size(), e.name83.size(), e.name83) == 0 &&
           host[host.size() - e.name83.size() - 1] == '/';
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&own_form](const DirEntry& a, const DirEntry& b) { return own_form(a) > own_form(b); });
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
  std::sort(entries.begin(), entries.end(), ByName);
}

Place Drive::Walk(std::string_view name, bool wildcards, bool whole_is_directory, bool refresh) const {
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
    const DirEntry* e = Find(Entries(place.dir_host), part);
    if (e == nullptr || !e->directory) return false;
    place.dir_dos.push_back(part);
    place.dir_host = e->host;
    return true;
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
    if (const DirEntry* e = Find(Entries(place.dir_host), part)) place.entry = refresh ? Refreshed(*e) : *e;
  }
  return place;
}

Place Drive::Locate(std::string_view name, bool wildcards) const { return Walk(name, wildcards, false); }

Place Drive::LocateForReading(std::string_view name) const { return Walk(name, false, false, false); }

Place Drive::LocateDirectory(std::string_view name) const { return Walk(name, false, true); }

std::vector<DirEntry> Drive::Matching(const Place& place, bool with_directories) const {
  std::vector<DirEntry> out;
  if (place.name83.empty()) return out;
  for (const DirEntry& e : Entries(place.dir_host)) {
    if (e.directory && !with_directories) continue;
    if (dosname::Matches(place.name83, e.name83)) out.push_back(Refreshed(e));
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

bool Place::read_only() const { return entry && entry->read_only; }

fs::path Drive::SidePath(const fs::path& target) {
  return target.parent_path() / ("." + target.filename().string() + ".rewrite");
}

int Drive::PutInPlace(const fs::path& side, const fs::path& target) {
  // The two names are exchanged and the old file then removed: as sure as a rename over
  // the old file, but a rename over it makes some file systems (ext4) write the new one
  // out at once, which costs a DOS program that rewrites a small file often a wait for
  // the disk each time.
  if (::renameat2(AT_FDCWD, side.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(side.c_str());
    return 0;
  }
  // Where exchanging is not to be had (another file system, a missing old file), the
  // rename does it.
  if (::rename(side.c_str(), target.c_str()) == 0) return 0;
  return errno;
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

std::string Drive::ReadWhole(const DirEntry& entry) {
  // Only small files are kept, and no more than this in all, so that the memory stays
  // small; a file changed less than kSettledNs ago is not kept, since a change in the
  // same tick of the host's clock would leave its times as they were.
  constexpr size_t kKeptFileBytes = 65536;
  constexpr size_t kKeptBytes = 2 * 1024 * 1024;
  const std::string key = entry.host.string();
  struct stat look {};
  const bool looked = ::stat(entry.host.c_str(), &look) == 0 && S_ISREG(look.st_mode);
  auto kept = kept_files_.find(key);
  if (kept != kept_files_.end()) {
    const struct stat& was = kept->second.look;
    if (looked && was.st_size == look.st_size && was.st_ino == look.st_ino &&
        Nanoseconds(was.st_mtim) == Nanoseconds(look.st_mtim) && Nanoseconds(was.st_ctim) == Nanoseconds(look.st_ctim)) {
      return kept->second.bytes;
    }
    kept_bytes_ -= kept->second.bytes.size();
    kept_files_.erase(kept);
  }
  const int fd = ::open(entry.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(HostError(errno));
  std::string data;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error_number = errno;
      ::close(fd);
      Fail(HostError(error_number));
    }
    if (n == 0) break;
    data.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  const bool settled = WallNs() - std::max(Nanoseconds(look.st_mtim), Nanoseconds(look.st_ctim)) > kSettledNs;
  if (looked && settled && data.size() == static_cast<size_t>(look.st_size) && data.size() <= kKeptFileBytes &&
      kept_bytes_ + data.size() <= kKeptBytes) {
    kept_bytes_ += data.size();
    kept_files_[key] = KeptFile{look, data};
  }
  return data;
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
  if (const int error_number = PutInPlace(side, target); error_number != 0) {
    ::unlink(side.c_str());
    Touched(place.dir_host);
    Fail(HostError(error_number));
  }
  if (place.entry) {
    Touched(place.dir_host);
  } else {
    Added(place.dir_host, target);
  }
}

}  // namespace platform
