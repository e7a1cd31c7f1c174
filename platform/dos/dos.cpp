// Placeholder until the DOS layer lands.
#include "platform/dos/dos.h"

#include "platform/machine/error.h"

namespace platform {

struct Dos::Channel {};

Dos::Dos(Clock& clock, Memory& memory, Console& console, std::filesystem::path drive)
    : clock_(clock), memory_(memory), console_(console), drive_(std::move(drive)) {}
Dos::~Dos() = default;
void Dos::CloseAll() { channels_.clear(); }
std::string Dos::Environment(std::string_view) const { return {}; }

}  // namespace platform
