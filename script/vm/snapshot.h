#pragma once
// A copy of a VM's module globals that can be put back later. Strings and
// containers are copied into plain nodes; anything else is held by reference, and
// the snapshot keeps one count of every such object until it is dropped, so
// nothing it names can be freed under it. Made and restored by VM::snapshot,
// VM::capture, VM::restore and VM::rebuild.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/values/value.h"

namespace tavlo_script {

class Heap;

class Snapshot {
 public:
  enum NodeType : std::uint8_t { value_node = 0, str_node = 1, list_node = 2, dict_node = 3, tuple_node = 4 };

  struct Node {
    Value value;  // an immediate, or an object held by reference (type value_node)
    std::uint8_t type = value_node;
    std::string text;            // a string's bytes
    std::vector<Node> children;  // list items, tuple elements or dict values, in order
    std::vector<Node> keys;      // dict keys, parallel to children
    bool set = false;            // a dict node that was a set
  };

  std::unordered_map<std::string, Node> globals;
  std::uint64_t total_bytes = 0;
  std::uint32_t node_count = 0;

  Snapshot() = default;
  ~Snapshot();
  Snapshot(Snapshot&& other) noexcept;
  Snapshot& operator=(Snapshot&& other) noexcept;
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  // The objects the snapshot keeps alive, one count each (roots for heap checks).
  std::span<const Value> held() const { return held_; }

 private:
  friend class VM;
  void release_held();

  // Set by the VM that fills the snapshot; expires with that VM's heap, after
  // which there is nothing left to release.
  std::weak_ptr<Heap*> heap_;
  std::vector<Value> held_;
};

}  // namespace tavlo_script
