/*
 * Checks buffered file streams from opening to closing, by comparing both the values read back and
 * the exact bytes left on the disk. Many tests write in an inner block, so that the stream is gone
 * before the file is inspected or opened again. A stream keeps its first error: from then on reads
 * yield zeros and writes do nothing, which lets callers test the status once at the end. Objects
 * pass through a registry that ties a type number to a load and a store function.
 */
#include "platform/objects/buf_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/objects/console_runtime.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using test_support::TempFolder;

// A small stored object: two numbers.
struct Pair : Streamable {
  int16_t first = 0;
  int16_t second = 0;
  // The file holds bare numbers without field names, so Load must read in the order in which Store
  // writes.
  static std::unique_ptr<Pair> Load(BufStream& s) {
    auto p = std::make_unique<Pair>();
    p->first = s.ReadInt16();
    p->second = s.ReadInt16();
    return p;
  }
  void Store(BufStream& s) const {
    s.WriteInt16(first);
    s.WriteInt16(second);
  }
};
// No registry here knows this type, so putting one is the handy way to make a stream fail in the
// middle of its writing.
struct Unregistered : Streamable {};
struct Other : Streamable {
  static std::unique_ptr<Other> Load(BufStream&) { return std::make_unique<Other>(); }
  void Store(BufStream&) const {}
};

constexpr uint16_t kPairType = 1000;

StreamRegistry PairRegistry() {
  StreamRegistry r;
  r.Register<Pair>(kPairType);
  return r;
}

std::vector<uint8_t> ReadAll(BufStream& s, size_t n) {
  std::vector<uint8_t> bytes(n);
  s.Read(bytes);
  return bytes;
}

TEST(BufStreamTest, MissingFileGivesInitErrorWithFileNotFound) {
  TempFolder dir;
  StreamRegistry r;
  BufStream s(r, dir / "NONE.DAT", StreamMode::kOpenRead);
  EXPECT_EQ(s.status(), StreamStatus::kInitError);
  EXPECT_EQ(s.error_info(), kDosFileNotFound);
  EXPECT_EQ(s.ReadByte(), 0);
}

TEST(BufStreamTest, AFolderCannotBeOpenedAsAFile) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "SUB.DAT");
  StreamRegistry r;
  BufStream s(r, dir / "SUB.DAT", StreamMode::kOpenRead);
  EXPECT_EQ(s.status(), StreamStatus::kInitError);
  EXPECT_EQ(s.error_info(), kDosAccessDenied);
}

// Reading across the buffer's ends gives the file's bytes in order, whatever the size.
TEST(BufStreamTest, ReadsAcrossBufferBoundaries) {
  TempFolder dir;
  std::string bytes;
  // Since 7 is odd, 256 successive bytes are all different. A piece that is skipped or read twice
  // at a buffer's end therefore shows up in the comparison.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7) & 0xFF);
  dir.WriteFile("A.DAT", bytes);
  StreamRegistry r;
  for (size_t buffer : {size_t{1}, size_t{3}, size_t{4096}}) {
    SCOPED_TRACE(buffer);
    BufStream s(r, dir / "A.DAT", StreamMode::kOpenRead, buffer);
    EXPECT_EQ(s.Size(), 10000);
    std::string got;
    // The chunks add up to 10000. With the buffer of 4096 the first two end exactly at its end,
    // the third starts on a new filling, and 5000 bytes need more than one.
    for (size_t chunk : {size_t{1}, size_t{4095}, size_t{2}, size_t{5000}, size_t{902}}) {
      auto part = ReadAll(s, chunk);
      got.append(part.begin(), part.end());
    }
    EXPECT_EQ(s.status(), StreamStatus::kOk);
    EXPECT_EQ(got, bytes);
    // Standing at the end is no error in itself; the status turns bad only when a read asks for
    // more than is left.
    EXPECT_TRUE(s.AtEnd());
  }
}

TEST(BufStreamTest, NumbersAreLittleEndian) {
  TempFolder dir;
  dir.WriteFile("N.DAT", std::string("\x34\x12\xFE\xFF\x07", 5));
  StreamRegistry r;
  BufStream s(r, dir / "N.DAT", StreamMode::kOpenRead);
  // The bytes 34 12 make 0x1234, and FE FF make 0xFFFE, which is -2 as a signed number.
  EXPECT_EQ(s.ReadUint16(), 0x1234);
  EXPECT_EQ(s.ReadInt16(), -2);
  EXPECT_EQ(s.ReadByte(), 7);
  EXPECT_EQ(s.Position(), 5);
}

// After a read past the end every read yields zeros, even where data would follow.
TEST(BufStreamTest, AReadPastTheEndLeavesZerosAndTheErrorState) {
  TempFolder dir;
  dir.WriteFile("S.DAT", "\x01\x02\x03");
  StreamRegistry r;
  BufStream s(r, dir / "S.DAT", StreamMode::kOpenRead);
  EXPECT_EQ(s.ReadByte(), 1);
  // Two bytes are left when four are asked for. Even those two come back as zero, so a caller
  // never gets half a value.
  EXPECT_EQ(ReadAll(s, 4), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(s.status(), StreamStatus::kReadError);
  EXPECT_EQ(s.ReadByte(), 0);
  EXPECT_EQ(s.ReadText(), "");
  // The null object alone is no proof of an error, since a stored null reads the same; only the
  // status tells them apart.
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_EQ(s.status(), StreamStatus::kReadError);
}

TEST(BufStreamTest, WritesAfterAFailureAreNotCarriedOut) {
  TempFolder dir;
  StreamRegistry r;
  {
    BufStream s(r, dir / "W.DAT", StreamMode::kCreate);
    s.WriteByte(1);
    Unregistered u;
    // A refused object leaves nothing in the file, not even a type number.
    s.Put(&u);
    EXPECT_EQ(s.status(), StreamStatus::kPutError);
    s.WriteByte(2);
    s.WriteText("more");
    s.Close();
    EXPECT_EQ(s.status(), StreamStatus::kPutError);
  }
  // The byte written before the failure does reach the file, so in kCreate mode a failed stream
  // leaves a shortened file behind.
  EXPECT_EQ(dir.ReadFile("W.DAT"), "\x01");
}

TEST(BufStreamTest, CreateEmptiesAnExistingFileAndWritesThroughTheBuffer) {
  TempFolder dir;
  dir.WriteFile("C.DAT", std::string(9000, 'x'));
  StreamRegistry r;
  std::string expected;
  {
    BufStream s(r, dir / "C.DAT", StreamMode::kCreate);
    for (int i = 0; i < 5000; ++i) {
      s.WriteUint16(static_cast<uint16_t>(i));
      expected += static_cast<char>(i & 0xFF);
      expected += static_cast<char>(i >> 8);
    }
    // Asked before Close, the size has to count the bytes that may still wait in the buffer.
    EXPECT_EQ(s.Size(), 10000);
    s.Close();
    EXPECT_EQ(s.status(), StreamStatus::kOk);
  }
  EXPECT_EQ(dir.ReadFile("C.DAT"), expected);
}

struct TextCase {
  std::string stored;
  size_t capacity;
  std::string text;
  StreamStatus status;
};

TEST(BufStreamTest, ShortTextsHoldNoMoreThanTheirCapacity) {
  // The literals are split after the length byte because a, b, c and d are hex digits and would
  // otherwise be taken into the escape. A text longer than its capacity is refused as a read error
  // and not cut short: length 4 with capacity 3 gives an empty text.
  const std::vector<TextCase> cases = {
      {std::string("\x00", 1), 30, "", StreamStatus::kOk},
      {"\x03" "abc", 30, "abc", StreamStatus::kOk},
      {"\x03" "abc", 3, "abc", StreamStatus::kOk},
      {"\x04" "abcd", 3, "", StreamStatus::kReadError},
      {"\x05" "ab", 30, "", StreamStatus::kReadError},  // broken off
  };
  TempFolder dir;
  StreamRegistry r;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    dir.WriteFile("T.DAT", c.stored);
    BufStream s(r, dir / "T.DAT", StreamMode::kOpenRead);
    EXPECT_EQ(s.ReadText(c.capacity), c.text);
    EXPECT_EQ(s.status(), c.status);
  }
}

TEST(BufStreamTest, AnOptionalTextOfLengthZeroIsAbsent) {
  TempFolder dir;
  StreamRegistry r;
  {
    // There is no Close here: in kCreate mode the end of the block is enough to bring the buffered
    // bytes to the file.
    BufStream s(r, dir / "O.DAT", StreamMode::kCreate);
    s.WriteOptionalText(std::nullopt);
    s.WriteOptionalText(std::string("hi"));
  }
  // The length 4 is given because the first byte is zero and would end a plain C string at once.
  // An absent text costs just that one length byte.
  EXPECT_EQ(dir.ReadFile("O.DAT"), std::string("\x00\x02hi", 4));
  BufStream s(r, dir / "O.DAT", StreamMode::kOpenRead);
  EXPECT_EQ(s.ReadOptionalText(), std::nullopt);
  EXPECT_EQ(s.ReadOptionalText(), std::optional<std::string>("hi"));
}

TEST(BufStreamTest, StoredObjectsGoByTypeNumber) {
  TempFolder dir;
  const StreamRegistry r = PairRegistry();
  {
    BufStream s(r, dir / "P.DAT", StreamMode::kCreate);
    Pair p;
    p.first = 1;
    p.second = -1;
    s.Put(&p);
    s.Put(nullptr);
  }
  // Type number 1000 is 0x03E8, stored as E8 03, followed by 1 and -1 as 01 00 and FF FF. The null
  // object is the type number 0 alone.
  EXPECT_EQ(dir.ReadFile("P.DAT"), std::string("\xE8\x03\x01\x00\xFF\xFF\x00\x00", 8));
  BufStream s(r, dir / "P.DAT", StreamMode::kOpenRead);
  auto got = s.Get();
  auto* pair = dynamic_cast<Pair*>(got.get());
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->first, 1);
  EXPECT_EQ(pair->second, -1);
  // A stored null and a failed read both give nullptr; the status that is still kOk marks this one
  // as a stored null.
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_EQ(s.status(), StreamStatus::kOk);
}

TEST(BufStreamTest, AnUnregisteredTypeNumberGivesNoObjectAndAGetError) {
  TempFolder dir;
  // E9 03 is 1001, one above the registered number. The error info passes it on, and the four data
  // bytes behind it are out of reach, as their length is known only to the missing type.
  dir.WriteFile("U.DAT", std::string("\xE9\x03\x01\x00\x02\x00", 6));
  const StreamRegistry r = PairRegistry();
  BufStream s(r, dir / "U.DAT", StreamMode::kOpenRead);
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_EQ(s.status(), StreamStatus::kGetError);
  EXPECT_EQ(s.error_info(), 1001);
  EXPECT_EQ(s.ReadInt16(), 0);
}

TEST(BufStreamTest, AReplacingStreamPutsTheNewFileInPlaceWhenAllWentWell) {
  TempFolder dir;
  dir.WriteFile("R.DAT", "old");
  StreamRegistry r;
  BufStream s(r, dir / "R.DAT", StreamMode::kReplace);
  s.WriteText("new");
  // Until the stream is closed the old file stands.
  EXPECT_EQ(dir.ReadFile("R.DAT"), "old");
  s.Close();
  EXPECT_EQ(s.status(), StreamStatus::kOk);
  EXPECT_EQ(dir.ReadFile("R.DAT"), "\x03new");
  // One entry in the folder means that the side file used for the new contents is gone after the
  // close.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(BufStreamTest, AReplacingStreamThatFailedLeavesTheOldFile) {
  TempFolder dir;
  dir.WriteFile("R.DAT", "old");
  StreamRegistry r;
  {
    BufStream s(r, dir / "R.DAT", StreamMode::kReplace);
    s.WriteText("new");
    Unregistered u;
    s.Put(&u);
    // Close puts the new file in place only if the status is still good, so a half-written file
    // never takes the place of the old one.
    s.Close();
    EXPECT_EQ(s.status(), StreamStatus::kPutError);
  }
  {
    // One that is never closed leaves it too.
    BufStream s(r, dir / "R.DAT", StreamMode::kReplace);
    // Unlike kCreate, this mode needs an explicit Close: a stream that merely goes out of scope
    // drops what was written.
    s.WriteText("new");
  }
  EXPECT_EQ(dir.ReadFile("R.DAT"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(BufStreamTest, AReplacingStreamThatCannotCreateItsFileReportsInitError) {
  TempFolder dir;
  StreamRegistry r;
  BufStream s(r, dir / "NO_SUCH" / "R.DAT", StreamMode::kReplace);
  s.WriteText("new");
  s.Close();
  EXPECT_EQ(s.status(), StreamStatus::kInitError);
  // The missing folder is not made on the way.
  EXPECT_FALSE(dir.Exists("NO_SUCH"));
}

// DOS creates no file over a read-only one: neither writing mode touches it.
TEST(BufStreamTest, AReadOnlyFileCannotBeCreatedOrReplaced) {
  for (StreamMode mode : {StreamMode::kCreate, StreamMode::kReplace}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TempFolder dir;
    dir.WriteFile("R.DAT", "old");
    // On POSIX hosts a rename over a file asks for rights on the folder, not on the file.
    // Replacing therefore has to look at the file's own permissions, or the old contents would be
    // lost in spite of them.
    const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    std::filesystem::permissions(dir / "R.DAT", read_only);
    StreamRegistry r;
    BufStream s(r, dir / "R.DAT", mode);
    EXPECT_EQ(s.status(), StreamStatus::kInitError);
    EXPECT_EQ(s.error_info(), kDosAccessDenied);
    s.WriteText("new");
    s.Close();
    EXPECT_EQ(dir.ReadFile("R.DAT"), "old");
    EXPECT_EQ(std::filesystem::status(dir / "R.DAT").permissions(), read_only);
    // The refusal comes when the stream is opened, and no side file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(BufStreamTest, AStaleSideFileIsReplacedNeverFollowed) {
  TempFolder dir;
  dir.WriteFile("R.DAT", "old");
  dir.WriteFile("VICTIM", "keep");
  // The link must bear the very name that the stream gives its side file. If that name changes,
  // this test passes without testing anything.
  std::filesystem::create_symlink(dir / "VICTIM", dir / ".R.DAT.rewrite");
  StreamRegistry r;
  BufStream s(r, dir / "R.DAT", StreamMode::kReplace);
  s.WriteText("new");
  s.Close();
  EXPECT_EQ(s.status(), StreamStatus::kOk);
  EXPECT_EQ(dir.ReadFile("R.DAT"), "\x03new");
  EXPECT_EQ(dir.ReadFile("VICTIM"), "keep");
}

// Streams on DOS names find their files in the drive whatever the host name's case, and
// a name that DOS refuses leaves the stream in its init error.
TEST(BufStreamTest, DosNamesAreResolvedInsideTheDrive) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "drive");
  dir.WriteFile("drive/data.dat", "\x07");
  dir.WriteFile("OUTSIDE.DAT", "out");
  MachineSettings settings;
  settings.drive = dir / "drive";
  Machine machine(settings);
  StreamRegistry r;
  {
    BufStream s(r, machine.dos(), "DATA.DAT", StreamMode::kOpenRead);
    EXPECT_EQ(s.ReadByte(), 7);
    EXPECT_EQ(s.status(), StreamStatus::kOk);
  }
  {
    BufStream s(r, machine.dos(), "Data.Dat", StreamMode::kReplace);
    s.WriteByte(8);
    s.Close();
    EXPECT_EQ(s.status(), StreamStatus::kOk);
  }
  EXPECT_EQ(dir.ReadFile("drive/data.dat"), "\x08");
  // The replaced file keeps its host name in small letters; a second file named Data.Dat would
  // make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "drive"), {}), 1);
  {
    BufStream s(r, machine.dos(), "MISSING.DAT", StreamMode::kOpenRead);
    EXPECT_EQ(s.status(), StreamStatus::kInitError);
    EXPECT_EQ(s.error_info(), kDosFileNotFound);
  }
  // NUL and CON are DOS device names, the second name contains a blank, and the folder NODIR does
  // not exist in the drive.
  for (const char* refused : {"NUL", "A B.DAT", "NODIR\\X.DAT", "CON"}) {
    SCOPED_TRACE(refused);
    BufStream s(r, machine.dos(), refused, StreamMode::kCreate);
    s.WriteByte(1);
    s.Close();
    EXPECT_EQ(s.status(), StreamStatus::kInitError);
  }
  {
    // Above the root of the drive there is nothing: the file stays inside it.
    BufStream s(r, machine.dos(), "..\\OUTSIDE.DAT", StreamMode::kCreate);
    s.WriteByte(1);
  }
  EXPECT_EQ(dir.ReadFile("OUTSIDE.DAT"), "out");
  EXPECT_EQ(dir.ReadFile("drive/OUTSIDE.DAT"), "\x01");
}

TEST(StreamRegistryTest, TypeNumberZeroOrOneInUseIsARegistrationError) {
  StreamRegistry r = PairRegistry();
  // Returns the number of the fatal error that the call raised, or 0 when it went through.
  auto number_of = [](const auto& call) {
    try {
      call();
    } catch (const FatalRuntimeError& e) {
      return e.number();
    }
    return 0;
  };
  EXPECT_EQ(number_of([&] { r.Register<Other>(0); }), 212);
  EXPECT_EQ(number_of([&] { r.Register<Other>(kPairType); }), 212);
  // The number 1001 is free here, but Pair already has one: a type may be registered only once.
  EXPECT_EQ(number_of([&] { r.Register<Pair>(1001); }), 212);
  // This succeeds with the same number and type as refused calls above, so a refusal leaves no
  // trace in the registry.
  EXPECT_EQ(number_of([&] { r.Register<Other>(1001); }), 0);
  ASSERT_NE(r.Find(1001), nullptr);
  EXPECT_EQ(r.Find(Other{})->type_number, 1001);
  EXPECT_EQ(r.Find(Unregistered{}), nullptr);
  EXPECT_EQ(r.Find(999), nullptr);
}

}  // namespace
}  // namespace platform
