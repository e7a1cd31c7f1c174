/*
 * Gives a test a folder that lives exactly as long as one object: the constructor creates it, the
 * destructor deletes it, and files are reached by names relative to it.
 */
#pragma once
// A fresh host folder for one test, removed with everything in it afterwards, and the
// reading and writing of whole files in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace objects_test {

class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random number keeps apart runs of the same test that overlap; the test's name only makes
    // the folder easy to recognise.
    path_ = std::filesystem::temp_directory_path() /
            ("objtest_" + std::string(test != nullptr ? test->name() : "x") + "_" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code the removal does not report failures by throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string ReadFile(const std::string& name) const {
    // A file that cannot be opened reads as an empty string, so use Exists to tell it from an
    // empty one.
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

}  // namespace objects_test
