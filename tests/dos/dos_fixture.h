#pragma once
// A drive for one test: a fresh host folder, a machine whose current directory it is,
// and helpers to lay files down and read them back byte by byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/machine/machine.h"
#include "support/temp_folder.h"

namespace platform {

class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineSettings s;
    s.drive = folder_.path();
    Adjust(s);
    machine_ = std::make_unique<Machine>(s);
  }
  // Lets a test change the machine's settings before it is built.
  virtual void Adjust(MachineSettings&) {}
  void TearDown() override { machine_.reset(); }

  Dos& dos() { return machine_->dos(); }
  Machine& machine() { return *machine_; }
  const std::filesystem::path& root() const { return folder_.path(); }

  // Lays a host file down under exactly this host name.
  void Write(const std::string& host_name, const std::string& bytes) { folder_.WriteFile(host_name, bytes); }
  // The bytes of a host file ("<missing>" when there is none).
  std::string Read(const std::string& host_name) const {
    return HostExists(host_name) ? folder_.ReadFile(host_name) : "<missing>";
  }
  bool HostExists(const std::string& host_name) const { return folder_.Exists(host_name); }
  // The names in a host folder, sorted, one per line ("" when empty).
  std::string HostNames(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_.path() / sub))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "\n";
    return out;
  }

  test_support::TempFolder folder_{"dos_test"};
  std::unique_ptr<Machine> machine_;
};

// The classic error number that a call throws, or 0 when it throws none.
template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return static_cast<int>(e.code());
  }
  return 0;
}

}  // namespace platform
