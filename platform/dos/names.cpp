/*
 * Turns typed DOS names into 8.3 form and compares or rewrites names that already have it.
 * ParsePath peels a path from the outside in, passes each directory and file name through Cut83,
 * and reports a problem in the result's fault field instead of throwing. Matches and ApplyTemplate
 * split their arguments at the dot and pad the pattern's parts to fixed fields, so that one index
 * means the same place in both names. Nothing is kept between calls.
 */
#include "platform/dos/names.h"

#include <algorithm>
#include <array>

namespace platform::dosname {

namespace {

constexpr size_t kNameLength = 8;
constexpr size_t kExtensionLength = 3;

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// One part of an 8.3 name padded with blanks to its field, a "*" spread over the rest
// of the field as "?", so that names compare place by place.
std::string Field(std::string_view part, size_t length) {
  std::string out;
  for (char c : part) {
    if (out.size() == length) break;
    if (c == '*') {
      out.append(length - out.size(), '?');
      break;
    }
    out += c;
  }
  out.append(length - out.size(), ' ');
  return out;
}

}  // namespace

bool IsNameChar(unsigned char c) {
  // Characters from 128 up are taken as they are; Upper leaves them alone, so they match only
  // themselves.
  if (c >= 128) return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  if (c >= '0' && c <= '9') return true;
  constexpr std::string_view kMarks = "!#$%&'()-@^_`{}~";
  return kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// A name without a dot has an empty extension, and "A." comes out as "A". A second dot or nothing
// before the dot (".TXT") refuses the name, which is why ParsePath handles "." and ".." before it
// calls this.
std::optional<std::string> Cut83(std::string_view name, bool wildcards) {
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (extension.find('.') != std::string_view::npos) return std::nullopt;
  if (base.empty()) return std::nullopt;
  auto cut = [wildcards](std::string_view part, size_t length) -> std::optional<std::string> {
    std::string out;
    // The whole part is checked before anything is cut, so a bad character beyond the eighth place
    // still refuses the name.
    for (char c : part) {
      const bool wild = c == '*' || c == '?';
      if (!(IsNameChar(static_cast<unsigned char>(c)) || (wildcards && wild))) return std::nullopt;
    }
    for (char c : part) {
      if (out.size() == length) break;
      out += Upper(c);
      // Whatever follows a "*" in its part is never looked at.
      if (c == '*') break;
    }
    return out;
  };
  auto b = cut(base, kNameLength);
  auto e = cut(extension, kExtensionLength);
  if (!b || !e) return std::nullopt;
  if (e->empty()) return *b;
  return *b + "." + *e;
}

std::string WithNumericTail(std::string_view name83, int n) {
  const auto [base, extension] = SplitExtension(name83);
  const std::string tail = "~" + std::to_string(n);
  // The tail takes its room from the end of the base: "~12" has 3 characters, so 5 of "LONGFILE"
  // stay and the result is "LONGF~12". The min keeps the unsigned subtraction from going below
  // zero when a tail is longer than 8.
  std::string out = base.substr(0, kNameLength - std::min(kNameLength, tail.size())) + tail;
  if (!extension.empty()) out += "." + extension;
  return out;
}

bool IsDevice(std::string_view name83) {
  // Only the part before the dot counts, so "CON.TXT" is a device too. The comparison is exact and
  // needs the upper case that Cut83 produces.
  const std::string_view base = name83.substr(0, name83.find('.'));
  static constexpr std::array<std::string_view, 12> kDevices = {
      "CON", "NUL", "PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
  for (std::string_view d : kDevices) {
    if (base == d) return true;
  }
  return false;
}

bool IsNul(std::string_view name83) { return name83.substr(0, name83.find('.')) == "NUL"; }

std::pair<std::string, std::string> SplitExtension(std::string_view name83) {
  const size_t dot = name83.find('.');
  if (dot == std::string_view::npos) return {std::string(name83), ""};
  return {std::string(name83.substr(0, dot)), std::string(name83.substr(dot + 1))};
}

bool Matches(std::string_view pattern83, std::string_view name83) {
  const auto [pb, pe] = SplitExtension(pattern83);
  const auto [nb, ne] = SplitExtension(name83);
  // Both strings are 11 places long, 8 for the name and 3 for the extension, so the loop can index
  // either. A "?" also passes over a padding blank: "A*.TXT" matches "A.TXT". A pattern without an
  // extension has three blanks there and matches only names without one.
  const std::string p = Field(pb, kNameLength) + Field(pe, kExtensionLength);
  const std::string n = Field(nb, kNameLength) + Field(ne, kExtensionLength);
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '?') continue;
    if (Upper(p[i]) != Upper(n[i])) return false;
  }
  return true;
}

// Works place by place: "B?.*" on "AX.TXT" gives "BX.TXT", the "B" from the template and the rest
// from the name.
std::string ApplyTemplate(std::string_view template83, std::string_view name83) {
  const auto [tb, te] = SplitExtension(template83);
  const auto [nb, ne] = SplitExtension(name83);
  auto apply = [](std::string_view t, std::string_view n, size_t length) {
    const std::string field = Field(t, length);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
      if (field[i] == '?') {
        // Where the name is shorter than the template, "?" adds nothing.
        if (i < n.size()) out += n[i];
      } else if (field[i] != ' ') {
        out += field[i];
      }
    }
    return out;
  };
  const std::string b = apply(tb, nb, kNameLength);
  const std::string e = apply(te, ne, kExtensionLength);
  return e.empty() ? b : b + "." + e;
}

ParsedPath ParsePath(std::string_view name, bool wildcards) {
  ParsedPath out;
  std::string_view rest = TrimBlanks(name);
  // Clears the parts, so that a caller never sees half a path beside a fault.
  auto fail = [&out](NameFault fault) {
    out.parts.clear();
    out.fault = fault;
    return out;
  };
  if (rest.empty()) return fail(NameFault::kBadFileName);
  for (char c : rest) {
    // "/" is no separator here, and control characters are in no DOS name.
    if (static_cast<unsigned char>(c) < 32 || c == '/') return fail(NameFault::kBadFileName);
  }
  // The drive goes first, before the search for stray colons below. "C:NAME" stays relative, since
  // only a leading "\" makes a path absolute.
  if (rest.size() >= 2 && rest[1] == ':') {
    const char letter = Upper(rest[0]);
    if (letter < 'A' || letter > 'Z') return fail(NameFault::kBadFileName);
    // C is the only drive there is.
    if (letter != 'C') return fail(NameFault::kPathNotFound);
    rest.remove_prefix(2);
    // "C:" alone is the current directory of the drive.
    if (rest.empty()) return out;
  }
  // A device may be named with a colon after it ("LPT1:"); nothing else may.
  bool device_colon = false;
  // The size test leaves a lone ":" in place, and the next check refuses it. It also means that
  // `rest` is not empty when its front is read further down.
  if (rest.size() > 1 && rest.back() == ':') {
    rest.remove_suffix(1);
    device_colon = true;
  }
  if (rest.find(':') != std::string_view::npos) return fail(NameFault::kBadFileName);
  if (rest.front() == '\\') {
    out.absolute = true;
    rest.remove_prefix(1);
    // A second "\" would name a server; there is none.
    if (!rest.empty() && rest.front() == '\\') return fail(NameFault::kBadFileName);
  }
  if (!rest.empty() && rest.back() == '\\') {
    out.trailing_separator = true;
    rest.remove_suffix(1);
  }
  if (rest.empty()) return out;  // the root itself
  size_t start = 0;
  // For "SUB\A.TXT" the first round takes "SUB" and moves the start to 4; the second finds no
  // further "\" and takes "A.TXT" as the last part.
  for (;;) {
    const size_t end = rest.find('\\', start);
    const bool last = end == std::string_view::npos;
    const std::string_view part = rest.substr(start, last ? std::string_view::npos : end - start);
    // Two separators in a row inside a path leave an empty part between them.
    if (part.empty()) return fail(NameFault::kBadFileName);
    if (part == "." || part == "..") {
      out.parts.emplace_back(part);
    } else {
      auto cut = Cut83(part, wildcards && last);
      if (!cut) return fail(NameFault::kBadFileName);
      if (!last && IsDevice(*cut)) return fail(NameFault::kPathNotFound);
      out.parts.push_back(*cut);
    }
    if (last) break;
    start = end + 1;
  }
  // The colon can be judged only now, because IsDevice needs the last part in its 8.3 form.
  if (device_colon && (out.parts.empty() || !IsDevice(out.parts.back()))) return fail(NameFault::kBadFileName);
  return out;
}

}  // namespace platform::dosname
