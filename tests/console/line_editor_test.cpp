/*
 * Drives the console's line editor with key scripts and checks the returned line, the bell, the
 * cursor, the screen and the transcript. Edit covers the common case of a prompt followed by one
 * edited line, and tests needing another starting position, colour or later output call RunConsole
 * themselves. To see the cursor while a key is awaited, SnapshotHost takes the place of the
 * script: it records a frame at each idle call and then supplies the next keys.
 */
#include "platform/console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "console_run.h"

namespace platform {
namespace {

using testing::RunConsole;
using testing::TextRow;

// The outcome of one edit. The bell count and cursor are read inside the run, right after EditLine
// returns, while run holds what was left when the whole run was over.
struct Edited {
  std::string line;
  uint64_t bells = 0;
  // Row and column count from 1, as in the screen's own Locate.
  int row = 0;
  int column = 0;
  host::RunResult run;
};

// Edits one line starting after `before` (printed first) with the keys of `script`.
Edited Edit(const std::string& script, const std::string& before = "", int mode = 0) {
  Edited out;
  out.run = RunConsole(script, [&](Machine& m) {
    // Mode 0 here means leaving the machine in its starting mode. The mode is set ahead of the
    // printing so that the prompt and the edited line are drawn in the same one.
    if (mode != 0) m.screen().SetMode(mode);
    m.console().Print(before);
    out.line = m.console().EditLine();
    out.bells = m.console().bells();
    out.row = m.screen().cursor_row();
    out.column = m.screen().cursor_column();
  });
  return out;
}

// A key script with the line it must produce and the number of bells it must sound on the way.
struct EditCase {
  const char* what;
  const char* script;
  const char* line;
  uint64_t bells;
};

TEST(LineEditorTest, KeysMakeTheLine) {
  // Tabs are worked out from the column: after "ab" the cursor is in column 3, so six blanks lead
  // to the stop at 9, and after eight letters it is already in column 9, so eight blanks lead to
  // 17. Typing overwrites until Ins is pressed, but Tab pushes the text along even in overwrite
  // mode.
  const EditCase cases[] = {
      {"typing", "type hello\nkey Enter", "hello", 0},
      {"overwrite at the start", "type abc\nkey Left Left\ntype X\nkey Enter", "aXc", 0},
      {"Insert toggles insert mode", "type abc\nkey Left Left Ins\ntype X\nkey Enter", "aXbc", 0},
      {"Insert twice is overwrite again", "type abc\nkey Home Ins Ins\ntype X\nkey Enter", "Xbc", 0},
      {"Home", "type abc\nkey Home\ntype Z\nkey Enter", "Zbc", 0},
      {"End", "type abc\nkey Home End\ntype Z\nkey Enter", "abcZ", 0},
      {"Backspace at the end", "type abc\nkey Backspace Enter", "ab", 0},
      {"Backspace in the middle", "type abc\nkey Left Backspace Enter", "ac", 0},
      {"Backspace at the start", "type abc\nkey Home Backspace Enter", "abc", 0},
      {"Delete under the cursor", "type abc\nkey Home Del Enter", "bc", 0},
      {"Delete at the end", "type abc\nkey Del Enter", "abc", 0},
      {"Right at the end adds a blank", "type ab\nkey Right Right\ntype c\nkey Enter", "ab  c", 0},
      {"Right inside moves", "type abc\nkey Home Right\ntype X\nkey Enter", "aXc", 0},
      {"Left at the start stays", "type a\nkey Left Left Left\ntype b\nkey Enter", "b", 0},
      {"Tab to column 9", "type ab\nkey Tab\ntype c\nkey Enter", "ab      c", 0},
      {"Tab at a stop goes to the next", "type abcdefgh\nkey Tab\ntype c\nkey Enter", "abcdefgh        c", 0},
      {"Tab inserts", "type abc\nkey Home Tab Enter", "        abc", 0},
      {"Escape clears the line", "type abc\nkey Esc\ntype d\nkey Enter", "d", 0},
      {"Escape on an empty line", "key Esc Enter", "", 0},
      {"Up, Down, Page Up and Page Down sound the bell", "type ab\nkey Up Down PgUp PgDn Enter", "ab", 4},
      {"function keys are ignored", "type ab\nkey F1 F5 F12 Enter", "ab", 0},
      {"Ctrl-Left to the last word", "type one two three\nkey Ctrl+Left\ntype X\nkey Enter", "one two Xhree", 0},
      {"Ctrl-Left twice", "type one two\nkey Ctrl+Left Ctrl+Left\ntype X\nkey Enter", "Xne two", 0},
      {"Ctrl-Right to the next word", "type one two three\nkey Home Ctrl+Right\ntype X\nkey Enter", "one Xwo three", 0},
      {"Ctrl-Right past the last word", "type one  two\nkey Home Ctrl+Right Ctrl+Right\ntype X\nkey Enter", "one  twoX", 0},
      {"Enter alone", "key Enter", "", 0},
      {"blanks are kept", "type   a b  \nkey Enter", "  a b  ", 0},
      {"control characters are not typed", "key Ctrl+A\ntype b\nkey Enter", "b", 0},
  };
  for (const auto& c : cases) {
    const Edited e = Edit(c.script);
    EXPECT_EQ(e.line, c.line) << c.what;
    EXPECT_EQ(e.bells, c.bells) << c.what;
    // A screen row comes back without its trailing blanks, so the expected line loses them too.
    // For an empty line find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) leaves
    // an empty string.
    EXPECT_EQ(TextRow(e.run.screen_text, 1), std::string(c.line).erase(std::string(c.line).find_last_not_of(' ') + 1))
        << c.what;
  }
}

TEST(LineEditorTest, TheLineHoldsAtMost255Characters) {
  const std::string a255(255, 'a');
  const Edited full = Edit("type " + std::string(256, 'a') + "\nkey Enter");
  // The 256th character is refused with one bell, and the 255 before it stay as they were.
  EXPECT_EQ(full.line, a255);
  EXPECT_EQ(full.bells, 1u);

  // At 255 characters Right at the end and an insert sound the bell; overwriting does not.
  const Edited edge = Edit("type " + a255 + "\nkey Right Home Ins\ntype b\nkey Ins\ntype c\nkey Enter");
  // Right at the end sounds the first bell and the inserted b the second. The next Ins returns to
  // overwriting, so c replaces the first letter without making the line longer.
  EXPECT_EQ(edge.line, "c" + std::string(254, 'a'));
  EXPECT_EQ(edge.bells, 2u);

  const Edited tab = Edit("type " + a255 + "\nkey Tab Enter");
  EXPECT_EQ(tab.line, a255);
  EXPECT_EQ(tab.bells, 1u);

  // A Tab near the limit inserts only what fits.
  const Edited near = Edit("type " + std::string(252, 'a') + "\nkey Tab Enter");
  // 252 characters fill three rows of 80 and 12 columns more, leaving the cursor in column 13. The
  // stop at 17 would need four blanks, but only three fit below 255, and a partly fulfilled Tab is
  // silent.
  EXPECT_EQ(near.line, std::string(252, 'a') + "   ");
  EXPECT_EQ(near.bells, 0u);
}

TEST(LineEditorTest, TabStopsCountScreenColumns) {
  // After a prompt of two characters the cursor is in column 3: the next stop is 9.
  const Edited e = Edit("key Tab\ntype x\nkey Enter", "? ");
  // Six blanks lead from column 3 to column 9. Counting from the start of the line instead would
  // give eight.
  EXPECT_EQ(e.line, "      x");
  EXPECT_EQ(TextRow(e.run.screen_text, 1), "?       x");
}

TEST(LineEditorTest, DeletingRedrawsTheRestOfTheLineWithoutLeftovers) {
  // Two deletions leave "cdef"; Right steps past the c and Backspace removes it, so both keys have
  // to pull the tail left and blank the cell it vacates.
  const Edited e = Edit("type abcdef\nkey Home Del Del Right Backspace Enter");
  EXPECT_EQ(e.line, "def");
  EXPECT_EQ(TextRow(e.run.screen_text, 1), "def");
  const Edited cleared = Edit("type abcdef\nkey Esc Enter", "> ");
  EXPECT_EQ(TextRow(cleared.run.screen_text, 1), ">");
}

TEST(LineEditorTest, TheCursorEndsJustAfterTheLine) {
  const Edited e = Edit("type hello\nkey Home Enter", "ab");
  EXPECT_EQ(e.row, 1);
  // The prompt and line take seven columns, so the cursor ends in column 8 even though Home had
  // moved it back to column 3 before Enter.
  EXPECT_EQ(e.column, 8);
  const Edited empty = Edit("key Enter", "ab");
  EXPECT_EQ(empty.column, 3);
}

TEST(LineEditorTest, ALongLineWrapsAndScrollsAtTheBottom) {
  Edited e;
  const std::string text = std::string(80, 'a') + std::string(20, 'b');
  e.run = RunConsole("type " + text + "\nkey Home\ntype X\nkey Enter", [&](Machine& m) {
    // Starting on the bottom row makes the 81st character scroll the screen, so the editor has to
    // move its remembered starting row up with the text; otherwise Home would go to the wrong row.
    m.screen().Locate(25, 1);
    e.line = m.console().EditLine();
    e.row = m.screen().cursor_row();
    e.column = m.screen().cursor_column();
  });
  EXPECT_EQ(e.line, "X" + text.substr(1));
  // The screen scrolled one row: the line starts on row 24, Home reached its start.
  EXPECT_EQ(TextRow(e.run.screen_text, 24), "X" + std::string(79, 'a'));
  EXPECT_EQ(TextRow(e.run.screen_text, 25), std::string(20, 'b'));
  EXPECT_EQ(e.row, 25);
  // The second row holds 20 characters, which puts the cursor in column 21.
  EXPECT_EQ(e.column, 21);
}

TEST(LineEditorTest, ALineFillingTheRowLeavesTheNextCharacterToWrap) {
  Edited e;
  e.run = RunConsole("type " + std::string(78, 'a') + "\nkey Enter", [&](Machine& m) {
    // The prompt's two characters and the 78 typed ones fill exactly 80 columns.
    m.console().Print("? ");
    e.line = m.console().EditLine();
    // The move to row 2 is still pending at this point, so NewLine only completes it. Had the
    // editor wrapped already, "next" would stand on row 3 with a blank row above.
    m.console().NewLine();
    m.console().Print("next");
  });
  EXPECT_EQ(TextRow(e.run.screen_text, 1), "? " + std::string(78, 'a'));
  EXPECT_EQ(TextRow(e.run.screen_text, 2), "next");
}

TEST(LineEditorTest, TheTranscriptGetsTheFinishedLineOnly) {
  const Edited e = Edit("type abx\nkey Backspace\ntype c\nkey Left Left Ins\ntype Z\nkey Enter", "> ");
  // The keys give "abx", "ab", "abc" and then "aZbc"; none of the steps in between may show up.
  // There is no line end either, as EditLine leaves that to its caller.
  EXPECT_EQ(e.run.transcript, "> aZbc");
}

TEST(LineEditorTest, EchoIsInTheCurrentColourInGraphicsModes) {
  Edited e;
  e.run = RunConsole("type A\nkey Enter", [&](Machine& m) {
    m.screen().SetMode(13);
    m.screen().SetColour(4);
    e.line = m.console().EditLine();
  });
  int lit = 0;
  const host::RunResult& r = e.run;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Pixels are stored row by row, so y * width + x finds one; the loops cover the 8 by 8 cell
      // of the first character.
      const uint8_t p = r.last_frame.pixels[static_cast<size_t>(y * r.last_frame.width + x)];
      EXPECT_TRUE(p == 0 || p == 4);
      lit += p == 4 ? 1 : 0;
    }
  }
  // A loose lower bound shows that a letter was drawn without tying the test to the exact shape of
  // the font.
  EXPECT_GT(lit, 5);
}

// What the screen shows when the same text is printed instead of edited.
Frame PrintedFrame(int mode, const std::string& before, const std::string& text) {
  Frame frame;
  RunConsole("", [&](Machine& m) {
    m.screen().SetMode(mode);
    m.console().Print(before);
    m.console().Echo(text);
    // Rendered inside the body, at the same point as the edited frame it is compared with, so both
    // hold just the prompt and the line.
    frame = m.screen().Render();
  });
  return frame;
}

TEST(LineEditorTest, TheCursorLeavesNoTraceInAnyGraphicsMode) {
  for (int mode : {2, 7, 12, 13}) {
    Frame edited;
    // The keys bring the cursor over letters and past the end in both of its shapes: insert mode
    // is on while it moves Left, Right, Home and End, and off again for the last two Lefts. The e
    // goes in at the end, giving "abcde".
    RunConsole("type abcd\nkey Left Left Ins Left Right Home End\ntype e\nkey Ins Left Left Enter",
               [&](Machine& m) {
                 m.screen().SetMode(mode);
                 m.console().Print("? ");
                 m.console().EditLine();
                 edited = m.screen().Render();
               });
    const Frame printed = PrintedFrame(mode, "? ", "abcde");
    // Comparing whole frames catches a leftover anywhere on the screen, not only in the cell where
    // the cursor stood last.
    EXPECT_EQ(edited.pixels, printed.pixels) << "mode " << mode;
  }
}

// A host that shows what the screen looks like while the editor waits for a key.
class SnapshotHost : public HostLink {
 public:
  // The machine is held by reference and must outlive the host.
  SnapshotHost(Machine& machine, std::vector<std::vector<Key>> steps) : machine_(machine), steps_(std::move(steps)) {}
  void OnIdle(std::optional<uint64_t>) override {
    // The frame is taken before the keys go in, so frames[0] shows the screen before the first
    // step and frames[1] shows the effect of that step.
    frames.push_back(machine_.screen().Render());
    // Without this an editor that wants more keys than the test supplies would wait forever; the
    // exception ends the wait instead.
    if (next_ >= steps_.size()) throw ProgramEnd{1, "out of keys"};
    for (Key k : steps_[next_]) machine_.keyboard().Push(k);
    ++next_;
  }
  std::vector<Frame> frames;

 private:
  Machine& machine_;
  std::vector<std::vector<Key>> steps_;
  size_t next_ = 0;
};

TEST(LineEditorTest, TheCursorIsALineInOverwriteModeAndHalfACellInInsertMode) {
  Machine machine(MachineSettings{});
  machine.screen().SetMode(12);
  machine.screen().SetColour(14);
  const Key insert{0, scan::kInsert};
  const Key enter{code::kEnter, scan::kEnter};
  // Ins and Enter are separate steps so that the editor idles between them, which yields one frame
  // in overwrite mode and one in insert mode.
  SnapshotHost host(machine, {{insert}, {enter}});
  machine.SetHost(&host);
  EXPECT_EQ(machine.console().EditLine(), "");
  // The host lives on this stack, so it is unhooked from the machine once the editing is done.
  machine.SetHost(nullptr);
  // An assertion rather than an expectation, because the indexing below relies on both frames
  // being there.
  ASSERT_EQ(host.frames.size(), 2u);
  // Counts the scan lines of the first 8 by 16 cell that are wholly in colour 14, the colour set
  // above. The line is empty, so only the cursor can light them.
  auto lit_rows = [](const Frame& f) {
    int rows = 0;
    for (int y = 0; y < 16; ++y) {
      bool all = true;
      for (int x = 0; x < 8; ++x) all = all && f.pixels[static_cast<size_t>(y * f.width + x)] == 14;
      rows += all ? 1 : 0;
    }
    return rows;
  };
  EXPECT_EQ(lit_rows(host.frames[0]), 2);
  // Half of the 16 scan lines, against two in overwrite mode.
  EXPECT_EQ(lit_rows(host.frames[1]), 8);
  EXPECT_EQ(lit_rows(machine.screen().Render()), 0);
}

TEST(LineEditorTest, TheTextModeCursorIsShownWhileEditing) {
  Machine machine(MachineSettings{});
  SnapshotHost host(machine, {{Key{'a', 30}}, {Key{code::kEnter, scan::kEnter}}});
  machine.SetHost(&host);
  EXPECT_EQ(machine.console().EditLine(), "a");
  machine.SetHost(nullptr);
  // The bottom two scan lines of cell (1, 1) are lit while the key is awaited.
  const Frame& waiting = host.frames[0];
  // Row 15, x 0 is the bottom left pixel of the first cell, which is still empty in this first
  // frame.
  EXPECT_NE(waiting.pixels[static_cast<size_t>(15 * waiting.width)], 0);
  EXPECT_FALSE(machine.screen().cursor_visible());
}

TEST(LineEditorTest, CtrlBreakEndsTheProgram) {
  bool returned = false;
  const host::RunResult r = RunConsole("type ab\nkey Break\nkey Space", [&](Machine& m) {
    m.console().EditLine();
    returned = true;
  });
  // The flag is set right after EditLine, so it stays false only if the break leaves the body
  // without returning there.
  EXPECT_FALSE(returned);
  EXPECT_NE(r.transcript.find("*Break*"), std::string::npos);
}

TEST(LineEditorTest, CtrlBreakInAGraphicsModeLeavesNoCursorOnTheLine) {
  const host::RunResult r = RunConsole("type ab\nidle\nkey Break\nkey Space", [&](Machine& m) {
    m.screen().SetMode(13);
    m.console().EditLine();
  });
  EXPECT_NE(r.transcript.find("*Break*"), std::string::npos);
  // The error report stands below the line; the cell after "ab", where the cursor
  // waited, is blank again.
  int lit = 0;
  for (int y = 0; y < 8; ++y) {
    // Cells are eight pixels wide: "ab" covers x 0 to 15 and the cursor's cell is 16 to 23.
    for (int x = 16; x < 24; ++x) lit += r.last_frame.pixels[static_cast<size_t>(y * r.last_frame.width + x)] != 0;
  }
  EXPECT_EQ(lit, 0);
}

}  // namespace
}  // namespace platform
