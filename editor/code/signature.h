// The signature model of callables, engine entries and the script's own
// functions alike: parameters with their kind, default text and the kind of
// value each takes; the parser of signature texts; the text of a signature
// with one parameter marked; and which parameter an argument of a call fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvu::code {

// What kind of value a parameter takes, and so which suggestions fit it.
enum class ValueSource : uint8_t {
  none = 0,
  entity = 1,
  ease = 2,
  properties = 3,
  components = 4,
  bool_ = 5,
  image = 6,
  animation = 7,
  tile_rect = 8,
  tile_cell = 9,
  colour = 10,
  sound = 11,
  music = 12,
  font = 13,
  tilemap = 14,
  align = 15,
};

enum class ParamKind : uint8_t { positional = 0, keyword_only = 1, var_positional = 2, var_keyword = 3 };

struct Param {
  std::string name;  // without stars and annotation
  ParamKind kind = ParamKind::positional;
  std::string default_text;  // as written after "=", trimmed; empty when none
  ValueSource source = ValueSource::none;
};

struct Signature {
  std::string name;
  std::vector<Param> params;
  std::string doc;        // one line in the interface language; empty when none
  std::string reference;  // help path, optionally "#anchor"; empty when none
  ValueSource returns = ValueSource::none;
  std::string module;  // the defining script module; empty for the engine
  int32_t line = -1;   // 0-based definition line; -1 when unknown

  // "*args", "**kw", "duration=1.0", "a".
  std::string param_text(size_t i) const;
  // name(p0, p1, ...); when `current` names a parameter, its text's offsets go to start and end.
  std::string text(int32_t current = -1, int32_t* start = nullptr, int32_t* end = nullptr) const;
  // The parameter an argument fills: the `argument`-th positional one, or the one
  // named by `keyword` when that is not empty; -1 when none.
  int32_t current(int32_t argument, std::string_view keyword) const;
};

// "name(params)", optionally led by "def "; false when the text is no signature.
bool parse_signature(std::string_view text, Signature& out);

// The source of that exact name; none for any other text.
ValueSource value_source_named(std::string_view name);
// Whether values of the source are written as string literals.
bool string_values(ValueSource source);

}  // namespace tvu::code
