// Writes the seed corpus of every fuzz target: small valid files of each kind, built
// byte by byte from their formats. scripts/fuzz-seeds runs it into fuzz/corpus/, one
// folder a target, each seed a file named after what it is.
//
//   fuzz_make_seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/phoneconv/list_bytes.h"
#include "tests/start/wave_fixture.h"
#include "tests/telbrix/bmp_fixture.h"

namespace {

namespace fs = std::filesystem;
using Seeds = std::map<std::string, std::string>;  // file name -> bytes

// --- telbrix_bmp: 16-colour pictures ---
Seeds BmpSeeds() {
  using telbrix::testing::BmpFixture;
  Seeds seeds;
  seeds["pattern_4x2.bmp"] = BmpFixture::Pattern(4, 2).Bytes();
  seeds["pattern_64x40.bmp"] = BmpFixture::Pattern(64, 40).Bytes();
  seeds["odd_width_101x4.bmp"] = BmpFixture::Pattern(101, 4).Bytes();
  BmpFixture tall = BmpFixture::Pattern(16, 5);
  tall.height = 3;  // more rows than the height says
  seeds["rows_beyond_height.bmp"] = tall.Bytes();
  BmpFixture top_down = BmpFixture::Pattern(8, 6);
  top_down.height = -6;
  seeds["negative_height.bmp"] = top_down.Bytes();
  BmpFixture gap = BmpFixture::Pattern(8, 4);
  gap.pixel_offset = 160;  // bytes between the palette and the pixels
  seeds["gap_before_pixels.bmp"] = gap.Bytes();
  BmpFixture short_palette = BmpFixture::Pattern(8, 4);
  short_palette.pixel_offset = 70;  // four palette entries only
  seeds["short_palette.bmp"] = short_palette.Bytes();
  BmpFixture wide = BmpFixture::Pattern(700, 2);  // wider than the screen
  seeds["wider_than_screen.bmp"] = wide.Bytes();
  BmpFixture compressed = BmpFixture::Pattern(8, 2);
  compressed.compression = 2;
  seeds["compressed.bmp"] = compressed.Bytes();
  return seeds;
}

// --- phoneconv: the old list QV.PHO (entries) and the new list QV.PHN (groups) ---
using phoneconv_test::Entry;
using phoneconv_test::EntryListBytes;
using phoneconv_test::GroupBytes;
using phoneconv_test::ListBytes;

std::vector<Entry> SomeEntries(int count) {
  std::vector<Entry> entries;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    entries.push_back({"Name " + n, "0" + n + "-555 01" + n, i % 2 == 0 ? "Street " + n : "", i % 3 == 0 ? "note" : ""});
  }
  return entries;
}

Seeds OldListSeeds() {
  Seeds seeds;
  seeds["one_entry.pho"] = EntryListBytes({{"Smith", "0171-555 0100", "Street 1", "work"}}, 10, 10);
  seeds["twelve_entries.pho"] = EntryListBytes(SomeEntries(12), 12, 4);
  seeds["no_entries.pho"] = EntryListBytes({}, 10, 10);
  // An empty slot among the entries.
  seeds["empty_slot.pho"] =
      ListBytes({phoneconv_test::EntryBytes({"Alpha", "1"}), phoneconv_test::Le16(0), phoneconv_test::EntryBytes({"Beta", "2"})},
                5, 0);
  seeds["longest_texts.pho"] =
      EntryListBytes({{std::string(30, 'N'), std::string(255, '1'), std::string(255, '2'), std::string(255, '3')}}, 1, 1);
  seeds["no_object.pho"] = phoneconv_test::Le16(0);
  return seeds;
}

Seeds NewListSeeds() {
  Seeds seeds;
  seeds["no_groups.phn"] = ListBytes({}, 10, 10);
  seeds["one_group.phn"] =
      ListBytes({GroupBytes("Friends", "since 1990", "", "", EntryListBytes(SomeEntries(3), 10, 10))}, 10, 10);
  // A group with a key stores its entries scrambled with it.
  seeds["group_with_key.phn"] =
      ListBytes({GroupBytes("Secret", "", "", "Key1", EntryListBytes(SomeEntries(2), 10, 10, "Key1"))}, 10, 10);
  seeds["group_without_entries.phn"] = ListBytes({GroupBytes("Empty", "", "", "", "")}, 10, 10);
  seeds["two_groups.phn"] = ListBytes({GroupBytes("Alpha", "", "", "", EntryListBytes(SomeEntries(1), 4, 4)),
                                       GroupBytes("Zulu", "t2", "t3", "k", EntryListBytes(SomeEntries(2), 4, 4, "k"))},
                                      2, 0);
  seeds["empty_file.phn"] = "";
  return seeds;
}

// --- moxu2: MOXU2.DAT and level files, as the game writes them ---
// A number as the game writes it: its sign place (a blank for zero and up), the digits.
std::string Signed(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string ScoreFile(int tables, int entries, const std::vector<std::pair<std::string, int>>& rows) {
  std::string f = std::to_string(tables) + "\r\n" + std::to_string(entries) + "\r\n";
  for (const auto& [name, score] : rows) f += "\"" + name + "\"," + std::to_string(score) + "\r\n";
  return f;
}

Seeds ScoreSeeds() {
  Seeds seeds;
  std::vector<std::pair<std::string, int>> defaults(10, {"Mr. Nobody", 0});
  seeds["defaults.dat"] = ScoreFile(1, 10, defaults);
  std::vector<std::pair<std::string, int>> played;
  for (int i = 0; i < 10; ++i) played.push_back({"Player" + std::to_string(i), 3000 - 250 * i});
  seeds["played.dat"] = ScoreFile(1, 10, played);
  std::vector<std::pair<std::string, int>> two_tables = defaults;
  two_tables.insert(two_tables.end(), played.begin(), played.end());
  seeds["two_tables.dat"] = ScoreFile(2, 10, two_tables);
  seeds["negative_and_long.dat"] =
      ScoreFile(1, 3, {{"A, with comma", -5}, {std::string(20, 'x'), 32767}, {"", -32768}});
  // Unquoted names and blanks, as a hand-edited file has them.
  seeds["hand_written.dat"] = " 1 , 2\r\nAnn, 100\r\n  Bob ,  50.5\r\n";
  return seeds;
}

// A level file: 48 lines of 64 numbers, each with its sign place and a trailing blank.
std::string LevelFile(const std::function<int(int, int)>& code) {
  std::string f;
  for (int y = 1; y <= 48; ++y) {
    for (int x = 1; x <= 64; ++x) f += Signed(code(x, y)) + " ";
    f += "\r\n";
  }
  return f;
}

Seeds LevelSeeds() {
  Seeds seeds;
  // A walled field of dots with both players, two ghosts, a bonus dot and two teleports.
  seeds["playable.lvl"] = LevelFile([](int x, int y) {
    if (x == 1 || y == 1 || x == 64 || y == 48) return 23;
    if (x == 3 && y == 3) return 1;
    if (x == 60 && y == 3) return 6;
    if (x == 30 && y == 20) return 9;
    if (x == 31 && y == 20) return 10;
    if (x == 10 && y == 40) return 29;
    if (x == 50 && y == 40) return 29;
    if (x == 32 && y == 30) return 12;
    return 11;
  });
  seeds["empty.lvl"] = LevelFile([](int, int) { return 0; });
  // Every cell code in turn, and more ghosts than the game takes.
  seeds["every_code.lvl"] = LevelFile([](int x, int y) { return (x + 64 * y) % 31 - 1; });
  seeds["many_ghosts.lvl"] = LevelFile([](int x, int y) {
    if (x == 2 && y == 2) return 2;
    if (x == 5 && y == 2) return 7;
    return y == 10 ? 9 : 11;
  });
  return seeds;
}

// --- pronola: the text, READ.INI and ZELT.INI, and a dictionary file ---
Seeds TextSeeds() {
  Seeds seeds;
  seeds["hello.txt"] = "Hello world.\r\n";
  seeds["numbers.txt"] = "It's the 5th of 1,234.5 and 12000000 or 007.\r\n";
  seeds["marks.txt"] = "Free!\tware? [read] me; zelt, tts: quickbasic\r\nREADME2 interfaced\x1a" "after";
  seeds["apostrophes.txt"] = "don't it's 'T 'S one's\r\n";
  return seeds;
}

// READ.INI, a NUL byte, ZELT.INI (see pronola_settings.cpp).
Seeds SettingsSeeds() {
  Seeds seeds;
  seeds["configured.ini"] = std::string("1\r\n") + '\0' + "1\r\n";
  seeds["values.ini"] = std::string("2.5\r\n") + '\0' + " 7 , 3\r\n";
  seeds["not_configured.ini"] = std::string("1\r\n") + '\0' + "0\r\n";
  seeds["no_zelt_ini.ini"] = "1\r\n";
  return seeds;
}

// Lines of DICT\H\E.DAT: the word, two blanks, the phonemes.
Seeds DictionarySeeds() {
  Seeds seeds;
  seeds["he_words.dat"] =
      "HE  HH IY1\r\nHEALTH  HH EH1 L TH\r\nHELLO  HH AH0 L OW1\r\nHELP  HH EH1 L P\r\nHEX  HH EH1 K S\r\n";
  seeds["longer_word_first.dat"] = "HELLO  HH AH0 L OW1\r\nHE  HH IY1\r\n";
  seeds["lone_lf_and_remarks.dat"] = ";;; remark\nHELP  HH EH1 L P\nHE  HH IY1";
  return seeds;
}

// --- the host: scripts and command lines ---
Seeds ScriptSeeds() {
  Seeds seeds;
  seeds["keys.script"] = "idle\nkey a B Enter\nidle\nkey Ctrl+Left Alt+F4 Shift+Tab Esc\n";
  seeds["type_wait.script"] = "# a comment\r\ntype Hello, world\nkey Enter\nwait 0.5\nidle\nkey Break\n";
  seeds["save.script"] = "idle\nscreenshot shot.png\ntext screen.txt\nkey Up Down Left Right Home End PgUp PgDn Ins Del\n";
  seeds["function_keys.script"] = "key F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 Space Tab Backspace\nwait 2\n";
  seeds["mouse.script"] =
      "idle\ntype 12\nkey Enter a Enter\nwait 0.6\nkey b\nidle\ntype 3\nkey Enter\n"
      "mouse 320 240\nidle\nmouse -40 500\npress left\nwait 0.1\nrelease left\nclick right\nidle\n";
  seeds["exponent_waits.script"] = "wait 2.5e-1\ntype 1e3\nkey Enter\nwait 1E1\nidle\n";
  return seeds;
}

// The words of a command line, each ended by a NUL byte (see host_options.cpp).
std::string CommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += w + '\0';
  return line;
}

Seeds OptionSeeds() {
  Seeds seeds;
  seeds["headless.args"] = CommandLine({"--headless", "--time-of-day=10:00:00", "--max-seconds=60", "TEXT.TXT"});
  seeds["outputs.args"] = CommandLine(
      {"--script=run.script", "--screenshot=out.png", "--text=out.txt", "--transcript=out.log", "--audio=out.wav"});
  seeds["drive_and_tail.args"] = CommandLine({"--drive=DIR", "--", "--not-an-option", "two words"});
  seeds["help.args"] = CommandLine({"--help"});
  seeds["sound_card.args"] = CommandLine({"--sound-card=A240 I7 D3 H7 T6", "--xms=1024", "--card-stream=stream.bin",
                                          "--trace=trace.txt", "--headless"});
  seeds["no_card_no_xms.args"] = CommandLine({"--sound-card=none", "--xms=0"});
  seeds["exponent_seconds.args"] = CommandLine({"--max-seconds=1.5e2", "--time-of-day=23:59:59"});
  return seeds;
}

// --- start_wave: wave files of each sample format and chunk layout ---
Seeds WaveSeeds() {
  using start_test::Samples;
  using start_test::WaveFixture;
  Seeds seeds;
  WaveFixture mono;
  mono.data = Samples(3000);
  seeds["mono_8bit.wav"] = mono.Bytes();
  WaveFixture stereo16;
  stereo16.bits = 16;
  stereo16.channels = 2;
  stereo16.rate = 22050;
  stereo16.data = Samples(9000);
  seeds["stereo_16bit.wav"] = stereo16.Bytes();
  WaveFixture fact = mono;
  fact.fact = std::string("\xB8\x0B\x00\x00", 4);
  seeds["fact_chunk.wav"] = fact.Bytes();
  WaveFixture long_format = mono;
  long_format.format_size = 18;
  seeds["format_of_18_bytes.wav"] = long_format.Bytes();
  WaveFixture more = mono;
  more.data = Samples(5096);
  more.after = "LIST" + start_test::Le32(4000) + std::string(4000, 'x');
  seeds["chunk_after_the_data.wav"] = more.Bytes();
  WaveFixture beyond = mono;
  beyond.data_size = 100000;
  seeds["size_beyond_the_file.wav"] = beyond.Bytes();
  WaveFixture odd16 = stereo16;
  odd16.data = Samples(1001);
  seeds["odd_16bit_length.wav"] = odd16.Bytes();
  WaveFixture no_data = mono;
  no_data.data_chunk = false;
  seeds["no_data_chunk.wav"] = no_data.Bytes();
  return seeds;
}

// --- start_blaster: the values of "BLASTER" ---
Seeds BlasterSeeds() {
  Seeds seeds;
  seeds["full.txt"] = "A220 I5 D1 H5 P330 T6";
  seeds["slave_line.txt"] = "A240 I10 D3";
  seeds["lower_case.txt"] = "a220 i5 d1";
  seeds["no_line.txt"] = "A220 D1";
  seeds["channel_0.txt"] = "A220 I5 D0";
  seeds["port_at_the_end.txt"] = "I5 D1 A22";
  seeds["no_16bit_channel.txt"] = "A220 I7 D1";
  return seeds;
}

void WriteSeeds(const fs::path& folder, const Seeds& seeds) {
  fs::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  const std::map<std::string, std::function<Seeds()>> targets = {
      {"telbrix_bmp", BmpSeeds},           {"phoneconv_pho", OldListSeeds},
      {"phoneconv_phn", NewListSeeds},     {"moxu2_scores", ScoreSeeds},
      {"moxu2_level", LevelSeeds},         {"pronola_text", TextSeeds},
      {"pronola_settings", SettingsSeeds}, {"pronola_dictionary", DictionarySeeds},
      {"host_script", ScriptSeeds},        {"host_options", OptionSeeds},
      {"start_wave", WaveSeeds},           {"start_blaster", BlasterSeeds},
  };
  for (const auto& [target, seeds] : targets) WriteSeeds(root / target, seeds());
  return 0;
}
