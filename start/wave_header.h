#pragma once
// The 44-byte start of a wave file as the player reads it in one piece, and the search
// for its sample data. Offsets in bytes, integers little-endian:
//
//   0  "RIFF"          4  RIFF size       8  "WAVE"        12  "fmt "
//  16  format size    20  format tag     22  channels      24  sample rate (32)
//  28  byte rate      32  block align    34  bits per sample
//  36  chunk tag      40  chunk size (32, signed): after the search, the sample bytes
//
// Only the channels, the rate, the block align and the bits are used; the tags and sizes
// of the format chunk are not examined, so a longer format chunk works as long as the
// fields above keep their places.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class Dos;
}

namespace start {

struct WavHeader {
  static constexpr size_t kBytes = 44;

  std::array<char, 4> riff_tag{'R', 'I', 'F', 'F'};
  uint32_t riff_size = 0;
  std::array<char, 4> wave_tag{'W', 'A', 'V', 'E'};
  std::array<char, 4> format_chunk_tag{'f', 'm', 't', ' '};
  uint32_t format_chunk_size = 0;
  uint16_t format_tag = 0;
  int16_t channels = 0;
  int32_t sample_rate = 0;
  uint32_t byte_rate = 0;
  int16_t block_align = 0;
  int16_t bits_per_sample = 0;
  std::array<char, 4> chunk_tag{'d', 'a', 't', 'a'};
  int32_t chunk_size = 0;

  // The record from its 44 bytes (bytes missing at the end read as 0).
  static WavHeader FromBytes(std::string_view bytes);
  bool ChunkIs(std::string_view tag) const { return std::string_view(chunk_tag.data(), 4) == tag; }
};

// Where a wave file's samples are, as the player found them.
struct WaveStart {
  WavHeader header;              // the chunk size is the number of sample bytes to play
  int32_t data_start = 0;        // file offset of the first sample byte
};

// Opens the wave file `name` on the lowest free channel, reads its header, passes over a
// "fact" chunk at byte 36 and searches the "data" chunk between bytes 35 and 291, then
// closes the file. `dsp_type` is the card's (16-bit samples need type 4). Returns nothing
// for a file that cannot be played: a missing or empty file (neither is created nor
// deleted), samples of 16 bits on a card below type 4 or of another width than 8 or 16,
// a "fact" size that is negative or reaches past the end of the file, no "data" chunk, or
// a negative data size. The data size is cut to the bytes the file holds after the data
// start.
std::optional<WaveStart> ReadWaveStart(platform::Dos& dos, std::string_view name, int16_t dsp_type);

}  // namespace start
