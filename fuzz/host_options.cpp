// The options before the command tail: the input is the command line's words, each ended
// by a NUL byte (a last word without one counts too). A command line that parses runs a
// small program with those options, which prints its command tail and waits for a key;
// the drive is the fuzz drive, and no file that the options name is read or written.

#include <vector>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  std::vector<std::string> words = {"program"};
  for (size_t start = 0; start < input.size();) {
    const size_t end = std::min(input.find('\0', start), input.size());
    words.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());

  platform::host::HostOptions options;
  if (platform::host::ParseOptions(static_cast<int>(argv.size()), argv.data(), options)) return 0;
  platform::host::HelpText(words[0]);
  if (options.time_of_day_s && (*options.time_of_day_s < 0 || *options.time_of_day_s >= 86400)) {
    fuzz::Finding("a time of day outside the day was taken");
  }
  if (options.max_seconds && !(*options.max_seconds > 0)) fuzz::Finding("a maximum of no time was taken");
  // The script named is not read: the run has none, and the program's wait for a key
  // ends it. The drive is the fuzz drive whatever --drive says.
  options.script_file.reset();
  fuzz::FuzzDrive::Fresh();
  fuzz::Run({"program", "PROGRAM"},
            [](platform::Machine& machine) {
              machine.console().PrintLine(machine.dos().Command());
              machine.keyboard().WaitKey();
            },
            options, std::nullopt);
  return 0;
}
