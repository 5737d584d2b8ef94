// The random namespace over the games' own generator. The
// generator is small and fully specified, so a game draws the same numbers on
// every machine and every run; only random.seed and draws change its state.

#include <cstdint>
#include <limits>

#include "engine/random_generator.h"
#include "script/binding/engine_host.h"
#include "script/binding/native_family.h"
#include "script/binding/value_items.h"

namespace tavlo_script {

namespace {

// 2^-32: turns 32 random bits into a float in [0, 1).
constexpr double kUnitPerDraw = 1.0 / 4294967296.0;
// randint accepts at most 2^32 - 1 values, so b - a is at most this.
constexpr std::uint64_t kWidestRandint = kTvRandomWidestCount - 1;

bool random_random(EngineHost& host, const NativeArgs&, Value* out, std::string*) {
  *out = Value::number(tvRandomStep(host.random_state) * kUnitPerDraw);
  return true;
}

bool random_uniform(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const double a = argument_at(args, 0).as_number();
  const double b = argument_at(args, 1).as_number();
  const double u = tvRandomStep(host.random_state) * kUnitPerDraw;
  *out = Value::number((b - a) * u + a);
  return true;
}

bool random_randint(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const Value first = argument_at(args, 0);
  const Value second = argument_at(args, 1);
  const std::int64_t a = first.is_int() ? first.i : 0;
  const std::int64_t b = second.is_int() ? second.i : 0;
  if (b < a) return fail(error, "randint(a, b): a must be <= b");
  // In unsigned 64 bits, so the widest pairs are refused instead of overflowing.
  const std::uint64_t width = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
  if (width > kWidestRandint) return fail(error, "randint(a, b): the range is too wide (at most 2**32 values)");
  const std::uint64_t r = tvRandomBelow(host.random_state, width + 1);
  *out = Value::integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + r));
  return true;
}

bool random_choice(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (!sequence_items(argument_at(args, 0), &items, &count)) return fail(error, "random.choice needs a sequence");
  if (count == 0) return fail(error, "random.choice on an empty sequence");
  *out = items[tvRandomBelow(host.random_state, count)];
  return true;
}

bool random_shuffle(EngineHost& host, const NativeArgs& args, Value* out, std::string* error) {
  ListObj* list = as_list(argument_at(args, 0));
  if (!list) return fail(error, "random.shuffle needs a list");
  for (std::uint32_t i = list->length; i >= 2; --i)
    std::swap(list->items[i - 1], list->items[tvRandomBelow(host.random_state, i)]);
  *out = Value{};
  return true;
}

bool random_seed(EngineHost& host, const NativeArgs& args, Value* out, std::string*) {
  const Value seed = argument_at(args, 0);
  host.random_state = tvRandomSeeded(seed.is_int() ? static_cast<std::uint64_t>(seed.i) : 0);
  *out = Value{};
  return true;
}

constexpr NamedNative<FamilyHandler> kRandomNatives[] = {
    {"random.random", random_random}, {"random.uniform", random_uniform}, {"random.randint", random_randint},
    {"random.choice", random_choice}, {"random.shuffle", random_shuffle}, {"random.seed", random_seed},
};

}  // namespace

NativeFamily random_natives() { return kRandomNatives; }

}  // namespace tavlo_script
