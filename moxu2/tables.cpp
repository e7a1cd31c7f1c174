// The cell images and the stroke font, as literal tables.
#include "moxu2/tables.h"

namespace moxu2 {

// Players 1 and 2 (faces right, left, down, up), the two ghosts, the dot, the bonus dot,
// the sixteen wall pieces (a pipe 8 pixels thick, shaded across its width) and the
// teleport. Every pixel stands as it was drawn, the odd ones included.
const std::array<std::array<std::string_view, kSpriteSize>, kSpriteCount> kSpriteRows = {{
    // Sprite 1
    {{"..........", "...EEE....", "..EEEEE...", ".EEE.EEE..", ".EEEEEE...", ".EEEEE....", ".EEEEEE...", ".EEEEEEE..", "..EEEEE...", "...EEE...."}},
    // Sprite 2
    {{"..........", "...EEE....", "..EEEEE...", ".EEE.EEE..", "..EEEEEE..", "...EEEEE..", "..EEEEEE..", ".EEEEEEE..", "..EEEEE...", "...EEE...."}},
    // Sprite 3
    {{"..........", "..........", "...EEEEE..", "..EEEEEEE.", ".EEEEEEEEE", ".EEEEEEEEE", ".EE.EEEEEE", "..EEE.EEE.", "...E...E..", ".........."}},
    // Sprite 4
    {{"..........", "..E...E...", ".EEE.EEE..", "EEEEEE.EE.", "EEEEEEEEE.", "EEEEEEEEE.", ".EEEEEEE..", "..EEEEE...", "..........", ".........."}},
    // Sprite 5
    {{"..........", "...CCC....", "..CCCCC...", ".CCC.CCC..", ".CCCCCC...", ".CCCCC....", ".CCCCCC...", ".CCCCCCC..", "..CCCCC...", "...CCC...."}},
    // Sprite 6
    {{"..........", "...CCC....", "..CCCCC...", ".CCC.CCC..", "..CCCCCC..", "...CCCCC..", "..CCCCCC..", ".CCCCCCC..", "..CCCCC...", "...CCC...."}},
    // Sprite 7
    {{"..........", "..........", "...CCCCC..", "..CCCCCCC.", ".CCCCCCCCC", ".CCCCCCCCC", ".CC.CCCCCC", "..CCC.CCC.", "...C...C..", ".........."}},
    // Sprite 8
    {{"..........", "..C...C...", ".CCC.CCC..", "CCCCCC.CC.", "CCCCCCCCC.", "CCCCCCCCC.", ".CCCCCCC..", "..CCCCC...", "..........", ".........."}},
    // Sprite 9
    {{"..........", "...BBBB...", "..BBBBBB..", ".BB.BB.BB.", ".BBBBBBBB.", ".BBBBBBBB.", ".BBB..BBB.", ".BB.BB.BB.", ".BBBBBBBB.", ".B.B..B.B."}},
    // Sprite 10
    {{"..........", "...DDDD...", "..DDDDDD..", ".DD.DD.DD.", ".DDDDDDDD.", ".DDDDDDDD.", ".DDD..DDD.", ".DD.DD.DD.", ".DDDDDDDD.", ".D.D..D.D."}},
    // Sprite 11
    {{"..........", "..........", "..........", "....FF....", "...FFFF...", "...FFFF...", "....FF....", "..........", "..........", ".........."}},
    // Sprite 12
    {{"..........", "..C....C..", ".C..DD..C.", "...DEED...", "..DEBBED..", "..DEBBED..", "...DEED...", ".C..DD..C.", "..C....C..", ".........."}},
    // Sprite 13
    {{"..........", "AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC", "DDDDDDDDDD", "DDDDDDDDDD", "CCCCCCCCCC", "BBBBBBBBBB", "AAAAAAAAAA", ".........."}},
    // Sprite 14
    {{"..........", "...AAAAAAA", "..BBBBBBBB", ".CCCCCCCCC", ".DDDDDDDDD", ".DDDDDDDDD", ".CCCCCCCCC", "..BBBBBBBB", "...AAAAAAA", ".........."}},
    // Sprite 15
    {{"..........", "AAAAAAA...", "BBBBBBBB..", "CCCCCCCCC.", "DDDDDDDDD.", "DDDDDDDDD.", "CCCCCCCCC.", "BBBBBBBB..", "AAAAAAA...", ".........."}},
    // Sprite 16
    {{".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA."}},
    // Sprite 17
    {{"..........", "...CDDC...", "..BCDDCB..", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA."}},
    // Sprite 18
    {{".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCDDCBA.", "..BCDDCB..", "...CDDC...", ".........."}},
    // Sprite 19
    {{"..........", ".AAAAAAAAA", ".ABBBBBBBB", ".ABCCCCCCC", ".ABCDDDDDD", ".ABCDDDDDD", ".ABCDDCCCC", ".ABCDDCBBB", ".ABCDDCBAA", ".ABCDDCBA."}},
    // Sprite 20
    {{".ABCDDCBA.", ".ABCDDCBAA", ".ABCDDCBBB", ".ABCDDCCCC", ".ABCDDDDDD", ".ABCDDDDDD", ".ABCCCCCCC", ".ABBBBBBBB", ".AAAAAAAAA", ".........."}},
    // Sprite 21
    {{".ABCDDCBA.", "AABCDDCBA.", "BBBCDDCBA.", "CCCCDDCBA.", "DDDDDDCBA.", "DDDDDDCBA.", "CCCCCCCBA.", "BABBBBBBA.", "AAAAAAAAA.", ".........."}},
    // Sprite 22
    {{"..........", "AAAAAAAAA.", "BBBBBBBBA.", "CCCCCCCBA.", "DDDDDDCBA.", "DDDDDDCBA.", "CCCCDDCBA.", "BBBCDDCBA.", "AABCDDCBA.", ".ABCDDCBA."}},
    // Sprite 23
    {{".ABCDDCBA.", "AABCDDCBAA", "BBBCDDCBBB", "CCCCDDCCCC", "DDDDDDDDDD", "DDDDDDDDDD", "CCCCDDCCCC", "BBBCDDCBBB", "AABCDDCBAA", ".ABCDDCBA."}},
    // Sprite 24
    {{"..........", ".AAAAAAAA.", ".ABBBBBBA.", ".ABCCCCBA.", ".ABCDDCBA.", ".ABCDDCBA.", ".ABCCCCBA.", ".ABBBBBBA.", ".AAAAAAAA.", ".........."}},
    // Sprite 25
    {{"..........", "AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC", "DDDDDDDDDD", "DDDDDDDDDD", "CCCCDDCCCC", "BBBCDDCBBB", "AABCDDCBAA", ".ABCDDCBA."}},
    // Sprite 26
    {{".ABCDDCBA.", "AABCDDCBAA", "BBBCDDCBBB", "CCCCDDCCCC", "DDDDDDDDDD", "DDDDDDDDDD", "CCCCCCCCCC", "BBBBBBBBBB", "AAAAAAAAAA", ".........."}},
    // Sprite 27
    {{".ABCDDCBA.", ".ABCDDCBAA", ".ABCDDCBBB", ".ABCDDCCCC", ".ABCDDDDDD", ".ABCDDDDDD", ".ABCDDCCCC", ".ABCDDCBBB", ".ABCDDCBAA", ".ABCDDCBA."}},
    // Sprite 28
    {{".ABCDDCBA.", "AABCDDCBA.", "BBBCDDCBA.", "CCCCDDCBA.", "DDDDDDCBA.", "DDDDDDCBA.", "CCCCDDCBA.", "BBBCDDCBA.", "AABCDDCBA.", ".ABCDDCBA."}},
    // Sprite 29
    {{".CCCCCCCC.", "CAAAAAAAAC", "CAA999AAAC", "CAA9AA9AAC", "CAA999AAAC", "CAA9AA9AAC", "CAA9AA9AAC", "CAA999AAAC", "CAAAAAAAAC", ".CCCCCCCC."}},
}};

// ReadSprite calls this for each pixel and plots whatever comes back, so a dot has to give a real
// colour and cannot mean "leave alone". All images are drawn at the same spot, one over the other,
// and the dots of the new one wipe out the pixels of the one before. The result lies within 0 to
// 15 whatever the character. Characters are fetched by position, so each row of the table must
// keep its ten characters, dots included.
int SpriteColour(char c) {
  // The subtraction relies on the ten digits having consecutive codes: '9' is 57 and '0' is 48,
  // which gives 9. In kSpriteRows only the last image uses a digit, and that digit is 9.
  if (c >= '0' && c <= '9') return c - '0';
  // Adding 10 puts 'A' right after 9, so 'C' gives 67 - 65 + 10 = 12 and 'F' gives 15. The row
  // "CAA999AAAC" of the last image becomes 12, 10, 10, 9, 9, 9, 10, 10, 10, 12. Only capitals are
  // taken: a 'c' fails both tests and ends as 0, so new rows must be typed in capitals.
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Dots end here, and so does a mistyped character. It raises no error and becomes a pixel of
  // colour 0, so a slip in the table shows only as a hole in the picture.
  return 0;
}

// Each glyph: its code, its strokes in drawing order, its points (the "!" and "?" dots).
const std::array<Glyph, 58> kStrokeFont = {{
    {65, 3, {{{0, 6, 3, 0}, {3, 0, 6, 6}, {2, 3, 4, 3}}}, 0, {{}}},  // A
    {66, 6, {{{0, 0, 5, 0}, {0, 0, 0, 6}, {6, 6, 0, 6}, {6, 6, 6, 3}, {6, 3, 0, 3}, {5, 0, 5, 3}}}, 0, {{}}},  // B
    {67, 3, {{{0, 0, 6, 0}, {0, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // C
    {68, 5, {{{0, 0, 0, 6}, {0, 0, 3, 0}, {3, 0, 6, 3}, {6, 3, 3, 6}, {3, 6, 0, 6}}}, 0, {{}}},  // D
    {69, 4, {{{0, 0, 0, 6}, {0, 0, 6, 0}, {0, 3, 6, 3}, {0, 6, 6, 6}}}, 0, {{}}},  // E
    {70, 3, {{{6, 0, 0, 0}, {0, 0, 0, 6}, {0, 3, 6, 3}}}, 0, {{}}},  // F
    {71, 5, {{{6, 0, 0, 0}, {0, 6, 0, 0}, {0, 6, 6, 6}, {6, 6, 6, 3}, {6, 3, 3, 3}}}, 0, {{}}},  // G
    {72, 3, {{{0, 0, 0, 6}, {6, 6, 6, 0}, {0, 3, 6, 3}}}, 0, {{}}},  // H
    {73, 1, {{{3, 0, 3, 6}}}, 0, {{}}},  // I
    {74, 3, {{{0, 0, 6, 0}, {3, 0, 3, 6}, {0, 6, 3, 6}}}, 0, {{}}},  // J
    {75, 3, {{{0, 0, 0, 6}, {0, 3, 6, 0}, {0, 3, 6, 6}}}, 0, {{}}},  // K
    {76, 2, {{{0, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // L
    {77, 4, {{{0, 0, 0, 6}, {0, 0, 3, 6}, {3, 6, 6, 0}, {6, 0, 6, 6}}}, 0, {{}}},  // M
    {78, 3, {{{0, 0, 0, 6}, {6, 6, 6, 0}, {6, 6, 0, 0}}}, 0, {{}}},  // N
    {79, 4, {{{6, 0, 6, 6}, {0, 0, 6, 0}, {0, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // O
    {80, 4, {{{0, 0, 0, 6}, {0, 0, 6, 0}, {6, 0, 6, 3}, {0, 3, 6, 3}}}, 0, {{}}},  // P
    {81, 5, {{{0, 0, 5, 0}, {5, 0, 5, 5}, {5, 5, 0, 5}, {0, 5, 0, 0}, {3, 3, 6, 6}}}, 0, {{}}},  // Q
    {82, 5, {{{0, 0, 0, 6}, {0, 0, 6, 0}, {6, 0, 6, 3}, {0, 3, 6, 3}, {0, 3, 6, 6}}}, 0, {{}}},  // R
    {83, 5, {{{0, 0, 6, 0}, {0, 3, 0, 0}, {0, 3, 6, 3}, {6, 6, 6, 3}, {6, 6, 0, 6}}}, 0, {{}}},  // S
    {84, 2, {{{3, 0, 3, 6}, {0, 0, 6, 0}}}, 0, {{}}},  // T
    {85, 3, {{{0, 0, 0, 6}, {0, 6, 6, 6}, {6, 6, 6, 0}}}, 0, {{}}},  // U
    {86, 2, {{{0, 0, 3, 6}, {3, 6, 6, 0}}}, 0, {{}}},  // V
    {87, 4, {{{0, 0, 0, 6}, {0, 6, 3, 0}, {3, 0, 6, 6}, {6, 6, 6, 0}}}, 0, {{}}},  // W
    {88, 2, {{{6, 6, 0, 0}, {6, 0, 0, 6}}}, 0, {{}}},  // X
    {89, 3, {{{0, 0, 3, 3}, {6, 0, 3, 3}, {3, 3, 3, 6}}}, 0, {{}}},  // Y
    {90, 3, {{{0, 0, 6, 0}, {6, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // Z
    {48, 5, {{{0, 0, 6, 6}, {6, 0, 6, 6}, {0, 0, 6, 0}, {0, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // 0
    {49, 3, {{{0, 3, 3, 0}, {3, 0, 3, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // 1
    {50, 5, {{{0, 0, 6, 0}, {6, 0, 6, 3}, {6, 3, 0, 3}, {0, 3, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // 2
    {51, 4, {{{0, 0, 6, 0}, {6, 0, 6, 6}, {6, 3, 0, 3}, {0, 6, 6, 6}}}, 0, {{}}},  // 3
    {52, 3, {{{0, 0, 0, 3}, {6, 3, 0, 3}, {6, 0, 6, 6}}}, 0, {{}}},  // 4
    {53, 5, {{{0, 0, 6, 0}, {0, 3, 0, 0}, {0, 3, 6, 3}, {6, 6, 6, 3}, {6, 6, 0, 6}}}, 0, {{}}},  // 5
    {54, 5, {{{0, 0, 6, 0}, {0, 0, 0, 6}, {0, 6, 6, 6}, {6, 6, 6, 3}, {6, 3, 0, 3}}}, 0, {{}}},  // 6
    {55, 2, {{{0, 0, 6, 0}, {6, 0, 6, 6}}}, 0, {{}}},  // 7
    {56, 5, {{{0, 3, 6, 3}, {6, 0, 6, 6}, {0, 0, 6, 0}, {0, 0, 0, 6}, {0, 6, 6, 6}}}, 0, {{}}},  // 8
    {57, 4, {{{0, 0, 6, 0}, {0, 0, 0, 3}, {0, 3, 6, 3}, {6, 0, 6, 6}}}, 0, {{}}},  // 9
    {33, 1, {{{3, 3, 3, 0}}}, 1, {{{3, 6}}}},  // exclamation mark
    {34, 2, {{{5, 1, 5, 0}, {1, 1, 1, 0}}}, 0, {{}}},  // double quotation mark
    {35, 4, {{{0, 2, 6, 2}, {0, 4, 6, 4}, {2, 0, 2, 6}, {4, 0, 4, 6}}}, 0, {{}}},  // number sign
    {38, 6, {{{6, 6, 0, 1}, {0, 1, 3, 0}, {6, 1, 3, 0}, {6, 1, 0, 3}, {0, 3, 3, 6}, {6, 3, 3, 6}}}, 0, {{}}},  // ampersand
    {39, 1, {{{3, 1, 3, 0}}}, 0, {{}}},  // apostrophe
    {40, 2, {{{6, 6, 3, 3}, {6, 0, 3, 3}}}, 0, {{}}},  // left parenthesis
    {41, 2, {{{0, 0, 3, 3}, {0, 6, 3, 3}}}, 0, {{}}},  // right parenthesis
    {42, 4, {{{0, 0, 6, 6}, {0, 6, 6, 0}, {3, 0, 3, 6}, {0, 3, 6, 3}}}, 0, {{}}},  // asterisk
    {43, 2, {{{0, 3, 6, 3}, {3, 0, 3, 6}}}, 0, {{}}},  // plus sign
    {44, 1, {{{3, 4, 3, 6}}}, 0, {{}}},  // comma
    {45, 1, {{{1, 3, 5, 3}}}, 0, {{}}},  // hyphen-minus
    {60, 2, {{{6, 6, 0, 3}, {6, 0, 0, 3}}}, 0, {{}}},  // less-than sign
    {61, 2, {{{0, 1, 6, 1}, {0, 5, 6, 5}}}, 0, {{}}},  // equals sign
    {62, 2, {{{0, 0, 6, 3}, {0, 6, 6, 3}}}, 0, {{}}},  // greater-than sign
    {63, 4, {{{0, 1, 0, 0}, {6, 0, 0, 0}, {6, 1, 6, 0}, {6, 1, 3, 3}}}, 1, {{{3, 6}}}},  // question mark
    {91, 3, {{{6, 0, 3, 0}, {3, 0, 3, 6}, {3, 6, 6, 6}}}, 0, {{}}},  // left square bracket
    {93, 3, {{{0, 0, 3, 0}, {3, 0, 3, 6}, {3, 6, 0, 6}}}, 0, {{}}},  // right square bracket
    {94, 2, {{{0, 3, 3, 0}, {6, 3, 3, 0}}}, 0, {{}}},  // circumflex accent
    {95, 1, {{{1, 6, 5, 6}}}, 0, {{}}},  // low line
    {96, 1, {{{3, 1, 3, 0}}}, 0, {{}}},  // grave accent
    {123, 4, {{{6, 0, 3, 0}, {3, 0, 3, 6}, {3, 6, 6, 6}, {0, 3, 3, 3}}}, 0, {{}}},  // left curly bracket
    {125, 4, {{{0, 0, 3, 0}, {3, 0, 3, 6}, {3, 6, 0, 6}, {6, 3, 3, 3}}}, 0, {{}}},  // right curly bracket
}};

// RenderText calls this for each character after turning a to z into capitals. The table has no
// lower-case codes, so 'a' (97) passed as it is would give nullptr. The code is unsigned so that a
// character above 127 is compared as 128 to 255 and not as a negative number. The pointer leads
// into the constant table itself: it stays valid for the whole run, and the caller must not free
// it.
const Glyph* FindGlyph(uint8_t code) {
  // The search goes from the front because the table is not sorted by code: the letters (65 to 90)
  // come first, then the digits (48 to 57), then the signs (33 to 125). A binary search would need
  // another order. 'A' is met at the first entry, '0' at the 27th, and a code without a glyph
  // costs all 58 comparisons. The loop variable must stay a reference, because its address is
  // returned and a copy would be gone by then.
  for (const Glyph& g : kStrokeFont) {
    // Each code stands in the table once, so the first match is the only one; a second entry for
    // the same code would never be reached. For '!' (33) the caller gets one stroke from (3, 3) to
    // (3, 0) and one point at (3, 6), and RenderText adds the cell's top-left pixel to each.
    if (g.code == code) return &g;
  }
  // Having no glyph is an ordinary result: the space (32) and the colon (58) both end here.
  // RenderText has already cleared the character's 7 x 7 square and goes on to the next cell, so
  // such a character still takes its 8 pixels and shows as a gap. That is how printed blanks wipe
  // out older text, and why "Player 1: 250" appears with a gap after the 1. A caller must test for
  // nullptr before it reads strokes or points.
  return nullptr;
}

}  // namespace moxu2
