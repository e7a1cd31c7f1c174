/*
 * Gathers trace lines in one buffer and passes them to the sink in large pieces or on a flush. An
 * access gets its line when it ends, with its value; events arriving before then wait in a second
 * string and are appended behind that line.
 */
#include "platform/devices/bus_trace.h"

#include <cstdio>

#include "platform/machine/clock.h"

namespace platform {

namespace {

// Lines are handed to the sink in pieces of about this size.
constexpr size_t kFlushBytes = 64 * 1024;

}  // namespace

BusTrace::BusTrace(Clock& clock) : clock_(clock), watched_(0x10000, false) {}

BusTrace::~BusTrace() {
  try {
    Flush();
  } catch (...) {
    // The trace goes with the machine; what could not be written is lost with it.
  }
}

void BusTrace::SetSink(Sink sink) {
  // Lines taken so far go to the old sink before it is replaced.
  Flush();
  sink_ = std::move(sink);
}

void BusTrace::Flush() {
  if (buffer_.empty()) return;
  if (sink_) sink_(buffer_);
  buffer_.clear();
}

void BusTrace::Watch(uint16_t first, uint32_t count) {
  // The 32-bit counter can pass FFFFh, so the loop ends there: first FFFFh with count 2 marks one
  // port.
  for (uint32_t p = first; p < first + count && p < 0x10000; ++p) watched_[p] = true;
}

void BusTrace::Line(uint64_t at_us, std::string_view what) {
  buffer_ += std::to_string(at_us);
  buffer_ += ' ';
  buffer_ += what;
  buffer_ += '\n';
  if (buffer_.size() >= kFlushBytes) Flush();
}

void BusTrace::EndAccess(bool write, uint16_t port, uint8_t value) {
  // Counted down even without a sink, because BeginAccess counts up regardless.
  if (open_accesses_ > 0) --open_accesses_;
  if (!on()) {
    held_.clear();
    return;
  }
  if (watched_[port]) {
    char text[24];
    std::snprintf(text, sizeof text, "%s %04X %02X", write ? "out" : "in", static_cast<unsigned>(port),
                  static_cast<unsigned>(value));
    Line(clock_.now_us(), text);
  }
  // When accesses nest, held effects wait until the outermost one ends.
  if (open_accesses_ > 0 || held_.empty()) return;
  buffer_ += held_;
  held_.clear();
  if (buffer_.size() >= kFlushBytes) Flush();
}

void BusTrace::Event(uint64_t at_us, std::string_view what) {
  if (!on()) return;
  if (open_accesses_ == 0) {
    Line(at_us, what);
    return;
  }
  held_ += std::to_string(at_us);
  held_ += ' ';
  held_ += what;
  held_ += '\n';
}

void BusTrace::AccessEffect(std::string_view what) {
  if (open_accesses_ == 0) return;
  Event(clock_.now_us(), what);
}

}  // namespace platform
