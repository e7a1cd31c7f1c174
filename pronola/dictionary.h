#pragma once
// The pronouncing dictionary as the converter reads it: one small text file for each
// pair of first letters, lines of the word, two separator characters and the phoneme
// symbols; and the substitution table for a few words the dictionary lacks.

#include <string>
#include <string_view>

namespace pronola {

// "DICT\" + first letter + "\" + second letter + ".DAT", or "DICT\" + letter + ".DAT" for a
// one-letter word.
std::string DictionaryFileName(std::string_view word);

// True when a dictionary line is the entry of the word: its first characters are the word.
bool LineMatches(std::string_view line, std::string_view word);

// The phoneme text of an entry line: everything after the word and the two separators.
std::string PhonemeText(std::string_view entry_line, std::string_view word);

// The replacement text for a word that is a key of the substitution table, or "".
std::string FindSubstitution(std::string_view word);

}  // namespace pronola
