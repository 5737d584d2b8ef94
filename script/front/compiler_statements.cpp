// Statements, assignment targets, and the making of functions and closures.

#include <algorithm>

#include "script/front/compiler_state.h"
#include "script/front/verifier.h"

namespace tavlo_script {
namespace {

// How often a def's parameters, targets and named defs bind the name: a nested def
// bound once can be rebound to the later values of what it captured.
std::uint32_t times_bound(const Scope& scope, Symbol name) {
  std::uint32_t times = 0;
  for (const Binding& binding : scope.bindings) {
    if (binding.name != name) continue;
    // Other kinds of binding do not count, nor does a def with an empty name. A name that is both
    // a parameter and a def counts 2, which keeps compile_function from recording a ClosureBinding
    // for it.
    const bool binds = binding.kind == BindingKind::parameter || binding.kind == BindingKind::target ||
                       (binding.kind == BindingKind::function && name != SymbolTable::kEmpty);
    times += binds ? 1 : 0;
  }
  return times;
}

}  // namespace

void Compiler::compile_block(const NodeList& statements) {
  for (const Node* statement : statements) {
    if (statement == nullptr) continue;
    mark_position(statement);
    SpanScope scope(*this, statement->span);
    compile_statement(statement);
  }
}

// A statement has to leave the operand stack as high as it found it, because compile_if and the
// loops set the depth back to its value before the body.
void Compiler::compile_statement(const Node* statement) {
  switch (statement->kind) {
    case NodeKind::expression_statement: {
      auto* node = static_cast<const ExprStmtNode*>(statement);
      // A bare annotation (name: type) only declares; its target is not read.
      if (node->annotation != nullptr) return;
      compile_expression(node->value);
      emit(Opcode::pop);
      return;
    }
    case NodeKind::assignment: {
      auto* node = static_cast<const AssignNode*>(statement);
      compile_expression(node->value);
      if (node->targets.empty()) {
        emit(Opcode::pop);
        return;
      }
      // The value is computed once. Each target but the last stores a duplicate, from left to
      // right, and the last takes the original: a = b = c = 1 needs two dups.
      for (std::uint32_t i = 0; i + 1 < node->targets.count; ++i) {
        emit(Opcode::dup);
        assign_to(node->targets[i], statement->span);
      }
      assign_to(node->targets[node->targets.count - 1], statement->span);
      return;
    }
    case NodeKind::augmented_assignment: {
      auto* node = static_cast<const AugAssignNode*>(statement);
      compile_expression(node->target);
      compile_expression(node->value);
      Opcode op;
      if (binary_opcode(node->op, &op)) emit(op);
      assign_to(node->target, statement->span);
      return;
    }
    case NodeKind::if_statement: compile_if(static_cast<const IfNode*>(statement)); return;
    case NodeKind::while_statement: compile_while(static_cast<const WhileNode*>(statement)); return;
    case NodeKind::for_statement: compile_for(static_cast<const ForNode*>(statement)); return;
    case NodeKind::function: compile_function(static_cast<const FunctionNode*>(statement)); return;
    case NodeKind::return_statement: {
      auto* node = static_cast<const ReturnNode*>(statement);
      if (node->value == nullptr) {
        emit(Opcode::return_nil);
      } else {
        compile_expression(node->value);
        emit(Opcode::return_);
      }
      return;
    }
    case NodeKind::break_statement: compile_loop_exit(true); return;
    case NodeKind::continue_statement: compile_loop_exit(false); return;
    case NodeKind::pass_statement:
    // Inside a def, collect_locals has already applied the global statement before the body is
    // compiled, so no code is needed.
    case NodeKind::global_statement: return;
    case NodeKind::component: compile_component_maker(static_cast<const ComponentNode*>(statement)); return;
    case NodeKind::import_statement:
    case NodeKind::from_import: enter_import(statement); return;
    case NodeKind::assert_statement: compile_assert(static_cast<const AssertNode*>(statement)); return;
    case NodeKind::del_statement: compile_del(static_cast<const DelNode*>(statement)); return;
    case NodeKind::try_statement: report(DiagnosticCode::no_exceptions, "try"); return;
    case NodeKind::raise_statement: report(DiagnosticCode::no_exceptions, "raise"); return;
    default: report(DiagnosticCode::not_compiled, node_kind_name(statement->kind)); return;
  }
}

void Compiler::compile_if(const IfNode* node) {
  std::vector<std::size_t> to_else;
  compile_test_jump(node->test, false, &to_else);
  // Depth is tracked in the order code is written, but the else branch is entered from the test
  // and not from the end of the body, so it has to start from this saved value.
  const std::int32_t after_test = depth();
  compile_block(node->body);
  if (node->orelse.empty()) {
    for (std::size_t jump : to_else) patch_jump(jump);
    set_depth(after_test);
    return;
  }
  // Written before the false jumps are patched, so that they land behind it, on the first
  // instruction of the else branch.
  std::size_t to_end = emit_jump(Opcode::jump);
  for (std::size_t jump : to_else) patch_jump(jump);
  set_depth(after_test);
  compile_block(node->orelse);
  patch_jump(to_end);
  set_depth(after_test);
}

// The code is laid out as test, body, jump back, else block. A false test goes to the else block
// and a break goes past it, so the else block is skipped after a break. A continue lands on the
// jump back.
void Compiler::compile_while(const WhileNode* node) {
  const std::size_t head = code_size();
  std::vector<std::size_t> exits;
  compile_test_jump(node->test, false, &exits);
  const std::int32_t body_depth = depth();
  current->loops.push_back(LoopRecord{{}, {}, head, body_depth, body_depth});
  compile_block(node->body);
  LoopRecord loop = std::move(current->loops.back());
  // The record goes before the else block is compiled, so a break written there leaves the
  // enclosing loop, not this one.
  current->loops.pop_back();
  for (std::size_t jump : loop.continue_jumps) patch_jump(jump);
  // The jump back belongs to the loop's own line: a run stopped there names the loop.
  mark_position(node);
  emit_jump_back(head);
  for (std::size_t exit : exits) patch_jump(exit);
  set_depth(body_depth);
  compile_block(node->orelse);
  for (std::size_t jump : loop.break_jumps) patch_jump(jump);
}

void Compiler::compile_for(const ForNode* node) {
  compile_expression(node->iterable);
  emit(Opcode::get_iter);
  const std::int32_t iterating = depth();
  const std::size_t head = code_size();
  std::size_t exit = emit_jump(Opcode::for_iter_next);
  assign_to(node->target, node->span);
  // The iterator stays on the stack during the body. If the stack was empty before the loop,
  // iterating is 1: a continue keeps the iterator at depth 1, and a break pops it and leaves depth
  // 0.
  current->loops.push_back(LoopRecord{{}, {}, head, iterating - 1, iterating});
  compile_block(node->body);
  LoopRecord loop = std::move(current->loops.back());
  current->loops.pop_back();
  for (std::size_t jump : loop.continue_jumps) patch_jump(jump);
  // The jump back belongs to the loop's own line: a run stopped there names the loop.
  mark_position(node);
  emit_jump_back(head);
  patch_jump(exit);
  // The else block starts without the iterator, at the same depth a break leaves, so both ways out
  // of the loop meet at one height.
  set_depth(iterating - 1);
  compile_block(node->orelse);
  for (std::size_t jump : loop.break_jumps) patch_jump(jump);
}

void Compiler::compile_loop_exit(bool is_break) {
  // Outside a loop there is nothing to jump to, so no code is written and nothing is reported
  // here.
  if (current->loops.empty()) return;
  const std::int32_t before = depth();
  const std::int32_t target = is_break ? current->loops.back().break_depth : current->loops.back().continue_depth;
  while (depth() > target) emit(Opcode::pop);
  std::size_t jump = emit_jump(Opcode::jump);
  LoopRecord& loop = current->loops.back();
  (is_break ? loop.break_jumps : loop.continue_jumps).push_back(jump);
  // The pops happen only on the path that jumps away. For a break directly in a for body at depth
  // 1, one pop takes the depth to 0, and it returns to 1 for the code that follows.
  set_depth(before);
}

void Compiler::compile_assert(const AssertNode* node) {
  compile_expression(node->test);
  if (node->message == nullptr) {
    emit(Opcode::assert_);
    return;
  }
  // The message expression sits behind this jump, so it is evaluated only when the test fails.
  std::size_t ok = emit_jump(Opcode::jump_if_true);
  compile_expression(node->message);
  emit(Opcode::assert_message);
  patch_jump(ok);
}

void Compiler::compile_del(const DelNode* node) {
  for (const Node* target : node->targets) {
    if (const auto* subscript = node_as<SubscriptNode>(target)) {
      compile_expression(subscript->object);
      compile_expression(subscript->index);
      emit(Opcode::delete_index);
    } else if (const auto* attribute = node_as<AttributeNode>(target)) {
      compile_expression(attribute->object);
      SpanScope scope(*this, target->span);
      emit_u16(Opcode::delete_attr, symbol_name(attribute->attribute));
    } else if (const auto* name = node_as<NameNode>(target)) {
      delete_name(name->name, target->span);
    } else {
      // A null target has no span of its own, so the statement's is used.
      report_at(DiagnosticCode::not_compiled, target != nullptr ? target->span : node->span, "delete target");
    }
  }
}

// Expects the value to store on top of the stack and uses it up on each path. The branches that
// cannot store pop it, or the tracked depth would be one too high for the code after them.
void Compiler::assign_to(const Node* target, const SourceSpan& span) {
  if (target == nullptr) {
    emit(Opcode::pop);
    return;
  }
  switch (target->kind) {
    case NodeKind::name: store_name(static_cast<const NameNode*>(target)->name, target->span); return;
    case NodeKind::attribute: assign_attribute(static_cast<const AttributeNode*>(target)); return;
    case NodeKind::subscript: {
      auto* node = static_cast<const SubscriptNode*>(target);
      // The object and index are compiled after the value, so store_index finds the value lowest,
      // then the object, then the index on top.
      compile_expression(node->object);
      compile_expression(node->index);
      emit(Opcode::store_index);
      return;
    }
    case NodeKind::tuple: assign_sequence(static_cast<const TupleNode*>(target)->items, target->span); return;
    case NodeKind::list: assign_sequence(static_cast<const ListNode*>(target)->items, target->span); return;
    default:
      report_at(DiagnosticCode::not_compiled, target->span, "assignment target");
      (void)span;
      emit(Opcode::pop);
      return;
  }
}

void Compiler::assign_attribute(const AttributeNode* target) {
  SpanScope scope(*this, target->span);
  std::uint32_t component = 0;
  std::uint32_t field = 0;
  // For e.Health.hp = 3, when Health and hp are a known component and field, only e is compiled
  // and both indices go into the instruction. A true answer must mean that the target's object is
  // an AttributeNode, as the cast below does not check.
  if (component_field(target, &component, &field)) {
    compile_expression(static_cast<const AttributeNode*>(target->object)->object);
    emit_u16_u8(Opcode::store_field, component, field);
    return;
  }
  // A member of an engine namespace is a global, so no object is compiled. A variable with the
  // namespace's name takes the ordinary attribute path instead.
  if (const auto* object = node_as<NameNode>(target->object);
      object != nullptr && namespaces.contains(object->name) && !is_variable(object->name)) {
    emit_u16(Opcode::store_global, global_name(object->name, target->attribute));
    return;
  }
  compile_expression(target->object);
  emit_u16(Opcode::store_attr, symbol_name(target->attribute));
}

void Compiler::assign_sequence(const NodeList& items, const SourceSpan& span) {
  SpanScope scope(*this, span);
  const std::uint32_t count = items.count;
  std::int64_t star = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (node_as<StarredNode>(items[i]) == nullptr) continue;
    if (star >= 0) report(DiagnosticCode::not_compiled, "multiple starred expressions in assignment");
    star = i;
  }
  if (star >= 0) {
    // The operands count the targets before and after the star: a, *b, c gives 1 and 1, and *a, b
    // gives 0 and 1.
    emit_u8_u8(Opcode::unpack_star, static_cast<std::uint32_t>(star), count - 1 - static_cast<std::uint32_t>(star));
  } else {
    emit_u8(Opcode::unpack_sequence, count);
  }
  // Targets are stored in source order, each taking the top value, so unpacking has to leave the
  // first item on top. A nested tuple or list unpacks its own item before the next target is
  // reached.
  for (const Node* item : items) {
    const auto* starred = node_as<StarredNode>(item);
    assign_to(starred != nullptr ? starred->value : item, span);
  }
}

std::uint32_t Compiler::open_function(FunctionState& state, const ArenaArray<Parameter>& params) {
  const auto index = static_cast<std::uint32_t>(module.functions.size());
  // The entry is reserved before the body is compiled. Nested functions append more entries and
  // can move the vector's storage, so callers keep the index and not a reference.
  module.functions.emplace_back();
  state.parent = current;
  state.function_index = index;
  state.module_name = current->module_name;
  current = &state;
  // Parameters are declared before anything else so that they take the lowest slots, in order.
  for (const Parameter& param : params) declare_local(param.name, param.span);
  return index;
}

void Compiler::compile_function(const FunctionNode* node) {
  FunctionState state;
  const std::uint32_t index = open_function(state, node->params);
  state.scope = scopes.find(node);
  // Has to come before the body: a name assigned only on the last line is then already a local
  // when the first line reads it.
  if (state.scope != nullptr) collect_locals(*state.scope);
  compile_block(node->body);
  // Ends a body that runs off its last statement; it is written even when the body already ends in
  // a return.
  emit(Opcode::return_nil);
  finish_function(state, symbol_name(node->name), node->params.count, node->span.line);
  // From here on, code goes to the enclosing function, which evaluates the defaults and loads the
  // captured values when the def statement runs.
  current = state.parent;

  emit_make_function(index, node->params, state.captures);
  const Symbol name = node->name;
  if (!current->is_module_body && current->scope != nullptr && !state.captures.empty() &&
      !current->comprehension_bindings.contains(name) && !current->declared_globals.contains(name)) {
    auto local = current->locals.find(name);
    // A name bound more than once could hold something else by the time of a later store, so only
    // a def bound exactly once is kept up to date.
    if (local != current->locals.end() && times_bound(*current->scope, name) == 1) {
      // Recorded before store_name below, which matters for a def that calls itself: its copy of
      // its own name was taken before the slot was filled, and the store now emits a rebind that
      // puts the finished function there.
      current->closures.push_back(ClosureBinding{local->second, state.captures});
    }
  }
  store_name(name, node->span);
}

void Compiler::compile_lambda(const LambdaNode* node) {
  FunctionState state;
  const std::uint32_t index = open_function(state, node->params);
  compile_expression(node->body);
  emit(Opcode::return_);
  // Inside an f-string the node's line is relative to the field's text, so the line comes from
  // span_, which still points at the f-string.
  finish_function(state, intern_name("<lambda>"), node->params.count,
                  fstring_depth_ > 0 ? span_.line : node->span.line);
  current = state.parent;
  emit_make_function(index, node->params, state.captures);
}

void Compiler::emit_make_function(std::uint32_t function, const ArenaArray<Parameter>& params,
                                  const std::vector<Symbol>& captures) {
  std::uint32_t defaults = 0;
  for (const Parameter& param : params) {
    if (param.default_value == nullptr) continue;
    compile_expression(param.default_value);
    ++defaults;
  }
  // Captures go above the defaults, in the order of their indices, so that position i matches the
  // operand the body uses in load_upvalue.
  for (Symbol name : captures) load_name(name, span_);
  const auto capture_count = static_cast<std::uint32_t>(captures.size());
  if (defaults > 0xFF || capture_count > 0xFF) {
    report(DiagnosticCode::too_many_locals, "function has too many defaults or captures");
    // The values are already on the stack, so they are all removed and one nil takes the
    // function's place. With no defaults and 256 captures that is 256 pops and one load, and the
    // caller still finds one value to store.
    for (std::uint32_t i = 0; i < defaults + capture_count; ++i) emit(Opcode::pop);
    emit(Opcode::load_nil);
    return;
  }
  emit_make_function_op(function, defaults, capture_count);
}

void Compiler::finish_function(FunctionState& state, std::uint32_t name, std::uint32_t param_count,
                               std::uint32_t first_line) {
  const std::uint32_t named = static_cast<std::uint32_t>(state.local_order.size());
  std::uint32_t slots = named + state.max_temps;
  // The count is stored in one byte, so 256 slots are already too many: 250 locals and 6
  // temporaries are reported and cut to 255.
  if (slots > 0xFF) {
    report(DiagnosticCode::too_many_locals, "local slot count above 255");
    slots = 0xFF;
  }
  std::vector<std::uint32_t> local_names;
  local_names.reserve(slots);
  for (Symbol local : state.local_order) {
    if (local_names.size() == slots) break;
    local_names.push_back(symbol_name(local));
  }
  // The slots above the named locals share one placeholder name: 3 locals and a peak of 2
  // temporaries give five entries, the last two being this one.
  if (local_names.size() < slots) {
    const std::uint32_t temp = intern_name("<temp>");
    local_names.resize(slots, temp);
  }
  const std::uint32_t module_name = symbol_name(state.module_name);

  FunctionProto& proto = module.functions[state.function_index];
  proto.name = name;
  proto.module = module_name;
  proto.param_count = static_cast<std::uint8_t>(std::min<std::uint32_t>(param_count, 0xFF));
  proto.local_count = static_cast<std::uint8_t>(slots);
  // The code and line table are moved out of the state, so the function's body must be complete by
  // now.
  proto.code = std::move(state.code);
  proto.lines = std::move(state.lines);
  proto.local_names = std::move(local_names);
  proto.first_line = first_line;

  // Measuring needs the code to be in the proto already. If it fails, the highest depth tracked
  // during emission is used, and the result is never below 1.
  std::uint32_t measured = 0;
  std::uint32_t max_stack =
      measure_stack(module, proto, &measured).ok() ? measured : static_cast<std::uint32_t>(std::max(state.max_depth, 0));
  max_stack = std::max<std::uint32_t>(max_stack, 1);
  if (max_stack > 0xFFFF) {
    report(DiagnosticCode::not_compiled, "operand stack depth above 65535");
    max_stack = 0xFFFF;
  }
  module.functions[state.function_index].max_stack = static_cast<std::uint16_t>(max_stack);
}

}  // namespace tavlo_script
