// Whether a sprite's ".meta.json" goes into an export: only a well-formed
// sidecar that holds animations, which the player needs.
#include <cmath>
#include <limits>

#include "editor/export/export_forms.h"
#include "editor/export/scoped_arena.h"

namespace tvu::exporter {
namespace {

bool isWhole(const JsonValue* v) {
  return v != nullptr && v->type == JsonType::Number && v->number > -kWholeLimit && v->number < kWholeLimit &&
         v->number == std::trunc(v->number);
}

// An explicit null counts the same as a missing member.
bool absentOr(const JsonValue* v, JsonType type) {
  return v == nullptr || v->type == JsonType::Null || v->type == type;
}

bool absentOrWhole(const JsonValue* v) { return v == nullptr || v->type == JsonType::Null || isWhole(v); }

// Name and pixels are required, the other three optional. Rows need only be strings; their lengths
// and characters are not checked, and an empty pixel list passes.
bool validLayer(const JsonValue& layer) {
  if (layer.type != JsonType::Object || !isString(layer.get("name"))) return false;
  const JsonValue* pixels = layer.get("pixels");
  if (pixels == nullptr || pixels->type != JsonType::Array) return false;
  for (const JsonValue* row = pixels->first; row != nullptr; row = row->next) {
    if (row->type != JsonType::String) return false;
  }
  return absentOr(layer.get("visible"), JsonType::Boolean) && absentOr(layer.get("locked"), JsonType::Boolean) &&
         absentOr(layer.get("opacity"), JsonType::Number);
}

// Name, whole fps and a tiles array are all required here; null does not stand in for any of them.
// The array may be empty, but one fractional tile number fails the animation.
bool validAnimation(const JsonValue& animation) {
  if (animation.type != JsonType::Object || !isString(animation.get("name")) || !isWhole(animation.get("fps"))) {
    return false;
  }
  const JsonValue* tiles = animation.get("tiles");
  if (tiles == nullptr || tiles->type != JsonType::Array) return false;
  for (const JsonValue* tile = tiles->first; tile != nullptr; tile = tile->next) {
    if (!isWhole(tile)) return false;
  }
  return true;
}

}  // namespace

// Checks the whole sidecar, not just its animations: one wrongly typed editor field, such as a
// numeric palette, keeps it out even when the animations are sound.
bool metaKeepsAnimations(const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr || length == 0 || length > std::numeric_limits<uint32_t>::max()) return false;
  // Owns the parsed tree, so every return below frees it. No pointer into the tree may leave this
  // function.
  ScopedArena scoped;
  const JsonValue* root =
      jsonParse(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length), &scoped.arena);
  if (root == nullptr || root->type != JsonType::Object) return false;
  if (!absentOrWhole(root->get("gridSize")) || !absentOrWhole(root->get("gridSubdivisions"))) return false;
  if (!absentOr(root->get("gridEnabled"), JsonType::Boolean)) return false;
  for (const char* key : {"palette", "gridColor", "editorMode"}) {
    if (!absentOr(root->get(key), JsonType::String)) return false;
  }
  const JsonValue* layers = root->get("layers");
  if (!absentOr(layers, JsonType::Array)) return false;
  // The type is tested again because the check above also lets null through, which has no layers
  // to walk.
  if (layers != nullptr && layers->type == JsonType::Array) {
    for (const JsonValue* layer = layers->first; layer != nullptr; layer = layer->next) {
      if (!validLayer(*layer)) return false;
    }
  }
  const JsonValue* animation = root->get("animation");
  if (!absentOr(animation, JsonType::Object)) return false;
  // The single "animation" object is optional, but when present it must have a whole fps.
  if (animation != nullptr && animation->type == JsonType::Object && !isWhole(animation->get("fps"))) return false;
  const JsonValue* animations = root->get("animations");
  // Unlike the fields above, this one must be present and hold at least one entry, as animations
  // are the only reason to export the file.
  if (animations == nullptr || animations->type != JsonType::Array || animations->first == nullptr) return false;
  for (const JsonValue* entry = animations->first; entry != nullptr; entry = entry->next) {
    if (!validAnimation(*entry)) return false;
  }
  return true;
}

}  // namespace tvu::exporter
