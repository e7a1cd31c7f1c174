// The command prompt waits for the DOS command interpreter, which has not landed yet; it
// returns to the desktop at once.

#include "trelvo/trelvo.h"

namespace trelvo {

void Trelvo::RunShellPrompt() {}

}  // namespace trelvo
