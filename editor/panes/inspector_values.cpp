// The Values tab's description: the globals the value history recorded at the
// frame shown, grouped by module, each with its change since the frame before,
// containers unfolded into their elements, shared containers named once,
// entities by name, all bounded so that it can run on every tick.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include "editor/base/text_hash.h"
#include "editor/panes/frame_words.h"
#include "editor/panes/inspector_view.h"
#include "editor/panes/inspector_words.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/tunes.h"
#include "script/bridge/mechanics.h"
#include "script/values/value_text.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

using game::VNode;
using game::VSlot;

// Each pair bounds one kind of printed text twice: the items limit how much of a value is printed
// at all, and the bytes limit how much of that print is kept by cut(). The item limit matters for
// cost, since a huge list is not printed in full just to be shortened.
constexpr uint32_t kWasItems = 3, kWasBytes = 16;
constexpr uint32_t kKeyItems = 4, kKeyBytes = 40;
constexpr uint32_t kSetItems = 8, kSetBytes = 120;
constexpr uint32_t kValueItems = 8, kValueBytes = 160;
constexpr uint32_t kFunctionItems = 200;
// A folder's summary stops taking names once it is longer than the first number, and cut() then
// trims it to the second.
constexpr size_t kSummaryFill = 27, kSummaryBytes = 30;
constexpr const char* kMinus = "\u2212";
constexpr const char* kBullet = "\u2022";
// How far from the frame shown an entity's name is looked for, each way.
constexpr uint32_t kNameSearch = game::ValueHistory::kFrames;

// These patterns are looked up through text() at each use, and the part in braces is the name that
// withText or withCount fills.
L10nLiteral changedWord = l10nLiteral("changed");
L10nLiteral newWord = l10nLiteral("new");
L10nLiteral wasFormat = l10nLiteral("was {value}");
L10nLiteral sameAsFormat = l10nLiteral("same as {name}");
L10nLiteral moreFormat = l10nLiteral("and {count} more");
L10nLiteral liveFormat = l10nLiteral("Live \u00B7 frame {frame} \u00B7 read-only");
L10nLiteral frameFormat = l10nLiteral("Frame {frame} \u00B7 read-only");
L10nLiteral internalFormat = l10nLiteral("Internal \u00B7 {count}");
L10nLiteral functionsFormat = l10nLiteral("Functions \u00B7 {count}");
// The two plural forms stay plain strings because l10nLookupPlural takes both of them, together
// with a hash of the singular.
constexpr const char* kBackOne = "Frame {frame} \u00B7 {count} frame back \u00B7 read-only";
constexpr const char* kBackMany = "Frame {frame} \u00B7 {count} frames back \u00B7 read-only";

// Cut to at most `bytes` bytes at a character boundary, "…" added only when cut.
std::string cut(std::string text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the end walks back to a byte that
  // starts one. With "abé" (4 bytes) and a limit of 3, byte 3 is a continuation, byte 2 starts the
  // é, and "ab…" comes back rather than half a character.
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + kEllipsis;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits at the last dot, so "main.hp" gives "hp"; moduleOf returns the other half, "main". A name
// without a dot is its own name and has an empty module.
std::string ownName(const std::string& full) {
  const size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string moduleOf(const std::string& full) {
  const size_t dot = full.rfind('.');
  return dot == std::string::npos ? std::string() : full.substr(0, dot);
}

// Accepts null, so callers can pass the result of VSlot::node() straight in.
bool isContainer(const VNode* n) {
  return n && (n->kind == VNode::kList || n->kind == VNode::kTuple || n->kind == VNode::kDict ||
               n->kind == VNode::kSet);
}

// A dict keeps its keys and values alternating in one slot array, so six slots are three entries.
// The node must not be null.
uint32_t elementsOf(const VNode* n) {
  const auto count = static_cast<uint32_t>(n->slots.size());
  return n->kind == VNode::kDict ? count / 2 : count;
}

// Called only for nodes that passed isContainer, which is why the default can stand for the one
// kind left, the set.
const char* kindWord(VNode::Kind kind) {
  switch (kind) {
    case VNode::kList: return "list";
    case VNode::kTuple: return "tuple";
    case VNode::kDict: return "dict";
    default: return "set";
  }
}

bool isNumber(const VSlot& s) { return s.kind == VSlot::kInt || s.kind == VSlot::kFloat; }
// The payload carries either the bits of a signed integer or those of a double, so the kind has to
// be checked with isNumber first. The memcpy reinterprets the bits without breaking the aliasing
// rules.
double numberOf(const VSlot& s) {
  if (s.kind == VSlot::kInt) return static_cast<double>(static_cast<int64_t>(s.payload));
  double d = 0;
  std::memcpy(&d, &s.payload, sizeof d);
  return d;
}

// One description in progress.
struct Describer {
  InspectorView& view;
  game::Session& session;
  const game::ValueHistory& history;
  uint32_t frame;
  bool previousRecorded;
  // Filled from the globals before any row is described. value() reads it to decide whether a
  // container unfolds here or only points to the global that already shows it.
  std::unordered_map<uint64_t, std::string> firstHolder;  // container identity → first name
  std::vector<std::string> tuneNames;                      // "module.NAME" of the mechanics' tunes

  std::string repr(const VSlot& s, uint32_t items) const { return history.repr(s, items); }

  // Words the step from `before` to `now`: an amount for numbers, a count for containers of one
  // kind, a plain "changed" for other objects of one kind, and the old value for the rest. A null
  // `before` means the name or element was not there, which reads as new; equal slots give an
  // empty text.
  std::string changeText(const VSlot& now, const VSlot* before) const {
    if (!before) return newWord.text();
    if (now.same(*before)) return {};
    if (isNumber(now) && isNumber(*before)) {
      std::string size;
      const double a = numberOf(now), b = numberOf(*before);
      bool up = a > b;
      // Two integers are subtracted as integers, because doubles cannot hold every integer beyond
      // 2^53 and would hide small steps there. From 7 to 5, d is -2, the size is "2" and the row
      // shows "−2". An int and a float together go through doubles.
      if (now.kind == VSlot::kInt && before->kind == VSlot::kInt) {
        const int64_t d = static_cast<int64_t>(now.payload) - static_cast<int64_t>(before->payload);
        up = d > 0;
        size = std::to_string(d < 0 ? -d : d);
      } else {
        size = tavlo_script::detail::format_float(std::fabs(a - b));
      }
      // Slots that same() tells apart can still be numerically equal, as int 1 and float 1.0 are,
      // and a signed zero would say nothing.
      if (size == "0" || size == "0.0") return changedWord.text();
      return std::string(up ? "+" : kMinus) + size;
    }
    const VNode* n = now.node();
    const VNode* p = before->node();
    if (isContainer(n) && p && p->kind == n->kind) {
      const uint32_t a = elementsOf(n), b = elementsOf(p);
      if (a != b) {
        const int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
        // The pattern is filled with the absolute count, and for a loss its leading plus is
        // swapped for the minus sign: from 5 items to 3 it gives "+2 items", then "−2 items".
        // Translations therefore have to begin with the one-byte "+" too.
        const std::string words = inspector::counted("+{count} item", "+{count} items", d < 0 ? -d : d);
        return d > 0 ? words : kMinus + words.substr(1);
      }
      int64_t differ = 0;
      const bool dict = n->kind == VNode::kDict;
      // Both containers have the same number of slots here, so one index is valid in both. A dict
      // starts at slot 1 and steps by 2 to compare values only. If a key was replaced but its
      // value was not, nothing is counted and the text falls back to "changed".
      for (size_t i = dict ? 1 : 0; i < n->slots.size(); i += dict ? 2 : 1) {
        if (!n->slots[i].same(p->slots[i])) ++differ;
      }
      if (differ == 0) return changedWord.text();
      return inspector::counted("{count} changed", "{count} changed", differ);
    }
    // Texts and bytes say what they were; other objects of one kind only that they changed.
    if (n && p && n->kind == p->kind && n->kind != VNode::kStr && n->kind != VNode::kBytes) {
      return changedWord.text();
    }
    return inspector::withText(wasFormat.text(), "value", cut(repr(*before, kWasItems), kWasBytes));
  }

  // Finds a name for an entity even when it is not alive at the frame shown, by trying frames
  // outward from it: from frame 10 the order is 10, 11, 9, 12, 8. The first world where the entity
  // is alive and has a non-empty name wins; failing that, its index is worded as a number.
  std::string entityName(uint64_t key) const {
    const TvEntityId id = game::entityOf(key);
    uint32_t first = 0, last = 0;
    session.history(&first, &last);
    for (uint32_t d = 0; d <= kNameSearch; ++d) {
      for (int sign : {1, -1}) {
        if (d == 0 && sign < 0) continue;
        // Signed 64-bit arithmetic lets the search go below frame 0 without wrapping, and the next
        // check drops such frames and those outside the recorded range.
        const int64_t f = static_cast<int64_t>(frame) + sign * static_cast<int64_t>(d);
        if (f < first || f > last) continue;
        const World* w = session.worldAt(static_cast<uint32_t>(f));
        if (!w || !game::entityAlive(*w, id)) continue;
        const std::string name = w->entityName(id);
        if (!name.empty()) return name;
      }
    }
    return inspector::entityNumber(id.index);
  }

  // A value row and, when it is an open container, its element rows.
  void value(const std::string& key, const std::string& name, const VSlot& now, const VSlot* before, bool changed,
             bool tooLarge, bool tune, uint8_t depth, const std::string& module, const std::string& holderName) {
    InspectorView::ValueRow row;
    row.kind = 1;
    row.key = key;
    row.name = name;
    row.depth = depth;
    row.module = module;
    row.changedHere = changed;
    row.tooLarge = tooLarge;
    row.tune = tune;
    // Only element keys contain a bracket, so globals can be picked and elements cannot.
    row.pickable = key.find('[') == std::string::npos;
    if (tooLarge) {
      row.valueText = inspector::tooLargeWords.text();
      view.valueRows.push_back(std::move(row));
      return;
    }
    if (changed) row.changeText = changeText(now, before);
    const VNode* n = now.node();
    if (isContainer(n)) {
      row.valueText = std::string(kindWord(n->kind)) + " \u00B7 " + frameWords(elementsOf(n));
      const auto holder = firstHolder.find(n->object);
      // Only the first global holding a container unfolds it; other places name that global
      // instead. This also ends recursion for a global list that contains itself: its element has
      // the key "main.a[0]", which differs from the holder "main.a", so it gets a reference and no
      // children.
      if (holder != firstHolder.end() && holder->second != holderName) {
        row.detail = inspector::withText(sameAsFormat.text(), "name", ownName(holder->second));
        row.changeText.clear();
        view.valueRows.push_back(std::move(row));
        return;
      }
      row.expandable = true;
      row.open = view.isOpen(key);
      // Read before the row is moved into the vector, after which `row` no longer has dependable
      // contents.
      const bool open = row.open;
      view.valueRows.push_back(std::move(row));
      if (open) elements(key, *n, before ? before->node() : nullptr, changed, depth, module);
      return;
    }
    if (now.kind == VSlot::kEntity) {
      row.entity = now.payload;
      const World* w = session.worldAt(frame);
      // Whether it is alive is asked of the frame shown, unlike the name, which may come from a
      // neighbouring frame.
      row.entityAlive = w && game::entityAlive(*w, game::entityOf(now.payload));
      row.valueText = entityName(now.payload);
      if (!row.entityAlive) {
        row.detail = inspector::notAliveWords.text();
        row.dim = true;
      }
      view.valueRows.push_back(std::move(row));
      return;
    }
    row.valueText = cut(repr(now, kValueItems), kValueBytes);
    view.valueRows.push_back(std::move(row));
  }

  // Adds up to kElementRows children and a closing note for the rest. `before` is the container's
  // node one frame earlier; it is null or of another kind when there is nothing to compare with,
  // and then no element finds an old value.
  void elements(const std::string& key, const VNode& n, const VNode* before, bool containerChanged, uint8_t depth,
                const std::string& module) {
    const bool dict = n.kind == VNode::kDict;
    const bool set = n.kind == VNode::kSet;
    const uint32_t count = elementsOf(&n);
    const bool sameKind = before && before->kind == n.kind;
    const uint32_t shown = std::min(count, InspectorView::kElementRows);
    for (uint32_t i = 0; i < shown; ++i) {
      const VSlot& item = dict ? n.slots[2 * i + 1] : n.slots[i];
      const VSlot* old = nullptr;
      std::string name, elementKey;
      if (dict) {
        // The printed key serves as the identity of the entry. The name on screen is cut, while
        // the row key keeps the whole print, so open state does not depend on the shortened text.
        const std::string printed = repr(n.slots[2 * i], kKeyItems);
        name = cut(printed, kKeyBytes);
        elementKey = key + "[" + printed + "]";
        if (sameKind) {
          // Entries are paired by key rather than by position. When {a: 1, b: 2} becomes {b: 2}, b
          // is still compared with b, though it moved from the second place to the first.
          for (size_t k = 0; k + 1 < before->slots.size(); k += 2) {
            if (repr(before->slots[k], kKeyItems) == printed) {
              old = &before->slots[k + 1];
              break;
            }
          }
        }
      } else {
        name = set ? kBullet : "[" + std::to_string(i) + "]";
        elementKey = key + "[" + std::to_string(i) + "]";
        // Lists, tuples and sets are paired by position, and an index past the old end leaves
        // `old` null, which marks the item as new.
        if (sameKind && i < before->slots.size()) old = &before->slots[i];
      }
      // Without previousRecorded, a missing earlier frame would make every element look new.
      const bool changed = containerChanged && previousRecorded && (!old || !item.same(*old));
      // Set members are printed on one line each and get no change wording and no unfolding, so
      // they do not pass through value().
      if (set) {
        InspectorView::ValueRow row;
        row.kind = 1;
        row.key = elementKey;
        row.name = name;
        row.depth = static_cast<uint8_t>(depth + 1);
        row.module = module;
        row.changedHere = changed;
        row.valueText = cut(repr(item, kSetItems), kSetBytes);
        view.valueRows.push_back(std::move(row));
        continue;
      }
      value(elementKey, name, item, old, changed, false, false, static_cast<uint8_t>(depth + 1), module, elementKey);
    }
    if (count > shown) {
      InspectorView::ValueRow note;
      note.kind = 3;
      note.depth = static_cast<uint8_t>(depth + 1);
      note.module = module;
      note.name = inspector::withText(moreFormat.text(), "count", frameWords(count - shown));
      note.key = key + "#more";
      view.valueRows.push_back(std::move(note));
    }
  }
};

}  // namespace

// Module headers are open unless listed, and everything else is closed unless listed. The "group:"
// prefix decides which list is meant, so a key has to be built with it to start out open.
bool InspectorView::isOpen(const std::string& key) const {
  if (key.starts_with("group:")) return std::find(closedGroups.begin(), closedGroups.end(), key) == closedGroups.end();
  return std::find(openPaths.begin(), openPaths.end(), key) != openPaths.end();
}

// `group` must be true exactly for keys starting with "group:", or the key lands in the list that
// isOpen does not consult for it. The generation is cleared because the rows were built with the
// old open state.
void InspectorView::toggle(const std::string& key, bool group) {
  std::vector<std::string>& list = group ? closedGroups : openPaths;
  const auto at = std::find(list.begin(), list.end(), key);
  if (at == list.end()) list.push_back(key);
  else list.erase(at);
  valuesGeneration = 0;
  markLayout();
}

// Rebuilds the rows, the caption, the availability flag and the key from scratch. The maps for
// shared containers, earlier values, mechanics and tunes have to be complete before the module
// loop, since describing a row reads them.
void InspectorView::describeValues() {
  valueRows.clear();
  valuesCaption.clear();
  valuesAvailable = false;
  if (!session) {
    valuesGeneration = 0;
    valuesKey = 0;
    return;
  }
  valuesGeneration = session->generation;
  const game::ValueHistory& history = session->valueHistory;
  const uint32_t f = shownFrame();
  std::vector<game::ValueHistory::Row> rows;
  const auto anyValue = [](const std::vector<game::ValueHistory::Row>& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& r) { return !r.isFunction; });
  };
  if (!history.valuesAt(f, rows)) {
    std::vector<game::ValueHistory::Row> newest;
    // With nothing recorded at this frame there are no rows, but the newest frame is still asked
    // whether it has values, so that "none here" and "none at all" stay distinct, also in
    // valuesKey (1 and 0).
    valuesAvailable = history.valid && history.valuesAt(history.lastFrame, newest) && anyValue(newest);
    valuesKey = valuesAvailable ? 1 : 0;
    return;
  }
  valuesAvailable = anyValue(rows);

  Describer d{*this, *session, history, f, false, {}, {}};
  std::map<std::string, VSlot> previous;
  // Frame 0 has no predecessor, and f - 1 would wrap around as unsigned. `previous` stays empty if
  // the earlier frame is not recorded.
  if (f > 0) {
    std::vector<game::ValueHistory::Row> before;
    d.previousRecorded = history.valuesAt(f - 1, before);
    for (const auto& r : before) previous.emplace(r.name->name, r.slot);
  }

  // The caption.
  const std::string words = frameWords(f);
  if (session->state == game::kRunning && !showsPast()) {
    valuesCaption = inspector::withText(liveFormat.text(), "frame", words);
  } else if (showsPast() && session->frame > f) {
    const int64_t back = session->frame - f;
    // The frame is filled in first and the count second, as the plural form was already chosen by
    // `back`. Showing frame 120 with the session at 123 reads "Frame 120 · 3 frames back ·
    // read-only" in English.
    const std::string format = inspector::withText(
        l10nLookupPlural(l10nHash(kBackOne), kBackOne, kBackMany, back), "frame", words);
    valuesCaption = inspector::withCount(format.c_str(), "count", back);
  } else {
    valuesCaption = inspector::withText(frameFormat.text(), "frame", words);
  }

  // Shared containers: the first name, in the history's order, holding each one.
  for (const auto& r : rows) {
    const VNode* n = r.slot.node();
    if (!r.tooBig && isContainer(n)) d.firstHolder.emplace(n->object, r.name->name);
  }

  // The mechanics, in the project's order, and their tunes.
  std::vector<std::string> mechanicModules;
  std::map<std::string, std::string> mechanicTitles;
  if (const std::vector<uint8_t>* settings = session->file(game::kSettingsFile)) {
    for (const auto& m : tavlo_script::read_project_mechanics(
             std::string_view(reinterpret_cast<const char*>(settings->data()), settings->size()), nullptr)) {
      const packs::Mechanic* known = packs::findMechanic(m.id);
      // The map sorts by module, so the project's order is kept in a separate vector. emplace
      // reports success only for the first mechanic of a module, which keeps a module from being
      // listed twice. An id the library does not know serves as its own title.
      if (mechanicTitles.emplace(m.module, known != nullptr ? mechanics::title(*known) : m.id).second) mechanicModules.push_back(m.module);
    }
  }
  for (const mechanics::TuneGroup& g : mechanics::tuneGroups(*session, false)) {
    for (const mechanics::Tune& t : g.tunes) d.tuneNames.push_back(g.module + "." + t.name);
  }

  // Modules in order: main, the other scripts by name, then the mechanics.
  std::map<std::string, std::vector<const game::ValueHistory::Row*>> byModule;
  const std::string filter = lower(valueFilter);
  for (const auto& r : rows) {
    const std::string& full = r.name->name;
    // The filter is a case-insensitive substring of the own name, so "hp" finds "main.MaxHP" but a
    // module's name does not match.
    if (!filter.empty() && lower(ownName(full)).find(filter) == std::string::npos) continue;
    // These are pointers into `rows`, which must not grow or be reassigned from here on.
    byModule[moduleOf(full)].push_back(&r);
  }
  std::vector<std::string> order;
  if (byModule.contains(kMainModule)) order.push_back(kMainModule);
  for (const auto& [module, list] : byModule) {
    if (module != kMainModule && !mechanicTitles.contains(module)) order.push_back(module);
  }
  for (const std::string& m : mechanicModules) {
    if (byModule.contains(m) && m != kMainModule) order.push_back(m);
  }

  for (const std::string& module : order) {
    const bool mechanic = mechanicTitles.contains(module);
    std::vector<const game::ValueHistory::Row*> functions, internal, plain;
    for (const auto* r : byModule[module]) {
      if (r->isFunction) functions.push_back(r);
      else if (mechanic && ownName(r->name->name).starts_with("_")) internal.push_back(r);
      else plain.push_back(r);
    }
    if (functions.empty() && internal.empty() && plain.empty()) continue;
    ValueRow header;
    header.kind = 0;
    header.key = "group:" + module;
    header.open = isOpen(header.key);
    header.name = mechanic ? mechanicTitles[module] : module;
    header.detail = mechanic ? std::string(inspector::mechanicWords.text()) : module + ".py";
    header.summary = inspector::counted("{count} value", "{count} values",
                                        static_cast<int64_t>(plain.size() + internal.size()));
    header.dim = mechanic;
    header.module = module;
    const bool open = header.open;
    valueRows.push_back(std::move(header));
    if (!open) continue;

    // Pairs a row with its value one frame earlier by full name. The full name is passed both as
    // key and as holder name, which is what lets the first holder of a shared container unfold.
    const auto describeOne = [&](const game::ValueHistory::Row* r, uint8_t depth) {
      const std::string& full = r->name->name;
      const auto prev = previous.find(full);
      const VSlot* before = prev != previous.end() ? &prev->second : nullptr;
      const bool tune = std::find(d.tuneNames.begin(), d.tuneNames.end(), full) != d.tuneNames.end();
      d.value(full, ownName(full), r->slot, before, r->changed != 0, r->tooBig != 0, tune, depth, module, full);
    };
    for (const auto* r : plain) describeOne(r, 0);

    // Adds a folder row and, if it is open, its members one level deeper. Folders start closed,
    // but any filter text opens them, since a match inside a closed folder would go unseen.
    const auto folder = [&](const std::vector<const game::ValueHistory::Row*>& members, L10nLiteral& format,
                            const char* which, bool functionsFolder) {
      if (members.empty()) return;
      ValueRow row;
      row.kind = 2;
      row.key = "fold:" + module + ":" + which;
      row.name = inspector::withCount(format.text(), "count", static_cast<int64_t>(members.size()));
      row.module = module;
      std::string summary;
      for (const auto* m : members) {
        if (m->changed) row.changedHere = true;
        // Skips adding names once the summary is long enough, but the loop goes on, because a
        // change in a later member must still mark the folder.
        if (summary.size() > kSummaryFill) continue;
        if (!summary.empty()) summary += ", ";
        summary += ownName(m->name->name);
      }
      row.summary = cut(summary, kSummaryBytes);
      row.open = isOpen(row.key) || !valueFilter.empty();
      const bool folderOpen = row.open;
      valueRows.push_back(std::move(row));
      if (!folderOpen) return;
      for (const auto* m : members) {
        if (!functionsFolder) {
          describeOne(m, 1);
          continue;
        }
        // Functions get a plain dimmed row without change text, entity or unfolding; the dimming
        // also keeps the view from making the row pressable.
        ValueRow fn;
        fn.kind = 1;
        fn.depth = 1;
        fn.dim = true;
        fn.name = ownName(m->name->name);
        fn.key = m->name->name;
        fn.module = module;
        fn.valueText = history.repr(m->slot, kFunctionItems);
        valueRows.push_back(std::move(fn));
      }
    };
    folder(internal, internalFormat, "internal", false);
    folder(functions, functionsFormat, "functions", true);
  }

  // Hashes what was described into one number, so that two descriptions can be compared without
  // keeping the old rows. The picked value and entity are included because they alter the drawing
  // while the rows stay the same.
  uint64_t h = kFnvOffsetBasis;
  for (const ValueRow& r : valueRows) {
    const uint8_t bytes[5] = {r.kind, r.depth, r.open, r.changedHere, r.entityAlive};
    hashBytes(&h, bytes, sizeof bytes);
    hashText(&h, r.key.c_str());
    hashText(&h, r.name.c_str());
    hashText(&h, r.valueText.c_str());
    hashText(&h, r.changeText.c_str());
    hashText(&h, r.detail.c_str());
  }
  hashText(&h, valuesCaption.c_str());
  hashText(&h, session->pickedValue.c_str());
  hashBytes(&h, &session->pickedEntity, sizeof session->pickedEntity);
  valuesKey = h;
}

}  // namespace tvu
