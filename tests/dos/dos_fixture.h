#pragma once
// A drive for one test: a fresh host folder, a machine whose current directory it is,
// and helpers to lay files down and read them back byte by byte.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/machine/machine.h"

namespace platform {

class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "dos_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    MachineSettings s;
    s.drive = root_;
    Adjust(s);
    machine_ = std::make_unique<Machine>(s);
  }
  // Lets a test change the machine's settings before it is built.
  virtual void Adjust(MachineSettings&) {}
  void TearDown() override {
    machine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  Dos& dos() { return machine_->dos(); }
  Machine& machine() { return *machine_; }
  const std::filesystem::path& root() const { return root_; }

  // Lays a host file down under exactly this host name.
  void Write(const std::string& host_name, const std::string& bytes) {
    std::filesystem::create_directories((root_ / host_name).parent_path());
    std::ofstream out(root_ / host_name, std::ios::binary);
    out << bytes;
  }
  // The bytes of a host file ("<missing>" when there is none).
  std::string Read(const std::string& host_name) const {
    std::ifstream in(root_ / host_name, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool HostExists(const std::string& host_name) const { return std::filesystem::exists(root_ / host_name); }
  // The names in a host folder, sorted, one per line ("" when empty).
  std::string HostNames(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(root_ / sub)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "\n";
    return out;
  }

  std::filesystem::path root_;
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
