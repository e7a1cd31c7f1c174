#pragma once
// The window backend: the SDL2 window, keyboard and sound device, paced to the wall
// clock. Only this file's implementation knows SDL.

#include <memory>
#include <string>

#include "platform/machine/machine.h"

namespace platform::host {

class Window : public HostLink {
 public:
  // Opens the window (1280 x 960); throws std::runtime_error, saying so, when no display
  // can be had.
  Window(Machine& machine, const std::string& title);
  ~Window() override;

  void OnRetrace() override;
  void OnIdle(std::optional<uint64_t> deadline_us) override;
  void OnInputPoll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::host
