/*
 * Checks the growing list of owned objects, its sorted variant, and the way both are stored in a
 * stream. Items are handed over through a unique_ptr variable, which an insertion empties on
 * success and leaves filled on refusal. The stream tests write raw 16-bit words by hand, so the
 * layout on the disk is fixed by the test and not merely by a round trip. Damaged data yields an
 * object all the same, so the stream's status has to be looked at as well as the result.
 */
#include "platform/objects/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/objects/buf_stream.h"
#include "platform/objects/console_runtime.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using test_support::TempFolder;

// A stored number, and a sorted collection of them.
struct Number : Streamable {
  explicit Number(int16_t v = 0, int16_t t = 0) : value(v), tag(t) {}
  int16_t value = 0;
  int16_t tag = 0;  // tells equal values apart
  static std::unique_ptr<Number> Load(BufStream& s) {
    auto n = std::make_unique<Number>();
    n->value = s.ReadInt16();
    return n;
  }
  // The tag is not stored, so a loaded number has tag 0.
  void Store(BufStream& s) const { s.WriteInt16(value); }
};

struct Numbers : SortedCollection {
  Numbers(int limit, int delta) : SortedCollection(limit, delta) {}
  // The casts are unchecked and both items are read at once: a Numbers list may hold only Number
  // objects and no empty slots.
  int Compare(const Streamable* a, const Streamable* b) const override {
    const int x = static_cast<const Number*>(a)->value;
    const int y = static_cast<const Number*>(b)->value;
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  static std::unique_ptr<Numbers> Load(BufStream& s) {
    // Limit and delta start at 0 because LoadSorted takes the real ones from the stream.
    auto n = std::make_unique<Numbers>(0, 0);
    n->LoadSorted(s);
    return n;
  }
  void Store(BufStream& s) const { StoreSorted(s); }
};

constexpr uint16_t kNumberType = 900;
constexpr uint16_t kNumbersType = 901;

StreamRegistry Registry() {
  StreamRegistry r;
  RegisterCollectionTypes(r);
  r.Register<Number>(kNumberType);
  r.Register<Numbers>(kNumbersType);
  return r;
}

std::unique_ptr<Streamable> Item(int16_t value, int16_t tag = 0) { return std::make_unique<Number>(value, tag); }

// value.tag of every item, in order.
std::string Contents(const Collection& c) {
  // An empty slot shows as a dash and a tag of 0 is left out, so 3 with tag 1 reads 3.1.
  std::string out;
  c.ForEach([&](const Streamable* item) {
    if (!out.empty()) out += ' ';
    if (item == nullptr) {
      out += "-";
      return;
    }
    const auto* n = static_cast<const Number*>(item);
    out += std::to_string(n->value);
    if (n->tag != 0) out += "." + std::to_string(n->tag);
  });
  return out;
}

using test_support::Le16;

TEST(CollectionTest, GrowsByDeltaWhenFull) {
  // The third item finds the limit of 2 used up, and the limit grows by the delta to 2 + 3 = 5.
  Collection c(2, 3);
  for (int i = 0; i < 3; ++i) {
    auto item = Item(static_cast<int16_t>(i));
    ASSERT_TRUE(c.AtInsert(c.count(), item));
  }
  EXPECT_EQ(c.count(), 3);
  EXPECT_EQ(c.limit(), 5);
  EXPECT_EQ(Contents(c), "0 1 2");
}

TEST(CollectionTest, AFullCollectionThatCannotGrowKeepsTheItemWithTheCaller) {
  // A delta of 0 forbids growth, so the list is full for good after one item.
  Collection c(1, 0);
  auto first = Item(1);
  ASSERT_TRUE(c.AtInsert(0, first));
  auto second = Item(2);
  EXPECT_FALSE(c.AtInsert(0, second));
  // The refused item still belongs to the caller, who may use it elsewhere or let it go.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Contents(c), "1");
}

TEST(CollectionTest, NoCollectionHoldsMoreThan16380Items) {
  // The wish for 20000 is cut to the maximum without an error, and the delta of 10 cannot lift the
  // list beyond it later.
  Collection c(20000, 10);
  EXPECT_EQ(c.limit(), kMaxCollectionSize);
  for (int i = 0; i < kMaxCollectionSize; ++i) {
    auto item = Item(0);
    ASSERT_TRUE(c.AtInsert(c.count(), item));
  }
  auto one_more = Item(0);
  EXPECT_FALSE(c.AtInsert(c.count(), one_more));
  EXPECT_EQ(c.count(), kMaxCollectionSize);
}

TEST(CollectionTest, AnIndexOutsideTheItemsIsTheCollectionIndexError) {
  Collection c(4, 4);
  auto item = Item(1);
  ASSERT_TRUE(c.AtInsert(0, item));
  EXPECT_NE(c.At(0), nullptr);
  // Index 1 lies within the limit of 4 but past the single item: the count is the bound, not the
  // room.
  for (int index : {-1, 1}) {
    try {
      c.At(index);
      ADD_FAILURE() << index;
    } catch (const FatalRuntimeError& e) {
      EXPECT_EQ(e.number(), 213);
    }
  }
}

TEST(SortedCollectionTest, InsertionKeepsOrderAndPutsAnItemBeforeItsEquals) {
  Numbers n(2, 2);
  n.set_duplicates(true);
  // The three items of value 3 arrive with tags 1, 2 and 3. Each goes in front of its equals, so
  // they end up in reverse order of arrival.
  for (auto [value, tag] : std::vector<std::pair<int16_t, int16_t>>{{5, 0}, {1, 0}, {3, 1}, {9, 0}, {3, 2}, {3, 3}, {-4, 0}}) {
    auto item = Item(value, tag);
    ASSERT_TRUE(n.Insert(item));
  }
  EXPECT_EQ(Contents(n), "-4 1 3.3 3.2 3.1 5 9");
  int index = -1;
  Number key(3);
  EXPECT_TRUE(n.Search(&key, index));
  // Search gives the first of the equal items. For the missing 4 it returns false and sets the
  // index to 5, the place of the 5, where a 4 would have to go.
  EXPECT_EQ(index, 2);
  Number missing(4);
  EXPECT_FALSE(n.Search(&missing, index));
  EXPECT_EQ(index, 5);
}

TEST(SortedCollectionTest, WithoutDuplicatesAnEqualItemIsRefused) {
  Numbers n(4, 4);
  auto a = Item(3, 1);
  auto b = Item(3, 2);
  ASSERT_TRUE(n.Insert(a));
  EXPECT_FALSE(n.Insert(b));
  // As with a full list, the refused item stays with the caller.
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(Contents(n), "3.1");
}

TEST(SortedCollectionTest, StoredLayoutIsCountLimitDeltaItemsThenDuplicatesByte) {
  TempFolder dir;
  const StreamRegistry r = Registry();
  Numbers n(3, 7);
  n.set_duplicates(true);
  for (int16_t v : {2, 1}) {
    auto item = Item(v);
    ASSERT_TRUE(n.Insert(item));
  }
  {
    BufStream s(r, dir / "N.DAT", StreamMode::kCreate);
    s.Put(&n);
  }
  // The items went in as 2 and 1 but are stored in sorted order, each with its type number in
  // front. The sorted variant adds one byte at the end for its duplicates setting.
  const std::string expected = Le16(kNumbersType) + Le16(2) + Le16(3) + Le16(7) + Le16(kNumberType) + Le16(1) +
                               Le16(kNumberType) + Le16(2) + "\x01";
  EXPECT_EQ(dir.ReadFile("N.DAT"), expected);

  BufStream s(r, dir / "N.DAT", StreamMode::kOpenRead);
  auto loaded = s.Get();
  auto* back = dynamic_cast<Numbers*>(loaded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(s.status(), StreamStatus::kOk);
  EXPECT_EQ(Contents(*back), "1 2");
  EXPECT_EQ(back->limit(), 3);
  EXPECT_EQ(back->delta(), 7);
  EXPECT_TRUE(back->duplicates());
}

TEST(CollectionTest, EmptySlotsAreStoredAsTypeNumberZero) {
  TempFolder dir;
  const StreamRegistry r = Registry();
  // The empty slot in the middle takes one word, the type number 0, with no data behind it. It
  // counts as one of the three items.
  const std::string bytes = Le16(kCollectionTypeNumber) + Le16(3) + Le16(4) + Le16(1) + Le16(kNumberType) + Le16(7) +
                            Le16(0) + Le16(kNumberType) + Le16(8);
  dir.WriteFile("C.DAT", bytes);
  {
    BufStream s(r, dir / "C.DAT", StreamMode::kOpenRead);
    auto loaded = s.Get();
    auto* c = dynamic_cast<Collection*>(loaded.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Contents(*c), "7 - 8");
    BufStream out(r, dir / "D.DAT", StreamMode::kCreate);
    out.Put(c);
  }
  EXPECT_EQ(dir.ReadFile("D.DAT"), bytes);
}

struct DamagedCase {
  const char* what;
  int count;
  int limit;
};

// A list that the data model cannot hold is refused before any item is read.
TEST(CollectionTest, CountsBeyondTheLimitsPutTheStreamInItsReadError) {
  const std::vector<DamagedCase> cases = {
      {"count above limit", 3, 2},
      {"negative count", -1, 5},
      {"limit above 16380", 1, 16381},
      {"negative limit", 0, -1},
  };
  TempFolder dir;
  const StreamRegistry r = Registry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One whole item follows the header in each case, so a reader that trusted the count would
    // find something to load and leave a count other than 0.
    dir.WriteFile("D.DAT", Le16(kCollectionTypeNumber) + Le16(c.count) + Le16(c.limit) + Le16(1) +
                               Le16(kNumberType) + Le16(1));
    BufStream s(r, dir / "D.DAT", StreamMode::kOpenRead);
    auto loaded = s.Get();
    EXPECT_EQ(s.status(), StreamStatus::kReadError);
    // The collection object itself is handed out, only empty.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<Collection*>(loaded.get())->count(), 0);
  }
}

TEST(CollectionTest, AListThatBreaksOffReadsItsMissingItemsAsEmptySlots) {
  TempFolder dir;
  const StreamRegistry r = Registry();
  // The first item is whole. The second has its type number but no value, so it loads as 0. For
  // the third the stream is already in its error state and gives an empty slot, hence 5 0 -.
  dir.WriteFile("B.DAT", Le16(kCollectionTypeNumber) + Le16(3) + Le16(3) + Le16(1) + Le16(kNumberType) + Le16(5) +
                             Le16(kNumberType));
  BufStream s(r, dir / "B.DAT", StreamMode::kOpenRead);
  auto loaded = s.Get();
  EXPECT_EQ(s.status(), StreamStatus::kReadError);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Contents(*static_cast<Collection*>(loaded.get())), "5 0 -");
}

// Collections inside collections, `depth` of them.
std::string NestedCollections(int depth) {
  std::string outer;
  // Each outer level has count 1, limit 1 and delta 0, and its single item is the next level. The
  // innermost is empty, so a depth of 1 skips the loop.
  for (int i = 1; i < depth; ++i) outer += Le16(kCollectionTypeNumber) + Le16(1) + Le16(1) + Le16(0);
  return outer + Le16(kCollectionTypeNumber) + Le16(0) + Le16(0) + Le16(0);
}

// Objects inside objects deeper than the reader allows are damaged data, at any depth:
// the read stops at the limit and never exhausts the stack.
TEST(CollectionTest, ObjectsNestedBeyondTheLimitPutTheStreamInItsReadError) {
  struct NestingCase {
    int depth;
    int limit;  // 0: the stream's default
    StreamStatus status;
  };
  const int deepest = BufStream::kDefaultNestingLimit;
  // The outermost object counts as level 1: depth 2 passes a limit of 2 and depth 3 does not. The
  // depth of 100000 would need as many nested loads if nothing stopped it.
  const NestingCase cases[] = {
      {deepest, 0, StreamStatus::kOk},
      {deepest + 1, 0, StreamStatus::kReadError},
      {100000, 0, StreamStatus::kReadError},
      {2, 2, StreamStatus::kOk},
      {3, 2, StreamStatus::kReadError},
      {1, 1, StreamStatus::kOk},
  };
  TempFolder dir;
  const StreamRegistry r = Registry();
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.depth);
    dir.WriteFile("N.DAT", NestedCollections(c.depth));
    BufStream s(r, dir / "N.DAT", StreamMode::kOpenRead);
    if (c.limit > 0) s.set_nesting_limit(c.limit);
    // Even when the nesting is too deep the outer object comes back; only the status tells of the
    // damage.
    EXPECT_NE(s.Get(), nullptr);
    EXPECT_EQ(s.status(), c.status);
    // The level counter must be back at 0 after a failure too, or later reads would start with
    // part of the limit used up.
    EXPECT_EQ(s.nesting(), 0);
  }
}

}  // namespace
}  // namespace platform
