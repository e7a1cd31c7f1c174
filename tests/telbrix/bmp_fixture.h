#pragma once
// 4-bit BMP pictures built byte by byte for the viewer's tests, and a drive to run on.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace telbrix::testing {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct BmpSpec {
  int32_t width = 8;
  int32_t height = 4;
  std::string signature = "BM";
  int32_t info_size = 40;
  int32_t compression = 0;
  int32_t data_offset = 118;          // 54 + 64 palette bytes
  int extra_rows = 0;                 // rows of data beyond the height
  std::array<Rgb, 16> palette{};
  // The colour index of pixel (k, r): k from the left, r counted from the bottom row.
  std::function<int(int k, int r)> pixel = [](int k, int r) { return (k + r) % 16; };
};

inline void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutLe16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// The bytes of a BMP file: file header, information header, palette, rows bottom first,
// two pixels a byte (left one in the high nibble), rows padded to four bytes.
inline std::string MakeBmp(const BmpSpec& s) {
  std::string rows;
  const int rows_total = s.height + s.extra_rows;
  const int row_bytes = s.width > 0 ? ((s.width + 7) / 8) * 4 : 0;
  for (int r = 0; r < rows_total; ++r) {
    std::string row(static_cast<size_t>(row_bytes), '\0');
    for (int k = 0; k < s.width; ++k) {
      const int c = s.pixel(k, r) & 15;
      row[static_cast<size_t>(k / 2)] = static_cast<char>(row[static_cast<size_t>(k / 2)] | (k % 2 == 0 ? c << 4 : c));
    }
    rows += row;
  }
  std::string out = s.signature;
  PutLe32(out, static_cast<uint32_t>(s.data_offset + rows.size()));
  PutLe32(out, 0);
  PutLe32(out, static_cast<uint32_t>(s.data_offset));
  PutLe32(out, static_cast<uint32_t>(s.info_size));
  PutLe32(out, static_cast<uint32_t>(s.width));
  PutLe32(out, static_cast<uint32_t>(s.height));
  PutLe16(out, 1);
  PutLe16(out, 4);
  PutLe32(out, static_cast<uint32_t>(s.compression));
  PutLe32(out, static_cast<uint32_t>(rows.size()));
  PutLe32(out, 2835);
  PutLe32(out, 2835);
  PutLe32(out, 16);
  PutLe32(out, 0);
  for (const Rgb& c : s.palette) {
    out += static_cast<char>(c.blue);
    out += static_cast<char>(c.green);
    out += static_cast<char>(c.red);
    out += '\0';
  }
  while (out.size() < static_cast<size_t>(std::max(s.data_offset, 0))) out += '\0';
  return out + rows;
}

// A palette whose entries differ: entry e has red 16e, green 255 - 16e, blue 8e + 4.
inline std::array<Rgb, 16> TestPalette() {
  std::array<Rgb, 16> p{};
  for (int e = 0; e < 16; ++e) {
    p[e] = Rgb{static_cast<uint8_t>(16 * e), static_cast<uint8_t>(255 - 16 * e), static_cast<uint8_t>(8 * e + 4)};
  }
  return p;
}

class TelbrixDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "telbrix_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(root_ / name, std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool HostExists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

  std::filesystem::path root_;
};

}  // namespace telbrix::testing
