/*
 * Turns the program's port writes into DMA requests at exact microseconds, and those into sound
 * and interrupts. Bytes written to the command port gather in command_ until Execute can run them,
 * and a transfer command goes on to Start. From there two clock callbacks drive the shared
 * transfer_: CatchUp fetches the samples that are due and hands output to Consume, and the event
 * from ScheduleBlockEnd calls BlockEnd, which raises the interrupt and stops or begins the next
 * block. Whatever changes the length, the period or the pause must call ScheduleBlockEnd again, as
 * the event's time and next_request_us_ are worked out ahead.
 */
#include "platform/devices/sound_card.h"

#include <algorithm>
#include <string>

#include "platform/devices/bus_trace.h"
#include "platform/devices/dma.h"
#include "platform/devices/pic.h"

namespace platform {

namespace {

// Port offsets from the base.
constexpr uint16_t kMixerIndex = 0x4;
constexpr uint16_t kMixerData = 0x5;
constexpr uint16_t kReset = 0x6;
constexpr uint16_t kReadData = 0xA;
constexpr uint16_t kWriteCommand = 0xC;
constexpr uint16_t kReadStatus = 0xE;
constexpr uint16_t kAcknowledge16 = 0xF;
constexpr uint32_t kPortCount = 0x10;

constexpr uint8_t kResetAnswer = 0xAA;
constexpr uint8_t kBusy = 0xFF;
// Differs from kBusy in bit 7 alone. Both values serve the write status at 0Ch and the read status
// at 0Eh.
constexpr uint8_t kReady = 0x7F;
constexpr uint8_t kOpenBus = 0xFF;

// The commands.
constexpr uint8_t kOutput8Single = 0x14;
constexpr uint8_t kOutput8Auto = 0x1C;
constexpr uint8_t kTimeConstant = 0x40;
constexpr uint8_t kOutputRate = 0x41;
constexpr uint8_t kInputRate = 0x42;
constexpr uint8_t kBlockSize = 0x48;
constexpr uint8_t kPause8 = 0xD0;
constexpr uint8_t kSpeakerOn = 0xD1;
constexpr uint8_t kSpeakerOff = 0xD3;
constexpr uint8_t kContinue8 = 0xD4;
constexpr uint8_t kPause16 = 0xD5;
constexpr uint8_t kContinue16 = 0xD6;
constexpr uint8_t kEndAuto16 = 0xD9;
constexpr uint8_t kEndAuto8 = 0xDA;
constexpr uint8_t kVersion = 0xE1;
// The Bxh/Cxh family: the high nibble says the width, the low bits what is done.
constexpr uint8_t kFamily16 = 0xB0;
constexpr uint8_t kFamily8 = 0xC0;
// Example: C6h is 1100'0110b, so 8-bit, output, auto-initialised; B8h is 1011'1000b, so 16-bit,
// input, single-cycle.
constexpr uint8_t kFamilyInput = 0b0000'1000;
constexpr uint8_t kFamilyAuto = 0b0000'0100;
constexpr uint8_t kModeStereo = 0b0010'0000;
constexpr uint8_t kModeSigned = 0b0001'0000;

constexpr uint32_t kLowestRateHz = 5000;
constexpr uint32_t kHighestRateHz = 45000;

// The level of a card without a mixer: the volume knob at its back, set as loud as the
// other cards' mixers start.
constexpr double kFixedGain = 0.6;

// The consumed stream goes to its sink in pieces of this size.
constexpr size_t kStreamPiece = 64 * 1024;

}  // namespace

SoundCard::SoundCard(const SoundCardSettings& settings, const Devices& devices)
    : settings_(settings),
      clock_(devices.clock),
      interrupts_(devices.interrupts),
      dma_(devices.dma),
      trace_(devices.trace),
      mixer_chip_(settings.has_16_bit_mixer()),
      output_(devices.mixer) {
  // The base is subtracted here, so ReadPort and WritePort see offsets 0 to 0Fh wherever the card
  // sits.
  ports_ = devices.ports.ClaimRange(
      settings_.base_port, kPortCount, [this](uint16_t port) { return ReadPort(port - settings_.base_port); },
      [this](uint16_t port, uint8_t value) { WritePort(port - settings_.base_port, value); });
  trace_.Watch(settings_.base_port, kPortCount);
  catch_up_id_ = clock_.AddCatchUp([this](uint64_t now_us) {
    if (now_us >= next_request_us_) CatchUp(now_us);
  });
  // A channel programmed anew may end a stall.
  dma_.SetProgrammedHandler([this] {
    // The handler is not told which channel was programmed. ScheduleBlockEnd asks the DMA
    // controller again and replaces the old event, so a call for another channel does no more than
    // set the same end again.
    if (transfer_.active && !transfer_.paused) ScheduleBlockEnd();
  });
  reset_ = devices.resets.Add([this] { DeviceReset(); });
}

SoundCard::~SoundCard() {
  // The callbacks hold this, so they are taken back before the members go.
  clock_.RemoveCatchUp(catch_up_id_);
  clock_.Cancel(block_end_event_);
  dma_.SetProgrammedHandler(nullptr);
  // A destructor that lets an exception out ends the process, and the sink may throw.
  try {
    FlushStream();
  } catch (...) {
    // The card goes with the machine; what could not be written is lost with it.
  }
}

void SoundCard::SetStreamSink(std::function<void(std::span<const uint8_t>)> sink) {
  // Bytes consumed before the change belong to the old sink, so they leave before it is replaced.
  FlushStream();
  stream_sink_ = std::move(sink);
}

void SoundCard::FlushStream() {
  if (stream_.empty()) return;
  if (stream_sink_) stream_sink_(stream_);
  stream_.clear();
}

// --- Ports ---

uint8_t SoundCard::ReadPort(uint16_t offset) {
  switch (offset) {
    case kMixerData:
      return settings_.has_mixer() ? mixer_chip_.Read() : kOpenBus;
    case kReadData:
      // No clock event delivers AAh: it is queued when the program looks for it, so both this read
      // and the status read must check first.
      DeliverResetAnswer();
      if (!answers_.empty()) {
        last_answer_ = answers_.front();
        answers_.pop_front();
      }
      return last_answer_;
    case kWriteCommand: {
      const uint64_t now = clock_.now_us();
      // Example: a byte written at 100 us gives FFh at 100 and 101 us and 7Fh from 102 us on.
      const bool busy = in_reset_ || now < ready_at_us_ || now < busy_until_us_;
      return busy ? kBusy : kReady;
    }
    case kReadStatus: {
      DeliverResetAnswer();
      // Here FFh means that an answer waits, not that the DSP is busy.
      const uint8_t status = answers_.empty() ? kReady : kBusy;
      if (irq8_pending_) {
        irq8_pending_ = false;
        // The line falls only if no 16-bit interrupt is pending as well.
        UpdateLine(true);
      }
      return status;
    }
    case kAcknowledge16:
      if (!sixteen_bit_dsp()) return kOpenBus;
      if (irq16_pending_) {
        irq16_pending_ = false;
        UpdateLine(true);
      }
      return kOpenBus;
    default:
      return kOpenBus;
  }
}

void SoundCard::WritePort(uint16_t offset, uint8_t value) {
  switch (offset) {
    case kMixerIndex:
      if (settings_.has_mixer()) mixer_chip_.SelectRegister(value);
      return;
    case kMixerData:
      if (settings_.has_mixer()) mixer_chip_.Write(value);
      return;
    case kReset:
      WriteReset(value);
      return;
    case kWriteCommand:
      WriteCommandByte(value);
      return;
    default:
      return;
  }
}

// Only bit 0 counts, and only its changes act: a second 1 does nothing, nor does a 0 without a 1
// before it. Released at 1000 us, the DSP takes commands and has its AAh from 1020 us. A new reset
// before that cancels the answer still due.
void SoundCard::WriteReset(uint8_t value) {
  const bool hold = (value & 1) != 0;
  if (hold && !in_reset_) {
    in_reset_ = true;
    reset_answer_due_ = false;
    Stop();
    answers_.clear();
    command_.clear();
    operands_needed_ = 0;
    speaker_on_ = false;
    // block_size_ holds the length less one, as 48h sends it; Execute adds the one back.
    block_size_ = kResetBlockSize - 1;
  } else if (!hold && in_reset_) {
    in_reset_ = false;
    ready_at_us_ = clock_.now_us() + kResetAnswerUs;
    reset_answer_due_ = true;
  }
}

void SoundCard::DeliverResetAnswer() {
  if (!reset_answer_due_ || clock_.now_us() < ready_at_us_) return;
  reset_answer_due_ = false;
  Answer(kResetAnswer);
}

// --- Commands ---

int SoundCard::OperandCount(uint8_t command) const {
  const uint8_t family = command & 0xF0;
  // The operands are mode, low and high length byte. A family byte with bit 0 set falls through to
  // the switch, matches no case there and is ignored.
  if ((family == kFamily16 || family == kFamily8) && (command & 1) == 0) return sixteen_bit_dsp() ? 3 : -1;
  switch (command) {
    case kOutput8Single:
      return 2;
    case kTimeConstant:
      return 1;
    case kPause8:
    case kSpeakerOn:
    case kSpeakerOff:
    case kContinue8:
    case kVersion:
      return 0;
    case kOutput8Auto:
    case kEndAuto8:
      return auto_init_dsp() ? 0 : -1;
    case kBlockSize:
      return auto_init_dsp() ? 2 : -1;
    case kOutputRate:
    case kInputRate:
      return sixteen_bit_dsp() ? 2 : -1;
    case kPause16:
    case kContinue16:
    case kEndAuto16:
      return sixteen_bit_dsp() ? 0 : -1;
    default:
      return -1;
  }
}

// An empty command_ means that the next byte is a command; otherwise it is an operand. Example:
// 14h, FFh, 0Fh takes operands_needed_ through 2, 1 and 0, then Execute runs an output of 0FFFh +
// 1 = 4096 bytes.
void SoundCard::WriteCommandByte(uint8_t value) {
  const uint64_t now = clock_.now_us();
  // The DSP takes nothing while it is in reset or not yet ready after it.
  if (in_reset_ || now < ready_at_us_) return;
  // The busy time is only reported at 0Ch: a byte that arrives within it is still taken and starts
  // it anew. An ignored command makes the DSP busy too.
  busy_until_us_ = now + kBusyUs;
  if (command_.empty()) {
    const int operands = OperandCount(value);
    // A command this DSP does not have is ignored.
    if (operands < 0) return;
    command_.push_back(value);
    operands_needed_ = operands;
  } else {
    command_.push_back(value);
    --operands_needed_;
  }
  if (operands_needed_ > 0) return;
  Execute();
  command_.clear();
}

// Relies on WriteCommandByte to call it only with a known command and all its operands, so
// command_ is indexed without a check.
void SoundCard::Execute() {
  const uint8_t op = command_[0];
  const auto word = [this](size_t low) {
    return static_cast<uint32_t>(command_[low] | (command_[low + 1] << 8));
  };
  const uint8_t family = op & 0xF0;
  if (family == kFamily16 || family == kFamily8) {
    const uint8_t mode = command_[1];
    Command c;
    c.width = family == kFamily16 ? Width::k16 : Width::k8;
    c.input = (op & kFamilyInput) != 0;
    c.auto_init = (op & kFamilyAuto) != 0;
    c.stereo = (mode & kModeStereo) != 0;
    c.is_signed = (mode & kModeSigned) != 0;
    c.legacy = false;
    // The sum is 32 bits wide because FFFFh gives 65536 samples.
    c.length = word(2) + 1;
    Start(c);
    return;
  }
  switch (op) {
    case kOutput8Single:
    case kOutput8Auto: {
      Command c;
      c.auto_init = op == kOutput8Auto;
      // Read once at the start: turning the mixer's switch later does not alter the transfer that
      // runs.
      c.stereo = mixer_chip_.stereo() && settings_.has_mixer();
      c.length = op == kOutput8Single ? word(1) + 1 : static_cast<uint32_t>(block_size_) + 1;
      Start(c);
      return;
    }
    case kTimeConstant:
      rate_from_time_constant_ = true;
      time_constant_ = command_[1];
      // PeriodFor reads the rate fields, so they are set before this call.
      if (transfer_.active) SetPeriod(PeriodFor(transfer_.command));
      return;
    case kOutputRate:
    case kInputRate:
      rate_from_time_constant_ = false;
      // The high byte comes first, unlike the lengths that word() reads. Example: 56h, 22h is
      // 5622h = 22050 Hz.
      rate_hz_ = std::clamp(static_cast<uint32_t>((command_[1] << 8) | command_[2]), kLowestRateHz, kHighestRateHz);
      if (transfer_.active) SetPeriod(PeriodFor(transfer_.command));
      return;
    case kBlockSize:
      block_size_ = static_cast<uint16_t>(word(1));
      return;
    case kPause8:
    case kContinue8:
      Pause(Width::k8, op == kPause8);
      return;
    case kPause16:
    case kContinue16:
      Pause(Width::k16, op == kPause16);
      return;
    case kSpeakerOn:
    case kSpeakerOff:
      speaker_on_ = op == kSpeakerOn;
      // With the speaker off the transfer still fetches its samples and raises its interrupts;
      // only the sound stops.
      if (!speaker_heard()) output_.Silence(clock_.now_us());
      return;
    case kEndAuto8:
      EndAutoInit(Width::k8);
      return;
    case kEndAuto16:
      EndAutoInit(Width::k16);
      return;
    case kVersion:
      Answer(settings_.major);
      Answer(settings_.minor);
      return;
    default:
      return;
  }
}

// --- Transfers ---

SoundCard::Period SoundCard::PeriodFor(const Command& c) const {
  // The legacy commands count one channel even in stereo. Example: time constant 211 gives 45 us a
  // request, and the family at 22050 Hz stereo gives 1000000 / 44100, about 22.68 us. Neither part
  // of the period can be zero: 256 - tc is at least 1 and the rate is held to 5000 or more.
  const uint64_t channels = c.stereo && !c.legacy ? 2 : 1;
  if (rate_from_time_constant_) return Period{256u - time_constant_, channels};
  return Period{1'000'000, static_cast<uint64_t>(rate_hz_) * channels};
}

// Multiplies before dividing and counts from the anchor, so rounding never adds up. At 1000000 /
// 44100 the requests fall 0, 22, 45, 68 and 90 us after the anchor.
uint64_t SoundCard::RequestTime(uint64_t k) const {
  return transfer_.anchor_us + k * transfer_.period.num / transfer_.period.den;
}

uint64_t SoundCard::FirstRequestAtOrAfter(uint64_t at_us) const {
  if (at_us <= transfer_.anchor_us) return 0;
  // The least k with floor(k x num / den) >= at - anchor.
  const uint64_t since = at_us - transfer_.anchor_us;
  // A division rounded up. Example: 100 us after the anchor with a period of 45 us gives (100 +
  // 44) / 45 = 3, the request at 135 us.
  return (since * transfer_.period.den + transfer_.period.num - 1) / transfer_.period.num;
}

int SoundCard::ChannelFor(Width w) const {
  if (w == Width::k8) return settings_.dma8;
  return settings_.dma16.value_or(-1);
}

void SoundCard::Start(const Command& c) {
  const uint64_t now = clock_.now_us();
  Transfer& t = transfer_;
  // On a takeover fetched, anchor_us and next_request are kept, so samples already fetched count
  // towards the new length.
  if (t.active && t.command.width == c.width && t.command.input == c.input) {
    // The new command takes over the block that plays.
    const Period period = PeriodFor(c);
    t.command = c;
    if (t.paused) {
      t.paused = false;
      // Skips the requests that fell into the pause, which would otherwise all be made at once.
      t.next_request = std::max(t.next_request, FirstRequestAtOrAfter(now));
    }
    // SetPeriod moves the anchor to a whole microsecond, so calling it for an equal period would
    // lose the fraction and shift later requests.
    if (!(period == t.period)) SetPeriod(period);
  } else {
    Stop();
    // A fresh Transfer also drops a left sample that still waits and the stall mark.
    t = Transfer{};
    t.active = true;
    t.command = c;
    t.anchor_us = now;
    t.period = PeriodFor(c);
  }
  ScheduleBlockEnd();
  // A new transfer's first request falls at now itself, so it is made here.
  CatchUp(now);
}

// Raises no interrupt and leaves a pending one alone. It may be called with nothing running.
void SoundCard::Stop() {
  clock_.Cancel(block_end_event_);
  block_end_event_ = 0;
  if (transfer_.active) output_.Silence(clock_.now_us());
  transfer_.active = false;
  next_request_us_ = ~0ull;
}

void SoundCard::SetPeriod(const Period& p) {
  Transfer& t = transfer_;
  // The requests take the new period from the next one on.
  t.anchor_us = std::max(RequestTime(t.next_request), clock_.now_us());
  t.next_request = 0;
  t.period = p;
  ScheduleBlockEnd();
}

void SoundCard::Pause(Width w, bool pause) {
  Transfer& t = transfer_;
  // A pause for the other width, a second pause and a continue without a pause change nothing.
  if (!t.active || t.command.width != w || t.paused == pause) return;
  const uint64_t now = clock_.now_us();
  t.paused = pause;
  if (pause) {
    clock_.Cancel(block_end_event_);
    block_end_event_ = 0;
    next_request_us_ = ~0ull;
    output_.Silence(now);
    return;
  }
  // Example: anchor 1000 us, period 45 us, paused with request 3 next. Continued at 1300 us, the
  // transfer goes on with request 7 at 1315 us, and fetched has not moved.
  t.next_request = std::max(t.next_request, FirstRequestAtOrAfter(now));
  ScheduleBlockEnd();
  CatchUp(now);
}

void SoundCard::EndAutoInit(Width w) {
  // Only clears the flag. BlockEnd looks at it when the block completes, so that block still plays
  // out and raises its interrupt.
  if (transfer_.active && transfer_.command.width == w) transfer_.command.auto_init = false;
}

void SoundCard::ScheduleBlockEnd() {
  Transfer& t = transfer_;
  // Cancelling first keeps at most one end event pending, so a block cannot end twice.
  clock_.Cancel(block_end_event_);
  block_end_event_ = 0;
  if (!t.active || t.paused) {
    next_request_us_ = ~0ull;
    return;
  }
  const uint32_t length = t.command.length;
  // After a takeover fetched may exceed the new length, and the unsigned difference would wrap.
  const uint64_t left = t.fetched < length ? length - t.fetched : 0;
  next_request_us_ = left > 0 ? RequestTime(t.next_request) : ~0ull;
  // A stalled card waits until its channel is programmed again.
  if (left > 0 && !dma_.Serves(ChannelFor(t.command.width))) return;
  // The block ends with the request of its last sample (at once when it has them all).
  const uint64_t end_us = left > 0 ? RequestTime(t.next_request + left - 1) : clock_.now_us();
  block_end_event_ = clock_.At(end_us, [this] {
    // The event has fired, so its id is forgotten before BlockEnd schedules another.
    block_end_event_ = 0;
    BlockEnd();
  });
}

// Works through the due requests in order, each with its own time rather than now_us, so a late
// call yields the same sample times as a prompt one.
void SoundCard::CatchUp(uint64_t now_us) {
  Transfer& t = transfer_;
  if (!t.active || t.paused) return;
  const int channel = ChannelFor(t.command.width);
  const uint16_t silence = t.command.width == Width::k8 ? (t.command.is_signed ? 0x00 : 0x80)
                                                        : (t.command.is_signed ? 0x0000 : 0x8000);
  while (t.fetched < t.command.length) {
    const uint64_t at = RequestTime(t.next_request);
    if (at > now_us) {
      next_request_us_ = at;
      return;
    }
    const std::optional<uint16_t> unit = dma_.Transfer(channel, t.command.input ? silence : 0xFFFF, at);
    if (!unit) {
      // Stalled: nothing comes until the channel is programmed again.
      if (!t.stalled) output_.Silence(at);
      t.stalled = true;
      // Moves on by at least one request and past now_us, so refused requests do not pile up. As
      // fetched stays, the block still needs all its samples.
      t.next_request = std::max(t.next_request + 1, FirstRequestAtOrAfter(now_us + 1));
      // The event's time assumed that no request is lost. It is armed again once the channel has
      // been programmed.
      clock_.Cancel(block_end_event_);
      block_end_event_ = 0;
      next_request_us_ = RequestTime(t.next_request);
      return;
    }
    t.stalled = false;
    ++t.fetched;
    ++t.next_request;
    if (!t.command.input) Consume(at, *unit);
  }
  // The block is complete: its end event comes.
  next_request_us_ = ~0ull;
}

void SoundCard::Consume(uint64_t at_us, uint16_t unit) {
  Transfer& t = transfer_;
  int32_t sample = 0;
  if (t.command.width == Width::k8) {
    stream_.push_back(static_cast<uint8_t>(unit));
    // Scales bytes to the 16-bit range around zero: unsigned 80h gives 0, FFh gives 32512 and 00h
    // gives -32768; signed FFh gives -256.
    sample = t.command.is_signed ? static_cast<int8_t>(unit) * 256 : (static_cast<uint8_t>(unit) - 128) * 256;
  } else {
    stream_.push_back(static_cast<uint8_t>(unit));
    stream_.push_back(static_cast<uint8_t>(unit >> 8));
    sample = t.command.is_signed ? static_cast<int16_t>(unit) : static_cast<int32_t>(unit) - 32768;
  }
  if (stream_.size() >= kStreamPiece) FlushStream();

  int32_t left = sample;
  int32_t right = sample;
  double period_us = t.period.us();
  if (t.command.stereo) {
    // The first sample of a pair only waits; the frame goes out with the second, at that one's
    // time and for two periods. The mark outlives a block, so a pair may span two blocks.
    if (!t.have_left) {
      t.left = sample;
      t.have_left = true;
      return;
    }
    t.have_left = false;
    left = t.left;
    period_us *= 2;
  }
  // Tested after the pairing, so left and right stay in step while the speaker is off.
  if (!speaker_heard()) {
    output_.Silence(at_us);
    return;
  }
  const bool mixer = settings_.has_mixer();
  const double left_gain = mixer ? mixer_chip_.left_gain() : kFixedGain;
  const double right_gain = mixer ? mixer_chip_.right_gain() : kFixedGain;
  // The output is mono, the mean of both sides after their gains. Without a mixer a mono sample of
  // 10000 gives 6000.
  output_.Frame(at_us, (left * left_gain + right * right_gain) / 2, period_us);
}

void SoundCard::BlockEnd() {
  Transfer& t = transfer_;
  if (!t.active) return;
  // fetched tells whether the block is really complete, as the event's time is only a forecast.
  if (t.fetched < t.command.length) {
    // The block lost time in a stall: its end comes later.
    ScheduleBlockEnd();
    return;
  }
  const uint64_t now = clock_.now_us();
  RaiseInterrupt(t.command.width);
  if (!t.command.auto_init) {
    Stop();
    return;
  }
  // The next block's first request comes one period later.
  t.fetched = 0;
  ScheduleBlockEnd();
  CatchUp(now);
}

// --- The interrupt ---

void SoundCard::RaiseInterrupt(Width w) {
  if (w == Width::k8) {
    irq8_pending_ = true;
  } else {
    irq16_pending_ = true;
  }
  UpdateLine(false);
}

// The line is the OR of both pending flags and is touched only when that changes. With both
// pending, acknowledging one keeps it high, so the controller sees no new edge. acknowledged only
// decides whether a fall is traced.
void SoundCard::UpdateLine(bool acknowledged) {
  const bool high = irq8_pending_ || irq16_pending_;
  if (high == line_high_) return;
  line_high_ = high;
  if (high) {
    interrupts_.Raise(settings_.line);
    trace_.Event(clock_.now_us(), "raise " + std::to_string(settings_.line));
  } else {
    interrupts_.Lower(settings_.line);
    if (acknowledged) trace_.Event(clock_.now_us(), "ack " + std::to_string(settings_.line));
  }
}

// Unlike a reset through port 6, this also drops pending interrupts and leaves no AAh to be read.
void SoundCard::DeviceReset() {
  Stop();
  in_reset_ = false;
  reset_answer_due_ = false;
  answers_.clear();
  command_.clear();
  operands_needed_ = 0;
  speaker_on_ = false;
  irq8_pending_ = false;
  irq16_pending_ = false;
  // The flags must be clear by now, as the line's level is worked out from them.
  UpdateLine(false);
}

}  // namespace platform
