#pragma once
// The I/O port bus. A device claims the ports it answers, a single port or a range in one
// call, through a PortHandle, which gives them up when it is destroyed. A port has one
// owner: a second claim of a port already held is a wiring fault and is refused with an
// exception when the machine is put together. A read of an unclaimed port gives FFh and
// a write to one is lost.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class PortBus;

// Ownership of one claim (a port or a range); releases it on destruction.
class PortHandle {
 public:
  PortHandle() = default;
  PortHandle(PortHandle&& other) noexcept : bus_(other.bus_), claim_(other.claim_) { other.bus_ = nullptr; }
  PortHandle& operator=(PortHandle&& other) noexcept;
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;
  ~PortHandle();

  // Gives the ports up now (nothing when this handle holds none).
  void Release();

 private:
  friend class PortBus;
  PortHandle(PortBus* bus, uint64_t claim) : bus_(bus), claim_(claim) {}

  PortBus* bus_ = nullptr;
  uint64_t claim_ = 0;
};

class PortBus {
 public:
  using Reader = std::function<uint8_t()>;
  using Writer = std::function<void(uint8_t)>;
  // For a range: the port that was read or written is passed along.
  using RangeReader = std::function<uint8_t(uint16_t port)>;
  using RangeWriter = std::function<void(uint16_t port, uint8_t value)>;

  PortBus();
  ~PortBus();
  PortBus(const PortBus&) = delete;
  PortBus& operator=(const PortBus&) = delete;

  // Claims `port`; reads and writes go to the given functions (either may be empty).
  // Throws std::logic_error when the port is already held.
  [[nodiscard]] PortHandle Claim(uint16_t port, Reader read, Writer write);
  // Claims the `count` ports from `first` at once. Throws std::logic_error, claiming
  // nothing, when any of them is already held or the range runs past FFFFh.
  [[nodiscard]] PortHandle ClaimRange(uint16_t first, uint32_t count, RangeReader read, RangeWriter write);
  // True when a device holds the port.
  bool claimed(uint16_t port) const { return owner_[port] != nullptr; }
  // Reads a byte from a port (FFh when nobody answers).
  uint8_t In(uint16_t port);
  // Writes a byte to a port.
  void Out(uint16_t port, uint8_t value);

 private:
  friend class PortHandle;
  struct Device {
    uint16_t first = 0;
    uint32_t count = 0;
    RangeReader read;
    RangeWriter write;
  };
  void Release(uint64_t claim);

  // The owner of each port (null: nobody), looked up on every access.
  std::vector<Device*> owner_;
  std::map<uint64_t, std::unique_ptr<Device>> claims_;
  uint64_t next_claim_ = 1;
};

}  // namespace platform
