// The start and the stop of a wave file's playback.
#include "start/dsp_commands.h"
#include "start/sound.h"

namespace start {

namespace {

// The DSP major version above which there is no card to play on.
constexpr int16_t kNewestVersion = 5;

bool ChannelFits(int16_t channel, int16_t bits) {
  return bits == 16 ? channel >= 5 && channel <= 7 : channel >= 0 && channel <= 3;
}

}  // namespace

void Sound::PlayWav(std::string& name, int32_t& rate) {
  SoundConfig& c = config_;
  if (c.configured != 1) {
    ParseBlaster(c.dma8, c.dma16, c.port, c.irq);
    if (c.port == 0 || c.irq == 0 || c.dma8 == 0) return;
  }

  // Whatever plays stops: both transfers paused, the DSP reset, at the card's own port.
  state_.dsp_port = static_cast<uint16_t>(c.port);
  DspWrite(card::kPause8);
  DspWrite(card::kPause16);
  DspReset(c.port);

  if (c.configured != 1) {
    const int16_t version = DspVersion();
    // An absent card reads FFh.
    if (version > kNewestVersion) return;
    if (version < 2) {
      c.dsp_type = 1;
    } else if (version <= 4) {
      c.dsp_type = version;
    }
  }
  // The reset has turned the speaker of the older cards off.
  if (c.dsp_type >= 1 && c.dsp_type <= 3) {
    int16_t on = 1;
    SetSpeaker(on);
  }

  if (name.empty()) return;
  const std::optional<WaveStart> found = ReadWaveStart(dos_, name, c.dsp_type);
  if (!found) return;
  WavHeader h = found->header;
  // The channel for the sample width must be one the card can use for it.
  if (!ChannelFits(h.bits_per_sample == 16 ? c.dma16 : c.dma8, h.bits_per_sample)) return;
  if (rate != -1) h.sample_rate = rate;
  // No time constant or rate for these.
  if (h.channels != 1 && h.channels != 2) return;
  if (h.sample_rate <= 0) return;
  // 16-bit data plays whole samples.
  if (h.bits_per_sample == 16) h.chunk_size &= ~1;
  if (h.chunk_size == 0) return;
  header_ = h;

  const int16_t channel = h.bits_per_sample == 16 ? c.dma16 : c.dma8;
  c.dma_length = DmaSetup(static_cast<int16_t>(kDmaBufferBytes), 0, channel);

  if (c.stream_handle != 0) DosClose(c.stream_handle);
  c.stream_handle = OpenByName(name);
  if (c.stream_handle == 0) return;

  DosSeek(c.stream_handle, found->data_start);
  PreloadBuffer(c.stream_handle, c.dma_length);
  SetupPlayback(c.irq, header_, c.dsp_type, c.stream_handle, h.bits_per_sample);
  StartPlayback();
}

void Sound::StopSound() {
  SoundConfig& c = config_;
  // A missing or incomplete "BLASTER" is reported again.
  if (c.configured != 1 && c.port == 0) ParseBlaster(c.dma8, c.dma16, c.port, c.irq);
  RemoveIrq(c.irq);
  // Without a port no reset is tried, and that counts as a failed one.
  const bool reset = c.port != 0 && DspReset(c.port) != 0;
  if (!reset) machine_.console().PrintLine("Resetting the DSP failed");
  if (c.stream_handle != 0) {
    DosClose(c.stream_handle);
    c.stream_handle = 0;
  }
}

}  // namespace start
