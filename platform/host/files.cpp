#include "platform/host/files.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/console/strings.h"

namespace platform::host {

bool WritePng(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(frame.width) * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint32_t rgb = frame.rgb[frame.pixels[static_cast<size_t>(y) * frame.width + x]];
      row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(rgb >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool WriteWav(const std::string& path, std::span<const int16_t> samples, uint32_t rate_hz) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto le32 = [&](uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
  };
  auto le16 = [&](uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
  };
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  le32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  le32(16);
  le16(1);  // PCM
  le16(1);  // mono
  le32(rate_hz);
  le32(rate_hz * 2);
  le16(2);
  le16(16);
  out.write("data", 4);
  le32(data_bytes);
  for (int16_t s : samples) le16(static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string ScreenText(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= screen.text_rows(); ++row) {
    std::string line;
    for (int column = 1; column <= screen.text_columns(); ++column) {
      const uint8_t c = screen.CellChar(screen.visible_page(), row, column);
      line += static_cast<char>(c < 32 ? ' ' : c);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += Cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

}  // namespace platform::host
