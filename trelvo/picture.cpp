// The desktop picture: the title word, the logo, the heading and the ten icons, each a
// green box with a small picture and a caption in small magenta line letters. It is held
// as a list of drawing steps, each with its own colour, drawn in order.

#include "trelvo/trelvo.h"

namespace trelvo {

namespace {

enum class Shape : uint8_t { kLine, kBox, kPixel, kFill };

struct DrawStep {
  Shape shape = Shape::kLine;
  int colour = 0;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;   // the second end of a line or corner of a box
  int y2 = 0;
  int border = 0;  // a fill's border colour
};

constexpr DrawStep L(int colour, int x1, int y1, int x2, int y2) { return {Shape::kLine, colour, x1, y1, x2, y2, 0}; }
constexpr DrawStep B(int colour, int x1, int y1, int x2, int y2) { return {Shape::kBox, colour, x1, y1, x2, y2, 0}; }
constexpr DrawStep P(int colour, int x, int y) { return {Shape::kPixel, colour, x, y, x, y, 0}; }
constexpr DrawStep F(int colour, int x, int y, int border) { return {Shape::kFill, colour, x, y, x, y, border}; }

// Two colours of mode 13's default palette beyond the sixteen.
constexpr int kRose = 38;
constexpr int kRoseRed = 39;

constexpr int kCaption = kMagenta;
constexpr int kIconBox = kLightGreen;

// The green 11 x 11 box around an icon centre.
constexpr DrawStep IconBox(int cx, int cy) { return B(kIconBox, cx + 5, cy + 5, cx - 5, cy - 5); }

// The whole picture in its drawing order. A V's two arms run down its outer columns and
// meet in the middle of the bottom row, so that it is not read as a Y.
constexpr DrawStep kPictureSteps[] = {
    // GUESS (215,65): tiny white figures, then its caption.
    IconBox(215, 65),
    L(kWhite, 212, 62, 212, 64),
    L(kWhite, 215, 63, 216, 63), L(kWhite, 216, 63, 216, 65), L(kWhite, 216, 65, 215, 65),
    L(kWhite, 215, 65, 215, 67), L(kWhite, 215, 67, 216, 67),
    L(kWhite, 215, 61, 214, 61),
    L(kWhite, 211, 66, 212, 66), L(kWhite, 213, 66, 213, 69), L(kWhite, 213, 68, 211, 68),
    L(kWhite, 211, 68, 211, 66),
    L(kWhite, 218, 62, 219, 62), L(kWhite, 219, 62, 219, 66),
    L(kWhite, 217, 68, 217, 69), L(kWhite, 219, 68, 219, 69),
    // G U E S S, two empty columns after the G.
    L(kCaption, 210, 72, 207, 72), L(kCaption, 207, 72, 207, 76), L(kCaption, 207, 76, 210, 76),
    L(kCaption, 210, 76, 210, 74), L(kCaption, 210, 74, 209, 74),
    L(kCaption, 213, 72, 213, 76), L(kCaption, 213, 76, 216, 76), L(kCaption, 216, 76, 216, 72),
    L(kCaption, 218, 76, 218, 72), L(kCaption, 218, 72, 220, 72), L(kCaption, 220, 74, 218, 74),
    L(kCaption, 218, 76, 220, 76),
    L(kCaption, 224, 72, 222, 72), L(kCaption, 222, 72, 222, 74), L(kCaption, 222, 74, 224, 74),
    L(kCaption, 224, 74, 224, 76), L(kCaption, 224, 76, 222, 76),
    L(kCaption, 228, 72, 226, 72), L(kCaption, 226, 72, 226, 74), L(kCaption, 226, 74, 228, 74),
    L(kCaption, 228, 74, 228, 76), L(kCaption, 228, 76, 226, 76),

    // The title word, in the box x 110 to 180, y 5 to 10.
    L(kRose, 112, 5, 118, 5), L(kRose, 115, 5, 115, 10),                          // T
    L(kRose, 124, 10, 124, 5), L(kRose, 124, 5, 129, 5), L(kRose, 130, 6, 130, 7),  // R
    L(kRose, 129, 8, 124, 8), L(kRose, 127, 8, 130, 10),
    L(kRose, 142, 5, 136, 5), L(kRose, 136, 5, 136, 10), L(kRose, 136, 10, 142, 10),  // E
    L(kRose, 136, 7, 140, 7),
    L(kRose, 148, 5, 148, 10), L(kRose, 148, 10, 154, 10),  // L
    L(kRose, 160, 5, 163, 10), L(kRose, 163, 10, 166, 5),   // V
    B(kRose, 172, 5, 178, 10),                              // O

    // The logo: four thin triangles meeting at (145,25), outlined, then filled.
    L(kRose, 125, 15, 135, 15), L(kRose, 135, 15, 145, 25), L(kRose, 145, 25, 155, 15),
    L(kRose, 155, 15, 165, 15), L(kRose, 165, 15, 145, 25), L(kRose, 145, 25, 125, 15),
    L(kRose, 145, 25, 135, 35), L(kRose, 135, 35, 125, 35), L(kRose, 125, 35, 145, 25),
    L(kRose, 145, 25, 155, 35), L(kRose, 155, 35, 165, 35), L(kRose, 165, 35, 145, 25),
    F(kRoseRed, 134, 33, kRose), F(kRoseRed, 134, 18, kRose), F(kRoseRed, 154, 18, kRose),
    F(kRoseRed, 154, 33, kRose),

    // The heading "MAIN MENU" and its underline.
    L(kLightGreen, 116, 38, 116, 44), L(kLightGreen, 116, 38, 120, 42), L(kLightGreen, 120, 42, 124, 38),
    L(kLightGreen, 124, 38, 124, 44),
    L(kLightGreen, 127, 44, 127, 38), L(kLightGreen, 127, 38, 132, 38), L(kLightGreen, 132, 38, 132, 44),
    L(kLightGreen, 132, 41, 128, 41),
    L(kLightGreen, 135, 44, 135, 38),
    L(kLightGreen, 138, 38, 138, 44), L(kLightGreen, 138, 38, 143, 44), L(kLightGreen, 143, 44, 143, 38),
    L(kLightGreen, 150, 44, 150, 38), L(kLightGreen, 150, 38, 154, 41), L(kLightGreen, 154, 41, 157, 38),
    L(kLightGreen, 157, 38, 157, 44),
    L(kLightGreen, 160, 44, 160, 38), L(kLightGreen, 160, 38, 164, 38), L(kLightGreen, 161, 41, 162, 41),
    L(kLightGreen, 161, 44, 164, 44),
    L(kLightGreen, 167, 44, 167, 38), L(kLightGreen, 167, 38, 172, 44), L(kLightGreen, 172, 44, 172, 38),
    L(kLightGreen, 175, 38, 175, 44), L(kLightGreen, 175, 44, 179, 44), L(kLightGreen, 179, 44, 179, 38),
    L(kLightBlue, 182, 47, 112, 47),

    // CALCULATOR (35,65): a red calculator with a black display and keys.
    IconBox(35, 65),
    B(kLightRed, 38, 61, 32, 69), F(kRed, 34, 63, kLightRed),
    L(kBlack, 34, 63, 36, 63),
    P(kBlack, 33, 65), P(kBlack, 34, 65), P(kBlack, 36, 65), P(kBlack, 35, 66), P(kBlack, 37, 66),
    P(kBlack, 33, 67), P(kBlack, 34, 67), P(kBlack, 36, 67), P(kBlack, 33, 68), P(kBlack, 35, 68),
    P(kBlack, 37, 68),
    L(kCaption, 25, 72, 22, 72), L(kCaption, 22, 72, 22, 76), L(kCaption, 22, 76, 25, 76),  // C
    L(kCaption, 27, 76, 27, 72), L(kCaption, 27, 72, 30, 72), L(kCaption, 30, 72, 30, 76),  // A
    L(kCaption, 30, 74, 28, 74),
    L(kCaption, 32, 72, 32, 76), L(kCaption, 32, 76, 34, 76),                              // L
    L(kCaption, 39, 72, 36, 72), L(kCaption, 36, 72, 36, 76), L(kCaption, 36, 76, 39, 76),  // C
    L(kCaption, 41, 72, 41, 76), L(kCaption, 41, 76, 44, 76), L(kCaption, 44, 76, 44, 72),  // U
    L(kCaption, 46, 72, 46, 76), L(kCaption, 46, 76, 48, 76),                              // L
    L(kCaption, 50, 76, 50, 72), L(kCaption, 50, 72, 53, 72), L(kCaption, 53, 72, 53, 76),  // A
    L(kCaption, 53, 74, 51, 74),
    L(kCaption, 55, 72, 57, 72), L(kCaption, 56, 72, 56, 76),                              // T
    B(kCaption, 59, 72, 61, 76),                                                           // O
    B(kCaption, 63, 72, 65, 74), L(kCaption, 63, 74, 63, 76), L(kCaption, 65, 75, 66, 76),  // R

    // HELP (35,95): a yellow question mark.
    IconBox(35, 95),
    L(kYellow, 33, 93, 34, 92), L(kYellow, 34, 92, 38, 92), L(kYellow, 38, 92, 38, 95),
    L(kYellow, 38, 95, 35, 95), L(kYellow, 35, 95, 35, 96), P(kYellow, 35, 98),
    L(kCaption, 25, 102, 25, 106), L(kCaption, 25, 104, 27, 104), L(kCaption, 27, 102, 27, 106),
    L(kCaption, 29, 106, 29, 102), L(kCaption, 29, 102, 32, 102), L(kCaption, 32, 104, 29, 104),
    L(kCaption, 29, 106, 32, 106),
    L(kCaption, 34, 106, 34, 102), L(kCaption, 34, 106, 37, 106),
    L(kCaption, 39, 106, 39, 103), L(kCaption, 39, 102, 41, 102), L(kCaption, 41, 102, 41, 104),
    L(kCaption, 41, 104, 39, 104),

    // QUIT (35,125): a solid brown door with a yellow knob.
    IconBox(35, 125),
    B(kBrown, 37, 122, 32, 129), F(kBrown, 34, 124, kBrown), P(kYellow, 36, 125),
    B(kCaption, 28, 132, 31, 136), L(kCaption, 30, 135, 32, 137),                             // Q
    L(kCaption, 34, 132, 34, 136), L(kCaption, 34, 136, 37, 136), L(kCaption, 37, 136, 37, 132),  // U
    L(kCaption, 39, 132, 39, 136),                                                           // I
    L(kCaption, 41, 132, 44, 132), L(kCaption, 42, 132, 42, 136),                             // T

    // PONG (95,65): the caption first, then two paddles and the ball.
    IconBox(95, 65),
    B(kCaption, 90, 74, 88, 72), L(kCaption, 88, 76, 88, 74),
    B(kCaption, 94, 72, 92, 76),
    L(kCaption, 96, 76, 96, 72), L(kCaption, 96, 72, 99, 76), L(kCaption, 99, 76, 99, 72),
    L(kCaption, 104, 72, 101, 72), L(kCaption, 101, 72, 101, 76), L(kCaption, 101, 76, 104, 76),
    L(kCaption, 104, 76, 104, 74), L(kCaption, 104, 74, 103, 74),
    L(kWhite, 92, 63, 92, 66), L(kWhite, 98, 65, 98, 68), P(kWhite, 95, 63),

    // CURSOR (95,95): the caption first, then a small arrow.
    IconBox(95, 95),
    L(kCaption, 88, 102, 86, 102), L(kCaption, 86, 102, 86, 106), L(kCaption, 86, 106, 88, 106),  // C
    L(kCaption, 90, 102, 90, 106), L(kCaption, 90, 106, 92, 106), L(kCaption, 92, 106, 92, 102),  // U
    B(kCaption, 94, 102, 96, 104), L(kCaption, 94, 104, 94, 106), L(kCaption, 95, 105, 96, 106),  // R
    L(kCaption, 100, 102, 98, 102), L(kCaption, 98, 102, 98, 104), L(kCaption, 98, 104, 100, 104),  // S
    L(kCaption, 100, 104, 100, 106), L(kCaption, 100, 106, 98, 106),
    B(kCaption, 102, 102, 104, 106),                                                             // O
    B(kCaption, 106, 102, 108, 104), L(kCaption, 106, 104, 106, 106), L(kCaption, 107, 105, 108, 106),  // R
    L(kWhite, 93, 93, 97, 95), L(kWhite, 93, 93, 93, 97), L(kWhite, 93, 97, 97, 95), L(kWhite, 95, 95, 94, 95),
    L(kWhite, 95, 96, 97, 98),

    // FREE NET (95,125): a globe of blue sea and green land.
    IconBox(95, 125),
    L(kBlue, 94, 122, 96, 122), L(kBlue, 93, 123, 97, 123), L(kBlue, 92, 124, 98, 124),
    L(kBlue, 92, 125, 98, 125), L(kBlue, 97, 126, 93, 126), L(kBlue, 94, 127, 96, 127),
    L(kGreen, 94, 123, 96, 123), L(kGreen, 94, 124, 96, 124), L(kGreen, 94, 125, 95, 126),
    L(kGreen, 95, 126, 96, 126), L(kGreen, 96, 127, 95, 127),
    L(kCaption, 85, 136, 85, 132), L(kCaption, 85, 132, 87, 132), L(kCaption, 85, 134, 86, 134),  // F
    B(kCaption, 89, 132, 91, 134), L(kCaption, 89, 134, 89, 136), L(kCaption, 91, 135, 92, 136),  // R
    L(kCaption, 94, 136, 94, 132), L(kCaption, 94, 132, 96, 132), L(kCaption, 96, 134, 94, 134),  // E
    L(kCaption, 94, 136, 96, 136),
    L(kCaption, 98, 136, 98, 132), L(kCaption, 98, 132, 100, 132), L(kCaption, 100, 134, 98, 134),  // E
    L(kCaption, 98, 136, 100, 136),
    L(kCaption, 103, 136, 103, 132), L(kCaption, 103, 132, 106, 136), L(kCaption, 106, 136, 106, 132),  // N
    L(kCaption, 108, 136, 108, 132), L(kCaption, 108, 132, 110, 132), L(kCaption, 110, 134, 108, 134),  // E
    L(kCaption, 108, 136, 110, 136),
    L(kCaption, 112, 132, 114, 132), L(kCaption, 113, 132, 113, 136),  // T

    // ABOUT (155,65): a small copy of the logo's X.
    IconBox(155, 65),
    L(kRose, 152, 62, 157, 67), L(kRose, 152, 67, 157, 62),
    P(kRose, 153, 62), P(kRose, 153, 67), P(kRose, 157, 67), P(kRose, 156, 62), P(kRose, 156, 67),
    L(kCaption, 145, 76, 145, 72), L(kCaption, 145, 72, 148, 72), L(kCaption, 148, 72, 148, 76),  // A
    L(kCaption, 148, 74, 146, 74),
    B(kCaption, 150, 72, 152, 74), B(kCaption, 150, 74, 152, 76),                                 // B
    B(kCaption, 154, 72, 156, 76),                                                               // O
    L(kCaption, 158, 72, 158, 76), L(kCaption, 158, 76, 160, 76), L(kCaption, 160, 76, 160, 72),  // U
    L(kCaption, 162, 72, 164, 72), L(kCaption, 163, 72, 163, 76),                                 // T

    // SCREEN SAVER (155,95): twelve white stars; a caption of two lines.
    IconBox(155, 95),
    P(kWhite, 153, 93), P(kWhite, 154, 96), P(kWhite, 153, 97), P(kWhite, 155, 97), P(kWhite, 157, 98),
    P(kWhite, 158, 96), P(kWhite, 155, 95), P(kWhite, 158, 93), P(kWhite, 156, 92), P(kWhite, 155, 93),
    P(kWhite, 157, 94), P(kWhite, 152, 95),
    L(kCaption, 136, 102, 134, 102), L(kCaption, 134, 102, 134, 104), L(kCaption, 134, 104, 136, 104),  // S
    L(kCaption, 136, 104, 136, 106), L(kCaption, 136, 106, 134, 106),
    L(kCaption, 140, 102, 138, 102), L(kCaption, 138, 102, 138, 106), L(kCaption, 138, 106, 140, 106),  // C
    B(kCaption, 142, 102, 144, 104), L(kCaption, 142, 104, 142, 106), L(kCaption, 144, 105, 145, 106),  // R
    L(kCaption, 147, 106, 147, 102), L(kCaption, 147, 102, 149, 102), L(kCaption, 149, 104, 147, 104),  // E
    L(kCaption, 147, 106, 149, 106),
    L(kCaption, 151, 106, 151, 102), L(kCaption, 151, 102, 153, 102), L(kCaption, 153, 104, 151, 104),  // E
    L(kCaption, 151, 106, 153, 106),
    L(kCaption, 155, 106, 155, 102), L(kCaption, 155, 102, 158, 106), L(kCaption, 158, 106, 158, 102),  // N
    L(kCaption, 149, 108, 147, 108), L(kCaption, 147, 108, 147, 110), L(kCaption, 147, 110, 149, 110),  // S
    L(kCaption, 149, 110, 149, 112), L(kCaption, 149, 112, 147, 112),
    L(kCaption, 151, 112, 151, 108), L(kCaption, 151, 108, 154, 108), L(kCaption, 154, 108, 154, 112),  // A
    L(kCaption, 154, 110, 152, 110),
    L(kCaption, 156, 108, 156, 111), L(kCaption, 156, 111, 157, 112), L(kCaption, 157, 112, 158, 111),  // V
    L(kCaption, 158, 111, 158, 108),
    L(kCaption, 160, 112, 160, 108), L(kCaption, 160, 108, 162, 108), L(kCaption, 162, 110, 160, 110),  // E
    L(kCaption, 160, 112, 162, 112),
    B(kCaption, 164, 108, 166, 110), L(kCaption, 164, 110, 164, 112), L(kCaption, 165, 111, 166, 112),  // R

    // The command prompt (155,125): a stepped line of white pixels.
    IconBox(155, 125),
    P(kWhite, 153, 129), P(kWhite, 152, 128), P(kWhite, 151, 127), P(kWhite, 152, 126), P(kWhite, 154, 128),
    P(kWhite, 154, 125), P(kWhite, 156, 127), P(kWhite, 156, 124), P(kWhite, 157, 124), P(kWhite, 158, 124),
    P(kWhite, 157, 121), P(kWhite, 158, 121), P(kWhite, 159, 121), P(kWhite, 159, 122),
    // D R A V O; the D is a box with its two right corners trimmed away in black.
    B(kCaption, 146, 132, 148, 136), P(kBlack, 148, 132), P(kBlack, 148, 136),                        // D
    B(kCaption, 150, 132, 152, 134), L(kCaption, 150, 134, 150, 136), L(kCaption, 151, 135, 152, 136),  // R
    L(kCaption, 154, 136, 154, 132), L(kCaption, 154, 132, 156, 132), L(kCaption, 156, 132, 156, 136),  // A
    L(kCaption, 156, 134, 155, 134),
    L(kCaption, 158, 132, 158, 135), L(kCaption, 158, 135, 159, 136), L(kCaption, 159, 136, 160, 135),  // V
    L(kCaption, 160, 135, 160, 132),
    B(kCaption, 162, 132, 164, 136),                                   // O
};

}  // namespace

void Trelvo::DrawDesktopPicture() {
  platform::Screen& s = machine_.screen();
  for (const DrawStep& step : kPictureSteps) {
    switch (step.shape) {
      case Shape::kLine: s.Line(step.x1, step.y1, step.x2, step.y2, step.colour); break;
      case Shape::kBox: s.Box(step.x1, step.y1, step.x2, step.y2, step.colour); break;
      case Shape::kPixel: s.PSet(step.x1, step.y1, step.colour); break;
      case Shape::kFill: s.Paint(step.x1, step.y1, step.colour, step.border); break;
    }
  }
}

}  // namespace trelvo
