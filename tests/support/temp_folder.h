#pragma once
// A fresh host folder for a test, removed with everything in it when the object goes, and
// the reading and writing of whole host files. Tests run side by side in processes of
// their own: every folder has a name that no other has.

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempFolder {
 public:
  // Makes an empty folder in the host's temporary directory, its name starting with `tag`.
  explicit TempFolder(std::string_view tag = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder serves wherever a host path is asked for (a drive, a file's folder).
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes a file of the folder (a path relative to it), making the folders on the way.
  void WriteFile(const std::filesystem::path& relative, std::string_view bytes) const;
  // The bytes of a file of the folder; "" when there is none.
  std::string ReadFile(const std::filesystem::path& relative) const;
  // True when the file or folder exists.
  bool Exists(const std::filesystem::path& relative) const;
  // Makes a folder inside (and the folders on the way) and returns its path.
  std::filesystem::path MakeFolder(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
};

// A fresh folder like TempFolder's that lasts until the end of the running test, for
// helpers that hand out a path.
std::filesystem::path TestFolder(std::string_view tag = "test");

// The bytes of a whole host file; "" when it is missing.
std::string ReadHostFile(const std::filesystem::path& path);
// Writes a whole host file, replacing what was there.
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace test_support
