#pragma once
// The sound hardware that the options ask for (--sound-card, --xms) and the files of
// its captures (--card-stream, --trace), written as the run goes.

#include <fstream>
#include <optional>
#include <string>

#include "platform/host/options.h"
#include "platform/machine/machine.h"

namespace platform::host {

class CardFiles {
 public:
  // Puts the options' card and extended memory into `settings` and opens the capture
  // files; returns an error text for a card that cannot be or a file that cannot be
  // written. The object must outlive the machine, which writes to the files until it
  // goes.
  std::optional<std::string> Prepare(const HostOptions& options, MachineSettings& settings);
  // Connects the machine's card and trace to the files.
  void Attach(Machine& machine);

 private:
  std::ofstream stream_;
  std::ofstream trace_;
};

}  // namespace platform::host
