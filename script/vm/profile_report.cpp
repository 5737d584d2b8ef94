// The text of a profiled tick. Every line is formatted into a fixed buffer, so a
// function with an absurdly long name cuts its own line short and nothing more.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <numeric>

#include "script/front/opcodes.h"
#include "script/vm/library.h"
#include "script/vm/profile.h"

namespace tavlo_script {

namespace {

// Counts the closing NUL, so a line carries at most 255 bytes of text.
constexpr std::size_t kLineBytes = 256;
// Caps the opcode and function tables; the kinds table is bounded by its counter slots instead.
constexpr std::size_t kMostRows = 12;

// 1234567 as "1 234 567".
std::string grouped(std::uint64_t n) { return detail::group_digits(std::to_string(n), 3, ' ', 0); }

// The zero case avoids a division by zero and is as wide as the formatted one, so columns stay
// aligned: 1 of 8 gives " 12.5%", six characters like "  0.0%".
std::string percent(std::uint64_t part, std::uint64_t whole) {
  if (whole == 0) return "  0.0%";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%5.1f%%", static_cast<double>(part) * 100.0 / static_cast<double>(whole));
  return buffer;
}

#if defined(__GNUC__)
// Lets the compiler check the arguments from the third on against the format string, the second
// parameter.
__attribute__((format(printf, 2, 3)))
#endif
void append_line(std::string& out, const char* format, ...) {
  char buffer[kLineBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
}

// The slots of a counter table that are not zero, largest count first and, among
// equal counts, the larger slot number first.
template <std::size_t N>
std::vector<std::size_t> busiest(const std::uint64_t (&counts)[N]) {
  // Holds slot numbers, not counts, so callers can still look up both the name and the count.
  // Counts {5, 0, 9, 5} give slots 2, 3, 0.
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < N; ++i) {
    if (counts[i] != 0) slots.push_back(i);
  }
  // Breaking ties by slot number leaves no two slots equal, so the result is fixed even though
  // std::sort is not stable.
  std::sort(slots.begin(), slots.end(), [&](std::size_t x, std::size_t y) {
    return counts[x] != counts[y] ? counts[x] > counts[y] : x > y;
  });
  return slots;
}

}  // namespace

std::string format_profile(const Profile& p) {
  std::string out;
  // The temporary strings behind c_str() live until the end of the full statement, so append_line
  // may read them.
  append_line(out, "script %.2f ms   collisions %.2f ms   %s instructions   %s calls   %s native calls\n",
              static_cast<double>(p.script_time_us) / 1000.0, static_cast<double>(p.collision_time_us) / 1000.0,
              grouped(p.instructions).c_str(), grouped(p.calls).c_str(), grouped(p.native_calls).c_str());
  append_line(out, "arena %s bytes this frame (%s requested)   %s escapes\n\n", grouped(p.arena_bytes).c_str(),
              grouped(p.requested_bytes).c_str(), grouped(p.escapes).c_str());

  const std::vector<std::size_t> kinds = busiest(p.frame_bytes_by_kind);
  if (!kinds.empty()) {
    // Shares are taken of the sum over kinds, not of arena_bytes, so they add up to 100% apart
    // from rounding.
    const std::uint64_t all =
        std::accumulate(std::begin(p.frame_bytes_by_kind), std::end(p.frame_bytes_by_kind), std::uint64_t{0});
    out += "arena bytes by kind\n";
    for (std::size_t kind : kinds) {
      const std::uint64_t bytes = p.frame_bytes_by_kind[kind];
      append_line(out, "  %-18s %12s  %s\n", object_kind_name(static_cast<unsigned>(kind)), grouped(bytes).c_str(),
                  percent(bytes, all).c_str());
    }
    out += "\n";
  }

  out += "opcodes\n";
  std::vector<std::size_t> opcodes = busiest(p.opcode_counts);
  // Cutting after the sort keeps the busiest rows.
  if (opcodes.size() > kMostRows) opcodes.resize(kMostRows);
  for (std::size_t byte : opcodes) {
    // The std::string copy guarantees the closing NUL that %s needs.
    const std::string name(opcode_name(opcode_from_byte(static_cast<std::uint8_t>(byte))));
    append_line(out, "  %-18s %12s  %s\n", name.c_str(), grouped(p.opcode_counts[byte]).c_str(),
                percent(p.opcode_counts[byte], p.instructions).c_str());
  }

  out += "\nfunctions (instructions executed in the function itself)\n";
  // Pointers spare copying the names and stay valid because the profile is not changed here.
  std::vector<const ProfileFunction*> functions;
  for (const ProfileFunction& f : p.functions) functions.push_back(&f);
  // Stable, so functions with equal counts stay in the order they were first called.
  std::stable_sort(functions.begin(), functions.end(),
                   [](const ProfileFunction* x, const ProfileFunction* y) { return x->instructions > y->instructions; });
  if (functions.size() > kMostRows) functions.resize(kMostRows);
  for (const ProfileFunction* f : functions) {
    // The width of 28 only pads: a longer name is printed on and pushes its columns right.
    append_line(out, "  %-28s %12s  %s   %s calls\n", f->name.c_str(), grouped(f->instructions).c_str(),
                percent(f->instructions, p.instructions).c_str(), grouped(f->calls).c_str());
  }
  return out;
}

}  // namespace tavlo_script
