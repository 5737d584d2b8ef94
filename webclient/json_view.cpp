// `parse`, the shape tests, member lookup, counting and the iterator.
#include "webclient/json.h"
#include "webclient/json_scan.h"

namespace rk {

using json_scan::scanString;
using json_scan::scanValue;
using json_scan::skipSpace;

// Finds a value's place in JSON text and answers questions about it from its bytes. `parse`
// accepts a text only when nothing but white space surrounds one value; after that the first byte
// of a view is enough to tell its type. `operator[]` and `count` walk a container through
// `JsonEach`, which scans an element again to find its end, so a lookup costs a pass over the
// members up to the match.
Json parse(const char* text, uint32_t length) {
  if (!text) return {};
  const char* end = text + length;
  const char* begin = skipSpace(text, end);
  const char* after = scanValue(begin, end, 0);
  if (!after || skipSpace(after, end) != end) return {};
  return {begin, after};
}

bool Json::isNull() const { return !begin || *begin == 'n'; }
bool Json::isObject() const { return begin && *begin == '{'; }
bool Json::isArray() const { return begin && *begin == '['; }
bool Json::isString() const { return begin && *begin == '"'; }

bool Json::boolean(bool fallback) const {
  if (!begin) return fallback;
  if (*begin == 't') return true;
  if (*begin == 'f') return false;
  return fallback;
}

Json Json::operator[](const char* key) const {
  if (!isObject()) return {};
  JsonEach each(*this);
  Json value, name;
  while (each.next(value, &name)) {
    if (name.is(key)) return value;
  }
  return {};
}

uint32_t Json::count() const {
  JsonEach each(*this);
  Json value;
  uint32_t n = 0;
  while (each.next(value)) ++n;
  return n;
}

JsonEach::JsonEach(Json view) {
  // For other views `cursor` stays null, and `next` yields nothing.
  if (!view.isObject() && !view.isArray()) return;
  cursor = view.begin + 1;
  end = view.end - 1;
  isObject = view.isObject();
}

bool JsonEach::next(Json& value, Json* key) {
  if (!cursor) return false;
  const char* p = skipSpace(cursor, end);
  // `cursor` rests right after the last element, so the comma is skipped here.
  if (p != end && *p == ',') p = skipSpace(p + 1, end);
  if (p == end) {
    cursor = nullptr;
    return false;
  }
  if (isObject) {
    const char* keyEnd = scanString(p, end);
    if (!keyEnd) {
      cursor = nullptr;
      return false;
    }
    if (key) *key = {p, keyEnd};
    p = skipSpace(keyEnd, end);
    if (p != end) ++p;  // the ":"
    p = skipSpace(p, end);
  }
  // Depth restarts at 0; an element nests less deeply than the text `parse` accepted, so the limit
  // does not refuse it.
  const char* valueEnd = scanValue(p, end, 0);
  if (!valueEnd) {
    cursor = nullptr;
    return false;
  }
  value = {p, valueEnd};
  cursor = valueEnd;
  return true;
}

}  // namespace rk
