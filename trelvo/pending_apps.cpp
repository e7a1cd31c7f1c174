// Applications whose platform services (line input, the command interpreter) have not
// landed yet return to the desktop at once.

#include "trelvo/trelvo.h"

namespace trelvo {

void Trelvo::RunCalculator() {}
void Trelvo::PlayGuess() {}
void Trelvo::ShowHelp() { help_pending_ = true; }
void Trelvo::ResumeHelp() { help_pending_ = true; }
void Trelvo::RunShellPrompt() {}
void Trelvo::RunStarField() {}

}  // namespace trelvo
