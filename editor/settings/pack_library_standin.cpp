// A stand-in for the pack library until the content library fills it from the
// installed packs and the catalogue: the packs are those a caller puts in.
#include "editor/settings/pack_library.h"

namespace tvu::packs {

Library& library() {
  static Library shared;
  return shared;
}

const Pack* find(std::string_view id) {
  for (const Pack& pack : library().packs) {
    if (pack.id == id) return &pack;
  }
  return nullptr;
}

}  // namespace tvu::packs
