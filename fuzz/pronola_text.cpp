// pronola's word reader: the input is the text TEXT.TXT named on the command line, spoken
// with a small voice.

#include "fuzz/pronola_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Kept(fuzz::WritePronolaVoice);
  fuzz::FuzzDrive::Write("READ.INI", "1\r\n");
  fuzz::FuzzDrive::Write("ZELT.INI", "1\r\n");
  fuzz::FuzzDrive::Write("TEXT.TXT", fuzz::AsText(data, size));
  fuzz::RunPronola();
  return 0;
}
