/*
 * Moves phone entries, groups and lists between memory and a stream, each Load taking its fields
 * in the order in which the matching Store writes them. A group turns its own key plain first,
 * then takes its nested list from the stream, checks the items and applies the key to their texts.
 * Loading and storing use the same scramble call, so applying it twice with one key must give back
 * the original text. The lists keep their order through Compare, which looks only at names.
 */
#include "phoneconv/phone_records.h"

#include <algorithm>

#include "phoneconv/scramble.h"

namespace phoneconv {

using platform::BufStream;
using platform::StreamStatus;

OptionalText MakeOptionalText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::unique_ptr<PhoneEntry> PhoneEntry::Load(BufStream& stream) {
  auto entry = std::make_unique<PhoneEntry>();
  entry->Text1 = stream.ReadOptionalText();
  entry->Name = stream.ReadText(kNameCapacity);
  entry->Text2 = stream.ReadOptionalText();
  entry->Text3 = stream.ReadOptionalText();
  return entry;
}

void PhoneEntry::Store(BufStream& stream) const {
  stream.WriteOptionalText(Text1);
  stream.WriteText(Name);
  stream.WriteOptionalText(Text2);
  stream.WriteOptionalText(Text3);
}

PhoneGroup::PhoneGroup(std::string_view key, std::string_view name, std::string_view text2, std::string_view text3)
    : Name(name.substr(0, kNameCapacity)),
      Text2(MakeOptionalText(text2)),
      Text3(MakeOptionalText(text3)),
      GroupKey(key.substr(0, kGroupKeyCapacity)) {}

// Defined here, where PhoneList is a complete type, because the unique_ptr in Entries needs that
// to delete it.
PhoneGroup::~PhoneGroup() = default;

std::unique_ptr<PhoneGroup> PhoneGroup::Load(BufStream& stream) {
  auto group = std::make_unique<PhoneGroup>();
  group->Name = stream.ReadText(kNameCapacity);
  group->Text2 = stream.ReadOptionalText();
  group->Text3 = stream.ReadOptionalText();
  // The key must be plain before ScrambleEntries uses it below.
  group->GroupKey = Scramble(FixedKey, stream.ReadText(kGroupKeyCapacity));
  std::unique_ptr<platform::Streamable> entries = stream.Get();
  if (entries != nullptr) {
    auto* list = dynamic_cast<PhoneList*>(entries.get());
    // A group holds a list of entries and nothing else; what is not one is never
    // unscrambled, and the data is refused.
    if (list == nullptr || !HoldsOnly<PhoneEntry>(*list, true)) {
      stream.Error(StreamStatus::kReadError, 0);
      // The refused object is still owned by the local pointer and freed here; the group goes back
      // without entries, and the stream's status tells of the failure.
      return group;
    }
    // Ownership passes to Entries under the list's own type; without the release, two pointers
    // would delete the same object.
    entries.release();
    group->Entries.reset(list);
  }
  ScrambleEntries(group->Entries.get(), group->GroupKey);
  return group;
}

void PhoneGroup::Store(BufStream& stream) const {
  stream.WriteText(Name);
  stream.WriteOptionalText(Text2);
  stream.WriteOptionalText(Text3);
  stream.WriteText(Scramble(FixedKey, GroupKey));
  // The entries are scrambled for the write and turned back at once, so that memory
  // holds plain texts again.
  ScrambleEntries(Entries.get(), GroupKey);
  stream.Put(Entries.get());
  ScrambleEntries(Entries.get(), GroupKey);
}

PhoneList::PhoneList(int limit, int delta) : SortedCollection(limit, delta) { set_duplicates(true); }

std::string_view RecordName(const platform::Streamable* item) {
  if (const auto* entry = dynamic_cast<const PhoneEntry*>(item)) return entry->Name;
  if (const auto* group = dynamic_cast<const PhoneGroup*>(item)) return group->Name;
  return {};
}

int PhoneList::Compare(const platform::Streamable* a, const platform::Streamable* b) const {
  const std::string_view name_a = RecordName(a);
  const std::string_view name_b = RecordName(b);
  const size_t common = std::min(name_a.size(), name_b.size());
  // "Ann" and "Anna" agree over the common 3 bytes, so the length decides and "Ann" comes first.
  // Case counts: "Z" (90) stands before "a" (97).
  for (size_t i = 0; i < common; ++i) {
    const auto byte_a = static_cast<uint8_t>(name_a[i]);
    const auto byte_b = static_cast<uint8_t>(name_b[i]);
    if (byte_a != byte_b) return byte_a < byte_b ? -1 : 1;
  }
  if (name_a.size() == name_b.size()) return 0;
  return name_a.size() < name_b.size() ? -1 : 1;
}

std::unique_ptr<PhoneList> PhoneList::Load(BufStream& stream) {
  std::unique_ptr<PhoneList> list(new PhoneList());
  list->LoadItems(stream);
  // A phone list always takes equal names, whatever its file said; so a file whose
  // root list is whole but for that last byte has lost nothing.
  const bool last_byte_missing = stream.status() == StreamStatus::kOk && stream.AtEnd() && stream.nesting() == 1;
  // A nested list gets no such allowance: its byte is read even at the end of the data. The value
  // itself is dropped.
  if (!last_byte_missing) stream.ReadByte();
  // The private constructor used here leaves duplicates unset, unlike the public one.
  list->set_duplicates(true);
  return list;
}

void PhoneList::Store(BufStream& stream) const { StoreSorted(stream); }

void RegisterPhoneTypes(platform::StreamRegistry& registry) {
  registry.Register<PhoneEntry>(kPhoneEntryType);
  registry.Register<PhoneGroup>(kPhoneGroupType);
  registry.Register<PhoneList>(kPhoneListType);
}

}  // namespace phoneconv
