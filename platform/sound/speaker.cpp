// Placeholder until the tone queue lands: tones and music take their time on the clock
// but make no sound.
#include "platform/sound/speaker.h"

#include "platform/machine/clock.h"

namespace platform {

Speaker::Speaker(Clock&, Mixer&) {}
Speaker::~Speaker() = default;
void Speaker::Sound(double, double) {}
void Speaker::Play(std::string_view) {}
void Speaker::Beep() {}
bool Speaker::busy() const { return false; }

}  // namespace platform
