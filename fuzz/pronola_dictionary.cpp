// pronola's dictionary lines: the input is DICT\H\E.DAT, where every word of the text is
// looked up; the recordings its phonemes name are joined when they are there.

#include "fuzz/pronola_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzDrive::Kept(fuzz::WritePronolaVoice);
  fuzz::FuzzDrive::Write("READ.INI", "1\r\n");
  fuzz::FuzzDrive::Write("ZELT.INI", "1\r\n");
  fuzz::FuzzDrive::Write("TEXT.TXT", "Hello, he's healthy! HELP hex he'd heh.\r\n");
  fuzz::FuzzDrive::Write("DICT/H/E.DAT", fuzz::AsText(data, size));
  fuzz::RunPronola();
  return 0;
}
