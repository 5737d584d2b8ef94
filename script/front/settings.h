#pragma once
// tune() settings: a top-level constant that the person can change while the game
// runs, declared by annotating its assignment with tune():
//   SPEED: tune(1, 6) = 2             a number from 1 to 6 (step 1)
//   SIZE: tune(0.5, 6, step=0.5) = 1  a number with its own step
//   DEBUG: tune() = False             a switch

#include <cstdint>

#include "script/front/diagnostics.h"
#include "script/front/module.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"
#include "script/values/value.h"

namespace tavlo_script {

struct Setting {
  Symbol name = SymbolTable::kEmpty;
  SettingKind kind = SettingKind::number;
  double min = 0.0;   // 0 for a switch
  double max = 0.0;   // 1 for a switch
  double step = 1.0;  // 1 for a switch and for a whole-number setting without step=
  bool whole = true;  // min, max, value and step all integers; true for a switch
  Value default_value;  // as written: int or float for a number, bool for a switch
  SourceSpan span{0, 1, 1, 0};  // the declaring statement
};

enum class SettingRead : std::uint8_t { not_a_setting = 0, setting = 1, refused = 2 };

// The name tune, or a call of it. Looks the text up without interning it, so a
// table in which "tune" never appeared makes nothing a tune annotation.
bool is_tune_annotation(const Node* node, const SymbolTable& symbols);

// Reads one statement. A valid declaration fills `setting`; one with a mistake fills
// `code` and `span` with what is wrong and where; anything else writes nothing.
// Bounds, steps and values must be finite numbers.
SettingRead read_setting(const Node* statement, const SymbolTable& symbols, Setting& setting, DiagnosticCode& code,
                         SourceSpan& span);

}  // namespace tavlo_script
