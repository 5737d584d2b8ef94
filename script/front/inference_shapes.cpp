// Shapes and the join of facts. A union shape stands for several display shapes at
// once (a variable that may hold either list); its element and fields are rebuilt
// from its members whenever a join meets it.

#include <algorithm>

#include "script/front/type_inference_state.h"
#include "script/values/value.h"

namespace tavlo_script::inference {

// Null when the name was never set. The pointer leads into entries_, so a later set of the same
// name changes what it reads.
const TypeFact* FactTable::find(Symbol name) const {
  auto found = index_.find(name);
  return found == index_.end() ? nullptr : &entries_[found->second].fact;
}

TypeFact FactTable::get(Symbol name) const {
  const TypeFact* fact = find(name);
  return fact != nullptr ? *fact : TypeFact{};
}

// entries_ keeps names in the order they were first set and index_ holds their positions, so
// setting a known name overwrites its fact and leaves the order alone.
void FactTable::set(Symbol name, const TypeFact& fact) {
  auto [slot, added] = index_.try_emplace(name, static_cast<std::uint32_t>(entries_.size()));
  if (added) {
    entries_.push_back(Entry{name, fact});
  } else {
    entries_[slot->second].fact = fact;
  }
}

std::size_t Inference::MemberListHash::operator()(const std::vector<std::uint32_t>& members) const {
  std::uint64_t hash = members.size();
  for (std::uint32_t member : members) hash = mix_hash(hash ^ member);
  return static_cast<std::size_t>(hash);
}

// A new shape is its own only member, so join_shapes can merge display shapes and unions alike. Id
// 0 means no shape, so shapes_ must already hold an entry before the first call.
std::uint32_t Inference::new_shape() {
  auto id = static_cast<std::uint32_t>(shapes_.size());
  shapes_.emplace_back().members.push_back(id);
  return id;
}

// Keyed by the node, so a display met again gets the shape it had and keeps the facts gathered
// there.
std::uint32_t Inference::display_shape(const Node* display) {
  auto [slot, added] = display_shapes_.try_emplace(display, 0);
  if (added) slot->second = new_shape();
  return slot->second;
}

TypeFact Inference::join(const TypeFact& a, const TypeFact& b) {
  TypeFact joined = join_kind_and_conflict(a, b);
  joined.shape = join_shapes(a.shape, b.shape);
  return joined;
}

std::uint32_t Inference::join_shapes(std::uint32_t a, std::uint32_t b) {
  if (a == b || b == 0) return a;
  if (a == 0) return b;
  const std::vector<std::uint32_t>& left = shapes_[a].members;
  const std::vector<std::uint32_t>& right = shapes_[b].members;
  std::vector<std::uint32_t> members;
  members.reserve(left.size() + right.size());
  // Member lists stay sorted and free of duplicates, which set_union needs and which makes one
  // list the key of one union: {3} with {5} gives {3, 5}, and joining that with 3 finds the same
  // id again.
  std::set_union(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(members));
  if (members.size() == 1) return members[0];
  auto found = unions_.find(members);
  std::uint32_t id = 0;
  if (found != unions_.end()) {
    id = found->second;
  } else {
    id = static_cast<std::uint32_t>(shapes_.size());
    shapes_.emplace_back().members = members;
    unions_.emplace(std::move(members), id);
  }
  // A known union is refreshed as well, since its members may have learnt more since it was last
  // met.
  refresh_union(id);
  return id;
}

void Inference::refresh_union(std::uint32_t id) {
  Shape& merged = shapes_[id];
  // Joining fields can lead back to this union, as when two member dicts each hold themselves; the
  // flag ends that recursion.
  if (merged.refreshing) return;
  merged.refreshing = true;

  InferredType element = InferredType::unknown;
  for (std::uint32_t member : merged.members) element = join_kinds(element, shapes_[member].element);
  if (element != merged.element) {
    merged.element = element;
    changed_ = true;
  }

  // Only fields every member has; members are display shapes, which a refresh never changes.
  const Shape& first = shapes_[merged.members[0]];
  // The first member's fields suffice, as a field it lacks cannot be in every member.
  for (const FactTable::Entry& field : first.fields.entries()) {
    TypeFact joined = field.fact;
    bool everywhere = true;
    for (std::size_t i = 1; i < merged.members.size() && everywhere; ++i) {
      const TypeFact* other = shapes_[merged.members[i]].fields.find(field.name);
      everywhere = other != nullptr;
      if (everywhere) joined = join(joined, *other);
    }
    if (!everywhere) continue;
    if (!same_kind_and_shape(merged.fields.get(field.name), joined)) changed_ = true;
    merged.fields.set(field.name, joined);
  }

  merged.string_keyed = std::all_of(merged.members.begin(), merged.members.end(),
                                    [&](std::uint32_t member) { return shapes_[member].string_keyed; });
  merged.refreshing = false;
}

// The statement visitors pass display shapes taken from a member list; a union's element is left
// for refresh_union to rebuild.
void Inference::join_element(std::uint32_t shape, InferredType kind) {
  InferredType joined = join_kinds(shapes_[shape].element, kind);
  if (joined == shapes_[shape].element) return;
  shapes_[shape].element = joined;
  changed_ = true;
}

void Inference::join_field(std::uint32_t shape, Symbol key, const TypeFact& fact) {
  TypeFact old = shapes_[shape].fields.get(key);
  TypeFact joined = join(old, fact);
  if (!same_kind_and_shape(old, joined)) changed_ = true;
  shapes_[shape].fields.set(key, joined);
}

void Inference::mark_string_keyed(std::uint32_t shape) {
  if (shapes_[shape].string_keyed) return;
  shapes_[shape].string_keyed = true;
  changed_ = true;
}

}  // namespace tavlo_script::inference
