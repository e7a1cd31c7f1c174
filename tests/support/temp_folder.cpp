/*
 * Makes a host folder under a unique name, works on files inside it and deletes the tree in the
 * destructor. Paths passed in must be relative, since joining an absolute one would drop path_.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

TempFolder::TempFolder(std::string_view tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "_XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder " + pattern);
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Taking an error code keeps remove_all from reporting a failure by throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::filesystem::path& relative, std::string_view bytes) const {
  std::filesystem::create_directories((path_ / relative).parent_path());
  WriteHostFile(path_ / relative, bytes);
}

std::string TempFolder::ReadFile(const std::filesystem::path& relative) const { return ReadHostFile(path_ / relative); }

bool TempFolder::Exists(const std::filesystem::path& relative) const {
  return std::filesystem::exists(path_ / relative);
}

std::filesystem::path TempFolder::MakeFolder(const std::filesystem::path& relative) const {
  std::filesystem::create_directories(path_ / relative);
  return path_ / relative;
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file also gives "", so use Exists to tell it from a missing one.
  if (!in) return {};
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test_support
