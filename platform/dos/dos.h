#pragma once
// DOS as the programs see it: the drive (a host folder in which DOS names are resolved,
// never reaching outside it), files on numbered channels in sequential text, binary and
// line form, deletion, listing, memory images, the environment, the command tail and the
// command interpreter. Failures are run-time errors with the classic numbers.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace platform {

class Clock;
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
  Dos(Clock& clock, Memory& memory, Console& console, std::filesystem::path drive);
  ~Dos();

  // --- Files on channels 1 to 255 ---
  void Open(std::string_view name, OpenMode mode, int channel);
  // Closes one channel (nothing when it is not open) or all of them.
  void Close(int channel);
  void CloseAll();
  // The lowest free channel number.
  int FreeChannel() const;
  bool IsOpen(int channel) const;

  // Sequential output: text as given (numbers already in their printed text), no wrap.
  void Print(int channel, std::string_view text);
  // Text and a line end (CR LF).
  void PrintLine(int channel, std::string_view text = {});
  // The list form: items separated by commas, texts in double quotes, numbers without
  // blanks, then CR LF.
  void WriteList(int channel, std::span<const ListItem> items);

  // Sequential input of items separated by commas, blanks and line ends (INPUT #).
  std::vector<FieldValue> Input(int channel, std::span<const FieldKind> fields);
  // A whole line without its line end (LINE INPUT #); Input past end of file at the end.
  std::string LineInput(int channel);
  // `count` characters as they stand, every byte value unchanged (INPUT$).
  std::string InputChars(int channel, int count);
  // End of file: for input, nothing more to read; for byte access, the position past the end.
  bool Eof(int channel);
  // The file's length in bytes (what is still buffered for output included).
  int64_t Length(int channel);

  // Byte access: `count` bytes at `position` (counted from 1; 0 = the current position);
  // past the end gives what there is.
  std::string Get(int channel, int64_t position, size_t count);
  // Writes bytes at `position` (from 1; 0 = the current position).
  void Put(int channel, int64_t position, std::string_view bytes);
  // The current position (from 1) of a byte-access channel.
  int64_t Position(int channel);

  // --- Names ---
  // Deletes the files that match a name or wildcard; File not found when none does.
  void Delete(std::string_view pattern);
  // True when a file of that name exists (no wildcards).
  bool Exists(std::string_view name);
  // The matching file names in 8.3 form, in directory order.
  std::vector<std::string> List(std::string_view pattern);
  // Prints a listing as DOS does (FILES): the current directory, the names in columns,
  // the free bytes.
  void PrintListing(std::string_view pattern);
  // The host path of a DOS name inside the drive (for new files, the upper-case name);
  // the classic error for names that would leave it or name a device.
  std::filesystem::path Resolve(std::string_view name, bool for_create);

  // --- Memory images (BSAVE / BLOAD) ---
  // Writes FDh, segment, offset, length (16-bit little-endian) and the bytes.
  void SaveMemory(std::string_view name, uint16_t segment, uint16_t offset, uint16_t length);
  // Loads an image back at segment:offset (or where it was saved); checks mark and length.
  void LoadMemory(std::string_view name, std::optional<std::pair<uint16_t, uint16_t>> at);

  // --- Environment, command tail, command interpreter ---
  // The value of an environment variable ("" when unset).
  std::string Environment(std::string_view name) const;
  // The command tail as DOS hands it to the program.
  const std::string& CommandTail() const { return command_tail_; }
  void SetCommandTail(std::string tail) { command_tail_ = std::move(tail); }
  // Starts the command interpreter named by COMSPEC (else \COMMAND.COM) with "/C", a
  // blank and the line, or interactively for an empty line, and waits for it to end.
  // Illegal function call for a line over 124 characters or an interpreter that cannot
  // be started.
  void Shell(std::string_view line);

  const std::filesystem::path& drive() const { return drive_; }

 private:
  struct Channel;
  Channel& Get(int channel);

  Clock& clock_;
  Memory& memory_;
  Console& console_;
  std::filesystem::path drive_;
  std::string command_tail_;
  std::map<int, std::unique_ptr<Channel>> channels_;
};

}  // namespace platform
