// The help screens: a menu of nine topics and an exit entry. The exit entry leaves the
// help pending, so that SPACE away from the icons brings it back instead of ending.

#include <array>
#include <span>

#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

// Shows a numbered menu, prints the topic whose number is typed, and repeats until "10" is
// entered. ShowHelp and ResumeHelp are two ways into the one loop, RunHelpLoop; they differ only
// in what happens before it. The menu's wording and the topic table are separate data, tied
// together only by the typed numbers. Leaving sets help_pending_, which RunDesktop reads when
// SPACE is pressed off an icon's centre.
constexpr std::array<std::string_view, 12> kHelpMenu{
    "Help Screen - Main Menu",
    "",
    "1)  Help on Calculator",
    "2)  Help on Pong",
    "3)  Help on Help",
    "4)  Help on Dravo",
    "5)  Help on Main Menu",
    "6)  Help on About",
    "7)  Help on Selecting a Cursor",
    "8)  Help on Free Net (hee hee)",
    "9)  Help on Guess",
    "10)  Exit Help",
};

// The topics' texts stand as they were written, their slips included; intended.
constexpr std::string_view kCalculatorTopic[] = {
    "The calculator is easy.  Simply follow the on-screen",
    "instructions by pressing the number that corresponds",
    "with the action.",
};
// The winning score quoted here has to agree with kWinningScore in PlayPong.
constexpr std::string_view kPongTopic[] = {
    "The point of Pong is to avoid the ball getting past",
    "your paddle, (the one on the left.)  To reflect the",
    "the ball off your paddle, use the up and down arrow",
    "keys to get the paddle in the ball's flight path.",
    "First to 5 wins the game.",
};
constexpr std::string_view kHelpTopic[] = {
    "You just used help!  All you have to do is keep doing",
    "what you just did, only with the other numbers.",
};
// The third line ends in a blank of its own; intended.
constexpr std::string_view kDravoTopic[] = {
    "Dravo is basically DOS, it supports all DOS commands,",
    "and has extra utilities like color, its own help,",
    "and a reference screen which can be accessed from ",
    "the prompt.  For those of you that don't know how",
    "to use DOS, Dravo will be useless to you.",
};
// "In the center" is meant literally: ChosenIcon compares the cursor's position with the icon's
// centre for equality, so one 5-pixel step off selects nothing.
constexpr std::string_view kMainMenuTopic[] = {
    "In the main menu, there are green boxes, called 'icons'",
    "and have purple writing beneath them to tell what they",
    "do.  To access them, use the cursor, (either an arrow",
    "or targeting recticle,) move it over an icon, (it must",
    "be in the center,) by using the arrow keys and select",
    "it with SPACEBAR.",
};
constexpr std::string_view kAboutTopic[] = {
    "About is just one screen.  When you're done reading,",
    "press any key.",
};
constexpr std::string_view kCursorTopic[] = {
    "To select a cursor in the cursor main menu, simply",
    "read the on-screen instructions and press the number",
    "that corresponds with the action.  (It's just like",
    "one of those recorded messages on the telephone.)",
};
constexpr std::string_view kFreeNetTopic[] = {
    "Free Net is very complex, you'll have to access",
    "it and follow the on-screen instructions.  :)",
};
constexpr std::string_view kGuessTopic[] = {
    "You must have had to come across a game like this!",
    "It's the traditional game of guess the number,",
    "which is between 1 and 100.  Just type your guess",
    "and press enter and you'll be told if it was too",
    "low, high or if you got the number.",
};

struct HelpTopic {
  std::string_view choice;
  // A view, not a copy: it lets topics of two to six lines share one table, and relies on the text
  // arrays having static storage.
  std::span<const std::string_view> lines;
};

// Each choice must match its number in kHelpMenu. "10" has no entry because RunHelpLoop handles it
// before searching here.
constexpr std::array<HelpTopic, 9> kHelpTopics{{
    {"1", kCalculatorTopic},
    {"2", kPongTopic},
    {"3", kHelpTopic},
    {"4", kDravoTopic},
    {"5", kMainMenuTopic},
    {"6", kAboutTopic},
    {"7", kCursorTopic},
    {"8", kFreeNetTopic},
    {"9", kGuessTopic},
}};

}  // namespace

void Trelvo::ShowHelp() {
  machine_.screen().SetMode(12);
  RunHelpLoop();
}

void Trelvo::ResumeHelp() {
  // Over the desktop picture, in the mode then in force.
  KeyWait();
  // The loop clears the screen first, so without the key wait above the desktop picture would
  // vanish at once.
  RunHelpLoop();
}

void Trelvo::RunHelpLoop() {
  platform::Screen& s = machine_.screen();
  for (;;) {
    s.Clear();
    s.SetColour(kYellow);
    for (std::string_view line : kHelpMenu) PrintLine(line);
    const std::string choice = machine_.console().InputText("");
    if (choice == "10") {
      // Nothing here resets the flag; only StartUp does. After one exit by "10", SPACE off the
      // icons therefore keeps leading to ResumeHelp.
      help_pending_ = true;
      return;
    }
    for (const HelpTopic& topic : kHelpTopics) {
      // The comparison is of text, so "01" matches nothing. Choices are unique, so at most one
      // topic prints although the scan runs on.
      if (choice != topic.choice) continue;
      for (std::string_view line : topic.lines) PrintLine(line);
    }
    // Holds the topic on screen until a key, since the next pass clears it. An unknown or empty
    // choice waits here too, with only the menu showing.
    KeyWait();
  }
}

}  // namespace trelvo
