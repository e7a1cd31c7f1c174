#include "platform/machine/ports.h"

namespace platform {

PortHandle& PortHandle::operator=(PortHandle&& other) noexcept {
  if (this != &other) {
    if (bus_ != nullptr) bus_->Release(port_);
    bus_ = other.bus_;
    port_ = other.port_;
    other.bus_ = nullptr;
  }
  return *this;
}

PortHandle::~PortHandle() {
  if (bus_ != nullptr) bus_->Release(port_);
}

PortHandle PortBus::Claim(uint16_t port, Reader read, Writer write) {
  devices_[port] = Device{std::move(read), std::move(write)};
  return PortHandle(this, port);
}

uint8_t PortBus::In(uint16_t port) {
  auto it = devices_.find(port);
  if (it == devices_.end() || !it->second.read) return 0xFF;
  return it->second.read();
}

void PortBus::Out(uint16_t port, uint8_t value) {
  auto it = devices_.find(port);
  if (it != devices_.end() && it->second.write) it->second.write(value);
}

}  // namespace platform
