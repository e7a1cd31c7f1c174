/*
 * Keeps two maps in step, type number to registration and C++ type to number, so that a
 * registration can be found from either a number or an object.
 */
#include "platform/objects/streamable.h"

#include "platform/objects/console_runtime.h"

namespace platform {

void StreamRegistry::Register(StreamRegistration registration) {
  const uint16_t number = registration.type_number;
  // Type number 0 stands for no object in a stream, so no type may have it.
  if (number == 0 || by_number_.contains(number) || number_of_type_.contains(registration.type)) {
    throw FatalRuntimeError(FatalErrorNumber::kStreamRegistrationError);
  }
  // This map is filled first because the next line moves the registration away.
  number_of_type_.emplace(registration.type, number);
  by_number_.emplace(number, std::move(registration));
}

const StreamRegistration* StreamRegistry::Find(uint16_t type_number) const {
  const auto it = by_number_.find(type_number);
  return it == by_number_.end() ? nullptr : &it->second;
}

const StreamRegistration* StreamRegistry::Find(const Streamable& object) const {
  // Streamable has a virtual destructor, so typeid looks at the object itself, not at the
  // reference's type.
  const auto it = number_of_type_.find(typeid(object));
  return it == number_of_type_.end() ? nullptr : Find(it->second);
}

}  // namespace platform
