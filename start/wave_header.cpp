#include "start/wave_header.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace start {

namespace {

// The first and last byte offsets at which the search for the "data" chunk looks.
constexpr int64_t kSearchFirst = 35;
constexpr int64_t kSearchLast = 291;
// A chunk's tag and size.
constexpr size_t kChunkHeadBytes = 8;

uint16_t Le16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t Le32(std::string_view b, size_t at) { return Le16(b, at) | static_cast<uint32_t>(Le16(b, at + 2)) << 16; }

std::array<char, 4> Tag(std::string_view b, size_t at) { return {b[at], b[at + 1], b[at + 2], b[at + 3]}; }

// Closes the channel however the reading ends.
struct ChannelCloser {
  platform::Dos& dos;
  int channel;
  ~ChannelCloser() { dos.Close(channel); }
};

// Reads a chunk's tag and size at `offset` (from 0) into the header's chunk fields.
void ReadChunkHead(platform::Dos& dos, int channel, int64_t offset, WavHeader& header) {
  std::string head = dos.Get(channel, offset + 1, kChunkHeadBytes);
  head.resize(kChunkHeadBytes, '\0');
  header.chunk_tag = Tag(head, 0);
  header.chunk_size = static_cast<int32_t>(Le32(head, 4));
}

}  // namespace

WavHeader WavHeader::FromBytes(std::string_view bytes) {
  std::string b(bytes.substr(0, std::min(bytes.size(), kBytes)));
  b.resize(kBytes, '\0');
  WavHeader h;
  h.riff_tag = Tag(b, 0);
  h.riff_size = Le32(b, 4);
  h.wave_tag = Tag(b, 8);
  h.format_chunk_tag = Tag(b, 12);
  h.format_chunk_size = Le32(b, 16);
  h.format_tag = Le16(b, 20);
  h.channels = static_cast<int16_t>(Le16(b, 22));
  h.sample_rate = static_cast<int32_t>(Le32(b, 24));
  h.byte_rate = Le32(b, 28);
  h.block_align = static_cast<int16_t>(Le16(b, 32));
  h.bits_per_sample = static_cast<int16_t>(Le16(b, 34));
  h.chunk_tag = Tag(b, 36);
  h.chunk_size = static_cast<int32_t>(Le32(b, 40));
  return h;
}

std::optional<WaveStart> ReadWaveStart(platform::Dos& dos, std::string_view name, int16_t dsp_type) {
  // A missing file is not created: opening it for byte access would make it.
  if (name.empty() || !dos.Exists(name)) return std::nullopt;
  const int channel = dos.FreeChannel();
  dos.Open(name, platform::OpenMode::kBinary, channel);
  const ChannelCloser closer{dos, channel};
  const int64_t length = dos.Length(channel);
  // An empty file is left as it is.
  if (length == 0) return std::nullopt;

  WaveStart found;
  WavHeader& h = found.header;
  h = WavHeader::FromBytes(dos.Get(channel, 1, WavHeader::kBytes));
  if (h.bits_per_sample == 16 && dsp_type < 4) return std::nullopt;
  if (h.bits_per_sample != 8 && h.bits_per_sample != 16) return std::nullopt;

  // The offset just after the chunk size read last.
  int64_t after_size = static_cast<int64_t>(WavHeader::kBytes);
  if (h.ChunkIs("fact")) {
    // The chunk after "fact" must begin inside the file.
    const int64_t next_chunk = after_size + h.chunk_size;
    if (h.chunk_size < 0 || next_chunk + static_cast<int64_t>(kChunkHeadBytes) > length) return std::nullopt;
    ReadChunkHead(dos, channel, next_chunk, h);
    after_size = next_chunk + static_cast<int64_t>(kChunkHeadBytes);
  }
  if (!h.ChunkIs("data")) {
    bool seen = false;
    for (int64_t k = kSearchFirst; k <= kSearchLast && !seen; ++k) {
      ReadChunkHead(dos, channel, k, h);
      after_size = k + static_cast<int64_t>(kChunkHeadBytes);
      seen = h.ChunkIs("data");
    }
    if (!seen) return std::nullopt;
  }
  if (h.chunk_size < 0) return std::nullopt;

  found.data_start = static_cast<int32_t>(after_size);
  // A size beyond the end of the file is cut to what the file holds.
  const int64_t held = std::max<int64_t>(0, length - after_size);
  if (h.chunk_size > held) h.chunk_size = static_cast<int32_t>(held);
  return found;
}

}  // namespace start
