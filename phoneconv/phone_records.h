#pragma once
// The records of the file manager's phone lists and how they are stored. The old list
// "QV.PHO" is a PhoneList of PhoneEntry items; the new list "QV.PHN" is a PhoneList of
// PhoneGroup items, each holding its own PhoneList of entries.
//
// Stored layout (little-endian; short and optional texts as in buf_stream.h):
//   PhoneEntry data: Text1 (optional), Name (short text, at most 30), Text2, Text3
//     (optional); inside a group with a key, all four are scrambled with that key.
//   PhoneGroup data: Name (short text, at most 30), Text2, Text3 (optional), GroupKey
//     (short text, at most 15, scrambled with FixedKey), Entries (a stored object:
//     type number 0 for none, else a PhoneList of PhoneEntry items).
//   PhoneList data: Count, Limit, Delta (signed 16-bit), Count stored objects, then the
//     duplicates byte (written as 1).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/objects/buf_stream.h"
#include "platform/objects/collection.h"

namespace phoneconv {

inline constexpr uint16_t kPhoneEntryType = 7330;
inline constexpr uint16_t kPhoneGroupType = 8330;
inline constexpr uint16_t kPhoneListType = 5331;

inline constexpr size_t kNameCapacity = 30;
inline constexpr size_t kGroupKeyCapacity = 15;

// A text held apart from its record: absent and empty are the same state.
using OptionalText = std::optional<std::string>;
// The optional text of a text: absent for an empty one.
OptionalText MakeOptionalText(std::string_view text);

class PhoneList;

// One phone-list entry.
class PhoneEntry : public platform::Streamable {
 public:
  ~PhoneEntry() override = default;

  static std::unique_ptr<PhoneEntry> Load(platform::BufStream& stream);
  void Store(platform::BufStream& stream) const;

  std::string Name;  // the sort key of its list
  OptionalText Text2;
  OptionalText Text3;
  OptionalText Text1;  // first of the texts in the stream
};

// A named group of entries.
class PhoneGroup : public platform::Streamable {
 public:
  PhoneGroup() = default;
  // A group with that key (cut to 15), name (cut to 30) and texts, and no entries.
  PhoneGroup(std::string_view key, std::string_view name, std::string_view text2, std::string_view text3);
  ~PhoneGroup() override;

  static std::unique_ptr<PhoneGroup> Load(platform::BufStream& stream);
  // Writes the group with its key and, when the key is not empty, its entries' texts
  // scrambled; in memory they stay plain.
  void Store(platform::BufStream& stream) const;

  std::string Name;  // the sort key of its list
  OptionalText Text2;
  OptionalText Text3;
  std::string GroupKey;  // plain in memory
  std::unique_ptr<PhoneList> Entries;  // none, or a list of PhoneEntry items
};

// A sorted list of entries or groups, ordered by name, equal names allowed.
class PhoneList : public platform::SortedCollection {
 public:
  PhoneList(int limit, int delta);

  // Orders by Name, byte by byte as unsigned values; a name that is the start of the
  // other comes first. An empty slot, or an item that is no record, has the empty name.
  int Compare(const platform::Streamable* a, const platform::Streamable* b) const override;

  static std::unique_ptr<PhoneList> Load(platform::BufStream& stream);
  void Store(platform::BufStream& stream) const;

 private:
  PhoneList() = default;
};

// The Name of an entry or a group; "" for an empty slot or anything else.
std::string_view RecordName(const platform::Streamable* item);

// True when every item of the list is a T (and, unless `empty_slots_allowed`, present).
template <class T>
bool HoldsOnly(const PhoneList& list, bool empty_slots_allowed) {
  bool holds = true;
  list.ForEach([&](const platform::Streamable* item) {
    if (item == nullptr ? !empty_slots_allowed : dynamic_cast<const T*>(item) == nullptr) holds = false;
  });
  return holds;
}

// Registers PhoneEntry, PhoneGroup and PhoneList under their type numbers.
void RegisterPhoneTypes(platform::StreamRegistry& registry);

}  // namespace phoneconv
