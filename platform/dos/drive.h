#pragma once
// The drive C: a host folder in which DOS names are looked up. Every name stays inside
// it: ".." at the root stays at the root, links that lead out of it are not followed,
// and a host file is seen under its 8.3 form (upper case, cut as DOS cuts; a second host
// name of the same form with a numeric tail, "LONGFI~1.TXT") or, when DOS cannot name it,
// not at all. The drive also keeps the current directory and the free space.

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/error.h"

namespace platform {

// One entry of a directory as DOS sees it.
struct DirEntry {
  std::string name83;          // "TEMP.WAV"
  std::filesystem::path host;  // the host file ("<drive>/sub/temp.wav")
  bool directory = false;
  uint64_t size_bytes = 0;
  std::time_t modified = 0;    // host time of the last write
  bool read_only = false;      // no write permission for its owner
};

// Where a DOS name leads.
struct Place {
  std::filesystem::path dir_host;     // the host folder that holds the last part
  std::vector<std::string> dir_dos;   // that folder's DOS path from the root
  std::string name83;                 // the last part; "" when the name is a directory path
  std::optional<DirEntry> entry;      // the entry, when one of that name exists
  bool nul = false;                   // the null device

  // The host path of the entry, or the one a new file of this name gets (upper case).
  std::filesystem::path HostPath() const { return entry ? entry->host : dir_host / name83; }
  // True when the entry exists and is read-only (no write permission for its owner):
  // DOS refuses to write it, whoever the host user is.
  bool read_only() const;
};

class Drive {
 public:
  // The free space a headless run shows and starts with.
  static constexpr uint64_t kHeadlessFreeBytes = 104857600;

  // The drive that is the host folder `root`, with the root as its current directory.
  explicit Drive(std::filesystem::path root);

  // The host folder.
  const std::filesystem::path& root() const { return root_; }

  // Looks a DOS name up (wildcards in its last part when allowed). Throws "Bad file
  // name", "Path not found" (another drive, a directory on the way that is missing) or
  // "Device unavailable" (a device other than NUL).
  Place Locate(std::string_view name, bool wildcards = false) const;
  // The same for a name that is only read or looked at: the entry found carries no size,
  // time or permission (no look at the file itself).
  Place LocateForReading(std::string_view name) const;
  // Looks up a name that must be a directory as a whole ("SUB", "..", "\", "C:").
  // Throws "Path not found" when it is not one.
  Place LocateDirectory(std::string_view name) const;

  // The entries of the place's folder whose names match its last part, with their
  // sizes and times as they are now.
  std::vector<DirEntry> Matching(const Place& place, bool with_directories) const;

  // The current directory as DOS shows it ("C:\", "C:\GAMES\MAZE").
  std::string CurrentDirectoryText() const;
  // The current directory's parts from the root.
  const std::vector<std::string>& current() const { return current_; }
  // Makes a directory the current one; Path not found when it is none.
  void ChangeDirectory(std::string_view name);

  // Free bytes as a listing shows them.
  uint64_t FreeBytes() const;
  // Shows the host's free space instead of the fixed figure (the window backend).
  void UseHostFreeSpace() { host_free_space_ = true; }
  // Makes the drive hold only this many more bytes (none: no limit); a write beyond
  // them fails with "Disk full", as on a full disk. For tests of failures.
  void LimitFreeSpace(std::optional<uint64_t> bytes) { free_limit_ = bytes; }
  // Takes room for `bytes` about to be written; Disk full when there is none.
  void Reserve(uint64_t bytes);

  // --- The drive's own changes, each made just after a lookup of the folder: they keep
  // its view of the folder current, so that it need not be listed again ---
  // A file or directory the drive has just made at `host` in the folder `host_dir`.
  void Added(const std::filesystem::path& host_dir, const std::filesystem::path& host, bool directory = false);
  // A file or directory the drive has just removed (or renamed away).
  void Removed(const std::filesystem::path& host_dir, const std::filesystem::path& host);
  // A change of the folder that leaves its entries as they are (a side file made, put
  // in place of its file or removed).
  void Touched(const std::filesystem::path& host_dir);

  // The bytes of a file found in a listing; the classic error when it cannot be read.
  // Small files that have not changed for a while are kept: a program that reads the
  // same recordings over and over finds them without reading the disk again.
  std::string ReadWhole(const DirEntry& entry);
  // Writes a whole file safely: beside the old one, which is replaced only when the new
  // one is complete; a failure leaves the old file whole and throws the classic error.
  void WriteWhole(const Place& place, std::string_view bytes);
  // The side file in which a rewrite of `target` is written.
  static std::filesystem::path SidePath(const std::filesystem::path& target);
  // Puts the finished side file in place of `target` at one stroke (the old file goes);
  // 0, or the host's error number.
  static int PutInPlace(const std::filesystem::path& side, const std::filesystem::path& target);

  // How many times a host folder has been listed: a look-up of a known name lists none.
  uint64_t listings() const { return listings_; }

  // The classic error for a failed host call (errno).
  static ErrorCode HostError(int error_number);

 private:
  Place Walk(std::string_view name, bool wildcards, bool whole_is_directory, bool refresh = true) const;

  // The drive's view of a host folder: its entries sorted by DOS name, the folder's
  // times when the view was last brought up to date (by a listing or by the drive's own
  // change), and when that was on the host's clock.
  struct Folder {
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;
    uint64_t inode = 0;
    int64_t made_ns = 0;
    // Made well after the folder's last change (see kSettledNs).
    bool settled = false;
    bool holds_links = false;
    std::vector<DirEntry> entries;

    // True when the folder's times are still those of the view.
    bool Matches(const struct stat& dir) const;
    // True when the view may still be used, its times matching.
    bool Current(int64_t now_ns) const;
    // Takes the folder's times for the view, made at `now_ns`.
    void Stamp(const struct stat& dir, int64_t now_ns);
  };
  // The entries of a host folder of the drive, sorted by DOS name; hidden and foreign
  // host files (dot files, names DOS cannot hold, links out of the drive) left out.
  // Sizes and times are not kept (Refreshed reads them). The reference holds until the
  // next look at the same folder.
  const std::vector<DirEntry>& Entries(const std::filesystem::path& host_dir) const;
  // Lists the folder from the host into its view.
  void ListInto(const std::filesystem::path& host_dir, Folder& folder, const struct stat& dir, int64_t now_ns) const;
  // Brings the view of a folder up to date after the drive changed it.
  void AfterOwnChange(const std::filesystem::path& host_dir,
                      const std::function<void(std::vector<DirEntry>&)>& change);
  // The entry of that DOS name among entries sorted by name, or nullptr.
  static const DirEntry* Find(const std::vector<DirEntry>& entries, const std::string& name83);
  // The entries of a host folder; `holds_links` is set when any of its host names is a
  // link.
  std::vector<DirEntry> ListHost(const std::filesystem::path& host_dir, bool& holds_links) const;
  // Gives every entry a DOS name of its own (their 8.3 cuts may be shared), and sorts
  // them by it.
  static void GiveOwnNames(std::vector<DirEntry>& entries);
  // The entry with its size, time and permission read again from the host.
  static DirEntry Refreshed(const DirEntry& entry);

  mutable std::map<std::string, Folder> folders_;
  mutable uint64_t listings_ = 0;
  // Files kept by ReadWhole, with the host's look at each when it was read (size, times,
  // inode): a file whose look has changed is read again.
  struct KeptFile {
    struct stat look {};
    std::string bytes;
  };
  std::map<std::string, KeptFile> kept_files_;
  size_t kept_bytes_ = 0;
  std::filesystem::path root_;
  std::filesystem::path canonical_root_;
  std::vector<std::string> current_;
  bool host_free_space_ = false;
  std::optional<uint64_t> free_limit_;
};

}  // namespace platform
