// Recording the script's module globals frame by frame and answering what they
// were at a frame (see value_history.h).
#include "editor/project/value_history.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

#include "script/vm/object.h"
#include "script/vm/vm.h"

namespace tvu::game {
namespace {

using tavlo_script::Object;
using tavlo_script::ObjectKind;
using tavlo_script::Tag;
using tavlo_script::Value;

// Bytes counted for a name, for a change entry and for a node before its texts.
constexpr uint64_t kNameBytes = 72;
constexpr uint64_t kChangeBytes = 32;
constexpr uint64_t kNodeBytes = 96;
constexpr uint64_t kInlineTextBytes = 23;
constexpr uint64_t kSlotBytes = 16;
// A value nested deeper than this is kept as an opaque node: the recorder walks
// values with the call stack, and a script can nest lists without end.
constexpr uint32_t kCaptureDepth = 1000;
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Short texts lie inside the std::string itself, so any capacity below the object's own size
// counts as the fixed inline amount. Longer ones count by capacity, the memory held, not by
// length.
uint64_t textBytes(const std::string& text) {
  return text.capacity() < sizeof(std::string) ? kInlineTextBytes : text.capacity();
}

uint64_t identityOf(const Object* object) { return reinterpret_cast<uint64_t>(object); }

// Wraps the pointer without taking a reference; whoever stores the slot has to retain it.
VSlot nodeSlot(VNode* node) { return VSlot{VSlot::kNode, reinterpret_cast<uint64_t>(node)}; }

template <typename Number>
std::string shortest(Number value) {
  // The shortest form of a double that reads back exactly takes at most 24 characters, so 64 are
  // enough. to_chars writes no terminating zero, hence the end taken from result.ptr.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string floatText(double value) {
  std::string text = shortest(value);
  if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan") return text;
  // Keeps floats apart from ints: 5 becomes "5.0", while "0.25" and "1e+20" already show what they
  // are.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string float32Text(float value) {
  std::string text = shortest(value);
  // The letters n and a catch "inf" and "nan" as well, so neither gets a ".0". Formatting as float
  // and not as double writes 0.1f as "0.1" and not as its longer double expansion.
  if (text.find_first_of(".ena") == std::string::npos) text += ".0";
  return text;
}

void quoteInto(const std::string& text, std::string& out) {
  const bool hasSingle = text.find('\'') != std::string::npos;
  // Double quotes are used only when the text has a single quote and no double one: it's becomes
  // "it's". With both present the single quotes stay outside and those inside are escaped.
  const char quote = hasSingle && text.find('"') == std::string::npos ? '"' : '\'';
  static const char kHex[] = "0123456789abcdef";
  out += quote;
  for (const char c : text) {
    // Where char is signed, bytes from 128 up are negative and would pass the test for control
    // characters below. As unsigned they fall through to the last branch, so UTF-8 text is copied
    // unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == quote) {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 32 || byte == 127) {
      // Two hex digits, high half first: byte 27 becomes \x1b.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += quote;
}

}  // namespace

bool VSlot::same(const VSlot& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case kNone:
    case kCycle:
      return true;
    case kBool:
      return (payload & 0xFF) == (other.payload & 0xFF);
    case kInt:
    case kFloat:
    case kVec2:
    case kEntity:
    case kNode:
      // Payloads are compared as bits. A NaN therefore equals the same NaN and is no change on
      // every frame, while 0.0 and -0.0 differ. Nodes compare by address, which works because
      // capture hands back the old node when nothing in it changed.
      return payload == other.payload;
    default:
      return false;
  }
}

uint64_t VNode::size() const {
  // Built from capacities, so a node must not be altered once addNew has counted it: releaseNode
  // subtracts a freshly computed size, and the two have to agree.
  return kNodeBytes + textBytes(text) + textBytes(data) + slots.capacity() * kSlotBytes;
}

// Bookkeeping --------------------------------------------------------------------

VNode* ValueHistory::make(VNode::Kind kind, uint64_t object) {
  // The node starts with no references and is not yet counted. The caller fills it, passes it to
  // addNew, and the first retain gives it an owner.
  auto* node = new VNode;
  node->kind = kind;
  node->object = object;
  return node;
}

void ValueHistory::addNew(VNode* node) {
  const uint64_t size = node->size();
  totalBytes += size;
  frameBytes += size;
}

void ValueHistory::retain(const VSlot& slot) {
  if (VNode* node = slot.node()) ++node->refs;
}

void ValueHistory::release(const VSlot& slot) {
  if (VNode* node = slot.node()) releaseNode(node);
}

void ValueHistory::releaseNode(VNode* node) {
  // A work list, not recursion: a deeply nested value must not exhaust the stack.
  std::vector<VNode*> work{node};
  while (!work.empty()) {
    VNode* next = work.back();
    work.pop_back();
    // Another entry or parent still holds the node, so its children keep the references it owns on
    // them.
    if (--next->refs > 0) continue;
    // The minimum stops the unsigned total from wrapping below zero.
    totalBytes -= std::min(totalBytes, next->size());
    for (const VSlot& slot : next->slots) {
      // Each slot owns one reference, so a child listed twice in the node is pushed twice and
      // loses two.
      if (VNode* child = slot.node()) work.push_back(child);
    }
    delete next;
  }
}

void ValueHistory::clear() {
  for (Name& name : names) {
    // A change entry and lastSlot hold separate references even when they name the same node, so
    // both are given up.
    for (const Change& change : name.changes) release(change.slot);
    release(name.lastSlot);
  }
  names.clear();
  nameIndex.clear();
  for (Frame& entry : frames) entry = Frame{};
  seen.clear();
  totalBytes = frameBytes = 0;
  firstFrame = lastFrame = startFrame = 0;
  valid = 0;
}

void ValueHistory::append(uint32_t index, uint32_t frame, VSlot slot, uint8_t flags) {
  // The entry owns a reference of its own, which dropBefore or clear releases. At most one entry
  // per name is appended in a frame and frames only grow, so the changes stay sorted, as the
  // binary searches need.
  retain(slot);
  names[index].changes.push_back(Change{frame, slot, flags});
  totalBytes += kChangeBytes;
  frameBytes += kChangeBytes;
  frames[frame % kFrames].changed.push_back(index);
}

// Recording ----------------------------------------------------------------------

void ValueHistory::record(const tavlo_script::VM& machine, uint32_t frame) {
  const auto started = std::chrono::steady_clock::now();
  // Frames must strictly increase. Recording the last frame again, or an earlier one, throws the
  // whole history away and starts anew from there.
  if (valid && lastFrame >= frame) clear();
  if (!valid) {
    valid = 1;
    // On the start frame every global gets its first entry; startFrame is remembered so that these
    // are not reported as changes.
    firstFrame = startFrame = frame;
  }
  // The ring has kFrames entries, so frames 300 apart share one: frame 300 lands on the entry of
  // frame 0. The old frame is dropped first, while its list of changed names can still be read.
  if (frame >= firstFrame + kFrames) dropBefore(frame - (kFrames - 1));
  lastFrame = frame;
  Frame& entry = frames[frame % kFrames];
  entry.frame = frame;
  entry.used = 1;
  entry.bytes = 0;
  entry.changed.clear();

  vm = &machine;
  // Script object addresses identify objects only within one recording; a later frame may find
  // another object at the same address.
  seen.clear();
  frameBytes = 0;
  struct Visit {
    ValueHistory* history;
    uint32_t frame;
  } visit{this, frame};
  machine.for_each_module_value(
      [](void* user, std::string_view name, const Value& value) {
        auto* v = static_cast<Visit*>(user);
        v->history->recordOne(name, value, v->frame);
      },
      &visit);

  // Globals the walk above did not meet have disappeared. They get one kGone entry, and the flag
  // on the last entry keeps later frames from adding more. Giving up lastSlot lets the value go
  // once no older entry holds it.
  for (uint32_t index = 0; index < names.size(); ++index) {
    Name& name = names[index];
    if (name.lastSeen == frame || name.changes.empty() || (name.changes.back().flags & kGone)) continue;
    append(index, frame, VSlot{}, kGone);
    release(name.lastSlot);
    name.lastSlot = VSlot{};
    name.isFunction = 0;
  }

  vm = nullptr;
  seen.clear();
  frames[frame % kFrames].bytes = frameBytes;
  lastDuration = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void ValueHistory::recordOne(std::string_view text, const Value& value, uint32_t frame) {
  auto found = nameIndex.find(text);
  uint32_t index = 0;
  if (found == nameIndex.end()) {
    index = static_cast<uint32_t>(names.size());
    // Names are added here and removed only by clear, so an index stays valid while the vector
    // grows. Frame::changed and nameIndex rely on that.
    names.push_back(Name{std::string(text), {}, {}, 0, 0});
    nameIndex.emplace(std::string(text), index);
    totalBytes += kNameBytes + text.size();
  } else {
    index = found->second;
  }
  names[index].lastSeen = frame;

  const uint64_t before = frameBytes;
  // The previous value is passed along so that unchanged parts can be reused. The result carries
  // no reference yet; if it is the old node, lastSlot already owns it.
  const VSlot slot = capture(value, names[index].lastSlot, 0);
  Name& name = names[index];
  const VNode* node = slot.node();
  name.isFunction = node != nullptr && node->kind == VNode::kFunction;

  if (!name.changes.empty() && !(name.changes.back().flags & kGone) && slot.same(name.lastSlot)) {
    // The value was too big when it changed but has now stayed the same for a frame, so its nodes
    // cost nothing new and the entry can hold it. kLate marks that this is no change of the value.
    if (name.changes.back().flags & kTooBig) append(index, frame, slot, kLate);
    return;
  }
  // Only nodes made in this call count, not shared parts. A flat list of 65536 ints reaches the
  // limit by its slots alone, 65536 * 16 = 1048576, so changing one item in it already gives a
  // kTooBig entry.
  if (frameBytes - before > kTooBigBytes) {
    append(index, frame, VSlot{}, kTooBig);
  } else {
    append(index, frame, slot, 0);
  }
  // Retained even when the entry is kTooBig, so the next frame has something to compare with. The
  // new value is retained before the old one is released, because both may share nodes.
  retain(slot);
  release(names[index].lastSlot);
  names[index].lastSlot = slot;
}

// Turns a script value into a slot, reusing nodes of `previous`, the value found at the same place
// one recording earlier. New nodes come back with no references, so the caller must retain the
// result.
VSlot ValueHistory::capture(const Value& value, const VSlot& previous, uint32_t depth) {
  switch (value.tag) {
    case Tag::nil:
      return VSlot{};
    case Tag::boolean:
      return VSlot{VSlot::kBool, value.b ? 1u : 0u};
    case Tag::integer:
      return VSlot{VSlot::kInt, static_cast<uint64_t>(value.i)};
    case Tag::number:
    case Tag::vec2:
    case Tag::entity:
      return VSlot{value.tag == Tag::number ? VSlot::kFloat : value.tag == Tag::vec2 ? VSlot::kVec2 : VSlot::kEntity,
                   value.bits};
    case Tag::ref:
      break;
  }
  const Object* object = value.o;
  if (object == nullptr) return VSlot{};
  const uint64_t id = identityOf(object);
  if (const auto found = seen.find(id); found != seen.end()) {
    // An object met again in this frame gives the node already made for it, so two globals holding
    // one list share it. A null node means the object is still being walked further up, which
    // makes this a cycle.
    return found->second.node != nullptr ? nodeSlot(found->second.node) : VSlot{VSlot::kCycle, 0};
  }
  VNode* old = previous.node();

  // Returns the old node if `keep` holds, else makes, fills and counts a new one. Counting comes
  // after filling because the size depends on the texts.
  auto keepOr = [&](bool keep, VNode::Kind kind, auto fill) {
    VNode* node = old;
    if (!keep) {
      node = make(kind, id);
      fill(*node);
      addNew(node);
    }
    seen[id].node = node;
    return nodeSlot(node);
  };

  const bool opaque = depth >= kCaptureDepth;
  // Past the depth limit the kind is replaced by one without a case of its own, so the value takes
  // the default branch and nothing below it is walked.
  switch (opaque ? ObjectKind::range : object->kind) {
    case ObjectKind::string: {
      const auto* s = static_cast<const tavlo_script::StringObj*>(object);
      const std::string_view text(s->data(), s->length);
      // Strings are compared by content and not by object, so a script that builds an equal string
      // every frame records no change.
      return keepOr(old && old->kind == VNode::kStr && old->text == text, VNode::kStr,
                    [&](VNode& n) { n.text = text; });
    }
    case ObjectKind::bytes: {
      const auto* b = static_cast<const tavlo_script::BytesObj*>(object);
      const std::string_view data(reinterpret_cast<const char*>(b->data()), b->length);
      return keepOr(old && old->kind == VNode::kBytes && old->data == data, VNode::kBytes, [&](VNode& n) {
        n.data = data;
        n.text = vm->to_string(value);
      });
    }
    case ObjectKind::engine: {
      const auto* e = static_cast<const tavlo_script::EngineObj*>(object);
      const std::string_view data(reinterpret_cast<const char*>(e->data()), e->length);
      const auto type = static_cast<uint32_t>(e->type);
      // The type id is compared along with the payload, since two engine types can hold the same
      // bytes.
      return keepOr(old && old->kind == VNode::kEngine && old->count == type && old->data == data, VNode::kEngine,
                    [&](VNode& n) {
                      n.count = type;
                      n.data = data;
                      n.text = vm->engine_type_name(value);
                    });
    }
    case ObjectKind::function: {
      const uint32_t number = static_cast<const tavlo_script::FunctionObj*>(object)->proto;
      return keepOr(old && old->kind == VNode::kFunction && old->object == id && old->count == number,
                    VNode::kFunction, [&](VNode& n) {
                      n.count = number;
                      n.text = vm->function_signature(value);
                    });
    }
    case ObjectKind::list:
    case ObjectKind::tuple:
    case ObjectKind::dict:
      break;
    default:
      return keepOr(old && old->kind == VNode::kOther && old->object == id, VNode::kOther,
                    [&](VNode& n) { n.text = opaque ? std::string(kEllipsis) : vm->to_string(value); });
  }

  // A container: its items in order (a dict's as key, value pairs).
  std::vector<const Value*> items;
  VNode::Kind kind = VNode::kList;
  uint32_t count = 0;
  if (object->kind == ObjectKind::list) {
    const auto* list = static_cast<const tavlo_script::ListObj*>(object);
    count = list->length;
    items.reserve(count);
    for (uint32_t k = 0; k < count; ++k) items.push_back(&list->items[k]);
  } else if (object->kind == ObjectKind::tuple) {
    const auto* tuple = static_cast<const tavlo_script::TupleObj*>(object);
    kind = VNode::kTuple;
    count = tuple->count;
    items.reserve(count);
    for (uint32_t k = 0; k < count; ++k) items.push_back(&tuple->items()[k]);
  } else {
    const auto* dict = static_cast<const tavlo_script::DictObj*>(object);
    const bool isSet = dict->is_set();
    kind = isSet ? VNode::kSet : VNode::kDict;
    count = dict->live;
    // Widened before doubling, so that a large count cannot overflow 32 bits.
    items.reserve(isSet ? count : 2 * size_t{count});
    for (uint32_t k = 0; k < dict->used; ++k) {
      const tavlo_script::DictEntry& entry = dict->entries[k];
      // Entries in any other state hold no live pair; `used` runs over them too, whereas `live`
      // leaves them out.
      if (entry.state != 1) continue;
      items.push_back(&entry.key);
      if (!isSet) items.push_back(&entry.value);
    }
  }

  seen[id].node = nullptr;  // being recorded: meeting it again is a cycle
  // The old node can stand only for the same object with the same number of items. A list replaced
  // by an equal new one therefore gets a new node and counts as changed, though its unchanged
  // strings are still shared.
  const bool sharable = old != nullptr && old->kind == kind && old->object == id && old->count == count &&
                        old->slots.size() == items.size();
  const bool oldIsContainer = old != nullptr && !old->slots.empty();
  // While nothing differs no node is made: a null `built` means every item so far matched the old
  // node.
  VNode* built = sharable ? nullptr : make(kind, id);
  if (built != nullptr) built->slots.reserve(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    // Items are matched by position. Each is compared with the old item at its index, so an
    // insertion at the front of a list shifts the pairs and shares less.
    const VSlot before = oldIsContainer && k < old->slots.size() ? old->slots[k] : VSlot{};
    const VSlot slot = capture(*items[k], before, depth + 1);
    if (built == nullptr) {
      if (slot.same(old->slots[k])) continue;
      built = make(kind, id);
      built->slots.reserve(items.size());
      // First difference: the items before it are taken over from the old node, each with a
      // reference for the new one. If only item 500 of 1000 changed, 500 slots are copied here and
      // the loop adds the rest.
      for (size_t j = 0; j < k; ++j) {
        retain(old->slots[j]);
        built->slots.push_back(old->slots[j]);
      }
    }
    retain(slot);
    built->slots.push_back(slot);
  }
  if (built == nullptr) {
    seen[id].node = old;
    return nodeSlot(old);
  }
  built->count = count;
  addNew(built);
  seen[id].node = built;
  return nodeSlot(built);
}

// Forgetting old frames --------------------------------------------------------------

void ValueHistory::dropBefore(uint32_t frame) {
  if (!valid || firstFrame >= frame) return;
  if (lastFrame < frame) {
    clear();
    return;
  }
  std::vector<uint32_t> touched;
  // Frame `frame` is included, since an entry made in it replaces the older one of the same name.
  // Its ring entry is kept, the earlier ones are emptied.
  for (uint32_t f = firstFrame; f <= frame; ++f) {
    Frame& entry = frames[f % kFrames];
    if (!entry.used || entry.frame != f) continue;
    touched.insert(touched.end(), entry.changed.begin(), entry.changed.end());
    if (f < frame) entry = Frame{};
  }
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const uint32_t index : touched) {
    std::vector<Change>& changes = names[index].changes;
    // The entry in force at `frame` stays, and so does everything after it.
    const auto after = std::upper_bound(changes.begin(), changes.end(), frame,
                                        [](uint32_t f, const Change& c) { return f < c.frame; });
    if (after == changes.begin()) continue;
    // With changes at 3, 8 and 12 and frame 10, `after` points at 12 and 8 is kept, as it still
    // gives the value at 10. Only 3 is released. A kept entry can thus be older than firstFrame.
    const auto keep = std::min(after - 1, changes.end() - 1);
    for (auto it = changes.begin(); it != keep; ++it) {
      release(it->slot);
      totalBytes -= std::min(totalBytes, kChangeBytes);
    }
    changes.erase(changes.begin(), keep);
  }
  firstFrame = frame;
}

// Queries -------------------------------------------------------------------------

const ValueHistory::Change* ValueHistory::inForce(const Name& name, uint32_t frame) const {
  // Finds the last change not later than the frame. With changes at 3 and 10, frame 7 gives the
  // entry of 3, frame 10 that of 10, and frame 2 none.
  const auto after = std::upper_bound(name.changes.begin(), name.changes.end(), frame,
                                      [](uint32_t f, const Change& c) { return f < c.frame; });
  if (after == name.changes.begin()) return nullptr;
  const Change& change = *(after - 1);
  return (change.flags & kGone) ? nullptr : &change;
}

bool ValueHistory::changedAt(const Change& change, uint32_t frame) const {
  return change.frame == frame && frame != startFrame && !(change.flags & kLate);
}

bool ValueHistory::counts(const Change& change) const {
  // Entries older than firstFrame are left over from dropBefore to supply a value; their frame is
  // no longer in the history, so they are no change to report.
  return !(change.flags & kLate) && change.frame != startFrame && change.frame >= firstFrame &&
         change.frame <= lastFrame;
}

const ValueHistory::Change* ValueHistory::at(std::string_view name, uint32_t frame) const {
  const auto found = nameIndex.find(name);
  return found == nameIndex.end() ? nullptr : inForce(names[found->second], frame);
}

bool ValueHistory::valuesAt(uint32_t frame, std::vector<Row>& rows) const {
  rows.clear();
  if (!valid || frame < firstFrame || frame > lastFrame) return false;
  for (const Name& name : names) {
    const Change* change = inForce(name, frame);
    if (change == nullptr) continue;
    const VNode* node = change->slot.node();
    // The row borrows the name and the slot's node without a reference. Recording or clearing may
    // move or free them, so rows are to be used before that.
    rows.push_back(Row{&name, change->slot, changedAt(*change, frame),
                       static_cast<uint8_t>(node != nullptr && node->kind == VNode::kFunction),
                       static_cast<uint8_t>((change->flags & kTooBig) != 0)});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name->name < b.name->name; });
  return true;
}

bool ValueHistory::valueAt(std::string_view name, uint32_t frame, VSlot* slot, bool* changed) const {
  if (!valid || frame < firstFrame || frame > lastFrame) return false;
  const Change* change = at(name, frame);
  if (change == nullptr) return false;
  // The slot is borrowed too: retain it to keep its node beyond the next record, dropBefore or
  // clear.
  if (slot != nullptr) *slot = change->slot;
  if (changed != nullptr) *changed = changedAt(*change, frame);
  return true;
}

int64_t ValueHistory::valueChange(std::string_view name, uint32_t frame, int32_t direction) const {
  const auto found = nameIndex.find(name);
  if (!valid || found == nameIndex.end()) return -1;
  const std::vector<Change>& changes = names[found->second].changes;
  // A negative direction looks for the nearest change before the frame, any other value for the
  // nearest one after it. The frame itself never matches, and -1 means there is none.
  if (direction < 0) {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      if (it->frame < frame && counts(*it)) return it->frame;
    }
  } else {
    for (const Change& change : changes) {
      if (change.frame > frame && counts(change)) return change.frame;
    }
  }
  return -1;
}

std::vector<uint32_t> ValueHistory::changesOf(std::string_view name, uint32_t from, uint32_t to) const {
  std::vector<uint32_t> result;
  const auto found = nameIndex.find(name);
  if (!valid || found == nameIndex.end()) return result;
  for (const Change& change : names[found->second].changes) {
    if (change.frame >= from && change.frame <= to && counts(change)) result.push_back(change.frame);
  }
  return result;
}

uint64_t ValueHistory::bytesOf(uint32_t frame) const {
  const Frame& entry = frames[frame % kFrames];
  // Frames 5 and 305 use the same ring entry, so the stored frame number has to match.
  return entry.used && entry.frame == frame ? entry.bytes : 0;
}

// Text of values -------------------------------------------------------------------

std::string ValueHistory::kindName(const VSlot& slot) const {
  switch (slot.kind) {
    case VSlot::kNone: return "None";
    case VSlot::kBool: return "bool";
    case VSlot::kInt: return "int";
    case VSlot::kFloat: return "float";
    case VSlot::kVec2: return "tuple";
    case VSlot::kEntity: return "entity";
    // The slot does not tell which kind of container closed the cycle, so every cycle is named a
    // list.
    case VSlot::kCycle: return "list";
    case VSlot::kNode: break;
    default: return "object";
  }
  const VNode* node = slot.node();
  switch (node->kind) {
    case VNode::kStr: return "str";
    case VNode::kBytes: return "bytes";
    case VNode::kList: return "list";
    case VNode::kTuple: return "tuple";
    case VNode::kDict: return "dict";
    case VNode::kSet: return "set";
    case VNode::kEngine: return node->text;
    case VNode::kFunction: return "function";
    default: return "object";
  }
}

std::string ValueHistory::repr(const VSlot& slot, uint32_t limit) const {
  std::string out;
  reprInto(slot, limit, 0, out);
  return out;
}

void ValueHistory::reprInto(const VSlot& slot, uint32_t limit, uint32_t depth, std::string& out) const {
  switch (slot.kind) {
    case VSlot::kNone: out += "None"; return;
    case VSlot::kBool: out += (slot.payload & 0xFF) ? "True" : "False"; return;
    case VSlot::kInt: out += std::to_string(static_cast<int64_t>(slot.payload)); return;
    case VSlot::kFloat: {
      double value = 0;
      std::memcpy(&value, &slot.payload, sizeof value);
      out += floatText(value);
      return;
    }
    case VSlot::kVec2: {
      float parts[2];
      std::memcpy(parts, &slot.payload, sizeof parts);
      out += "(" + float32Text(parts[0]) + ", " + float32Text(parts[1]) + ")";
      return;
    }
    case VSlot::kEntity:
      // The index is in the low half and the generation in the high half: index 3 with generation
      // 7 gives <entity 3:7>.
      out += "<entity " + std::to_string(static_cast<uint32_t>(slot.payload)) + ":" +
             std::to_string(static_cast<uint32_t>(slot.payload >> 32)) + ">";
      return;
    case VSlot::kCycle: out += "[...]"; return;
    case VSlot::kNode: break;
    default: return;
  }
  const VNode& node = *slot.node();
  switch (node.kind) {
    case VNode::kStr: quoteInto(node.text, out); return;
    case VNode::kBytes:
    case VNode::kOther: out += node.text; return;
    case VNode::kEngine: out += "<" + node.text + ">"; return;
    case VNode::kFunction: out += "def " + node.text; return;
    default: break;
  }
  // The outermost value has depth 0, so containers down to depth 32 are written out and those at
  // 33 are cut. This also bounds the recursion.
  if (depth > kReprDepth) {
    out += kEllipsis;
    return;
  }
  // Empty braces would read as an empty dict.
  if (node.kind == VNode::kSet && node.slots.empty()) {
    out += "set()";
    return;
  }
  const char* brackets = node.kind == VNode::kList ? "[]" : node.kind == VNode::kTuple ? "()" : "{}";
  const size_t stride = node.kind == VNode::kDict ? 2 : 1;
  const size_t itemCount = node.slots.size() / stride;
  out += brackets[0];
  for (size_t k = 0; k < itemCount; ++k) {
    if (k > 0) out += ", ";
    // The limit applies to each container separately, and a dict pair counts as one item. Five
    // items with limit 3 give [1, 2, 3, … 2 more].
    if (k == limit) {
      out += std::string(kEllipsis) + " " + std::to_string(itemCount - k) + " more";
      break;
    }
    reprInto(node.slots[k * stride], limit, depth + 1, out);
    if (stride == 2) {
      out += ": ";
      reprInto(node.slots[k * stride + 1], limit, depth + 1, out);
    }
  }
  // A tuple of one item needs the comma, as in (1,), to differ from a value in parentheses. With
  // limit 0 no item was written, so there is none.
  if (node.kind == VNode::kTuple && itemCount == 1 && limit > 0) out += ",";
  out += brackets[1];
}

}  // namespace tvu::game
