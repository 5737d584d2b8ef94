// Builtins that order or total their items: min, max, sum and sorted.

#include <cmath>
#include <span>
#include <vector>

#include "script/vm/argument_checks.h"
#include "script/vm/builtins.h"
#include "script/vm/library.h"
#include "script/vm/vm_library.h"

namespace tavlo_script::detail {

namespace {

// min wants the item that compares -1 against the best so far, max the one that compares 1.
bool min_or_max(VM& vm, const VM::CallArgs& args, const char* name, int wanted, Value* out, VM::Failure* failure) {
  const std::uint32_t given = args.positional_count;
  const Value* positional = args.positional;

  // Two or more plain numbers need no key, no default and no allocation.
  bool numbers = given >= 2 && args.keyword_count == 0;
  for (std::uint32_t i = 0; numbers && i < given; ++i) numbers = positional[i].is_numeric();
  if (numbers) {
    const Value* best = &positional[0];
    for (std::uint32_t i = 1; i < given; ++i) {
      if (numeric_compare(positional[i], *best) == wanted) best = &positional[i];
    }
    *out = *best;
    return true;
  }

  if (!check_keywords(name, args, {"key", "default"}, failure)) return false;
  if (!check_arg_count(name, given, 1, -1, failure)) return false;
  const Value* key = find_keyword(args, "key");
  if (key && key->is_nil()) key = nullptr;
  const Value* fallback = find_keyword(args, "default");

  std::vector<Value> iterated;
  const Value* items = positional;
  std::size_t count = given;
  const Value* sequence_items = nullptr;
  std::uint32_t sequence_count = 0;
  if (given == 1 && !key && as_sequence(positional[0], &sequence_items, &sequence_count) && sequence_count > 0) {
    // Without a key nothing runs script code while the items are compared, so a
    // list's items can be read where they lie.
    items = sequence_items;
    count = sequence_count;
  } else if (given == 1) {
    if (!vm.iterate(positional[0], iterated, failure)) return false;
    if (iterated.empty()) {
      if (fallback) {
        *out = *fallback;
        return true;
      }
      return fail(failure, RuntimeErrorKind::value_error, std::string(name) + "() iterable argument is empty");
    }
    items = iterated.data();
    count = iterated.size();
  } else if (fallback) {
    return fail(failure, RuntimeErrorKind::type_error,
                std::string("Cannot specify a default for ") + name + "() with multiple positional arguments");
  }

  std::size_t best = 0;
  Value best_key = items[0];
  if (key && !vm.invoke(*key, &items[0], 1, &best_key, failure)) return false;
  for (std::size_t i = 1; i < count; ++i) {
    Value item_key = items[i];
    if (key && !vm.invoke(*key, &items[i], 1, &item_key, failure)) return false;
    if (item_key.tag == Tag::integer && best_key.tag == Tag::integer) {
      const int order = item_key.i < best_key.i ? -1 : (item_key.i > best_key.i ? 1 : 0);
      if (order == wanted) {
        best = i;
        best_key = item_key;
      }
      continue;
    }
    VM::Failure comparison;
    const int order = vm.compare(item_key, best_key, &comparison);
    if (comparison.kind != RuntimeErrorKind::none) {
      *failure = std::move(comparison);
      return false;
    }
    if (order == wanted) {
      best = i;
      best_key = item_key;
    }
  }
  *out = items[best];
  return true;
}

// sum() from a list start: the start's items, then those of every item, which must be lists.
bool sum_lists(VM& vm, const ListObj& start, std::span<const Value> items, Value* out, VM::Failure* failure) {
  std::uint64_t total = start.length;
  for (const Value& item : items) {
    const ListObj* list = as_list(item);
    if (!list) {
      return fail(failure, RuntimeErrorKind::type_error,
                  std::string("can only concatenate list (not \"") + type_name(item) + "\") to list");
    }
    total += list->length;
  }
  if (!room_for_values(vm.heap(), total, failure)) return false;
  std::vector<Value> joined(start.items, start.items + start.length);
  joined.reserve(total);
  for (const Value& item : items) {
    const ListObj* list = as_list(item);
    joined.insert(joined.end(), list->items, list->items + list->length);
  }
  return make_list_value(vm.heap(), joined, out, failure);
}

// A float total with a running compensation for the low bits every addition loses.
struct CompensatedSum {
  double sum = 0.0;
  double compensation = 0.0;

  void add(double x) {
    const double t = sum + x;
    compensation += std::fabs(x) <= std::fabs(sum) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  // An infinite or NaN compensation means the total itself is not finite.
  double total() const { return compensation != 0.0 && std::isfinite(compensation) ? sum + compensation : sum; }
};

}  // namespace

bool builtin_min(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return min_or_max(vm, args, "min", -1, out, failure);
}

bool builtin_max(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  return min_or_max(vm, args, "max", 1, out, failure);
}

bool builtin_sum(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("sum", args, {"start"}, failure)) return false;
  if (!check_arg_count("sum", args.positional_count, 1, 2, failure)) return false;
  // A list or tuple is summed where its items lie: a long one copied first
  // would hold its items twice at the end of a program, when it is longest.
  std::vector<Value> copied;
  const Value* sequence = nullptr;
  std::uint32_t count = 0;
  if (!as_sequence(args.positional[0], &sequence, &count)) {
    if (!vm.iterate(args.positional[0], copied, failure)) return false;
    sequence = copied.data();
    count = static_cast<std::uint32_t>(copied.size());
  }
  const std::span<const Value> items(sequence, count);
  const Value* start_arg = positional_or_keyword(args, 1, "start");
  const Value start = start_arg ? *start_arg : Value::integer(0);

  if (as_string(start)) {
    return fail(failure, RuntimeErrorKind::type_error, "sum() can't sum strings [use ''.join(seq) instead]");
  }
  if (const ListObj* list = as_list(start)) return sum_lists(vm, *list, items, out, failure);
  if (!start.is_numeric()) {
    return fail(failure, RuntimeErrorKind::type_error,
                std::string("unsupported operand type(s) for +: '") + type_name(start) + "' and 'int'");
  }

  // Exact in integers until the first float, compensated in floats from there on.
  std::int64_t integer_total = 0;
  bool floats = !integer_of(start, &integer_total);
  CompensatedSum float_total;
  if (floats) float_total.sum = start.f;
  for (const Value& item : items) {
    if (!item.is_numeric()) {
      return fail(failure, RuntimeErrorKind::type_error,
                  std::string("unsupported operand type(s) for +: '") + (floats ? "float" : "int") + "' and '" +
                      type_name(item) + "'");
    }
    std::int64_t i;
    if (!floats && integer_of(item, &i)) {
      if (__builtin_add_overflow(integer_total, i, &integer_total)) {
        return fail(failure, RuntimeErrorKind::overflow_error, "integer overflow");
      }
      continue;
    }
    if (!floats) {
      floats = true;
      float_total.sum = static_cast<double>(integer_total);
    }
    float_total.add(item.as_number());
  }
  *out = floats ? Value::number(float_total.total()) : Value::integer(integer_total);
  return true;
}

bool builtin_sorted(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure) {
  if (!check_keywords("sorted", args, {"key", "reverse"}, failure)) return false;
  if (!check_arg_count("sorted", args.positional_count, 1, 1, failure)) return false;
  std::vector<Value> items;
  if (!vm.iterate(args.positional[0], items, failure)) return false;
  const Value* key = find_keyword(args, "key");
  const Value* reverse = find_keyword(args, "reverse");
  return vm.sort_values(items, key ? *key : Value{}, reverse && vm.truthy(*reverse), failure) &&
         make_list_value(vm.heap(), items, out, failure);
}

}  // namespace tavlo_script::detail
