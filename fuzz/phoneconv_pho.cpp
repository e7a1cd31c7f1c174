// phoneconv's reading of the old list: the input is QV.PHO; there is no QV.PHN yet. A run
// that converts nothing leaves QV.PHO as it was and writes no QV.PHN.

#include "fuzz/fuzz_support.h"
#include "phoneconv/phoneconv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view old_list = fuzz::AsText(data, size);
  const std::filesystem::path& drive = fuzz::FuzzDrive::Fresh();
  fuzz::FuzzDrive::Write("QV.PHO", old_list);
  const auto result = fuzz::Run({"phoneconv", "PHONECONV", true}, phoneconv::RunPhoneConv, "");
  if (fuzz::FuzzDrive::Read("QV.PHO") != old_list) fuzz::Finding("QV.PHO was changed");
  if (result.exit_code != 0 && std::filesystem::exists(drive / "QV.PHN")) {
    fuzz::Finding("nothing was converted, yet QV.PHN was written");
  }
  return 0;
}
