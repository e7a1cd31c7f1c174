// DOS names and whole files: deletion, listing, renaming, directories, memory images,
// the environment and the command tail.
#include "platform/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/console/strings.h"
#include "platform/dos/detail/channel.h"
#include "platform/dos/names.h"
#include "platform/machine/memory.h"
#include "platform/video/screen.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// SaveMemory writes this as the first byte of an image, and LoadMemory refuses a file that starts
// with anything else.
constexpr uint8_t kMemoryImageMark = 0xFD;
// One mark byte, then segment at byte 1, offset at 3 and length at 5, two bytes each: 1 + 3 * 2 =
// 7.
constexpr size_t kMemoryImageHeader = 7;
// A listing entry takes 16 columns: the name in 8, the point, the extension in 3, blanks.
constexpr int kListingColumn = 16;

// Fills with blanks on the right; a text already at or over the width comes back uncut.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

void AppendLe16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// The casts to uint8_t keep a byte of 80h or more from being sign-extended into the high half. The
// caller must know that at + 1 lies within the bytes.
uint16_t ReadLe16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

// The clock, memory and console are held by reference, so they must outlive this object.
Dos::Dos(Clock& clock, Memory& memory, Console& console, fs::path drive)
    : clock_(clock),
      memory_(memory),
      console_(console),
      drive_(std::move(drive)),
      environment_{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS", "PROMPT=$P$G"} {}

Dos::~Dos() {
  // Must be set before CloseAll, so that the closes it makes already see it and charge no time.
  shutting_down_ = true;
  try {
    CloseAll();
  } catch (const RuntimeError&) {
    // The machine is going away; what could not be written is lost with it.
  }
}

void Dos::Delete(std::string_view pattern) {
  BusyScope busy(*this);
  const Place place = drive_.Locate(pattern, true);
  if (place.nul) Fail(ErrorCode::kFileNotFound);
  const std::vector<DirEntry> matches = drive_.Matching(place, false);
  if (matches.empty()) Fail(ErrorCode::kFileNotFound);
  // Every match is checked before the first one is deleted, so a single open file leaves them all
  // in place.
  for (const DirEntry& e : matches) CheckNotOpen(e.host, true);
  // DOS deletes no read-only file (one without its owner's write permission); the others
  // that match go.
  bool kept_read_only = false;
  // The matches are a copy, so Removed may change the drive's view of the folder during the loop.
  // A failing unlink ends the loop, and files deleted before it stay deleted.
  for (const DirEntry& e : matches) {
    if (e.read_only) {
      kept_read_only = true;
      continue;
    }
    if (::unlink(e.host.c_str()) != 0) Fail(Drive::HostError(errno));
    drive_.Removed(place.dir_host, e.host);
  }
  if (kept_read_only) Fail(ErrorCode::kPathFileAccessError);
}

bool Dos::Exists(std::string_view name) {
  BusyScope busy(*this);
  // Only presence and kind matter here, so the lookup that skips refreshing size and times is
  // enough. NUL has no entry and so does not count as existing.
  const Place place = drive_.LocateForReading(name);
  return place.entry && !place.entry->directory;
}

std::vector<std::string> Dos::List(std::string_view pattern) {
  BusyScope busy(*this);
  const Place place = drive_.Locate(pattern, true);
  std::vector<std::string> names;
  for (const DirEntry& e : drive_.Matching(place, false)) names.push_back(e.name83);
  return names;
}

void Dos::PrintListing(std::string_view pattern) {
  std::vector<DirEntry> entries;
  {
    // The scope covers the lookup alone: the DOS call is over before the console prints.
    BusyScope busy(*this);
    entries = drive_.Matching(drive_.Locate(pattern, true), true);
  }
  if (entries.empty()) Fail(ErrorCode::kFileNotFound);
  console_.PrintLine(drive_.CurrentDirectoryText());
  // 80 columns give 5 names a row, 40 give 2. At least 1 is needed, since in_row is counted up
  // before it is compared and would never equal 0.
  const int per_row = std::max(1, console_.screen().text_columns() / kListingColumn);
  std::string row;
  int in_row = 0;
  auto end_row = [&] {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    console_.PrintLine(row);
    row.clear();
    in_row = 0;
  };
  for (const DirEntry& e : entries) {
    const auto [base, extension] = dosname::SplitExtension(e.name83);
    // GAME.BAS becomes "GAME", four blanks and ".BAS", 12 columns in all; a directory takes 8 + 5
    // = 13. Both leave blanks before the next entry.
    std::string field = Padded(base, 8) + (e.directory ? "<DIR>" : "." + Padded(extension, 3));
    row += Padded(field, kListingColumn);
    if (++in_row == per_row) end_row();
  }
  // Prints a last row that is only partly filled; a full one has been printed in the loop, so no
  // empty line follows it.
  if (in_row > 0) end_row();
  console_.PrintLine(" " + std::to_string(drive_.FreeBytes()) + " Bytes free");
}

fs::path Dos::Resolve(std::string_view name, bool for_create) {
  const Place place = drive_.Locate(name);
  if (place.nul) Fail(ErrorCode::kDeviceUnavailable);
  // The name is empty when the path ends in a separator, "." or "..", and so names a directory.
  if (place.name83.empty()) Fail(ErrorCode::kPathFileAccessError);
  // Both a file that is there and one to be created are found at HostPath(); a new
  // file takes the upper-case name.
  (void)for_create;
  // Where DOS sees nothing but a host object stands (a link leading off the drive), the
  // path is not handed out: whoever opened it would go through.
  struct stat hidden {};
  // lstat looks at the link itself, so a link whose target is missing is refused too.
  if (!place.entry && ::lstat(place.HostPath().c_str(), &hidden) == 0) Fail(ErrorCode::kPathFileAccessError);
  return place.HostPath();
}

void Dos::Rename(std::string_view from, std::string_view to) {
  BusyScope busy(*this);
  const Place a = drive_.Locate(from);
  const Place b = drive_.Locate(to);
  if (a.nul || b.nul || a.name83.empty() || b.name83.empty()) Fail(ErrorCode::kBadFileName);
  if (!a.entry) Fail(ErrorCode::kFileNotFound);
  if (b.entry) Fail(ErrorCode::kFileAlreadyExists);
  CheckNotOpen(a.entry->host, true);
  struct stat st {};
  // The host's rename would silently replace what stands there, so an object that the drive does
  // not list must be caught first.
  if (::lstat(b.HostPath().c_str(), &st) == 0) Fail(ErrorCode::kFileAlreadyExists);
  if (::rename(a.entry->host.c_str(), b.HostPath().c_str()) != 0) Fail(Drive::HostError(errno));
  // Both views are updated, since the old and the new name may lie in different folders.
  drive_.Removed(a.dir_host, a.entry->host);
  drive_.Added(b.dir_host, b.HostPath(), a.entry->directory);
}

void Dos::MakeDirectory(std::string_view name) {
  BusyScope busy(*this);
  const Place place = drive_.Locate(name);
  if (place.nul || place.name83.empty() || place.entry) Fail(ErrorCode::kPathFileAccessError);
  if (::mkdir(place.HostPath().c_str(), 0755) != 0) Fail(Drive::HostError(errno));
  drive_.Added(place.dir_host, place.HostPath(), true);
}

void Dos::RemoveDirectory(std::string_view name) {
  BusyScope busy(*this);
  // The last part of the name is entered as well, so dir_host is the folder to be removed and not
  // its parent.
  const Place place = drive_.LocateDirectory(name);
  // Neither the root nor the current directory (nor one above it) can be removed.
  if (place.dir_dos.empty()) Fail(ErrorCode::kPathFileAccessError);
  const auto& current = drive_.current();
  // Tests whether the directory's parts begin the current path: in A\B, removing A is refused; in
  // A, removing A\C passes.
  if (current.size() >= place.dir_dos.size() &&
      std::equal(place.dir_dos.begin(), place.dir_dos.end(), current.begin())) {
    Fail(ErrorCode::kPathFileAccessError);
  }
  if (::rmdir(place.dir_host.c_str()) != 0) {
    // Hosts may report a folder that is not empty with either code, and HostError would turn
    // ENOTEMPTY into a device error.
    Fail(errno == ENOTEMPTY || errno == EEXIST ? ErrorCode::kPathFileAccessError : Drive::HostError(errno));
  }
  drive_.Removed(place.dir_host.parent_path(), place.dir_host);
}

void Dos::ChangeDirectory(std::string_view name) {
  BusyScope busy(*this);
  drive_.ChangeDirectory(name);
}

std::optional<std::string> Dos::ReadWholeFile(std::string_view name) {
  BusyScope busy(*this);
  const Place place = drive_.LocateForReading(name);
  // An empty text, unlike nullopt, says that the name was found and holds nothing.
  if (place.nul) return std::string();
  if (place.name83.empty() || (place.entry && place.entry->directory)) Fail(ErrorCode::kPathFileAccessError);
  if (!place.entry) return std::nullopt;
  CheckNotOpen(place.entry->host, false);
  return drive_.ReadWhole(*place.entry);
}

void Dos::WriteWholeFile(std::string_view name, std::string_view bytes) {
  BusyScope busy(*this);
  const Place place = drive_.Locate(name);
  // NUL and names without a file part are left to WriteWhole, which ignores the first and refuses
  // the second.
  if (!place.nul && !place.name83.empty()) CheckNotOpen(place.HostPath(), true);
  drive_.WriteWhole(place, bytes);
}

void Dos::SaveMemory(std::string_view name, uint16_t segment, uint16_t offset, uint16_t length) {
  std::string image;
  image += static_cast<char>(kMemoryImageMark);
  AppendLe16(image, segment);
  AppendLe16(image, offset);
  AppendLe16(image, length);
  std::vector<uint8_t> bytes(length);
  memory_.ReadBlock(Memory::Linear(segment, offset), bytes);
  image.append(bytes.begin(), bytes.end());
  WriteWholeFile(name, image);
}

uint16_t Dos::LoadMemory(std::string_view name, std::optional<std::pair<uint16_t, uint16_t>> at) {
  const std::optional<std::string> image = ReadWholeFile(name);
  if (!image) Fail(ErrorCode::kFileNotFound);
  // The size is tested first, so the mark and the three header words can be read without running
  // past the end.
  if (image->size() < kMemoryImageHeader || static_cast<uint8_t>((*image)[0]) != kMemoryImageMark) {
    Fail(ErrorCode::kBadFileMode);
  }
  const uint16_t length = ReadLe16(*image, 5);
  // The subtraction cannot wrap after the size test above. A length of 100 needs a file of at
  // least 107 bytes; bytes beyond that are ignored.
  if (image->size() - kMemoryImageHeader < length) Fail(ErrorCode::kBadFileMode);
  const uint16_t segment = at ? at->first : ReadLe16(*image, 1);
  const uint16_t offset = at ? at->second : ReadLe16(*image, 3);
  // The image must lie wholly in the emulated memory.
  const uint32_t start = static_cast<uint32_t>(segment) * 16 + offset;
  // The sum is at most 1114095 + 65535, far within 32 bits; an image ending exactly at the end of
  // memory is accepted.
  if (start + length > Memory::kSize) Fail(ErrorCode::kIllegalFunctionCall);
  const auto* data = reinterpret_cast<const uint8_t*>(image->data()) + kMemoryImageHeader;
  memory_.WriteBlock(start, std::span<const uint8_t>(data, length));
  return length;
}

std::string Dos::Environment(std::string_view name) const {
  // With the "=" included, a search for PATH does not match an entry such as PATHS=X.
  const std::string wanted = std::string(name) + "=";
  for (const std::string& e : environment_) {
    if (e.compare(0, wanted.size(), wanted) == 0) return e.substr(wanted.size());
  }
  const std::string upper = UpperCase(wanted);
  for (const std::string& e : environment_) {
    if (UpperCase(e.substr(0, upper.size())) == upper) return e.substr(upper.size());
  }
  return {};
}

std::string Dos::Command() const {
  // Only the view is trimmed, so CommandTail still returns the stored text as it was set; blanks
  // between words stay.
  std::string_view tail = command_tail_;
  while (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
  while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\t')) tail.remove_suffix(1);
  return UpperCase(tail);
}

}  // namespace platform
