/*
 * XORs each character with a key character, its position and a mask; applying the same key twice
 * restores the text, so each ScrambleEntries call switches a list between its two forms.
 */
#include "phoneconv/scramble.h"

#include "phoneconv/phone_records.h"

namespace phoneconv {

std::string Scramble(std::string_view key, std::string_view text) {
  std::string result(text);
  const size_t key_length = key.size();
  if (key_length == 0) return result;
  for (size_t i = 1; i <= result.size(); ++i) {
    // The key is used from its second character on: position i takes character
    // (i mod L) + 1, counted from 1.
    const uint8_t key_char = static_cast<uint8_t>(key[i % key_length]);
    // Only the low 8 bits count: position 256 mixes in 0.
    const uint8_t position = static_cast<uint8_t>(i);
    // With key "AB", a first character 'C' gives 0x43 ^ 0x42 ^ 0x01 ^ 0x5A = 0x5A.
    result[i - 1] = static_cast<char>(static_cast<uint8_t>(result[i - 1]) ^ key_char ^ position ^ ScrambleMask);
  }
  return result;
}

void ScrambleEntries(PhoneList* list, std::string_view key) {
  if (list == nullptr) return;
  list->ForEach([key](platform::Streamable* item) {
    auto* entry = dynamic_cast<PhoneEntry*>(item);
    if (entry == nullptr) return;
    entry->Name = Scramble(key, entry->Name);
    for (OptionalText* text : {&entry->Text1, &entry->Text2, &entry->Text3}) {
      if (*text) **text = Scramble(key, **text);
    }
  });
}

}  // namespace phoneconv
