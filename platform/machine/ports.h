#pragma once
// The I/O port bus. A device claims the ports it answers through a PortHandle, which
// gives them up when it is destroyed; a read of an unclaimed port gives FFh and a write
// to one is lost.

#include <cstdint>
#include <functional>
#include <map>

namespace platform {

class PortBus;

// Ownership of one claimed port; releases it on destruction.
class PortHandle {
 public:
  PortHandle() = default;
  PortHandle(PortBus* bus, uint16_t port) : bus_(bus), port_(port) {}
  PortHandle(PortHandle&& other) noexcept : bus_(other.bus_), port_(other.port_) { other.bus_ = nullptr; }
  PortHandle& operator=(PortHandle&& other) noexcept;
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;
  ~PortHandle();

 private:
  PortBus* bus_ = nullptr;
  uint16_t port_ = 0;
};

class PortBus {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;

  // Claims `port`; reads and writes go to the given functions (either may be empty).
  [[nodiscard]] PortHandle Claim(uint16_t port, Reader read, Writer write);
  // Reads a byte from a port (FFh when nobody answers).
  uint8_t In(uint16_t port);
  // Writes a byte to a port.
  void Out(uint16_t port, uint8_t value);

 private:
  friend class PortHandle;
  void Release(uint16_t port) { devices_.erase(port); }

  struct Device {
    Reader read;
    Writer write;
  };
  std::map<uint16_t, Device> devices_;
};

}  // namespace platform
