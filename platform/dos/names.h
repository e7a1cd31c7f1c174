#pragma once
// DOS file names as DOS reads them: a drive letter, "\" between the directories, each
// name of at most 8 characters with an extension of at most 3 (longer parts are cut),
// letters taken without regard to case, the device names, and the wildcards "*" and "?".
// Everything here works on the text alone; the drive (drive.h) looks the names up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dosname {

// Why a name cannot be used, in the classic terms.
enum class NameFault : uint8_t {
  kNone,
  kBadFileName,        // a character DOS does not take, an empty part, two dots, ...
  kPathNotFound,       // another drive than the current one
  kDeviceUnavailable,  // a device name (CON, PRN, AUX, COM1-4, LPT1-3)
};

// The 8.3 form of one name: upper case, the name cut to 8 and the extension to 3
// characters ("temp.wav" -> "TEMP.WAV", "LONGFILENAME.TEXT" -> "LONGFILE.TEX"); nullopt
// when it is not a DOS name. "*" and "?" are taken only when `wildcards` is set.
std::optional<std::string> Cut83(std::string_view name, bool wildcards = false);

// The 8.3 name with the numeric tail `n` (1 and up) in place of the end of its name part,
// as a second host name with the same 8.3 form gets it: "LONGFILE.TXT" with 1 gives
// "LONGFI~1.TXT", "UPPER.TXT" with 12 "UPPER~12.TXT".
std::string WithNumericTail(std::string_view name83, int n);

// True for a character that may stand in a DOS name.
bool IsNameChar(unsigned char c);

// True when the 8.3 name is a device (its name part CON, NUL, ... whatever the extension).
bool IsDevice(std::string_view name83);
// True when the 8.3 name is the null device NUL.
bool IsNul(std::string_view name83);

// True when a name holds "*" or "?".
bool HasWildcards(std::string_view name);

// True when the 8.3 name matches the 8.3 pattern as DOS matches: name and extension
// separately, "?" any character or none at the end of the part, "*" the rest of the part.
bool Matches(std::string_view pattern83, std::string_view name83);

// A name with a wildcard template applied, as COPY and REN form their targets
// ("*.BAK" on "LETTER.TXT" gives "LETTER.BAK").
std::string ApplyTemplate(std::string_view template83, std::string_view name83);

// The name split for listings: the name part and the extension ("README" has "").
std::pair<std::string, std::string> SplitExtension(std::string_view name83);

// A DOS path taken apart.
struct ParsedPath {
  bool absolute = false;              // begins at the root ("\...")
  std::vector<std::string> parts;     // 8.3 forms, "." and ".." kept as they stand
  bool trailing_separator = false;    // ends in "\" (a directory)
  NameFault fault = NameFault::kNone;
};

// Takes a DOS path apart: blanks around it dropped, an optional "C:" (the only drive),
// "\" as the separator, each part cut to 8.3. Wildcards are allowed in the last part
// only, and only when `wildcards` is set. A device as the last part is reported by the
// drive, not here; a device inside the path is "Path not found" there.
ParsedPath ParsePath(std::string_view name, bool wildcards = false);

}  // namespace platform::dosname
