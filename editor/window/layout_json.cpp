// The Layout's JSON text: compact writing with keys in alphabetical order, and
// all-or-nothing reading that checks every limit before it replaces the tree.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/window/layout.h"
#include "editor/window/pane_kinds.h"
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/base/json_writers.h"

namespace tvu {
namespace {

// Ids, indexes and the version are whole numbers: written as integers, since
// six significant digits would merge ids of a million and more.
void jsonWhole(Array<char>& out, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", value);
  jsonRaw(out, text);
}

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value; }

const JsonValue* member(const JsonValue* object, const char* key) { return object->get(key); }

// A whole number within [low, high], or false.
bool readWhole(const JsonValue* value, double low, double high, uint32_t& out) {
  // isWhole stands before the range test, so NaN and infinities never reach the cast. A fraction
  // such as 2.5, a string or a missing key is refused, not rounded.
  if (!value || value->type != JsonType::Number || !isWhole(value->number) || value->number < low ||
      value->number > high)
    return false;
  out = static_cast<uint32_t>(value->number);
  return true;
}

// A number at or above 1 truncated to a whole id; 0 for anything else.
uint32_t readId(const JsonValue* value) {
  // More lenient than readWhole: 3.7 gives 3, while 0.5, NaN and a string give 0. For 0
  // decodeValue falls back to a default instead of refusing the text.
  if (!value || value->type != JsonType::Number || !(value->number >= 1) || value->number > kPaneIdMax) return 0;
  return static_cast<uint32_t>(value->number);
}

// Builds nodes from the JSON tree by recursion: node() picks split() or pane(), and split() calls
// node() for its two children. A null result refuses the text, and by then each level has freed
// what it had built, so the caller has nothing to release. ids and paneCount run across the whole
// tree, so one Reader serves one text.
struct Reader {
  Layout& target;  // the temporary that takes the nodes read
  uint32_t ids[kLayoutPanesMax];
  uint32_t paneCount = 0;

  LayoutNode* node(const JsonValue* value, uint32_t depth) {
    // A missing child arrives here as null, so split() needn't test for it. Depth 16 still passes
    // and 17 is refused, which bounds the recursion.
    if (!value || value->type != JsonType::Object || depth > kLayoutDepthMax) return nullptr;
    // The presence of "split" decides; an object that has both "split" and "pane" is read as a
    // split.
    return member(value, "split") ? split(value, depth) : pane(value);
  }

  LayoutNode* split(const JsonValue* value, uint32_t depth) {
    const JsonValue* direction = member(value, "split");
    if (direction->type != JsonType::String) return nullptr;
    uint8_t which = 0;
    if (std::strcmp(direction->text, "h") == 0) which = kSplitSideBySide;
    else if (std::strcmp(direction->text, "v") == 0) which = kSplitStacked;
    else return nullptr;
    const JsonValue* ratio = member(value, "ratio");
    // Any ratio strictly between 0 and 1 is accepted, and newSplit clamps it: 0.01 is stored as
    // 0.05. The negated tests refuse NaN too.
    if (!ratio || ratio->type != JsonType::Number || !(ratio->number > 0) || !(ratio->number < 1)) return nullptr;
    LayoutNode* a = node(member(value, "a"), depth + 1);
    if (!a) return nullptr;
    LayoutNode* b = node(member(value, "b"), depth + 1);
    // The split node is made only after both children are read, so nothing owns a yet and it must
    // be freed here.
    if (!b) {
      freeLayoutNode(target.allocator, a);
      return nullptr;
    }
    return target.newSplit(which, ratio->number, a, b);
  }

  LayoutNode* pane(const JsonValue* value) {
    const JsonValue* key = member(value, "pane");
    const int kind = key && key->type == JsonType::String ? paneKindByKey(key->text) : -1;
    uint32_t id = 0;
    // Every refusal in this method stands before newLeaf, so none has a leaf to free. The count
    // test keeps ids[paneCount++] within the array.
    if (kind < 0 || !readWhole(member(value, "id"), 1, kPaneIdMax, id) || paneCount >= kLayoutPanesMax) return nullptr;
    // With a repeated id the second pane would be out of reach, since lookups by id stop at the
    // first match.
    for (uint32_t i = 0; i < paneCount; ++i)
      if (ids[i] == id) return nullptr;
    const JsonValue* tabs = member(value, "tabs");
    uint32_t chosen = 0;
    if (tabs) {
      if (tabs->type != JsonType::Array || tabs->count > kPaneTabsMax) return nullptr;
      for (const JsonValue* each = tabs->first; each; each = each->next)
        if (each->type != JsonType::String || !each->text[0]) return nullptr;
      const JsonValue* tab = member(value, "tab");
      // With three tabs the index may be 0 to 2; with an empty list it may only be 0. A "tab"
      // without "tabs" isn't looked at.
      const double below = tabs->count > 0 ? tabs->count : 1;
      if (tab && !readWhole(tab, 0, below - 1, chosen)) return nullptr;
    }
    LayoutNode* leaf = target.newLeaf(static_cast<uint8_t>(kind));
    Pane& p = leaf->pane;
    // Replaces the id that newLeaf took from the temporary's counter; decodeValue sets nextId to
    // match afterwards.
    p.id = id;
    const JsonValue* main = member(value, "main");
    // A "main" that isn't a boolean counts as false, and a "lock" that isn't a string is ignored;
    // neither refuses the text.
    p.main = main && main->type == JsonType::Boolean && main->boolean ? 1 : 0;
    const JsonValue* lock = member(value, "lock");
    if (lock && lock->type == JsonType::String && lock->text[0]) p.lock.assign(lock->text);
    if (tabs)
      for (const JsonValue* each = tabs->first; each; each = each->next) {
        // The + 1 stores the NUL as well, which tabOffset needs to step from name to name.
        p.tabs.append(each->text, static_cast<uint32_t>(std::strlen(each->text)) + 1);
        p.tabCount += 1;
      }
    p.tab = chosen;
    ids[paneCount++] = id;
    return leaf;
  }
};

}  // namespace

// Writes a node's keys without the braces around them; the caller pushes those, here for the
// children and in encode for the root.
void Layout::encodeNode(Array<char>& out, const LayoutNode* node) const {
  if (!node->isLeaf()) {
    jsonKey(out, "a", true);
    out.push('{');
    encodeNode(out, node->a);
    out.push('}');
    jsonKey(out, "b", false);
    out.push('{');
    encodeNode(out, node->b);
    out.push('}');
    jsonKey(out, "ratio", false);
    jsonNumber(out, node->ratio);
    jsonKey(out, "split", false);
    jsonString(out, node->direction == kSplitStacked ? "v" : "h");
    return;
  }
  const Pane& p = node->pane;
  jsonKey(out, "id", true);
  jsonWhole(out, p.id);
  if (p.lock.count > 1) {
    jsonKey(out, "lock", false);
    jsonString(out, p.lock.data);
  }
  if (p.main) {
    jsonKey(out, "main", false);
    jsonRaw(out, "true");
  }
  jsonKey(out, "pane", false);
  jsonString(out, paneKindInfo(p.kind)->key);
  if (p.tabCount > 0) {
    jsonKey(out, "tab", false);
    jsonWhole(out, p.tab);
    jsonKey(out, "tabs", false);
    out.push('[');
    for (uint32_t i = 0; i < p.tabCount; ++i) {
      if (i > 0) out.push(',');
      jsonString(out, p.tabName(i));
    }
    out.push(']');
  }
}

void Layout::encode(Array<char>& out) const {
  out.push('{');
  jsonKey(out, "focused", true);
  jsonWhole(out, focused);
  jsonKey(out, "maximized", false);
  jsonWhole(out, maximized);
  jsonKey(out, "root", false);
  if (root) {
    out.push('{');
    encodeNode(out, root);
    out.push('}');
  } else {
    // decodeValue refuses such a text, because a root has to be an object.
    jsonRaw(out, "null");
  }
  jsonKey(out, "version", false);
  jsonWhole(out, kLayoutVersion);
  out.push('}');
  jsonEnd(out);
}

bool Layout::decode(const char* text, uint32_t length) {
  Arena arena;
  arena.init(kLayoutArenaBlockBytes);
  // The JSON tree lives in the arena, so decodeValue must be done with it before the arena goes.
  // The nodes it keeps come from the Layout's allocator.
  const bool read = decodeValue(jsonParse(text, length, &arena));
  arena.destroy();
  return read;
}

bool Layout::decodeValue(const JsonValue* value) {
  if (!value || value->type != JsonType::Object) return false;
  const JsonValue* version = member(value, "version");
  if (!version || version->type != JsonType::Number || version->number != kLayoutVersion) return false;
  // The temporary shares this Layout's allocator, so its nodes can be handed over without copying,
  // and the present tree stays untouched while the text can still be refused.
  Layout read{allocator, nullptr, 0, 0, 1};
  Reader reader{read, {}, 0};
  read.root = reader.node(member(value, "root"), 0);
  if (!read.root) return false;
  uint32_t mains = 0;
  const Pane* mainPane = nullptr;
  uint32_t highest = 0;
  for (uint32_t i = 0; const Pane* each = read.paneAt(i); ++i) {
    if (each->id > highest) highest = each->id;
    if (!each->main) continue;
    mains += 1;
    mainPane = each;
  }
  // Two main panes, or a main pane that isn't a document, refuse the text. No main pane at all is
  // accepted, and ensureMain below picks one if there is a document.
  if (mains > 1 || (mainPane && !paneKindIsDocument(mainPane->kind))) {
    read.destroy();
    return false;
  }
  // Ids 3 and 7 give 8. The highest id allowed, 999999999, gives 1000000000, at which split()
  // refuses to add panes.
  read.nextId = highest + 1;
  const uint32_t focus = readId(member(value, "focused"));
  read.focused = focus && read.pane(focus) ? focus : read.paneAt(0)->id;
  const uint32_t big = readId(member(value, "maximized"));
  read.maximized = big && read.pane(big) && read.paneCount() >= 2 ? big : 0;
  read.ensureMain();
  // Nothing can fail from here on. The old tree is freed and the new one taken over, so the
  // temporary must not be destroyed as well.
  destroy();
  root = read.root;
  focused = read.focused;
  maximized = read.maximized;
  nextId = read.nextId;
  return true;
}

}  // namespace tvu
