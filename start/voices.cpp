// Voices held in extended memory, mixed into the half of the transfer that was refilled
// last; and the XMS driver's functions that hold them. The driver is found through
// interrupt 2Fh (4300h: AL = 80h when present; 4310h: its entry point in ES:BX) and
// called far with AH = the function:
//   08h  free memory: DX = total free kilobytes
//   09h  allocate DX kilobytes: AX = 1 and the handle in DX
//   0Ah  free the block of handle DX: AX = 1
//   0Bh  move by the record at DS:SI: length (32), source handle (16), source offset
//        (32), destination handle (16), destination offset (32); handle 0 means
//        conventional memory, its offset then segment:offset with the offset low
#include <algorithm>
#include <vector>

#include "platform/dos/int21.h"
#include "start/sound.h"

namespace start {

namespace {

namespace int21 = platform::int21;

constexpr uint8_t kMultiplexVector = 0x2F;
constexpr uint16_t kXmsPresent = 0x4300;
constexpr uint16_t kXmsEntry = 0x4310;
constexpr uint8_t kXmsAnswer = 0x80;
constexpr uint8_t kQueryFree = 0x08;
constexpr uint8_t kAllocate = 0x09;
constexpr uint8_t kFree = 0x0A;
constexpr uint8_t kMove = 0x0B;
constexpr uint16_t kKilobyte = 1024;
// The free memory comes in whole 64-KB pieces.
constexpr int32_t kPieceKb = 64;
constexpr int32_t kPieceBytes = 65536;

constexpr uint16_t kParagraphBytes = 16;

uint32_t RealModeAddress(uint16_t segment, uint16_t offset) { return static_cast<uint32_t>(segment) << 16 | offset; }

// The mean of two signed 16-bit samples, rounded down: computed on their offset forms.
int16_t Mean16(int16_t s, int16_t v) {
  const uint32_t sum = (static_cast<uint16_t>(s) ^ 0x8000u) + (static_cast<uint16_t>(v) ^ 0x8000u);
  return static_cast<int16_t>((sum >> 1) ^ 0x8000u);
}

// An unsigned 8-bit sample widened to a signed 16-bit one.
int16_t Widen8(uint8_t v) { return static_cast<int16_t>(static_cast<uint16_t>((v ^ 0x80u) << 8)); }

}  // namespace

int16_t Sound::XmsInit() {
  platform::Registers r = cpu_.context();
  r.ax = kXmsPresent;
  cpu_.Interrupt(kMultiplexVector, r);
  if (r.al() != kXmsAnswer) return 0;
  r.ax = kXmsEntry;
  cpu_.Interrupt(kMultiplexVector, r);
  xms_entry_ = {r.es, r.bx};
  return -1;
}

platform::FarPointer Sound::XmsEntry() {
  if (xms_entry_ == platform::FarPointer{}) XmsInit();
  return xms_entry_;
}

void Sound::XmsCall(platform::Registers& regs) { cpu_.FarCall(xms_entry_, regs); }

uint16_t Sound::XmsAlloc(int32_t size) {
  if (XmsEntry() == platform::FarPointer{}) return 0;
  platform::Registers r = cpu_.context();
  r.set_ah(kAllocate);
  // Always one kilobyte more than the whole kilobytes.
  r.dx = static_cast<uint16_t>(size / kKilobyte + 1);
  XmsCall(r);
  return r.ax == 1 ? r.dx : 0;
}

int16_t Sound::XmsFree(uint16_t handle) {
  if (XmsEntry() == platform::FarPointer{}) return 0;
  platform::Registers r = cpu_.context();
  r.set_ah(kFree);
  r.dx = handle;
  XmsCall(r);
  return static_cast<int16_t>(r.ax);
}

int32_t Sound::XmsFreeBytes() {
  if (XmsEntry() == platform::FarPointer{}) return 0;
  platform::Registers r = cpu_.context();
  r.set_ah(kQueryFree);
  XmsCall(r);
  return (r.dx / kPieceKb) * kPieceBytes;
}

void Sound::XmsMove(uint16_t source_handle, int32_t source_offset, uint16_t destination_handle,
                    int32_t destination_offset, int32_t length) {
  if (XmsEntry() == platform::FarPointer{}) return;
  platform::Memory& memory = machine_.memory();
  const uint32_t at = move_record_.linear();
  memory.Write32(at, static_cast<uint32_t>(length));
  memory.Write16(at + 4, source_handle);
  memory.Write32(at + 6, static_cast<uint32_t>(source_offset));
  memory.Write16(at + 10, destination_handle);
  memory.Write32(at + 12, static_cast<uint32_t>(destination_offset));
  platform::Registers r = cpu_.context();
  r.set_ah(kMove);
  r.ds = move_record_.segment;
  r.si = move_record_.offset;
  // The driver's status is not looked at.
  XmsCall(r);
}

void Sound::XmsPut(uint16_t handle, uint16_t segment, uint16_t offset, int32_t length, int32_t destination) {
  XmsMove(0, static_cast<int32_t>(RealModeAddress(segment, offset)), handle, destination, length);
}

void Sound::XmsGet(uint16_t handle, uint16_t segment, uint16_t offset, int32_t length, int32_t source) {
  XmsMove(handle, source, 0, static_cast<int32_t>(RealModeAddress(segment, offset)), length);
}

void Sound::LoadVoice(int16_t& voice, int16_t& xms_handle, std::string& name) {
  const int21::Result buffer =
      int21::Allocate(cpu_, static_cast<uint16_t>((kVoiceBufferBytes + kParagraphBytes - 1) / kParagraphBytes));
  if (!buffer.ok()) return;
  struct Release {
    platform::Cpu& cpu;
    uint16_t segment;
    ~Release() { int21::Free(cpu, segment); }
  } release{cpu_, buffer.ax};

  if (name.empty()) return;
  const std::optional<WaveStart> found = ReadWaveStart(dos_, name, config_.dsp_type);
  if (!found) return;
  const WavHeader& h = found->header;

  // The sample data, and no more, in passes through the buffer; each move takes the
  // bytes read, made even as the driver wants its lengths.
  const int16_t file = OpenByName(name);
  if (file == 0) return;
  DosSeek(file, found->data_start);
  const platform::FarPointer at{buffer.ax, 0};
  int32_t remaining = h.chunk_size;
  int32_t destination = 0;
  while (remaining > 0) {
    const auto wanted = static_cast<uint16_t>(std::min<int32_t>(remaining, kVoiceBufferBytes));
    const uint16_t got = ReadHandle(file, at, wanted);
    if (got == 0) break;
    XmsPut(static_cast<uint16_t>(xms_handle), at.segment, at.offset, (got + 1) & ~1, destination);
    destination += got;
    remaining -= got;
  }
  DosClose(file);
  SetMixVoice(voice, static_cast<uint16_t>(xms_handle), h.chunk_size, h.bits_per_sample, h.channels, h.block_align);
}

void Sound::SetMixVoice(int16_t voice, uint16_t xms_handle, int32_t length, int16_t bits, int16_t channels,
                        int16_t block_align) {
  MixVoiceEntry& e = mix_voice_;
  e.voice = static_cast<uint8_t>(voice);
  e.xms_handle = xms_handle;
  e.length = static_cast<uint32_t>(std::max(length, 0));
  e.bits = static_cast<uint8_t>(bits);
  e.channels = static_cast<uint8_t>(channels);
  e.block_align = static_cast<uint16_t>(block_align);
  e.active = 1;
}

void Sound::MixVoice() {
  MixVoiceEntry& e = mix_voice_;
  const uint16_t b = state_.block_size;
  if (e.active == 0 || b == 0) return;
  const WavHeader& file = state_.header_copy;

  // How the voice goes into the half, and how many of its bytes one block takes.
  enum class Mix : uint8_t { kBytes, kSamples, kSamplesToFrames, kNone };
  Mix mix = Mix::kNone;
  uint32_t consumed = b;
  const uint32_t samples = b / 2u;
  if (file.bits_per_sample == 8) {
    mix = Mix::kBytes;
  } else if (file.bits_per_sample == 16 && (e.bits == 16 || e.bits == 8)) {
    const uint32_t voice_bytes = e.bits / 8u;
    if (e.channels == file.channels) {
      mix = Mix::kSamples;
      consumed = samples * voice_bytes;
    } else if (file.channels == 2 && e.channels == 1) {
      mix = Mix::kSamplesToFrames;
      consumed = samples / 2 * voice_bytes;
    }
  }

  // Nothing beyond the voice's end is fetched or mixed.
  const uint32_t taken = std::min(consumed, e.length > e.position ? e.length - e.position : 0u);
  XmsGet(e.xms_handle, scratch_.segment, scratch_.offset, static_cast<int32_t>((taken + 1) & ~1u),
         static_cast<int32_t>(e.position));
  e.position += consumed;
  if (e.position >= e.length) e.position = 0;

  platform::Memory& memory = machine_.memory();
  const uint32_t half = Half(state_.half_toggle).linear();
  const uint32_t voice = scratch_.linear();
  switch (mix) {
    case Mix::kBytes:
      for (uint32_t i = 0; i < taken; ++i) {
        memory.Write8(half + i, static_cast<uint8_t>((memory.Read8(half + i) + memory.Read8(voice + i)) / 2));
      }
      break;
    case Mix::kSamples:
    case Mix::kSamplesToFrames: {
      const uint32_t per_voice_sample = mix == Mix::kSamples ? 1 : 2;
      const uint32_t voice_samples = e.bits == 16 ? taken / 2 : taken;
      for (uint32_t n = 0; n < voice_samples && n * per_voice_sample < samples; ++n) {
        const int16_t v = e.bits == 16 ? static_cast<int16_t>(memory.Read16(voice + 2 * n)) : Widen8(memory.Read8(voice + n));
        for (uint32_t k = 0; k < per_voice_sample; ++k) {
          const uint32_t at = half + 2 * (n * per_voice_sample + k);
          memory.Write16(at, static_cast<uint16_t>(Mean16(static_cast<int16_t>(memory.Read16(at)), v)));
        }
      }
      break;
    }
    case Mix::kNone:
      break;
  }
  machine_.ChargeWork(4ull * taken);
}

}  // namespace start
