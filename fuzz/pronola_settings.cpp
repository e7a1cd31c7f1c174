// pronola's settings: the input is READ.INI up to its first NUL byte and ZELT.INI after
// it; without a NUL byte there is no ZELT.INI.

#include "fuzz/pronola_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const size_t nul = input.find('\0');
  fuzz::FuzzDrive::Kept(fuzz::WritePronolaVoice);
  fuzz::FuzzDrive::Write("READ.INI", input.substr(0, nul));
  if (nul != std::string_view::npos) fuzz::FuzzDrive::Write("ZELT.INI", input.substr(nul + 1));
  fuzz::FuzzDrive::Write("TEXT.TXT", "Hello world 12.\r\n");
  fuzz::RunPronola();
  return 0;
}
