// The four built-in maps, one text row a level row.
#include "moxu2/tables.h"

namespace moxu2 {

namespace {

// Map A, the main level " Super  Arena": 63 x 39 cells.
constexpr std::string_view kMapA[] = {
    "gaaaaaaaaamaaaaaaaaaaaaaaaaaaaamaaaaaaamaaamaaamaaamaaamaaaaaaj",
    "d1........d...................HdTG.....f...f...f...f...f.....Hd",
    "oaaac.gaaai.bac.gaj.gaj.gaaamc.oc.l.e....e...e...e...e...gc.l.d",
    "d.....f.........dTd.d+d.d...f..d+...d.gaanaaanaaanaaanaj.d+...d",
    "d.gaj...gaaaaac.d.d.d.d.dTe....d.l.bp.d+..............+d.d.l.bp",
    "d.d+haaai.......d.d.d.d.hmnaaj.d...+d.d.gaaaac..baaaaj.d.d...+d",
    "d.f.......e.gaaap.dTd.d..d...d.oc.l.d.d.d............d.d.oc.l.d",
    "d...gaaaaap.d...f.hai.hj.f.e.f.d+...d.d.d.gamaaaaaaj.d.d.d+...d",
    "d.gai.....d.oaj........d...d...f.l.bp.f.d.f.d+.....d.d.f.d.l.bp",
    "d.d...gac.d.d+d.gaaaaj.hmaakac.....+d...d...oc...e.f.d...d...+d",
    "d.d.gai...d.f.d.dT...d..f..d...gc.l.d...d.e.f...bp...d...oc.l.d",
    "d.d.d...e.d...d.haaj.hj...bp.bap+...d.e.d.d.....+d.e.d.e.d+...d",
    "d.dTd.gai.oc.bp....d..haj..d...f.l.bp.d.d.haaaaaanai.d.d.d.l.bp",
    "d.hai.d...d...haac.hj...hj.oac.....+d.d.d............d.d.d...+d",
    "d.....d.gai.e.......d.e..d.d...gc.l.d.d.haaaac..baaaai.d.oc.l.d",
    "oac.bai.d...d.gaaac.d.oc.d.d.bap+...d.d+..............+d.d+...d",
    "d.......d.e.dTd.....d.d..d+d...d.l.bp.oaaamaaamaaamaaami.d.l.bp",
    "d.baaaaai.d.hai.l.e.f.d.bnanac.d...+f.f...f...f...f...f..f..G+d",
    "dG.+......d.......d...d........dH.......e...e...e...e........Td",
    "oaaaaaaac.haaaj..gnaaanaaaaaaaakaaaaaaaai.ganaaakc.bnaaaaaaac.d",
    "d............Hd..d............Hd..........f.....dTH+.+.+.+.+..d",
    "d.gaaac.baaaj.d..d.gaaac.baaaj.d.bj.e.gaj...gac.haamaaaaaaaaj.d",
    "d.d.........d.d..d.d.........d.d..f.f.d+haj+d+.....d........d.d",
    "d.d.gaaaaaj.d.d..d.d.gaaaaaj.d.d......d...oanaaaaj.d.baaaaj.d.d",
    "d.d.d.....d.d.d..d.d.d.....d.d.f.gaac.haj.d......d.d....+.d.d.d",
    "d.d.d.e+e.d.d.d..d.d.d.e+e.d.d...d......d.d.gaaj.d.oc+l+e.d.d.d",
    "d.d.d.d+d.d.d.d..d.d.d.d+d.d.d.e.d.gaaj.d.d.d+.d8d.d....d.d.d.d",
    "d.d.d.d+d.f.d.f..d.d.d.d+d.f.d.d.d.d+Td.d.d.d+.hmi.d+l+bp.d.d.d",
    "d.d.f.dTd...d....f.d.f.d+d...d.d.d.hc.d+d.f.hc..d..d....d.d.d.d",
    "d.d...d+d.e.d.e....d...dTd.e.d.d.d....d+d.......d.gnc+l+d.d.d.d",
    "d.d.e.d+d.d.d.d..e.d.e.d+d.d.d.f.hc.bapTd.gaaaj.d.d+....d.d.d.d",
    "d.d.d.d+d.d.d.d..d.d.d.d+d.d.d........hai.f...d.d.oc+l+bp.d.d.d",
    "d.d.d.f+f.d.d.d..d.d.d.f+f.d.d.gaamaj.H.....e.d.d.d..G..d.d.d.d",
    "d.d.d.....d.d.d..d.d.d.....d.d.d+.f.oaaamaaap.d.d.d+eTeTd.d.d.d",
    "d.d.haaaaai.d.d..d.d.haaaaai.d.d....f...f...f.f.d.hananai.d.f.d",
    "d.d.........d.d..d.d.........d.d..l...l...l.....d.........d...d",
    "d.haaac.baaai.d..d.haaac.baaai.hc...l...l...l.e.haaaaaaaaanac.d",
    "dG............dT.dG............0+.e...e...e...d+..............d",
    "haaaaaaaaaaaaanaanaaaaaaaaaaaaaaaanaaanaaanaaanaaaaaaaaaaaaaaai",
};

// Map B, the bonus level " Bonus Land -": 32 x 20 cells.
constexpr std::string_view kMapB[] = {
    "gaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaj",
    "d1............................Hd",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d.+.+.+.+.+.+.+.+.+.+.+.+.+.+.+d",
    "d+.+.+.+.+.+.+.+.+.+.+.+.+.+.+.d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "d..............................d",
    "dG............................6d",
    "haaaaaaaaaaaaaaaaaaaaaaaaaaaaaai",
};

// Map C, the backdrop of the menus, the level intro and the end screen: 32 x 20 cells.
// The empty floor from x = 10 to 22 and y = 7 to 14 is the frame of the menu texts.
constexpr std::string_view kMapC[] = {
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
    "0000000+d+...........+d+00000000",
    "aaaaaaaakaaaaaaaaaaaaakaaaaaaaaa",
    ".......+d0000000000000d+........",
    "0000000.d0000000000000d.00000000",
    "0000000.d0000000000000d.00000000",
    "0000000.d0000000000000d.00000000",
    "0000000.d0000000000000d.00000000",
    "0000000.d0000000000000d.00000000",
    "0000000.d0000000000000d.00000000",
    ".......+d0000000000000d+........",
    "aaaaaaaakaaaaaaaaaaaaakaaaaaaaaa",
    ".......+d+...........+d+........",
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
    "0000000.d.00000000000.d.00000000",
};

// Map D, the backdrop of the title screen: 32 x 20 cells. The word MOXU in wall pieces
// inside a frame, and below it the enclosure in which the credit lines stand.
constexpr std::string_view kMapD[] = {
    "gaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaj",
    "d+.............+...+..........+d",
    "d..e...e..gaaaj..e...e..e...e..d",
    "d..oc.bp..d...d..f...f..d...d..d",
    "d..d.e.d..d...d...l.l...d...d..d",
    "d..d.f.d..d.+.d....l....d...d..d",
    "d..d...d..d...d...l.l...d...d..d",
    "d..d...d..d...d..e...e..d...d..d",
    "d..f...f..haaai..f...f..haaai..d",
    "d+......+.............+.......+d",
    "haaaaaaaaaaaaaaaaaaaaaaaaaaaaaai",
    "00000000000000000000000000000000",
    "00gaaaaaaaaaaaaaaaaaaaaaaaaaaj00",
    "00d+........................+d00",
    "00d..........................d00",
    "00d..........................d00",
    "00d..........................d00",
    "00d..........................d00",
    "00d+........................+d00",
    "00haaaaaaaaaaaaaaaaaaaaaaaaaai00",
};

}  // namespace

// The size is given apart from the text, and LoadLevel goes by the size: it reads 39 rows of 63
// characters. A row or column added to the text must be added here too. Player 1 starts at (2, 2)
// from the "1", player 2 at (49, 27) from the "8", which gives direction 8 - 4 = 4.
LevelMap MapA() { return {63, 39, kMapA}; }
// Player 1 starts at (2, 2) in the top left corner and player 2 at (31, 19) in the opposite one,
// where the "6" gives direction 6 - 4 = 2. The "H" and the "G" stand in the other two corners.
LevelMap MapB() { return {32, 20, kMapB}; }
// This map has no start of a player or a ghost, so loading it sets the ghost count to 0 and leaves
// both players' places and directions as they were.
LevelMap MapC() { return {32, 20, kMapC}; }
// Like map C it holds no starts, so loading it does not move the players. The crossing of the X is
// made of "l" pieces, code 24, the wall piece without neighbours.
LevelMap MapD() { return {32, 20, kMapD}; }

// Turns one character of the map text into the cell code that the editor's grid holds directly, so
// LoadLevel can treat a built-in map and an edited level alike from there on. The characters here
// yield the codes 0 to 29 without a gap.
int16_t MapCharCode(char c) {
  // The digits stand for their own value: 0 is empty floor, 1 to 4 are player 1's starts and 5 to
  // 8 player 2's, one for each direction. A "9" is not taken here and ends in the default.
  if (c >= '0' && c <= '8') return static_cast<int16_t>(c - '0');
  // The sixteen wall pieces, 13 to 28, in the order of the editor's shaping table. "a" is 13, with
  // walls left and right; "g" is 13 + 6 = 19, with walls below and right, a top left corner; "p"
  // is 28. The text names the finished piece and LoadLevel does not shape it again, so a changed
  // wall needs its neighbours' letters changed by hand.
  if (c >= 'a' && c <= 'p') return static_cast<int16_t>(13 + (c - 'a'));
  switch (c) {
    // Capitals keep these two codes apart from the wall pieces, where the small "g" and "h" are
    // corners.
    case 'G':
      return 9;
    case 'H':
      return 10;
    case '.':
      return 11;
    case '+':
      return 12;
    // The next code after the last wall piece, "p" with 28.
    case 'T':
      return 29;
    // Any other character, a blank or a mistyped letter such as "q", becomes the same code as "0"
    // without an error, so a slip in the map text shows only as a gap on the board.
    default:
      return 0;
  }
}

}  // namespace moxu2
