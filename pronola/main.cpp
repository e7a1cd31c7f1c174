// The text-to-speech converter: pronola FILE.TXT writes OUT.WAV.

#include "platform/host/run.h"
#include "pronola/pronola.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"pronola", "PRONOLA"}, [](platform::Machine& machine) {
    pronola::Pronola program(machine);
    program.SpeakMain();
  });
}
