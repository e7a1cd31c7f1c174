/*
 * Checks the steps of a dictionary lookup: the path of the file for a word, the test whether a
 * line belongs to it, the cut that leaves the phonemes, and the table of replacement spellings.
 */
#include "pronola/dictionary.h"

#include <gtest/gtest.h>

namespace pronola {
namespace {

TEST(Dictionary, FileNameIsMadeFromTheFirstTwoLetters) {
  EXPECT_EQ(DictionaryFileName("CAT"), "DICT\\C\\A.DAT");
  EXPECT_EQ(DictionaryFileName("ZO"), "DICT\\Z\\O.DAT");
  // With no second letter there is no subfolder, and the file takes the first letter's name.
  EXPECT_EQ(DictionaryFileName("A"), "DICT\\A.DAT");
}

TEST(Dictionary, LinesCompareOnlyTheWordsLength) {
  EXPECT_TRUE(LineMatches("CAT  K AE1 T", "CAT"));
  // A longer word with the same start is taken as well (the prefix comparison).
  EXPECT_TRUE(LineMatches("CAB  K AE1 B", "CA"));
  // A line shorter than the word cannot match.
  EXPECT_FALSE(LineMatches("CA", "CAT"));
  EXPECT_FALSE(LineMatches("COT  K AA1 T", "CAT"));
  EXPECT_FALSE(LineMatches("", "A"));
}

TEST(Dictionary, PhonemeTextSkipsTheWordAndTwoSeparators) {
  EXPECT_EQ(PhonemeText("CAT  K AE1 T", "CAT"), "K AE1 T");
  // The cut is the word's length plus 2, here 4 characters, so one of the two spaces stays.
  EXPECT_EQ(PhonemeText("CAB  K AE1 B", "CA"), " K AE1 B");
  EXPECT_EQ(PhonemeText("CAT", "CAT"), "");
  EXPECT_EQ(PhonemeText("CAT  ", "CAT"), "");
}

TEST(Dictionary, SubstitutionTableGivesEveryReplacement) {
  struct Row {
    const char* key;
    const char* replacement;
  };
  const Row kRows[] = {
      {"ZELT", "Z E L T"},         {"TTS", "T T S"},           {"PUVO", "GIMME"},
      {"QBASIC", "Q BASIC"},       {"QUICKBASIC", "QUICK BASIC"}, {"README", "READ ME"},
      {"FREEWARE", "FREE WARE"},   {"INTERFACED", "INTER FACE"},
  };
  for (const Row& r : kRows) EXPECT_EQ(FindSubstitution(r.key), r.replacement) << r.key;
}

TEST(Dictionary, SubstitutionKeysMatchOnlyTheWholeWord) {
  // Neither the start of a key nor a longer word finds its entry, and case counts.
  EXPECT_EQ(FindSubstitution("READ"), "");
  EXPECT_EQ(FindSubstitution("READMES"), "");
  EXPECT_EQ(FindSubstitution("zelt"), "");
  EXPECT_EQ(FindSubstitution(""), "");
}

}  // namespace
}  // namespace pronola
