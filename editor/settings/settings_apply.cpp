// The compare-and-set of every edit kind: an edit applies only when the
// setting still holds the value it expects, and then changes that one setting.
#include <algorithm>
#include <cmath>

#include "editor/settings/project_settings_doc.h"
#include "editor/settings/settings_doc_rules.h"

namespace tvu::settings {
namespace {

// A null from textField refuses the edit before anything is compared, so a field that has no text
// here can't be written through it.
bool applyText(ProjectSettingsDoc& doc, const Op& op) {
  std::string* value = doc.textField(op.field);
  if (value == nullptr || *value != op.before) return false;
  *value = op.after;
  return true;
}

bool applySize(ProjectSettingsDoc& doc, const Op& op) {
  // Both sides must match, even when the edit alters one of them: an edit made at 640 by 360 is
  // refused once the height has become 480.
  if (op.field != Field::sceneSize || doc.width != op.beforeWidth || doc.height != op.beforeHeight) return false;
  doc.width = op.afterWidth;
  doc.height = op.afterHeight;
  return true;
}

// The pointer stays null for a field that is no flag and for an effect index of kEffectCount or
// more, so one test below refuses both. op.index is read for effectOn alone.
bool applyFlag(ProjectSettingsDoc& doc, const Op& op) {
  bool* flag = nullptr;
  if (op.field == Field::effectsOn) {
    flag = &doc.effectsOn;
  } else if (op.field == Field::effectOn && op.index < kEffectCount) {
    flag = &doc.effects[op.index].on;
  }
  if (flag == nullptr || *flag != op.beforeFlag) return false;
  *flag = op.afterFlag;
  return true;
}

bool applyAmount(ProjectSettingsDoc& doc, const Op& op) {
  if (op.field != Field::effectIntensity || op.index >= kEffectCount) return false;
  // A NaN or infinity would reach the file as a number no reader takes back.
  if (!std::isfinite(op.afterAmount)) return false;
  double& intensity = doc.effects[op.index].intensity;
  // The comparison is exact, with no tolerance: setAmount copies the stored double into
  // beforeAmount, so an unchanged setting matches bit for bit.
  if (intensity != op.beforeAmount) return false;
  intensity = op.afterAmount;
  return true;
}

// Finds the link by op.key alone. op.index plays no part, so a link that has moved since the edit
// was made is still the one removed.
template <typename Link>
bool removeLink(std::vector<Link>& links, const Op& op) {
  const auto found = std::find_if(links.begin(), links.end(), [&](const Link& link) { return link.id == op.key; });
  if (found == links.end()) return false;
  links.erase(found);
  return true;
}

// The link's object, when `text` is one.
bool linkObject(const std::string& text, sound::Json* out) {
  return !text.empty() && sound::parseJson(text.data(), text.size(), *out) && out->type == JsonType::Object;
}

// An index past the end appends: index 5 in a list of 3 links inserts at 3. The edit therefore
// still applies when the list has become shorter since it was made.
template <typename Link>
void insertAt(std::vector<Link>& links, uint8_t index, Link link) {
  const size_t at = std::min<size_t>(index, links.size());
  links.insert(links.begin() + static_cast<std::ptrdiff_t>(at), std::move(link));
}

bool insertPack(ProjectSettingsDoc& doc, const Op& op) {
  sound::Json entry;
  // Refusing an id already in the list is this edit's compare step: an insertion expects the pack
  // to be absent, so applying it twice fails the second time.
  if (doc.packIndex(op.key) != kNoLink || !linkObject(op.after, &entry)) return false;
  insertAt(doc.packs, op.index, packLink(std::move(entry)));
  return true;
}

bool insertMechanic(ProjectSettingsDoc& doc, const Op& op) {
  sound::Json entry;
  if (doc.mechanicIndex(op.key) != kNoLink || !linkObject(op.after, &entry)) return false;
  // The file names a mechanic by its entry's id; an entry under another id would
  // leave the edit's key pointing at nothing.
  const sound::Json* id = entry.get("id");
  if (id == nullptr || id->type != JsonType::String || id->text != op.key) return false;
  insertAt(doc.mechanics, op.index, mechanicLink(std::move(entry)));
  return true;
}

// The path a kept-value edit names: a non-empty array of non-empty names.
bool keptPath(const std::string& key, std::vector<std::string>* path) {
  // The key holds JSON text, such as ["a","b"] for member b inside member a. On failure path may
  // already hold some names, so callers must drop it.
  sound::Json names;
  if (key.empty() || !sound::parseJson(key.data(), key.size(), names) || names.type != JsonType::Array ||
      names.elements.empty()) {
    return false;
  }
  for (const sound::Json& name : names.elements) {
    if (name.type != JsonType::String || name.text.empty()) return false;
    path->push_back(name.text);
  }
  return true;
}

// Empty text succeeds and leaves out untouched, since in a kept-value edit it stands for "no such
// member". Callers must test the text itself to tell that from a parsed value.
bool parsedOrEmpty(const std::string& text, sound::Json* out) {
  if (text.empty()) return true;
  if (!sound::parseJson(text.data(), text.size(), *out)) return false;
  dropSourceText(*out);
  return true;
}

sound::Json* memberOf(sound::Json& object, std::string_view key) {
  for (sound::JsonMember& member : object.members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// Each check, including parsing the new value, comes before the first write, so a refused edit
// leaves keptJson as it was.
bool applyKept(ProjectSettingsDoc& doc, const Op& op) {
  if (op.field != Field::keptJson) return false;
  std::vector<std::string> path;
  // Only the first name is held against the modelled keys, as those are top-level: ["title"] is
  // refused, but ["a","title"] may be edited.
  if (!keptPath(op.key, &path) || isModelledKey(path.front())) return false;
  if (doc.keptJson.type != JsonType::Object) return false;
  sound::Json before;
  sound::Json after;
  if (!parsedOrEmpty(op.before, &before) || !parsedOrEmpty(op.after, &after)) return false;
  // Nothing on the way is created: an edit made against other settings does not apply.
  sound::Json* parent = &doc.keptJson;
  // Stops one short of the last name: for ["a","b","c"] parent ends at b, and c is looked up
  // below. A path of one name skips the loop and edits keptJson itself.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    parent = memberOf(*parent, path[i]);
    if (parent == nullptr || parent->type != JsonType::Object) return false;
  }
  const sound::Json* current = parent->get(path.back());
  // An empty before demands that the member is absent; otherwise it must exist and hold the same
  // value. The comparison is of values, not text, so a before of 1.0 matches a stored 1.
  if (op.before.empty() ? current != nullptr : (current == nullptr || !sameJson(*current, before))) return false;
  if (op.after.empty()) {
    jsonRemove(*parent, path.back());
  } else {
    jsonField(*parent, path.back()) = std::move(after);
  }
  return true;
}

// Kinds that carry their own target list still have their field checked, so an edit whose kind and
// field disagree is refused. An unknown kind is refused too.
bool applyKind(ProjectSettingsDoc& doc, const Op& op) {
  switch (op.kind) {
    case OpKind::text: return applyText(doc, op);
    case OpKind::size: return applySize(doc, op);
    case OpKind::flag: return applyFlag(doc, op);
    case OpKind::amount: return applyAmount(doc, op);
    case OpKind::removePack: return op.field == Field::packs && removeLink(doc.packs, op);
    case OpKind::insertPack: return op.field == Field::packs && insertPack(doc, op);
    case OpKind::removeMechanic: return op.field == Field::mechanics && removeLink(doc.mechanics, op);
    case OpKind::insertMechanic: return op.field == Field::mechanics && insertMechanic(doc, op);
    case OpKind::json: return applyKept(doc, op);
    default: return false;
  }
}

}  // namespace

bool sameJson(const sound::Json& a, const sound::Json& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case JsonType::Boolean: return a.boolean == b.boolean;
    case JsonType::Number: return a.number == b.number;
    case JsonType::String: return a.text == b.text;
    case JsonType::Array:
      // The four-iterator form of std::equal also gives false for arrays of different lengths.
      return std::equal(a.elements.begin(), a.elements.end(), b.elements.begin(), b.elements.end(), sameJson);
    case JsonType::Object:
      // The loop below only looks for a's members in b, so the counts must agree first; without
      // this {"a":1} would equal {"a":1,"b":2}.
      if (a.members.size() != b.members.size()) return false;
      for (const sound::JsonMember& member : a.members) {
        const sound::Json* other = b.get(member.key);
        if (other == nullptr || !sameJson(member.value, *other)) return false;
      }
      return true;
    default: return true;
  }
}

// A refused edit leaves generation alone. A successful one bumps it once, even when its new value
// equals the old.
bool ProjectSettingsDoc::apply(const Op& op) {
  if (!applyKind(*this, op)) return false;
  bumpGeneration(generation);
  return true;
}

}  // namespace tvu::settings
