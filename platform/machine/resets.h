#pragma once
// The devices that can raise an interrupt line or keep sounding register how they are
// reset here; the end of a program resets them all (after the vectors are restored,
// before the error report), so that no handler is asked for and nothing plays on. A
// reset stops the device's transfers, cancels its clock events and lowers its line; it
// must not throw and must not charge time.

#include <cstdint>
#include <functional>
#include <map>

namespace platform {

class DeviceResets {
 public:
  // A registration; removes the reset when destroyed (with the device that made it).
  class Handle {
   public:
    Handle() = default;
    Handle(Handle&& other) noexcept : resets_(other.resets_), id_(other.id_) { other.resets_ = nullptr; }
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle();

   private:
    friend class DeviceResets;
    Handle(DeviceResets* resets, uint64_t id) : resets_(resets), id_(id) {}
    DeviceResets* resets_ = nullptr;
    uint64_t id_ = 0;
  };

  // Registers a device's reset; they run in the order of registration.
  [[nodiscard]] Handle Add(std::function<void()> reset);
  // Resets every registered device.
  void ResetAll();

 private:
  std::map<uint64_t, std::function<void()>> resets_;
  uint64_t next_id_ = 1;
};

}  // namespace platform
