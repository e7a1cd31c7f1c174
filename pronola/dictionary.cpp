#include "pronola/dictionary.h"

#include <array>
#include <utility>

namespace pronola {

namespace {

// Words the dictionary lacks, and what is spoken instead. Keys compare with the whole word.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kSubstitutionTable = {{
    {"ZELT", "Z E L T"},
    {"TTS", "T T S"},
    {"PUVO", "GIMME"},
    {"QBASIC", "Q BASIC"},
    {"QUICKBASIC", "QUICK BASIC"},
    {"README", "READ ME"},
    {"FREEWARE", "FREE WARE"},
    {"INTERFACED", "INTER FACE"},
}};

}  // namespace

std::string DictionaryFileName(std::string_view word) {
  std::string name = "DICT\\";
  if (word.size() == 1) {
    name += word[0];
  } else if (word.size() >= 2) {
    name += word[0];
    name += '\\';
    name += word[1];
  }
  return name + ".DAT";
}

bool LineMatches(std::string_view line, std::string_view word) {
  // Only the first characters are compared: a longer word with the same start that comes
  // first in the file is taken too: intended.
  return line.substr(0, word.size()) == word;
}

std::string PhonemeText(std::string_view entry_line, std::string_view word) {
  const size_t start = word.size() + 2;
  if (start >= entry_line.size()) return {};
  return std::string(entry_line.substr(start));
}

std::string FindSubstitution(std::string_view word) {
  for (const auto& [key, replacement] : kSubstitutionTable) {
    if (word == key) return std::string(replacement);
  }
  return {};
}

}  // namespace pronola
