#pragma once
// Collections of stored objects, which own their items, and sorted collections, which
// keep them in the order of a comparison and find places by bisection.
//
// Stored layout of a collection: Count, Limit, Delta (signed 16-bit each), then Count
// stored objects, the items in order (an empty slot as type number 0). A sorted
// collection adds its duplicates flag as one byte (1 or 0).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/objects/streamable.h"

namespace platform {

class BufStream;
class StreamRegistry;

// The most items a collection can hold.
inline constexpr int16_t kMaxCollectionSize = 16380;

// The type number of the platform's own collection type.
inline constexpr uint16_t kCollectionTypeNumber = 50;

class Collection : public Streamable {
 public:
  // An empty collection with room for `limit` items that grows by `delta` places when
  // an insertion finds it full.
  Collection(int limit, int delta);

  // The number of items, the capacity and the growth step.
  int16_t count() const { return static_cast<int16_t>(items_.size()); }
  int16_t limit() const { return limit_; }
  int16_t delta() const { return delta_; }

  // The item at `index` (from 0); nullptr for an empty slot. An index outside the items
  // is the fatal collection index error.
  Streamable* At(int index) const;
  // Puts an item in at `index` (0 to count), growing by `delta` when full. Returns false
  // and leaves `item` with the caller when the collection is full and cannot grow.
  bool AtInsert(int index, std::unique_ptr<Streamable>& item);
  // Sets the capacity, kept between count and kMaxCollectionSize.
  void SetLimit(int limit);

  // Calls `visit(item)` for every item in order, empty slots (nullptr) included.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& item : items_) visit(item.get());
  }

  // The registered load and store of the platform's own collection type.
  static std::unique_ptr<Collection> Load(BufStream& stream);
  void Store(BufStream& stream) const;

 protected:
  Collection() = default;
  // Reads Count, Limit, Delta and the items into this empty collection. A Count below 0
  // or above Limit, or a Limit above kMaxCollectionSize, cannot be held: the stream is
  // put into its kReadError state and no item is read.
  void LoadItems(BufStream& stream);
  // Writes Count, Limit, Delta and the items.
  void StoreItems(BufStream& stream) const;

 private:
  std::vector<std::unique_ptr<Streamable>> items_;
  int16_t limit_ = 0;
  int16_t delta_ = 0;
};

class SortedCollection : public Collection {
 public:
  // Orders two items (either may be an empty slot, nullptr): -1, 0 or 1.
  virtual int Compare(const Streamable* a, const Streamable* b) const = 0;

  // Bisection search for `key`: true when an equal item is found. `index` is where the
  // key belongs: with duplicates, the first item that is not less than it.
  bool Search(const Streamable* key, int& index) const;
  // Puts an item in at its sorted place (before every equal item when duplicates are
  // allowed). Returns false and leaves `item` with the caller when it does not go in: an
  // equal item stands there and duplicates are not allowed, or the collection is full.
  bool Insert(std::unique_ptr<Streamable>& item);

  // Whether equal items may stand together.
  bool duplicates() const { return duplicates_; }
  // Allows or forbids equal items for later insertions.
  void set_duplicates(bool duplicates) { duplicates_ = duplicates; }

 protected:
  SortedCollection() = default;
  SortedCollection(int limit, int delta) : Collection(limit, delta) {}
  // The collection's items, then the duplicates byte.
  void LoadSorted(BufStream& stream);
  void StoreSorted(BufStream& stream) const;

 private:
  bool duplicates_ = false;
};

// Registers the platform's own collection types.
void RegisterCollectionTypes(StreamRegistry& registry);

}  // namespace platform
