// One round of the game: the level intro, the players' names and the frame loop with
// the players' and ghosts' turns, teleports, tunes and the pause.
#include <cmath>
#include <string>

#include "moxu2/moxu2.h"
#include "platform/console/strings.h"

namespace moxu2 {

namespace {

// A dot eaten; a bonus dot eaten or a player teleported; a player caught.
constexpr std::string_view kTunes[] = {
    "O4T255L64C",
    "O4T255L64ABCDEFGABCDEFG",
    "O1T255L64ABCDEFGABCDEFG",
};

std::string_view LevelName(int16_t level) {
  switch (level) {
    case kMainLevel:
      return " Super  Arena";
    case kBonusLevel:
      return " Bonus Land -";
    case kYourLevel:
      return " Your Level -";
    default:
      return "";
  }
}

Direction Reverse(Direction direction) {
  switch (direction) {
    case kRight:
      return kLeft;
    case kLeft:
      return kRight;
    case kDown:
      return kUp;
    case kUp:
      return kDown;
    default:
      return kStill;
  }
}

// The cell one step from (x, y) in a direction.
void Step(Direction direction, int16_t& x, int16_t& y) {
  switch (direction) {
    case kRight:
      ++x;
      break;
    case kLeft:
      --x;
      break;
    case kDown:
      ++y;
      break;
    case kUp:
      --y;
      break;
    default:
      break;
  }
}

int16_t Clamp(int16_t value, int16_t high) {
  if (value < 1) return 1;
  if (value > high) return high;
  return value;
}

// One move of a player or a ghost: a step onto the neighbour on the side of its
// direction when that is open; against a wall it stops (direction 0). Either way it is
// then kept within the level: stepping out over an open edge leaves it on the edge cell.
void MoveActor(const Board& board, Direction& direction, int16_t& x, int16_t& y) {
  if (direction != kStill) {
    int16_t nx = x;
    int16_t ny = y;
    Step(direction, nx, ny);
    if (IsWall(board.At(nx, ny))) {
      direction = kStill;
    } else {
      x = nx;
      y = ny;
    }
  }
  x = Clamp(x, board.width);
  y = Clamp(y, board.height);
}

}  // namespace

void Moxu2::PlayTune(int tune) { m_.speaker().Play(kTunes[tune - 1]); }

Outcome Moxu2::PlayLevel() {
  if (!ShowLevelIntro()) return Outcome::kToTitle;
  EnterNames();
  for (int g = 1; g <= ghost_count_; ++g) ghost(g).active = true;
  DrawBoard();
  platform::Keyboard& keyboard = m_.keyboard();
  for (;;) {
    RunFrame();
    MoveGhosts();
    if (dots_left_ == 0 || players_left_ == 0) break;
    const platform::KeyCode key = platform::UpperCase(keyboard.Poll());
    if (!key.empty() && !HandleGameKey(key)) return Outcome::kToTitle;
  }
  return ShowEndOfGame();
}

bool Moxu2::ShowLevelIntro() {
  platform::Screen& screen = m_.screen();
  const int16_t level = current_level_;
  while (!m_.keyboard().Poll().empty()) {
  }
  current_level_ = kMenuBackdrop;
  LoadLevel();
  DrawBoard();
  current_level_ = level;
  LoadLevel();

  screen.SetColour(kLightRed);
  PrintCentered(9, " M O X U  2");
  screen.SetColour(kYellow);
  PrintCentered(11, " Now entering");
  PrintCentered(12, LevelName(level));
  screen.SetColour(kLightRed);
  PrintCentered(14, "  " + std::to_string(ghost_count_) + " ghosts");
  screen.SetColour(kWhite);
  PrintCentered(16, "  " + std::to_string(dots_left_) + " dots");

  // One character: the second half of an extended key is left for the name entry, as
  // it always was.
  ReadKeyChar();
  if (last_key_ == "\x1b") return false;
  DrawBoard();
  return true;
}

void Moxu2::EnterNames() {
  platform::Screen& screen = m_.screen();
  for (int p = 1; p <= player_count_; ++p) {
    PlayerState& player = this->player(p);
    player.score = 0;
    player.alive = true;
    // A level without a start for this player leaves it where an earlier level put it,
    // which may lie beyond this level: it starts on the nearest cell of the level.
    player.x = Clamp(player.x, board_.width);
    player.y = Clamp(player.y, board_.height);
    screen.SetColour(kYellow);
    DrawBox(12, 5, 14, 35);
    screen.SetColour(kWhite);
    screen.Locate(13, 6);
    RenderText("Player #" + std::to_string(p) + " name? ");
    screen.Locate(13, 22);
    LineEdit(player.name, 1, 10, "XNS");
  }
}

void Moxu2::RunFrame() {
  Delay(100);
  players_left_ = player_count_;
  for (int p = 1; p <= player_count_; ++p) PlayerTurn(p);
}

void Moxu2::PlayerTurn(int p) {
  PlayerState& player = this->player(p);
  const int16_t x = player.x;
  const int16_t y = player.y;
  const int16_t neighbours[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  // A teleport that a player arrived on turns live again once a player stands beside it.
  for (const auto& n : neighbours) {
    if (board_.At(x + n[0], y + n[1]) == kUsedTeleport) board_.Set(x + n[0], y + n[1], kTeleport);
  }
  DrawCell(x, y, board_.At(x, y));
  if (!player.alive) {
    --players_left_;
    return;
  }
  if (player.direction != kStill) {
    player.sprite = static_cast<int16_t>(4 * (p - 1) + static_cast<int16_t>(player.direction));
  }
  // A player that stops keeps showing the face of the way it was going.
  MoveActor(board_, player.direction, player.x, player.y);
  DrawCell(player.x, player.y, player.sprite);

  if (board_.At(player.x, player.y) == kDot) {
    board_.Set(player.x, player.y, kFloor);
    ++player.score;
    PlayTune(1);
    --dots_left_;
  }
  if (board_.At(player.x, player.y) == kBonusDot) {
    board_.Set(player.x, player.y, kFloor);
    player.score = static_cast<int16_t>(player.score + 10);
    PlayTune(2);
  }
  if (board_.At(player.x, player.y) == kTeleport) Teleport(player);

  // The ghosts have not moved yet in this frame; each one on the cell plays the tune.
  for (int g = 1; g <= ghost_count_; ++g) {
    const GhostState& ghost = this->ghost(g);
    if (ghost.active && ghost.x == player.x && ghost.y == player.y) {
      player.alive = false;
      PlayTune(3);
    }
  }
}

void Moxu2::Teleport(PlayerState& player) {
  const int16_t x = player.x;
  const int16_t y = player.y;
  // The search below ends only when another live teleport exists; without one the
  // player stays where it is and nothing is marked.
  bool another = false;
  for (int cy = 1; cy <= board_.height && !another; ++cy) {
    for (int cx = 1; cx <= board_.width && !another; ++cx) {
      another = board_.At(cx, cy) == kTeleport && !(cx == x && cy == y);
    }
  }
  if (!another) return;

  platform::Random& random = m_.random();
  int tx = 0;
  int ty = 0;
  do {
    // The product is a single, as the generator's values are.
    tx = static_cast<int>(std::floor(static_cast<float>(static_cast<double>(random.Next()) * board_.width))) + 1;
    ty = static_cast<int>(std::floor(static_cast<float>(static_cast<double>(random.Next()) * board_.height))) + 1;
  } while (board_.At(tx, ty) != kTeleport || (tx == x && ty == y));

  DrawCell(x, y, board_.At(x, y));
  player.x = static_cast<int16_t>(tx);
  player.y = static_cast<int16_t>(ty);
  DrawCell(tx, ty, player.sprite);
  // Marked, so that the player does not bounce straight back.
  board_.Set(tx, ty, kUsedTeleport);
  PlayTune(2);
}

void Moxu2::MoveGhosts() {
  platform::Random& random = m_.random();
  for (int g = 1; g <= ghost_count_; ++g) {
    GhostState& ghost = this->ghost(g);
    const int16_t x = ghost.x;
    const int16_t y = ghost.y;
    const Direction reverse = Reverse(ghost.direction);
    // Left, right, down, up: each open way but the one it came from.
    const Direction ways[4] = {kLeft, kRight, kDown, kUp};
    Direction candidates[4] = {};
    int n = 0;
    for (Direction way : ways) {
      int16_t nx = x;
      int16_t ny = y;
      Step(way, nx, ny);
      if (!IsWall(board_.At(nx, ny)) && way != reverse) candidates[n++] = way;
    }
    if (n == 0) {
      ghost.direction = reverse;
    } else {
      const int pick = static_cast<int>(std::floor(static_cast<float>(static_cast<double>(random.Next()) * n)));
      ghost.direction = candidates[pick < n ? pick : n - 1];
    }
    // Ghosts never change the board: what lies under them shows again.
    DrawCell(x, y, board_.At(x, y));
    if (!ghost.active) continue;
    MoveActor(board_, ghost.direction, ghost.x, ghost.y);
    DrawCell(ghost.x, ghost.y, ghost.type == 1 ? kGhost1Start : kGhost2Start);
    for (int q = 1; q <= player_count_; ++q) {
      PlayerState& player = this->player(q);
      if (player.alive && player.x == ghost.x && player.y == ghost.y) {
        player.alive = false;
        PlayTune(3);
      }
    }
  }
}

bool Moxu2::HandleGameKey(const platform::KeyCode& key) {
  if (key == keys::kEscape) return false;
  if (key == keys::kUp) player(1).direction = kUp;
  if (key == keys::kDown) player(1).direction = kDown;
  if (key == keys::kLeft) player(1).direction = kLeft;
  if (key == keys::kRight) player(1).direction = kRight;
  if (key == "W") player(2).direction = kUp;
  if (key == "S") player(2).direction = kDown;
  if (key == "A") player(2).direction = kLeft;
  if (key == "D") player(2).direction = kRight;
  if (key == "P") Pause();
  return true;
}

void Moxu2::Pause() {
  platform::Screen& screen = m_.screen();
  screen.FillBox(72, 92, 232, 108, kBlack);
  screen.Box(72, 92, 232, 108, kYellow);
  screen.SetColour(kLightRed);
  PrintCentered(13, "Game Paused");
  // Only P goes on; Escape too is ignored here.
  do {
    ReadKeyChar();
  } while (platform::UpperCase(last_key_) != "P");
  DrawBoard();
}

}  // namespace moxu2
