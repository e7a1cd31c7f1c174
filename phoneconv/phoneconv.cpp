#include "phoneconv/phoneconv.h"

#include "platform/objects/collection.h"

namespace phoneconv {

using platform::BufStream;
using platform::StreamMode;
using platform::StreamStatus;

namespace {

constexpr std::string_view kOldListName = "QV.PHO";
constexpr std::string_view kNewListName = "QV.PHN";
constexpr std::string_view kNewGroupName = "Converted phonelist";

// The misspelling is the program's own; keep it.
constexpr std::string_view kOldListMissing = "Colud not find file QV.PHO";
constexpr std::string_view kNothingToDo = "Nothing to do !";
constexpr std::string_view kOldListDamaged = "QV.PHO is damaged; nothing was converted";
constexpr std::string_view kNewListUnreadable = "Could not read QV.PHN; nothing was converted";
constexpr std::string_view kNewListDamaged = "QV.PHN is damaged; nothing was converted";
constexpr std::string_view kNewListFull = "QV.PHN is full; nothing was converted";
constexpr std::string_view kNewListNotWritten = "Could not write QV.PHN; nothing was converted";

constexpr int kExitNothingConverted = 1;

// The end-of-file mark of DOS text tools.
constexpr uint8_t kCtrlZ = 0x1A;

// The deepest a real list nests its records: the old list holds entries; the new one
// holds groups, each with a list of entries.
constexpr int kOldListNesting = 2;
constexpr int kNewListNesting = 4;

// Taken from a freshly read root: the list itself, or none when the root is something else.
std::unique_ptr<PhoneList> AsPhoneList(std::unique_ptr<platform::Streamable> root) {
  auto* list = dynamic_cast<PhoneList*>(root.get());
  if (list == nullptr) return nullptr;
  root.release();
  return std::unique_ptr<PhoneList>(list);
}

}  // namespace

PhoneConv::RootRead PhoneConv::ReadRoot(BufStream& stream, std::unique_ptr<platform::Streamable>& root) {
  if (stream.Size() == 0) return RootRead::kEmptyFile;
  root = stream.Get();
  if (root == nullptr) {
    if (stream.status() == StreamStatus::kOk) return stream.AtEnd() ? RootRead::kNoObject : RootRead::kNoObjectAndMore;
    // Only the root's own type number leaves no object with this failure: an object
    // whose contents fail to read is still there.
    if (stream.status() == StreamStatus::kGetError) return RootRead::kUnregisteredRoot;
    return RootRead::kDamaged;
  }
  if (stream.status() != StreamStatus::kOk) return RootRead::kDamaged;
  // A whole root may be followed by the Ctrl-Z or the zeros that DOS editors and tools
  // leave at a file's end; any other byte after it means that its counts or lengths do
  // not fit the file.
  while (!stream.AtEnd()) {
    const uint8_t byte = stream.ReadByte();
    if (byte != 0 && byte != kCtrlZ) return RootRead::kDamaged;
  }
  return RootRead::kObject;
}

void PhoneConv::GiveUp(std::string_view message) {
  output_.WriteLine(message);
  machine_.End(kExitNothingConverted);
}

void PhoneConv::ReadOldList() {
  BufStream stream(registry_, machine_.dos(), kOldListName, StreamMode::kOpenRead);
  if (stream.status() != StreamStatus::kOk) GiveUp(kOldListMissing);
  stream.set_nesting_limit(kOldListNesting);
  std::unique_ptr<platform::Streamable> root;
  switch (ReadRoot(stream, root)) {
    case RootRead::kEmptyFile:
    case RootRead::kNoObject:
    case RootRead::kNoObjectAndMore:
    case RootRead::kUnregisteredRoot:
      GiveUp(kNothingToDo);
    case RootRead::kDamaged:
      GiveUp(kOldListDamaged);
    case RootRead::kObject:
      break;
  }
  Old = AsPhoneList(std::move(root));
  // The old list holds entries only; empty slots are carried over as they stand.
  if (Old == nullptr || !HoldsOnly<PhoneEntry>(*Old, true)) GiveUp(kOldListDamaged);
  stream.Close();
}

void PhoneConv::ReadNewList() {
  BufStream stream(registry_, machine_.dos(), kNewListName, StreamMode::kOpenRead);
  if (stream.status() != StreamStatus::kOk) {
    // Only a list that is not there starts anew; one that is there but cannot be opened
    // would be lost by the write.
    if (stream.error_info() == platform::kDosFileNotFound) return;
    GiveUp(kNewListUnreadable);
  }
  stream.set_nesting_limit(kNewListNesting);
  std::unique_ptr<platform::Streamable> root;
  switch (ReadRoot(stream, root)) {
    case RootRead::kEmptyFile:
    case RootRead::kNoObject:
      return;
    case RootRead::kNoObjectAndMore:
    case RootRead::kUnregisteredRoot:
    case RootRead::kDamaged:
      GiveUp(kNewListDamaged);
    case RootRead::kObject:
      break;
  }
  New = AsPhoneList(std::move(root));
  // The groups are compared by name when the new one goes in, so every item must be one.
  if (New == nullptr || !HoldsOnly<PhoneGroup>(*New, false)) GiveUp(kNewListDamaged);
  stream.Close();
}

bool PhoneConv::WriteNewList() {
  BufStream stream(registry_, machine_.dos(), kNewListName, StreamMode::kReplace);
  stream.Put(New.get());
  stream.Close();
  return stream.status() == StreamStatus::kOk;
}

void PhoneConv::ConvertPhoneList() {
  platform::RegisterCollectionTypes(registry_);
  RegisterPhoneTypes(registry_);

  ReadOldList();
  ReadNewList();
  if (New == nullptr) New = std::make_unique<PhoneList>(10, 10);

  auto group = std::make_unique<PhoneGroup>("", kNewGroupName, "", "");
  const int converted = Old->count();
  group->Entries = std::move(Old);
  std::unique_ptr<platform::Streamable> item = std::move(group);
  // A full list that cannot grow takes no new group, and the file stays as it was.
  if (!New->Insert(item)) GiveUp(kNewListFull);

  if (!WriteNewList()) GiveUp(kNewListNotWritten);

  output_.Write("Converted ");
  output_.Write(static_cast<long>(converted));
  output_.WriteLine(" phone numbers");
  machine_.End(0);
}

void RunPhoneConv(platform::Machine& machine) {
  platform::RunConsoleProgram(machine, [&machine] { PhoneConv(machine).ConvertPhoneList(); });
}

}  // namespace phoneconv
