// The outliner's tree of entities from a recorded or live World.
#include "editor/panes/outliner_list.h"

#include <algorithm>
#include <utility>

#include "editor/base/l10n.h"
#include "engine/component_records.h"
#include "engine/utf8_cut.h"
#include "engine/world.h"

namespace tvu {
namespace {

// Flattens an entity hierarchy into rows without recursion: roots and children wait on a stack,
// and popping one checks that it is live, names it, filters it and queues its children one level
// deeper. Rows that are kept get a detail text that grows part by part within a fixed number of
// bytes.
std::string numbered(const char* english, uint32_t number) {
  const L10nArg argument{"number", 1, nullptr, number};
  char text[64];
  l10nFormat(text, sizeof text, l10nLookup(l10nHash(english), english), &argument, 1);
  return text;
}

// Bytes outside A to Z pass unchanged, so the bytes of a multi-byte UTF-8 character are not
// altered.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowered(c);
  return out;
}

// The name lowered holds the (lowered) filter as a plain substring.
bool nameMatches(std::string_view name, std::string_view filter) {
  if (filter.empty()) return true;
  if (filter.size() > name.size()) return false;
  for (size_t at = 0; at + filter.size() <= name.size(); ++at) {
    size_t i = 0;
    while (i < filter.size() && lowered(name[at + i]) == filter[i]) ++i;
    if (i == filter.size()) return true;
  }
  return false;
}

// One more part of a detail, cut so the whole stays inside its buffer.
void appendPart(std::string& detail, std::string_view part) {
  // Needs detail to hold at most 159 bytes, or the unsigned subtraction would wrap; cutting the
  // part to the room keeps that true. At 140 bytes there is room for 19, and after the 4-byte
  // separator 15 remain for a name.
  const size_t room = kOutlinerDetailBuffer - 1 - detail.size();
  detail.append(part.substr(0, tvUtf8FitLength(part, room)));
}

struct Builtin {
  uint32_t bit;
  const char* word;
};
constexpr Builtin kBuiltins[] = {{kTvBuiltinSprite, "sprite"}, {kTvBuiltinText, "text"},
                                 {kTvBuiltinShape, "shape"},   {kTvBuiltinBody, "body"},
                                 {kTvBuiltinCamera, "camera"}, {kTvBuiltinSound, "sound"},
                                 {kTvBuiltinMusic, "music"},   {kTvBuiltinMap, "map"}};

// Index 0 stands for no entity, and the generation must match so that an id from before its slot
// was reused is rejected.
bool isLive(const World& world, TvEntityId id) {
  return id.index != 0 && id.index < world.slots.size() && world.slots[id.index].self.index == id.index &&
         world.slots[id.index].self.generation == id.generation;
}

}  // namespace

std::string unnamedEntity(uint32_t index) { return numbered("entity {number}", index); }

std::string entityDetail(const World& world, TvEntityId id) {
  std::string detail = numbered("layer {number}", id.index < world.layers.size() ? world.layers[id.index] : 0);
  for (const Builtin& builtin : kBuiltins) {
    if (detail.size() >= kOutlinerDetailGrowsBelow) return detail;
    if (!world.entityHasBuiltinComp(id, builtin.bit)) continue;
    appendPart(detail, " \u00B7 ");
    appendPart(detail, builtin.word);
  }
  for (const auto& [key, record] : world.components) {
    if (detail.size() >= kOutlinerDetailGrowsBelow) return detail;
    if (!record.storage.has(id)) continue;
    appendPart(detail, " \u00B7 ");
    appendPart(detail, record.schema.name);
  }
  return detail;
}

void listEntities(const World& world, std::string_view filter, std::vector<OutlinerRow>& rows) {
  rows.clear();
  const std::string lowFilter = lowerAscii(filter);
  std::vector<std::pair<TvEntityId, uint32_t>> stack;
  const auto slotCount = static_cast<uint32_t>(std::min<size_t>(world.slots.size(), world.capacity));
  // Pushed from the highest slot down so that the lowest is popped first: with 4 slots the loop
  // visits 3, 2 and 1, and with none or one its body does not run.
  for (uint32_t index = slotCount; index-- > 1;) {
    const TvEntitySlot& slot = world.slots[index];
    if (slot.self.index == index && slot.parent.index == 0) stack.emplace_back(slot.self, 0);
  }
  std::vector<TvEntityId> children;
  std::vector<uint8_t> visited(slotCount, 0);  // a broken hierarchy never lists an entity twice
  while (!stack.empty() && rows.size() < kOutlinerMaxRows) {
    const auto [id, depth] = stack.back();
    stack.pop_back();
    // Dropping an id here drops its subtree too. The slotCount test also keeps the index into
    // visited in range.
    if (!isLive(world, id) || id.index >= slotCount || visited[id.index]) continue;
    visited[id.index] = 1;
    auto named = world.names.find(id);
    std::string name = named != world.names.end() ? named->second : unnamedEntity(id.index);
    if (nameMatches(name, lowFilter)) {
      rows.push_back(OutlinerRow{id, std::move(name), entityDetail(world, id), depth});
    }
    children.clear();
    // The cap also ends a sibling chain that loops. An index out of range is still added, then
    // dropped when popped.
    for (TvEntityId child = world.slots[id.index].firstChild;
         child.index != 0 && children.size() < kOutlinerMaxChildren;) {
      children.push_back(child);
      if (child.index >= world.slots.size()) break;
      child = world.slots[child.index].nextSibling;
    }
    // Reversed for the same reason as the roots: the first child has to end on top of the stack.
    for (size_t i = children.size(); i-- > 0;) stack.emplace_back(children[i], depth + 1);
  }
}

}  // namespace tvu
