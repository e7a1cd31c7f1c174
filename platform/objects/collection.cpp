/*
 * Keeps an owned list of stored objects under a logical limit, finds sorted places by bisection,
 * and moves the list to and from a stream. Insertions go through AtInsert, which applies the
 * limit, while loading checks the stored header and then appends directly. Fullness is judged by
 * limit_, not by the vector's capacity.
 */
#include "platform/objects/collection.h"

#include <algorithm>

#include "platform/objects/buf_stream.h"
#include "platform/objects/console_runtime.h"

namespace platform {

Collection::Collection(int limit, int delta)
    : delta_(static_cast<int16_t>(std::clamp(delta, 0, static_cast<int>(kMaxCollectionSize)))) {
  SetLimit(limit);
}

Streamable* Collection::At(int index) const {
  if (index < 0 || index >= count()) throw FatalRuntimeError(FatalErrorNumber::kCollectionIndexError);
  return items_[static_cast<size_t>(index)].get();
}

bool Collection::AtInsert(int index, std::unique_ptr<Streamable>& item) {
  if (index < 0 || index > count()) throw FatalRuntimeError(FatalErrorNumber::kCollectionIndexError);
  // With limit 10 and delta 5 a full list grows to 15; with delta 0 the limit stays and the
  // insertion is refused.
  if (count() == limit_) SetLimit(limit_ + delta_);
  // Full and unable to grow: the item stays with the caller.
  if (count() == limit_) return false;
  items_.insert(items_.begin() + index, std::move(item));
  return true;
}

void Collection::SetLimit(int limit) {
  // The lower bound is the count, so no item is dropped: asking for 3 with 5 items gives 5.
  limit_ = static_cast<int16_t>(std::clamp(limit, static_cast<int>(count()), static_cast<int>(kMaxCollectionSize)));
  items_.reserve(static_cast<size_t>(limit_));
}

std::unique_ptr<Collection> Collection::Load(BufStream& stream) {
  std::unique_ptr<Collection> collection(new Collection());
  collection->LoadItems(stream);
  return collection;
}

void Collection::Store(BufStream& stream) const { StoreItems(stream); }

void Collection::LoadItems(BufStream& stream) {
  const int16_t count = stream.ReadInt16();
  const int16_t limit = stream.ReadInt16();
  const int16_t delta = stream.ReadInt16();
  if (stream.status() != StreamStatus::kOk) return;
  // Such a list cannot be held; nothing of it is taken.
  if (count < 0 || count > limit || limit > kMaxCollectionSize) {
    stream.Error(StreamStatus::kReadError, 0);
    return;
  }
  delta_ = delta;
  SetLimit(limit);
  // Items past the end of the data read as empty slots.
  for (int i = 0; i < count; ++i) items_.push_back(stream.Get());
}

void Collection::StoreItems(BufStream& stream) const {
  stream.WriteInt16(count());
  stream.WriteInt16(limit_);
  stream.WriteInt16(delta_);
  for (const auto& item : items_) stream.Put(item.get());
}

// For 20 in 10, 20, 20, 30 with duplicates, middle 1 matches and high becomes 0; middle 0 is less,
// so low ends at 1, the first 20. Without duplicates, low = middle ends the loop at the match. An
// absent key larger than every item gives count.
bool SortedCollection::Search(const Streamable* key, int& index) const {
  int low = 0;
  int high = count() - 1;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = Compare(At(middle), key);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        found = true;
        // With duplicates the search goes on to the left, to the first equal item.
        if (!duplicates_) low = middle;
      }
    }
  }
  index = low;
  return found;
}

bool SortedCollection::Insert(std::unique_ptr<Streamable>& item) {
  int index = 0;
  // Search must stand first: it sets index even when duplicates are allowed.
  if (Search(item.get(), index) && !duplicates_) return false;
  return AtInsert(index, item);
}

void SortedCollection::LoadSorted(BufStream& stream) {
  LoadItems(stream);
  // After a failed load this reads 0, so duplicates are off.
  duplicates_ = stream.ReadByte() != 0;
}

void SortedCollection::StoreSorted(BufStream& stream) const {
  StoreItems(stream);
  stream.WriteByte(duplicates_ ? 1 : 0);
}

void RegisterCollectionTypes(StreamRegistry& registry) { registry.Register<Collection>(kCollectionTypeNumber); }

}  // namespace platform
