// The list form of file output (WRITE #).
#include "platform/console/number_text.h"
#include "platform/dos/detail/channel.h"

namespace platform {

// Joins the items with commas and hands the finished line to PrintLine in one call. Strings stand
// in quotation marks with their contents unchanged, so AB and C give "AB","C"; numbers take their
// form from ListNumberText.
void Dos::WriteList(int channel, std::span<const ListItem> items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    std::visit(
        [&line](const auto& item) {
          using T = std::decay_t<decltype(item)>;
          if constexpr (std::is_same_v<T, std::string>) {
            line += '"';
            line += item;
            line += '"';
          } else {
            line += ListNumberText(item);
          }
        },
        items[i]);
  }
  PrintLine(channel, line);
}

}  // namespace platform
