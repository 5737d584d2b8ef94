// The edits the document makes against its current values, and their inverses.
#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/settings/project_settings_doc.h"

namespace tvu::settings {
namespace {

// Limits the position before narrowing it, so that a large one can't wrap round to a place near
// the front of the list.
uint8_t position(size_t at) { return static_cast<uint8_t>(std::min<size_t>(at, kMaxLinkPosition)); }

// Stores the link's position and entry text so that inverse() can put it back where it was. An
// unknown id still yields an edit, with index 0 and an empty before, which apply then refuses
// because no link has that key.
template <typename Link>
Op removal(const std::vector<Link>& links, uint32_t at, OpKind kind, Field field, std::string_view id) {
  Op op;
  op.kind = kind;
  op.field = field;
  op.key = id;
  if (at != kNoLink) {
    op.index = position(at);
    op.before = sound::jsonWrite(links[at].json);
  }
  return op;
}

// The position is the current link count, which places the new link at the end.
Op insertion(size_t count, OpKind kind, Field field, std::string_view id, std::string_view linkJson) {
  Op op;
  op.kind = kind;
  op.field = field;
  op.key = id;
  op.index = position(count);
  op.after = linkJson;
  return op;
}

}  // namespace

Op ProjectSettingsDoc::setText(Field field, std::string_view value) const {
  Op op;
  op.kind = OpKind::text;
  op.field = field;
  if (const std::string* current = textField(field)) op.before = *current;
  op.after = value;
  return op;
}

// Takes the new size as given: the limits of clampSceneSize are not applied here, so a caller that
// wants them must clamp first.
Op ProjectSettingsDoc::setSize(int32_t newWidth, int32_t newHeight) const {
  Op op;
  op.kind = OpKind::size;
  op.field = Field::sceneSize;
  op.beforeWidth = width;
  op.beforeHeight = height;
  op.afterWidth = newWidth;
  op.afterHeight = newHeight;
  return op;
}

Op ProjectSettingsDoc::setFlag(Field field, uint32_t index, bool on) const {
  Op op;
  op.kind = OpKind::flag;
  op.field = field;
  if (field == Field::effectOn) {
    // Capped rather than just cast: 256 would wrap to 0 and switch the first effect, while 255 is
    // past kEffectCount and makes apply refuse the edit.
    op.index = static_cast<uint8_t>(std::min<uint32_t>(index, UINT8_MAX));
    op.beforeFlag = index < kEffectCount && effects[index].on;
  } else {
    op.beforeFlag = effectsOn;
  }
  op.afterFlag = on;
  return op;
}

Op ProjectSettingsDoc::setAmount(uint32_t index, double value) const {
  Op op;
  op.kind = OpKind::amount;
  op.field = Field::effectIntensity;
  op.index = static_cast<uint8_t>(std::min<uint32_t>(index, UINT8_MAX));
  // The index is tested before the array is read. For an index out of range the 0 is only a
  // filler, as apply refuses such an edit.
  op.beforeAmount = index < kEffectCount ? effects[index].intensity : 0;
  // A value that is no number asks for no change rather than for a NaN in the file.
  op.afterAmount = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : op.beforeAmount;
  return op;
}

Op ProjectSettingsDoc::removePack(std::string_view id) const {
  return removal(packs, packIndex(id), OpKind::removePack, Field::packs, id);
}

// linkJson is not checked here; apply refuses it when it doesn't parse to an object.
Op ProjectSettingsDoc::insertPack(std::string_view id, std::string_view linkJson) const {
  return insertion(packs.size(), OpKind::insertPack, Field::packs, id, linkJson);
}

Op ProjectSettingsDoc::removeMechanic(std::string_view id) const {
  return removal(mechanics, mechanicIndex(id), OpKind::removeMechanic, Field::mechanics, id);
}

Op ProjectSettingsDoc::insertMechanic(std::string_view id, std::string_view linkJson) const {
  return insertion(mechanics.size(), OpKind::insertMechanic, Field::mechanics, id, linkJson);
}

// The path travels in op.key as a JSON array, the form keptPath reads back. A member that doesn't
// exist leaves before empty, which apply takes as "must be absent".
Op ProjectSettingsDoc::setJson(const std::vector<std::string>& path, std::string_view valueJson) const {
  sound::Json names;
  names.type = JsonType::Array;
  for (const std::string& name : path) names.elements.push_back(jsonString(name));
  Op op;
  op.kind = OpKind::json;
  op.field = Field::keptJson;
  op.key = sound::jsonWrite(names);
  if (const sound::Json* current = kept(path)) op.before = sound::jsonWrite(*current);
  op.after = valueJson;
  return op;
}

// The key, field and index stay as they are; only the old and new values trade places, or a
// removal becomes an insertion and the reverse. Applied straight after the edit it undoes it.
Op Op::inverse() const {
  Op op = *this;
  switch (kind) {
    case OpKind::text:
    case OpKind::json: std::swap(op.before, op.after); break;
    case OpKind::size:
      std::swap(op.beforeWidth, op.afterWidth);
      std::swap(op.beforeHeight, op.afterHeight);
      break;
    case OpKind::flag: std::swap(op.beforeFlag, op.afterFlag); break;
    case OpKind::amount: std::swap(op.beforeAmount, op.afterAmount); break;
    case OpKind::removePack:
    case OpKind::removeMechanic:
      op.kind = kind == OpKind::removePack ? OpKind::insertPack : OpKind::insertMechanic;
      // The entry saved by the removal becomes the text to insert, and the kept index returns the
      // link to its old position.
      op.after = std::move(op.before);
      op.before.clear();
      break;
    case OpKind::insertPack:
    case OpKind::insertMechanic:
      op.kind = kind == OpKind::insertPack ? OpKind::removePack : OpKind::removeMechanic;
      op.before = std::move(op.after);
      op.after.clear();
      break;
    default: break;
  }
  return op;
}

}  // namespace tvu::settings
