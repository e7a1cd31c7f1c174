// The transfer buffer and the DMA channel that streams it. The ports of the two 8237
// controllers:
//
//                        channels 0-3 (8-bit)       channels 4-7 (16-bit)
//   address register     2 x ch: 00h 02h 04h 06h   C0h + 4 x (ch AND 3): C0h C4h C8h CCh
//   count register       address + 1               address + 2
//   single mask          0Ah                       D4h
//   mode                 0Bh                       D6h
//   clear flip-flop      0Ch                       D8h
//
// and the page registers of channels 0 to 7: 87h 83h 81h 82h 8Fh 8Bh 89h 8Ah.
#include <algorithm>
#include <array>

#include "start/sound.h"

namespace start {

namespace {

constexpr std::array<uint16_t, 8> kPagePorts = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

// The mask bit of the single-mask register; the channel's number in its low two bits.
constexpr uint8_t kMaskOn = 0b0000'0100;
// Single transfer, address increment, auto-initialise; read from memory (playback) or
// write to it (recording).
constexpr uint8_t kModePlayback = 0b0101'1000;
constexpr uint8_t kModeRecording = 0b0101'0100;

// A transfer must not cross a 64-KB page of physical memory.
constexpr uint32_t kPageBytes = 0x10000;

}  // namespace

DmaPorts DmaPortsOf(int channel) {
  const int ch = channel & 7;
  const int low = ch & 3;
  DmaPorts p;
  if (ch < 4) {
    p.address = static_cast<uint16_t>(2 * low);
    p.count = static_cast<uint16_t>(p.address + 1);
    p.single_mask = 0x0A;
    p.mode = 0x0B;
    p.clear_flip_flop = 0x0C;
  } else {
    p.address = static_cast<uint16_t>(0xC0 + 4 * low);
    p.count = static_cast<uint16_t>(p.address + 2);
    p.single_mask = 0xD4;
    p.mode = 0xD6;
    p.clear_flip_flop = 0xD8;
  }
  p.page = kPagePorts[static_cast<size_t>(ch)];
  return p;
}

int16_t Sound::DmaSetup(int16_t length, int16_t direction, int16_t channel) {
  state_.done = 0;
  state_.half_toggle = 0;
  // The transfer never reaches beyond the buffer.
  const uint32_t n = std::clamp<int32_t>(length, 0, kDmaBufferBytes);

  const uint8_t ch = static_cast<uint8_t>(channel & 7);
  const uint8_t low = ch & 3;
  const bool word_channel = ch >= 4;
  state_.dma_channel = ch;
  state_.dma_ports = DmaPortsOf(ch);
  const DmaPorts& p = state_.dma_ports;

  machine_.Out(p.single_mask, kMaskOn | low);
  // Any value clears the flip-flop.
  machine_.Out(p.clear_flip_flop, kMaskOn | low);
  machine_.Out(p.mode, static_cast<uint8_t>((direction == 0 ? kModePlayback : kModeRecording) | low));

  // The whole buffer when it lies in one page; otherwise the half that does.
  const uint32_t s = dma_buffer_.linear();
  uint32_t start_offset = 0;
  uint32_t l = n;
  if ((s & 0xFFFF) + n >= kPageBytes) {
    l = n / 2;
    const uint32_t beyond = (s + n) & 0xFFFF;
    start_offset = beyond < n / 2 ? 0 : n / 2;
  }
  state_.buffer_segment = dma_buffer_.segment;
  state_.buffer_offset = static_cast<uint16_t>(dma_buffer_.offset + start_offset);
  state_.transfer_length = static_cast<uint16_t>(l);
  state_.block_size = static_cast<uint16_t>(l / 2);

  // The 16-bit controller counts words.
  const uint32_t a = s + start_offset;
  const uint32_t address = word_channel ? a / 2 : a;
  machine_.Out(p.address, static_cast<uint8_t>(address));
  machine_.Out(p.address, static_cast<uint8_t>(address >> 8));
  machine_.Out(p.page, static_cast<uint8_t>(a >> 16));
  const uint32_t count = (word_channel ? l / 2 : l) - 1;
  machine_.Out(p.count, static_cast<uint8_t>(count));
  machine_.Out(p.count, static_cast<uint8_t>(count >> 8));

  machine_.Out(p.single_mask, low);
  return static_cast<int16_t>(l);
}

}  // namespace start
