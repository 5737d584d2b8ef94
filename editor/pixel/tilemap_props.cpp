// The properties panel's behaviour: the shown values and the status line's
// summary, adding, renaming, retyping (asking before a value is lost) and
// removing keys over the selected things, the host fields that edit keys and
// values with their checks, the menus, and picking a cell for a reference.
#include <algorithm>
#include <map>
#include <string>

#include "editor/pixel/menu_rows.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {
namespace {

// A click reaches propActivate, which edits at once or opens a menu or a field. What the answer
// applies to is remembered meanwhile: menuKey for a menu, whose id comes to propMenuChosen, and
// editMode, editKey and editTargets for a field, whose text comes to propFieldEnded. Picking a
// cell is a state of its own, begun by startPick and closed by pickAt or cancelPick. pendingField
// holds a request for a field to be opened later. The changes themselves go through the document's
// property edits, mostly with the cells that holding returns.
constexpr size_t kLabelBytes = 160;
constexpr size_t kStatusValueBytes = 24;
// Values up to 24 bytes are shown whole; longer ones are cut to 23 and given an ellipsis.
constexpr size_t kStatusValueCut = 23;
constexpr size_t kStatusBytes = 80;
// pendingField holds either a plain key or one of these marks. kOpenRename is followed by the key
// to rename, while the other two stand alone.
constexpr char kOpenNewKey = '\x01';
constexpr char kOpenRename = '\x02';
constexpr char kStartAdding = '\x03';

// tavlo-texts: every text (the type menu shows these, through a variable)
constexpr const char* kTypeNames[] = {"Text", "Number", "Yes / No", "Thing or Cell"};

// Strips spaces and tabs at both ends and gives an empty string for a text of nothing else. Keys
// pass through this; typed text values are stored as they are.
std::string trimmedBlanks(const std::string& text) {
  const size_t from = text.find_first_not_of(" \t");
  if (from == std::string::npos) return std::string();
  const size_t to = text.find_last_not_of(" \t");
  return text.substr(from, to - from + 1);
}

}  // namespace

// Since these cells are known to have a thing with the key, callers follow thingAt and prop on
// them without a null check. That holds only until the next edit.
std::vector<CellPair> TilemapView::holding(const std::string& key) const {
  std::vector<CellPair> cells;
  for (const CellPair& cell : document.thingSelection) {
    const TileThing* thing = document.thingAt(cell.first, cell.second);
    if (thing != nullptr && thing->prop(key) != nullptr) cells.push_back(cell);
  }
  return cells;
}

std::string TilemapView::propText(const TileProp& prop) const {
  switch (prop.type) {
    case TileProp::kText:
    case TileProp::kNumber: return prop.text;
    case TileProp::kYesNo: return localised(prop.yes ? "yes" : "no");
    case TileProp::kCell: {
      // A reference may point outside the map, so inside is asked before thingAt. With no thing
      // there, the text reads like "nothing 3 · 5" for row 3, column 5.
      const TileThing* there = document.inside(prop.row, prop.column) ? document.thingAt(prop.row, prop.column) : nullptr;
      const std::string where = std::to_string(prop.row) + " \u00B7 " + std::to_string(prop.column);
      return (there ? there->name : std::string(localised("nothing"))) + " " + where;
    }
    default: return tilemap::spaced(prop.json);
  }
}

std::string TilemapView::propsLine(const TileThing& thing) const {
  std::string line;
  for (const TileProp& prop : thing.props) {
    std::string value = tilemap::spaced(propText(prop));
    if (value.size() > kStatusValueBytes) value = tilemap::fitted(value, kStatusValueCut) + "\u2026";
    line += " \u00B7 " + prop.key + " " + value;
    // Tested after a property is added, so the first one is always shown and the line may run
    // somewhat past the limit.
    if (line.size() > kStatusBytes) break;
  }
  return line;
}

// Builds the rows afresh for each call. The values of the returned row point into the document, so
// use them before editing it.
bool TilemapView::propRow(const std::string& key, PropRow* row) const {
  for (PropRow& r : propRows(document, document.thingSelection)) {
    if (r.key == key) {
      *row = std::move(r);
      return true;
    }
  }
  return false;
}

// A target's tag is its key's index in propKeys, so null means either that the key isn't listed or
// that no such target was found.
const Target* TilemapView::propTarget(const std::string& key, uint32_t tagKind) const {
  const auto at = std::find(propKeys.begin(), propKeys.end(), key);
  if (at == propKeys.end()) return nullptr;
  return findTag(tagKind, static_cast<uint32_t>(at - propKeys.begin()));
}

// Returns whether the click was dealt with; a tag with no key behind it is taken without effect.
bool TilemapView::propActivate(const Target& target) {
  const uint32_t tag = target.data[1];
  if (target.data[0] == tilemap::kTagPropsNote) {
    if (tag == 0) startAddProp();
    edited();
    return true;
  }
  // Has to come before the range check below, because this tag stands for the row of a key that
  // doesn't exist yet and not for an index in propKeys.
  if (target.data[0] == tilemap::kTagPropKey && tag == tilemap::kNewKeyTag) {
    requestField(&target.x0, newKeyText.c_str(), localised("New Property\u2019s Key"), 0, false);
    return true;
  }
  if (tag >= propKeys.size()) return true;
  const std::string key = propKeys[tag];
  switch (target.data[0]) {
    case tilemap::kTagPropKey: openPropMenu(key, target.x0, target.y1); break;
    case tilemap::kTagPropType: openTypeMenu(key, target.x0, target.y1); break;
    case tilemap::kTagPropValue: openPropValue(key); break;
    case tilemap::kTagPropRemove:
      document.removeProp(holding(key), key, kStepRemoveProp);
      problem = 0;
      break;
    default: return false;
  }
  edited();
  return true;
}

void TilemapView::openPropMenu(const std::string& key, float x, float y) {
  PropRow row;
  if (!propRow(key, &row)) return;
  menuKey = key;
  // Where the things disagree, the first value found decides which type is ticked.
  const uint8_t type = row.values.empty() ? uint8_t{TileProp::kText} : row.values[0]->type;
  MenuRows rows;
  rows.add(tilemap::kMenuPropRename, "Rename\u2026", true);
  rows.separator();
  // The index serves as the place in kTypeNames, as the offset of the menu id and, once
  // propMenuChosen gets it back, as the TileProp type, so the names must keep the order of the
  // type values.
  for (uint32_t i = 0; i < 4; ++i) {
    rows.add(tilemap::kMenuPropTypeBase + i, kTypeNames[i], type != TileProp::kOther, type == i);
  }
  rows.separator();
  // Offered only when some selected thing lacks the key, as with have 2 and total 3.
  if (row.have < row.total) rows.add(tilemap::kMenuPropAddToAll, "Add to All", true);
  rows.add(tilemap::kMenuPropRemove, "Remove Property", true);
  rows.request(*this, x, y);
}

void TilemapView::openTypeMenu(const std::string& key, float x, float y) {
  PropRow row;
  // A value of type kOther gets no type menu, whereas the key's own menu still opens with its type
  // rows disabled.
  if (!propRow(key, &row) || row.values.empty() || row.values[0]->type == TileProp::kOther) return;
  menuKey = key;
  MenuRows rows;
  for (uint32_t i = 0; i < 4; ++i) rows.add(tilemap::kMenuPropTypeBase + i, kTypeNames[i], true, row.values[0]->type == i);
  rows.request(*this, x, y);
}

void TilemapView::openPropValue(const std::string& key) {
  PropRow row;
  if (!propRow(key, &row) || row.values.empty()) return;
  const TileProp& first = *row.values[0];
  // One distinct value means that all holders agree. If they differ, a text or number field opens
  // empty instead of showing one thing's value as if it were shared.
  const bool single = row.values.size() == 1;
  switch (first.type) {
    case TileProp::kText:
    case TileProp::kNumber: {
      const Target* value = propTarget(key, tilemap::kTagPropValue);
      if (value == nullptr) return;
      editMode = tilemap::kEditValue;
      editKey = key;
      // The cells are fixed now, so the text goes to the things that had the key when the field
      // opened, even if the selection changes before it ends.
      editTargets = holding(key);
      if (problemKey == key) problem = 0;
      requestField(&value->x0, single ? first.text.c_str() : "", key.c_str(), 0, false);
      break;
    }
    case TileProp::kYesNo: {
      // Mixed values first become yes everywhere; a shared value flips. So yes and no turn into
      // yes and yes, and the next click makes both no.
      const bool to = single ? !first.yes : true;
      document.setProp(holding(key), TileProp::ofYesNo(key, to), kStepSetProp);
      break;
    }
    case TileProp::kCell: {
      menuKey = key;
      // There is something to select only if the holders agree on one cell and a thing stands in
      // it.
      const bool target = single && document.inside(first.row, first.column) &&
                          document.thingAt(first.row, first.column) != nullptr;
      const Target* value = propTarget(key, tilemap::kTagPropValue);
      MenuRows rows;
      rows.add(tilemap::kMenuPropPick, "Pick on Map", true);
      rows.add(tilemap::kMenuPropSelectTarget, "Select the Target", target);
      rows.add(tilemap::kMenuPropClear, "Clear", true);
      rows.request(*this, value ? value->x0 : 0, value ? value->y1 : 0);
      break;
    }
    default: break;
  }
}

// Offers keys already used by things of the same names, so that like things get like properties.
// If there are none to offer, the field for a new key is asked for directly.
void TilemapView::startAddProp() {
  const TilemapDoc& d = document;
  if (d.thingSelection.empty()) return;
  std::map<std::string, bool> names;
  for (const CellPair& cell : d.thingSelection) {
    if (const TileThing* thing = d.thingAt(cell.first, cell.second)) names[thing->name] = true;
  }
  // Keys that things of a selected thing's name carry, with how many do and the last one's name.
  std::map<std::string, std::pair<int32_t, std::string>> found;
  for (const PlacedThing& placed : d.things) {
    if (names.count(placed.thing.name) == 0) continue;
    for (const TileProp& prop : placed.thing.props) {
      auto& entry = found[prop.key];
      // Counts over the whole map. With one of three doors selected and the other two carrying
      // "lock", the row reads "lock · on 2 × door".
      entry.first += 1;
      entry.second = placed.thing.name;
    }
  }
  suggestions.clear();
  std::vector<std::string> titles;
  for (const auto& [key, entry] : found) {
    // The map hands out keys in sorted order, so the cap keeps the first ones and the row ids stay
    // in the suggestion range.
    if (suggestions.size() >= tilemap::kMaxSuggestions) break;
    bool unselectedHolder = false;
    for (const PlacedThing& placed : d.things) {
      if (names.count(placed.thing.name) != 0 && !d.thingSelected(placed.row, placed.column) &&
          placed.thing.prop(key) != nullptr) {
        unselectedHolder = true;
        break;
      }
    }
    // A key is worth offering if an unselected thing of such a name has it and at least one
    // selected thing lacks it.
    if (!unselectedHolder || static_cast<size_t>(holding(key).size()) == d.thingSelection.size()) continue;
    suggestions.push_back(key);
    titles.push_back(tilemap::fitted(filled("{key} \u00B7 on {count} \u00D7 {name}",
                                   {textArg("key", key.c_str()), numberArg("count", entry.first),
                                    textArg("name", entry.second.c_str())}),
                            tilemap::kTitleBytes));
  }
  // The same preparation as for the New Property row in propMenuChosen; the two must be kept
  // alike.
  if (suggestions.empty()) {
    editMode = tilemap::kEditNewKey;
    newKeyText.clear();
    problem = 0;
    editTargets = d.thingSelection;
    pendingField = std::string(1, kOpenNewKey);
    document.viewGeneration += 1;
    return;
  }
  MenuRows rows;
  for (size_t j = 0; j < suggestions.size(); ++j) {
    // tavlo-texts: no text: filled in from a pattern looked up above
    rows.add(tilemap::kMenuPropSuggestionBase + static_cast<uint32_t>(j), titles[j], true);
  }
  rows.separator();
  rows.add(tilemap::kMenuPropNew, "New Property\u2026", true);
  const Target* add = findTag(tilemap::kTagPropsNote, 0);
  rows.request(*this, add ? add->x0 : 0, add ? add->y1 : 0);
}

void TilemapView::addProp(const std::string& key, uint8_t type) {
  // An empty editTargets stands for the whole selection. Callers that mean particular cells fill
  // it before the call and clear it afterwards.
  const std::vector<CellPair> targetsOf = editTargets.empty() ? document.thingSelection : editTargets;
  switch (type) {
    case TileProp::kText:
      document.setProp(targetsOf, TileProp::ofText(key, ""), kStepAddProp);
      // Leaves a request for the new key's field, so that the empty text can be filled in next.
      pendingField = key;
      break;
    case TileProp::kNumber:
      document.setProp(targetsOf, TileProp::ofNumber(key, "0"), kStepAddProp);
      pendingField = key;
      break;
    case TileProp::kYesNo: document.setProp(targetsOf, TileProp::ofYesNo(key, false), kStepAddProp); break;
    case TileProp::kCell:
      // A reference has no starting value, so nothing is written until a cell is picked. The
      // targets are copied because callers clear editTargets as soon as this returns.
      pickTargets = targetsOf;
      startPick(key, kStepAddProp);
      break;
    default: break;
  }
  document.viewGeneration += 1;
}

// Changes the type of the key on the selected things that hold it. Without force, a value that
// can't be converted stops the whole change and brings up a question; with force, it is replaced
// by a default.
void TilemapView::retype(const std::string& key, uint8_t type, bool force) {
  const std::vector<CellPair> holders = holding(key);
  if (holders.empty()) return;
  TilemapDoc& d = document;
  if (type == TileProp::kCell) {
    // No conversion to a cell is tried: unless the holders are all references already, the user
    // picks a cell, and the old values stay until then.
    const bool all = std::all_of(holders.begin(), holders.end(), [&](const CellPair& c) {
      return d.thingAt(c.first, c.second)->prop(key)->type == TileProp::kCell;
    });
    if (all) return;
    pickTargets = holders;
    startPick(key, kStepRetypeProp);
    return;
  }
  // Everything is converted before anything is written, so asking leaves the document as it was.
  // If one of two values can't become a number, neither changes yet; after Clear the Value one is
  // converted and the other becomes 0.
  std::vector<TileProp> converted;
  bool lost = false;
  for (const CellPair& cell : holders) {
    const TileProp& from = *d.thingAt(cell.first, cell.second)->prop(key);
    TileProp to;
    if (!from.convert(type, &to)) {
      lost = true;
      to = type == TileProp::kNumber  ? TileProp::ofNumber(key, "0")
           : type == TileProp::kYesNo ? TileProp::ofYesNo(key, false)
                                      : TileProp::ofText(key, "");
    }
    converted.push_back(to);
  }
  if (lost && !force) {
    // Kept for the answer: Clear the Value calls retype again with this type, menuKey and force,
    // while Keep It just forgets the type.
    pendingType = type;
    menuKey = key;
    const Target* typeTarget = propTarget(key, tilemap::kTagPropType);
    MenuRows rows;
    rows.raw(0, 0, 0, tilemap::fitted(filled("Clear the value of \u201C{key}\u201D?", {textArg("key", key.c_str())}), tilemap::kTitleBytes));
    rows.separator();
    rows.add(tilemap::kMenuPropClearValue, "Clear the Value", true);
    rows.add(tilemap::kMenuPropKeep, "Keep It", true);
    rows.request(*this, typeTarget ? typeTarget->x0 : 0, typeTarget ? typeTarget->y1 : 0);
    return;
  }
  // Each thing may get a different value, which takes one setProp call per thing. The enclosing
  // begin and end make them a single undo step.
  d.begin();
  for (size_t i = 0; i < holders.size(); ++i) d.setProp({holders[i]}, converted[i], kStepRetypeProp);
  // Named here too, because setProp returns before naming the step when a thing already has the
  // converted value.
  d.step.kind = kStepRetypeProp;
  d.step.key = key;
  d.end();
}

// pickTargets is filled by the caller beforehand; left empty, it becomes the selection. The undo
// kind is kept so that one pick can serve adding, retyping and re-pointing.
void TilemapView::startPick(const std::string& key, uint8_t undoKind) {
  if (pickTargets.empty()) pickTargets = document.thingSelection;
  picking = true;
  pickKey = key;
  pickUndoKind = undoKind;
  document.viewGeneration += 1;
}

void TilemapView::pickAt(int32_t row, int32_t column) {
  // A click outside the map is ignored and picking goes on. A cell without a thing is accepted, as
  // a reference may point to a bare cell.
  if (!document.inside(row, column)) return;
  document.setProp(pickTargets, TileProp::ofCell(pickKey, row, column), pickUndoKind);
  picking = false;
  pickTargets.clear();
  document.viewGeneration += 1;
  edited();
}

// Nothing is written while picking, so forgetting the state is enough to cancel.
void TilemapView::cancelPick() {
  picking = false;
  pickTargets.clear();
  document.viewGeneration += 1;
}

void TilemapView::focusFirstProp() {
  const std::vector<PropRow> rows = propRows(document, document.thingSelection);
  // The rows are sorted, so this is the first key in that order; with no properties at all the
  // mark asks to start adding one.
  pendingField = rows.empty() ? std::string(1, kStartAdding) : rows.front().key;
  needsLayout = 1;
}

// Returns false for ids that aren't its own, which lets menuChosen try the other menus.
bool TilemapView::propMenuChosen(uint32_t id) {
  TilemapDoc& d = document;
  if (id >= tilemap::kMenuPropSuggestionBase && id < tilemap::kMenuPropSuggestionBase + tilemap::kMaxSuggestions) {
    const size_t j = id - tilemap::kMenuPropSuggestionBase;
    if (j < suggestions.size()) {
      const std::string key = suggestions[j];
      uint8_t type = TileProp::kText;
      // The type is taken from the first thing on the map that has the key, whatever its name. A
      // kOther value counts as text, since addProp has no case for it.
      for (const PlacedThing& placed : d.things) {
        if (const TileProp* prop = placed.thing.prop(key)) {
          type = prop->type == TileProp::kOther ? uint8_t{TileProp::kText} : prop->type;
          break;
        }
      }
      editTargets.clear();
      for (const CellPair& cell : d.thingSelection) {
        const TileThing* thing = d.thingAt(cell.first, cell.second);
        // Things that already have the key are left out, because setProp would overwrite their
        // values.
        if (thing != nullptr && thing->prop(key) == nullptr) editTargets.push_back(cell);
      }
      addProp(key, type);
      // Left filled, the list would stand in for the selection at the next addProp.
      editTargets.clear();
    }
    edited();
    return true;
  }
  if (id >= tilemap::kMenuPropTypeBase && id < tilemap::kMenuPropTypeBase + 4) {
    retype(menuKey, static_cast<uint8_t>(id - tilemap::kMenuPropTypeBase), false);
    edited();
    return true;
  }
  switch (id) {
    case tilemap::kMenuPropRename:
      // The field is placed on the key's target, so without one no rename is begun and editMode
      // stays as it was.
      if (const Target* key = propTarget(menuKey, tilemap::kTagPropKey)) {
        editMode = tilemap::kEditRename;
        editKey = menuKey;
        editTargets = holding(menuKey);
        requestField(&key->x0, menuKey.c_str(), localised("Rename\u2026"), 0, false);
      }
      break;
    case tilemap::kMenuPropAddToAll: {
      const std::vector<CellPair> holders = holding(menuKey);
      if (holders.empty()) break;
      // Where the holders differ, the first one's value is the one spread. It is copied, as
      // setProp changes the document it comes from.
      const TileProp prop = *d.thingAt(holders[0].first, holders[0].second)->prop(menuKey);
      std::vector<CellPair> lacking;
      for (const CellPair& cell : d.thingSelection) {
        const TileThing* thing = d.thingAt(cell.first, cell.second);
        if (thing != nullptr && thing->prop(menuKey) == nullptr) lacking.push_back(cell);
      }
      d.setProp(lacking, prop, kStepAddProp);
      break;
    }
    case tilemap::kMenuPropRemove: d.removeProp(holding(menuKey), menuKey, kStepRemoveProp); break;
    case tilemap::kMenuPropPick:
      pickTargets = holding(menuKey);
      startPick(menuKey, kStepPickRef);
      break;
    case tilemap::kMenuPropSelectTarget: {
      const std::vector<CellPair> holders = holding(menuKey);
      if (holders.empty()) break;
      const TileProp* prop = d.thingAt(holders[0].first, holders[0].second)->prop(menuKey);
      if (prop->type == TileProp::kCell && d.inside(prop->row, prop->column) &&
          d.thingAt(prop->row, prop->column) != nullptr) {
        d.selectThing(prop->row, prop->column, false);
      }
      break;
    }
    // Clearing a reference removes the property itself, as Remove does; the step's kind is what
    // differs.
    case tilemap::kMenuPropClear: d.removeProp(holding(menuKey), menuKey, kStepUnlinkRef); break;
    case tilemap::kMenuPropClearValue:
      // menuKey still holds the key that the question was about. Resetting pendingType afterwards
      // makes a second such answer do nothing.
      if (pendingType != tilemap::kNoPendingType) retype(menuKey, pendingType, true);
      pendingType = tilemap::kNoPendingType;
      break;
    case tilemap::kMenuPropKeep: pendingType = tilemap::kNoPendingType; break;
    case tilemap::kMenuPropNew:
      suggestions.clear();
      editMode = tilemap::kEditNewKey;
      newKeyText.clear();
      problem = 0;
      editTargets = d.thingSelection;
      pendingField = std::string(1, kOpenNewKey);
      break;
    default: return false;
  }
  d.viewGeneration += 1;
  edited();
  return true;
}

// Returns false if no property field was open, so the caller can tell that the text wasn't meant
// for the panel.
bool TilemapView::propFieldEnded(const char* text, uint32_t reason) {
  if (editMode == tilemap::kEditNone) return false;
  TilemapDoc& d = document;
  const uint8_t mode = editMode;
  const std::string key = editKey;
  const std::vector<CellPair> targetsOf = editTargets;
  // Cleared after the state is copied, so the field counts as closed on every path; a refused key
  // sets the mode again further down.
  editMode = tilemap::kEditNone;
  const std::string typed = text ? text : "";
  if (reason == kFieldCancelled) {
    problem = 0;
    editTargets.clear();
    edited();
    return true;
  }
  if (mode == tilemap::kEditValue) {
    const TileProp* first = nullptr;
    for (const CellPair& cell : targetsOf) {
      const TileThing* thing = d.thingAt(cell.first, cell.second);
      // The first targeted thing that still has the key decides whether the text is read as a
      // number or as plain text.
      if (thing != nullptr && (first = thing->prop(key)) != nullptr) break;
    }
    if (first != nullptr && first->type == TileProp::kNumber) {
      std::string normal;
      // A number is stored in its normal form. Blank input leaves the old value without a
      // complaint, while other text that isn't a number sets the problem for this key.
      if (TileProp::normalNumber(typed, &normal)) {
        d.setProp(targetsOf, TileProp::ofNumber(key, normal), kStepSetProp);
        problem = 0;
      } else if (!trimmedBlanks(typed).empty()) {
        problem = tilemap::kProblemNumber;
        problemKey = key;
      }
    } else {
      d.setProp(targetsOf, TileProp::ofText(key, typed), kStepSetProp);
      problem = 0;
    }
    editTargets.clear();
    d.viewGeneration += 1;
    edited();
    return true;
  }
  const std::string newKey = trimmedBlanks(typed);
  // 0 means that the key can be used, 6 that one of the targets already has it; other values come
  // from keyProblem.
  uint8_t found = 0;
  if (mode == tilemap::kEditNewKey) {
    // An empty new key isn't an error: found stays 0, nothing is added and the field closes. An
    // empty name in a rename does go through keyProblem.
    if (!newKey.empty()) {
      found = static_cast<uint8_t>(TilemapDoc::keyProblem(newKey, nullptr));
      if (found == 0) {
        for (const CellPair& cell : targetsOf) {
          const TileThing* thing = d.thingAt(cell.first, cell.second);
          if (thing != nullptr && thing->prop(newKey) != nullptr) found = 6;
        }
      }
    }
  } else if (newKey != key) {
    found = static_cast<uint8_t>(TilemapDoc::keyProblem(newKey, nullptr));
    if (found == 0) {
      for (const CellPair& cell : targetsOf) {
        const TileThing* thing = d.thingAt(cell.first, cell.second);
        if (thing != nullptr && thing->prop(newKey) != nullptr) found = 6;
      }
    }
  }
  bool stays = false;
  if (found == 0) {
    problem = 0;
    if (mode == tilemap::kEditNewKey && !newKey.empty()) {
      editTargets = targetsOf;
      // A key typed by hand starts out as text; its type can be changed afterwards.
      addProp(newKey, TileProp::kText);
      editTargets.clear();
    } else if (mode == tilemap::kEditRename && newKey != key) {
      d.renameProp(targetsOf, key, newKey);
    }
  } else {
    problem = found;
    // A refused new key has no row of its own yet, so the problem is tied to an empty key.
    problemKey = mode == tilemap::kEditRename ? key : std::string();
    // After a refusal the field is asked for again with the typed text, mode and cells restored.
    // If the user has left the field, the problem is shown but the field isn't reopened.
    if (reason != kFieldLeft) {
      editMode = mode;
      editKey = key;
      newKeyText = newKey;
      editTargets = targetsOf;
      pendingField = mode == tilemap::kEditNewKey ? std::string(1, kOpenNewKey) : std::string(1, kOpenRename) + key;
      stays = true;
    }
  }
  // Kept only for a field that is to reopen, since leftover cells would be taken by the next
  // addProp.
  if (!stays) editTargets.clear();
  d.viewGeneration += 1;
  edited();
  return true;
}

// The labels the panel's targets carry, cut to their byte limits.
std::string propTypeLabel(const std::string& key) {
  return tilemap::fitted(filled("Type of \u201C{key}\u201D", {textArg("key", key.c_str())}), kLabelBytes);
}

std::string propRemoveLabel(const std::string& key, int32_t total, int32_t have) {
  // With a single thing the count would say nothing. Otherwise it is the number of holders, not of
  // selected things: 2 of 3 gives "from 2 Things".
  if (total < 2) return tilemap::fitted(filled("Remove Property \u201C{key}\u201D", {textArg("key", key.c_str())}), kLabelBytes);
  return tilemap::fitted(filled("Remove \u201C{key}\u201D from {count} Things", {textArg("key", key.c_str()), numberArg("count", have)}),
                kLabelBytes);
}

}  // namespace tvu::pixel
