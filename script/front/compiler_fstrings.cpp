// f-strings: literal pieces and replacement fields {expression!conversion:spec},
// joined with build_string. Each field's expression text is parsed on its own into
// the compiler's scratch arena.

#include <cstring>

#include "script/front/compiler_state.h"
#include "script/front/escapes.h"
#include "script/front/parser.h"

namespace tavlo_script {
namespace {

constexpr std::string_view kMalformedUnclosed = "unclosed '{'";

// Where a field's expression ends: the first "!" that starts a conversion or the first
// ":", outside brackets and quoted strings; the field's length when neither occurs.
std::size_t field_split(std::string_view field) {
  int depth = 0;
  char quote = 0;
  for (std::size_t k = 0; k < field.size(); ++k) {
    const char ch = field[k];
    if (quote != 0) {
      // Skips the character after a backslash, so an escaped quote does not end the string.
      if (ch == '\\') {
        ++k;
      } else if (ch == quote) {
        quote = 0;
      }
      continue;
    }
    switch (ch) {
      case '\'':
      case '"': quote = ch; break;
      case '(':
      case '[':
      case '{': ++depth; break;
      case ')':
      case ']':
      case '}': --depth; break;
      case '!':
        // A "!" before "=" is the operator in a != b. Requiring a following character also lets
        // compile_fstring_field read the conversion at split + 1. For x!r:>5 the result is 1.
        if (depth == 0 && k + 1 < field.size() && field[k + 1] != '=') return k;
        break;
      case ':':
        // A colon inside brackets belongs to the expression: in a[1:2]:3 the split is at the
        // second colon, index 6.
        if (depth == 0) return k;
        break;
      default: break;
    }
  }
  return field.size();
}

std::string_view trim_blanks_right(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view trim_blanks_left(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

// Literal text collects in pending until a field or the end of the text flushes it as one piece.
// Fields and nested specs can come back here, so the depth counter bounds the recursion; at the
// limit an empty string is still pushed to keep one value on the stack.
void Compiler::compile_fstring(std::string_view text, bool raw) {
  if (fstring_depth_ >= kMaxNesting) {
    report(DiagnosticCode::malformed_fstring, "nested too deeply");
    emit_u16(Opcode::load_const, string_constant(""));
    return;
  }
  ++fstring_depth_;
  std::string pending;
  std::uint32_t pieces = 0;
  bool last_is_literal = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        pending += '{';
        i += 2;
        continue;
      }
      std::size_t end = i + 1;
      // Finds the matching brace by counting, so a spec may hold fields of its own. In {x:{w}} the
      // count goes 1, 2, 1, 0 and the field is x:{w}.
      for (std::uint32_t open = 1; end < text.size(); ++end) {
        if (text[end] == '{') ++open;
        if (text[end] == '}' && --open == 0) break;
      }
      if (end >= text.size()) {
        report(DiagnosticCode::malformed_fstring, kMalformedUnclosed);
        // Leaves the loop but not the function, so the text gathered so far is still emitted and
        // the depth counter is still lowered.
        break;
      }
      compile_fstring_field(text.substr(i + 1, end - i - 1), raw, pending, pieces, last_is_literal);
      i = end + 1;
    } else if (c == '}') {
      pending += '}';
      i += i + 1 < text.size() && text[i + 1] == '}' ? 2 : 1;
    } else if (c == '\\' && !raw && i + 1 < text.size()) {
      // The escape is decoded straight into pending. A raw string keeps its backslashes, and a
      // backslash at the very end is copied as it is.
      i += decode_escape(text, i, pending).consumed;
    } else {
      pending += c;
      ++i;
    }
  }
  if (!pending.empty()) {
    emit_u16(Opcode::load_const, string_constant(pending));
    ++pieces;
    last_is_literal = true;
  }
  // One value always results: a lone literal is the text itself, a lone field is
  // still turned into text.
  if (pieces == 0) {
    emit_u16(Opcode::load_const, string_constant(""));
  } else if (pieces > 1 || !last_is_literal) {
    emit_u16(Opcode::build_string, pieces);
  }
  --fstring_depth_;
}

// Adds exactly one piece for the field, after flushing any pending text as a piece of its own. A
// bad expression pushes an empty string, so the count given to build_string still matches the
// stack.
void Compiler::compile_fstring_field(std::string_view field, bool raw, std::string& pending, std::uint32_t& pieces,
                                     bool& last_is_literal) {
  const std::size_t split = field_split(field);
  std::string_view expression = field.substr(0, split);
  char conversion = 0;
  bool has_spec = false;
  std::string_view spec;
  if (split < field.size()) {
    if (field[split] == '!') {
      conversion = field[split + 1];
      std::string_view rest = field.substr(split + 2);
      if (!rest.empty() && rest.front() == ':') {
        has_spec = true;
        spec = rest.substr(1);
      }
    } else {
      has_spec = true;
      spec = field.substr(split + 1);
    }
  }

  // {x=} shows its own text: "x=" then the value's repr. ==, !=, <= and >= are
  // comparisons, not this.
  std::string_view trimmed = trim_blanks_right(expression);
  if (!trimmed.empty() && trimmed.back() == '=' &&
      (trimmed.size() < 2 || std::strchr("=!<>", trimmed[trimmed.size() - 2]) == nullptr)) {
    // Uses the untrimmed text, so {x = } shows the blanks around the equals sign as written.
    pending += expression;
    expression = trimmed.substr(0, trimmed.size() - 1);
    // An explicit conversion or a spec takes precedence over repr: {x=:.2f} formats the value
    // itself.
    if (conversion == 0 && !has_spec) conversion = 'r';
  }

  // Has to come before the expression's code, because build_string needs its pieces in text order.
  if (!pending.empty()) {
    emit_u16(Opcode::load_const, string_constant(pending));
    ++pieces;
    pending.clear();
  }

  // Blanks around the expression are allowed, as in {x + 1 }; parsed as a module of its
  // own, a leading blank would read as indentation.
  ParseResult parsed = parse(trim_blanks_left(expression), symbols, arena);
  // Accepts exactly one statement. An empty field or one with several statements leaves this null
  // and is reported below.
  const Node* statement =
      parsed.module != nullptr && parsed.module->body.count == 1 ? parsed.module->body[0] : nullptr;
  const auto* expression_statement = node_as<ExprStmtNode>(statement);
  if (!parsed.diagnostics.empty() || statement == nullptr) {
    report(DiagnosticCode::malformed_fstring, "bad expression");
    emit_u16(Opcode::load_const, string_constant(""));
  } else if (expression_statement == nullptr || expression_statement->annotation != nullptr) {
    report(DiagnosticCode::malformed_fstring, "not an expression");
    emit_u16(Opcode::load_const, string_constant(""));
  } else {
    compile_expression(expression_statement->value);
  }

  switch (conversion) {
    case 0: break;
    case 'r': emit_u8(Opcode::convert_value, 1); break;
    case 's': emit_u8(Opcode::convert_value, 2); break;
    case 'a': emit_u8(Opcode::convert_value, 3); break;
    // No conversion is emitted for an unknown letter, so the value stays on the stack as it was.
    default: report(DiagnosticCode::malformed_fstring, "unknown conversion"); break;
  }

  if (has_spec && !spec.empty()) {
    // A spec without fields is known now and goes into the instruction as a constant. One with
    // fields, as in {x:{w}}, is compiled as an f-string of its own, and its text lies above the
    // value for format_dynamic.
    if (spec.find('{') == std::string_view::npos) {
      std::string text;
      if (raw) {
        text = spec;
      } else {
        append_unescaped(text, spec);
      }
      emit_u16(Opcode::format_value, string_constant(text));
    } else {
      compile_fstring(spec, raw);
      emit(Opcode::format_dynamic);
    }
  }
  ++pieces;
  last_is_literal = false;
}

}  // namespace tavlo_script
