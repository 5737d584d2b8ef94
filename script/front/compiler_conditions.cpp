// Tests whose value only decides a jump: the tests of if, while, a conditional
// expression and a comprehension's filter. `not` turns the jump around, each
// operand of `and` and `or` jumps straight to where the whole test sends it (in
// place of keeping the operand's value for a second test at the end), and a chained
// comparison jumps from each comparison. Testing the truth of a value runs no
// script and cannot fail, so testing an operand once where the value form tests it
// twice changes nothing a program can see.

#include "script/front/compiler_state.h"

namespace tavlo_script {
namespace {

const UnaryNode* as_not(const Node* node) {
  if (node == nullptr || node->kind != NodeKind::unary) return nullptr;
  const auto* unary = static_cast<const UnaryNode*>(node);
  return unary->op == UnaryOp::logical_not ? unary : nullptr;
}

}  // namespace

void Compiler::compile_test_jump(const Node* node, bool jump_when, std::vector<std::size_t>* jumps) {
  const std::int32_t before = depth();
  if (const UnaryNode* negation = as_not(node)) {
    mark_position(node);
    SpanScope scope(*this, node->span);
    compile_test_jump(negation->operand, !jump_when, jumps);
    return;
  }
  if (node != nullptr && node->kind == NodeKind::boolop) {
    const auto* boolop = static_cast<const BoolOpNode*>(node);
    mark_position(node);
    SpanScope scope(*this, node->span);
    // `and` is decided by its first false operand, `or` by its first true one; an
    // operand that decides it the other way than the jump wants goes past the test.
    const bool decides_when = boolop->op == BoolOp::or_;
    std::vector<std::size_t> past;
    const std::uint32_t count = boolop->operands.count;
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
      compile_test_jump(boolop->operands[i], decides_when, decides_when == jump_when ? jumps : &past);
      set_depth(before);
    }
    compile_test_jump(boolop->operands[count - 1], jump_when, jumps);
    for (std::size_t jump : past) patch_jump(jump);
    return;
  }
  if (node != nullptr && node->kind == NodeKind::compare && !jump_when &&
      static_cast<const CompareNode*>(node)->comparators.count > 1) {
    mark_position(node);
    SpanScope scope(*this, node->span);
    compile_chained_test(static_cast<const CompareNode*>(node), jumps);
    return;
  }
  compile_expression(node);
  jumps->push_back(emit_jump(jump_when ? Opcode::jump_if_true : Opcode::jump_if_false));
  set_depth(before);
}

// a < b < c as a test: each comparison jumps away when false. A middle operand
// that is a local is loaded again for the next comparison (nothing between the two
// loads can rebind it); any other is kept in a temporary, as the value form keeps it.
void Compiler::compile_chained_test(const CompareNode* node, std::vector<std::size_t>* jumps) {
  const std::int32_t before = depth();
  const std::uint32_t count = node->comparators.count;
  bool temp_taken = false;
  std::uint32_t temp = 0;
  compile_expression(node->left);
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    const std::size_t operand = code_size();
    compile_expression(node->comparators[i]);
    const std::vector<std::uint8_t>& code = current->code;
    const bool local = current->last_instruction == operand && code.size() == operand + 2 &&
                       code[operand] == static_cast<std::uint8_t>(Opcode::load_local);
    std::uint32_t slot;
    if (local) {
      slot = code[operand + 1];
    } else {
      if (!temp_taken) {
        temp = new_temp(node->span);
        temp_taken = true;
      }
      slot = temp;
      emit(Opcode::dup);
      emit_u8(Opcode::store_local, slot);
    }
    emit(compare_opcode(node->ops[i]));
    jumps->push_back(emit_jump(Opcode::jump_if_false));
    set_depth(before);
    emit_u8(Opcode::load_local, slot);
  }
  compile_expression(node->comparators[count - 1]);
  emit(compare_opcode(node->ops[count - 1]));
  jumps->push_back(emit_jump(Opcode::jump_if_false));
  set_depth(before);
  if (temp_taken) release_temp();
}

}  // namespace tavlo_script
