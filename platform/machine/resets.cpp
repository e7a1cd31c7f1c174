#include "platform/machine/resets.h"

#include <vector>

namespace platform {

DeviceResets::Handle& DeviceResets::Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    if (resets_ != nullptr) resets_->resets_.erase(id_);
    resets_ = other.resets_;
    id_ = other.id_;
    other.resets_ = nullptr;
  }
  return *this;
}

DeviceResets::Handle::~Handle() {
  if (resets_ != nullptr) resets_->resets_.erase(id_);
}

DeviceResets::Handle DeviceResets::Add(std::function<void()> reset) {
  const uint64_t id = next_id_++;
  resets_.emplace(id, std::move(reset));
  return Handle(this, id);
}

void DeviceResets::ResetAll() {
  // A reset may remove registrations (a device that goes with it): run over a copy.
  std::vector<std::function<void()>> all;
  for (const auto& [id, reset] : resets_) all.push_back(reset);
  for (const auto& reset : all) reset();
}

}  // namespace platform
