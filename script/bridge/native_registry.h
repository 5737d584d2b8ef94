#pragma once
// The lookup index over the engine interface table. Every consumer (VM, engine
// binding, checker, interface extraction, mechanics planner) builds its own;
// after construction it is read-only.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/bridge/native_entry.h"

namespace tavlo_script {

class NativeRegistry {
 public:
  static constexpr int kKeyboardKeyCount = 103;
  static constexpr int kMouseButtonCount = 3;
  static constexpr int kGamepadButtonCount = 17;

  NativeRegistry();

  // The global row with exactly this (dotted) name, or -1.
  int find(std::string_view name) const;
  // The member of `receiver` with this name, or -1.
  int find_member(Receiver receiver, std::string_view name) const;
  // The member `name` of what `parent` yields: under its result receiver when it
  // has one, else the dotted global row "<parent>.<name>". -1 for a parent out of range.
  int find_child(int parent, std::string_view name) const;
  // Whether a dotted path names something of the engine ("input.keyboard.space").
  bool resolves(std::string_view path) const;

  // The registry's own copy of the rows, with the hidden flag on every network row.
  const std::vector<NativeEntry>& rows() const { return rows_; }
  // Undotted global names, sorted bytewise; `public_names` leaves out hidden rows.
  const std::vector<std::string_view>& global_names() const { return global_names_; }
  const std::vector<std::string_view>& public_names() const { return public_names_; }

  // Index of a name in its list by exact, case-sensitive match; -1 when absent.
  static int keyboard_index(std::string_view name);
  static int mouse_button_index(std::string_view name);
  static int gamepad_button_index(std::string_view name);
  static constexpr int keyboard_key_count() { return kKeyboardKeyCount; }
  static constexpr int mouse_button_count() { return kMouseButtonCount; }
  static constexpr int gamepad_button_count() { return kGamepadButtonCount; }
  // The name at an index; empty past either end of the list.
  static std::string_view keyboard_name(int index);
  static std::string_view mouse_button_name(int index);
  static std::string_view gamepad_button_name(int index);

 private:
  // A name under an owner: a receiver kind in the member index, a parent row in the child index.
  struct NameKey {
    int owner;
    std::string_view name;
    bool operator==(const NameKey&) const = default;
  };
  struct NameKeyHash {
    std::size_t operator()(const NameKey& key) const;
  };
  using NameIndex = std::unordered_map<NameKey, int, NameKeyHash>;

  static int lookup(const NameIndex& index, int owner, std::string_view name);
  bool walk_members(Receiver receiver, std::string_view rest) const;

  std::vector<NativeEntry> rows_;
  NameIndex member_index_;
  std::vector<std::string_view> global_names_;
  std::vector<std::string_view> public_names_;
  NameIndex child_index_;
};

}  // namespace tavlo_script
