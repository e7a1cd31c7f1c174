#pragma once
// Field scrambling of the new phone list: a group's key, and the texts of the entries of
// a group with a key, are stored combined with a key character, the character's position
// and a fixed mask. The same operation turns the stored form back into the plain one.

#include <cstdint>
#include <string>
#include <string_view>

namespace phoneconv {

class PhoneList;

// The key with which every group's key is scrambled in the file.
inline constexpr std::string_view FixedKey = "KeLpWoBiX";
// Mixed into every scrambled character. Files are read correctly only with the value
// they were written with.
inline constexpr uint8_t ScrambleMask = 0x5A;

// Text with character i (from 1) combined with key character (i mod L) + 1, with i and
// with ScrambleMask; an empty key leaves the text as it is. Its own inverse.
std::string Scramble(std::string_view key, std::string_view text);

// Scrambles the name and the present texts of every entry of the list in place; empty
// slots and anything that is not an entry are passed over. Nothing for no list.
void ScrambleEntries(PhoneList* list, std::string_view key);

}  // namespace phoneconv
