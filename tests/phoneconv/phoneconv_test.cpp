// End-to-end runs of phoneconv on a headless machine, in a folder of fixture files made
// here byte by byte.

#include "phoneconv/phoneconv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "list_bytes.h"
#include "platform/host/run.h"
#include "support/temp_folder.h"

namespace phoneconv {
namespace {

using namespace phoneconv_test;
using test_support::TempFolder;

const platform::host::ProgramInfo kInfo{"phoneconv", "PHONECONV", true};
// The name a run gives to the group it adds. Where that group lands among others follows from this
// text, so the names in the sorting tests are chosen around it.
const std::string kGroupName = "Converted phonelist";

struct RunOutcome {
  int exit_code = 0;
  std::string output;
};

// Runs the converter once with the folder as its drive. The message has to be empty in refused
// runs too, since those report through the output line and the exit code.
RunOutcome RunIn(const TempFolder& dir) {
  platform::host::HostOptions options;
  options.drive = dir.path().string();
  options.keep_transcript = true;
  const auto r = platform::host::RunHeadless(options, kInfo, RunPhoneConv);
  EXPECT_EQ(r.message, "");
  return {r.exit_code, r.transcript};
}

// Names as the host spells them, so a leftover work file or a second file differing only in case
// shows up in a comparison.
std::set<std::string> FilesIn(const TempFolder& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

// The group that a run adds, holding the old list as it was stored.
Bytes NewGroup(const Bytes& old_list) { return GroupBytes(kGroupName, "", "", "", old_list); }

// Names run from "Name 10" to "Name 21", already in sorted order. The two conditions give all four
// mixes of absent texts within the first four entries: 0 lacks Text1, 1 lacks Text3, 2 has both
// and 3 has neither.
std::vector<Entry> TwelveEntries() {
  std::vector<Entry> entries;
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(10 + i);
    entries.push_back({"Name " + n, i % 3 == 0 ? "" : "first " + n, "0711-" + n, i % 2 ? "" : "\x84\x94\x81 " + n});
  }
  return entries;
}

TEST(PhoneConvTest, OneEntryBecomesTheOnlyGroupOfANewList) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob", "", "555-1234", ""}}, 10, 10);
  dir.WriteFile("QV.PHO", old_list);
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Converted 1 phone numbers\n");
  EXPECT_EQ(run.exit_code, 0);
  // The old list goes into the group with its own header, while the new outer list starts with
  // limit 10 and step 10.
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
  EXPECT_EQ(dir.ReadFile("QV.PHO"), old_list);
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"QV.PHN", "QV.PHO"}));
}

TEST(PhoneConvTest, TwelveEntriesAreConvertedAndStoredPlain) {
  TempFolder dir;
  // Limit 16 and step 4 differ from the 10 and 10 of a new outer list, so mixing up the two
  // headers would show.
  const Bytes old_list = EntryListBytes(TwelveEntries(), 16, 4);
  dir.WriteFile("QV.PHO", old_list);
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Converted 12 phone numbers\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
}

TEST(PhoneConvTest, AnOldListWithoutEntriesGivesAnEmptyGroup) {
  TempFolder dir;
  // A list object with count 0 is still a list: the run succeeds and the group holds that empty
  // list, not type number 0. A file that holds no object is refused instead.
  const Bytes old_list = ListBytes({}, 0, 0);
  dir.WriteFile("QV.PHO", old_list);
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Converted 0 phone numbers\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
}

TEST(PhoneConvTest, AnEmptySlotOfTheOldListIsCarriedOver) {
  TempFolder dir;
  // The second item is type number 0, an empty slot. It is part of the count of 2, so dropping it
  // would change the list's header as well as its items.
  const Bytes old_list = ListBytes({EntryBytes({"Ann"}), Le16(0)}, 2, 0);
  dir.WriteFile("QV.PHO", old_list);
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
}

// Groups already there are written back with their bytes; the new one goes in at its
// sorted place (before the group of the same name, after its prefix, before names from
// 80h), the list grows by its step and every duplicates byte is written as 1.
TEST(PhoneConvTest, TheNewGroupIsSplicedIntoAnExistingListInItsSortedPlace) {
  TempFolder dir;
  const std::vector<Entry> keyed = {{"Anna", "x", "0711", ""}, {"Otto\xE1", "", "", "y"}};
  // Built with duplicates byte 0 for the file before the run and with 1 for the expected result,
  // so the two differ in just those bytes. The texts are scrambled with the key of the group that
  // holds them.
  auto keyed_entries = [&](uint8_t duplicates) {
    std::vector<Bytes> items;
    for (const auto& e : keyed) items.push_back(EntryBytes(e, "Geheim"));
    return ListBytes(items, 2, 0, -1, duplicates);
  };
  // The groups stand in sorted order, as the file has to hold them for the new one to find its
  // place. "Conv" is a prefix of the new group's name, and the name with "X" added follows it. The
  // last name is split after \x81 because "be" would be read as hex digits.
  auto groups = [&](uint8_t duplicates) {
    return std::vector<Bytes>{
        GroupBytes("Conv", "t2", "", "Geheim", keyed_entries(duplicates)),
        GroupBytes(kGroupName, "", "old", "", ""),
        GroupBytes(kGroupName + "X", "", "", "k", ListBytes({}, 0, 5, -1, duplicates)),
        GroupBytes("\x81" "bersicht", "", "", "", EntryListBytes({{"Zed"}}, 1, 1)),
    };
  };
  // Four groups with limit 4: the list is full, but its step of 3 lets it grow.
  dir.WriteFile("QV.PHN", ListBytes(groups(0), 4, 3, -1, 0));
  const Bytes old_list = EntryListBytes({{"Bob", "1", "2", "3"}, {"Carl"}}, 2, 2);
  dir.WriteFile("QV.PHO", old_list);

  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Converted 2 phone numbers\n");
  EXPECT_EQ(run.exit_code, 0);
  std::vector<Bytes> expected = groups(1);
  // Index 1 is after "Conv" and before the group of the same name.
  expected.insert(expected.begin() + 1, NewGroup(old_list));
  // The limit has grown once by the step, from 4 to 7, for the fifth group. The keyed group is
  // expected with the same scrambled bytes as before.
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes(expected, 7, 3));
}

TEST(PhoneConvTest, ListsWithLowerCaseHostNamesAreFoundAndReplacedInPlace) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
  const Bytes friends = GroupBytes("Friends", "", "", "", "");
  dir.WriteFile("qv.pho", old_list);
  dir.WriteFile("qv.phn", ListBytes({friends}, 1, 1));
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Converted 1 phone numbers\n");
  EXPECT_EQ(run.exit_code, 0);
  // On a host that tells case apart, writing to "QV.PHN" would leave a second file beside
  // "qv.phn"; the set of names would show it.
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"qv.phn", "qv.pho"}));
  // "Converted phonelist" sorts before "Friends", and the full list of limit 1 grows by its step
  // of 1 to limit 2.
  EXPECT_EQ(dir.ReadFile("qv.phn"), ListBytes({NewGroup(old_list), friends}, 2, 1));
}

TEST(PhoneConvTest, ASecondRunAddsASecondGroupBeforeTheFirst) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
  dir.WriteFile("QV.PHO", old_list);
  ASSERT_EQ(RunIn(dir).exit_code, 0);
  const RunOutcome second = RunIn(dir);
  EXPECT_EQ(second.output, "Converted 1 phone numbers\n");
  EXPECT_EQ(second.exit_code, 0);
  // The old file carries no mark of having been converted, so a second run adds its entries again.
  // The list made by the first run has room for 10, so the limit stays as it was.
  EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list), NewGroup(old_list)}, 10, 10));
  EXPECT_EQ(dir.ReadFile("QV.PHO"), old_list);
}

TEST(PhoneConvTest, AnEmptyNewListOrOneHoldingNoObjectIsStartedAnew) {
  // A file of no bytes and one with just type number 0 are both taken as having no list yet. The
  // same contents in QV.PHO mean there is nothing to convert.
  for (const Bytes& phn : {Bytes(), Le16(0)}) {
    SCOPED_TRACE(phn.size());
    TempFolder dir;
    const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
    dir.WriteFile("QV.PHO", old_list);
    dir.WriteFile("QV.PHN", phn);
    const RunOutcome run = RunIn(dir);
    EXPECT_EQ(run.output, "Converted 1 phone numbers\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
  }
}

// What DOS tools leave after a file's data, and a list file without its very last byte,
// the duplicates byte that is set whatever it says: the lists are whole, and read.
TEST(PhoneConvTest, AListFollowedByPaddingOrWithoutItsLastByteIsConverted) {
  const Bytes old_list = EntryListBytes({{"Bob", "", "555", ""}}, 4, 4);
  const Bytes friends = GroupBytes("Friends", "", "", "key", EntryListBytes({{"Ann"}}, 1, 1, "key"));
  const Bytes new_list = ListBytes({friends}, 4, 4);
  // Lacks just the outer list's duplicates byte, the last one stored. FailureCases cuts one byte
  // more and expects a refusal.
  const Bytes cut = old_list.substr(0, old_list.size() - 1);
  struct Case {
    const char* what;
    Bytes pho;
    Bytes phn;  // "" for none
  };
  const Case cases[] = {
      {"old list and a Ctrl-Z", old_list + "\x1A", ""},
      {"old list and zeros", old_list + std::string(128, '\0'), ""},
      {"old list and a Ctrl-Z with zeros", old_list + "\x1A" + std::string(3, '\0'), ""},
      {"old list without its last byte", cut, ""},
      {"new list and a Ctrl-Z", old_list, new_list + "\x1A"},
      {"new list without its last byte", old_list, new_list.substr(0, new_list.size() - 1)},
      {"both without their last byte", cut, new_list.substr(0, new_list.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.WriteFile("QV.PHO", c.pho);
    if (!c.phn.empty()) dir.WriteFile("QV.PHN", c.phn);
    const RunOutcome run = RunIn(dir);
    EXPECT_EQ(run.output, "Converted 1 phone numbers\n");
    EXPECT_EQ(run.exit_code, 0);
    // The group is expected to hold the whole old list even where the file was cut or padded: the
    // missing byte is written as 1 and the padding is not carried over. An existing list keeps
    // limit 4, as two groups fit.
    const Bytes expected =
        c.phn.empty() ? ListBytes({NewGroup(old_list)}, 10, 10) : ListBytes({NewGroup(old_list), friends}, 4, 4);
    EXPECT_EQ(dir.ReadFile("QV.PHN"), expected);
    // The old file keeps its padding or its missing byte, since a run does not write to it.
    EXPECT_EQ(dir.ReadFile("QV.PHO"), c.pho);
  }
}

struct FailureCase {
  const char* what;
  std::optional<Bytes> pho;  // none: no file
  std::optional<Bytes> phn;
  std::string output;
};

// The output is compared character for character, spelling and line end included, so these lines
// have to change together with the program's texts.
const std::string kMissing = "Colud not find file QV.PHO\n";
const std::string kNothing = "Nothing to do !\n";
const std::string kOldDamaged = "QV.PHO is damaged; nothing was converted\n";
const std::string kNewDamaged = "QV.PHN is damaged; nothing was converted\n";
const std::string kNewFull = "QV.PHN is full; nothing was converted\n";

// Lists inside lists, `depth` of them, as a damaged file may hold them.
Bytes NestedLists(int depth) {
  // Written front to back without recursion, so that a great depth costs the test no stack. Depth
  // 3 gives two headers of 8 bytes, an empty list of 9 and two closing duplicates bytes, 27 bytes
  // in all.
  Bytes outer;
  // Type, count 1, limit 1 and step 0; the next list in the file is this one's single item.
  for (int i = 1; i < depth; ++i) outer += Le16(5331) + Le16(1) + Le16(1) + Le16(0);
  // The duplicates byte comes after a list's items, so those of the outer lists pile up at the
  // end.
  return outer + ListBytes({}, 0, 0) + std::string(static_cast<size_t>(depth - 1), '\x01');
}

// A list holding a group whose entries are a group, whose entries are a group, ...,
// `depth` groups in all.
Bytes NestedGroups(int depth) {
  Bytes groups;
  // A group's entries are the last thing it stores, so the next group simply follows and becomes
  // the entries of this one. The type number 0 added below ends the chain.
  for (int i = 0; i < depth; ++i) groups += Le16(8330) + Text("G") + Text("") + Text("") + Text("");
  return ListBytes({groups + Le16(0)}, 1, 1);
}

std::vector<FailureCase> FailureCases() {
  // The intact partner for the cases that damage the other file, so that a refusal comes from the
  // file under test. It has 21 bytes: a header of 8, an entry of 12 and the duplicates byte.
  const Bytes good_old = EntryListBytes({{"Bob", "", "555", ""}}, 4, 4);
  const Bytes good_new = ListBytes({GroupBytes("Friends", "", "", "key", EntryListBytes({{"Ann"}}, 1, 1, "key"))}, 4, 4);
  const Bytes entry = EntryBytes({"Bob"});
  // Puts a chosen count and limit in front of one real entry. ListBytes would not do for a count
  // of -1, because it takes a negative count as a request to use the number of items.
  auto old_list = [&](int count, int limit) { return Le16(5331) + Le16(count) + Le16(limit) + Le16(4) + entry + "\x01"; };
  // 16380 is the highest limit a list may have, so this list cannot take another group although
  // its step is 10.
  std::vector<Bytes> full_list(16380, GroupBytes("G", "", "", "", ""));
  // An unregistered root type means nothing to do in QV.PHO but damage in QV.PHN. The single byte
  // D3h is the low half of type number 5331. Cutting QV.PHO to 12 bytes ends it right after the
  // length of "Bob". The padding "\x1A\0x" has its length given because of the zero inside; its
  // "x" is what makes it more than padding. A list with limit 1 and step 0 is full with one group.
  return {
      {"no old list", std::nullopt, good_new, kMissing},
      {"no old list and no new list", std::nullopt, std::nullopt, kMissing},
      {"old list empty", Bytes(), good_new, kNothing},
      {"old list holds no object", Le16(0), good_new, kNothing},
      {"old list of an unregistered type", Le16(1234) + Le16(1) + Le16(1) + Le16(1), good_new, kNothing},
      {"old list of one byte", Bytes("\xD3"), good_new, kOldDamaged},
      {"old list broken off", good_old.substr(0, good_old.size() - 2), good_new, kOldDamaged},
      {"old list broken off in an entry", good_old.substr(0, 12), good_new, kOldDamaged},
      {"old count above limit", old_list(1, 0), good_new, kOldDamaged},
      {"old count negative", old_list(-1, 4), good_new, kOldDamaged},
      {"old limit above 16380", old_list(1, 16381), good_new, kOldDamaged},
      {"old name of 31", ListBytes({Le16(7330) + Text("") + Text(std::string(31, 'n')) + Text("") + Text("")}, 1, 1),
       good_new, kOldDamaged},
      {"old text cut short", ListBytes({Le16(7330) + Text("") + Text("Bob") + Text("") + "\x09" "abc"}, 1, 1), good_new,
       kOldDamaged},
      {"old item is a group", ListBytes({GroupBytes("G", "", "", "", "")}, 1, 1), good_new, kOldDamaged},
      {"old item unregistered", ListBytes({Le16(999)}, 1, 1), good_new, kOldDamaged},
      {"old root is an entry", entry, good_new, kOldDamaged},
      {"old root is a plain collection", Le16(50) + Le16(1) + Le16(1) + Le16(1) + entry, good_new, kOldDamaged},
      {"old list with bytes after it", good_old + '\x01', good_new, kOldDamaged},
      {"old list with bytes after its padding", good_old + Bytes("\x1A\0x", 3), good_new, kOldDamaged},
      // Without the duplicates bytes of its group's entries and of itself.
      {"new list broken off", good_old, good_new.substr(0, good_new.size() - 2), kNewDamaged},
      {"new list of one byte", good_old, Bytes("\xD3"), kNewDamaged},
      {"new list of an unregistered type", good_old, Le16(1234) + Le16(0), kNewDamaged},
      {"new root is a list of entries", good_old, good_old, kNewDamaged},
      {"new root is a group", good_old, GroupBytes("G", "", "", "", ""), kNewDamaged},
      {"new root is a plain collection", good_old, Le16(50) + Le16(0) + Le16(0) + Le16(0), kNewDamaged},
      {"new list with an empty slot", good_old, ListBytes({Le16(0)}, 1, 1), kNewDamaged},
      {"new count above limit", good_old, ListBytes({GroupBytes("G", "", "", "", "")}, 0, 1), kNewDamaged},
      {"new group key of 16", good_old, ListBytes({GroupBytes("G", "", "", std::string(16, 'k'), "")}, 1, 1),
       kNewDamaged},
      {"new group name of 31", good_old, ListBytes({GroupBytes(std::string(31, 'g'), "", "", "", "")}, 1, 1),
       kNewDamaged},
      {"new group holding groups", good_old,
       ListBytes({GroupBytes("G", "", "", "", ListBytes({GroupBytes("H", "", "", "", "")}, 1, 1))}, 1, 1), kNewDamaged},
      {"new group holding an entry", good_old, ListBytes({GroupBytes("G", "", "", "", entry)}, 1, 1), kNewDamaged},
      {"new list holding no object and more", good_old, Le16(0) + "x", kNewDamaged},
      {"new list with bytes after it", good_old, good_new + "\x01", kNewDamaged},
      {"new list full", good_old, ListBytes({GroupBytes("G", "", "", "", "")}, 1, 0), kNewFull},
      {"new list of 16380 groups", good_old, ListBytes(full_list, 16380, 10), kNewFull},
      // Nested deeper than any phone list: 315 KB of lists, each the only item of the last.
      {"old lists nested 35,000 deep", NestedLists(35000), good_new, kOldDamaged},
      {"old lists nested 3 deep", NestedLists(3), good_new, kOldDamaged},
      {"new lists nested 35,000 deep", good_old, NestedLists(35000), kNewDamaged},
      {"new groups nested 35,000 deep", good_old, NestedGroups(35000), kNewDamaged},
      {"new groups nested 2 deep", good_old, NestedGroups(2), kNewDamaged},
  };
}

// Every refused run says why, ends with exit code 1 and leaves both files as they were.
TEST(PhoneConvTest, AMissingEmptyOrDamagedListIsRefusedAndBothFilesStayAsTheyWere) {
  // A new folder for each case keeps the files of one from reaching the next.
  for (const auto& c : FailureCases()) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    std::set<std::string> files;
    if (c.pho) {
      dir.WriteFile("QV.PHO", *c.pho);
      files.insert("QV.PHO");
    }
    if (c.phn) {
      dir.WriteFile("QV.PHN", *c.phn);
      files.insert("QV.PHN");
    }
    const RunOutcome run = RunIn(dir);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.exit_code, 1);
    // The folder holds just what was put there: no QV.PHN has been created where there was none,
    // and no work file is left.
    EXPECT_EQ(FilesIn(dir), files);
    if (c.pho) {
      EXPECT_EQ(dir.ReadFile("QV.PHO"), *c.pho);
    }
    if (c.phn) {
      EXPECT_EQ(dir.ReadFile("QV.PHN"), *c.phn);
    }
  }
}

TEST(PhoneConvTest, ANewListThatCannotBeOpenedIsNotReplaced) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
  dir.WriteFile("QV.PHO", old_list);
  // A folder of that name exists but cannot be read as a file. It must not be taken for a missing
  // list, which would be started anew.
  std::filesystem::create_directory(dir / "QV.PHN");
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Could not read QV.PHN; nothing was converted\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "QV.PHN"));
}

TEST(PhoneConvTest, AFailedWriteIsReportedAndKeepsTheOldNewList) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
  // One group with limit 4 leaves room, so the run gets past the check for a full list and fails
  // only at the write.
  const Bytes new_list = ListBytes({GroupBytes("Friends", "", "", "", "")}, 4, 4);
  dir.WriteFile("QV.PHO", old_list);
  dir.WriteFile("QV.PHN", new_list);
  // A folder where the new file would be written beside the old one blocks the write.
  std::filesystem::create_directory(dir / ".QV.PHN.rewrite");
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Could not write QV.PHN; nothing was converted\n");
  EXPECT_EQ(run.exit_code, 1);
  // The old contents are intact because the new list is written to a separate file first and does
  // not overwrite the old one in place.
  EXPECT_EQ(dir.ReadFile("QV.PHN"), new_list);
  EXPECT_EQ(dir.ReadFile("QV.PHO"), old_list);
}

TEST(PhoneConvTest, AReadOnlyNewListIsReportedAndKeptAsItWas) {
  TempFolder dir;
  const Bytes old_list = EntryListBytes({{"Bob"}}, 1, 0);
  const Bytes new_list = ListBytes({GroupBytes("Friends", "", "", "", "")}, 4, 4);
  dir.WriteFile("QV.PHO", old_list);
  dir.WriteFile("QV.PHN", new_list);
  // On POSIX systems, renaming a file over another asks for write permission on the folder, not on
  // the file replaced. This permission alone would therefore not stop a replacement.
  std::filesystem::permissions(dir / "QV.PHN", std::filesystem::perms::owner_read);
  const RunOutcome run = RunIn(dir);
  EXPECT_EQ(run.output, "Could not write QV.PHN; nothing was converted\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(dir.ReadFile("QV.PHN"), new_list);
  EXPECT_EQ(std::filesystem::status(dir / "QV.PHN").permissions(), std::filesystem::perms::owner_read);
  // Refusing the write must not leave the separate work file behind either.
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"QV.PHN", "QV.PHO"}));
}

// The console program prints its line on standard output and opens no window, with the
// headless option or without it.
TEST(PhoneConvTest, RunsTheSameWithAndWithoutTheHeadlessOption) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless);
    TempFolder dir;
    const Bytes old_list = EntryListBytes({{"Bob"}, {"Carl"}}, 2, 0);
    dir.WriteFile("QV.PHO", old_list);
    // Kept in a variable because args stores a pointer into it, which has to stay valid until
    // RunProgram returns.
    const std::string drive = "--drive=" + dir.path().string();
    std::vector<const char*> args = {"phoneconv", drive.c_str()};
    if (headless) args.push_back("--headless");
    ::testing::internal::CaptureStdout();
    // Goes through the command line as the real program does, not through RunHeadless. The cast is
    // there because the parameter has the type of main's argv, while the arguments are const text.
    const int code = platform::host::RunProgram(static_cast<int>(args.size()), const_cast<char**>(args.data()), kInfo,
                                                RunPhoneConv);
    // The whole of standard output is compared, so any additional line from the host would fail
    // the test.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Converted 2 phone numbers\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.ReadFile("QV.PHN"), ListBytes({NewGroup(old_list)}, 10, 10));
  }
}

}  // namespace
}  // namespace phoneconv
