#pragma once
// start: plays the wave file "start.wav" of the current directory through the sound card
// at 8000 samples a second while it waits five seconds or until a key is pressed, then
// stops the sound and ends. The card's settings come from "BLASTER"; any message appears
// in the text mode in which the program was started.

#include "platform/machine/machine.h"
#include "start/sound.h"

namespace start {

class Start {
 public:
  explicit Start(platform::Machine& machine) : machine_(machine), sound_(machine) {}

  // The main routine: start the sound, wait, stop it, end the program.
  [[noreturn]] void StartMain();

 private:
  platform::Machine& machine_;
  Sound sound_;
};

}  // namespace start
