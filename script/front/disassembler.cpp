/*
 * Walks a function's bytecode from the first byte and writes one text line per instruction. Each
 * step checks the opcode, then that its whole operand is present, and only then reads the operand
 * and hands it to append_operand, which picks a format by opcode. Names and constants are looked
 * up through helpers that check the index first, so a damaged module still gives a listing.
 * Everything is appended to one string that the caller receives.
 */
#include "script/front/disassembler.h"

#include <cstdio>

#include "script/front/opcodes.h"

namespace tavlo_script {
namespace {

void append_name(std::string& out, const Module& module, std::uint32_t index) {
  if (index < module.names.size()) {
    out += module.names[index];
  } else {
    out += "<bad name>";
  }
}

void append_float(std::string& out, double value) {
  char buffer[400];  // "%f" of the largest double needs 317 characters
  std::snprintf(buffer, sizeof buffer, "%f", value);
  std::string_view text(buffer);
  // "inf" and "nan" have no point and stay as they are. Otherwise 2.500000 becomes 2.5 and
  // 3.000000 becomes 3, so a whole float looks like an integer in the listing.
  if (text.find('.') != std::string_view::npos) {
    while (text.ends_with('0')) text.remove_suffix(1);
    if (text.ends_with('.')) text.remove_suffix(1);
  }
  out += text;
}

void append_string_constant(std::string& out, std::string_view text) {
  out += '\'';
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fall under the control
    // character test. As unsigned values they are copied, which keeps UTF-8 text intact.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte == 0x1F) {
      out += '|';
    } else if (byte < 0x20) {
      out += '?';
    } else {
      out += c;
    }
  }
  out += '\'';
}

// `depth` guards against tuples that (in a hand-built module) contain themselves.
void append_constant(std::string& out, const Module& module, std::uint32_t index, std::size_t depth) {
  // Item indexes inside tuples come through here as well as operands, so a bad item prints its
  // marker and the rest of the tuple still follows.
  if (index >= module.constants.size()) {
    out += "<bad const>";
    return;
  }
  const Constant& constant = module.constants[index];
  switch (constant.kind) {
    case ConstantKind::nil: out += "None"; return;
    case ConstantKind::boolean: out += constant.bool_value ? "True" : "False"; return;
    case ConstantKind::integer: out += std::to_string(constant.int_value); return;
    case ConstantKind::number: append_float(out, constant.float_value); return;
    case ConstantKind::vec2: out += "vec2"; return;
    case ConstantKind::string:
      if (constant.string_index < module.names.size()) {
        append_string_constant(out, module.names[constant.string_index]);
      } else {
        out += "<bad string>";
      }
      return;
    case ConstantKind::tuple:
      // The operand's own constant has depth 0, so tuples print at depths 0 to 63 and one at depth
      // 64 becomes "...".
      if (depth >= kMaxConstantTupleDepth) {
        out += "...";
        return;
      }
      out += '(';
      for (std::size_t i = 0; i < constant.tuple_items.size(); ++i) {
        if (i > 0) out += ", ";
        append_constant(out, module, constant.tuple_items[i], depth + 1);
      }
      out += ')';
      return;
  }
  // Only a kind outside the enum gets here.
  out += '?';
}

void append_operand(std::string& out, const Module& module, Opcode op, std::size_t offset,
                    std::uint32_t operand) {
  auto byte_at = [operand](int i) { return (operand >> (8 * i)) & 0xFFu; };
  switch (op) {
    case Opcode::load_small_int:
      out += ' ';
      // The low byte is signed: 0xFF prints as -1 and 0x80 as -128.
      out += std::to_string(static_cast<std::int8_t>(operand & 0xFFu));
      return;
    case Opcode::load_local:
    case Opcode::store_local:
    case Opcode::load_upvalue:
    case Opcode::store_upvalue:
    case Opcode::build_slice:
    case Opcode::call:
    case Opcode::unpack_sequence:
    case Opcode::list_append:
    case Opcode::set_add:
    case Opcode::dict_insert:
    case Opcode::delete_local:
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_dict:
    case Opcode::build_set:
    case Opcode::build_string:
      out += ' ';
      out += std::to_string(operand);
      return;
    case Opcode::load_const:
    case Opcode::format_value:
      out += ' ';
      append_constant(out, module, operand, 0);
      return;
    // Two counts sit in the low bytes and a constant index in the upper 16 bits: 0x00050102 prints
    // "2+1" and then constant 5.
    case Opcode::call_keyword:
      out += ' ';
      out += std::to_string(byte_at(0));
      out += '+';
      out += std::to_string(byte_at(1));
      out += ' ';
      append_constant(out, module, operand >> 16, 0);
      return;
    // The low 16 bits come first, then one byte for each count: 0x01020007 prints "7 defaults=2
    // captures=1".
    case Opcode::make_function:
      out += ' ';
      out += std::to_string(operand & 0xFFFFu);
      out += " defaults=";
      out += std::to_string(byte_at(2));
      out += " captures=";
      out += std::to_string(byte_at(3));
      return;
    default:
      if (has_name_operand(op)) {
        out += ' ';
        append_name(out, module, operand);
      } else if (is_branch(op)) {
        out += " -> ";
        // Prints the offset the branch leads to, worked out from this instruction's own offset, so
        // it can be matched with the offsets at the start of the lines.
        out += std::to_string(branch_target(offset, operand));
      }
      return;
  }
}

}  // namespace

std::string disassemble(const Module& module, std::uint32_t index) {
  if (index >= module.functions.size()) return "<bad function>\n";
  const FunctionProto& function = module.functions[index];
  std::string out;
  append_name(out, module, function.name);
  out += '/' + std::to_string(function.param_count) + "  locals=" + std::to_string(function.local_count) +
         " stack=" + std::to_string(function.max_stack) + "\n";

  const std::vector<std::uint8_t>& code = function.code;
  std::size_t offset = 0;
  while (offset < code.size()) {
    if (!is_opcode(code[offset])) {
      out += "  <invalid opcode>\n";
      // Instructions differ in length, so after an unknown opcode there is no telling where the
      // next one starts.
      break;
    }
    Opcode op = opcode_from_byte(code[offset]);
    std::uint8_t size = operand_size(op);
    // The loop condition keeps offset below the size, so the subtraction cannot wrap. With 10
    // bytes of code, an opcode at 8 has one byte left and a two-byte operand is cut off. This has
    // to come before read_operand.
    if (code.size() - offset - 1 < size) {
      out += "  <truncated>\n";
      break;
    }
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%4zu  ", offset);
    out += prefix;
    out += opcode_name(op);
    append_operand(out, module, op, offset, read_operand(code.data() + offset + 1, size));
    out += '\n';
    offset += 1 + size;
  }
  return out;
}

std::string disassemble(const Module& module) {
  std::string out;
  for (std::uint32_t i = 0; i < module.functions.size(); ++i) {
    out += disassemble(module, i);
    out += '\n';
  }
  return out;
}

}  // namespace tavlo_script
