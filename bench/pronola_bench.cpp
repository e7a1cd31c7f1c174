// The text-to-speech converter on a long text: a 10,000-word text read, echoed, looked up
// and joined into OUT.WAV, run in-process on the headless machine. Once with a small voice
// made here byte by byte, once with the real voice that pronola/prepare makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/run.h"
#include "pronola/pronola.h"
#include "pronola/wave.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTextWords = 10000;
constexpr int kSampleRate = 22050;

// The words of the text and their pronunciations (the small voice's dictionary lines);
// the numbers of the text are spelled out with TWO, FIVE and TWENTY.
const std::vector<std::pair<std::string, std::string>> kWords = {
    {"HELLO", "HH AH0 L OW1"}, {"WORLD", "W ER1 L D"}, {"I", "AY1"},       {"HAVE", "HH AE1 V"},
    {"APPLES", "AE1 P AH0 L Z"}, {"READ", "R IY1 D"}, {"ME", "M IY1"},     {"CAT", "K AE1 T"},
    {"DOG", "D AO1 G"},        {"ZOO", "Z UW1"},     {"CAB", "K AE1 B"},   {"TWO", "T UW1"},
    {"FIVE", "F AY1 V"},       {"TWENTY", "T W EH1 N T IY0"},
};
const std::vector<std::string> kNumbers = {"25", "2", "22", "5"};

using test_support::WriteHostFile;

// The text: kTextWords words in lines of twelve, every seventeenth a number, with commas
// and full stops, lines ended by CR LF.
std::string BenchText() {
  std::string text;
  size_t next_word = 0;
  for (int i = 1; i <= kTextWords; ++i) {
    std::string word;
    if (i % 17 == 0) {
      word = kNumbers[static_cast<size_t>(i / 17) % kNumbers.size()];
    } else {
      // The spelled-out number words are left to the numbers.
      word = kWords[next_word % (kWords.size() - 3)].first;
      ++next_word;
    }
    if (i % 12 == 1) {
      text += word.substr(0, 1);
      for (size_t k = 1; k < word.size(); ++k) text += static_cast<char>(word[k] - 'A' + 'a');
    } else {
      for (char c : word) text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (i % 12 == 0 || i == kTextWords) {
      text += ".\r\n";
    } else {
      text += i % 5 == 0 ? ", " : " ";
    }
  }
  return text;
}

// A 44-byte wave header for unsigned 8-bit mono at 22050 Hz.
std::string ClipHeader(uint32_t data_bytes) {
  const auto header = pronola::OutputWaveHeader(data_bytes);
  return std::string(header.begin(), header.end());
}

// A temporary working folder for the converter, removed with the object.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name) : folder_(name) {}

  const fs::path& root() const { return folder_.path(); }

  // The small voice: every one-letter and two-letter dictionary file (those of the words
  // holding their lines), one 2000-sample recording for each phoneme group, the two
  // configuration files.
  void MakeSmallVoice() const {
    fs::create_directories(root() / "WAVE");
    for (char a = 'A'; a <= 'Z'; ++a) {
      fs::create_directories(root() / "DICT" / std::string(1, a));
      std::string single;
      for (const auto& [word, phonemes] : kWords) {
        if (word.size() == 1 && word[0] == a) single += word + "  " + phonemes + "\r\n";
      }
      WriteHostFile(root() / "DICT" / (std::string(1, a) + ".DAT"), single);
      for (char b = 'A'; b <= 'Z'; ++b) {
        std::string pair;
        for (const auto& [word, phonemes] : kWords) {
          if (word.size() > 1 && word[0] == a && word[1] == b) pair += word + "  " + phonemes + "\r\n";
        }
        WriteHostFile(root() / "DICT" / std::string(1, a) / (std::string(1, b) + ".DAT"), pair);
      }
    }
    constexpr uint32_t kClipSamples = 2000;
    int clip_number = 0;
    for (const auto& [word, phonemes] : kWords) {
      for (const pronola::PhonemeGroup& g : pronola::SplitPhonemeGroups(phonemes)) {
        if (g.group.empty()) continue;
        const fs::path clip = root() / "WAVE" / (g.stress_prefix + g.group + ".WAV");
        if (fs::exists(clip)) continue;
        ++clip_number;
        std::string samples(kClipSamples, '\0');
        for (uint32_t j = 0; j < kClipSamples; ++j) samples[j] = static_cast<char>((clip_number * 61 + j) % 256);
        WriteHostFile(clip, ClipHeader(kClipSamples) + samples);
      }
    }
    WriteHostFile(root() / "READ.INI", "1\r\n");
    WriteHostFile(root() / "ZELT.INI", "1\r\n");
  }

 private:
  test_support::TempFolder folder_;
};

// Seconds of the host's time that `command` takes (a shell line).
double HostSeconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// espeak-ng writing the same text to a wave file, the converter's yardstick; 0 when it
// is not installed.
double EspeakSeconds(const fs::path& text, const fs::path& wave) {
  return HostSeconds("espeak-ng -w '" + wave.string() + "' -f '" + text.string() + "' >/dev/null 2>&1");
}

// Speaks TEXT.TXT of `folder` once each iteration and reports words a second, how many
// seconds of speech the text became, and how long the run took on the emulated PC. With
// `espeak_seconds` (espeak-ng's best run), also how many times faster than espeak-ng its
// best run was.
void SpeakText(benchmark::State& state, const BenchFolder& folder, double espeak_seconds = 0) {
  platform::host::HostOptions options;
  options.drive = folder.root().string();
  options.arguments = {"TEXT.TXT"};
  options.max_seconds = 24 * 3600;
  const fs::path out = folder.root() / "OUT.WAV";
  uintmax_t wave_bytes = 0;
  uint64_t emulated_us = 0;
  double best_host_seconds = 0;
  for (auto _ : state) {
    fs::remove(out);
    const auto start = std::chrono::steady_clock::now();
    const auto result = platform::host::RunHeadless(options, {"pronola", "PRONOLA"}, [](platform::Machine& machine) {
      pronola::Pronola program(machine);
      program.SpeakMain();
    });
    if (result.exit_code != 0 || !fs::exists(out)) {
      state.SkipWithError(("pronola made no OUT.WAV (exit code " + std::to_string(result.exit_code) + ") " +
                           result.message).c_str());
      return;
    }
    const double host_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (best_host_seconds == 0 || host_seconds < best_host_seconds) best_host_seconds = host_seconds;
    wave_bytes = fs::file_size(out);
    emulated_us = result.emulated_us;
  }
  state.counters["words_per_second"] =
      benchmark::Counter(static_cast<double>(kTextWords) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["speech_seconds"] = static_cast<double>(wave_bytes - 44) / kSampleRate;
  // How long the run takes on the emulated PC, and so in the window.
  state.counters["emulated_seconds"] = static_cast<double>(emulated_us) / 1e6;
  if (espeak_seconds > 0) {
    state.counters["espeak_seconds"] = espeak_seconds;
    // Both the best of their runs, so that the machine's other work weighs on neither.
    state.counters["pronola_best_seconds"] = best_host_seconds;
    state.counters["times_faster_than_espeak"] = espeak_seconds / best_host_seconds;
  }
}

void BM_PronolaSmallVoice(benchmark::State& state) {
  BenchFolder folder("pronola-bench");
  folder.MakeSmallVoice();
  WriteHostFile(folder.root() / "TEXT.TXT", BenchText());
  SpeakText(state, folder);
}

// The voice pronola/prepare makes (the same folder the tests prepare, so that it is made
// once), copied into a temporary folder so that nothing else's files are touched. The
// text is also left as pronola-bench.txt in the build folder, to compare with
// `espeak-ng -w out.wav -f build/pronola-bench.txt`.
void BM_PronolaRealVoice(benchmark::State& state) {
  const fs::path voice = PRONOLA_VOICE_DIR;
  const std::string prepare = std::string("'") + PRONOLA_PREPARE + "' '" + voice.string() + "' >/dev/null 2>&1";
  if (std::system(prepare.c_str()) != 0) {
    state.SkipWithError("pronola/prepare failed: espeak-ng, sox, node or the dictionary package (scripts/setup) is missing");
    return;
  }
  BenchFolder folder("pronola-bench-voice");
  fs::copy(voice / "DICT", folder.root() / "DICT", fs::copy_options::recursive);
  fs::copy(voice / "WAVE", folder.root() / "WAVE", fs::copy_options::recursive);
  fs::copy_file(voice / "READ.INI", folder.root() / "READ.INI");
  fs::copy_file(voice / "ZELT.INI", folder.root() / "ZELT.INI");
  const std::string text = BenchText();
  WriteHostFile(folder.root() / "TEXT.TXT", text);
  WriteHostFile(PRONOLA_BENCH_TEXT, text);
  // espeak-ng on the same text, side by side (the best of five runs).
  double espeak_seconds = 0;
  for (int i = 0; i < 5; ++i) {
    const double seconds = EspeakSeconds(PRONOLA_BENCH_TEXT, folder.root() / "espeak.wav");
    if (seconds > 0 && (espeak_seconds == 0 || seconds < espeak_seconds)) espeak_seconds = seconds;
  }
  fs::remove(folder.root() / "espeak.wav");
  state.SetLabel(espeak_seconds > 0 ? "against espeak-ng -w out.wav -f " PRONOLA_BENCH_TEXT
                                    : "espeak-ng is not installed (scripts/setup)");
  SpeakText(state, folder, espeak_seconds);
}

// espeak-ng alone on the same text, for the record.
void BM_EspeakNgSameText(benchmark::State& state) {
  BenchFolder folder("espeak-bench");
  WriteHostFile(folder.root() / "TEXT.TXT", BenchText());
  for (auto _ : state) {
    if (EspeakSeconds(folder.root() / "TEXT.TXT", folder.root() / "out.wav") == 0) {
      state.SkipWithError("espeak-ng is not installed (scripts/setup)");
      return;
    }
  }
}

}  // namespace

BENCHMARK(BM_PronolaSmallVoice)->Unit(benchmark::kMillisecond)->UseRealTime();
// The warm-up lets the copied voice folder settle (the drive then keeps its view) and fills the
// host's file cache, as in a voice folder in use.
BENCHMARK(BM_PronolaRealVoice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(3)->MinTime(5);
BENCHMARK(BM_EspeakNgSameText)->Unit(benchmark::kMillisecond)->UseRealTime();
