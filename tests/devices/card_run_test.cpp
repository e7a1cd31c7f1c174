// Programs that play through the card, run headless as a user runs them: the consumed
// stream and the trace in their files, the same on every run; the card's sound in the
// audio capture, mixed with the speaker; DOS's BLASTER from the card's option; the
// option's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/run.h"
#include "support/temp_folder.h"
#include "support/card_driver.h"
#include "tests/devices/card_machine.h"

namespace platform::testing {
namespace {

using host::HostOptions;
using host::RunResult;

// Each test runs a lambda in place of the program: RunHeadless takes the options, kInfo and the
// lambda, and gives back an exit code, a message and the audio. Sounds go through a CardDriver
// over CardMachine::kBuffer, and waiting on the keyboard moves the emulated clock on while the
// card plays. What a lambda sees inside the machine leaves it through captured locals; the rest is
// read from the result or from files in a temporary folder. The BLASTER test changes the
// environment of the whole test process, so it has to clear it again.
const host::ProgramInfo kInfo{"cardplay", "CARDPLAY"};

// The data is frames x channels x bytes per sample of a known pattern, so a consumed stream can be
// compared byte for byte: 11025 frames of 16-bit stereo give 44100 bytes.
Sound Tone(int bits, int channels, uint32_t rate_hz, size_t frames) {
  Sound s;
  s.bits = bits;
  s.channels = channels;
  s.rate_hz = rate_hz;
  s.data = PatternBytes(frames * channels * (bits / 8));
  s.file_tail = 100;
  return s;
}

// A program that plays `sound` through the card and waits for the end (at most 10 s).
RunResult PlayRun(HostOptions options, const Sound& sound, const std::function<void(Machine&)>& also = nullptr) {
  // The tests look at what was sounded.
  options.keep_audio = true;
  return host::RunHeadless(options, kInfo, [&](Machine& m) {
    CardDriver d(m, CardMachine::kBuffer);
    // Runs once the driver exists and before the card starts, so whatever emulated time it takes
    // shifts the start of the sound.
    if (also) also(m);
    d.Play(sound);
    const uint64_t end = m.clock().now_us() + 10'000'000;
    while (!d.done() && m.clock().now_us() < end) m.keyboard().WaitForKeyUntil(m.clock().now_us() + 50'000);
    // Reached after a timeout too, so the driver is removed on either way out of the loop.
    d.Remove();
  });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CardRunTest, TheConsumedStreamAndTheTraceGoToTheirFilesTheSameOnEveryRun) {
  test_support::TempFolder dir("card_run");
  const Sound sound = Tone(16, 2, 22050, 11025);
  std::string traces[2];
  // Each run has its own file names, so the second leaves the first's trace in place for the
  // comparison.
  for (int run = 0; run < 2; ++run) {
    HostOptions o;
    o.card_stream = (dir / ("stream" + std::to_string(run))).string();
    o.trace = (dir / ("trace" + std::to_string(run))).string();
    const RunResult r = PlayRun(o, sound);
    ASSERT_EQ(r.exit_code, 0) << r.message;
    const std::string stream = dir.ReadFile("stream" + std::to_string(run));
    EXPECT_TRUE(std::vector<uint8_t>(stream.begin(), stream.end()) == sound.data)
        << stream.size() << " bytes consumed of " << sound.data.size();
    traces[run] = dir.ReadFile("trace" + std::to_string(run));
  }
  EXPECT_EQ(traces[0], traces[1]);

  const std::vector<std::string> lines = Lines(traces[0]);
  ASSERT_GT(lines.size(), 50u);
  // The whole line has to match: a decimal time in microseconds, which is group 1, then one event
  // with its ports and bytes in upper-case hex.
  const std::regex line_form(R"((\d+) (out [0-9A-F]{4} [0-9A-F]{2}|in [0-9A-F]{4} [0-9A-F]{2}|raise \d+|ack \d+|eoi (master|slave)|tc \d))");
  uint64_t last_us = 0;
  for (const std::string& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, line_form)) << line;
    const uint64_t at = std::stoull(match[1]);
    // Events may share a microsecond; only a step back in time fails.
    EXPECT_GE(at, last_us) << line;
    last_us = at;
  }
  // The reset pulse, the channel's set-up, the start; then each interrupt served in
  // order: the acknowledge at 22Fh (16-bit), the line lowered, the end of interrupt.
  const auto find = [&](const std::string& what, size_t from = 0) {
    // Compares what follows the time, so "120 raise 5" matches "raise 5". A miss gives
    // lines.size(), which is why a result is checked against that before it counts as found.
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].substr(lines[i].find(' ') + 1) == what) return i;
    }
    return lines.size();
  };
  const size_t reset = find("out 0226 01");
  EXPECT_EQ(find("out 0226 00", reset), reset + 1);
  // 59h is the auto-initialised read, 58h, with 1 for channel 5, the second controller's own
  // channel 1.
  EXPECT_LT(find("out 00D6 59"), find("out 008B 04")) << "the mode, then the page of channel 5";
  // This 5 is the interrupt line; the one in "tc 5" below is the DMA channel. The default card,
  // A220 I5 D1 H5 T6, uses the same number for both.
  const size_t raised = find("raise 5");
  ASSERT_LT(raised, lines.size());
  const size_t acknowledged = find("in 022F FF", raised);
  // The three events must follow the acknowledging read directly, with no other port access
  // between them.
  EXPECT_EQ(find("ack 5", raised), acknowledged + 1);
  EXPECT_EQ(find("out 0020 20", raised), acknowledged + 2);
  EXPECT_EQ(find("eoi master", raised), acknowledged + 3);
  EXPECT_LT(find("tc 5"), lines.size());
}

TEST(CardRunTest, TheCardsSoundIsMixedWithTheSpeakerInTheAudioCapture) {
  const Sound sound = Tone(8, 1, 8000, 4000);
  // The same calls in each run, so that the card starts at the same microsecond.
  const auto tone = [](Machine& m) { m.speaker().Play("MBO3T120L4C"); };
  // "MB" only selects background play and holds no note, so this run makes the speaker call but
  // sounds the card alone.
  const RunResult card_only = PlayRun(HostOptions{}, sound, [](Machine& m) { m.speaker().Play("MB"); });
  const RunResult both = PlayRun(HostOptions{}, sound, tone);
  // This run bypasses PlayRun, so it has to ask for the audio itself.
  HostOptions keep_audio;
  keep_audio.keep_audio = true;
  const RunResult speaker_only = host::RunHeadless(keep_audio, kInfo, [&](Machine& m) {
    CardDriver d(m, CardMachine::kBuffer);
    tone(m);
    // The same set-up as the others, without the sound.
    Sound silent = sound;
    // 80h is the midpoint of unsigned 8-bit samples: the card goes through a transfer of the same
    // length but adds nothing to the mix.
    silent.data.assign(sound.data.size(), 0x80);
    d.Play(silent);
    while (!d.done()) m.keyboard().WaitForKeyUntil(m.clock().now_us() + 50'000);
    d.Remove();
  });
  ASSERT_EQ(both.audio.size(), card_only.audio.size());
  ASSERT_EQ(both.audio.size(), speaker_only.audio.size());
  int card_peak = 0;
  for (size_t i = 0; i < both.audio.size(); ++i) {
    // An exact sum, so it holds only while the mix is neither scaled nor clipped.
    ASSERT_EQ(both.audio[i], card_only.audio[i] + speaker_only.audio[i]) << "sample " << i;
    card_peak = std::max(card_peak, std::abs(static_cast<int>(card_only.audio[i])));
  }
  // Without this, a silent card would satisfy the sums above as well.
  EXPECT_GT(card_peak, 1000);
}

TEST(CardRunTest, DosHoldsTheCardsBlasterUnlessTheHostSetsOneAndNoneWithoutACard) {
  struct Case {
    const char* option;  // nullptr: the default
    const char* host;    // the host's BLASTER; nullptr: none
    const char* expected;  // nullptr: no BLASTER at all
    bool card;
  };
  const Case kCases[] = {
      {nullptr, nullptr, "A220 I5 D1 H5 T6", true},
      {"A240 I7 D3 T4", nullptr, "A240 I7 D3 T4", true},
      {"a220 i5 d1 t3", nullptr, "a220 i5 d1 t3", true},
      {"none", nullptr, nullptr, false},
      {"A240 I7 D3 T4", "A220 I10 D0", "A220 I10 D0", true},
      {nullptr, "", "", true},
  };
  for (const Case& k : kCases) {
    // Null and empty differ: null removes the variable, while "" sets it to nothing, and the last
    // case expects that empty value to win over the card's own.
    if (k.host != nullptr) {
      setenv("BLASTER", k.host, 1);
    } else {
      unsetenv("BLASTER");
    }
    HostOptions o;
    if (k.option != nullptr) o.sound_card = k.option;
    std::optional<std::string> blaster;
    // Stays -1 if the program never runs, which no port read can give.
    int base_reads = -1;
    const RunResult r = host::RunHeadless(o, kInfo, [&](Machine& m) {
      for (const std::string& e : m.dos().EnvironmentEntries()) {
        if (e.starts_with("BLASTER=")) blaster = e.substr(8);
      }
      // Reads the status port at both bases the cases use. An absent card gives FFh at each, so
      // the AND is FFh only when neither answers; an idle card's 7Fh makes it 7Fh.
      base_reads = m.In(0x22E) & m.In(0x24E);
    });
    unsetenv("BLASTER");
    EXPECT_EQ(r.exit_code, 0) << r.message;
    if (k.expected == nullptr) {
      EXPECT_FALSE(blaster.has_value()) << *blaster;
    } else {
      // The placeholder keeps a missing BLASTER apart from an empty one, which is a valid result
      // here.
      EXPECT_EQ(blaster.value_or("<none>"), k.expected);
    }
    EXPECT_EQ(base_reads == 0xFF, !k.card) << (k.option ? k.option : "default");
  }
}

TEST(CardRunTest, ACardThatCannotBeOrACaptureThatCannotBeWrittenEndsTheRunWithStatusTwo) {
  struct Case {
    std::string sound_card;
    uint32_t xms_kb;
    std::string stream;
    const char* message;
  };
  // Each case has one bad setting among good ones, so the message must come from that setting.
  const Case kCases[] = {
      {"A220 I5 D1 T5", 16384, "", "T5 is not a card type"},
      {"A220 I5 D1 H5", 16384, "", "the letter T is missing"},
      {"A220 I5 D1 T6", 70000, "", "--xms wants"},
      {"A220 I5 D1 T6", 16384, "/nonexistent-folder/stream", "cannot write /nonexistent-folder/stream"},
  };
  for (const Case& k : kCases) {
    HostOptions o;
    o.sound_card = k.sound_card;
    o.xms_kb = k.xms_kb;
    // An empty name leaves the option unset, so no capture file is asked for.
    if (!k.stream.empty()) o.card_stream = k.stream;
    bool ran = false;
    const RunResult r = host::RunHeadless(o, kInfo, [&](Machine&) { ran = true; });
    EXPECT_EQ(r.exit_code, 2) << k.sound_card;
    EXPECT_NE(r.message.find(k.message), std::string::npos) << r.message;
    // The refusal has to come before the program starts, not after it.
    EXPECT_FALSE(ran);
  }
}

TEST(CardRunTest, TheXmsOptionSizesTheDriver) {
  for (uint32_t kb : {0u, 3000u, 16384u}) {
    HostOptions o;
    o.xms_kb = kb;
    int free_kb = -1;
    bool present = false;
    host::RunHeadless(o, kInfo, [&](Machine& m) {
      Registers r;
      r.ax = 0x4300;
      m.cpu().Interrupt(0x2F, r);
      // The XMS installation check: INT 2Fh with AX=4300h answers AL=80h when a driver is there.
      // Only then does 4310h give its entry point in ES:BX, so the far call depends on this.
      present = r.al() == 0x80;
      if (present) {
        r.ax = 0x4310;
        m.cpu().Interrupt(0x2F, r);
        Registers call;
        // Function 08h returns the total free memory in DX, in KB. Nothing has been allocated yet,
        // so it should equal the whole size, such as 3000 for 3000.
        call.set_ah(0x08);
        m.cpu().FarCall(FarPointer{r.es, r.bx}, call);
        free_kb = call.dx;
      }
    });
    // A size of 0 means no driver at all, not a driver with no memory.
    EXPECT_EQ(present, kb > 0);
    if (kb > 0) {
      EXPECT_EQ(free_kb, static_cast<int>(kb));
    }
  }
}

}  // namespace
}  // namespace platform::testing
