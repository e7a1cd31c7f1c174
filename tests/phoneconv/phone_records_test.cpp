/*
 * Checks how phone entries, groups and lists are stored, read back, ordered and limited. Stored
 * writes one object through a stream and returns the file's bytes; Loaded goes the other way, from
 * bytes to an object and the stream's status. Both streams use the registry that the fixture's
 * constructor fills, so the types are known before a stream is opened. The expected bytes come
 * from the builders in list_bytes.h, which write the layout and the scrambling out separately, so
 * a mistake in the records is not repeated in the expectation.
 */
#include "phoneconv/phone_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_bytes.h"
#include "phoneconv/scramble.h"
#include "support/temp_folder.h"

namespace phoneconv {
namespace {

using namespace phoneconv_test;
using platform::BufStream;
using platform::StreamMode;
using platform::StreamStatus;

class PhoneRecordsTest : public ::testing::Test {
 protected:
  PhoneRecordsTest() {
    platform::RegisterCollectionTypes(registry_);
    RegisterPhoneTypes(registry_);
  }

  // The bytes of one stored object.
  Bytes Stored(const platform::Streamable* object) {
    {
      // The stream lives in its own block, so it is closed and destroyed before the file is read
      // back. The status is taken after Close, so an error met while closing counts as well.
      BufStream s(registry_, dir_ / "OUT.DAT", StreamMode::kCreate);
      s.Put(object);
      s.Close();
      EXPECT_EQ(s.status(), StreamStatus::kOk);
    }
    return dir_.ReadFile("OUT.DAT");
  }

  // The object stored in `bytes`, and the stream's status after reading it.
  std::unique_ptr<platform::Streamable> Loaded(const Bytes& bytes, StreamStatus* status = nullptr) {
    dir_.WriteFile("IN.DAT", bytes);
    BufStream s(registry_, dir_ / "IN.DAT", StreamMode::kOpenRead);
    auto object = s.Get();
    // Callers that look just at the object leave the status out; the object may be checked with
    // dynamic_cast, which gives null for a missing object or another type.
    if (status != nullptr) *status = s.status();
    return object;
  }

  platform::StreamRegistry registry_;
  test_support::TempFolder dir_;
};

// Returns the base pointer type because the tests hand Insert a variable of just that type. The
// name comes first here, although Text1 comes first in the file.
std::unique_ptr<platform::Streamable> MakeEntry(std::string name, std::string text1 = {}, std::string text2 = {},
                                                std::string text3 = {}) {
  auto e = std::make_unique<PhoneEntry>();
  e->Name = std::move(name);
  e->Text1 = MakeOptionalText(text1);
  e->Text2 = MakeOptionalText(text2);
  e->Text3 = MakeOptionalText(text3);
  return e;
}

std::vector<std::string> Names(const PhoneList& list) {
  std::vector<std::string> names;
  list.ForEach([&](const platform::Streamable* item) { names.emplace_back(RecordName(item)); });
  return names;
}

TEST_F(PhoneRecordsTest, AnEntryWithoutTextsIsAZeroByteItsNameAndTwoZeroBytes) {
  const auto entry = MakeEntry("Bob");
  // The length 7 is given because the literal holds zeros, which would otherwise end it: 00 for
  // Text1, 03 and "Bob", then 00 and 00. The literal is split after \x03 because the B would be
  // read as a further hex digit.
  EXPECT_EQ(Stored(entry.get()), Le16(7330) + std::string("\x00\x03" "Bob\x00\x00", 7));
}

TEST_F(PhoneRecordsTest, AnEntryStoresText1NameText2Text3) {
  // Four different texts, so that two fields swapped in storing or in loading would show.
  const auto entry = MakeEntry("Name", "one", "two", "three");
  EXPECT_EQ(Stored(entry.get()), EntryBytes({"Name", "one", "two", "three"}));
  const auto back = Loaded(EntryBytes({"Name", "one", "two", "three"}));
  const auto* e = dynamic_cast<const PhoneEntry*>(back.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Name, "Name");
  EXPECT_EQ(e->Text1, "one");
  EXPECT_EQ(e->Text2, "two");
  EXPECT_EQ(e->Text3, "three");
}

TEST_F(PhoneRecordsTest, CreatingAGroupCutsItsFieldsAndDropsEmptyTexts) {
  // The constructor shortens what is too long: a key of 20 becomes 15 characters, a name of 40
  // becomes 30. Loading is stricter and refuses a name of 31 or a key of 16.
  const PhoneGroup g(std::string(20, 'k'), std::string(40, 'n'), "", "t3");
  EXPECT_EQ(g.GroupKey, std::string(15, 'k'));
  EXPECT_EQ(g.Name, std::string(30, 'n'));
  EXPECT_FALSE(g.Text2.has_value());
  EXPECT_EQ(g.Text3, "t3");
  EXPECT_EQ(g.Entries, nullptr);
}

TEST_F(PhoneRecordsTest, AGroupWithoutKeyStoresItsEntriesPlainAndItsKeyAsOneZeroByte) {
  PhoneGroup g("", "Friends", "", "");
  g.Entries = std::make_unique<PhoneList>(10, 10);
  auto e = MakeEntry("Ann", "", "555");
  ASSERT_TRUE(g.Entries->Insert(e));
  // The three zero bytes are the lengths of Text2, Text3 and the key. The list's limit and step,
  // 10 and 10, follow in its own header.
  EXPECT_EQ(Stored(&g), Le16(8330) + Text("Friends") + std::string("\x00\x00\x00", 3) +
                            EntryListBytes({{"Ann", "", "555", ""}}, 10, 10));
}

TEST_F(PhoneRecordsTest, AKeyedGroupIsStoredScrambledAndReadBackPlain) {
  // Two scramblings are at work: the entries use the group's key, and that key is stored under the
  // fixed key. The byte 81h in a name checks that characters from 80h come through unchanged.
  const std::vector<Entry> entries = {{"Ann", "a1", "", "a3"}, {"Bob\x81", "", "b2", ""}};
  PhoneGroup g("Secret", "Work", "second", "third");
  g.Entries = std::make_unique<PhoneList>(5, 2);
  for (const auto& e : entries) {
    auto item = MakeEntry(e.name, e.text1, e.text2, e.text3);
    ASSERT_TRUE(g.Entries->Insert(item));
  }
  const Bytes expected = GroupBytes("Work", "second", "third", "Secret", EntryListBytes(entries, 5, 2, "Secret"));
  EXPECT_EQ(Stored(&g), expected);
  // Memory holds the plain texts again after the store.
  EXPECT_EQ(g.GroupKey, "Secret");
  EXPECT_EQ(Names(*g.Entries), (std::vector<std::string>{"Ann", "Bob\x81"}));

  // Starts as an error, so the check below fails if the status is not filled in.
  StreamStatus status = StreamStatus::kError;
  const auto back = Loaded(expected, &status);
  EXPECT_EQ(status, StreamStatus::kOk);
  const auto* group = dynamic_cast<const PhoneGroup*>(back.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Name, "Work");
  EXPECT_EQ(group->GroupKey, "Secret");
  ASSERT_NE(group->Entries, nullptr);
  EXPECT_EQ(Names(*group->Entries), (std::vector<std::string>{"Ann", "Bob\x81"}));
  const auto* ann = static_cast<const PhoneEntry*>(group->Entries->At(0));
  EXPECT_EQ(ann->Text1, "a1");
  EXPECT_FALSE(ann->Text2.has_value());
  EXPECT_EQ(ann->Text3, "a3");
}

TEST_F(PhoneRecordsTest, AGroupWithNoEntriesStoresTypeNumberZero) {
  const PhoneGroup g("k", "Empty", "", "");
  // A key is stored even when there is no list to scramble with it; the missing list is just the
  // two bytes of type number 0.
  EXPECT_EQ(Stored(&g), GroupBytes("Empty", "", "", "k", ""));
}

// The expected order is compared exactly, so Compare has to give -1, 0 or 1 and not just the right
// sign.
struct CompareCase {
  std::string a;
  std::string b;
  int order;
};

TEST_F(PhoneRecordsTest, NamesCompareAsUnsignedBytesWithAPrefixFirst) {
  // "z" (7Ah) before 80h fails if characters are compared as signed, where 80h would be -128. "a"
  // (61h) after "B" (42h) shows that case is not folded.
  const std::vector<CompareCase> cases = {
      {"Ann", "Bob", -1},       {"Bob", "Ann", 1},        {"Ann", "Ann", 0},
      {"Ann", "Anna", -1},      {"Anna", "Ann", 1},       {"", "A", -1},
      {"z", "\x80", -1},        {"\xFF", "\x80", 1},      {"a", "B", 1},
  };
  PhoneList list(1, 1);
  for (const auto& c : cases) {
    const auto a = MakeEntry(c.a);
    const auto b = MakeEntry(c.b);
    EXPECT_EQ(list.Compare(a.get(), b.get()), c.order) << c.a << " / " << c.b;
  }
}

TEST_F(PhoneRecordsTest, ANewGroupGoesBeforeAGroupOfTheSameName) {
  PhoneList list(10, 10);
  for (const char* name : {"A", "Converted phonelist", "Z"}) {
    std::unique_ptr<platform::Streamable> g = std::make_unique<PhoneGroup>("", name, "old", "");
    ASSERT_TRUE(list.Insert(g));
  }
  std::unique_ptr<platform::Streamable> g = std::make_unique<PhoneGroup>("", "Converted phonelist", "new", "");
  ASSERT_TRUE(list.Insert(g));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "Converted phonelist", "Converted phonelist", "Z"}));
  // Both groups have the same name, so Text2 tells them apart: "new" stands at index 1 and the old
  // one has moved to 2.
  EXPECT_EQ(static_cast<const PhoneGroup*>(list.At(1))->Text2, "new");
}

TEST_F(PhoneRecordsTest, AListStoredWithoutDuplicatesStillTakesEqualNames) {
  // The last argument stores the duplicates byte as 0; a list that obeyed it could refuse the
  // second "Ann".
  const auto back = Loaded(ListBytes({EntryBytes({"Ann"})}, 4, 4, -1, 0));
  auto* list = dynamic_cast<PhoneList*>(back.get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->duplicates());
  auto again = MakeEntry("Ann");
  EXPECT_TRUE(list->Insert(again));
  EXPECT_EQ(list->count(), 2);
  // And it is written back with the byte 1.
  EXPECT_EQ(Stored(list), ListBytes({EntryBytes({"Ann"}), EntryBytes({"Ann"})}, 4, 4));
}

struct RefusedCase {
  const char* what;
  Bytes bytes;
};

// Data that the records cannot hold leaves the stream in an error state.
TEST_F(PhoneRecordsTest, RecordsBeyondTheirLimitsOrOfTheWrongTypeAreRefused) {
  const Bytes entries = EntryListBytes({{"Ann"}}, 1, 1);
  // The lengths are one above what fits, 30 for names and 15 for keys. The group broken off has 25
  // bytes when whole; its first 20 are 7 of the group, 8 of the list header and 5 of the entry, so
  // the data ends after the "A" of "Ann".
  const std::vector<RefusedCase> cases = {
      {"entry name of 31", Le16(7330) + Text("") + Text(std::string(31, 'n')) + Text("") + Text("")},
      {"group name of 31", GroupBytes(std::string(31, 'n'), "", "", "", "")},
      {"group key of 16", GroupBytes("G", "", "", std::string(16, 'k'), "")},
      {"entries that are an entry", GroupBytes("G", "", "", "", EntryBytes({"Ann"}))},
      {"entries that are groups", GroupBytes("G", "", "", "", ListBytes({GroupBytes("H", "", "", "", "")}, 1, 1))},
      {"entries in a foreign collection", GroupBytes("G", "", "", "", Le16(50) + Le16(0) + Le16(0) + Le16(0))},
      {"group broken off", GroupBytes("G", "", "", "", entries).substr(0, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreamStatus status = StreamStatus::kOk;
    Loaded(c.bytes, &status);
    EXPECT_NE(status, StreamStatus::kOk);
  }
}

}  // namespace
}  // namespace phoneconv
