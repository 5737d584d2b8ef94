// Sorting with an optional key and reverse: keys are computed once per value,
// then (key, position) pairs are merge sorted. The merge never moves a pair
// ahead of one it is not less than, so equal and unordered keys keep their
// input order in both directions.

#include <algorithm>
#include <cstring>
#include <utility>

#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

namespace {

// A sort key with the position of its value in the input.
struct SortPair {
  Value key;
  std::uint32_t position;
};
// Integer keys sort as compact pairs: half the memory to move.
struct IntPair {
  std::int64_t key;
  std::uint32_t position;
};

// Runs shorter than this are extended by insertion before merging.
constexpr std::size_t kMinRun = 32;

// Sorts by `less` alone; whatever less answers (even inconsistently), every
// access stays inside the array.
template <typename Item, typename Less>
class MergeSort {
 public:
  explicit MergeSort(Less& less) : less_(less) {}

  void run(Item* items, std::size_t n) {
    if (n < 2) return;
    std::vector<std::size_t> ends;
    for (std::size_t start = 0; start < n;) {
      std::size_t end = natural_run(items, start, n);
      std::size_t wanted = std::min(n, start + kMinRun);
      if (end < wanted) {
        insert_sorted(items, start, end, wanted);
        end = wanted;
      }
      ends.push_back(end);
      start = end;
    }
    while (ends.size() > 1) {
      std::size_t kept = 0;
      std::size_t lo = 0;
      for (std::size_t i = 0; i < ends.size(); i += 2) {
        if (i + 1 < ends.size()) {
          merge(items, lo, ends[i], ends[i + 1]);
          lo = ends[i + 1];
          ends[kept++] = ends[i + 1];
        } else {
          ends[kept++] = ends[i];
        }
      }
      ends.resize(kept);
    }
  }

 private:
  // The end of the ordered run starting at `start`. A strictly descending run is
  // reversed in place, which keeps stability: no two of its items are equal.
  std::size_t natural_run(Item* items, std::size_t start, std::size_t n) {
    std::size_t end = start + 1;
    if (end == n) return end;
    if (less_(items[end], items[start])) {
      while (end + 1 < n && less_(items[end + 1], items[end])) ++end;
      ++end;
      std::reverse(items + start, items + end);
    } else {
      while (end + 1 < n && !less_(items[end + 1], items[end])) ++end;
      ++end;
    }
    return end;
  }

  // Items [start, sorted) are in order; inserts those up to `end` behind every
  // item they are not less than.
  void insert_sorted(Item* items, std::size_t start, std::size_t sorted, std::size_t end) {
    for (std::size_t k = sorted; k < end; ++k) {
      Item item = items[k];
      std::size_t lo = start;
      std::size_t hi = k;
      while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (less_(item, items[mid])) {
          hi = mid;
        } else {
          lo = mid + 1;
        }
      }
      std::memmove(static_cast<void*>(items + lo + 1), items + lo, (k - lo) * sizeof(Item));
      items[lo] = item;
    }
  }

  // Merges the ordered runs [lo, mid) and [mid, hi); the left run wins ties.
  void merge(Item* items, std::size_t lo, std::size_t mid, std::size_t hi) {
    if (!less_(items[mid], items[mid - 1])) return;  // already in order
    std::size_t left = mid - lo;
    if (scratch_.size() < left) scratch_.resize(left);
    std::copy(items + lo, items + mid, scratch_.begin());
    std::size_t i = 0;
    std::size_t j = mid;
    std::size_t k = lo;
    while (i < left && j < hi) items[k++] = less_(items[j], scratch_[i]) ? items[j++] : scratch_[i++];
    while (i < left) items[k++] = scratch_[i++];
  }

  Less& less_;
  std::vector<Item> scratch_;
};

template <typename Item, typename Less>
void merge_sort(std::vector<Item>& items, Less less) {
  MergeSort<Item, Less>(less).run(items.data(), items.size());
}

// The order of any keys; the first failure is kept and every later question is
// answered "not less" without comparing.
struct GeneralLess {
  const VM& vm;
  bool reverse;
  VM::Failure* failure;

  bool operator()(const SortPair& x, const SortPair& y) const {
    if (failure->kind != RuntimeErrorKind::none) return false;
    return reverse ? vm.compare(y.key, x.key, failure) == -1 : vm.compare(x.key, y.key, failure) == -1;
  }
};

// Tuples of one length whose every column holds ints alone or strs alone (a
// `(team, -score, name)` key), compared column by column as VM::compare
// compares them, without its walk through the kinds of every item.
class ColumnsLess {
 public:
  ColumnsLess(std::vector<std::uint8_t> int_columns, bool reverse) : int_columns_(std::move(int_columns)), reverse_(reverse) {}

  bool operator()(const SortPair& x, const SortPair& y) const {
    const Value* a = static_cast<const TupleObj*>((reverse_ ? y : x).key.o)->items();
    const Value* b = static_cast<const TupleObj*>((reverse_ ? x : y).key.o)->items();
    for (std::size_t i = 0; i < int_columns_.size(); ++i) {
      if (int_columns_[i]) {
        if (a[i].i != b[i].i) return a[i].i < b[i].i;
        continue;
      }
      const auto* s = static_cast<const StringObj*>(a[i].o);
      const auto* t = static_cast<const StringObj*>(b[i].o);
      if (s == t) continue;
      const int order = detail::compare_strings(s, t);
      if (order != 0) return order < 0;
    }
    return false;
  }

 private:
  std::vector<std::uint8_t> int_columns_;
  bool reverse_;
};

// Per column, whether it holds ints (else strs), where every key is such a tuple.
bool tuple_columns(const std::vector<SortPair>& pairs, std::vector<std::uint8_t>* int_columns) {
  const TupleObj* first = pairs.empty() ? nullptr : as_tuple(pairs[0].key);
  if (!first || first->count == 0) return false;
  int_columns->resize(first->count);
  for (std::uint32_t i = 0; i < first->count; ++i) (*int_columns)[i] = first->items()[i].is_int();
  for (const SortPair& p : pairs) {
    const TupleObj* t = as_tuple(p.key);
    if (!t || t->count != first->count) return false;
    for (std::uint32_t i = 0; i < t->count; ++i) {
      const bool fits = (*int_columns)[i] ? t->items()[i].is_int() : as_string(t->items()[i]) != nullptr;
      if (!fits) return false;
    }
  }
  return true;
}

enum class KeyFamily { ints, numbers, strings, columns, mixed };

KeyFamily family_of(const std::vector<SortPair>& pairs, std::vector<std::uint8_t>* int_columns) {
  bool ints = true;
  bool numbers = true;
  bool strings = true;
  for (const SortPair& p : pairs) {
    ints = ints && p.key.is_int();
    numbers = numbers && p.key.is_numeric();
    strings = strings && as_string(p.key) != nullptr;
  }
  if (ints) return KeyFamily::ints;
  if (numbers) return KeyFamily::numbers;
  if (strings) return KeyFamily::strings;
  return tuple_columns(pairs, int_columns) ? KeyFamily::columns : KeyFamily::mixed;
}

template <typename Item>
void read_order(const std::vector<Item>& items, std::vector<std::uint32_t>& order) {
  order.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].position;
}

void sort_ints(std::vector<IntPair>& ints, bool reverse, std::vector<std::uint32_t>& order) {
  if (reverse) {
    merge_sort(ints, [](const IntPair& x, const IntPair& y) { return y.key < x.key; });
  } else {
    merge_sort(ints, [](const IntPair& x, const IntPair& y) { return x.key < y.key; });
  }
  read_order(ints, order);
}

// Keys of one family compare without the general walk.
void sort_pairs(const VM& vm, std::vector<SortPair>& pairs, bool reverse, std::vector<std::uint32_t>& order,
                VM::Failure* failure) {
  std::vector<std::uint8_t> int_columns;
  switch (family_of(pairs, &int_columns)) {
    case KeyFamily::ints: {
      std::vector<IntPair> ints(pairs.size());
      for (std::size_t i = 0; i < pairs.size(); ++i) ints[i] = IntPair{pairs[i].key.i, pairs[i].position};
      return sort_ints(ints, reverse, order);
    }
    case KeyFamily::numbers:
      // A NaN answers 2, which is never less.
      if (reverse) {
        merge_sort(pairs, [](const SortPair& x, const SortPair& y) { return numeric_compare(y.key, x.key) == -1; });
      } else {
        merge_sort(pairs, [](const SortPair& x, const SortPair& y) { return numeric_compare(x.key, y.key) == -1; });
      }
      return read_order(pairs, order);
    case KeyFamily::strings:
      if (reverse) {
        merge_sort(pairs, [](const SortPair& x, const SortPair& y) {
          return detail::compare_strings(as_string(y.key), as_string(x.key)) < 0;
        });
      } else {
        merge_sort(pairs, [](const SortPair& x, const SortPair& y) {
          return detail::compare_strings(as_string(x.key), as_string(y.key)) < 0;
        });
      }
      return read_order(pairs, order);
    case KeyFamily::columns:
      merge_sort(pairs, ColumnsLess(std::move(int_columns), reverse));
      return read_order(pairs, order);
    case KeyFamily::mixed:
      merge_sort(pairs, GeneralLess{vm, reverse, failure});
      return read_order(pairs, order);
  }
}

}  // namespace

bool VM::sort_order(const Value* values, std::uint32_t count, const Value& key, bool reverse,
                    std::vector<std::uint32_t>& order, Failure* failure) {
  const bool keyed = !key.is_none_like();
  if (!keyed && std::all_of(values, values + count, [](const Value& v) { return v.is_int(); })) {
    std::vector<IntPair> ints(count);
    for (std::uint32_t i = 0; i < count; ++i) ints[i] = IntPair{values[i].i, i};
    sort_ints(ints, reverse, order);
    return true;
  }
  std::vector<SortPair> pairs(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    pairs[i].position = i;
    if (!keyed) {
      pairs[i].key = values[i];
    } else if (!invoke(key, &values[i], 1, &pairs[i].key, failure)) {
      return false;
    }
  }
  Failure refused;
  sort_pairs(*this, pairs, reverse, order, &refused);
  if (refused.kind != RuntimeErrorKind::none) return detail::fail(failure, refused.kind, std::move(refused.message));
  return true;
}

bool VM::sort_values(std::vector<Value>& values, const Value& key, bool reverse, Failure* failure) {
  if (values.size() > UINT32_MAX) return detail::fail_frame_budget(failure);
  std::vector<std::uint32_t> order;
  if (!sort_order(values.data(), static_cast<std::uint32_t>(values.size()), key, reverse, order, failure)) {
    return false;
  }
  std::vector<Value> sorted(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = values[order[i]];
  values.swap(sorted);
  return true;
}

bool VM::sort_list(ListObj* list, const Value& key, bool reverse, Failure* failure) {
  // The key calls may change the list and move or free its item buffer, so the
  // sort works on a copy, and writes the order back only over the very items it
  // sorted: anything else would drop or duplicate counted references.
  std::vector<Value> items(list->items, list->items + list->length);
  std::vector<std::uint32_t> order;
  if (!sort_order(items.data(), list->length, key, reverse, order, failure)) return false;
  bool unchanged = list->length == items.size();
  for (std::uint32_t i = 0; unchanged && i < list->length; ++i) unchanged = list->items[i].identical(items[i]);
  if (!unchanged) return detail::fail(failure, RuntimeErrorKind::value_error, "list modified during sort");
  for (std::uint32_t i = 0; i < list->length; ++i) list->items[i] = items[order[i]];
  return true;
}

}  // namespace tavlo_script
