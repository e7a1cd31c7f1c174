#pragma once
// The sixteen colours of the default palette by name: the colour indices that a program
// hands to drawing, text colour and palette calls in the 16-colour modes, and the first
// sixteen of mode 13's 256. Every program names its colours with these (a program
// written later, the sound player, the bomb game or the animation, too), so that a
// colour index is written here and nowhere else:
//
//   screen.SetColour(platform::colour::kYellow);
//   screen.FillBox(0, 0, 10, 10, platform::colour::kLightRed);
//
// The components each index shows with are the palette's (palette.cpp).

namespace platform::colour {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// How many colours have a name here.
inline constexpr int kNamedColours = 16;

}  // namespace platform::colour
