/*
 * Routes byte reads and writes on 65536 port numbers to the callbacks of the claim that holds the
 * port. A claim is one heap record, to which the table entry of each of its ports points; a
 * numbered handle later removes both. Handles keep a plain pointer to the bus, so the bus must
 * outlive them.
 */
#include "platform/machine/ports.h"

#include <cstdio>
#include <stdexcept>

namespace platform {

PortHandle& PortHandle::operator=(PortHandle&& other) noexcept {
  if (this != &other) {
    Release();
    bus_ = other.bus_;
    claim_ = other.claim_;
    other.bus_ = nullptr;
  }
  return *this;
}

PortHandle::~PortHandle() { Release(); }

void PortHandle::Release() {
  if (bus_ != nullptr) bus_->Release(claim_);
  bus_ = nullptr;
}

PortBus::PortBus() : owner_(0x10000, nullptr) {}

PortBus::~PortBus() = default;

PortHandle PortBus::Claim(uint16_t port, Reader read, Writer write) {
  RangeReader range_read;
  RangeWriter range_write;
  // An empty function must stay empty: wrapped, it would pass for a reader in In and throw
  // std::bad_function_call.
  if (read) range_read = [read = std::move(read)](uint16_t) { return read(); };
  if (write) range_write = [write = std::move(write)](uint16_t, uint8_t v) { write(v); };
  return ClaimRange(port, 1, std::move(range_read), std::move(range_write));
}

PortHandle PortBus::ClaimRange(uint16_t first, uint32_t count, RangeReader read, RangeWriter write) {
  if (count == 0 || first + count > 0x10000) throw std::logic_error("a port range runs past the last port");
  // The whole range is checked before any entry is set, so a refused claim changes nothing.
  for (uint32_t p = first; p < first + count; ++p) {
    if (owner_[p] != nullptr) {
      char text[64];
      std::snprintf(text, sizeof text, "port %04Xh is already held by another device", static_cast<unsigned>(p));
      throw std::logic_error(text);
    }
  }
  auto device = std::make_unique<Device>(Device{first, count, std::move(read), std::move(write)});
  // The table only borrows the record; claims_ owns it, and moving the unique_ptr leaves its
  // address unchanged.
  for (uint32_t p = first; p < first + count; ++p) owner_[p] = device.get();
  const uint64_t claim = next_claim_++;
  claims_.emplace(claim, std::move(device));
  return PortHandle(this, claim);
}

void PortBus::Release(uint64_t claim) {
  auto it = claims_.find(claim);
  if (it == claims_.end()) return;
  const Device& d = *it->second;
  // Only the ports that this claim still owns are given up.
  for (uint32_t p = d.first; p < d.first + d.count; ++p) {
    if (owner_[p] == &d) owner_[p] = nullptr;
  }
  // Erased last, because d refers to this record.
  claims_.erase(it);
}

uint8_t PortBus::In(uint16_t port) {
  Device* d = owner_[port];
  if (d == nullptr || !d->read) return 0xFF;
  return d->read(port);
}

void PortBus::Out(uint16_t port, uint8_t value) {
  Device* d = owner_[port];
  if (d != nullptr && d->write) d->write(port, value);
}

}  // namespace platform
