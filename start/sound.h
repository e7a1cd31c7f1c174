#pragma once
// The player's sound layer (the SOUND module): the card's settings from "BLASTER", the
// wave file's start and stop, the DSP and mixer ports, the DMA transfer buffer and its
// channel, the double-buffered playback driven by the card's interrupt, the volume
// controls and sample peeks, and the voices held in extended memory. Everything reaches
// the card through ports, DMA, the interrupt controllers, DOS and the XMS driver.
//
// The low-level routines take 16-bit values by value and return 16-bit results, -1
// meaning true; the routines of the module's interface take their parameters by
// reference, as the module's callers pass them.

#include <array>
#include <cstdint>
#include <string>

#include "platform/cpu/cpu.h"
#include "platform/machine/machine.h"
#include "start/wave_header.h"

namespace start {

// The generation of the card's DSP: 1 below version 2, 2, 3 and 4 by the major version;
// only type 4 plays 16-bit samples. 0 until known.
using DspType = int16_t;

// The card's settings, shared by the player's routines; all 0 at the start.
struct SoundConfig {
  int16_t configured = 0;     // 1 after SetSoundConfig: no parsing, no version query
  int16_t dma8 = 0;           // "D": the channel of 8-bit samples
  int16_t dma16 = 0;          // "H": the channel of 16-bit samples, 0 without one
  int16_t port = 0;           // "A": the base port
  int16_t stream_handle = 0;  // DOS handle of the file being played
  int32_t dma_length = 0;     // what the last DMA set-up returned
  DspType dsp_type = 0;
  int16_t irq = 0;            // "I": the interrupt line
};

// The ports of one DMA channel's controller and its page register.
struct DmaPorts {
  uint16_t address = 0;
  uint16_t count = 0;
  uint16_t single_mask = 0;
  uint16_t mode = 0;
  uint16_t clear_flip_flop = 0;
  uint16_t page = 0;
};

// The ports of DMA channel `channel` (0-7).
DmaPorts DmaPortsOf(int channel);

// The state shared by the foreground and the interrupt handler (start values as given).
struct PlaybackState {
  uint16_t dsp_port = 0x220;
  // The transfer (DmaSetup).
  uint8_t dma_channel = 0;
  DmaPorts dma_ports;
  uint16_t buffer_segment = 0;
  uint16_t buffer_offset = 0;
  uint16_t transfer_length = 0;  // L
  uint16_t block_size = 0;       // B = L / 2
  // The interrupt.
  int16_t irq_line = 5;
  uint8_t vector = 0;
  platform::FarPointer saved_vector;
  uint8_t saved_master_mask = 0;
  uint8_t saved_slave_mask = 0;
  bool installed = false;
  // The stream.
  int16_t stream_handle = 0;
  int16_t done = 0;
  int16_t bits = 0;
  int16_t half_toggle = 0;       // 1: the first half was refilled last
  uint16_t current_block = 0;    // bytes of the block now playing
  int16_t end_of_file = 0;       // the preload held the whole rest of the file
  uint8_t command_copy = 0;      // type 4: the single-cycle command for the last block
  uint8_t mode_copy = 0;
  int16_t play_mode = -1;        // the DspType playing; -1: the next interrupt only ends it
  uint8_t invert = 0;            // negate the right-hand sample of each frame after a refill
  WavHeader header_copy;         // its chunk size counts the bytes not yet scheduled
  // The sample peeks' caches.
  bool left_cached = false;
  bool right_cached = false;
  int16_t cached_left = 0;
  int16_t cached_right = 0;
};

// The mixer registers of one side of one volume.
struct VolumeSide {
  int16_t new_register;  // of the 16-bit card's mixer: the volume in bits 7-3
  int16_t old_register;  // of the older mixer: two nibbles
  bool left;             // the older mixer's high nibble
};

// Entry 0 of the table of voices mixed into the transfer.
struct MixVoiceEntry {
  uint8_t voice = 0;
  uint8_t active = 0;
  uint8_t channels = 0;
  uint8_t bits = 0;
  uint16_t block_align = 0;
  uint32_t length = 0;
  uint32_t position = 0;
  uint16_t xms_handle = 0;
};

class Sound {
 public:
  // The transfer buffer's size, reserved for the whole run.
  static constexpr uint16_t kDmaBufferBytes = 8192;
  // The largest block: half of the buffer.
  static constexpr uint16_t kMaxBlockBytes = kDmaBufferBytes / 2;
  // The refill's read-ahead ring (see playback.cpp): at the fastest rate a card plays
  // (44100 16-bit stereo frames a second) it holds 139 ms, two and a half timer ticks.
  static constexpr uint16_t kAheadBytes = 6 * kMaxBlockBytes;
  // Its slots: as many blocks as it holds, 12 of the 2048 bytes of a transfer that a page
  // boundary halves (smaller blocks use no more).
  static constexpr size_t kMaxAheadSlots = 12;
  // LoadVoice's buffer in conventional memory.
  static constexpr uint16_t kVoiceBufferBytes = 20000;

  // Reserves the transfer buffer (the first memory that DOS hands out, so it lies at the
  // start of the arena for the whole run) and the player's other buffers.
  explicit Sound(platform::Machine& machine);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // --- Settings ---
  // Reads "BLASTER" into the four variables; prints what is missing.
  void ParseBlaster(int16_t& dma8, int16_t& dma16, int16_t& port, int16_t& irq);
  // Fixes the settings (and the DSP type when it lies in 1 to 4): no parsing, no query.
  void SetSoundConfig(int16_t& port, int16_t& dma8, int16_t& dma16, int16_t& irq, int16_t& dsp_type);

  // --- Start and stop ---
  // Starts playing the wave file in the background and returns at once; a rate of -1
  // keeps the file's own. Every failure returns silently.
  void PlayWav(std::string& name, int32_t& rate);
  // Removes the handler, resets the DSP ("Resetting the DSP failed" when it does not
  // answer) and closes the file.
  void StopSound();

  // --- DSP and mixer ports ---
  int16_t DspReset(int16_t port);
  void DspWrite(int16_t value);
  int16_t DspVersion();
  int16_t MixerRead(int16_t reg);
  void MixerWrite(int16_t reg, int16_t value);
  void SetStereo(int16_t flag);
  void PauseSound(int16_t& resume);
  void SetSpeaker(int16_t& on);

  // --- The transfer ---
  // Programs the channel to stream the buffer (auto-initialised); returns its length.
  int16_t DmaSetup(int16_t length, int16_t direction, int16_t channel);
  // The physical address of the transfer buffer.
  uint32_t DmaBufferAddress() const { return dma_buffer_.linear(); }

  // --- Playback ---
  int16_t DosOpen(uint16_t segment, uint16_t offset, int16_t length);
  void DosSeek(int16_t handle, int32_t position);
  void DosClose(int16_t handle);
  void PreloadBuffer(int16_t handle, int32_t length);
  void SetupPlayback(int16_t line, const WavHeader& header, DspType type, int16_t handle, int16_t bits);
  void StartPlayback();
  void InstallIrq(int16_t line);
  void RemoveIrq(int16_t line);
  int16_t GetPlayDone() const { return state_.done; }
  void SetInvertRight(int16_t flag) { state_.invert = flag != 0 ? 1 : 0; }
  // The time-constant byte for the playing header's rate and channels.
  int16_t TimeConstant() const;

  // --- Volumes and peeks ---
  int16_t GetMasterLeft();
  int16_t GetMasterRight();
  void SetMasterLeft(int16_t v);
  void SetMasterRight(int16_t v);
  int16_t GetVoiceLeft();
  int16_t GetVoiceRight();
  void SetVoiceLeft(int16_t v);
  void SetVoiceRight(int16_t v);
  int16_t GetLeftSample();
  int16_t GetRightSample();

  // --- Extended memory and voices ---
  int16_t XmsInit();
  uint16_t XmsAlloc(int32_t size);
  int16_t XmsFree(uint16_t handle);
  int32_t XmsFreeBytes();
  void XmsPut(uint16_t handle, uint16_t segment, uint16_t offset, int32_t length, int32_t destination);
  void XmsGet(uint16_t handle, uint16_t segment, uint16_t offset, int32_t length, int32_t source);
  void XmsMove(uint16_t source_handle, int32_t source_offset, uint16_t destination_handle, int32_t destination_offset,
               int32_t length);
  void LoadVoice(int16_t& voice, int16_t& xms_handle, std::string& name);
  void SetMixVoice(int16_t voice, uint16_t xms_handle, int32_t length, int16_t bits, int16_t channels,
                   int16_t block_align);
  void MixVoice();

  // For tests: what the module holds.
  const SoundConfig& config() const { return config_; }
  const PlaybackState& state() const { return state_; }
  const WavHeader& header() const { return header_; }
  const MixVoiceEntry& mix_voice() const { return mix_voice_; }

 private:
  // The first and the second half of the transfer.
  platform::FarPointer Half(int toggle) const;
  // Reads up to `count` bytes of a file (of the stream) into memory; the bytes read (0
  // on failure).
  uint16_t ReadHandle(int16_t handle, platform::FarPointer to, uint16_t count);
  uint16_t ReadStream(platform::FarPointer to, uint16_t count);
  // Opens a file for reading through DosOpen, the name passed as the caller's text.
  int16_t OpenByName(const std::string& name);
  // True when DOS may be called now: InDOS is clear (or, from DOS's idle call, no deeper
  // than the console wait that makes it).
  bool DosFree(bool from_idle_call);
  // The refill of the half that has just played, and the file reads it still owes.
  void RefillHalf();
  void CatchUpReads(bool from_handler);
  // The read-ahead ring's slots for the block size, and where block `block` lies in it.
  uint32_t AheadSlots() const;
  platform::FarPointer AheadSlot(uint32_t block) const;
  void PlaybackIrq();
  void OnDosIdle();
  void OnUserTick();
  void InvertHalf(platform::FarPointer half);
  // The rate of the playing type: the time constant (after the stereo switch on types 2
  // and 3) or, on type 4, the rate in hertz.
  void SendRate();
  // A type-4 transfer command of `bytes` bytes with its mode and count; keeps the
  // single-cycle form and the mode for the last block.
  void SendType4Transfer(uint8_t command, uint16_t bytes);
  // The DSP commands that play `bytes` once, single-cycle, at the header's rate.
  void StartSingleCycle(uint16_t bytes);
  // The acknowledge and the end of interrupt.
  void AcknowledgeAndEnd();
  // The frame position under the DMA pointer, or -1 when no transfer is set up there.
  int32_t PeekPosition();
  // A volume of one side: read on either mixer, or set on the 16-bit card's (false on
  // an older card, where nothing is written).
  int16_t GetVolume(const VolumeSide& side);
  bool SetNewVolume(const VolumeSide& side, int16_t v);
  int16_t SampleAt(int32_t position);
  // One side of the frame under the DMA pointer; the other side is kept for the next peek.
  int16_t PeekSample(bool left);
  platform::FarPointer XmsEntry();
  void XmsCall(platform::Registers& regs);

  platform::Machine& machine_;
  platform::Cpu& cpu_;
  platform::Dos& dos_;
  SoundConfig config_;
  WavHeader header_;
  PlaybackState state_;
  MixVoiceEntry mix_voice_;
  platform::FarPointer xms_entry_;
  // Conventional memory of the module: the transfer buffer, the refill's read-ahead ring,
  // the voice's scratch block, the file name as the caller's text holds it, the name
  // buffer of DosOpen and the XMS move record; and where DOS keeps its InDOS byte.
  platform::FarPointer dma_buffer_;
  platform::FarPointer read_ahead_;
  platform::FarPointer scratch_;
  platform::FarPointer name_text_;
  platform::FarPointer name_buffer_;
  platform::FarPointer move_record_;
  platform::FarPointer in_dos_;
  // The refill's reads: blocks of B bytes counted from the data start. The preload reads
  // blocks 0 and 1 into the halves and the blocks after them into the read-ahead ring,
  // block j in slot j mod the slots; refill n puts block n + 1 into its half.
  uint32_t refills_ = 0;
  uint32_t blocks_read_ = 0;
  std::array<uint16_t, kMaxAheadSlots> ahead_bytes_{};
  // The handler allocates nothing: a block moves from the ring to its half through here.
  std::array<uint8_t, kMaxBlockBytes> copy_buffer_{};
  // The vectors of DOS's idle call and the user tick before InstallIrq hooked them.
  platform::FarPointer saved_idle_;
  platform::FarPointer saved_tick_;
  // Last, so that they go first.
  platform::Thunk irq_thunk_;
  platform::Thunk idle_thunk_;
  platform::Thunk tick_thunk_;
};

}  // namespace start
