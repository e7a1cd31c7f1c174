/*
 * Writes a run's results to host files: a frame as PNG, samples as WAV, and CP437 text as UTF-8.
 * The two writer classes work as a stream: Open, any number of Write calls, then Finish, which
 * reports whether the file was completed. On a writer that is not open, Write does nothing and
 * Finish returns false.
 */
#include "platform/host/files.h"

#include <png.h>

#include <algorithm>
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
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
  // failure in any later png call ends in this cleanup. The destroy call accepts null pointers,
  // which covers a failed creation as well.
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
      // A pixel is an index into the frame's colour table, whose entries hold red in bits 16 to
      // 23, green in 8 to 15 and blue in 0 to 7: 0x123456 gives the bytes 12, 34, 56 in hex.
      const uint32_t rgb = frame.rgb[frame.pixels[static_cast<size_t>(y) * frame.width + x]];
      row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(rgb >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the stdio buffer, so a full disk may show up only here.
  return std::fclose(file) == 0;
}

namespace {

// Low byte first whatever the host's byte order: 0x1234 is written as 34 12.
void Le16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void Le32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

// The RIFF header of 16-bit mono samples; the lengths are those of `data_bytes` (at
// most what 32 bits hold).
void WavHeader(std::ofstream& out, uint32_t rate_hz, uint64_t data_bytes) {
  // The RIFF length counts the 36 header bytes after it plus the data, so the cap keeps that sum
  // within 32 bits.
  const auto data = static_cast<uint32_t>(std::min<uint64_t>(data_bytes, 0xFFFFFFFFull - 36));
  out.write("RIFF", 4);
  Le32(out, 36 + data);
  out.write("WAVEfmt ", 8);
  Le32(out, 16);
  Le16(out, 1);  // PCM
  Le16(out, 1);  // mono
  Le32(out, rate_hz);
  Le32(out, rate_hz * 2);
  Le16(out, 2);
  Le16(out, 16);
  out.write("data", 4);
  Le32(out, data);
}

}  // namespace

bool WavWriter::Open(const std::string& path, uint32_t rate_hz) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  rate_hz_ = rate_hz;
  samples_ = 0;
  if (!out_) return false;
  // Holds the place with a length of zero; the real length is known only in Finish.
  WavHeader(out_, rate_hz_, 0);
  return static_cast<bool>(out_);
}

void WavWriter::Write(std::span<const int16_t> samples) {
  if (!out_.is_open()) return;
  // Little-endian, a block at a time.
  char bytes[4096];
  size_t filled = 0;
  for (int16_t s : samples) {
    const auto v = static_cast<uint16_t>(s);
    bytes[filled++] = static_cast<char>(v);
    bytes[filled++] = static_cast<char>(v >> 8);
    // Samples take two bytes and the block size is even, so the block fills exactly and never
    // splits a sample.
    if (filled == sizeof bytes) {
      out_.write(bytes, static_cast<std::streamsize>(filled));
      filled = 0;
    }
  }
  out_.write(bytes, static_cast<std::streamsize>(filled));
  samples_ += samples.size();
}

bool WavWriter::Finish() {
  if (!out_.is_open()) return false;
  out_.seekp(0);
  // Overwrites the first header, which has the same 44 bytes, so the samples stay untouched. 1000
  // samples give a data length of 2000 and a RIFF length of 2036.
  WavHeader(out_, rate_hz_, samples_ * 2);
  out_.close();
  // A failed write, seek or close leaves the fail state set, so this one test covers the whole
  // recording.
  return !out_.fail();
}

bool TextWriter::Open(const std::string& path) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out_);
}

void TextWriter::Write(std::string_view cp437_text) {
  if (out_.is_open()) out_ << Cp437ToUtf8(cp437_text);
}

bool TextWriter::Finish() {
  if (!out_.is_open()) return false;
  out_.close();
  return !out_.fail();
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
      // Codes below 32 would act as control characters in a text file, so they become blanks.
      line += static_cast<char>(c < 32 ? ' ' : c);
    }
    // On an all-blank row the search returns npos, and adding 1 wraps it to 0, so the whole row is
    // erased and only its line end remains.
    line.erase(line.find_last_not_of(' ') + 1);
    out += Cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

}  // namespace platform::host
