// Generated characters and foes: a mirrored half-template filled with random
// pixels and ramps, animated by moving the grid, re-rolled until it stands out
// from the backdrop.
#include <cstring>

#include "editor/assets/art_draw.h"
#include "editor/assets/generated_parts.h"

namespace tvu {
namespace art {

namespace {

// Generates figures from a seed. For each sprite, drawFigure runs attempt several times; an
// attempt fills a mirrored grid from a template, moves it for each frame with moveGrid, colours it
// with paintGrid and scores it with legibleShare. The best attempt is copied to the sheet, and
// drawGeneratedFigures rescales when cells are not 16 by 16. The random draws come from one
// sequence, so adding, removing or reordering one changes the results of those after it.
constexpr int kFigure = 16;
constexpr int kHalf = 8;
constexpr int kAttempts = 8;
// Added to the seed once per attempt, so attempt 2 runs with the seed plus 81006; unsigned
// arithmetic wraps on overflow.
constexpr uint32_t kAttemptStride = 40503;
constexpr int kGoodEnough = 79;  // a score above this ends the attempts

// A row holds the left half only. B is a filled cell, E an eye, o and ~ are filled on a coin flip,
// and a dot stays empty. The classes string has one letter per row to choose its ramp. Lengths are
// not checked, so a template needs 16 rows of 8 letters and 16 classes.
struct Template {
  const char* rows[kFigure];
  const char* classes;
};

constexpr Template kShip = {{"........", ".......B", "......~B", "......BB", ".....oBB", ".....~EB", ".....BBB", "....o~BB",
                             "...oo~BB", "..oo~BBB", ".o~~BBBB", ".o~BBBBB", "..o~BoBB", "...o.oBB", "......o.", "........"},
                            "AAAAACCAAAAAACCC"};
constexpr Template kCharacterTemplate = {{"........", "........", "....oooo", "...oBBBB", "...~BBBB", "..o~BBBB", "..~BBEBB",
                                          "..~BBBBB", "...~BBBB", "....oBBB", "..o~BBBB", ".oo~BBBB", "..o~BBBB",
                                          "....BBo.", "....BB..", "........"},
                                         "CCCCSSSSSSAAACCC"};
constexpr Template kBat = {{"........", "........", "........", "........", "........", ".o....oo", ".oo..oBB", ".o~o.oBB",
                            "..o~~BBB", "..o~BEBB", "...o~BBB", "....oBBB", ".....oBB", ".....o.o", "........", "........"},
                           "AAAAACCCAAAAAAAA"};
constexpr Template kSlime = {{"........", "........", "........", "........", "........", "....oooo", "...oBBBB", "..o~BBBB",
                              "..~BBBBB", "..~BBEBB", ".o~BBBBB", ".~BBBBBB", ".~BBBBBB", "..~BBBBB", "..oo~o~o", "........"},
                             "AAAAAAAAAAAACCCC"};

constexpr uint8_t kSkinRamps[4] = {8, 9, 7, 10};
// Indexed with a mask of 7, so the table must keep eight entries, as kSkinRamps must keep four for
// its mask of 3.
constexpr uint8_t kCharacterRamps[8] = {0, 1, 2, 3, 5, 6, 7, 4};
constexpr uint8_t kFoeRamps[8] = {0, 1, 2, 5, 6, 4, 3, 9};

struct Cell {
  bool on = false;
  bool eye = false;
  uint8_t ramp = 0;
};
using Grid = Cell[kFigure][kFigure];

// Only a foe with an unlisted name uses up a random draw here. The reference must point at the
// constants themselves, because attempt recognises the ship by address.
const Template& pickTemplate(const Role& role, const std::string& name, Rng& rng) {
  if (role.kind == kCharacter) return name == "ship" ? kShip : kCharacterTemplate;
  if (name == "bat") return kBat;
  if (name == "slime" || name == "ghost") return kSlime;
  return rng.coinFlip() ? kSlime : kBat;
}

// Arrays cannot be assigned, and Cell is plain data, so the bytes are copied.
void copyGrid(const Grid& from, Grid& to) { std::memcpy(&to, &from, sizeof(Grid)); }

// Frame i of the grid: walkers step and hop, everything else bobs on odd frames.
void moveGrid(const Grid& drawn, bool walking, int frame, Grid& out) {
  copyGrid(drawn, out);
  const Cell empty{};
  if (!walking) {
    if (frame % 2 == 1) {
      // Row r takes row r + 1, which lifts the figure by one; the old top row is lost and the
      // bottom row becomes empty.
      for (int r = 0; r < kFigure; ++r) {
        for (int c = 0; c < kFigure; ++c) out[r][c] = r + 1 < kFigure ? drawn[r + 1][c] : empty;
      }
    }
    return;
  }
  switch (frame % 4) {
    case 1:
      // Moves the left half of the two leg rows one column left. Going upward through the columns
      // reads each neighbour before it is overwritten; column 7 takes its value from column 8.
      for (int r : {13, 14}) {
        for (int c = 0; c < kHalf; ++c) out[r][c] = out[r][c + 1];
      }
      // Clearing the right half of the lowest leg row makes that foot look raised.
      for (int c = kHalf; c < kFigure; ++c) out[14][c] = empty;
      break;
    case 2:
      for (int r : {13, 14}) {
        // The mirror of frame 1, so the columns run downward; upward, one value would be smeared
        // across the half.
        for (int c = kFigure - 1; c >= kHalf; --c) out[r][c] = out[r][c - 1];
      }
      for (int c = 0; c < kHalf; ++c) out[14][c] = empty;
      break;
    case 3:
      for (int r = 0; r < kFigure; ++r) {
        for (int c = 0; c < kFigure; ++c) out[r][c] = r + 1 < kFigure ? drawn[r + 1][c] : empty;
      }
      // After the lift the legs sit in rows 12 and 13, and clearing row 13 shortens them for the
      // hop.
      for (int c = 0; c < kFigure; ++c) out[13][c] = out[14][c] = empty;
      break;
    default: break;
  }
}

// Positions outside the grid count as empty, so callers can ask about neighbours of border cells.
bool onAt(const Grid& g, int r, int c) { return r >= 0 && c >= 0 && r < kFigure && c < kFigure && g[r][c].on; }

void paintGrid(const Grid& g, Indexed* frame) {
  frame->reset(kFigure, kFigure, kTransparent);
  for (int r = 0; r < kFigure; ++r) {
    for (int c = 0; c < kFigure; ++c) {
      const Cell& cell = g[r][c];
      if (cell.on) {
        if (cell.eye) {
          frame->set(c, r, kEyeRole);
        } else {
          // Light falls from the upper left: a cell with nothing above it or to its left takes the
          // light shade, the others the mid shade.
          const bool lit = c == 0 || r == 0 || !onAt(g, r, c - 1) || !onAt(g, r - 1, c);
          frame->set(c, r, lit ? ramp(cell.ramp).light : ramp(cell.ramp).mid);
        }
        continue;
      }
      // An empty cell beside a filled one becomes outline, in the dark shade of the first filled
      // neighbour in this order. Diagonal neighbours do not count.
      constexpr int kAround[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};  // up, left, down, right
      for (const auto& d : kAround) {
        if (onAt(g, r + d[0], c + d[1])) {
          frame->set(c, r, ramp(g[r + d[0]][c + d[1]].ramp).dark);
          break;
        }
      }
    }
  }
}

// One attempt's frames and its score: the least legible frame.
int attempt(const Role& role, const RoleTable& table, uint32_t seed, int sprite, std::vector<Indexed>* frames) {
  const std::string name = generatedName(role);
  Rng rng = artRng(seed, role.role.c_str(), static_cast<uint32_t>(sprite));
  const Template& shape = pickTemplate(role, name, rng);
  const bool character = role.kind == kCharacter;
  const uint8_t* ramps = character ? kCharacterRamps : kFoeRamps;
  uint8_t skin = 0, accent = 0;
  if (character) {
    skin = kSkinRamps[rng.next() & 3];
    accent = kCharacterRamps[rng.next() & 7];
  } else {
    accent = kFoeRamps[rng.next() & 7];
    skin = accent;
  }
  // Redraws until the clothes differ from the accent, which can end because the eight entries of
  // either table are distinct.
  uint8_t clothes = ramps[rng.next() & 7];
  while (clothes == accent) clothes = ramps[rng.next() & 7];
  // Comes after the clothes are settled, so a ship's two ramps may turn out the same.
  if (&shape == &kShip) skin = accent = kCharacterRamps[rng.next() & 7];

  Grid drawn;
  for (int r = 0; r < kFigure; ++r) {
    const char cls = shape.classes[r];
    const uint8_t rowRamp = cls == 'S' ? skin : cls == 'A' ? accent : clothes;
    for (int c = 0; c < kHalf; ++c) {
      const char letter = shape.rows[r][c];
      Cell cell;
      // Only o and ~ reach the coin flip, so editing a template's letters also shifts the draws
      // for later cells.
      cell.on = letter == 'B' || letter == 'E' || ((letter == 'o' || letter == '~') && rng.coinFlip());
      cell.eye = letter == 'E';
      cell.ramp = rowRamp;
      drawn[r][c] = cell;
      // Column 0 is copied to 15 and column 7 to 8, which makes the figure symmetrical before it
      // is moved.
      drawn[r][kFigure - 1 - c] = cell;
    }
  }
  const bool walking = character && &shape != &kShip;
  frames->assign(static_cast<size_t>(role.frames > 0 ? role.frames : 0), Indexed{});
  int score = 100;
  for (int i = 0; i < role.frames; ++i) {
    Grid moved;
    moveGrid(drawn, walking, i, moved);
    Indexed& frame = (*frames)[static_cast<size_t>(i)];
    paintGrid(moved, &frame);
    const int share = legibleShare(frame, 0, 0, kFigure, kFigure, table, role.backdrop);
    if (share < score) score = share;
  }
  return score;
}

}  // namespace

void drawFigure(const Role& role, const RoleTable& table, uint32_t seed, int sprite, Indexed* out) {
  std::vector<Indexed> kept, trial;
  int best = -1;
  for (int a = 0; a < kAttempts; ++a) {
    const int score = attempt(role, table, seed + kAttemptStride * static_cast<uint32_t>(a), sprite, &trial);
    // The first attempt is always kept, so there is something to copy even at score 0; a tie keeps
    // the earlier one. After the swap, trial holds old frames, which the next attempt replaces.
    if (a == 0 || score > best) {
      best = score;
      kept.swap(trial);
    }
    if (best > kGoodEnough) break;
  }
  for (int f = 0; f < role.frames; ++f) {
    int cx = 0, cy = 0;
    role.cell(sprite, f, &cx, &cy);
    const Indexed& frame = kept[static_cast<size_t>(f)];
    for (int y = 0; y < kFigure; ++y) {
      for (int x = 0; x < kFigure; ++x) {
        const uint8_t v = frame.at(x, y);
        const int px = cx + x, py = cy + y;
        if (v < kPaletteRoles && px < out->w && py < out->h) out->set(px, py, v);
      }
    }
  }
}

void drawGeneratedFigures(const Role& role, const RoleTable& table, uint32_t seed, Indexed* out) {
  if (role.w == kFigure && role.h == kFigure) {
    for (int s = 0; s < role.sprites; ++s) drawFigure(role, table, seed, s, out);
    return;
  }
  // Other cell sizes sample a 16×16 drawing of the same figures, nearest pixel.
  Role small = role;
  // Resizing the copy makes its sheet size and cell positions those of a 16 by 16 layout, while
  // the role keeps its own for the output.
  small.w = kFigure;
  small.h = kFigure;
  Indexed sheet;
  sheet.reset(small.sheetW(), small.sheetH(), kTransparent);
  for (int s = 0; s < small.sprites; ++s) drawFigure(small, table, seed, s, &sheet);
  for (int s = 0; s < role.sprites; ++s) {
    for (int f = 0; f < role.frames; ++f) {
      int tx = 0, ty = 0, sx = 0, sy = 0;
      role.cell(s, f, &tx, &ty);
      small.cell(s, f, &sx, &sy);
      for (int y = 0; y < role.h; ++y) {
        for (int x = 0; x < role.w; ++x) {
          if (tx + x >= out->w || ty + y >= out->h) continue;
          // In a 24-pixel cell, columns 0 and 1 read source column 0 and column 23 reads 15, so
          // the index stays within the figure. Transparent pixels are copied too.
          out->set(tx + x, ty + y, sheet.at(sx + x * kFigure / role.w, sy + y * kFigure / role.h));
        }
      }
    }
  }
}

}  // namespace art
}  // namespace tvu
