#pragma once
// whumpa, the bomb-catching game: the bomber walks at random along the top of the screen
// and drops bombs; the player moves a stack of one to three buckets with the mouse to
// catch them. A bomb that passes the stack costs a bucket, and the loss of the last one
// ends the program. Bombs come in waves, each from a row of the difficulty table.
//
// The program's module-level state is the members of `Whumpa`: the three images drawn
// and captured at start-up, the mouse-call routine held as data, and the game state. It
// reads only the mouse, through that routine, and makes no sound.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine/machine.h"

namespace whumpa {

// Colours of the default palette that the game uses.
using platform::colour::kBlack;
using platform::colour::kBrown;
using platform::colour::kDarkGrey;
using platform::colour::kRed;
using platform::colour::kWhite;
using platform::colour::kYellow;

inline constexpr int kScreenMode = 12;

// An integer array of `kElements` 16-bit elements that an image block is captured into,
// held as its bytes (low byte first, as the 16-bit elements lie in memory).
template <size_t kElements>
using ImageArray = std::array<uint8_t, kElements * 2>;

// The three pictures: where each is drawn and captured from, and its array.
struct SpriteRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
};
inline constexpr SpriteRect kBucketRect{25, 30, 75, 45};     // 51 x 16
inline constexpr SpriteRect kBomberRect{170, 10, 230, 106};  // 61 x 97
inline constexpr SpriteRect kBombRect{385, 20, 415, 65};     // 31 x 46
using BucketImage = ImageArray<601>;
using BomberImage = ImageArray<2001>;
using BombImage = ImageArray<601>;

// The mouse-call routine: 18 bytes of machine code, called far with the address of one
// 16-bit variable. It loads AX with the function byte, calls the mouse driver through
// interrupt 33h, exchanges AX with the register that the selector byte picks and stores
// it into the variable:
//
//   index  bytes          role
//   0-2    B8 fn 00       MOV AX, function (byte 1 is the function byte)
//   3      55             PUSH BP
//   4-5    8B EC          MOV BP, SP
//   6-7    CD 33          INT 33h
//   8      92 / 91 / 93   XCHG AX, DX / CX / BX: the result selector
//   9-11   8B 5E 06       MOV BX, [BP+6]: the variable's address
//   12-13  89 07          MOV [BX], AX
//   14     5D             POP BP
//   15-17  CA 02 00       RETF 2: the far return that removes the argument
inline constexpr size_t kMouseStubBytes = 18;
using MouseStubCode = std::array<uint8_t, kMouseStubBytes>;
inline constexpr size_t kFunctionByte = 1;
inline constexpr size_t kSelectorByte = 8;
inline constexpr uint8_t kSelectVertical = 0x92;    // DX
inline constexpr uint8_t kSelectHorizontal = 0x91;  // CX
inline constexpr uint8_t kSelectButtons = 0x93;     // BX
// The routine's bytes as the program's table of literals holds them, read in order.
inline constexpr std::array<std::string_view, 9> kMouseStubData = {
    "&HB8,&H00,&H00", "&H55", "&H8B,&HEC", "&HCD,&H33", "&H92", "&H8B,&H5E,&H06", "&H89,&H07", "&H5D", "&HCA,&H02,&H00",
};

// The mouse driver's functions that the game calls.
inline constexpr int16_t kMouseReset = 0;
inline constexpr int16_t kMousePositionAndButtons = 3;
// The button state of the left button alone.
inline constexpr int16_t kLeftButtonAlone = 1;

// One row of the difficulty table; the row number is the `Level` that chooses it.
struct DifficultyRow {
  int16_t row = 0;
  int16_t drop_interval = 0;
  int16_t next_level = 0;
  int16_t drop_limit = 0;
  int16_t bombs = 0;  // the bombs a wave drops: drop_limit - 1
  int16_t fall_step = 0;
  int16_t bomber_move_range = 0;
  int16_t points_per_bomb = 0;
};

// Rows 9 down to 0, in the order they are tested.
inline constexpr std::array<DifficultyRow, 10> kDifficultyTable = {{
    {9, 1, 9, 201, 200, 28, 2, 65},
    {8, 2, 9, 151, 150, 28, 2, 65},
    {7, 4, 8, 126, 125, 23, 4, 50},
    {6, 6, 7, 71, 70, 18, 6, 35},
    {5, 10, 6, 56, 55, 15, 7, 25},
    {4, 15, 5, 41, 40, 12, 8, 20},
    {3, 15, 4, 26, 25, 10, 9, 10},
    {2, 20, 3, 21, 20, 9, 10, 5},
    {1, 25, 2, 16, 15, 7, 11, 2},
    {0, 35, 1, 11, 10, 5, 13, 1},
}};

// The top-left corner of a bomb image; (640, 479) marks a free (parked) slot.
struct BombSlot {
  int16_t x = 640;
  int16_t y = 479;
};
inline constexpr BombSlot kParked{640, 479};
inline constexpr int kBombSlots = 50;
// Only the first 20 slots are ever filled.
inline constexpr int16_t kSlotsInUse = 20;

// The game state: signed 16-bit fields whose sums wrap around without an error. The
// start values are row 0 of the difficulty table with `Level` 1.
struct GameState {
  int16_t bucket_x = 310;           // `BucketX`: left edge of the bucket stack, 0 to 580
  int16_t bomber_x = 350;           // `BomberX`: left edge of the bomber, 0 to 550
  int16_t lives = 3;                // `Lives`: buckets in the stack
  int16_t newest_slot = 0;          // `NewestSlot`: the slot of the last drop event
  int16_t drop_interval = 35;       // `DropInterval`: frames between drop events
  int16_t drop_limit = 11;          // `DropLimit`: events below it drop; DropLimit + 1 ends the wave
  int16_t fall_step = 5;            // `FallStep`: pixels a bomb falls a frame
  int16_t bomber_move_range = 13;   // `BomberMoveRange`: 1 moves the bomber right, 2 left
  int16_t level = 1;                // `Level`: the table row of the next wave
  int16_t score = 0;                // `Score`
  int16_t points_per_bomb = 1;      // `PointsPerBomb`
  int16_t bonus_threshold = 1000;   // `BonusThreshold`: the score that gives a bucket back
  int16_t drop_count = 0;           // `DropCount`: drop events in this wave so far
  int16_t frame_count = 0;          // `FrameCount`: frames since the last drop event
};

// Where control passes between the game's routines, each of which hands it on.
enum class Step : uint8_t {
  kRunWave,        // a wave: its start, then its frames
  kCompleteWave,   // the wave's last drop event: wait for the left button
  kHandleMiss,     // a bomb passed the buckets: a bucket lost, wait for the left button
  kSetWaveParams,  // the next wave's row of the table
  kEnded,          // the last bucket is lost
};

// Places on the screen.
inline constexpr int16_t kBomberY = 25;
// The buckets from the top of the stack down: the first, the second when Lives > 1, the
// third when Lives > 2.
inline constexpr std::array<int16_t, 3> kBucketY = {400, 430, 460};
inline constexpr int16_t kBombDropDx = 22;               // a new bomb at (BomberX + 22, 150)
inline constexpr int16_t kBombDropY = 150;
inline constexpr int16_t kBucketXMax = 580;
inline constexpr int16_t kBomberXMax = 550;
inline constexpr int16_t kBomberStep = 50;

class Whumpa {
 public:
  explicit Whumpa(platform::Machine& machine) : machine_(machine) {}

  // The program: the start-up, then the waves until the last bucket is lost.
  [[noreturn]] void StartGame();

  // --- The start-up in two halves, for tests that begin a game from a chosen state ---
  // Everything the start-up does before the first wave: the screen mode, the seed, the
  // three images, the mouse-call routine and the driver's reset, the initial state.
  void PrepareGame();
  // The waves, from the start of `RunWave` until the last bucket is lost; then the end
  // of the program.
  [[noreturn]] void Play();

  // --- The start-up's steps ---
  // Draws the bucket, the bomber and the bomb, captures each into its array and clears
  // the screen.
  void MakeSprites();
  // Fills the mouse-call routine from its table of literals.
  void LoadMouseStub();
  // Calls the mouse driver's function `function` through the routine.
  void CallMouse(int16_t& function);
  // Reads the vertical and horizontal position and the button state, one driver call each.
  void ReadMouse(int16_t& vertical, int16_t& horizontal, int16_t& buttons);

  // --- The waves ---
  // The wave start and its frames; gives the routine that the wave hands over to.
  Step RunWave();
  // Frees all 50 slots.
  void ParkBombs();
  Step HandleMiss();
  Step CompleteWave();
  Step SetWaveParams();
  // The stack follows the mouse's horizontal position.
  void StackStep();

  GameState& state() { return state_; }
  const GameState& state() const { return state_; }
  const MouseStubCode& mouse_stub() const { return mouse_stub_; }
  const BucketImage& bucket_sprite() const { return bucket_sprite_; }
  const BomberImage& bomber_sprite() const { return bomber_sprite_; }
  const BombImage& bomb_sprite() const { return bomb_sprite_; }

 private:
  void DrawBucketPicture();
  void DrawBomberPicture();
  void DrawBombPicture();
  // Runs the mouse-call routine with the address of `variable`.
  void CallMouseStub(int16_t& variable);

  // One frame; gives the routine it hands over to, or nothing when the wave goes on.
  std::optional<Step> Frame();
  void BomberStep();
  // The drop event: true when the wave is complete.
  bool DropEvent();
  // The twenty slots: true when a bomb passed the buckets.
  bool MoveBombs();
  void Bonus();
  // Waits for the clock's next tick, then for the vertical retrace.
  void PaceFrame();
  void ScoreLine();
  void ButtonWait();
  void PrintAt(int row, int column, std::string_view text);

  BombSlot& slot_at(int number) { return bomb_slots_.at(static_cast<size_t>(number - 1)); }
  // Draws or erases (the same XOR put) the bomber, the bucket at a place of the stack
  // (0 the top), the stack of `Lives` buckets, a bomb.
  void PutBomber();
  void PutBucket(int16_t x, int place);
  void PutStack(int16_t x);
  void PutBomb(const BombSlot& bomb);

  platform::Machine& machine_;

  BucketImage bucket_sprite_{};
  BomberImage bomber_sprite_{};
  BombImage bomb_sprite_{};
  MouseStubCode mouse_stub_{};

  GameState state_;
  std::array<BombSlot, kBombSlots> bomb_slots_{};

  // The mouse readout: vertical and horizontal position and the button state.
  int16_t mouse_vertical_ = 0;
  int16_t mouse_horizontal_ = 0;
  int16_t mouse_buttons_ = 0;
};

}  // namespace whumpa
