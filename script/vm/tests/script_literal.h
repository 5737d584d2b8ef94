/*
 * Test values are built as trees of Lit, and two recursive walks read them: push() emits bytecode
 * that leaves the value on the stack, python() gives the matching source text. evaluate() takes a
 * callback that emits code, typically through push(), runs it in a fresh VM and returns the
 * printed repr or the error as text.
 */
#pragma once
// Script values written as literals for operator tests: each literal pushes
// itself in hand-built bytecode and spells itself as Python source, so that a
// table of cases reads like the expressions python3 was asked about.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

// The kind decides which fields count: i for boolean and integer, f for number, s for string,
// items for the containers and range. A vec2 keeps x in f and y in y.
struct Lit {
  enum class Kind { none, boolean, integer, number, string, list, tuple, set, dict, vec2, range };
  Kind kind = Kind::none;
  std::int64_t i = 0;
  double f = 0.0;
  float y = 0.0f;
  std::string s;
  std::vector<Lit> items;  // dict: key, value, key, value ...; range: start, stop, step
};

namespace lit {

inline Lit none() { return Lit{}; }
inline Lit b(bool v) { Lit l; l.kind = Lit::Kind::boolean; l.i = v; return l; }
inline Lit i(std::int64_t v) { Lit l; l.kind = Lit::Kind::integer; l.i = v; return l; }
inline Lit f(double v) { Lit l; l.kind = Lit::Kind::number; l.f = v; return l; }
// Every byte of the literal, NULs included.
template <std::size_t N>
Lit s(const char (&v)[N]) { Lit l; l.kind = Lit::Kind::string; l.s.assign(v, N - 1); return l; }
inline Lit of(Lit::Kind kind, std::vector<Lit> items) { Lit l; l.kind = kind; l.items = std::move(items); return l; }
inline Lit list(std::vector<Lit> items = {}) { return of(Lit::Kind::list, std::move(items)); }
inline Lit tuple(std::vector<Lit> items = {}) { return of(Lit::Kind::tuple, std::move(items)); }
inline Lit set(std::vector<Lit> items) { return of(Lit::Kind::set, std::move(items)); }
// The count must be even: push() halves it, so an odd one would leave a value on the stack that
// build_dict does not take.
inline Lit dict(std::vector<Lit> pairs = {}) { return of(Lit::Kind::dict, std::move(pairs)); }
inline Lit vec2(float x, float y) { Lit l; l.kind = Lit::Kind::vec2; l.f = x; l.y = y; return l; }
inline Lit range(std::int64_t start, std::int64_t stop, std::int64_t step) {
  return of(Lit::Kind::range, {i(start), i(stop), i(step)});
}

}  // namespace lit

inline void push(Code& c, const Lit& l) {
  using K = Lit::Kind;
  // Used as an argument of op16, this runs before op16 emits its instruction, so the items' code
  // comes first: [1, 2] becomes push 1, push 2, build_list 2. The count must fit 16 bits.
  auto items = [&] {
    for (const Lit& item : l.items) push(c, item);
    return static_cast<std::uint16_t>(l.items.size());
  };
  switch (l.kind) {
    case K::none: c.op(Opcode::load_nil); return;
    case K::boolean: c.op(l.i ? Opcode::load_true : Opcode::load_false); return;
    case K::integer:
      // The small form carries a signed byte: 127 takes it, 128 becomes a constant.
      if (l.i >= -128 && l.i <= 127) {
        c.small_int(static_cast<std::int8_t>(l.i));
      } else {
        c.constant_int(l.i);
      }
      return;
    case K::number: c.constant_float(l.f); return;
    case K::string: c.constant_string(l.s); return;
    case K::list: c.op16(Opcode::build_list, items()); return;
    case K::tuple: c.op16(Opcode::build_tuple, items()); return;
    case K::set: c.op16(Opcode::build_set, items()); return;
    // build_dict counts pairs: {1: 2, 3: 4} pushes four values and passes 2.
    case K::dict: c.op16(Opcode::build_dict, static_cast<std::uint16_t>(items() / 2)); return;
    case K::vec2: c.constant_float(l.f).constant_float(l.y).op(Opcode::build_vec2); return;
    case K::range:
      // Built by a call, so the callee goes below its arguments; range() in lit supplies exactly
      // the three that call(3) takes.
      c.global("range");
      items();
      c.call(3);
      return;
  }
}

// The literal as Python source.
inline std::string python(const Lit& l) {
  using K = Lit::Kind;
  auto joined = [&](const char* open, const char* close, const char* separator) {
    std::string out = open;
    for (std::size_t k = 0; k < l.items.size(); ++k) {
      // In a dict an odd k is a value, so a colon precedes it: k = 1 gets ": ", k = 2 the
      // separator.
      if (k > 0) out += (l.kind == K::dict && k % 2 == 1) ? ": " : separator;
      out += python(l.items[k]);
    }
    // Without the comma, (1) would be a plain int in Python.
    if (l.kind == K::tuple && l.items.size() == 1) out += ",";
    return out + close;
  };
  auto number = [](double x) -> std::string {
    if (std::isnan(x)) return "float('nan')";
    if (std::isinf(x)) return x > 0 ? "float('inf')" : "-float('inf')";
    char text[40];
    // 17 significant digits let a double be read back exactly; 2.0 prints as "2", and the ".0"
    // added below keeps it a float.
    std::snprintf(text, sizeof text, "%.17g", x);
    std::string out = text;
    if (out.find_first_of(".en") == std::string::npos) out += ".0";
    return out;
  };
  switch (l.kind) {
    case K::none: return "None";
    case K::boolean: return l.i ? "True" : "False";
    case K::integer: return std::to_string(l.i);
    case K::number: return number(l.f);
    case K::string: {
      std::string out = "'";
      for (char ch : l.s) {
        if (ch == '\'' || ch == '\\') out += '\\';
        if (ch == '\0') {
          out += "\\x00";
        } else if (ch == '\n') {
          out += "\\n";
        } else {
          out += ch;
        }
      }
      return out + "'";
    }
    case K::list: return joined("[", "]", ", ");
    case K::tuple: return joined("(", ")", ", ");
    // Empty braces would spell a dict.
    case K::set: return l.items.empty() ? "set()" : joined("{", "}", ", ");
    case K::dict: return joined("{", "}", ", ");
    // Python has no vec2, so a tuple of the two lanes stands in.
    case K::vec2: return "(" + number(l.f) + ", " + number(l.y) + ")";
    case K::range: return "range" + joined("(", ")", ", ");
  }
  return "?";
}

// Runs print(repr(<value>)) with the value built by `build`, and answers what was
// printed (without the line feed) or the error as "Kind: message".
inline std::string evaluate(const std::function<void(Code&)>& build) {
  ProgramBuilder p;
  Code body = p.body("main");
  // Both callees are set up before build() runs, so build() must leave exactly one value, the
  // argument of call(1).
  body.print_begin().global("repr");
  build(body);
  body.call(1).print_end().op(Opcode::return_nil);
  if (!p.verified()) return "unverified";
  VM vm(p.module, 1 << 16);
  RunResult result = vm.run();
  if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
  vm.flush_pending_output();
  std::string text = take_output(vm);
  // Drops just the line feed print adds.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace tavlo_script::vm_test
