#include "platform/dos/detail/channel.h"

namespace platform {

void Dos::Shell(std::string_view line) {
  if (line.size() > kMaxShellLine) Fail(ErrorCode::kIllegalFunctionCall);
  Fail(ErrorCode::kIllegalFunctionCall);
}

}  // namespace platform
