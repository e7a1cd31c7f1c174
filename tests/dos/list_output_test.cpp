// The list form of file output and its way back through item input.
#include "dos_fixture.h"
#include "platform/console/number_text.h"

namespace platform {
namespace {

class ListOutputTest : public DriveTest {};

TEST_F(ListOutputTest, ItemsAreWrittenWithCommasQuotesAndNoBlanks) {
  dos().Open("moxu2.dat", OpenMode::kOutput, 1);
  const std::vector<ListItem> counts = {int16_t{1}};
  dos().WriteList(1, counts);
  const std::vector<ListItem> entry = {std::string("Mr. Nobody"), int16_t{0}};
  dos().WriteList(1, entry);
  const std::vector<ListItem> mixed = {int16_t{-250}, int32_t{100000}, 0.01f, -1.5, std::string("a, b")};
  dos().WriteList(1, mixed);
  dos().Close(1);
  EXPECT_EQ(Read("MOXU2.DAT"), "1\r\n\"Mr. Nobody\",0\r\n-250,100000,.01,-1.5,\"a, b\"\r\n");
}

TEST_F(ListOutputTest, WrittenItemsReadBackAsTheyWere) {
  const std::vector<ListItem> items = {int16_t{-32768}, int16_t{32767}, int32_t{-2147483647}, 1e-8f, 3.4e38f,
                                       -0.5f, 123456.7f, std::string(""), std::string("x,\"y")};
  dos().Open("round.txt", OpenMode::kOutput, 1);
  dos().WriteList(1, items);
  // Printed numbers go into a text file in their printed form.
  dos().PrintLine(1, PrintedNumber(int16_t{7}) + PrintedNumber(-2.5f));
  dos().Close(1);
  dos().Open("round.txt", OpenMode::kInput, 1);
  using K = FieldKind;
  const std::vector<FieldKind> kinds = {K::kInteger, K::kInteger, K::kLong, K::kSingle, K::kSingle, K::kSingle, K::kSingle, K::kText};
  const std::vector<FieldValue> values = dos().Input(1, kinds);
  EXPECT_EQ(values, (std::vector<FieldValue>{int16_t{-32768}, int16_t{32767}, int32_t{-2147483647}, 1e-8f, 3.4e38f,
                                             -0.5f, 123456.7f, std::string("")}));
  // A text with a quote in it cannot come back whole: the quote ends it.
  EXPECT_EQ(dos().Input(1, std::vector<FieldKind>{K::kText}), (std::vector<FieldValue>{std::string("x,")}));
  EXPECT_EQ(dos().Input(1, std::vector<FieldKind>{K::kInteger, K::kSingle}),
            (std::vector<FieldValue>{int16_t{7}, -2.5f}));
  EXPECT_TRUE(dos().Eof(1));
}

}  // namespace
}  // namespace platform
