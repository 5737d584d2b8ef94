// The string method format: replacement fields with automatic or manual
// numbering, keyword names, index and attribute lookups, conversions and nested
// fields inside format specifications.

#include "script/vm/argument_checks.h"
#include "script/vm/utf8.h"
#include "script/vm/vm_library.h"

namespace tavlo_script {

using detail::fail;

namespace {

// Only the ASCII digits count, so a name or key such as "-1" or "1a" is a text and does not become
// an index.
bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A digit text as an index; a number too large for 64 bits saturates, which no
// container reaches.
std::int64_t digits_value(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
  }
  return static_cast<std::int64_t>(value);
}

// Callers return this result directly as their own, so reporting an error and leaving the method
// is one step.
bool value_error(VM::Failure* failure, std::string message) {
  return fail(failure, RuntimeErrorKind::value_error, std::move(message));
}

}  // namespace

// The state of one format call: where automatic numbering stands, and which kind
// of numbering the fields use.
struct VM::FormatFields {
  // Held by reference, so the arguments must outlive this state; str_format() keeps it on its own
  // stack for one call.
  const CallArgs& args;
  // Advanced by each empty field name, nested ones included.
  std::uint32_t next_automatic = 0;
  // Fields without a number and fields with one exclude each other: at most one of these two flags
  // is set in a call.
  bool automatic = false;
  bool manual = false;
};

// Finds the value a field name stands for. The part before the first '.' or '[' picks an argument;
// each lookup after it reads *out as its container and writes its result back there, so `a.b[0]`
// goes from a to its attribute b and then to item 0 of that. After a failure *out may hold an
// intermediate value. One call must pass the same `fields` for all its names, since the numbering
// carries over.
bool VM::resolve_format_field(FormatFields& fields, std::string_view name, Value* out, Failure* failure) {
  std::size_t first_end = name.find_first_of(".[");
  if (first_end == std::string_view::npos) first_end = name.size();
  const std::string_view first = name.substr(0, first_end);
  const CallArgs& args = fields.args;

  auto positional = [&](std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= args.positional_count) {
      return fail(failure, RuntimeErrorKind::index_error,
                  "Replacement index " + std::to_string(index) + " out of range for positional args tuple");
    }
    *out = args.positional[index];
    return true;
  };

  // An empty first part also covers names that begin with a lookup: `{[0]}` takes the next
  // automatic argument and then its item 0.
  if (first.empty()) {
    if (fields.manual) {
      return value_error(failure, "cannot switch from manual field specification to automatic field numbering");
    }
    fields.automatic = true;
    if (!positional(fields.next_automatic++)) return false;
  } else if (all_digits(first)) {
    if (fields.automatic) {
      return value_error(failure, "cannot switch from automatic field numbering to manual field specification");
    }
    fields.manual = true;
    if (!positional(digits_value(first))) return false;
  } else {
    // Keyword names touch neither flag, so they may be mixed with both kinds of numbering.
    const Value* keyword = detail::find_keyword(args, first);
    if (!keyword) return fail(failure, RuntimeErrorKind::key_error, "'" + std::string(first) + "'");
    *out = *keyword;
  }

  std::size_t at = first_end;
  while (at < name.size()) {
    if (name[at] == '[') {
      // The key is everything up to the next ']', dots and opening brackets included: `[a.b]` is
      // the one key "a.b".
      const std::size_t close = name.find(']', at + 1);
      if (close == std::string_view::npos) return value_error(failure, "Missing ']' in format string");
      const std::string_view key = name.substr(at + 1, close - at - 1);
      at = close + 1;
      if (at < name.size() && name[at] != '.' && name[at] != '[') {
        return value_error(failure, "Only '.' or '[' may follow ']' in format field specifier");
      }
      // A key of digits is a number; any other key is a text. A dict that lacks
      // the number may still hold the same digits as a text.
      const Value container = *out;
      Value text_key;
      DictObj* dict = as_dict(container);
      if (all_digits(key)) {
        const Value number = Value::integer(digits_value(key));
        if (!dict) {
          if (!get_item(container, number, out, failure)) return false;
          continue;
        }
        if (Heap::dict_get(dict, number, out)) continue;
      }
      if (!make_string(key, &text_key, failure)) return false;
      // A dict is asked directly, and a miss becomes a KeyError that quotes the key as written;
      // other containers report their own failures through get_item().
      if (dict) {
        if (Heap::dict_get(dict, text_key, out)) continue;
        return fail(failure, RuntimeErrorKind::key_error, "'" + std::string(key) + "'");
      }
      if (!get_item(container, text_key, out, failure)) return false;
    } else if (name[at] == '.') {
      std::size_t end = name.find_first_of(".[", at + 1);
      if (end == std::string_view::npos) end = name.size();
      const std::string_view attribute = name.substr(at + 1, end - at - 1);
      if (attribute.empty()) return value_error(failure, "Empty attribute in format string");
      const Value object = *out;
      if (!load_attribute(object, attribute, out, failure)) return false;
      at = end;
    } else {
      return value_error(failure, "Only '.' or '[' may follow ']' in format field specifier");
    }
  }
  return true;
}

// Copies literal text up to the next brace, then handles one escape or one field, until the format
// is used up. The text of each field goes into one buffer that becomes a string only at the end,
// so an error on the way leaves *out untouched.
bool VM::str_format(std::string_view format, const CallArgs& args, Value* out, Failure* failure) {
  FormatFields fields{args};
  std::string text;
  text.reserve(format.size() + 16);
  // This buffer and the next are reused from field to field to keep their capacity, so both must
  // be cleared before each use.
  std::string piece;
  std::string spec;
  std::string error;
  const std::size_t n = format.size();
  std::size_t at = 0;
  while (at < n) {
    const std::size_t brace = format.find_first_of("{}", at);
    if (brace == std::string_view::npos) {
      text.append(format.substr(at));
      break;
    }
    text.append(format.substr(at, brace - at));
    at = brace;
    if (format[at] == '}') {
      if (at + 1 < n && format[at + 1] == '}') {
        text.push_back('}');
        at += 2;
        continue;
      }
      return value_error(failure, "Single '}' encountered in format string");
    }
    // Doubled braces are taken in pairs from the left: with the argument 5, `{{{}}}` is read as
    // '{', the field `{}` and '}', which gives "{5}".
    if (at + 1 < n && format[at + 1] == '{') {
      text.push_back('{');
      at += 2;
      continue;
    }
    // The field runs to the brace that balances this one.
    std::size_t end = at + 1;
    // Counting the depth keeps nested fields inside the body: in `{:{}}` the brace at 2 raises it
    // to 2, the one at 3 lowers it to 1, and the one at 4 ends the field with the body `:{}`.
    for (int depth = 1; end < n; ++end) {
      if (format[end] == '{') ++depth;
      if (format[end] == '}' && --depth == 0) break;
    }
    if (end >= n) return value_error(failure, "Single '{' encountered in format string");
    const std::string_view body = format.substr(at + 1, end - at - 1);
    at = end + 1;

    // The field name ends at the first '!' or ':' outside brackets.
    std::size_t name_end = 0;
    while (name_end < body.size() && body[name_end] != '!' && body[name_end] != ':') {
      if (body[name_end] == '[') {
        const std::size_t close = body.find(']', name_end);
        if (close == std::string_view::npos) {
          // An unclosed bracket makes the whole body the name, which leaves it to
          // resolve_format_field() to report the missing ']'.
          name_end = body.size();
          break;
        }
        name_end = close;
      }
      ++name_end;
    }
    const std::string_view name = body.substr(0, name_end);
    char conversion = 0;
    std::string_view spec_text;
    if (name_end < body.size() && body[name_end] == '!') {
      // One character follows the '!', then the end or a ':'. In `x!r:>8` the '!' is at 1, the
      // conversion at 2 and the ':' at 3, so the specification starts at 4 as `>8`.
      if (name_end + 2 > body.size() || (name_end + 2 < body.size() && body[name_end + 2] != ':')) {
        return value_error(failure, "expected ':' after conversion specifier");
      }
      conversion = body[name_end + 1];
      if (name_end + 2 < body.size()) spec_text = body.substr(name_end + 3);
    } else if (name_end < body.size()) {
      spec_text = body.substr(name_end + 1);
    }

    Value value;
    // The outer value is resolved before the fields nested in its specification, and this order
    // fixes the automatic numbers: in `{:{}}` argument 0 is the value and argument 1 the
    // specification.
    if (!resolve_format_field(fields, name, &value, failure)) return false;

    // Nested fields in the specification are replaced by the text of their values.
    spec.clear();
    for (std::size_t i = 0; i < spec_text.size();) {
      if (spec_text[i] != '{') {
        spec.push_back(spec_text[i++]);
        continue;
      }
      const std::size_t close = spec_text.find('}', i + 1);
      if (close == std::string_view::npos) return value_error(failure, "unmatched '{' in format spec");
      Value nested;
      if (!resolve_format_field(fields, spec_text.substr(i + 1, close - i - 1), &nested, failure)) return false;
      spec += to_string(nested);
      i = close + 1;
    }

    // A conversion replaces the value by a string, so the specification then applies to a string;
    // without one the value keeps its own type. An unknown letter is reported only here, after the
    // lookups, so a missing argument is reported first.
    switch (conversion) {
      case 0: break;
      case 's':
        if (!make_string(to_string(value), &value, failure)) return false;
        break;
      case 'r':
        if (!make_string(to_repr(value), &value, failure)) return false;
        break;
      case 'a':
        if (!make_string(detail::ascii_escaped(to_repr(value)), &value, failure)) return false;
        break;
      default: return value_error(failure, std::string("Unknown conversion specifier ") + conversion);
    }

    piece.clear();
    if (!format_spec(value, spec, &piece, &error)) return value_error(failure, std::move(error));
    text += piece;
  }
  return make_string(text, out, failure);
}

}  // namespace tavlo_script
