// The card's volumes and the sample under the DMA pointer. The volumes: on a card whose
// DSP major version is 4, 0-31 a side in bits 7-3 of mixer registers 30h/31h (master
// left/right) and 32h/33h (voice left/right); on the older cards 0-15 a side as the
// nibbles of 22h (master) and 04h (voice), the left one high.
#include "start/sound.h"

namespace start {

namespace {

constexpr int16_t kNewMixerVersion = 4;
constexpr int kNewShift = 3;
constexpr int kNibbleShift = 4;
constexpr int16_t kNibble = 0x0F;

// The registers of each side of each volume.
constexpr VolumeSide kMasterLeft{0x30, 0x22, true};
constexpr VolumeSide kMasterRight{0x31, 0x22, false};
constexpr VolumeSide kVoiceLeft{0x32, 0x04, true};
constexpr VolumeSide kVoiceRight{0x33, 0x04, false};

}  // namespace

int16_t Sound::GetVolume(const VolumeSide& side) {
  if (DspVersion() == kNewMixerVersion) return static_cast<int16_t>(MixerRead(side.new_register) >> kNewShift);
  const int16_t both = MixerRead(side.old_register);
  return static_cast<int16_t>(side.left ? both >> kNibbleShift : both & kNibble);
}

bool Sound::SetNewVolume(const VolumeSide& side, int16_t v) {
  if (DspVersion() != kNewMixerVersion) return false;
  MixerWrite(side.new_register, static_cast<int16_t>(v << kNewShift));
  return true;
}

int16_t Sound::GetMasterLeft() { return GetVolume(kMasterLeft); }
int16_t Sound::GetMasterRight() { return GetVolume(kMasterRight); }
int16_t Sound::GetVoiceLeft() { return GetVolume(kVoiceLeft); }
int16_t Sound::GetVoiceRight() { return GetVolume(kVoiceRight); }

// The older cards' master volume is not set.
void Sound::SetMasterLeft(int16_t v) { SetNewVolume(kMasterLeft, v); }
void Sound::SetMasterRight(int16_t v) { SetNewVolume(kMasterRight, v); }

void Sound::SetVoiceLeft(int16_t v) {
  if (!SetNewVolume(kVoiceLeft, v)) {
    MixerWrite(kVoiceLeft.old_register, static_cast<int16_t>((v << kNibbleShift) | GetVoiceRight()));
  }
}

void Sound::SetVoiceRight(int16_t v) {
  if (!SetNewVolume(kVoiceRight, v)) {
    MixerWrite(kVoiceRight.old_register, static_cast<int16_t>((GetVoiceLeft() << kNibbleShift) | (v & kNibble)));
  }
}

int32_t Sound::PeekPosition() {
  // Before any transfer there is nothing under the pointer.
  const uint16_t l = state_.transfer_length;
  if (l == 0) return -1;
  const uint16_t port = state_.dma_ports.count;
  const uint8_t low = machine_.In(port);
  const uint8_t high = machine_.In(port);
  const int32_t count = low | high << 8;
  const bool bytes = state_.dma_channel < 4;
  // A frame of two 8-bit or two 16-bit samples.
  const int32_t position = bytes ? ((l - 1) - count) & ~1 : ((l - 1) - 2 * count) & ~3;
  const int32_t frame = bytes ? 2 : 4;
  if (position < 0 || position + frame > l) return -1;
  return position;
}

int16_t Sound::SampleAt(int32_t position) {
  const uint32_t at = platform::FarPointer{state_.buffer_segment, state_.buffer_offset}.linear() +
                      static_cast<uint32_t>(position);
  if (state_.dma_channel < 4) return machine_.memory().Read8(at);
  return static_cast<int16_t>(machine_.memory().Read16(at));
}

int16_t Sound::PeekSample(bool left) {
  PlaybackState& s = state_;
  // The other side of a frame read before comes from the cache.
  bool& cached = left ? s.left_cached : s.right_cached;
  if (cached) {
    cached = false;
    return left ? s.cached_left : s.cached_right;
  }
  const int32_t p = PeekPosition();
  if (p < 0) return 0;
  const int16_t first = SampleAt(p);
  const int16_t second = SampleAt(p + (s.dma_channel < 4 ? 1 : 2));
  if (left) {
    s.cached_right = second;
    s.right_cached = true;
    return first;
  }
  s.cached_left = first;
  s.left_cached = true;
  return second;
}

int16_t Sound::GetLeftSample() { return PeekSample(true); }

int16_t Sound::GetRightSample() { return PeekSample(false); }

}  // namespace start
