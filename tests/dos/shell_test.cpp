// The command interpreter, run on a headless machine as a program starts it: with "/C"
// and a line, or interactively until EXIT.
#include "dos_fixture.h"
#include "platform/host/run.h"

#include <cstdlib>
#include <optional>

namespace platform {
namespace {

class ShellTest : public DriveTest {
 protected:
  // Runs the interpreter with `line` (interactive when empty) and a script of keys;
  // returns what was printed.
  host::RunResult Run(const std::string& line, const std::string& script = "",
                      std::vector<std::string> environment = {}) {
    // Each call builds a new machine on the same folder, so files carry over from one Run to the
    // next, but nothing held by the machine does.
    host::HostOptions options;
    options.drive = root().string();
    options.keep_transcript = true;
    options.script_text = script;
    return host::RunHeadless(options, {"shelltest", "SHELLTEST"}, [&](Machine& m) {
      m.dos().SetEnvironment(environment);
      m.dos().Shell(line);
      // This line appears only if Shell came back. Tests of errors raised in the program look for
      // its absence.
      m.console().PrintLine("back in the program");
    });
  }
};

TEST_F(ShellTest, DelRemovesTempWavWhenTheHostFileIsInLowerCase) {
  Write("temp.wav", "samples");
  Write("out.wav", "keep");
  const auto r = Run("DEL TEMP.WAV");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(HostExists("temp.wav"));
  EXPECT_TRUE(HostExists("out.wav"));
  EXPECT_EQ(r.transcript, "back in the program\n");
}

TEST_F(ShellTest, DelOfNothingSaysFileNotFoundAndTheProgramGoesOn) {
  const auto r = Run("DEL TEMP.WAV");
  EXPECT_EQ(r.transcript, "File not found\nback in the program\n");
}

TEST_F(ShellTest, EachCommandAnswersInTheInterpretersOwnWords) {
  // TYPE stops at the 1A byte, so "ignored" is not shown. Tabs run to columns of eight: after the
  // four letters of beta, the tab gives four blanks.
  Write("a.txt", "alpha\r\nbeta\tx\r\n\x1aignored");
  Write("Sub/b.txt", "b");
  struct Case {
    const char* line;
    const char* printed;
  };
  // TYPE turns each kind of refusal into its own message: a device is denied access, a slash makes
  // a bad path, and D: is a bad drive. COPY with one name copies into the current directory, which
  // here means onto the file itself. Sub exists and holds a file, so neither MD nor RD can work on
  // it.
  const Case cases[] = {
      {"FORMAT C:", "Bad command or file name\n"},
      {"qbasic", "Bad command or file name\n"},
      {"TYPE A.TXT", "alpha\nbeta    x\n"},
      {"type sub\\b.txt", "b\n"},
      {"TYPE NONE.TXT", "File not found - NONE.TXT\n"},
      {"TYPE", "Required parameter missing\n"},
      {"TYPE CON", "Access denied\n"},
      {"TYPE /etc/passwd", "Invalid path or file name\n"},
      {"TYPE D:\\X", "Invalid drive specification\n"},
      {"ECHO hello world", "hello world\n"},
      {"ECHO.", "\n"},
      {"ECHO", "ECHO is on\n"},
      {"VER", "\nDOS Version 6.22\n"},
      {"CD", "C:\\\n"},
      {"CD NOWHERE", "Invalid directory\n"},
      {"A:", "Invalid drive specification\n"},
      {"C:", ""},
      {"MD SUB", "Unable to create directory\n"},
      {"RD SUB", "Invalid path, not directory,\nor directory not empty\n"},
      {"REN NONE.TXT X.TXT", "Duplicate file name or file not found\n"},
      {"DEL", "Required parameter missing\n"},
      {"COPY A.TXT", "File cannot be copied onto itself\n        0 file(s) copied\n"},
      {"COPY NONE.TXT X.TXT", "File not found - NONE.TXT\n        0 file(s) copied\n"},
      {"SET X", "Syntax error\n"},
  };
  for (const Case& c : cases) {
    const auto r = Run(c.line);
    EXPECT_EQ(r.transcript, std::string(c.printed) + "back in the program\n") << c.line;
  }
}

TEST_F(ShellTest, FilesAreCopiedRenamedAndDirectoriesMadeAndRemoved) {
  Write("a.txt", "alpha");
  Write("b.txt", "beta");
  EXPECT_EQ(Run("COPY A.TXT C.TXT").transcript, "        1 file(s) copied\nback in the program\n");
  EXPECT_EQ(Read("C.TXT"), "alpha");
  Run("MD BACKUP");
  EXPECT_TRUE(std::filesystem::is_directory(root() / "BACKUP"));
  // Copying by wildcard lists each file before the count; the single copy above printed the count
  // alone. As backup is a directory, the files keep their names in it.
  EXPECT_EQ(Run("copy *.txt backup").transcript,
            "A.TXT\nB.TXT\nC.TXT\n        3 file(s) copied\nback in the program\n");
  EXPECT_EQ(Read("BACKUP/B.TXT"), "beta");
  Run("REN BACKUP\\*.TXT *.BAK");
  EXPECT_EQ(HostNames("BACKUP"), "A.BAK\nB.BAK\nC.BAK\n");
  Run("DEL BACKUP\\*.BAK");
  // RD refuses a directory that is not empty, so the DEL before it is needed.
  Run("RD BACKUP");
  EXPECT_FALSE(HostExists("BACKUP"));
  Run("ERASE ?.TXT");
  EXPECT_EQ(HostNames(), "");
}

TEST_F(ShellTest, DirListsTheDirectoryTheSizesAndTheFreeBytes) {
  Write("pic.bmp", std::string(1234, 'p'));
  Write("temp.wav", "12345");
  Write("Sub/x.txt", "x");
  const auto r = Run("DIR");
  EXPECT_NE(r.transcript.find(" Directory of C:\\\n"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("PIC      BMP         1,234 "), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("SUB          <DIR>         "), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("TEMP     WAV             5 "), std::string::npos) << r.transcript;
  // 1,234 and 5 bytes make 1,239. SUB has a line of its own in the listing but is not counted as a
  // file, nor is the x.txt inside it.
  EXPECT_NE(r.transcript.find("        2 file(s)          1,239 bytes\n"), std::string::npos) << r.transcript;
  // The figure is 100 times 1,048,576 and is not lowered by the files above, so the test does not
  // depend on the host's disk.
  EXPECT_NE(r.transcript.find("     104,857,600 bytes free\n"), std::string::npos) << r.transcript;
  const auto only = Run("dir *.bmp");
  EXPECT_EQ(only.transcript.find("TEMP"), std::string::npos);
  EXPECT_NE(only.transcript.find("1 file(s)"), std::string::npos);
  EXPECT_NE(Run("DIR *.XYZ").transcript.find("File not found\n"), std::string::npos);
  const auto sub = Run("DIR SUB");
  EXPECT_NE(sub.transcript.find(" Directory of C:\\SUB\n\n.            <DIR>"), std::string::npos) << sub.transcript;
}

TEST_F(ShellTest, ALineOfMoreThan124CharactersIsAnIllegalFunctionCall) {
  // "ECHO " is 5 characters, and 119 more make 124, the longest line allowed; the extra x below
  // makes 125.
  const std::string longest = "ECHO " + std::string(119, 'x');
  EXPECT_EQ(Run(longest).transcript, std::string(119, 'x') + "\nback in the program\n");
  // The error is raised in the program that called Shell, not printed by the interpreter, so the
  // program ends with its error message and the script supplies an Enter for it.
  const auto r = Run(longest + "x", "key Enter\n");
  EXPECT_EQ(r.transcript.find("back in the program"), std::string::npos);
  EXPECT_NE(r.transcript.find("Illegal function call in module SHELLTEST"), std::string::npos) << r.transcript;
}

TEST_F(ShellTest, AComspecThatIsNotThePlatformsInterpreterCannotBeStarted) {
  EXPECT_EQ(Run("VER", "", {"COMSPEC=C:\\COMMAND.COM"}).transcript, "\nDOS Version 6.22\nback in the program\n");
  EXPECT_EQ(Run("VER", "", {"COMSPEC=C:\\DOS\\command.com"}).transcript, "\nDOS Version 6.22\nback in the program\n");
  // COMMAND.COM is accepted in any case and any directory of C:, though no such file is on the
  // drive, so the setting is judged by its text. A host path, another program's name or another
  // drive is refused.
  for (const char* comspec : {"COMSPEC=/bin/sh", "COMSPEC=C:\\4DOS\\4DOS.COM", "COMSPEC=A:\\COMMAND.COM"}) {
    const auto r = Run("VER", "key Enter\n", {comspec});
    EXPECT_NE(r.transcript.find("Illegal function call"), std::string::npos) << comspec;
    EXPECT_EQ(r.transcript.find("back in the program"), std::string::npos) << comspec;
  }
}

TEST_F(ShellTest, InteractiveUsePromptsUntilExit) {
  Write("a.txt", "alpha\r\n");
  // The first "type" on a script line enters the text after it, so "type type a.txt" enters the
  // DOS command TYPE.
  const auto r = Run("", "type echo hi\nkey Enter\nkey Enter\ntype type a.txt\nkey Enter\ntype exit\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  // A blank line comes after each command before the next prompt, but not after an empty line.
  EXPECT_EQ(r.transcript, "C:\\>echo hi\nhi\n\nC:\\>\nC:\\>type a.txt\nalpha\n\nC:\\>exit\nback in the program\n");
}

TEST_F(ShellTest, ThePromptLineIsEditedWithBackspaceAndEscape) {
  // Two Backspaces cut "ecko" to "ec", and "ho 1" completes it to "echo 1". Esc does not wipe the
  // line on the screen: it prints a backslash, drops what was typed and goes on in the next row
  // without a new prompt.
  const auto r = Run("", "type ecko\nkey Backspace\nkey Backspace\ntype ho 1\nkey Enter\n"
                         "type junk\nkey Esc\ntype echo 2\nkey Enter\ntype EXIT\nkey Enter\n");
  EXPECT_NE(r.screen_text.find("C:\\>echo 1\n1\n\nC:\\>junk\\\necho 2\n2\n\nC:\\>EXIT\nback in the program"),
            std::string::npos)
      << r.screen_text;
}

TEST_F(ShellTest, SetChangesOnlyTheInterpretersOwnCopyOfTheEnvironment) {
  const auto r = Run("", "type set blaster=A220 I5 D1\nkey Enter\ntype set\nkey Enter\ntype exit\nkey Enter\n",
                     {"PATH=C:\\DOS"});
  // The name is put in upper case, the value is kept as typed, blanks included, and the new entry
  // comes after the ones already there.
  EXPECT_NE(r.transcript.find("C:\\>set\nPATH=C:\\DOS\nBLASTER=A220 I5 D1\n"), std::string::npos) << r.transcript;
}

// Sets a host variable for the life of the object, and puts the old value back.
class HostVariable {
 public:
  HostVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, because the pointer from getenv may no longer hold once the
    // variable is changed. If there was none, old_ stays empty, which is not the same as a
    // variable set to an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset before is removed again and not left empty, so later tests find the
  // host environment as it was.
  ~HostVariable() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TEST_F(ShellTest, SetShowsWhatADosPcHoldsAndNoOtherHostVariable) {
  // None of these three may show through. COMSPEC and PROMPT are names that DOS uses too, yet the
  // fixed DOS values win over the host's.
  const HostVariable secret("PFIX_SECRET_TOKEN", "hunter2");
  const HostVariable comspec("COMSPEC", "/bin/sh");
  const HostVariable prompt("PROMPT", "host$ ");
  struct Case {
    const char* blaster;     // the host's BLASTER; nullptr: unset
    const char* sound_card;  // --sound-card; nullptr: the default card
    const char* shown;
  };
  const std::string standard = "COMSPEC=C:\\COMMAND.COM\nPATH=C:\\DOS\nPROMPT=$P$G\n";
  // BLASTER is the one entry taken from the host. Unset, it describes the default card, and with
  // no card it is left out. Set to an empty text it still counts as set and is shown as such.
  const Case cases[] = {
      {nullptr, nullptr, "BLASTER=A220 I5 D1 H5 T6\n"},
      {nullptr, "none", ""},
      {"", nullptr, "BLASTER=\n"},
      {"A220 I7 D1 T4", nullptr, "BLASTER=A220 I7 D1 T4\n"},
  };
  for (const Case& c : cases) {
    // Has to be set before the machine is made below, and is put back at the end of each round.
    const HostVariable blaster("BLASTER", c.blaster);
    host::HostOptions options;
    options.drive = root().string();
    options.keep_transcript = true;
    options.script_text = "";
    if (c.sound_card != nullptr) options.sound_card = c.sound_card;
    std::vector<std::string> entries;
    const auto r = host::RunHeadless(options, {"shelltest", "SHELLTEST"}, [&](Machine& m) {
      m.dos().Shell("SET");
      // The program itself is started with the same environment.
      entries = m.dos().EnvironmentEntries();
    });
    EXPECT_EQ(r.transcript, standard + c.shown) << (c.blaster ? c.blaster : "(unset)");
    std::string listed;
    for (const std::string& e : entries) listed += e + "\n";
    EXPECT_EQ(listed, standard + c.shown);
  }
}

TEST_F(ShellTest, CdChangesTheDirectoryThatTheProgramSeesToo) {
  Write("Games/x.txt", "x");
  host::HostOptions options;
  options.drive = root().string();
  options.keep_transcript = true;
  options.script_text = "";
  std::string seen;
  host::RunHeadless(options, {"shelltest", "SHELLTEST"}, [&](Machine& m) {
    m.dos().SetEnvironment({});
    m.dos().Shell("CD GAMES");
    seen = m.dos().CurrentDirectory();
    // x.txt is only in Games, so the bare name can be found only if the CD outlasted the
    // interpreter.
    m.dos().Open("x.txt", OpenMode::kInput, 1);
  });
  EXPECT_EQ(seen, "C:\\GAMES");
}

TEST_F(ShellTest, DelOfEverythingAsksFirst) {
  Write("a.txt", "a");
  auto r = Run("DEL *.*", "type n\nkey Enter\n");
  EXPECT_EQ(r.transcript, "All files in directory will be deleted!\nAre you sure (Y/N)?n\nback in the program\n");
  EXPECT_TRUE(HostExists("a.txt"));
  Run("DEL *.*", "type y\nkey Enter\n");
  EXPECT_FALSE(HostExists("a.txt"));
}

TEST_F(ShellTest, CtrlBreakAtThePromptCancelsTheLineAndPromptsAgain) {
  const auto r = Run("", "idle\ntype dir\nidle\nkey Break\nidle\ntype echo hi\nkey Enter\nidle\ntype exit\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  // A typed line reaches the transcript only once it is entered, so the cancelled "dir" is missing
  // here and is looked for on the screen instead.
  EXPECT_EQ(r.transcript, "C:\\>^C\nC:\\>echo hi\nhi\n\nC:\\>exit\nback in the program\n");
  EXPECT_NE(r.screen_text.find("C:\\>dir^C\nC:\\>echo hi\n"), std::string::npos) << r.screen_text;
}

TEST_F(ShellTest, CtrlBreakAtDelsQuestionDeletesNothingAndTheProgramGoesOn) {
  Write("a.txt", "a");
  const auto r = Run("DEL *.*", "idle\nkey Break\n");
  EXPECT_EQ(r.exit_code, 0);
  // At the question Break counts as a no. It ends the command only; the program carries on and
  // exits with 0.
  EXPECT_EQ(r.transcript, "All files in directory will be deleted!\nAre you sure (Y/N)?^C\nback in the program\n");
  EXPECT_TRUE(HostExists("a.txt"));
}

TEST_F(ShellTest, CtrlBreakDuringACommandCancelsItAndTheProgramGoesOn) {
  // Long enough that TYPE cannot be finished before the Break is noticed. In the transcript not
  // one x comes before the ^C.
  Write("big.txt", std::string(100000, 'x'));
  host::HostOptions options;
  options.drive = root().string();
  options.keep_transcript = true;
  options.script_text = "key Break\nidle\nkey k\n";
  std::string key;
  const auto r = host::RunHeadless(options, {"shelltest", "SHELLTEST"}, [&](Machine& m) {
    m.dos().Shell("TYPE BIG.TXT");
    m.console().PrintLine("back in the program");
    key = m.keyboard().ReadKey();
  });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.transcript, "^C\nback in the program\n");
  // The Break was used up by the command, so the program's next key is the k and not a second
  // Break.
  EXPECT_EQ(key, "k");
}

TEST_F(ShellTest, ClsClearsTheScreen) {
  host::HostOptions options;
  options.drive = root().string();
  options.keep_transcript = true;
  options.script_text = "";
  const auto r = host::RunHeadless(options, {"shelltest", "SHELLTEST"}, [&](Machine& m) {
    m.console().PrintLine("old text");
    m.dos().Shell("CLS");
    m.console().PrintLine("new");
  });
  EXPECT_EQ(r.screen_text.find("old text"), std::string::npos);
  // The new text is at the very start of the screen, so CLS has also moved the cursor back to the
  // top left.
  EXPECT_EQ(r.screen_text.substr(0, 4), "new\n");
}

}  // namespace
}  // namespace platform
