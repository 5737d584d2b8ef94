// foundationJson: the pretty, key-sorted text that the host platform's own JSON
// writers produce, in its two styles, so files the editor rewrites stay byte
// for byte what the platform would have written.
#include <algorithm>
#include <cmath>

#include "editor/base/heap_json.h"
#include "editor/base/json_escape.h"
#include "editor/base/number_text.h"
#include "script/values/decimal.h"

namespace tvu {
namespace {

// Renders a heap JSON tree as indented text by one depth-first recursion that appends to a single
// string. foundationJson enters writePretty at level 0, which hands scalars to the number and
// string helpers and calls itself for elements and member values. The style is passed down
// unchanged and decides two things: the order of keys and the form of numbers. Sorting works on
// pointers to the members, so the tree itself keeps its stored order.
constexpr int kMaxSignificantDigits = 17;
constexpr int kIndentWidth = 2;

void indent(std::string& out, uint32_t level) { out.append(size_t{level} * kIndentWidth, ' '); }

void appendPlatformString(std::string& out, std::string_view text) {
  writeJsonQuoted(text.data(), text.size(), JsonEscapeStyle::Platform,
                  [&](const char* bytes, uint64_t n) { out.append(bytes, n); });
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char foldCase(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Walks both texts in step and returns at the first difference. The two positions are separate
// because matching digit runs may differ in length, as in "a007" and "a7".
int comparePass(std::string_view a, std::string_view b, bool digitRunsAndCase) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size()) {
    if (j >= b.size()) return 1;
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (digitRunsAndCase && isDigit(ca) && isDigit(cb)) {
      size_t ia = i;
      size_t jb = j;
      while (ia < a.size() && isDigit(a[ia])) ++ia;
      while (jb < b.size() && isDigit(b[jb])) ++jb;
      // Leading zeros are skipped but the last digit stays, so "000" is compared as "0" and not as
      // an empty run.
      size_t za = i;
      size_t zb = j;
      while (za + 1 < ia && a[za] == '0') ++za;
      while (zb + 1 < jb && b[zb] == '0') ++zb;
      const size_t la = ia - za;
      const size_t lb = jb - zb;
      // Without leading zeros the longer run is the larger number, so nothing is converted and
      // long runs cannot overflow: "file10" against "file9" has lengths 2 and 1 and gives 1.
      if (la != lb) return la < lb ? -1 : 1;
      for (size_t k = 0; k < la; ++k) {
        if (a[za + k] != b[zb + k]) return static_cast<unsigned char>(a[za + k]) < static_cast<unsigned char>(b[zb + k]) ? -1 : 1;
      }
      i = ia;
      j = jb;
      continue;
    }
    const unsigned char fa = digitRunsAndCase ? foldCase(ca) : ca;
    const unsigned char fb = digitRunsAndCase ? foldCase(cb) : cb;
    if (fa != fb) return fa < fb ? -1 : 1;
    ++i;
    ++j;
  }
  // Here a is used up; if b still has bytes, a is its prefix and sorts first.
  return j < b.size() ? -1 : 0;
}

int byteOrder(std::string_view a, std::string_view b) {
  const int c = a.compare(b);  // char_traits<char>::compare orders bytes as unsigned
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void appendNumber(std::string& out, double x, FoundationWriter style) {
  if (!std::isfinite(x)) {
    // JSON has no spelling for infinity or NaN.
    out += "null";
  } else if (style == FoundationWriter::Encoder) {
    out += encoderNumber(x);
  } else if (isPlainInteger(x)) {
    out += formatInteger(static_cast<int64_t>(x)).view();
  } else {
    out += formatGeneral(x, kMaxSignificantDigits).view();
  }
}

// Writes no indentation before its own first byte, since the caller has already placed it. An
// empty container still gets both line breaks, so an empty array at level 0 is "[", a blank line
// and "]".
void writePretty(std::string& out, const sound::Json& v, FoundationWriter style, uint32_t level) {
  switch (v.type) {
    case JsonType::Boolean: out += v.boolean ? "true" : "false"; return;
    case JsonType::Number: appendNumber(out, v.number, style); return;
    case JsonType::String: appendPlatformString(out, v.text); return;
    case JsonType::Array:
      out += "[\n";
      for (size_t i = 0; i < v.elements.size(); ++i) {
        if (i) out += ",\n";
        indent(out, level + 1);
        writePretty(out, v.elements[i], style, level + 1);
      }
      out += '\n';
      indent(out, level);
      out += ']';
      return;
    case JsonType::Object: {
      std::vector<const sound::JsonMember*> order;
      order.reserve(v.members.size());
      for (const sound::JsonMember& m : v.members) order.push_back(&m);
      // The stable sort leaves members with equal keys in stored order, so duplicates are written
      // the same way each time.
      std::stable_sort(order.begin(), order.end(), [style](const sound::JsonMember* a, const sound::JsonMember* b) {
        return (style == FoundationWriter::Encoder ? byteOrder(a->key, b->key) : foundationKeyCompare(a->key, b->key)) < 0;
      });
      out += "{\n";
      for (size_t i = 0; i < order.size(); ++i) {
        if (i) out += ",\n";
        indent(out, level + 1);
        appendPlatformString(out, order[i]->key);
        out += " : ";
        writePretty(out, order[i]->value, style, level + 1);
      }
      out += '\n';
      indent(out, level);
      out += '}';
      return;
    }
    default: out += "null"; return;
  }
}

}  // namespace

// The second pass only breaks ties of the first. "a01" and "a1" are equal by value, then '0'
// against '1' gives -1, so 0 is left for identical keys.
int foundationKeyCompare(std::string_view a, std::string_view b) {
  const int folded = comparePass(a, b, true);
  return folded != 0 ? folded : comparePass(a, b, false);
}

std::string encoderNumber(double x) {
  if (!std::isfinite(x)) return "null";
  if (isPlainInteger(x)) return std::string(formatInteger(static_cast<int64_t>(x)).view());
  NumberText t{};
  // Tries rising precision until the text reads back as the same double: 0.1 stops at 1 digit,
  // while 0.1 + 0.2 needs all 17. Seventeen digits are enough for any finite double.
  for (int p = 1; p <= kMaxSignificantDigits; ++p) {
    t = formatGeneral(x, p);
    // strtod_c reads up to a NUL, so the text is terminated before it is read back.
    t.bytes[t.length] = '\0';
    if (tavlo_script::strtod_c(t.bytes, nullptr) == x) break;
  }
  return std::string(t.view());
}

std::string foundationJson(const sound::Json& value, FoundationWriter style) {
  std::string out;
  writePretty(out, value, style, 0);
  return out;
}

}  // namespace tvu
