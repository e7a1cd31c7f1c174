#pragma once
// DOS as the programs see it: the drive (a host folder in which DOS names are resolved,
// never reaching outside it), files on numbered channels in sequential text, binary and
// line form, deletion, listing, memory images, the environment, the command tail, the
// handle functions and the command interpreter. Failures are run-time errors with the
// classic numbers.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/drive.h"

namespace platform {

class Clock;
class Cpu;
class Memory;

enum class OpenMode : uint8_t {
  kInput,   // sequential reading; File not found when missing
  kOutput,  // sequential writing; creates or empties the file
  kAppend,  // sequential writing at the end; creates a missing file
  kBinary,  // byte access; creates a missing file empty
};

// One item of a list-form output (WRITE #): a text (written in double quotes) or a number.
using ListItem = std::variant<std::string, int16_t, int32_t, float, double>;

class Dos {
 public:
  static constexpr int kMaxChannel = 255;
  // The longest line the command interpreter takes after "/C ".
  static constexpr size_t kMaxShellLine = 124;

  // DOS on the drive that is the host folder `drive`, with the environment a DOS PC
  // starts with: COMSPEC=C:\COMMAND.COM, PATH=C:\DOS and PROMPT=$P$G.
  Dos(Clock& clock, Memory& memory, Console& console, std::filesystem::path drive);
  // Closes whatever is still open (a complete rewrite still replaces its file).
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // --- Files on channels 1 to 255 ---
  // Opens a file on a channel: Bad file number outside 1 to 255, File already open for a
  // channel in use (or a file already open for writing), File not found for a missing
  // input file, Path not found, Bad file name, Device unavailable. NUL may be opened in
  // every mode: it reads as empty and swallows what is written.
  void Open(std::string_view name, OpenMode mode, int channel);
  // Closes one channel (nothing when it is not open); a rewrite replaces the old file
  // now. Disk full when what was still buffered does not fit (the old file stays).
  void Close(int channel);
  // Closes every channel.
  void CloseAll();
  // The program stops at a failure (an error it does not trap, Ctrl-Break): every
  // rewrite still open is unfinished and is dropped when closed, so its old file stays.
  void AbandonRewrites();
  // The lowest free channel number (FREEFILE); Too many files when none is free.
  int FreeChannel() const;
  // True when the channel is open.
  bool IsOpen(int channel) const;

  // Sequential output: text as given (numbers already in their printed text), no wrap,
  // every byte unchanged.
  void Print(int channel, std::string_view text);
  // Text and a line end (CR LF).
  void PrintLine(int channel, std::string_view text = {});
  // The list form: items separated by commas, texts in double quotes, numbers without
  // blanks, then CR LF.
  void WriteList(int channel, std::span<const ListItem> items);

  // Sequential input of items separated by commas, blanks and line ends (INPUT #): a
  // text ends at a comma or line end unless it is in double quotes; a number ends at a
  // blank too, reads as 0 when it is no number, Overflow beyond its type. Input past end
  // of file when the file ends before an item.
  std::vector<FieldValue> Input(int channel, std::span<const FieldKind> fields);
  // A whole line without its line end (LINE INPUT #); CR LF, a lone LF or a lone CR end
  // it. Input past end of file at the end.
  std::string LineInput(int channel);
  // The same into `line`, whose room is kept: for loops that read many lines.
  void LineInput(int channel, std::string& line);
  // `count` characters as they stand, every byte value unchanged (INPUT$); Input past
  // end of file when fewer are left.
  std::string InputChars(int channel, int count);
  // End of file: for input, nothing more to read (a 1Ah byte ends a text file); for
  // byte access, the position at or past the end. Bad file mode for output channels.
  bool Eof(int channel);
  // The file's length in bytes (what is still buffered for output included).
  int64_t Length(int channel);

  // Byte access: up to `count` bytes at `position` (counted from 1; 0 = the current
  // position); past the end gives what there is, without an error.
  std::string Get(int channel, int64_t position, size_t count);
  // Writes bytes at `position` (from 1; 0 = the current position).
  void Put(int channel, int64_t position, std::string_view bytes);
  // The position (from 1) of the next byte of a byte-access channel (SEEK).
  int64_t Position(int channel);

  // --- Names ---
  // Deletes the files that match a name or wildcard (KILL); File not found when none
  // does, File already open when one of them is open, Path/File access error when one
  // of them is read-only (it stays; the others go).
  void Delete(std::string_view pattern);
  // True when a file of that name exists (no wildcards).
  bool Exists(std::string_view name);
  // The matching file names in 8.3 form, in directory (name) order.
  std::vector<std::string> List(std::string_view pattern);
  // Prints a listing as DOS does (FILES): the current directory, the names in columns,
  // the free bytes. File not found when nothing matches.
  void PrintListing(std::string_view pattern = "*.*");
  // The host path of a DOS name inside the drive (for new files, the upper-case name);
  // the classic error for names that would leave it or name a device (NUL included).
  std::filesystem::path Resolve(std::string_view name, bool for_create);
  // Renames a file (NAME ... AS); File not found, File already exists, Rename across disks.
  void Rename(std::string_view from, std::string_view to);
  // MKDIR, RMDIR and CHDIR; Path/File access error when it cannot be done, Path not
  // found for a missing directory.
  void MakeDirectory(std::string_view name);
  void RemoveDirectory(std::string_view name);
  void ChangeDirectory(std::string_view name);
  // The current directory as DOS shows it ("C:\", "C:\GAMES").
  std::string CurrentDirectory() const { return drive_.CurrentDirectoryText(); }

  // --- Whole files, for programs that keep their own buffers ---
  // The whole file, or nullopt when there is none. Classic errors for bad names.
  std::optional<std::string> ReadWholeFile(std::string_view name);
  // Writes a whole file safely: beside the old one, which is replaced only when the new
  // one is complete, so that a failure (Disk full, ...) leaves the old file whole.
  void WriteWholeFile(std::string_view name, std::string_view bytes);

  // --- Memory images (BSAVE / BLOAD) ---
  // Writes FDh, segment, offset, length (16-bit little-endian) and the bytes of
  // emulated memory at segment:offset.
  void SaveMemory(std::string_view name, uint16_t segment, uint16_t offset, uint16_t length);
  // Loads an image back at segment:offset (or where it was saved) and returns its
  // length. Bad file mode when the mark or the header is wrong or the bytes are fewer
  // than the header says; Illegal function call when it would reach past the end of
  // memory.
  uint16_t LoadMemory(std::string_view name, std::optional<std::pair<uint16_t, uint16_t>> at);

  // --- Environment, command tail ---
  // The value of an environment variable ("" when unset); the name is taken without
  // regard to case when no entry has it exactly.
  std::string Environment(std::string_view name) const;
  // Every environment entry "NAME=value", in order (ENVIRON$(n)).
  const std::vector<std::string>& EnvironmentEntries() const { return environment_; }
  // Replaces the environment.
  void SetEnvironment(std::vector<std::string> entries) { environment_ = std::move(entries); }
  // The command tail as DOS hands it to the program.
  const std::string& CommandTail() const { return command_tail_; }
  // Sets the command tail (the host does, from the program's arguments).
  void SetCommandTail(std::string tail) { command_tail_ = std::move(tail); }
  // The command tail as the program reads it (COMMAND$): blanks around it dropped,
  // letters in upper case.
  std::string Command() const;

  // --- The command interpreter ---
  // Starts the command interpreter named by COMSPEC (else \COMMAND.COM) with "/C", a
  // blank and the line, or interactively for an empty line, and waits for it to end.
  // It prints through the console and reads the keyboard. Illegal function call for a
  // line over 124 characters or an interpreter that cannot be started.
  void Shell(std::string_view line);

  // --- DOS handle functions (3Dh open, 3Eh close, 3Fh read, 40h write, 42h seek) ---
  // They answer with DOS's error codes, as DOS does, and work from an interrupt handler
  // too (see AttachCpu for when that is allowed). Handles 0 to 4 are DOS's standard
  // devices and are not served here.
  // Opens a file for reading (access 0), writing (1) or both (2); returns the handle
  // (5 and up) or minus the DOS error code (2 file not found, 3 path not found, 4 too
  // many open files, 5 access denied: also for a read-only file opened for writing,
  // whoever the host user is; 12 invalid access code).
  int HandleOpen(std::string_view name, uint8_t access);
  // Reads up to out.size() bytes at the handle's position; returns the count read (0 at
  // the end), or -5 for a handle opened for writing only, -6 for a bad handle.
  int32_t HandleRead(int handle, std::span<uint8_t> out);
  // Writes the bytes at the handle's position; returns the count written, fewer when the
  // disk fills. No bytes cut or extend the file to the position, as on DOS. -5 for a
  // handle opened for reading only, -6 for a bad handle.
  int32_t HandleWrite(int handle, std::span<const uint8_t> in);
  // Moves the position (origin 0 start, 1 current, 2 end; DOS's 32-bit position, so a
  // place before the start wraps far beyond the end); returns the new position, or -1
  // for another origin, -6 for a bad handle.
  int64_t HandleSeek(int handle, int64_t offset, int origin);
  // Closes a handle; 0, or -6 for a bad handle.
  int HandleClose(int handle);

  // --- The busy flag and the console ---
  // True while a DOS call is in progress (the InDOS byte at 0070:0001, non-zero then): an
  // interrupt handler must not call DOS then.
  bool busy() const { return busy_ > 0; }
  // Connects the processor: console waits call vector 28h (DOS idle) at each step, and,
  // with `report_reentry`, a handler that calls DOS while DOS is busy throws
  // std::logic_error (the test machine's check), except for the file functions from a
  // handler of 28h while a console call waits, which DOS allows.
  void AttachCpu(Cpu* cpu, bool report_reentry) {
    cpu_ = cpu;
    report_reentry_ = report_reentry;
  }
  // DOS's console input: waits for one character without echo (an extended key gives 0,
  // then its scan code), InDOS set and vector 28h called while it waits.
  uint8_t ConsoleReadChar();
  // The same for a caller that handles Ctrl-Break itself (the command interpreter):
  // nullopt for a Ctrl-Break, which is taken; the program goes on.
  std::optional<uint8_t> ConsoleReadCharOrBreak();

  // --- The drive ---
  // The host folder that is drive C.
  const std::filesystem::path& drive() const { return drive_.root(); }
  // The drive itself: lookups, the current directory, the free space.
  Drive& drive_state() { return drive_; }
  // The console and the memory that DOS works with (the interpreter prints on the one,
  // memory images come from the other).
  Console& console() { return console_; }
  Memory& memory() { return memory_; }

 private:
  friend class DosInterrupts;
  struct Channel;
  struct Handle;
  class BusyScope;

  // Charges the time of a read or write that a channel's buffer serves.
  void ChargeBuffered();
  // Throws when a handler re-enters DOS and that is reported (see AttachCpu).
  void CheckEntry(bool console_call) const;
  // Shows the busy count in the InDOS byte.
  void ShowBusy();
  // The console read, Ctrl-Break ending the program or, when it is the caller's, ending
  // the read (nullopt).
  std::optional<uint8_t> ConsoleRead(bool break_is_callers);

  Channel& Chan(int channel);
  Channel& ChanFor(int channel, bool read, bool write);
  void Flush(Channel& c);
  void CheckNotOpen(const std::filesystem::path& host, bool for_writing) const;
  // The next byte of a sequential input channel (-1 at the end of its text), and the
  // same byte taken.
  int Peek(Channel& c);
  char Take(Channel& c);
  // Peek when the read-ahead buffer is used up: reads the next block of the file.
  int Refill(Channel& c);
  // Reads the block of the file that starts at `from` into the channel's read-ahead
  // buffer (the caller charges the DOS call).
  void ReadAhead(Channel& c, int64_t from);

  Clock& clock_;
  Memory& memory_;
  Console& console_;
  Drive drive_;
  std::string command_tail_;
  std::vector<std::string> environment_;
  // Channel n at index n (0 is never used).
  std::array<std::unique_ptr<Channel>, kMaxChannel + 1> channels_;
  std::map<int, std::unique_ptr<Handle>> handles_;
  int busy_ = 0;
  // The handler depth of the innermost DOS call in progress, whether it is a console
  // call, and whether vector 28h is being called from it.
  int busy_depth_ = 0;
  bool busy_console_ = false;
  bool in_idle_call_ = false;
  Cpu* cpu_ = nullptr;
  bool report_reentry_ = false;
  // Set while the machine goes away: closing then charges no time.
  bool shutting_down_ = false;
};

}  // namespace platform
