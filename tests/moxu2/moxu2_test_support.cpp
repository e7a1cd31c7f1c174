#include "tests/moxu2/moxu2_test_support.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "moxu2/tables.h"

namespace moxu2::testing {

GameBench::GameBench() : machine_(platform::MachineSettings{}), game_(machine_) { game_.PrepareScreen(); }

void GameBench::Type(std::string_view text) {
  for (char c : text) machine_.keyboard().Push({static_cast<uint8_t>(c), 0});
}

void GameBench::PushScan(uint8_t scan) { machine_.keyboard().Push({0, scan}); }

uint64_t CellMask(const platform::Frame& frame, int row, int column) {
  uint64_t mask = 0;
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * 8;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const int px = x0 + x;
      const int py = y0 + y;
      if (px >= frame.width || py >= frame.height) continue;
      if (frame.pixels[static_cast<size_t>(py) * static_cast<size_t>(frame.width) + static_cast<size_t>(px)] != 0) {
        mask |= uint64_t{1} << (y * 7 + x);
      }
    }
  }
  return mask;
}

StrokeReader::StrokeReader() {
  GameBench bench;
  for (const Glyph& g : kStrokeFont) {
    bench.screen().Locate(1, 1);
    bench.screen().SetColour(kWhite);
    bench.game().RenderText(std::string(1, static_cast<char>(g.code)));
    glyphs_.emplace_back(CellMask(bench.screen().Render(), 1, 1), static_cast<char>(g.code));
  }
}

std::string StrokeReader::Read(const platform::Frame& frame, int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const uint64_t mask = CellMask(frame, row, column + i);
    char c = mask == 0 ? ' ' : '?';
    for (const auto& [m, code] : glyphs_) {
      if (m == mask && mask != 0) {
        c = code;
        break;
      }
    }
    text += c;
  }
  return text;
}

std::string StrokeReader::AsDrawn(std::string_view text) const {
  std::string out;
  for (char ch : text) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    char shown = ' ';
    for (const auto& [mask, code] : glyphs_) {
      if (code == static_cast<char>(c)) {
        for (const auto& [m, first] : glyphs_) {
          if (m == mask) {
            shown = first;
            break;
          }
        }
        break;
      }
    }
    out += shown;
  }
  return out;
}

std::string StrokeReader::ReadRow(const platform::Frame& frame, int row, int column, int length) const {
  std::string text = Read(frame, row, column, length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

platform::host::RunResult RunGame(const std::string& script, const std::filesystem::path& drive,
                                  double max_seconds) {
  return RunWith(script, drive, [](platform::Machine& m) {
    Moxu2 game(m);
    game.RunGame();
  }, max_seconds);
}

platform::host::RunResult RunWith(const std::string& script, const std::filesystem::path& drive,
                                  const platform::host::ProgramEntry& entry, double max_seconds) {
  platform::host::HostOptions options;
  options.headless = true;
  options.script_text = script;
  options.drive = drive.string();
  options.max_seconds = max_seconds;
  // The tests look at what was printed and sounded.
  options.keep_transcript = true;
  options.keep_audio = true;
  return platform::host::RunHeadless(options, {"moxu2", "MOXU2"}, entry);
}

std::filesystem::path FreshDrive(const std::string& name) {
  // One folder a test and name: tests run side by side in processes of their own.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string owner = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "moxu2_tests" / owner / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void FillGrid(EditGrid& grid, const std::vector<std::string>& rows) {
  for (auto& column : grid) column.fill(kFloor);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) grid[x + 1][y + 1] = MapCharCode(rows[y][x]);
  }
}

std::vector<Burst> FindBursts(const std::vector<int16_t>& audio, double gap_ms) {
  std::vector<Burst> bursts;
  const double rate = platform::Mixer::kRateHz;
  const size_t gap = static_cast<size_t>(gap_ms * rate / 1000.0);
  size_t i = 0;
  while (i < audio.size()) {
    if (audio[i] == 0) {
      ++i;
      continue;
    }
    size_t start = i;
    size_t last = i;
    size_t crossings = 0;
    int previous_sign = audio[i] > 0 ? 1 : -1;
    while (i < audio.size() && i - last <= gap) {
      if (audio[i] != 0) {
        const int sign = audio[i] > 0 ? 1 : -1;
        if (sign != previous_sign) ++crossings;
        previous_sign = sign;
        last = i;
      }
      ++i;
    }
    Burst b;
    b.start_s = static_cast<double>(start) / rate;
    b.length_s = static_cast<double>(last - start + 1) / rate;
    b.frequency_hz = b.length_s > 0 ? crossings / 2.0 / b.length_s : 0;
    bursts.push_back(b);
    i = last + 1;
  }
  return bursts;
}

std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace moxu2::testing
