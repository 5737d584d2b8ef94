// Recorded script values written as JSON: containers shared between globals
// written once, long ones cut at 200 items, deep ones as text.
#include "editor/assistant/values_json.h"

#include <cstdlib>

#include "editor/assistant/game_json.h"
#include "editor/assistant/json_text.h"
#include "editor/project/game_session.h"
#include "engine/world.h"

namespace tvu::mcp {
namespace {

// Turns recorded values into JSON text and finds one value by its path. valuesJson reads the rows
// of one frame, groups them by module and hands the slots to valueJson, which calls itself for the
// contents of containers. One SeenNodes map runs through that whole walk, so a container met again
// becomes a same_as reference to the path it was first met under. valueAtPath goes the other way:
// it takes a path of the same shape and steps down through the recorded nodes, without the item
// and depth limits used for writing.
constexpr size_t kMaxItems = 200;
constexpr uint32_t kMaxDepth = 16;
// A container written as text shows at most this many items; a dict key in a path, this many.
constexpr uint32_t kTextItems = 8;
constexpr uint32_t kKeyItems = 4;
constexpr uint32_t kScalarLimit = 100;

// JSON has no literal for infinity or not-a-number, so texts such as inf, -inf and nan are caught
// by their letters. An exponent's e is not among them, so 1e+20 still passes as a number.
bool notANumber(std::string_view text) { return text.find_first_of("ian") != std::string_view::npos; }

bool isContainer(const game::VNode* node) {
  return node && (node->kind == game::VNode::kList || node->kind == game::VNode::kTuple ||
                  node->kind == game::VNode::kDict || node->kind == game::VNode::kSet);
}

// valueJson calls this after isContainer has let the node through, so the default case can only be
// a set.
const char* containerName(game::VNode::Kind kind) {
  switch (kind) {
    case game::VNode::kList: return "list";
    case game::VNode::kTuple: return "tuple";
    case game::VNode::kDict: return "dict";
    default: return "set";
  }
}

std::string quotedJson(std::string_view text) {
  std::string out;
  jsonString(out, text);
  return out;
}

}  // namespace

ValuesQuery valuesQuery(const JsonValue*) { return {}; }

std::string valueJson(const game::ValueHistory& history, const World* world, const game::VSlot& slot,
                      const std::string& path, SeenNodes& seen, uint32_t depth) {
  switch (slot.kind) {
    case game::VSlot::kNone: return "null";
    case game::VSlot::kBool: return (slot.payload & 0xFF) != 0 ? "true" : "false";
    case game::VSlot::kInt:
    case game::VSlot::kFloat: {
      const std::string text = history.repr(slot, kScalarLimit);
      return notANumber(text) ? quotedJson(text) : text;
    }
    // The outer pair of characters is swapped for square brackets: a repr of (3, 4) becomes [3,
    // 4]. One nan or inf component turns the whole vector into a quoted string.
    case game::VSlot::kVec2: {
      const std::string text = history.repr(slot, kScalarLimit);
      if (notANumber(text) || text.size() < 2) return quotedJson(text);
      return "[" + text.substr(1, text.size() - 2) + "]";
    }
    case game::VSlot::kEntity: {
      // The payload packs both halves of the id, the low 32 bits first. Without a world the entity
      // counts as not alive, so its name is not looked up and the object holds the id and alive
      // false.
      const TvEntityId id{static_cast<uint32_t>(slot.payload), static_cast<uint32_t>(slot.payload >> 32)};
      const bool alive = world && game::entityAlive(*world, id);
      std::string out = "{";
      if (alive && !nameOf(*world, id).empty()) addText(out, "entity", nameOf(*world, id));
      addText(out, "id", entityId(id));
      if (!alive) addFlag(out, "alive", false);
      return closeObject(out);
    }
    case game::VSlot::kCycle: return R"({"cycle":true})";
    default: break;
  }
  const game::VNode* node = slot.node();
  if (!node) return "null";
  if (node->kind == game::VNode::kStr) return quotedJson(node->text);
  if (!isContainer(node)) {
    std::string out = "{";
    if (node->kind == game::VNode::kFunction) {
      const std::string text = history.repr(slot, kScalarLimit);
      // Keeps the text before the first parenthesis, so update(dt) would give update.
      const size_t open = text.find('(');
      addText(out, "function", open == std::string::npos ? text : text.substr(0, open));
    } else if (node->kind == game::VNode::kEngine) {
      addText(out, "engine", node->text);
    } else {
      addText(out, "text", history.repr(slot, kScalarLimit));
    }
    return closeObject(out);
  }
  // Identity is the node's address, not equal contents: two separate lists holding the same items
  // are both written out.
  if (const auto first = seen.find(node); first != seen.end()) {
    std::string out = "{";
    addText(out, "same_as", first->second);
    return closeObject(out);
  }
  // Registered before the contents are walked, so a container that holds itself ends in same_as
  // instead of endless recursion.
  seen.emplace(node, path);
  // A global's own value has depth 0, so containers down to depth 16 are written as JSON and one
  // at depth 17 becomes text.
  if (depth > kMaxDepth) {
    std::string out = "{";
    addText(out, "text", history.repr(slot, kTextItems));
    return closeObject(out);
  }
  const bool dict = node->kind == game::VNode::kDict;
  // A dict keeps keys and values in alternating slots, so 6 slots are 3 entries.
  const size_t n = dict ? node->slots.size() / 2 : node->slots.size();
  const size_t shown = std::min(n, kMaxItems);
  std::string json;
  bool plain = false;
  if (dict) {
    // An object needs string keys. One other key among the entries shown turns the whole dict into
    // an array of key and value pairs.
    bool textKeys = true;
    for (size_t i = 0; i < shown; ++i) {
      const game::VNode* key = node->slots[i * 2].node();
      if (!key || key->kind != game::VNode::kStr) textKeys = false;
    }
    std::vector<std::string> items;
    std::string object = "{";
    for (size_t i = 0; i < shown; ++i) {
      const game::VSlot& key = node->slots[i * 2];
      const game::VSlot& value = node->slots[i * 2 + 1];
      if (textKeys) {
        const std::string& name = key.node()->text;
        addRaw(object, name, valueJson(history, world, value, path + "[" + quotedJson(name) + "]", seen, depth + 1));
      } else {
        const std::string step = path + "[" + history.repr(key, kKeyItems) + "]";
        items.push_back("[" + valueJson(history, world, key, step, seen, depth + 1) + "," +
                        valueJson(history, world, value, step, seen, depth + 1) + "]");
      }
    }
    json = textKeys ? closeObject(object) : arrayJson(items);
    plain = textKeys && n <= kMaxItems;
  } else {
    std::vector<std::string> items;
    for (size_t i = 0; i < shown; ++i) {
      items.push_back(
          valueJson(history, world, node->slots[i], path + "[" + std::to_string(i) + "]", seen, depth + 1));
    }
    json = arrayJson(items);
    // A bare array stands for a list or tuple, so a set is wrapped under its kind's name whatever
    // its length.
    plain = node->kind != game::VNode::kSet && n <= kMaxItems;
  }
  if (plain) return json;
  std::string out = "{";
  addRaw(out, containerName(node->kind), json);
  // For 250 items the first 200 are written, with count 250 and more 50.
  if (n > kMaxItems) {
    addNumber(out, "count", double(n));
    addNumber(out, "more", double(n - kMaxItems));
  }
  return closeObject(out);
}

std::string valuesJson(game::Session& session, uint32_t frame, const ValuesQuery& query,
                       std::vector<std::string>* changed) {
  std::vector<game::ValueHistory::Row> rows;
  // No rows gives an empty string, while rows that the filter drops entirely give an empty object.
  if (!session.valueHistory.valuesAt(frame, rows) || rows.empty()) return {};
  const World* world = session.worldAt(frame);
  std::map<std::string, std::string> modules;
  SeenNodes seen;
  for (const game::ValueHistory::Row& row : rows) {
    // Function definitions are no values; the inspector does not list them either.
    if (!row.name || row.isFunction) continue;
    const std::string& full = row.name->name;
    // Splits at the last dot: ui.menu.score is score in module ui.menu. A name without a dot
    // serves as both module and member.
    const size_t dot = full.rfind('.');
    const std::string module = dot == std::string::npos ? full : full.substr(0, dot);
    const std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
    // Filtered before valueJson runs, so a dropped module registers no containers and same_as
    // cannot point into it.
    if (!query.modules.empty() && !query.modules.contains(module)) continue;
    const std::string value = row.tooBig ? std::string(R"({"too_large":true})")
                                         : valueJson(session.valueHistory, world, row.slot, full, seen, 0);
    // The opening brace goes in with a module's first row; the objects stay open until the loop at
    // the end closes them.
    auto [entry, made] = modules.try_emplace(module, "{");
    addRaw(entry->second, name, value);
    if (changed && row.changed) changed->push_back(quotedJson(full));
  }
  std::string out = "{";
  for (const auto& [module, members] : modules) addRaw(out, module, closeObject(members));
  return closeObject(out);
}

// The slot doubles as the cursor. When a later step fails it holds the value reached so far, so
// use it only after a true result.
bool valueAtPath(game::Session& session, std::string_view path, uint32_t frame, game::VSlot& slot) {
  const size_t open = path.find('[');
  if (!session.valueHistory.valueAt(path.substr(0, open), frame, &slot)) return false;
  size_t at = open;
  while (at != std::string_view::npos && at < path.size()) {
    if (path[at] != '[') return false;
    const size_t close = path.find(']', at);
    if (close == std::string_view::npos) return false;
    const std::string_view step = path.substr(at + 1, close - at - 1);
    at = close + 1;
    const game::VNode* node = slot.node();
    if (!node) return false;
    if (node->kind == game::VNode::kList || node->kind == game::VNode::kTuple) {
      char* end = nullptr;
      const std::string digits(step);
      const long long index = std::strtoll(digits.c_str(), &end, 10);
      // Refuses an empty step and one with trailing characters, such as 1x.
      if (digits.empty() || *end != '\0') return false;
      const long long count = static_cast<long long>(node->slots.size());
      // Negative indexes count from the end: with 3 items, -1 becomes 2, while -4 becomes -1 and
      // is refused.
      const long long wanted = index < 0 ? count + index : index;
      if (wanted < 0 || wanted >= count) return false;
      slot = node->slots[static_cast<size_t>(wanted)];
    } else if (node->kind == game::VNode::kDict) {
      // A quoted step matches string keys alone; an unquoted one is compared with the key's repr,
      // so [3] can find a number key and ["3"] cannot.
      const bool quoted = step.size() >= 2 && (step.front() == '"' || step.front() == '\'') && step.back() == step.front();
      const std::string_view key = quoted ? step.substr(1, step.size() - 2) : step;
      bool found = false;
      for (size_t i = 0; i + 1 < node->slots.size() && !found; i += 2) {
        const game::VNode* keyNode = node->slots[i].node();
        const bool match = quoted ? (keyNode && keyNode->kind == game::VNode::kStr && keyNode->text == key)
                                  : session.valueHistory.repr(node->slots[i], kScalarLimit) == key;
        if (match) {
          slot = node->slots[i + 1];
          found = true;
        }
      }
      if (!found) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace tvu::mcp
