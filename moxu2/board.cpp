// Loading a level into the board, and drawing the board.
#include "moxu2/moxu2.h"
#include "moxu2/tables.h"

namespace moxu2 {

// Gives the board w by h cells plus a ring one cell wide all round, so the playing area runs from
// 1 to w and 1 to h. A 32 x 20 map takes 34 * 22 = 748 cells. Whatever the board held before is
// replaced by floor.
void Board::Reset(int16_t w, int16_t h) {
  width = w;
  height = h;
  cells.assign(static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2), kFloor);
}

// Cells lie row by row, the ring included: with a width of 32, cell (1, 1) is at 1 * 34 + 1 = 35.
// Places beyond the ring read as floor, so callers may look past the edge.
int16_t Board::At(int x, int y) const {
  if (x < 0 || y < 0 || x > width + 1 || y > height + 1) return kFloor;
  return cells[static_cast<size_t>(y) * static_cast<size_t>(width + 2) + static_cast<size_t>(x)];
}

void Board::Set(int x, int y, int16_t code) {
  if (x < 0 || y < 0 || x > width + 1 || y > height + 1) return;
  cells[static_cast<size_t>(y) * static_cast<size_t>(width + 2) + static_cast<size_t>(x)] = code;
}

void Moxu2::LoadLevel() {
  ghost_count_ = 0;
  dots_left_ = 0;
  LevelMap map;
  const bool from_grid = current_level_ == kYourLevel;
  switch (current_level_) {
    case kMainLevel:
      map = MapA();
      break;
    case kBonusLevel:
      map = MapB();
      break;
    case kMenuBackdrop:
      map = MapC();
      break;
    case kTitleBackdrop:
      map = MapD();
      break;
    case kYourLevel:
      map.width = kGridWidth;
      map.height = kGridHeight;
      break;
    default:
      platform::Fail(platform::ErrorCode::kIllegalFunctionCall);
  }
  board_.Reset(map.width, map.height);

  for (int y = 1; y <= map.height; ++y) {
    for (int x = 1; x <= map.width; ++x) {
      // The grid counts from 1 and is indexed column first; the map text counts from 0, row first.
      const int16_t code = from_grid ? edit_grid_[static_cast<size_t>(x)][static_cast<size_t>(y)]
                                     : MapCharCode(map.rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
      board_.Set(x, y, code);
      if (code >= 1 && code <= 4) {
        PlayerState& p = players_[0];
        p.sprite = code;
        // Player 1's codes 1 to 4 are the direction itself; player 2's need 4 taken off, so 8
        // gives direction 4. With several starts the last one scanned counts, and a map without
        // any leaves the player's old place.
        p.direction = static_cast<Direction>(code);
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
        board_.Set(x, y, kFloor);
      } else if (code >= 5 && code <= 8) {
        PlayerState& p = players_[1];
        p.sprite = code;
        p.direction = static_cast<Direction>(code - 4);
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
        board_.Set(x, y, kFloor);
      } else if (code == kGhost1Start || code == kGhost2Start) {
        ++ghost_count_;
        if (ghost_count_ == kMaxGhosts + 1) {
          // Only twenty ghosts fit: any later ghost start is dropped.
          ghost_count_ = kMaxGhosts;
        } else {
          GhostState& g = ghosts_[static_cast<size_t>(ghost_count_ - 1)];
          g.x = static_cast<int16_t>(x);
          g.y = static_cast<int16_t>(y);
          g.type = code == kGhost1Start ? 1 : 2;
        }
        // A dropped ghost start is cleared to floor as well.
        board_.Set(x, y, kFloor);
      } else if (code == kDot) {
        ++dots_left_;
      }
    }
  }
}

void Moxu2::DrawBoard() {
  // Column by column; the ring and the rest of the screen are left as they are.
  for (int x = 1; x <= board_.width; ++x) {
    for (int y = 1; y <= board_.height; ++y) DrawCell(x, y, board_.At(x, y));
  }
}

}  // namespace moxu2
