// The title screen, the main menu, the player-count prompts and the editor's intro,
// run as one loop over the game's states.
#include "moxu2/moxu2.h"

namespace moxu2 {

namespace {

namespace code = platform::code;

}  // namespace

// Drives the program as a state machine: each screen runs to its end and names the state that
// follows, so no screen calls the next and the call stack does not grow. The loop has no exit of
// its own; Escape on the title screen ends the program. What one state hands to another travels in
// members: current_level_ picks what LoadLevel loads, and player_count_ carries the answer from
// the prompt into the round.
void Moxu2::RunGame() {
  StartUp();
  State state = State::kTitle;
  for (;;) {
    switch (state) {
      case State::kTitle:
        ShowTitle();
        state = State::kMainMenu;
        break;
      case State::kMainMenu:
        state = RunMainMenu();
        break;
      case State::kAskPlayersMain:
        state = AskPlayerCount(false);
        break;
      case State::kAskPlayersEditor:
        state = AskPlayerCount(true);
        break;
      case State::kMainGame: {
        // Set before PlayLevel, because the prompt just shown left the menu backdrop as the
        // current level.
        current_level_ = kMainLevel;
        const Outcome outcome = PlayLevel();
        state = outcome == Outcome::kPlayBonus ? State::kBonusGame : State::kTitle;
        break;
      }
      case State::kBonusGame:
        // A round of its own, never scored.
        current_level_ = kBonusLevel;
        // The outcome is dropped, so even kPlayBonus leads to the title and one bonus round cannot
        // start another. player_count_ still holds the main game's answer.
        PlayLevel();
        state = State::kTitle;
        break;
      case State::kEditorGame:
        current_level_ = kYourLevel;
        // After a game on "Your Level" its last screen stays up at the editor's key wait.
        state = PlayLevel() == Outcome::kReturned ? State::kEditorKeyWait : State::kTitle;
        break;
      case State::kEditorIntro:
        state = RunEditorMenu(true);
        break;
      case State::kEditorKeyWait:
        state = RunEditorMenu(false);
        break;
      case State::kEditor:
        // Only kPlay goes on to a game; leaving with Escape and a level-file failure both fall to
        // the title.
        if (RunEditor() == EditorResult::kPlay) {
          DiscardKeys();
          state = State::kAskPlayersEditor;
        } else {
          state = State::kTitle;
        }
        break;
    }
  }
}

void Moxu2::ShowTitle() {
  platform::Screen& screen = m_.screen();
  screen.Clear();
  DiscardKeys();
  current_level_ = kTitleBackdrop;
  // LoadLevel goes by current_level_, so the assignment has to come first, and DrawBoard then
  // shows the board it loaded.
  LoadLevel();
  DrawBoard();
  screen.SetColour(kLightRed);
  screen.Locate(20, 8);
  RenderText("Eat the dots, flee the ghosts");
  screen.SetColour(kYellow);
  screen.Locate(21, 8);
  RenderText("Any key plays, Esc quits");
  ReadKeyChar();
  if (last_key_[0] == code::kEscape) m_.End(0);
  // ReadKeyChar takes one character, so an extended key leaves its second half behind; it must not
  // reach the menu as a choice.
  DiscardKeys();
}

Moxu2::State Moxu2::RunMainMenu() {
  platform::Screen& screen = m_.screen();
  current_level_ = kMenuBackdrop;
  LoadLevel();
  DrawBoard();
  screen.SetColour(kLightRed);
  PrintCentered(9, " M O X U  2");
  screen.SetColour(kYellow);
  PrintCentered(11, "  1) Game  ");
  PrintCentered(13, "  2) Scores");
  PrintCentered(15, "  3) Editor");
  screen.SetColour(kWhite);
  PrintCentered(17, " (1, 2, 3) ?");
  for (;;) {
    ReadKeyChar();
    switch (last_key_[0]) {
      case code::kEscape:
        return State::kTitle;
      case '1':
        // The prompt that follows does not discard keys itself. The branches back to the title
        // need no such call, since ShowTitle begins with one.
        DiscardKeys();
        return State::kAskPlayersMain;
      case '2':
        // Whatever key leaves the table, the title follows.
        ShowHighScores();
        return State::kTitle;
      case '3':
        DiscardKeys();
        return State::kEditorIntro;
      default:
        break;
    }
  }
}

Moxu2::State Moxu2::AskPlayerCount(bool editor_path) {
  platform::Screen& screen = m_.screen();
  current_level_ = kMenuBackdrop;
  LoadLevel();
  DrawBoard();
  screen.SetColour(kLightRed);
  PrintCentered(9, editor_path ? " M O X U  2" : " M  O  X  U");
  screen.SetColour(kWhite);
  PrintCentered(11, " Arrows, WASD");
  screen.SetColour(kYellow);
  PrintCentered(13, "  How many");
  PrintCentered(14, "  players-");
  screen.SetColour(kWhite);
  PrintCentered(16, " (1 to 2) ?");
  int count = 0;
  while (count != 1 && count != 2) {
    ReadKeyChar();
    // Leaves before the assignment below, so player_count_ keeps its earlier value.
    if (last_key_[0] == code::kEscape) return State::kTitle;
    const char c = last_key_[0];
    // '2' gives 2 and ends the loop; '7' gives 7 and a letter gives 0, and both ask again.
    count = c >= '0' && c <= '9' ? c - '0' : 0;
  }
  // Always 1 or 2 here, which the round relies on: it indexes the two-entry players_ with it.
  player_count_ = static_cast<int16_t>(count);
  return editor_path ? State::kEditorGame : State::kMainGame;
}

// With draw false neither the screen nor current_level_ is touched, and only the key wait runs.
Moxu2::State Moxu2::RunEditorMenu(bool draw) {
  platform::Screen& screen = m_.screen();
  platform::Console& console = m_.console();
  if (draw) {
    current_level_ = kMenuBackdrop;
    LoadLevel();
    DrawBoard();
    screen.SetColour(kLightRed);
    PrintCentered(2, "MOXU 2");
    screen.SetColour(kLightCyan);
    PrintCentered(4, "Level Editor");
    screen.SetColour(kLightRed);
    PrintCentered(9, "  Controls ");
    // The control list stands in the machine's own character font.
    screen.SetColour(kYellow);
    const std::pair<int, std::string_view> controls[] = {
        {11, "P - Play Level"}, {13, "L)oad, S)ave"}, {15, "Enter - OK"}, {17, "Space - Select"}};
    for (const auto& [row, text] : controls) {
      // Each entry is placed afresh at column 13, which leaves a blank row between the controls at
      // rows 11, 13, 15 and 17.
      screen.Locate(row, 13);
      console.PrintLine(text);
    }
  }
  // Any key but Escape, Space and Enter is ignored here.
  for (;;) {
    ReadKeyChar();
    const char c = last_key_[0];
    if (c == code::kEscape) return State::kTitle;
    if (c == code::kSpace || c == code::kEnter) return State::kEditor;
  }
}

}  // namespace moxu2
