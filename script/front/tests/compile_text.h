/*
 * Turns compiled code into text, so that a test can compare a whole function with one string.
 * Compiled parses every source into one symbol table and one arena, then compiles all the trees
 * together; listing walks a function's bytes and calls constant_text for operands that index the
 * constants. Compilation runs even when parsing reported something, so a test that relies on clean
 * input has to look at parse_diagnostics as well.
 */
#pragma once
// Compiles script texts as a package and renders functions as compact listings
// ("load_small_int 1; store_global main.x; return_nil") for table-driven tests.

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/opcodes.h"
#include "script/front/parser.h"
#include "script/front/tests/parse_text.h"

namespace tavlo_script::test {

inline std::string constant_text(const Module& module, std::uint32_t index) {
  if (index >= module.constants.size()) return "<bad const>";
  const Constant& c = module.constants[index];
  switch (c.kind) {
    case ConstantKind::nil: return "None";
    case ConstantKind::boolean: return c.bool_value ? "True" : "False";
    case ConstantKind::integer: return std::to_string(c.int_value);
    case ConstantKind::number: {
      char buffer[64];
      // The trailing f tells a float from an integer: 1.0 reads 1f, the integer 1 reads 1.
      std::snprintf(buffer, sizeof buffer, "%gf", c.float_value);
      return buffer;
    }
    case ConstantKind::string: {
      std::string text = "'";
      for (char ch : module.names[c.string_index]) {
        if (ch == '\x1F') {
          text += '|';
        } else if (ch == '\n') {
          text += "\\n";
        } else if (ch == '\\') {
          text += "\\\\";
        } else {
          text += ch;
        }
      }
      return text + "'";
    }
    case ConstantKind::tuple: {
      std::string text = "(";
      for (std::size_t i = 0; i < c.tuple_items.size(); ++i) {
        if (i > 0) text += ", ";
        // Items are indices into the same constants, so nested tuples come out through the
        // recursion.
        text += constant_text(module, c.tuple_items[i]);
      }
      return text + ")";
    }
    default: return "?";
  }
}

// Every instruction with all of its operands: names and constants as texts, branch
// targets as "-> offset", everything else as numbers.
inline std::string listing(const Module& module, std::uint32_t function) {
  const std::vector<std::uint8_t>& code = module.functions.at(function).code;
  std::string out;
  for (std::size_t offset = 0; offset < code.size();) {
    const Opcode op = opcode_from_byte(code[offset]);
    const std::uint8_t size = operand_size(op);
    // Stops before an operand that would run past the end: with 7 bytes of code, an opcode at
    // offset 5 with a two-byte operand would need 8.
    if (offset + 1 + size > code.size()) return out + "<truncated>";
    const std::uint32_t operand = read_operand(code.data() + offset + 1, size);
    if (!out.empty()) out += "; ";
    out += opcode_name(op);
    const std::uint32_t low16 = operand & 0xFFFFu;
    if (op == Opcode::load_small_int) {
      // The byte is signed: 0xFE reads -2.
      out += " " + std::to_string(static_cast<std::int8_t>(operand));
    } else if (has_name_operand(op)) {
      out += " " + module.names.at(operand);
    } else if (op == Opcode::load_const || op == Opcode::format_value) {
      out += " " + constant_text(module, operand);
    } else if (is_branch(op)) {
      out += " -> " + std::to_string(branch_target(offset, operand));
    } else if (op == Opcode::call_method) {
      // The low 16 bits index the name and the rest is the argument count, so e.has(h) reads
      // "call_method has 1".
      out += " " + module.names.at(low16) + " " + std::to_string(operand >> 16);
    } else if (op == Opcode::call_keyword) {
      out += " " + std::to_string(operand & 0xFF) + " " + std::to_string((operand >> 8) & 0xFF) + " " +
             constant_text(module, operand >> 16);
    } else {
      // "make_function 1 2 0" shows a four-byte operand: one u16, then two single bytes. A
      // two-byte operand is one u16, except for unpack_star, whose bytes are shown apart.
      for (std::uint8_t i = 0; i < size;) {
        // Composite operands: u16 first for these, bytes otherwise.
        bool wide = i == 0 && (op == Opcode::load_field || op == Opcode::store_field ||
                               op == Opcode::make_function || op == Opcode::make_closure || size == 2) &&
                    op != Opcode::unpack_star;
        std::uint32_t value = wide ? read_operand(code.data() + offset + 1, 2) : code[offset + 1 + i];
        out += " " + std::to_string(value);
        i += wide ? 2 : 1;
      }
    }
    offset += 1 + size;
  }
  return out;
}

// A package compiled from (module name, source) pairs, kept alive with its trees.
struct Compiled {
  // Members are destroyed in reverse order, so the symbols and the arena must stay declared before
  // the parses and the package that use them.
  SymbolTable symbols{1024};
  // Large chunks: the size tests parse tens of thousands of lines.
  Arena arena{1 << 20, ArenaGrowth::growable};
  std::vector<ParseResult> parses;
  std::vector<PackageModule> package;
  Module module;

  explicit Compiled(const std::vector<std::pair<std::string, std::string>>& sources) {
    for (const auto& [name, source] : sources) {
      parses.push_back(parse(source, symbols, arena));
      package.push_back(PackageModule{name, parses.back().module});
    }
    // Waits until all sources are parsed, because a module may name globals of one that comes
    // later in the package.
    module = compile_package(package, symbols);
  }
  explicit Compiled(const std::string& main_source) : Compiled({{"main", main_source}}) {}

  std::string parse_diagnostics() const {
    std::string out;
    for (const ParseResult& parsed : parses) out += diagnostics_text(parsed.diagnostics);
    return out;
  }
  std::string diagnostics() const { return diagnostics_text(module.diagnostics); }
  std::string code(std::uint32_t function = 0) const { return listing(module, function); }
  // The index of the function with this name, or -1.
  std::int64_t function_named(std::string_view name) const {
    for (std::size_t i = 0; i < module.functions.size(); ++i) {
      if (module.names.at(module.functions[i].name) == name) return static_cast<std::int64_t>(i);
    }
    // The wide signed type keeps -1 apart from every index. Handed to code() unchecked, it wraps
    // to the largest uint32 and functions.at throws.
    return -1;
  }
};

}  // namespace tavlo_script::test
