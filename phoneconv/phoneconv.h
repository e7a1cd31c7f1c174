#pragma once
// The phone-list converter: adds the old list "QV.PHO" as one new group "Converted
// phonelist" to the new list "QV.PHN" and reports how many entries it converted.

#include <memory>
#include <string_view>

#include "phoneconv/phone_records.h"
#include "platform/machine/machine.h"
#include "platform/objects/console_runtime.h"
#include "platform/objects/streamable.h"

namespace phoneconv {

class PhoneConv {
 public:
  explicit PhoneConv(platform::Machine& machine) : machine_(machine), output_(machine) {}

  // The whole run; ends the program with exit code 0 after a conversion and 1 when
  // nothing was converted.
  [[noreturn]] void ConvertPhoneList();

 private:
  // How the root object of a list file read.
  enum class RootRead : uint8_t {
    kObject,            // a registered object, read without failure, the file read to its end
    kEmptyFile,         // no bytes at all
    kNoObject,          // type number 0 and nothing after it
    kNoObjectAndMore,   // type number 0 with more bytes after it
    kUnregisteredRoot,  // the root's type number is not registered
    kDamaged,           // the data broke off, broke a limit or held a wrong type
  };
  RootRead ReadRoot(platform::BufStream& stream, std::unique_ptr<platform::Streamable>& root);

  // Steps 2 and 3: the old list, or the end of the run.
  void ReadOldList();
  // Step 4: the new list as it stands (none when there is no file), or the end of the run.
  void ReadNewList();
  // Step 8: writes the new list beside the old one, which it replaces when all went well.
  bool WriteNewList();
  // Writes the line and ends the program with exit code 1.
  [[noreturn]] void GiveUp(std::string_view message);

  platform::Machine& machine_;
  platform::StreamRegistry registry_;
  platform::StandardOutput output_;
  std::unique_ptr<PhoneList> Old;
  std::unique_ptr<PhoneList> New;
};

// The program's main routine, under the console run time's fatal-error end.
void RunPhoneConv(platform::Machine& machine);

}  // namespace phoneconv
