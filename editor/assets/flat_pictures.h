// What the flat drawer's files share: one cell's canvas and names, and the
// per-kind pictures.
#pragma once

#include <string>

#include "editor/assets/art_role.h"
#include "editor/assets/flat_shapes.h"

namespace tvu {
namespace art {

struct FlatCell {
  Canvas canvas;
  const std::string& ownName;     // the role's name
  const std::string& name;        // its house entry's name, else its own
  const std::string& spriteName;  // "" past the names
  int sprite;
  int frame;
  bool autotile;
};

void drawFlatCharacter(const FlatCell& cell);
void drawFlatFoe(const FlatCell& cell);
void drawFlatItem(const FlatCell& cell);
void drawFlatTileset(const FlatCell& cell);
void drawFlatTile(const FlatCell& cell);
void drawFlatBrick(const FlatCell& cell);
void drawFlatPaddle(const FlatCell& cell);
void drawFlatBig(const FlatCell& cell);
void drawFlatUi(const FlatCell& cell);
void drawFlatFx(const FlatCell& cell);

}  // namespace art
}  // namespace tvu
