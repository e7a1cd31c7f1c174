/*
 * Carries out the SHELL command with a small command interpreter that runs inside the program.
 * Dos::Shell checks the request and then runs either one line or a prompt loop; both go through
 * Execute, which splits off the command word and calls the method for it. File work goes to Dos
 * and its drive, whose errors come back as RuntimeError and are turned into messages. Command
 * output goes mostly through Out, which throws Cancelled when Ctrl-Break was pressed, and Execute
 * then ends the command.
 */
#include "platform/dos/shell.h"

#include <ctime>

#include "platform/dos/dos.h"
#include "platform/dos/names.h"
#include "platform/input/keyboard.h"
#include "platform/machine/error.h"
#include "platform/sound/speaker.h"
#include "platform/video/screen.h"

namespace platform {

namespace {

// Ctrl-Break while the interpreter prints: the command it carries out is cancelled.
struct Cancelled {};

// The interpreter reads at most this many characters at its prompt.
constexpr size_t kPromptLineLength = 127;
constexpr uint8_t kTextEnd = 0x1A;

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// DOS's separators between the words of a command line.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

// Runs of separators produce no empty words, so Dir and Copy can read the first character of each
// argument without a check.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no promised contents, so it is cleared before the next word is
      // collected.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Numbers as DIR shows them: digits in groups of three ("1,234,567").
std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: 1234567 gets one before
    // the 2 (6 left) and one before the 5 (3 left). The test for i > 0 keeps 123456 from starting
    // with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A text wider than the column is kept whole: the row gets longer, but no digit is lost.
// LeftAligned does the same.
std::string RightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string LeftAligned(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The date and time of a directory entry as DIR shows them: "12-26-26  10:05a".
std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  // Hours 0 and 12 both show as 12, and 13 as 1; the letter at the end tells morning from
  // afternoon.
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
                hour12, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
  return text;
}

// The part of a typed name up to and including its last "\" or ":", the folder that
// names made from it belong in ("SUB\" for "SUB\*.TXT").
std::string FolderPrefix(std::string_view name) {
  const size_t at = name.find_last_of("\\:");
  return at == std::string_view::npos ? std::string() : std::string(name.substr(0, at + 1));
}

// "SUB" and "A" give "SUB\A", but "C:" and "A" give "C:A": a "\" added there would turn a path
// relative to the current directory into one from the root.
std::string Join(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  const char last = folder.back();
  if (last == '\\' || last == ':') return std::string(folder) + std::string(name);
  return std::string(folder) + "\\" + std::string(name);
}

}  // namespace

void Dos::Shell(std::string_view line) {
  if (line.size() > kMaxShellLine) Fail(ErrorCode::kIllegalFunctionCall);
  std::string program = Environment("COMSPEC");
  if (program.empty()) program = "\\COMMAND.COM";
  // Only the platform's own interpreter can be started; there is no other program to
  // run, and nothing is ever handed to the host.
  const std::string upper = Upper(Trim(program));
  // Only the last part of the path is compared, so "C:\DOS\COMMAND.COM" is accepted whether or not
  // that folder exists.
  const size_t name_at = upper.find_last_of("\\:");
  const std::string name = name_at == std::string::npos ? upper : upper.substr(name_at + 1);
  const bool other_drive = upper.size() >= 2 && upper[1] == ':' && upper[0] != 'C';
  if (name != "COMMAND.COM" || other_drive) Fail(ErrorCode::kIllegalFunctionCall);
  CommandInterpreter interpreter(*this);
  // Without a command the user gets a prompt and stays until EXIT; with one, that command runs and
  // control returns.
  if (Trim(line).empty()) {
    interpreter.RunInteractive();
  } else {
    interpreter.RunLine(line);
  }
  // A Ctrl-Break while the interpreter ran was the interpreter's to handle (it cancels
  // what it does); the program that started it goes on.
  console_.keyboard().TakeBreak();
}

CommandInterpreter::CommandInterpreter(Dos& dos)
    : dos_(dos), console_(dos.console()), keyboard_(dos.console().keyboard()), environment_(dos.EnvironmentEntries()) {}

// Looks for Ctrl-Break before it prints, so a long listing or a typed-out file stops at the next
// piece of text. The exception unwinds the running command up to Execute.
void CommandInterpreter::Out(std::string_view text) {
  if (keyboard_.TakeBreak()) throw Cancelled{};
  console_.Echo(text);
}

void CommandInterpreter::Line(std::string_view text) {
  Out(text);
  console_.NewLine();
}

// Prints with Echo and not Out: Execute calls this from its handler, and a second Ctrl-Break must
// not throw again from there.
void CommandInterpreter::ShowCancel() {
  console_.Echo("^C");
  console_.NewLine();
}

// The step is ignored, because after a single line there is no prompt loop for EXIT to leave.
void CommandInterpreter::RunLine(std::string_view line) { Execute(line); }

void CommandInterpreter::RunInteractive() {
  for (;;) {
    // A Ctrl-Break that comes now is taken by the line input that follows.
    if (echo_) console_.Echo(dos_.CurrentDirectory() + ">");
    const std::string line = ReadLine();
    // EXIT returns before the empty line is printed.
    if (Execute(line) == Step::kExit) return;
    // A command's output is followed by an empty line before the next prompt.
    if (!Trim(line).empty()) console_.NewLine();
  }
}

// A cancelled line comes back empty, just like a plain Enter. The prompt then runs nothing, and
// Confirm takes it as a no.
std::string CommandInterpreter::ReadLine() {
  Screen& screen = console_.screen();
  std::string line;
  for (;;) {
    // Ctrl-Break cancels the line as Ctrl-C does, and the interpreter goes on.
    const std::optional<uint8_t> read = dos_.ConsoleReadCharOrBreak();
    if (!read) {
      ShowCancel();
      return {};
    }
    const uint8_t c = *read;
    if (c == code::kExtended) {
      // Extended keys have no use here; their scan code follows and is dropped too.
      dos_.ConsoleReadChar();
      continue;
    }
    if (c == code::kEnter) {
      // The characters were written to the screen one at a time as they were typed; the transcript
      // gets the line once, after all corrections.
      console_.ToTranscript(line);
      console_.NewLine();
      return line;
    }
    if (c == code::kEscape) {
      // Escape drops the line: a "\" marks it and typing goes on in the next row.
      Out("\\");
      console_.NewLine();
      line.clear();
      continue;
    }
    if (c == code::kCtrlC) {
      ShowCancel();
      return {};
    }
    if (c == code::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      int row = screen.cursor_row();
      // After a character in the last column the wrap is still pending and the cursor has not
      // moved on. Counting it as one column past the edge lets the same step back work: on 80
      // columns it is 81, and column 80 is erased.
      int column = screen.wrap_pending() ? screen.text_columns() + 1 : screen.cursor_column();
      // The character to erase is at the end of the row above. In the first column of row 1 there
      // is no such row, and only the stored line gets shorter.
      if (column == 1 && row > 1) {
        --row;
        column = screen.text_columns() + 1;
      }
      if (column > 1) {
        // Writing the blank moves the cursor on, so it is set back a second time for the next
        // character.
        screen.Locate(row, column - 1);
        screen.WriteChar(' ');
        screen.Locate(row, column - 1);
      }
      continue;
    }
    if (c < code::kSpace && c != code::kTab) continue;
    // This test comes after the ones for Enter, Escape and Backspace, so a full line can still be
    // sent, dropped or shortened.
    if (line.size() >= kPromptLineLength) {
      console_.speaker().Beep();
      continue;
    }
    // A tab is stored as a single blank, which keeps one stored character to one screen cell, as
    // the Backspace code expects.
    const char typed = c == code::kTab ? ' ' : static_cast<char>(c);
    line += typed;
    screen.WriteChar(static_cast<uint8_t>(typed));
  }
}

// Runs one command line and tells the prompt loop whether to go on; EXIT is the only command that
// ends it. An empty line, or one with nothing but "@", does nothing.
CommandInterpreter::Step CommandInterpreter::Execute(std::string_view raw) {
  std::string_view line = TrimLeft(raw);
  if (!line.empty() && line.front() == '@') line = TrimLeft(line.substr(1));
  if (line.empty()) return Step::kGoOn;
  // The command word ends at a separator, or at "/", "\" or "." ("CD..", "ECHO.").
  size_t end = 0;
  while (end < line.size() && !IsSeparator(line[end]) && line[end] != '/' && line[end] != '\\' && line[end] != '.') {
    ++end;
  }
  // The line begins with one of the ending characters, as in "\DIR". The word then runs to the
  // next blank, matches no command and is reported as a bad one. With no blank the search gives
  // npos, which the next two lines take as the whole line.
  if (end == 0) end = line.find_first_of(" \t");
  const std::string word = Upper(line.substr(0, end));
  const std::string_view rest = end == std::string_view::npos ? std::string_view{} : line.substr(end);
  const std::vector<std::string> args = Words(rest);
  // A failure's report can itself be cut short by Ctrl-Break.
  try {
    try {
      // "C:" is accepted silently, since it is already the current drive.
      if (word.size() == 2 && word[1] == ':' && word[0] >= 'A' && word[0] <= 'Z') {
        if (word[0] != 'C') Line("Invalid drive specification");
      } else if (word == "DIR") {
        Dir(args);
      } else if (word == "DEL" || word == "ERASE") {
        Del(args);
      } else if (word == "TYPE") {
        Type(args);
      } else if (word == "COPY") {
        Copy(args);
      } else if (word == "REN" || word == "RENAME") {
        Ren(args);
      } else if (word == "MD" || word == "MKDIR") {
        Md(args);
      } else if (word == "RD" || word == "RMDIR") {
        Rd(args);
      } else if (word == "CD" || word == "CHDIR") {
        Cd(args);
      } else if (word == "CLS") {
        console_.screen().Clear();
      } else if (word == "ECHO") {
        Echo(rest);
      } else if (word == "VER") {
        Line();
        Line("DOS Version 6.22");
      } else if (word == "SET") {
        Set(rest);
      } else if (word == "EXIT") {
        return Step::kExit;
      } else {
        Line("Bad command or file name");
      }
    } catch (const RuntimeError& e) {
      Report(static_cast<int>(e.code()));
    }
  } catch (const Cancelled&) {
    ShowCancel();
  }
  return Step::kGoOn;
}

// Puts the error codes into the interpreter's own wording. Several codes share "Access denied",
// and a code without a case here shows its general error text.
void CommandInterpreter::Report(int error_code) {
  switch (static_cast<ErrorCode>(error_code)) {
    case ErrorCode::kFileNotFound: Line("File not found"); break;
    case ErrorCode::kPathNotFound: Line("Path not found"); break;
    case ErrorCode::kBadFileName: Line("Invalid path or file name"); break;
    case ErrorCode::kDiskFull: Line("Insufficient disk space"); break;
    case ErrorCode::kFileAlreadyExists: Line("Duplicate file name or file not found"); break;
    case ErrorCode::kDeviceUnavailable:
    case ErrorCode::kFileAlreadyOpen:
    case ErrorCode::kPermissionDenied:
    case ErrorCode::kPathFileAccessError: Line("Access denied"); break;
    default: Line(ErrorText(static_cast<ErrorCode>(error_code))); break;
  }
}

bool CommandInterpreter::OtherDrive(std::string_view arg) {
  // Clearing bit 20h makes a lower-case letter upper case: "c" (63h) becomes "C" (43h). The
  // message is printed here, so callers just return when this is true.
  if (arg.size() >= 2 && arg[1] == ':' && (arg[0] & ~0x20) != 'C') {
    Line("Invalid drive specification");
    return true;
  }
  return false;
}

// Only an answer whose first character after blanks is Y or y counts as a yes.
bool CommandInterpreter::Confirm(std::string_view question) {
  Out(question);
  const std::string answer = ReadLine();
  const std::string_view a = TrimLeft(answer);
  return !a.empty() && (a.front() == 'Y' || a.front() == 'y');
}

void CommandInterpreter::Dir(const std::vector<std::string>& args) {
  std::string spec;
  for (const std::string& a : args) {
    // When several names are given, the last one is used.
    if (a.front() != '/') spec = a;  // switches change nothing here
  }
  if (OtherDrive(spec)) return;
  Drive& drive = dos_.drive_state();
  // A directory is listed whole; a name without an extension stands for all of them.
  std::string pattern;
  Place folder;
  bool is_folder = spec.empty();
  if (!spec.empty()) {
    // The exception serves as the test for a directory. Its cause is dropped, because the Locate
    // further down works on the finished pattern and can report a bad path itself.
    try {
      folder = drive.LocateDirectory(spec);
      is_folder = true;
    } catch (const RuntimeError&) {
    }
  }
  if (is_folder) {
    pattern = Join(spec, "*.*");
  } else {
    pattern = spec;
    const size_t base_at = pattern.find_last_of("\\:");
    // Only the last part is searched for a dot, so that "V1.0\READ" still becomes "V1.0\READ.*".
    const std::string last = base_at == std::string::npos ? pattern : pattern.substr(base_at + 1);
    if (last.find('.') == std::string::npos) pattern += ".*";
  }
  const Place place = drive.Locate(pattern, true);
  std::string shown = "C:\\";
  for (size_t i = 0; i < place.dir_dos.size(); ++i) shown += (i > 0 ? "\\" : "") + place.dir_dos[i];
  Line();
  Line(" Volume in drive C has no label");
  Line(" Directory of " + shown);
  Line();
  std::vector<DirEntry> entries = drive.Matching(place, true);
  // The two entries go in before the test for an empty list, so an empty subdirectory shows them
  // and not "File not found". They appear only when everything is listed, and not in the root.
  if (!place.dir_dos.empty() && place.name83 == "*.*") {
    // A subdirectory lists itself and its parent first.
    DirEntry self;
    self.name83 = ".";
    self.directory = true;
    DirEntry parent = self;
    parent.name83 = "..";
    entries.insert(entries.begin(), {self, parent});
  }
  if (entries.empty()) {
    Line("File not found");
    return;
  }
  uint64_t files = 0;
  uint64_t bytes = 0;
  for (const DirEntry& e : entries) {
    std::string base = e.name83;
    std::string extension;
    // SplitExtension cuts at the first dot and would leave "." and ".." without a base, so they
    // are kept whole.
    if (base != "." && base != "..") std::tie(base, extension) = dosname::SplitExtension(e.name83);
    std::string row = LeftAligned(base, 8) + " " + LeftAligned(extension, 3);
    // The directory mark is 14 characters wide like the size column, which keeps the dates in
    // line.
    row += e.directory ? std::string(" <DIR>        ") : RightAligned(Grouped(e.size_bytes), 14);
    // An entry with a time of 0 shows the current time.
    row += " " + Stamp(e.modified == 0 ? std::time(nullptr) : e.modified);
    Line(row);
    // Directories are listed but add nothing to the file count or the byte total.
    if (!e.directory) {
      ++files;
      bytes += e.size_bytes;
    }
  }
  Line(RightAligned(std::to_string(files), 9) + " file(s)" + RightAligned(Grouped(bytes), 15) + " bytes");
  Line(RightAligned(Grouped(drive.FreeBytes()), 32) + " bytes free");
}

void CommandInterpreter::Del(const std::vector<std::string>& args) {
  if (args.empty()) {
    Line("Required parameter missing");
    return;
  }
  std::string pattern = args[0];
  if (OtherDrive(pattern)) return;
  // Naming a directory means all the files in it: "SUB" becomes "SUB\*.*". A name that is not a
  // directory keeps its text and goes on as a file pattern.
  try {
    dos_.drive_state().LocateDirectory(pattern);
    pattern = Join(pattern, "*.*");
  } catch (const RuntimeError&) {
  }
  const Place place = dos_.drive_state().Locate(pattern, true);
  // The test uses the located name, so a directory and a typed "*.*" both lead to the question. It
  // has to come before the Delete below, which asks nothing.
  if (place.name83 == "*.*") {
    Line("All files in directory will be deleted!");
    if (!Confirm("Are you sure (Y/N)?")) return;
  }
  dos_.Delete(pattern);
}

void CommandInterpreter::Type(const std::vector<std::string>& args) {
  if (args.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (OtherDrive(args[0])) return;
  if (dosname::HasWildcards(args[0])) {
    Line("Invalid filename or file not found");
    return;
  }
  // The whole file is read before the first character is shown. No value means that there is
  // nothing to show, which is reported with the name in upper case.
  const std::optional<std::string> text = dos_.ReadWholeFile(args[0]);
  if (!text) {
    Line("File not found - " + Upper(args[0]));
    return;
  }
  Screen& screen = console_.screen();
  for (size_t i = 0; i < text->size(); ++i) {
    const uint8_t c = static_cast<uint8_t>((*text)[i]);
    if (c == kTextEnd) break;
    // The line feed alone starts a new row, so the carriage return before it is dropped and files
    // with either line ending look the same.
    if (c == '\r') continue;
    if (c == '\n') {
      console_.NewLine();
    } else if (c == '\t') {
      // Tab stops are 8 columns apart: from column 1 a tab gives 8 blanks, from column 6 it gives
      // 3 and reaches column 9. A pending wrap counts as the column past the edge, as in ReadLine.
      const int column = screen.wrap_pending() ? screen.text_columns() + 1 : screen.cursor_column();
      Out(std::string(static_cast<size_t>(8 - (column - 1) % 8), ' '));
    } else if (c == 7) {
      console_.speaker().Beep();
    } else {
      // One character per call, so Ctrl-Break is checked at each character shown.
      Out(std::string(1, static_cast<char>(c)));
    }
  }
  // The prompt that follows starts in a row of its own.
  if (screen.cursor_column() != 1 || screen.wrap_pending()) console_.NewLine();
}

void CommandInterpreter::Copy(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  for (const std::string& a : args) {
    if (a.front() != '/') names.push_back(a);
  }
  if (names.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (names.size() > 2) {
    Line("Too many parameters");
    return;
  }
  std::string source = names[0];
  // A missing target stays empty and means the current directory, with the files keeping their
  // names.
  const std::string target = names.size() > 1 ? names[1] : std::string();
  if (OtherDrive(source) || OtherDrive(target)) return;
  Drive& drive = dos_.drive_state();
  // A directory as the source stands for the files in it, as in Del.
  try {
    drive.LocateDirectory(source);
    source = Join(source, "*.*");
  } catch (const RuntimeError&) {
  }
  const Place from = drive.Locate(source, true);
  const std::vector<DirEntry> sources = drive.Matching(from, false);
  auto copied = [this](size_t n) { Line(RightAligned(std::to_string(n), 9) + " file(s) copied"); };
  if (sources.empty()) {
    Line("File not found - " + Upper(names[0]));
    copied(0);
    return;
  }
  // The target can be a directory, a wildcard template or one plain name. The directory test comes
  // first and decides how `to` is built for each file in the loop.
  bool into_folder = target.empty();
  if (!target.empty()) {
    try {
      drive.LocateDirectory(target);
      into_folder = true;
    } catch (const RuntimeError&) {
    }
  }
  const bool wild_target = dosname::HasWildcards(target);
  const bool announce = dosname::HasWildcards(source) || sources.size() > 1;
  const std::string source_folder = FolderPrefix(source);
  std::optional<std::string> joined_target;  // several files into one are joined
  std::string joined;
  size_t count = 0;
  for (const DirEntry& e : sources) {
    std::string to;
    if (into_folder) {
      to = target.empty() ? e.name83 : Join(target, e.name83);
    } else if (wild_target) {
      // Locate gives the template in 8.3 form, as ApplyTemplate needs it; the folder is taken from
      // the typed text. "*.BAK" turns "A.TXT" into "A.BAK".
      const Place t = drive.Locate(target, true);
      to = FolderPrefix(target) + dosname::ApplyTemplate(t.name83, e.name83);
    } else {
      to = target;
    }
    const Place destination = drive.Locate(to);
    // Host paths are compared and not the typed names, and the test comes before the file is read
    // or written.
    if (destination.HostPath() == e.host) {
      Line("File cannot be copied onto itself");
      copied(count);
      return;
    }
    if (announce) Line(Upper(Join(source_folder, e.name83)));
    const std::optional<std::string> bytes = dos_.ReadWholeFile(Join(source_folder, e.name83));
    // A file that cannot be read any more is passed over and not counted.
    if (!bytes) continue;
    // Several files into one plain name are collected in memory and written once after the loop;
    // writing each in turn would leave only the last. A single source takes the ordinary way below
    // and is not cut at an end-of-text mark.
    if (!into_folder && !wild_target && sources.size() > 1) {
      joined_target = to;
      // Joined text files end at their end-of-text marks.
      joined += bytes->substr(0, bytes->find(static_cast<char>(kTextEnd)));
      // The joined files make one file, so the count is 1 however many went into it.
      count = 1;
      continue;
    }
    dos_.WriteWholeFile(to, *bytes);
    ++count;
  }
  if (joined_target) dos_.WriteWholeFile(*joined_target, joined);
  copied(count);
}

void CommandInterpreter::Ren(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    Line("Required parameter missing");
    return;
  }
  if (OtherDrive(args[0])) return;
  // The new name must be a bare one: files are renamed inside their folder and not moved.
  if (args[1].find_first_of("\\:") != std::string::npos) {
    Line("Invalid parameter");
    return;
  }
  Drive& drive = dos_.drive_state();
  const Place from = drive.Locate(args[0], true);
  // The list is complete before the first rename, so a file whose new name also matches the
  // pattern is not renamed twice.
  const std::vector<DirEntry> sources = drive.Matching(from, false);
  const std::optional<std::string> new_name = dosname::Cut83(args[1], true);
  if (sources.empty() || !new_name) {
    Line("Duplicate file name or file not found");
    return;
  }
  const std::string folder = FolderPrefix(args[0]);
  bool failed = false;
  for (const DirEntry& e : sources) {
    try {
      dos_.Rename(folder + e.name83, folder + dosname::ApplyTemplate(*new_name, e.name83));
    } catch (const RuntimeError& error) {
      // These errors concern a single file, so the loop goes on with the others and one message at
      // the end covers them all. Any other error stops the command and is reported by Execute.
      if (error.code() != ErrorCode::kFileAlreadyExists && error.code() != ErrorCode::kFileNotFound &&
          error.code() != ErrorCode::kBadFileName) {
        throw;
      }
      failed = true;
    }
  }
  if (failed) Line("Duplicate file name or file not found");
}

void CommandInterpreter::Md(const std::vector<std::string>& args) {
  if (args.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (OtherDrive(args[0])) return;
  // The error is caught here and not left to Execute, because this command has one message for
  // every cause. Rd and Cd do the same.
  try {
    dos_.MakeDirectory(args[0]);
  } catch (const RuntimeError&) {
    Line("Unable to create directory");
  }
}

void CommandInterpreter::Rd(const std::vector<std::string>& args) {
  if (args.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (OtherDrive(args[0])) return;
  try {
    dos_.RemoveDirectory(args[0]);
  } catch (const RuntimeError&) {
    Line("Invalid path, not directory,");
    Line("or directory not empty");
  }
}

void CommandInterpreter::Cd(const std::vector<std::string>& args) {
  // "C:" alone asks for the current directory, just as CD without an argument does.
  if (args.empty() || Upper(args[0]) == "C:") {
    Line(dos_.CurrentDirectory());
    return;
  }
  if (OtherDrive(args[0])) return;
  try {
    dos_.ChangeDirectory(args[0]);
  } catch (const RuntimeError&) {
    Line("Invalid directory");
  }
}

void CommandInterpreter::Echo(std::string_view rest) {
  // `rest` still begins with the character that ended the command word, so "ECHO." can be told
  // from "ECHO": the first prints an empty line, the second the state.
  if (Trim(rest).empty()) {
    if (!rest.empty() && rest.front() == '.') {
      Line();
    } else {
      Line(echo_ ? "ECHO is on" : "ECHO is off");
    }
    return;
  }
  // The character that ends the command word is not echoed ("ECHO.", "ECHO hello").
  const std::string_view text = rest.front() == '.' ? rest.substr(1) : TrimLeft(rest.substr(1));
  const std::string word = Upper(Trim(text));
  // After a dot the words are only text: "ECHO.ON" prints ON. The setting decides whether the
  // prompt is shown.
  if (rest.front() != '.' && word == "ON") {
    echo_ = true;
  } else if (rest.front() != '.' && word == "OFF") {
    echo_ = false;
  } else {
    Line(text);
  }
}

// Works on the raw text and not on Words, which would break a value at its blanks, commas and
// equals signs.
void CommandInterpreter::Set(std::string_view rest) {
  const std::string_view text = Trim(rest);
  if (text.empty()) {
    for (const std::string& e : environment_) Line(e);
    return;
  }
  const size_t equals = text.find('=');
  const std::string name = equals == std::string_view::npos ? std::string() : Upper(Trim(text.substr(0, equals)));
  if (name.empty()) {
    Line("Syntax error");
    return;
  }
  // The value is kept as typed after the first "=", with its case, any blanks in front and further
  // equals signs.
  const std::string_view value = text.substr(equals + 1);
  for (auto it = environment_.begin(); it != environment_.end(); ++it) {
    // The "=" is part of the comparison, so setting PATH does not remove an entry named PATHX.
    if (it->compare(0, name.size() + 1, name + "=") == 0) {
      // Erasing makes the iterator invalid, so the loop has to end here.
      environment_.erase(it);
      break;
    }
  }
  // An empty value ("SET NAME=") only removes the entry. A changed one moves to the end of the
  // list.
  if (!value.empty()) environment_.push_back(name + "=" + std::string(value));
}

}  // namespace platform
