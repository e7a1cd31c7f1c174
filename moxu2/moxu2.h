#pragma once
// The maze-chase game: one or two players eat the dots of a maze while ghosts roam it.
// Title and menus, the game round, the levels, the level editor with its level files,
// the high-score table with its file, the stroke-font text and the masked name entry.
// The game's module-level state is the members of `Moxu2`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"

namespace moxu2 {

namespace keys = platform::keys;

// Colours of the default palette that the game uses.
using platform::colour::kBlack;
using platform::colour::kLightBlue;
using platform::colour::kLightCyan;
using platform::colour::kLightGreen;
using platform::colour::kLightMagenta;
using platform::colour::kLightRed;
using platform::colour::kWhite;
using platform::colour::kYellow;

// Levels, as the current-level variable names them.
inline constexpr int16_t kMainLevel = 1;
inline constexpr int16_t kMenuBackdrop = 0;
inline constexpr int16_t kTitleBackdrop = -1;
inline constexpr int16_t kBonusLevel = -2;
inline constexpr int16_t kYourLevel = -3;

// Cell codes with a meaning of their own.
inline constexpr int16_t kFloor = 0;
inline constexpr int16_t kGhost1Start = 9;
inline constexpr int16_t kGhost2Start = 10;
inline constexpr int16_t kDot = 11;
inline constexpr int16_t kBonusDot = 12;
inline constexpr int16_t kFirstWall = 13;
inline constexpr int16_t kLastWall = 28;
inline constexpr int16_t kTeleport = 29;
inline constexpr int16_t kUsedTeleport = -1;

inline bool IsWall(int16_t code) { return code >= kFirstWall && code <= kLastWall; }

// The way a player or a ghost goes, a 16-bit number; a player start code 1 to 4 is the
// direction it faces.
enum class Direction : int16_t { kStill = 0, kRight = 1, kLeft = 2, kDown = 3, kUp = 4 };
using enum Direction;

inline constexpr int kMaxGhosts = 20;
inline constexpr int kTableEntries = 10;
inline constexpr int kGridWidth = 64;
inline constexpr int kGridHeight = 48;

// The level being played or shown: cells (0..W+1, 0..H+1), the ring around the level
// always empty floor so that each level cell has its four neighbours.
struct Board {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<int16_t> cells;

  // Replaces the board by one of (w + 2) x (h + 2) empty cells.
  void Reset(int16_t w, int16_t h);
  // The code of a cell; empty floor for anything beyond the ring.
  int16_t At(int x, int y) const;
  // Sets a cell of the board or its ring; anything beyond is left alone.
  void Set(int x, int y, int16_t code);
};

struct PlayerState {
  int16_t x = 0;
  int16_t y = 0;
  Direction direction = kStill;
  int16_t sprite = 1;
  bool alive = false;  // false once a ghost has caught it
  int16_t score = 0;
  std::string name;
};

struct GhostState {
  int16_t x = 0;
  int16_t y = 0;
  int16_t type = 1;
  Direction direction = kStill;
  bool active = false;  // moves and catches
};

// The ten-entry table of the main level, entry 1 the best.
struct ScoreTable {
  std::array<std::string, kTableEntries> names;
  std::array<int16_t, kTableEntries> scores{};
};

// The editor's level: columns 0 to 65 and rows 0 to 49, the ring always empty.
using EditGrid = std::array<std::array<int16_t, kGridHeight + 2>, kGridWidth + 2>;

// Enters `score` under `name` when it beats the tenth entry, then sorts the table by an
// exchange sort that swaps only on a strictly greater score. 1 when it was entered.
int16_t CheckHighScore(ScoreTable& table, const std::string& name, int16_t score);
// The wall piece for a pattern of wall neighbours, up, down, left, right ("O" or blank).
int16_t WallShaping(std::string_view pattern);
// "O" for a wall code, a blank for any other.
std::string IsWallChar(int16_t code);
// The text column at which PrintCentered and MessageBox put a text of `length`.
int PrintCenteredColumn(int length);
int MessageBoxColumn(int length);
// Characters after the leading blanks and zeros, less one for a full stop.
int SignificantLength(std::string_view text);

// Closes a channel on a failure path, ignoring a further failure.
void CloseQuietly(platform::Dos& dos, int channel);

// How a screen hands control back to the game's state loop.
enum class Outcome : uint8_t {
  kReturned,   // done; the caller goes on
  kToTitle,    // Escape (or a failure) abandons everything for the title screen
  kPlayBonus,  // a main game ended with a new high score: the bonus level follows
};

// The editor's result: 0 left with Escape, 1 play the level; a level-file failure leads
// to the title screen without a result.
enum class EditorResult : int16_t { kLeave = 0, kPlay = 1, kFileFailure = -1 };

class Moxu2 {
 public:
  explicit Moxu2(platform::Machine& machine);

  // The program: the start-up, then the title screen and everything reached from it.
  // Ends the program from the title screen.
  void RunGame();

  // --- Start-up, cells and sprites ---
  // Start-up steps 1 to 6; false when the score file had to be created (the
  // calibration is then left to the first Delay).
  bool StartUp();
  // Start-up steps 1 and 2: the screen mode and its text grid, and the cell images.
  void PrepareScreen();
  // The low byte of the BIOS timer-tick count.
  uint8_t ClockByte();
  void ReadSprite(std::vector<uint8_t>& image, int width, int height);
  void DrawCell(int x, int y, int code);
  void Delay(int16_t milliseconds);

  // --- Levels and board ---
  void LoadLevel();
  void DrawBoard();

  // --- Stroke-font text and boxes ---
  void RenderText(std::string_view text);
  void PrintCentered(int row, std::string_view text);
  void DrawBox(int top, int left, int bottom, int right);
  void MessageBox(std::string_view text);
  std::string InputBox(std::string_view prompt);

  // --- Masked name entry ---
  void LineEdit(std::string& destination, int minimum, int maximum, std::string_view mask);

  // --- Game round ---
  // Plays a round on the current level with PlayerCount players, the end screen
  // included.
  Outcome PlayLevel();

  // --- End of game and high scores ---
  // Reads "MOXU2.DAT" into the table; false when it had to be created anew.
  bool ReadScoreFile();
  void WriteScoreFile();
  bool ShowHighScores();
  Outcome ShowEndOfGame();

  // --- Title and menus ---
  // Ends the program on Escape.
  void ShowTitle();

  // --- Level editor ---
  EditorResult RunEditor();
  void RedrawEditGrid();

  // --- State, for the tests ---
  platform::Machine& machine() { return m_; }
  int16_t current_level() const { return current_level_; }
  void set_current_level(int16_t level) { current_level_ = level; }
  int16_t player_count() const { return player_count_; }
  void set_player_count(int16_t count) { player_count_ = count; }
  const Board& board() const { return board_; }
  PlayerState& player(int p) { return players_.at(static_cast<size_t>(p - 1)); }
  GhostState& ghost(int g) { return ghosts_.at(static_cast<size_t>(g - 1)); }
  int16_t ghost_count() const { return ghost_count_; }
  int16_t dots_left() const { return dots_left_; }
  int16_t players_left() const { return players_left_; }
  void set_players_left(int16_t count) { players_left_ = count; }
  int64_t loops_per_tick() const { return loops_per_tick_; }
  const std::vector<uint8_t>& sprite(int number) const { return sprite_bank_.at(static_cast<size_t>(number - 1)); }
  EditGrid& edit_grid() { return edit_grid_; }
  ScoreTable& score_table() { return score_table_; }
  const platform::KeyCode& last_key() const { return last_key_; }

 private:
  // The places of the state loop that RunGame runs.
  enum class State : uint8_t {
    kTitle,
    kMainMenu,
    kAskPlayersMain,
    kAskPlayersEditor,
    kEditorIntro,
    kEditorKeyWait,
    kEditor,
    kMainGame,
    kBonusGame,
    kEditorGame,
  };

  State RunMainMenu();
  State RunEditorMenu(bool draw);
  State AskPlayerCount(bool editor_path);

  // The round's steps.
  bool ShowLevelIntro();
  void EnterNames();
  void RunFrame();
  void PlayerTurn(int p);
  void Teleport(PlayerState& player);
  void MoveGhosts();
  bool HandleGameKey(const platform::KeyCode& key);
  void Pause();
  void PlayTune(int tune);

  // The table and the file.
  void CreateScoreFile();

  // The editor's steps.
  bool CheckAndPlay();
  bool LoadLevelFile();
  bool SaveLevelFile();
  void LevelFileFailure();

  void ReadKeyChar();
  void DiscardKeys();

  platform::Machine& m_;

  // The 29 cell images and the read position in the sprite table.
  std::array<std::vector<uint8_t>, 29> sprite_bank_;
  size_t sprite_table_next_ = 0;

  // The delay's calibration: passes of the busy loop in one clock tick (0 until
  // calibrated), the tick seen when counting began (256 afterwards), the wait counter.
  // Wider than the 32 bits they once had, so that no machine is too fast for them.
  int64_t loops_per_tick_ = 0;
  int16_t last_tick_ = 0;
  int64_t wait_counter_ = 0;

  int16_t current_level_ = kTitleBackdrop;
  Board board_;
  std::array<PlayerState, 2> players_;
  std::array<GhostState, kMaxGhosts> ghosts_;
  int16_t ghost_count_ = 0;
  int16_t dots_left_ = 0;
  int16_t player_count_ = 1;
  int16_t players_left_ = 0;
  // The text into which the key waits read (title, menus, intro, MessageBox, pause).
  platform::KeyCode last_key_;

  ScoreTable score_table_;

  EditGrid edit_grid_{};
  int16_t cursor_x_ = 1;
  int16_t cursor_y_ = 1;
  int16_t brush_ = kFirstWall;
};

}  // namespace moxu2
