// Builds the machine's 8 x 8 and 8 x 16 character fonts, in code page 437 order, from two
// PSF version 1 console fonts with Unicode tables. The 8 x 8 font is the 8 x 9 font without
// its bottom row, which holds no part of any glyph.
//
// Usage: fontgen FONT8x9.psf.gz FONT8x16.psf.gz OUTPUT.cpp

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Code page 437 as Unicode code points; codes 1 to 31 and 127 are the display symbols
// that the PC's character generator shows for them.
constexpr uint16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0,
};

struct Psf {
  int glyph_count = 0;
  int height = 0;
  std::vector<uint8_t> glyphs;
  std::map<uint16_t, int> by_unicode;
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  gzclose(file);
  return data;
}

// PSF version 1: magic 36h 04h, mode byte (bit 0: 512 glyphs, bit 1: Unicode table),
// glyph height; the glyphs, one byte a row; then the table of 16-bit little-endian code
// points per glyph, each glyph's list ended by FFFFh (FFFEh starts a sequence).
Psf ReadPsf1(const std::string& path) {
  std::vector<uint8_t> d = ReadGzip(path);
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) throw std::runtime_error(path + ": not PSF1");
  Psf psf;
  const uint8_t mode = d[2];
  psf.height = d[3];
  psf.glyph_count = (mode & 1) ? 512 : 256;
  const size_t glyph_bytes = static_cast<size_t>(psf.glyph_count) * psf.height;
  if (d.size() < 4 + glyph_bytes) throw std::runtime_error(path + ": short");
  psf.glyphs.assign(d.begin() + 4, d.begin() + 4 + glyph_bytes);
  if (!(mode & 2)) throw std::runtime_error(path + ": no Unicode table");
  size_t i = 4 + glyph_bytes;
  int glyph = 0;
  bool in_sequence = false;
  while (glyph < psf.glyph_count && i + 1 < d.size()) {
    const uint16_t v = static_cast<uint16_t>(d[i] | (d[i + 1] << 8));
    i += 2;
    if (v == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (v == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      psf.by_unicode.emplace(v, glyph);
    }
  }
  return psf;
}

std::vector<uint8_t> Cp437Font(const Psf& psf, int rows, const std::string& name) {
  std::vector<uint8_t> out(256 * rows, 0);
  for (int code = 0; code < 256; ++code) {
    if (code == 0) continue;  // code 0 is an empty cell
    auto it = psf.by_unicode.find(kCp437[code]);
    if (it == psf.by_unicode.end()) throw std::runtime_error(name + ": no glyph for code " + std::to_string(code));
    for (int r = 0; r < rows; ++r) out[code * rows + r] = psf.glyphs[it->second * psf.height + r];
  }
  return out;
}

void WriteTable(std::ofstream& out, const char* name, const std::vector<uint8_t>& bytes, int rows) {
  out << "const uint8_t " << name << "[256 * " << rows << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    ";
    for (int r = 0; r < rows; ++r) {
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X,", bytes[code * rows + r]);
      out << text;
    }
    out << "  // " << code << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fontgen FONT8x9.psf.gz FONT8x16.psf.gz OUTPUT.cpp\n");
    return 2;
  }
  try {
    const Psf small = ReadPsf1(argv[1]);
    const Psf large = ReadPsf1(argv[2]);
    if (small.height < 8 || large.height != 16) throw std::runtime_error("unexpected font heights");
    std::ofstream out(argv[3]);
    out << "// Generated by tools/fontgen from the console-data fonts; do not edit.\n"
        << "#include \"platform/video/font.h\"\n\nnamespace platform {\n\n";
    WriteTable(out, "kFont8x8", Cp437Font(small, 8, argv[1]), 8);
    WriteTable(out, "kFont8x16", Cp437Font(large, 16, argv[2]), 16);
    out << "}  // namespace platform\n";
    return out ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
}
