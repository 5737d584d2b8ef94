// Writing the exporter's JSON tree in the platform's pretty form.
#include "editor/export/swift_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/base/heap_json.h"
#include "editor/base/json_escape.h"

namespace tvu::exporter {
namespace {

// Turns a SwiftJson tree into text by recursion. writeSwiftJson appends to a single string that
// swiftJsonText owns, and hands keys and strings to escapeJsonString and doubles to swiftDouble.
// An object's members are sorted through swiftKeyLess while it is written, so the tree itself
// stays unchanged.
constexpr int kMaxPrecision = 17;
constexpr double kSmallestPositional = 0.0001;
constexpr double kFirstExponentForm = 9007199254740992.0;  // 2^53
constexpr uint32_t kIndentWidth = 2;

void indent(std::string& out, uint32_t depth) { out.append(size_t{depth} * kIndentWidth, ' '); }

}  // namespace

bool swiftKeyLess(std::string_view a, std::string_view b) { return foundationKeyCompare(a, b) < 0; }

void escapeJsonString(std::string& out, std::string_view text) {
  writeJsonQuoted(text.data(), text.size(), JsonEscapeStyle::Platform,
                  [&](const char* bytes, uint64_t n) { out.append(bytes, n); });
}

std::string swiftDouble(double value) {
  // JSON has no spelling for infinity or NaN, so both become 0. The digit search below could not
  // end early on NaN either, as NaN equals nothing.
  if (!std::isfinite(value)) return "0";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char scientific[64];
  // Precision counts digits after the point, so each pass tries one significant digit more and the
  // first that reads back exactly is the shortest: 0.1 stops at once with "1e-01".
  for (int precision = 0; precision <= kMaxPrecision; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  const std::string_view text(scientific);
  const size_t mark = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, mark)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(scientific + mark + 1);
  const double magnitude = std::fabs(value);
  std::string out = value < 0 ? "-" : "";
  const auto count = static_cast<int>(digits.size());
  if (magnitude >= kSmallestPositional && magnitude < kFirstExponentForm) {
    // 0.00123 has the digits "123" and exponent -3, so two zeros go between the point and the
    // digits.
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (exponent + 1 < count) {
      out += digits.substr(0, static_cast<size_t>(exponent + 1));
      out += '.';
      out += digits.substr(static_cast<size_t>(exponent + 1));
    } else {
      // 1200 has the digits "12" and exponent 3, so two zeros are added. Whole numbers get no
      // ".0".
      out += digits;
      out.append(static_cast<size_t>(exponent + 1 - count), '0');
    }
    return out;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += tail;
  return out;
}

void writeSwiftJson(std::string& out, const SwiftJson& node, uint32_t depth) {
  switch (node.kind) {
    case SwiftKind::object: {
      std::vector<const SwiftMember*> order;
      order.reserve(node.members.size());
      for (const auto& member : node.members) order.push_back(&member);
      // Pointers are sorted, not members, so no subtree is copied. The stable sort keeps duplicate
      // keys in insertion order.
      std::stable_sort(order.begin(), order.end(),
                       [](const auto* a, const auto* b) { return swiftKeyLess(a->key, b->key); });
      out += "{\n";
      for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += ",\n";
        indent(out, depth + 1);
        escapeJsonString(out, order[i]->key);
        out += " : ";
        writeSwiftJson(out, order[i]->value, depth + 1);
      }
      // This break is written for an empty object too, which gives the two brackets with a blank
      // line between them. Arrays do the same.
      out += '\n';
      indent(out, depth);
      out += '}';
      return;
    }
    case SwiftKind::array:
      out += "[\n";
      for (size_t i = 0; i < node.elements.size(); ++i) {
        if (i) out += ",\n";
        indent(out, depth + 1);
        writeSwiftJson(out, node.elements[i], depth + 1);
      }
      out += '\n';
      indent(out, depth);
      out += ']';
      return;
    case SwiftKind::string: escapeJsonString(out, node.text); return;
    case SwiftKind::integer: out += std::to_string(node.integer); return;
    case SwiftKind::number: out += swiftDouble(node.number); return;
    case SwiftKind::boolean: out += node.boolean ? "true" : "false"; return;
  }
}

std::string swiftJsonText(const SwiftJson& root) {
  std::string out;
  writeSwiftJson(out, root, 0);
  return out;
}

}  // namespace tvu::exporter
