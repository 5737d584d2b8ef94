/*
 * Checks how a statement annotated with tune is read as a setting: a number with a range and a
 * step, or a switch when tune has no arguments. read_text parses one line, passes its first
 * statement to read_setting and writes the outcome as a short text, so one table can hold
 * accepted, refused and unrelated lines. The last test covers is_tune_annotation alone, including
 * a symbol table that has never seen the word tune.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "script/front/settings.h"
#include "script/front/tests/parse_text.h"

namespace tavlo_script {
namespace {

using test::Parsed;

// %g drops trailing zeros, so 1.0 and 1 both print as "1". Where the difference matters, read_text
// shows it by other means: "whole" for the range and an "f" after a floating default.
std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// "number MIN MAX step STEP [whole] default V", "switch default B", "CODE@LINE:COL" or "none".
std::string read_text(const char* source) {
  Parsed parsed(source);
  // The line must parse without complaint, so that a refusal further down comes from read_setting
  // and not from the parser.
  EXPECT_EQ(parsed.diagnostics(), "") << source;
  Setting setting;
  DiagnosticCode code = DiagnosticCode::none;
  SourceSpan span;
  switch (read_setting(parsed.first_statement(), parsed.symbols, setting, code, span)) {
    case SettingRead::not_a_setting: return "none";
    case SettingRead::refused:
      return std::to_string(static_cast<int>(code)) + "@" + std::to_string(span.line) + ":" +
             std::to_string(span.column);
    case SettingRead::setting: break;
  }
  EXPECT_EQ(parsed.name(setting.name), "S") << source;
  EXPECT_EQ(setting.span.offset, 0u) << source;
  // The table's sources have no final newline, so the setting's span has to cover the source from
  // its first byte to its last.
  EXPECT_EQ(setting.span.length, std::string_view(source).size()) << source;
  const Value& value = setting.default_value;
  if (setting.kind == SettingKind::toggle) {
    // A switch fills the numeric fields too, as a whole number from 0 to 1 with step 1.
    EXPECT_TRUE(setting.whole && setting.min == 0 && setting.max == 1 && setting.step == 1) << source;
    return std::string("switch default ") + (value.tag == Tag::boolean && value.b ? "True" : "False");
  }
  std::string shown = value.tag == Tag::integer ? std::to_string(value.i) : number_text(value.f) + "f";
  return "number " + number_text(setting.min) + " " + number_text(setting.max) + " step " +
         number_text(setting.step) + (setting.whole ? " whole" : "") + " default " + shown;
}

TEST(Settings, ReadsDeclarations) {
  struct Case {
    const char* source;
    const char* expected;
  };
  // The step defaults to 1, and a range is whole only if both ends and the step are integers; a
  // whole range refuses a default of 2.5. A fractional end needs an explicit step. The step may be
  // as wide as the range but no wider: for 1 to 6, 5 passes and 6 is refused.
  const Case cases[] = {
      {"S: tune(1, 6) = 2", "number 1 6 step 1 whole default 2"},
      {"S: tune(0.5, 6, step=0.5) = 1", "number 0.5 6 step 0.5 default 1"},
      {"S: tune(-5, -1) = -3", "number -5 -1 step 1 whole default -3"},
      {"S: tune(+1, 6) = +2.0", "49@1:4"},
      {"S: tune(1, 6, step=1.0) = 2", "number 1 6 step 1 default 2"},
      {"S: tune(1, 6, step=5) = 2", "number 1 6 step 5 whole default 2"},
      {"S: tune(0, 1, step=0.25) = 0.5", "number 0 1 step 0.25 default 0.5f"},
      {"S: tune() = True", "switch default True"},
      {"S: tune() = False", "switch default False"},
      // Mistakes, each at the place the person has to change.
      {"S: tune(0.5, 6) = 1", "49@1:4"},
      {"S: tune(1, 6) = 2.5", "49@1:4"},
      {"S: tune(1, 6, step=0) = 2", "49@1:20"},
      {"S: tune(1, 6, step=6) = 2", "49@1:20"},
      {"S: tune(1, 6, step=x) = 2", "49@1:20"},
      {"S: tune(6, 1) = 2", "48@1:4"},
      {"S: tune(1, 1) = 1", "48@1:4"},
      {"S: tune(1, 6) = 7", "50@1:17"},
      {"S: tune(1, 6) = -1", "50@1:17"},
      {"S: tune(1, 6) = SPEED2", "50@1:17"},
      {"S: tune(1, 6)", "50@1:1"},
      {"S: tune() = 1", "51@1:13"},
      {"S: tune() = None", "51@1:13"},
      {"S: tune(1) = 1", "47@1:4"},
      {"S: tune(1, 2, 3) = 1", "47@1:4"},
      {"S: tune(1, 6, speed=2) = 3", "47@1:4"},
      {"S: tune(step=1) = 1", "47@1:4"},
      {"S: tune(1, x) = 1", "47@1:4"},
      {"S: tune(1, 6, step=1, step=2) = 3", "47@1:4"},
      {"S: tune = 2", "47@1:4"},
      {"obj.speed: tune(1, 6) = 2", "46@1:1"},
      // Infinity is no value a slider can hold.
      {"S: tune(0, 1e999) = 1", "47@1:4"},
      {"S: tune(-1e999, 0) = 0", "47@1:4"},
      {"S: tune(0, 10, step=1e999) = 1", "47@1:4"},
      {"S: tune(0, 10) = 1e999", "50@1:18"},
      // Not settings at all.
      {"S: int = 3", "none"},
      {"S = tune(1, 6)", "none"},
      {"S: int", "none"},
      {"def f(): pass", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.source), c.expected) << c.source;
}

TEST(Settings, TuneAnnotationNeedsTheSymbol) {
  // "tune2" is a different text, so find gives kEmpty for "tune". The check must answer false
  // then, and not match on kEmpty.
  Parsed never("T: tune2(1, 6) = 2\n");
  EXPECT_EQ(never.symbols.find("tune"), SymbolTable::kEmpty);
  EXPECT_FALSE(is_tune_annotation(node_as<AssignNode>(never.first_statement())->annotation, never.symbols));
  // Once the text exists, only the plain name and its call count.
  Parsed member("S: m.tune(1, 6) = 2\n");
  EXPECT_FALSE(is_tune_annotation(node_as<AssignNode>(member.first_statement())->annotation, member.symbols));
  EXPECT_FALSE(is_tune_annotation(nullptr, member.symbols));
  Parsed plain("S: tune(1, 6) = 2\nT: tune = 1\n");
  EXPECT_TRUE(is_tune_annotation(node_as<AssignNode>(plain.module()->body[0])->annotation, plain.symbols));
  // A bare tune without a call counts as well, which is why "S: tune = 2" is refused with 47 above
  // instead of passing as an ordinary assignment.
  EXPECT_TRUE(is_tune_annotation(node_as<AssignNode>(plain.module()->body[1])->annotation, plain.symbols));
}

}  // namespace
}  // namespace tavlo_script
