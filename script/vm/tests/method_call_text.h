#pragma once
// Runs one method call written as script text, such as "[1, 2].pop(0)", straight
// through VM::call_method, without a compiler. The receiver and the arguments are
// literals (numbers, strings, True/False/None, lists, tuples, dicts, sets), names of
// builtins, or `self` for the receiver itself. The outcome is written the way
// Python would print it: the repr of the result, or "Kind: message".

#include <string>
#include <string_view>

#include "script/front/arena.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"
#include "script/vm/argument_checks.h"
#include "script/vm/library.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

class LiteralReader {
 public:
  LiteralReader(VM& vm, const SymbolTable& symbols) : vm_(vm), symbols_(symbols) {}

  Value self;
  std::string error;

  bool read(const Node* node, Value* out) {
    if (!node) return refuse("missing node");
    switch (node->kind) {
      case NodeKind::literal: *out = static_cast<const LiteralNode*>(node)->value; return true;
      case NodeKind::string: {
        VM::Failure failure;
        return vm_.make_string(symbols_.text(static_cast<const StringNode*>(node)->text), out, &failure) ||
               refuse(failure.message);
      }
      case NodeKind::unary: {
        auto* unary = static_cast<const UnaryNode*>(node);
        if (!read(unary->operand, out)) return false;
        if (unary->op != UnaryOp::minus) return true;
        if (out->is_int()) *out = Value::integer(-out->i);
        else if (out->is_float()) *out = Value::number(-out->f);
        else return refuse("minus of a non-number");
        return true;
      }
      case NodeKind::name: {
        std::string_view name = symbols_.text(static_cast<const NameNode*>(node)->name);
        if (name == "self") {
          *out = self;
          return true;
        }
        if (!vm_.has_global(name)) return refuse("unknown name " + std::string(name));
        *out = vm_.global(name);
        return true;
      }
      case NodeKind::list:
      case NodeKind::tuple:
      case NodeKind::set: {
        const NodeList& nodes = node->kind == NodeKind::list    ? static_cast<const ListNode*>(node)->items
                                : node->kind == NodeKind::tuple ? static_cast<const TupleNode*>(node)->items
                                                                : static_cast<const SetNode*>(node)->items;
        std::vector<Value> items(nodes.count);
        for (std::uint32_t i = 0; i < nodes.count; ++i) {
          if (!read(nodes[i], &items[i])) return false;
        }
        VM::Failure failure;
        bool ok = node->kind == NodeKind::list ? detail::make_list_value(vm_.heap(), items, out, &failure)
                  : node->kind == NodeKind::tuple
                      ? detail::make_tuple_value(vm_.heap(), items.data(), nodes.count, out, &failure)
                      : detail::make_set_value(vm_.heap(), items, out, &failure);
        return ok || refuse(failure.message);
      }
      case NodeKind::dict: {
        auto* dict_node = static_cast<const DictNode*>(node);
        DictObj* dict = vm_.heap().new_dict(dict_node->keys.count, false);
        if (!dict) return refuse("no room");
        for (std::uint32_t i = 0; i < dict_node->keys.count; ++i) {
          Value key, value;
          if (!read(dict_node->keys[i], &key) || !read(dict_node->values[i], &value)) return false;
          vm_.heap().dict_set(dict, key, value);
        }
        *out = Value::object(dict);
        return true;
      }
      case NodeKind::call: {
        // set() and dict() for empty containers.
        auto* call = static_cast<const CallNode*>(node);
        auto* callee = node_as<NameNode>(call->callee);
        std::string_view name = callee ? symbols_.text(callee->name) : "";
        if (call->args.count == 0 && call->keywords.count == 0 && (name == "set" || name == "dict")) {
          DictObj* made = name == "set" ? vm_.heap().new_set(4, false) : vm_.heap().new_dict(4, false);
          *out = Value::object(made);
          return made != nullptr;
        }
        return refuse("unsupported call");
      }
      default: return refuse(std::string("unsupported node ") + node_kind_name(node->kind));
    }
  }

 private:
  bool refuse(std::string text) {
    error = std::move(text);
    return false;
  }
  VM& vm_;
  const SymbolTable& symbols_;
};

struct CallOutcome {
  std::string result;    // repr of the result, or "Kind: message"
  std::string receiver;  // repr of the receiver after the call
};

// The outcome of `source`, a method call. When `persistent`, the receiver is
// first stored as the global "test.receiver", so that the call meets a receiver
// that outlives the tick; it stays stored for the caller to inspect. When
// `frame_full`, the call itself may take nothing more from the frame region.
inline CallOutcome call_method_text(VM& vm, std::string_view source, bool persistent = false,
                                    bool frame_full = false) {
  SymbolTable symbols(256);
  Arena arena(1 << 16, ArenaGrowth::growable);
  ParseResult parsed = parse(source, symbols, arena);
  auto* statement = parsed.module && parsed.module->body.count == 1
                        ? node_as<ExprStmtNode>(parsed.module->body[0])
                        : nullptr;
  auto* call = statement ? node_as<CallNode>(statement->value) : nullptr;
  auto* method = call ? node_as<AttributeNode>(call->callee) : nullptr;
  if (!parsed.diagnostics.empty() || !method) return {"not a method call: " + std::string(source), ""};

  LiteralReader reader(vm, symbols);
  Value receiver;
  if (!reader.read(method->object, &receiver)) return {"bad receiver: " + reader.error, ""};
  if (persistent) {
    vm.assign_global("test.receiver", receiver);
    receiver = vm.global("test.receiver");
  }
  reader.self = receiver;
  std::vector<Value> values;
  std::vector<std::string_view> names;
  for (std::uint32_t i = 0; i < call->args.count; ++i) {
    values.emplace_back();
    if (!reader.read(call->args[i], &values.back())) return {"bad argument: " + reader.error, ""};
  }
  for (std::uint32_t i = 0; i < call->keywords.count; ++i) {
    names.push_back(symbols.text(call->keywords[i].name));
    values.emplace_back();
    if (!reader.read(call->keywords[i].value, &values.back())) return {"bad keyword: " + reader.error, ""};
  }
  const int id = detail::method_number(symbols.text(method->attribute));
  if (id < 0) return {"no such method", ""};
  const VM::CallArgs args{values.data(), call->args.count, names.data(), values.data() + call->args.count,
                          call->keywords.count};
  Value out;
  VM::Failure failure;
  CallOutcome outcome;
  const std::uint64_t budget = vm.heap().frame_budget();
  if (frame_full) vm.heap().set_frame_budget(vm.heap().frame_bytes_in_use());
  const bool called = vm.call_method(static_cast<std::uint16_t>(id), receiver, args, &out, &failure);
  vm.heap().set_frame_budget(budget);
  if (called) {
    outcome.result = vm.to_repr(out);
  } else {
    outcome.result = std::string(runtime_error_name(failure.kind)) + ": " + failure.message;
  }
  outcome.receiver = vm.to_repr(receiver);
  return outcome;
}

}  // namespace tavlo_script::vm_test
