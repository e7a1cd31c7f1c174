#pragma once
// A working folder for the converter, made by the test byte by byte: a small dictionary
// (every one-letter and pair file present, most of them empty), recordings whose samples
// tell which recording and which position they are, the two configuration files and the
// text. Runs the converter on it headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "pronola/pronola.h"
#include "support/bytes.h"
#include "support/screen_reading.h"
#include "support/temp_folder.h"

namespace pronola::testing {

class VoiceFolder {
 public:
  VoiceFolder() {
    folder_.MakeFolder("WAVE");
    for (char a = 'A'; a <= 'Z'; ++a) {
      Write(std::string("DICT/") + a + ".DAT", "");
      folder_.MakeFolder(std::string("DICT/") + a);
      for (char b = 'A'; b <= 'Z'; ++b) Write(std::string("DICT/") + a + "/" + b + ".DAT", "");
    }
    Write("READ.INI", "1\r\n");
    Write("ZELT.INI", "1\r\n");
  }

  const std::filesystem::path& root() const { return folder_.path(); }

  // Writes a file of the folder (a host path relative to it).
  void Write(const std::string& relative, const std::string& bytes) const { folder_.WriteFile(relative, bytes); }

  // The bytes of a file of the folder, or "" when it is missing.
  std::string Read(const std::string& relative) const { return folder_.ReadFile(relative); }

  bool Exists(const std::string& relative) const { return folder_.Exists(relative); }

  // True when a file of that name exists in the folder in any letter case.
  bool ExistsAnyCase(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(root())) {
      std::string have = entry.path().filename().string();
      std::string want = name;
      for (auto& c : have) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (auto& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (have == want) return true;
    }
    return false;
  }

  // Adds dictionary lines ("CAT  K AE1 T") to their files, in the order given.
  void AddEntries(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      const std::string word = line.substr(0, line.find(' '));
      const std::string file = word.size() == 1 ? "DICT/" + word + ".DAT"
                                                : "DICT/" + word.substr(0, 1) + "/" + word.substr(1, 1) + ".DAT";
      Write(file, Read(file) + line + "\r\n");
    }
  }

  // A recording WAVE/NAME.WAV: a 44-byte header and `data_bytes` samples. Each recording
  // has its own number; sample j is (number * 61 + j) mod 256, so that every sample tells
  // where it came from.
  void AddClip(const std::string& name, int data_bytes) {
    const int number = static_cast<int>(clips_.size()) + 1;
    std::string samples;
    for (int j = 0; j < data_bytes; ++j) samples += static_cast<char>((number * 61 + j) % 256);
    clips_[name] = samples;
    Write("WAVE/" + name + ".WAV", ClipHeader(data_bytes) + samples);
  }

  // A recording with the given samples.
  void AddClipSamples(const std::string& name, const std::string& samples) {
    clips_[name] = samples;
    Write("WAVE/" + name + ".WAV", ClipHeader(static_cast<uint32_t>(samples.size())) + samples);
  }

  // The samples the converter should join for these recordings: the last two thirds of each.
  std::string Joined(const std::vector<std::string>& names) const {
    std::string out;
    for (const std::string& name : names) {
      const std::string& samples = clips_.at(name);
      const size_t dropped = (samples.size() + 1) / 3;
      out += samples.substr(dropped);
    }
    return out;
  }

  // A wave header for unsigned 8-bit mono at 22050 Hz, built field by field.
  static std::string ClipHeader(uint32_t data_bytes) {
    using test_support::Le16;
    using test_support::Le32;
    return "RIFF" + Le32(36 + data_bytes) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(1) + Le32(22050) + Le32(22050) +
           Le16(1) + Le16(8) + "data" + Le32(data_bytes);
  }

  // Runs pronola with this command tail (no words: no tail) and an optional script.
  platform::host::RunResult Run(const std::vector<std::string>& tail = {"TEXT.TXT"}, const std::string& script = {}) const {
    platform::host::HostOptions options;
    options.drive = root().string();
    options.arguments = tail;
    options.max_seconds = 600;
    if (!script.empty()) options.script_text = script;
    options.keep_transcript = true;
    return platform::host::RunHeadless(options, {"pronola", "PRONOLA"}, [](platform::Machine& machine) {
      Pronola program(machine);
      program.SpeakMain();
    });
  }

 private:
  test_support::TempFolder folder_{"pronola"};
  std::map<std::string, std::string> clips_;
};

// The screen's text rows (row 1 first), without trailing blanks.
using test_support::TextRows;

}  // namespace pronola::testing
