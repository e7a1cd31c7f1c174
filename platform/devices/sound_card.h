#pragma once
// The sound card: its digital sound processor (DSP), its mixer (card_mixer.h), its
// interrupt line and its DMA requests, at the 16 ports from the base port.
//
// Ports (offsets from the base):
//   4, 5   the mixer's index and data (types 2, 4 and 6; the mono cards have no mixer:
//          these read FFh and writes are lost)
//   6      write: the reset. 1 holds the DSP in reset (a transfer stops at once, the
//          command in progress is dropped, the bytes waiting to be read are gone, the
//          speaker goes off below version 4, the block size returns to 2048; the rate
//          stays); 0 after it ends the reset, of any length, and AAh can be read
//          kResetAnswerUs later. A raised interrupt stays raised until it is acknowledged.
//   0Ah    read: the next byte that the DSP has for the program (the reset's AAh, the
//          version); with none waiting the last byte again
//   0Ch    write: a command or one of its bytes; read: bit 7 set while the DSP is busy
//          (in reset and until it can answer, and kBusyUs after each byte written;
//          FFh busy, 7Fh ready). Bytes written during the reset are lost.
//   0Eh    read: bit 7 set while a byte waits at 0Ah (FFh or 7Fh); the read also
//          acknowledges the 8-bit transfer interrupt
//   0Fh    read: acknowledges the 16-bit transfer interrupt (version 4 and above)
//   Every other port of the 16 reads FFh and takes nothing.
//
// Commands, each only from the version given; any other byte (and a command that the
// version lacks) is ignored as a command, so the bytes after it are read as commands:
//   all  14h lo hi    8-bit single-cycle output of lo,hi + 1 bytes
//        40h tc       time constant: one byte every 256 - tc microseconds
//        D0h / D4h    pause / continue the 8-bit transfer
//        D1h / D3h    speaker on / off (below version 4 the output is heard only with
//                     the speaker on; from version 4 these change nothing)
//        E1h          the version: major, then minor, to be read at 0Ah
//   2.00 1Ch          8-bit auto-initialised output in blocks of the size from 48h
//        48h lo hi    block size lo,hi + 1 bytes
//        DAh          end 8-bit auto-initialised output after the block that plays
//   4.00 41h hi lo    output rate in hertz (42h, the input rate, sets the same rate);
//                     held to 5000-45000 Hz, the card's range
//        B0h-BEh, C0h-CEh with an even low nibble, then mode, lo, hi: 16-bit (Bxh) or
//                     8-bit (Cxh) transfer of lo,hi + 1 samples (words or bytes; both
//                     channels' samples of a stereo frame count); bit 3 input, bit 2
//                     auto-initialised, bit 1 the FIFO (changes nothing here); mode bit 5
//                     stereo, bit 4 signed samples
//        D5h / D6h    pause / continue the 16-bit transfer
//        D9h          end 16-bit auto-initialised output after the block that plays
//
// Pacing: one DMA request per sample (a byte, or a word of 16-bit samples), each at its
// own microsecond on the emulated clock: the k-th request of a transfer comes at start +
// floor(k x period). The period is 256 - tc microseconds after 40h (so a stereo frame of
// the older stereo card takes two, as its time constant is for twice the rate); after
// 41h it is 1000000 / rate for the 8-bit commands 14h and 1Ch and 1000000 / (rate x
// channels) for the Bxh/Cxh family, whose rate is per frame (after 40h on version 4, the
// family's frame rate is 1000000 / (256 - tc)). A transfer starts when the command's
// last byte arrives, its first request at once.
//
// Blocks: a block of n samples ends when its n-th sample has been fetched: at that
// request's time the card raises its interrupt (the 8-bit or the 16-bit one, by the
// transfer's samples) on its line, which stays raised until the read of 0Eh or 0Fh
// acknowledges it; while it is raised, a further block end sets it again but gives the
// interrupt controller no new edge. So the k-th block of an auto-initialised transfer
// of n-sample blocks ends at start + floor((k x n - 1) x period), and a handler has one
// period before the next block's first request. An auto-initialised transfer goes on
// with the next block of the same size, its first request one period after the last
// one, until DAh or D9h makes the playing block the last, or a reset stops it. Samples are unsigned but where the mode byte says signed;
// stereo on the older card is its mixer's switch at the start of the transfer.
//
// A new transfer command while a transfer of the same width and direction runs (the
// usual case: at a block's interrupt, DAh then 14h with the last block's length, or D9h
// then B2h) takes over the block that plays, the one that has just begun: the new length
// counts from that block's start, the samples fetched since then count towards it, and
// the requests keep their times (the period changes only with the rate). A driver that
// schedules its last, shorter block so plays exactly its bytes. A block that has already
// fetched as many samples as the new length ends at once. A command of
// the other width or direction stops the running transfer (without an interrupt) and
// starts afresh. A new command also ends a pause.
//
// DMA: 8-bit transfers run on the 8-bit channel (D), 16-bit ones on the 16-bit channel
// (H) only; a card without H has no 16-bit channel. When the channel does not serve (it
// is masked, not programmed or has reached its terminal count without auto-initialise)
// the card stalls: it plays silence, its samples wait, and the block's end and its
// interrupt come later by the time lost; each request that the channel refused is made
// again at the next request time after the channel has been programmed. The card
// ignores the channel's terminal count: its blocks are its own. Input transfers write
// silence (80h for unsigned bytes, 0 for signed samples, 8000h for unsigned words).
//
// Pause: the paused transfer makes no requests and its block waits; after continue the
// requests go on at the next request time.
//
// What the card consumed through DMA, whatever the speaker switch says, goes byte by
// byte (a word low byte first) to the stream sink (--card-stream). What it plays goes
// through CardOutput into the machine's mix.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "platform/devices/card_mixer.h"
#include "platform/devices/card_output.h"
#include "platform/devices/sound_card_settings.h"
#include "platform/machine/clock.h"
#include "platform/machine/ports.h"
#include "platform/machine/resets.h"

namespace platform {

class BusTrace;
class DmaControllers;
class InterruptControllers;
class Mixer;

class SoundCard {
 public:
  // How long after the end of a reset the DSP answers AAh.
  static constexpr uint64_t kResetAnswerUs = 20;
  // How long the DSP is busy with each byte written to it.
  static constexpr uint64_t kBusyUs = 2;
  // The block size after a reset, until 48h gives one.
  static constexpr uint16_t kResetBlockSize = 2048;

  struct Devices {
    Clock& clock;
    PortBus& ports;
    InterruptControllers& interrupts;
    DmaControllers& dma;
    Mixer& mixer;
    BusTrace& trace;
    DeviceResets& resets;
  };

  SoundCard(const SoundCardSettings& settings, const Devices& devices);
  ~SoundCard();
  SoundCard(const SoundCard&) = delete;
  SoundCard& operator=(const SoundCard&) = delete;

  const SoundCardSettings& settings() const { return settings_; }
  // Where the bytes consumed through DMA go, in pieces; without a sink they are dropped.
  void SetStreamSink(std::function<void(std::span<const uint8_t>)> sink);
  // Hands the bytes held so far to the stream sink.
  void FlushStream();

  // --- For tests ---
  // True while the card holds its interrupt line raised.
  bool line_raised() const { return line_high_; }
  // True while a transfer runs (also paused or stalled).
  bool playing() const { return transfer_.active; }

 private:
  enum class Width : uint8_t { k8, k16 };
  // The time between two requests: num / den microseconds.
  struct Period {
    uint64_t num = 1;
    uint64_t den = 1;
    bool operator==(const Period&) const = default;
    double us() const { return static_cast<double>(num) / static_cast<double>(den); }
  };
  // What a transfer command asks for.
  struct Command {
    Width width = Width::k8;
    bool input = false;
    bool auto_init = false;
    bool stereo = false;
    bool is_signed = false;
    bool legacy = true;  // 14h/1Ch, else the Bxh/Cxh family
    uint32_t length = 0;
  };
  struct Transfer {
    bool active = false;
    Command command;
    uint32_t fetched = 0;  // samples of the block that plays
    bool paused = false;
    bool stalled = false;
    // Request k of the transfer comes at anchor_us + floor(k x period).
    uint64_t anchor_us = 0;
    uint64_t next_request = 0;
    Period period;
    // A stereo frame's left sample, waiting for its right one.
    bool have_left = false;
    int32_t left = 0;
  };

  uint8_t ReadPort(uint16_t offset);
  void WritePort(uint16_t offset, uint8_t value);
  void WriteReset(uint8_t value);
  void WriteCommandByte(uint8_t value);
  // The bytes that follow command `command` on this DSP; -1 when it has no such command.
  int OperandCount(uint8_t command) const;
  void Execute();
  void Answer(uint8_t byte) { answers_.push_back(byte); }
  // Puts the reset's AAh in place once it is due.
  void DeliverResetAnswer();

  // The transfer engine.
  Period PeriodFor(const Command& c) const;
  uint64_t RequestTime(uint64_t k) const;
  // The first request at or after `at_us`.
  uint64_t FirstRequestAtOrAfter(uint64_t at_us) const;
  int ChannelFor(Width w) const;
  void Start(const Command& c);
  void Stop();
  void SetPeriod(const Period& p);
  void Pause(Width w, bool pause);
  void EndAutoInit(Width w);
  // Fetches every request due up to `now_us` (the clock's catch-up).
  void CatchUp(uint64_t now_us);
  void Consume(uint64_t at_us, uint16_t unit);
  void ScheduleBlockEnd();
  void BlockEnd();
  void RaiseInterrupt(Width w);
  void UpdateLine(bool acknowledged);
  // The device reset of the end of a program.
  void DeviceReset();
  bool speaker_heard() const { return sixteen_bit_dsp() || speaker_on_; }
  bool auto_init_dsp() const { return settings_.major >= 2; }
  bool sixteen_bit_dsp() const { return settings_.major >= 4; }

  SoundCardSettings settings_;
  Clock& clock_;
  InterruptControllers& interrupts_;
  DmaControllers& dma_;
  BusTrace& trace_;
  CardMixer mixer_chip_;
  CardOutput output_;

  // The DSP.
  bool in_reset_ = false;
  bool reset_answer_due_ = false;
  uint64_t ready_at_us_ = 0;
  uint64_t busy_until_us_ = 0;
  std::deque<uint8_t> answers_;
  uint8_t last_answer_ = 0xAA;
  std::vector<uint8_t> command_;
  int operands_needed_ = 0;
  bool speaker_on_ = false;
  bool rate_from_time_constant_ = true;
  uint8_t time_constant_ = 0;
  uint32_t rate_hz_ = 22050;
  uint16_t block_size_ = kResetBlockSize - 1;

  Transfer transfer_;
  // The time of the next request while one can come (else ~0): the catch-up's quick test.
  uint64_t next_request_us_ = ~0ull;
  Clock::EventId block_end_event_ = 0;

  bool irq8_pending_ = false;
  bool irq16_pending_ = false;
  bool line_high_ = false;

  std::function<void(std::span<const uint8_t>)> stream_sink_;
  std::vector<uint8_t> stream_;

  int catch_up_id_ = 0;
  PortHandle ports_;
  DeviceResets::Handle reset_;
};

}  // namespace platform
