// The DSP's and the mixer's ports (see dsp_commands.h).
#include "start/dsp_commands.h"
#include "start/sound.h"

namespace start {

namespace {

using namespace card;

// Every wait for the DSP gives up after this many polls.
constexpr int kPolls = 65536;
// The reset pulse: an 8-bit counter runs down through 256 passes of an empty loop, two
// operations a pass.
constexpr uint64_t kResetPulseOps = 256 * 2;

}  // namespace

int16_t Sound::DspReset(int16_t port) {
  state_.dsp_port = static_cast<uint16_t>(port);
  const uint16_t base = state_.dsp_port;
  machine_.Out(static_cast<uint16_t>(base + kReset), 1);
  machine_.ChargeWork(kResetPulseOps);
  machine_.Out(static_cast<uint16_t>(base + kReset), 0);
  // A waiting byte other than the answer is taken and the polling goes on.
  for (int i = 0; i < kPolls; ++i) {
    if ((machine_.In(static_cast<uint16_t>(base + kReadStatus)) & kStatusBit) != 0 &&
        machine_.In(static_cast<uint16_t>(base + kReadData)) == kResetAnswer) {
      return -1;
    }
  }
  return 0;
}

void Sound::DspWrite(int16_t value) {
  const uint16_t port = static_cast<uint16_t>(state_.dsp_port + kWrite);
  // After the last poll the byte goes out all the same.
  for (int i = 0; i < kPolls && (machine_.In(port) & kStatusBit) != 0; ++i) {
  }
  machine_.Out(port, static_cast<uint8_t>(value));
}

int16_t Sound::DspVersion() {
  DspWrite(kVersion);
  const uint16_t status = static_cast<uint16_t>(state_.dsp_port + kReadStatus);
  const uint16_t data = static_cast<uint16_t>(state_.dsp_port + kReadData);
  const auto wait_for_byte = [&] {
    for (int i = 0; i < kPolls && (machine_.In(status) & kStatusBit) == 0; ++i) {
    }
  };
  wait_for_byte();
  const uint8_t major = machine_.In(data);
  // The minor version is read and dropped.
  wait_for_byte();
  machine_.In(data);
  return major;
}

int16_t Sound::MixerRead(int16_t reg) {
  machine_.Out(static_cast<uint16_t>(state_.dsp_port + kMixerIndex), static_cast<uint8_t>(reg));
  return machine_.In(static_cast<uint16_t>(state_.dsp_port + kMixerData));
}

void Sound::MixerWrite(int16_t reg, int16_t value) {
  machine_.Out(static_cast<uint16_t>(state_.dsp_port + kMixerIndex), static_cast<uint8_t>(reg));
  machine_.Out(static_cast<uint16_t>(state_.dsp_port + kMixerData), static_cast<uint8_t>(value));
}

void Sound::SetStereo(int16_t flag) { MixerWrite(kOutputControl, flag != 0 ? kStereoBit : 0); }

void Sound::PauseSound(int16_t& resume) { DspWrite(resume != 0 ? kContinue8 : kPause8); }

void Sound::SetSpeaker(int16_t& on) { DspWrite(on != 0 ? kSpeakerOn : kSpeakerOff); }

}  // namespace start
