// phoneconv: converts the file manager's old phone list "QV.PHO" into a group of the
// new list "QV.PHN".

#include "phoneconv/phoneconv.h"
#include "platform/host/run.h"

int main(int argc, char** argv) {
  return platform::host::RunProgram(argc, argv, {"phoneconv", "PHONECONV", true}, phoneconv::RunPhoneConv);
}
