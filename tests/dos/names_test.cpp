/*
 * Pins down the plain string rules for DOS names, with no drive or machine involved: cutting a
 * host name to 8.3, matching wildcards, forming a new name from a template and spotting device
 * names. The tests share no state and can run in any order. Only the cutting test passes lower
 * case; the patterns, templates and device names here are in upper case already.
 */
#include "platform/dos/names.h"

#include <gtest/gtest.h>

namespace platform::dosname {
namespace {

TEST(DosNamesTest, NamesAreCutToEightDotThreeInUpperCase) {
  struct Case {
    const char* name;
    const char* cut;  // "" for no DOS name
  };
  const Case cases[] = {
      {"temp.wav", "TEMP.WAV"},
      {"TEMP.WAV", "TEMP.WAV"},
      {"LongFileName.Text", "LONGFILE.TEX"},
      {"README", "README"},
      {"readme.", "README"},
      {"a.b.c", ""},
      {".txt", ""},
      {"a b.txt", ""},
      {"a+b", ""},
      {"x*.txt", ""},
      {"$ok!{}~.#_-", "$OK!{}~.#_-"},
      {"\x82t\xe9.txt", "\x82T\xE9.TXT"},
  };
  for (const Case& c : cases) {
    auto got = Cut83(c.name);
    EXPECT_EQ(got.value_or(""), c.cut) << c.name;
  }
  EXPECT_EQ(Cut83("*.bmp", true).value_or(""), "*.BMP");
  EXPECT_EQ(Cut83("abcdefghij*.x", true).value_or(""), "ABCDEFGH.X");
}

TEST(DosNamesTest, WildcardsMatchNameAndExtensionApart) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.BMP", "PIC.BMP", true},
      {"*.BMP", "PIC.BM", false},
      {"*.*", "README", true},
      {"*.*", "A.TXT", true},
      {"*", "README", true},
      {"*", "A.TXT", false},
      {"?.TXT", "A.TXT", true},
      {"?.TXT", "AB.TXT", false},
      {"??.TXT", "A.TXT", true},
      {"A*.T?T", "ABC.TXT", true},
      {"A*.T?T", "ABC.TT", false},
      {"A*.TX?", "ABC.TX", true},
      {"A*.T?T", "BBC.TXT", false},
      {"TEMP.WAV", "TEMP.WAV", true},
      {"TE*", "TEMP", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DosNamesTest, TemplatesFormNewNames) {
  EXPECT_EQ(ApplyTemplate("*.BAK", "LETTER.TXT"), "LETTER.BAK");
  // The ? keeps L, the X takes the place of E, and the star copies what is left, TTER.
  EXPECT_EQ(ApplyTemplate("?X*.*", "LETTER.TXT"), "LXTTER.TXT");
  EXPECT_EQ(ApplyTemplate("NEW.*", "A"), "NEW");
  EXPECT_EQ(ApplyTemplate("COPY", "A.TXT"), "COPY");
}

TEST(DosNamesTest, DevicesAreKnownWhateverTheirExtension) {
  for (const char* d : {"CON", "NUL", "PRN", "AUX", "COM1", "COM4", "LPT1", "LPT3", "CON.TXT", "NUL.DAT"}) {
    EXPECT_TRUE(IsDevice(d)) << d;
  }
  for (const char* d : {"CONX", "COM5", "LPT4", "NULL", "CO"}) EXPECT_FALSE(IsDevice(d)) << d;
}

}  // namespace
}  // namespace platform::dosname
