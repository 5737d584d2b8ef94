/*
 * Copies the engine interface table and indexes it so that names turn into row numbers. The
 * constructor marks the network rows hidden, then fills the member index, the two sorted name
 * lists and the child index; later steps read what earlier ones made, so their order matters.
 * Single lookups give a row number or -1. Path resolution tries global prefixes from longest to
 * shortest and follows each row's result receiver through the remaining parts.
 */
#include "script/bridge/native_registry.h"

#include <algorithm>
#include <functional>

#include "script/values/value.h"

namespace tavlo_script {
namespace {

bool is_network_row(std::string_view name) { return name == "net" || name.starts_with("net."); }

std::vector<std::string_view> sorted_undotted(const std::vector<NativeEntry>& rows, bool include_hidden) {
  std::vector<std::string_view> names;
  for (const NativeEntry& row : rows) {
    if (row.receiver != Receiver::global || row.name.find('.') != std::string_view::npos) continue;
    if (!include_hidden && row.has(NativeFlags::hidden)) continue;
    names.push_back(row.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool is_button_name(Receiver receiver, std::string_view name) {
  switch (receiver) {
    case Receiver::keyboard:
      return NativeRegistry::keyboard_index(name) >= 0;
    case Receiver::mouse:
      return NativeRegistry::mouse_button_index(name) >= 0;
    case Receiver::gamepads:
      return NativeRegistry::gamepad_button_index(name) >= 0;
    default:
      return false;
  }
}

}  // namespace

std::size_t NativeRegistry::NameKeyHash::operator()(const NameKey& key) const {
  std::uint64_t owner = static_cast<std::uint32_t>(key.owner);
  return static_cast<std::size_t>(mix_hash(std::hash<std::string_view>{}(key.name) ^ owner));
}

NativeRegistry::NativeRegistry() {
  int count = 0;
  const NativeEntry* table = native_table(&count);
  rows_.assign(table, table + count);

  // Must run before the name lists are built, because public_names_ is filtered by this flag:
  // "net" is left out there but stays in global_names_.
  for (NativeEntry& row : rows_) {
    if (is_network_row(row.name)) row.flags |= NativeFlags::hidden;
  }

  for (int i = 0; i < count; ++i) {
    // If a receiver has two rows of the same name, try_emplace keeps the first.
    member_index_.try_emplace(NameKey{static_cast<int>(rows_[i].receiver), rows_[i].name}, i);
  }
  global_names_ = sorted_undotted(rows_, true);
  public_names_ = sorted_undotted(rows_, false);

  // Needs the finished member index, since find() looks up the parent there. "input.keyboard"
  // splits at its last dot and is stored as {2, "keyboard"} leading to row 22.
  for (int i = 0; i < count; ++i) {
    const NativeEntry& row = rows_[i];
    std::size_t dot = row.name.rfind('.');
    if (row.receiver != Receiver::global || dot == std::string_view::npos) continue;
    int parent = find(row.name.substr(0, dot));
    if (parent >= 0) child_index_.try_emplace(NameKey{parent, row.name.substr(dot + 1)}, i);
  }
}

int NativeRegistry::lookup(const NameIndex& index, int owner, std::string_view name) {
  auto found = index.find(NameKey{owner, name});
  return found == index.end() ? -1 : found->second;
}

int NativeRegistry::find(std::string_view name) const { return find_member(Receiver::global, name); }

int NativeRegistry::find_member(Receiver receiver, std::string_view name) const {
  return lookup(member_index_, static_cast<int>(receiver), name);
}

int NativeRegistry::find_child(int parent, std::string_view name) const {
  if (parent < 0 || parent >= static_cast<int>(rows_.size())) return -1;
  Receiver yields = rows_[parent].result_receiver;
  if (yields != Receiver::global) return find_member(yields, name);
  return lookup(child_index_, parent, name);
}

// Walks the dot-separated parts of `rest` as members, starting under `receiver`.
// Keys, mouse buttons and gamepad buttons are members by their names, but only
// as the last part of a path.
bool NativeRegistry::walk_members(Receiver receiver, std::string_view rest) const {
  for (;;) {
    std::size_t dot = rest.find('.');
    bool last = dot == std::string_view::npos;
    std::string_view part = last ? rest : rest.substr(0, dot);
    // A row that yields nothing has no members: "time.frame.log" must not find the global `log`.
    if (receiver == Receiver::global) return false;
    int member = find_member(receiver, part);
    // Button names have no rows of their own, so they count only at the end:
    // "input.keyboard.space.down" fails here because "space" is not the last part.
    if (member < 0) return last && is_button_name(receiver, part);
    if (last) return true;
    receiver = rows_[member].result_receiver;
    rest = rest.substr(dot + 1);
  }
}

bool NativeRegistry::resolves(std::string_view path) const {
  // Try the longest global prefix first, then shorter ones.
  std::size_t end = path.size();
  for (;;) {
    std::string_view prefix = path.substr(0, end);
    int row = find(prefix);
    if (row >= 0) {
      if (end == path.size()) return true;
      if (walk_members(rows_[row].result_receiver, path.substr(end + 1))) return true;
    }
    // Keeps `end - 1` from wrapping around; an empty path or one that starts with a dot gets here
    // with 0.
    if (end == 0) return false;
    std::size_t dot = path.rfind('.', end - 1);
    if (dot == std::string_view::npos) return false;
    end = dot;
  }
}

}  // namespace tavlo_script
