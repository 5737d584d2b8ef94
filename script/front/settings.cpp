/*
 * Decides whether a statement declares a tune() setting and, if so, checks it and turns it into a
 * Setting. read_setting first uses is_tune_annotation to set other statements aside, then checks
 * the target, the arguments and the value in that order, stopping at the first mistake. Every
 * refusal goes through refuse, which fills the code and span, while setting is written only once
 * all checks have passed. Nothing is kept between calls.
 */
#include "script/front/settings.h"

#include <cmath>

namespace tavlo_script {
namespace {

// Reads f for any tag but integer, so it suits only values that fold_number has accepted.
double as_double(const Value& value) {
  return value.tag == Tag::integer ? static_cast<double>(value.i) : value.f;
}

// A finite constant number, as a double.
bool finite_number(const Node* node, Value* value, double* number) {
  if (!fold_number(node, value)) return false;
  *number = as_double(*value);
  // number is already written when this fails, so callers must go by the result.
  return std::isfinite(*number);
}

// Fills both outputs and returns refused, so that each failed check is a single return statement.
SettingRead refuse(DiagnosticCode what, const SourceSpan& where, DiagnosticCode& code, SourceSpan& span) {
  code = what;
  span = where;
  return SettingRead::refused;
}

}  // namespace

bool is_tune_annotation(const Node* node, const SymbolTable& symbols) {
  const Symbol tune = symbols.find("tune");
  // Without this test, a name node holding kEmpty would match a table that has never seen "tune".
  if (tune == SymbolTable::kEmpty || node == nullptr) return false;
  // Strips one call only: "tune" and "tune(1, 6)" match, "tune()()" does not.
  if (const auto* call = node_as<CallNode>(node)) node = call->callee;
  const auto* name = node_as<NameNode>(node);
  return name != nullptr && name->name == tune;
}

SettingRead read_setting(const Node* statement, const SymbolTable& symbols, Setting& setting, DiagnosticCode& code,
                         SourceSpan& span) {
  if (const auto* bare = node_as<ExprStmtNode>(statement)) {
    // An annotation without a value, as in "SPEED: tune(1, 6)", is a setting lacking its number
    // rather than an ordinary statement.
    if (bare->annotation != nullptr && is_tune_annotation(bare->annotation, symbols)) {
      return refuse(DiagnosticCode::setting_needs_number, statement->span, code, span);
    }
    return SettingRead::not_a_setting;
  }
  const auto* assignment = node_as<AssignNode>(statement);
  if (assignment == nullptr || !is_tune_annotation(assignment->annotation, symbols)) return SettingRead::not_a_setting;
  const NameNode* target = assignment->targets.count == 1 ? node_as<NameNode>(assignment->targets[0]) : nullptr;
  if (target == nullptr) return refuse(DiagnosticCode::tune_misplaced, statement->span, code, span);
  const auto* call = node_as<CallNode>(assignment->annotation);
  if (call == nullptr) return refuse(DiagnosticCode::tune_bad_arguments, assignment->annotation->span, code, span);

  const Symbol step_symbol = symbols.find("step");
  const Node* step = nullptr;
  for (const KeywordArgument& keyword : call->keywords) {
    // Accepts step once and no other keyword. The kEmpty test matters because find returns kEmpty
    // when "step" was never interned, which would equal a keyword that has no name.
    if (keyword.name == SymbolTable::kEmpty || keyword.name != step_symbol || step != nullptr) {
      return refuse(DiagnosticCode::tune_bad_arguments, call->span, code, span);
    }
    step = keyword.value;
  }
  const Node* value = assignment->value;
  const SourceSpan& value_span = value != nullptr ? value->span : statement->span;

  // No positional arguments means a switch, whose value must be a literal True or False; "tune() =
  // 1" is refused at the value.
  if (call->args.empty()) {
    if (step != nullptr) return refuse(DiagnosticCode::tune_bad_arguments, call->span, code, span);
    const auto* literal = node_as<LiteralNode>(value);
    if (literal == nullptr || literal->value.tag != Tag::boolean) {
      return refuse(DiagnosticCode::tune_switch_value, value_span, code, span);
    }
    setting = Setting{target->name, SettingKind::toggle, 0.0, 1.0, 1.0, true, literal->value, statement->span};
    return SettingRead::setting;
  }
  if (call->args.count != 2) return refuse(DiagnosticCode::tune_bad_arguments, call->span, code, span);
  Value low_value;
  Value high_value;
  double low = 0.0;
  double high = 0.0;
  if (!finite_number(call->args[0], &low_value, &low) || !finite_number(call->args[1], &high_value, &high)) {
    return refuse(DiagnosticCode::tune_bad_arguments, call->span, code, span);
  }
  // Equal bounds are refused too, as in tune(3, 3).
  if (!(high > low)) return refuse(DiagnosticCode::tune_bounds_order, call->span, code, span);
  Value declared;
  double v = 0.0;
  // Both bounds are allowed values: with tune(1, 6), 6 passes and 7 is refused.
  if (!finite_number(value, &declared, &v) || v < low || v > high) {
    return refuse(DiagnosticCode::setting_needs_number, value_span, code, span);
  }
  bool whole = low_value.tag == Tag::integer && high_value.tag == Tag::integer && declared.tag == Tag::integer;
  double step_size = 1.0;
  if (step != nullptr) {
    Value step_value;
    // Folded without the finite check, so that a step that is no number and an infinite one get
    // different codes.
    if (!fold_number(step, &step_value)) return refuse(DiagnosticCode::tune_bad_step, step->span, code, span);
    step_size = as_double(step_value);
    // An infinite step is no number a person can use: refused like a bad argument.
    if (!std::isfinite(step_size)) return refuse(DiagnosticCode::tune_bad_arguments, call->span, code, span);
    // The step may equal the whole range but not exceed it: for tune(0.5, 6) the largest is 5.5.
    if (!(step_size > 0) || step_size > high - low) return refuse(DiagnosticCode::tune_bad_step, step->span, code, span);
    whole = whole && step_value.tag == Tag::integer;
  } else if (!whole) {
    // The default step of 1 serves whole numbers only, so "tune(1, 6) = 2.0" must give its own
    // step.
    return refuse(DiagnosticCode::tune_bad_step, call->span, code, span);
  }
  setting = Setting{target->name, SettingKind::number, low, high, step_size, whole, declared, statement->span};
  return SettingRead::setting;
}

}  // namespace tavlo_script
