// The folders of TestFolder, removed when the test that made them ends. Apart from
// temp_folder.cpp, so that what does not run under GoogleTest (the benchmarks) can use
// TempFolder without it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/temp_folder.h"

namespace test_support {

namespace {

std::vector<std::unique_ptr<TempFolder>>& FoldersOfTheTest() {
  static std::vector<std::unique_ptr<TempFolder>> folders;
  return folders;
}

class RemoveFoldersAtTestEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { FoldersOfTheTest().clear(); }
};

}  // namespace

std::filesystem::path TestFolder(std::string_view tag) {
  // GoogleTest owns the listener once it is appended.
  static const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveFoldersAtTestEnd);
    return true;
  }();
  (void)listening;
  FoldersOfTheTest().push_back(std::make_unique<TempFolder>(tag));
  return FoldersOfTheTest().back()->path();
}

}  // namespace test_support
