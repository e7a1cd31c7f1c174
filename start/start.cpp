#include "start/start.h"

#include <string>

namespace start {

namespace {

constexpr double kWaitSeconds = 5;

}  // namespace

void Start::StartMain() {
  std::string file_name = "start.wav";
  int32_t rate = 8000;
  sound_.PlayWav(file_name, rate);
  // The sound plays on the card's interrupt meanwhile; a longer one is cut off here.
  machine_.console().Sleep(kWaitSeconds);
  sound_.StopSound();
  machine_.End(0);
}

}  // namespace start
