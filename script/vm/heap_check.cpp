/*
 * Recounts the references to each persistent object in a script heap and compares the result with
 * the stored counts. The checker first takes a snapshot of the persistent and immortal objects,
 * then tallies what the roots and those objects hold, reports mismatches and stray pointers as
 * text, and last walks from the roots to count what they reach. The tally and the walk share the
 * snapshot tables, so the heap must not change during a check.
 */
#include "script/vm/heap_check.h"

#include <cstdio>

#include "script/vm/pointer_map.h"

namespace tavlo_script {

namespace {

// Calls visit(value, counted) for every value an object holds; counted is false
// for references the object does not own (a bound method's receiver).
template <typename F>
void for_each_held(const Object* o, F&& visit) {
  switch (o->kind) {
    case ObjectKind::list: {
      auto* l = static_cast<const ListObj*>(o);
      for (std::uint32_t i = 0; i < l->length; ++i) visit(l->items[i], true);
      break;
    }
    case ObjectKind::dict: {
      auto* d = static_cast<const DictObj*>(o);
      for (std::uint32_t i = 0; i < d->used; ++i) {
        // Slots up to used include removed entries, whose key and value may be stale, so only
        // state 1 is visited.
        if (d->entries[i].state != 1) continue;
        visit(d->entries[i].key, true);
        visit(d->entries[i].value, true);
      }
      break;
    }
    case ObjectKind::tuple: {
      auto* t = static_cast<const TupleObj*>(o);
      for (std::uint32_t i = 0; i < t->count; ++i) visit(t->items()[i], true);
      break;
    }
    case ObjectKind::function: {
      auto* f = static_cast<const FunctionObj*>(o);
      for (std::uint32_t i = 0; i < f->slot_count(); ++i) visit(f->defaults()[i], true);
      break;
    }
    case ObjectKind::iterator: visit(static_cast<const IteratorObj*>(o)->source, true); break;
    case ObjectKind::slice: {
      auto* s = static_cast<const SliceObj*>(o);
      visit(s->start, true);
      visit(s->stop, true);
      visit(s->step, true);
      break;
    }
    case ObjectKind::method: visit(static_cast<const MethodObj*>(o)->receiver, false); break;
    default: break;
  }
}

std::string describe(const char* what, const void* p) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s %p", what, p);
  return buffer;
}

// Good for one run: the tallies start at zero in the constructor and are not reset, so a second
// run would add to the first.
class Checker {
 public:
  Checker(const Heap& heap, HeapReport& report) : heap_(heap), report_(report) {
    heap.collect_persistent(persistent_);
    // Starting at 0 keeps an object that nothing refers to in the comparison, and lets a lookup
    // tell a held object from an unknown address.
    for (Object* o : persistent_) counts_.put(o, 0);
    for (Object* o : heap.immortal_objects()) immortal_.put(o, 1);
    report_.persistent_objects = persistent_.size();
    report_.dying = heap.dying_count();
  }

  void run(std::span<const Value> roots) {
    for (const Value& root : roots) note(nullptr, root, true);
    for (Object* o : persistent_) for_each_held(o, [&](const Value& v, bool counted) { note(o, v, counted); });
    // References from immortal objects add nothing to the expected count, but where they point is
    // still checked.
    for (Object* o : heap_.immortal_objects()) {
      for_each_held(o, [&](const Value& v, bool) { note(o, v, false); });
    }
    counts_.for_each([&](const void* key, std::uint64_t expected) {
      auto* o = static_cast<const Object*>(key);
      // An object named by one root and twice by a persistent list is expected to have count 3; a
      // stored 2 is reported.
      if (o->ref_count != expected) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "persistent %s %p has count %u but %llu references",
                      object_kind_name(static_cast<unsigned>(o->kind)), key, o->ref_count,
                      static_cast<unsigned long long>(expected));
        report_.problems.push_back(buffer);
      }
    });
    report_.reachable = count_reachable(roots);
  }

 private:
  // Records one reference from holder (null for a root) to v.
  void note(const Object* holder, const Value& v, bool counted) {
    Object* o = object_of(v);
    if (!o) return;
    // The address is looked up before anything reads through it, so a stale pointer is reported,
    // not followed.
    if (std::uint64_t* count = counts_.find(o)) {
      if (counted) ++*count;
      return;
    }
    if (immortal_.find(o)) return;
    const char* who = holder ? object_kind_name(static_cast<unsigned>(holder->kind)) : "root";
    if (heap_.frame_arena().contains(o)) {
      report_.problems.push_back(describe(who, holder) + " points into the frame region");
    } else {
      report_.problems.push_back(describe(who, holder) + " points to an object the heap does not hold");
    }
  }

  std::uint64_t count_reachable(std::span<const Value> roots) {
    detail::PointerMap<char> seen;
    std::vector<Object*> work;
    auto visit = [&](const Value& v) {
      Object* o = object_of(v);
      // Marking on first sight ends cycles, and addresses in neither table are dropped before the
      // loop below would read their kind.
      if (!o || seen.find(o) || (!counts_.find(o) && !immortal_.find(o))) return;
      seen.put(o, 1);
      work.push_back(o);
    };
    for (const Value& root : roots) visit(root);
    std::uint64_t reached = 0;
    while (!work.empty()) {
      Object* o = work.back();
      work.pop_back();
      // Immortal objects are walked through for what they hold but left out of the total, which is
      // compared with persistent objects alone.
      if (o->is_persistent()) ++reached;
      for_each_held(o, [&](const Value& v, bool) { visit(v); });
    }
    return reached;
  }

  const Heap& heap_;
  HeapReport& report_;
  std::vector<Object*> persistent_;
  detail::PointerMap<std::uint64_t> counts_;
  detail::PointerMap<char> immortal_;
};

}  // namespace

HeapReport check_heap(const Heap& heap, std::span<const Value> roots) {
  HeapReport report;
  Checker checker(heap, report);
  checker.run(roots);
  return report;
}

}  // namespace tavlo_script
