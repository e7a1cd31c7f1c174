#pragma once
// Stream-storable objects and their registration: every type that goes into an object
// stream is registered once under its own 16-bit type number with its load and store
// operation. The number is what the stream holds in front of the object's data.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace platform {

class BufStream;

// The base of every object that a stream can hold. Load and store are not virtual: they
// are the registered operations of the object's type.
class Streamable {
 public:
  virtual ~Streamable() = default;
};

// What a type registers: its number, its C++ type, and how it is read and written.
struct StreamRegistration {
  using LoadFunction = std::function<std::unique_ptr<Streamable>(BufStream&)>;
  using StoreFunction = std::function<void(const Streamable&, BufStream&)>;

  uint16_t type_number = 0;
  std::type_index type = typeid(Streamable);
  LoadFunction load;
  StoreFunction store;
};

// The registered types of one program run.
class StreamRegistry {
 public:
  // Registers a type; a type number of 0 or one in use, or a type registered twice, is
  // the fatal stream registration error.
  void Register(StreamRegistration registration);

  // Registers T, which provides `static std::unique_ptr<T> Load(BufStream&)` and
  // `void Store(BufStream&) const`.
  template <class T>
  void Register(uint16_t type_number) {
    Register(StreamRegistration{
        type_number, typeid(T),
        [](BufStream& stream) -> std::unique_ptr<Streamable> { return T::Load(stream); },
        [](const Streamable& object, BufStream& stream) { static_cast<const T&>(object).Store(stream); }});
  }

  // The registration of a type number; nullptr when none.
  const StreamRegistration* Find(uint16_t type_number) const;
  // The registration of an object's own (most derived) type; nullptr when none.
  const StreamRegistration* Find(const Streamable& object) const;

 private:
  std::map<uint16_t, StreamRegistration> by_number_;
  std::map<std::type_index, uint16_t> number_of_type_;
};

}  // namespace platform
