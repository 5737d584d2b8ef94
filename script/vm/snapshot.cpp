// Snapshots of module globals: capture copies strings and containers into nodes
// and holds everything else by a counted reference; rebuild makes new persistent
// values from the nodes, and restore puts them back under their names.

#include "script/vm/snapshot.h"

#include <algorithm>
#include <cstring>

#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

// What one node costs in a snapshot's byte total, besides a string's own bytes.
constexpr std::uint64_t kNodeBytes = 96;
// Containers nested deeper than this are held by reference instead of copied, so
// that capturing and rebuilding never recurse without bound.
constexpr std::size_t kCopyDepth = 512;

// A new persistent engine value with the same type and bytes.
Value copy_engine_value(Heap& heap, const EngineObj* source) {
  EngineObj* copy = heap.new_engine_value(source->type, source->length, true);
  if (!copy) return Value{};
  if (source->length > 0) std::memcpy(copy->data(), source->data(), source->length);
  return Value::object(copy);
}

}  // namespace

Snapshot::~Snapshot() { release_held(); }

Snapshot::Snapshot(Snapshot&& other) noexcept
    : globals(std::move(other.globals)),
      total_bytes(other.total_bytes),
      node_count(other.node_count),
      heap_(std::move(other.heap_)),
      held_(std::move(other.held_)) {
  other.held_.clear();
}

Snapshot& Snapshot::operator=(Snapshot&& other) noexcept {
  if (this != &other) {
    release_held();
    globals = std::move(other.globals);
    total_bytes = other.total_bytes;
    node_count = other.node_count;
    heap_ = std::move(other.heap_);
    held_ = std::move(other.held_);
    other.held_.clear();
  }
  return *this;
}

void Snapshot::release_held() {
  if (std::shared_ptr<Heap*> heap = heap_.lock()) {
    for (const Value& v : held_) (*heap)->release(v);
  }
  held_.clear();
}

Snapshot VM::snapshot() {
  Snapshot result;
  for (const auto& [name, value] : globals_) {
    const Object* o = object_of(value);
    if (o && (o->kind == ObjectKind::function || o->kind == ObjectKind::builtin || o->kind == ObjectKind::native)) {
      continue;
    }
    result.globals.insert_or_assign(name, capture(value, result));
    result.total_bytes += name.size();
  }
  return result;
}

Snapshot::Node VM::capture(const Value& value, Snapshot& owner) {
  std::vector<const Object*> path;
  return capture_at(value, owner, path);
}

Snapshot::Node VM::capture_at(const Value& value, Snapshot& owner, std::vector<const Object*>& path) {
  if (owner.heap_.expired()) owner.heap_ = heap_alive_;
  Snapshot::Node node;
  owner.total_bytes += kNodeBytes;
  const Object* o = object_of(value);
  if (!o) {
    node.value = value;
    return node;
  }
  const bool copyable = o->kind == ObjectKind::string || o->kind == ObjectKind::list || o->kind == ObjectKind::dict ||
                        o->kind == ObjectKind::tuple;
  // A container that holds itself is held by reference where it comes round again.
  const bool on_path = std::find(path.begin(), path.end(), o) != path.end();
  if (!copyable || on_path || path.size() >= kCopyDepth) {
    // An engine value is copied: scripts change vectors and colours in place, and
    // a snapshot must not see those changes.
    node.value = o->kind == ObjectKind::engine ? copy_engine_value(heap_, static_cast<const EngineObj*>(o))
                                               : heap_.escape(value);
    if (node.value.is_ref()) owner.held_.push_back(node.value);
    return node;
  }

  ++owner.node_count;
  path.push_back(o);
  switch (o->kind) {
    case ObjectKind::string: {
      node.type = Snapshot::str_node;
      node.text = std::string(string_of(value));
      owner.total_bytes += node.text.size();
      break;
    }
    case ObjectKind::list: {
      node.type = Snapshot::list_node;
      const auto* list = static_cast<const ListObj*>(o);
      // Read by index: the list cannot change while it is captured.
      for (std::uint32_t i = 0; i < list->length; ++i) node.children.push_back(capture_at(list->items[i], owner, path));
      break;
    }
    case ObjectKind::tuple: {
      node.type = Snapshot::tuple_node;
      const auto* tuple = static_cast<const TupleObj*>(o);
      for (std::uint32_t i = 0; i < tuple->count; ++i) node.children.push_back(capture_at(tuple->items()[i], owner, path));
      break;
    }
    default: {
      node.type = Snapshot::dict_node;
      const auto* dict = static_cast<const DictObj*>(o);
      node.set = dict->is_set();
      for (std::uint32_t i = 0; i < dict->used; ++i) {
        const DictEntry& entry = dict->entries[i];
        if (entry.state != 1) continue;
        node.keys.push_back(capture_at(entry.key, owner, path));
        node.children.push_back(capture_at(entry.value, owner, path));
      }
      break;
    }
  }
  path.pop_back();
  return node;
}

Value VM::rebuild(const Snapshot::Node& node) {
  switch (node.type) {
    case Snapshot::str_node: {
      StringObj* s = heap_.new_string(node.text, true);
      return s ? Value::object(s) : Value{};
    }
    case Snapshot::list_node: {
      if (node.children.size() >= UINT32_MAX) return Value{};
      ListObj* list = heap_.new_list(static_cast<std::uint32_t>(node.children.size() + 1), true);
      if (!list) return Value{};
      for (const Snapshot::Node& child : node.children) {
        Value item = rebuild(child);
        if (!heap_.list_push(list, item)) heap_.release(item);
      }
      return Value::object(list);
    }
    case Snapshot::tuple_node: {
      if (node.children.size() >= UINT32_MAX) return Value{};
      TupleObj* tuple = heap_.new_tuple(static_cast<std::uint32_t>(node.children.size()), true);
      if (!tuple) return Value{};
      for (std::size_t i = 0; i < node.children.size(); ++i) tuple->items()[i] = rebuild(node.children[i]);
      return Value::object(tuple);
    }
    case Snapshot::dict_node: {
      if (node.children.size() >= UINT32_MAX || node.keys.size() != node.children.size()) return Value{};
      const auto capacity = static_cast<std::uint32_t>(node.children.size() + 1);
      DictObj* dict = node.set ? heap_.new_set(capacity, true) : heap_.new_dict(capacity, true);
      if (!dict) return Value{};
      for (std::size_t i = 0; i < node.children.size(); ++i) {
        Value key = rebuild(node.keys[i]);
        Value value = rebuild(node.children[i]);
        if (!heap_.dict_set(dict, key, value)) {
          heap_.release(key);
          heap_.release(value);
        }
      }
      return Value::object(dict);
    }
    default: {
      // Each rebuild gets its own copy of an engine value, so changing one restored
      // vector changes neither the snapshot nor another restore.
      if (const auto* engine = static_cast<const EngineObj*>(object_of(node.value, ObjectKind::engine))) {
        return copy_engine_value(heap_, engine);
      }
      heap_.retain(node.value);
      return node.value;
    }
  }
}

bool VM::restore(const Snapshot& snapshot) {
  for (const auto& [name, node] : snapshot.globals) {
    Value value = rebuild(node);
    auto it = globals_.find(name);
    if (it == globals_.end()) {
      globals_.emplace(name, value);
      continue;
    }
    heap_.release(it->second);
    it->second = value;
  }
  return true;
}

}  // namespace tavlo_script
