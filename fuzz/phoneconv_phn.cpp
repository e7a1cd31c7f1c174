// phoneconv's reading of the new list: QV.PHO holds two entries, the input is the QV.PHN
// they are added to. A run that converts nothing leaves both files as they were.

#include "fuzz/fuzz_support.h"
#include "phoneconv/phoneconv.h"
#include "tests/phoneconv/list_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string old_list =
      phoneconv_test::EntryListBytes({{"Smith", "0171-555 0100", "Street 1", ""}, {"Jones", "0171-555 0199"}}, 10, 10);
  const std::string_view new_list = fuzz::AsText(data, size);
  fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("QV.PHO", old_list);
  fuzz::FuzzDrive::Write("QV.PHN", new_list);
  const auto result = fuzz::Run({"phoneconv", "PHONECONV", true}, phoneconv::RunPhoneConv, "");
  if (fuzz::FuzzDrive::Read("QV.PHO") != old_list) fuzz::Finding("QV.PHO was changed");
  if (result.exit_code != 0 && fuzz::FuzzDrive::Read("QV.PHN") != new_list) {
    fuzz::Finding("nothing was converted, yet QV.PHN was changed");
  }
  return 0;
}
