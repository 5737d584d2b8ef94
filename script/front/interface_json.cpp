/*
 * Writes a module's interface as JSON text with a fixed key order: doc, functions, components,
 * settings, storage, uses. The helpers append to one string from left to right, so their calls
 * must come in output order. write_member and write_number_member put a comma before their key, so
 * an object has to be opened with write_key.
 */
#include "script/front/interface_json.h"

#include <charconv>
#include <cmath>

#include "script/values/json_string.h"

namespace tavlo_script {
namespace {

// Whole numbers below 1e15 as integers; others in the shortest "%g" form that reads
// back exactly. Written through to_chars, so the process locale cannot change the
// decimal point.
void write_number(std::string& out, double x) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(x)) {
    out += "null";
    return;
  }
  // The size test keeps the cast within the range of long long. 3.0 is written as 3 and negative
  // zero as 0, while 1e15 itself goes on to the loop below and comes out as 1e+15.
  if (std::fabs(x) < 1e15 && x == std::floor(x)) {
    out += std::to_string(static_cast<long long>(x));
    return;
  }
  char buffer[64];
  // Tries one more digit until the text reads back as x: 0.25 gives 0.2 at precision 1, which
  // differs, then 0.25 at precision 2. Seventeen significant digits are enough for any double, so
  // the loop ends by returning.
  for (int precision = 1; precision <= 17; ++precision) {
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, precision);
    double back = 0.0;
    std::from_chars(buffer, written.ptr, back);
    if (back == x || precision == 17) {
      out.append(buffer, written.ptr);
      return;
    }
  }
}

void write_text_list(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    append_json_string(out, texts[i]);
  }
  out += ']';
}

void write_key(std::string& out, std::string_view key) {
  append_json_string(out, key);
  out += ": ";
}

void write_member(std::string& out, std::string_view key, std::string_view text) {
  out += ", ";
  write_key(out, key);
  append_json_string(out, text);
}

void write_number_member(std::string& out, std::string_view key, double number) {
  out += ", ";
  write_key(out, key);
  write_number(out, number);
}

// Only booleans, integers and floats are written as values; a default with any other tag becomes
// null.
void write_default(std::string& out, const Value& value) {
  switch (value.tag) {
    case Tag::boolean: out += value.b ? "true" : "false"; break;
    case Tag::integer: out += std::to_string(value.i); break;
    case Tag::number: write_number(out, value.f); break;
    default: out += "null";
  }
}

void write_function(std::string& out, const InterfaceFunction& function) {
  out += '{';
  write_key(out, "name");
  append_json_string(out, function.name);
  write_member(out, "signature", function.signature);
  write_member(out, "doc", function.doc);
  out += '}';
}

// The fields form one object that maps field name to type, in the order the component holds them.
void write_component(std::string& out, const InterfaceComponent& component) {
  out += '{';
  write_key(out, "name");
  append_json_string(out, component.name);
  out += ", ";
  write_key(out, "fields");
  out += '{';
  for (std::size_t i = 0; i < component.fields.size(); ++i) {
    if (i > 0) out += ", ";
    write_key(out, component.fields[i].name);
    append_json_string(out, component.fields[i].type);
  }
  out += "}}";
}

void write_setting(std::string& out, const InterfaceSetting& setting) {
  out += '{';
  write_key(out, "name");
  append_json_string(out, setting.name);
  // Kind 1 is a switch and has no bounds; any other kind is written as a number with min, max and
  // step. A bound that is infinite comes out as null through write_number.
  if (setting.kind == 1) {
    write_member(out, "kind", "switch");
  } else {
    write_member(out, "kind", "number");
    write_number_member(out, "min", setting.min);
    write_number_member(out, "max", setting.max);
    write_number_member(out, "step", setting.step);
  }
  out += ", ";
  write_key(out, "default");
  write_default(out, setting.default_value);
  write_member(out, "label", setting.label);
  out += '}';
}

// A member whose items stand one a line; an empty list stays "[]" on the member's line.
template <typename Item>
void write_item_list(std::string& out, std::string_view key, const std::vector<Item>& items,
                     void (*write_item)(std::string&, const Item&)) {
  out += ",\n  ";
  write_key(out, key);
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The comma goes before each item but the first, so none trails after the last.
    out += i == 0 ? "\n    " : ",\n    ";
    write_item(out, items[i]);
  }
  out += items.empty() ? "]" : "\n  ]";
}

}  // namespace

// doc has to come first, because each later member begins with a comma and a new line.
std::string interface_json(const ModuleInterface& interface) {
  std::string out = "{\n  ";
  write_key(out, "doc");
  append_json_string(out, interface.doc);
  write_item_list(out, "functions", interface.functions, write_function);
  write_item_list(out, "components", interface.components, write_component);
  write_item_list(out, "settings", interface.settings, write_setting);
  out += ",\n  ";
  write_key(out, "storage");
  write_text_list(out, interface.storage);
  out += ",\n  ";
  write_key(out, "uses");
  write_text_list(out, interface.uses);
  out += "\n}\n";
  return out;
}

}  // namespace tavlo_script
