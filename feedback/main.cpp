// feedback: the palette feedback animation.

#include "feedback/feedback.h"
#include "platform/host/run.h"

// Feedback is built inside the callback because it needs the machine that RunProgram passes in.
int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"feedback", "FEEDBACK"}, [](platform::Machine& machine) {
    feedback::Feedback program(machine);
    program.FeedbackMain();
  });
}
