// The engine's own random generator and the random namespace over it. The
// generator is small and fully specified, so a game draws the same numbers on
// every machine and every run; only random.seed and draws change its state.

#include <bit>
#include <cstdint>
#include <limits>

#include "script/bridge/binding/engine_host.h"
#include "script/bridge/binding/value_items.h"

namespace tavlo_script {

namespace {

// 2^-32: turns 32 random bits into a float in [0, 1).
constexpr double kUnitPerDraw = 1.0 / 4294967296.0;
// randint accepts at most 2^32 - 1 values, so b - a is at most this.
constexpr std::uint64_t kWidestRandint = 4294967294u;
// What random.seed puts back beside the seed.
constexpr std::uint32_t kSeedB = 0x45u;
constexpr std::uint32_t kSeedC = 0xE9u;

// The smallest mask of the form 2^k - 1 (k at least 2) that covers every bit of n.
std::uint64_t covering_mask(std::uint64_t n) {
  std::uint64_t mask = 1;
  do {
    mask = mask * 2 + 1;
  } while ((n & ~mask) != 0);
  return mask;
}

bool fail(std::string* error, std::string_view message) {
  *error = message;
  return false;
}

}  // namespace

std::uint32_t EngineHost::next_random() {
  RandomState& s = random_state;
  const std::uint32_t t = s.b * s.c + s.d + s.a;
  s.a = std::rotl(t, 3);
  s.b = s.a | 2u;
  s.c = std::rotl(t, 2) ^ s.c;
  s.d = static_cast<std::uint8_t>((((s.a << 24) ^ (s.c << 16)) >> 24) ^ s.d ^ 1u);
  return (s.c << 5) ^ (s.a >> 18) ^ s.a ^ (std::uint32_t{s.d} * 2u);
}

std::uint32_t EngineHost::random_below(std::uint32_t n) {
  const std::uint64_t mask = n < 2 ? 1 : covering_mask(n);
  std::uint64_t r = 0;
  do {
    r = next_random() & mask;
  } while (r >= n && n > 0);
  return static_cast<std::uint32_t>(r);
}

bool EngineHost::call_random(std::string_view name, const NativeArgs& args, Value* out, std::string* error) {
  if (name == "random.random") {
    *out = Value::number(next_random() * kUnitPerDraw);
    return true;
  }
  if (name == "random.uniform") {
    const double a = argument_at(args, 0).as_number();
    const double b = argument_at(args, 1).as_number();
    const double u = next_random() * kUnitPerDraw;
    *out = Value::number((b - a) * u + a);
    return true;
  }
  if (name == "random.randint") {
    const Value first = argument_at(args, 0);
    const Value second = argument_at(args, 1);
    const std::int64_t a = first.is_int() ? first.i : 0;
    const std::int64_t b = second.is_int() ? second.i : 0;
    if (b < a) return fail(error, "randint(a, b): a must be <= b");
    // In unsigned 64 bits, so the widest pairs are refused instead of overflowing.
    const std::uint64_t width = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    if (width > kWidestRandint) return fail(error, "randint(a, b): the range is too wide (at most 2**32 values)");
    const std::uint64_t mask = width == 0 ? 1 : covering_mask(width + 1);
    std::uint64_t r = 0;
    do {
      r = next_random() & mask;
    } while (r > width);
    *out = Value::integer(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + r));
    return true;
  }
  if (name == "random.choice") {
    const Value* items = nullptr;
    std::uint32_t count = 0;
    if (!sequence_items(argument_at(args, 0), &items, &count)) return fail(error, "random.choice needs a sequence");
    if (count == 0) return fail(error, "random.choice on an empty sequence");
    *out = items[random_below(count)];
    return true;
  }
  if (name == "random.shuffle") {
    ListObj* list = as_list(argument_at(args, 0));
    if (!list) return fail(error, "random.shuffle needs a list");
    for (std::uint32_t i = list->length; i >= 2; --i) std::swap(list->items[i - 1], list->items[random_below(i)]);
    *out = Value{};
    return true;
  }
  if (name == "random.seed") {
    const Value seed = argument_at(args, 0);
    random_state.a = seed.is_int() ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed.i)) : 0;
    random_state.b = kSeedB;
    random_state.c = kSeedC;
    random_state.d = 0;
    *out = Value{};
    return true;
  }
  *error = std::string(name) + " is not part of the engine yet";
  return false;
}

}  // namespace tavlo_script
