/*
 * Answers name and version questions about the script language from constant texts fixed at
 * compile time. The list functions hand out a fresh vector on each call, so callers may reorder or
 * trim the result without touching the tables. A version found by feature can be weighed against
 * another one with compare_versions. Nothing here is mutable, so the calls need no order.
 */
#include "script/front/name_tables.h"

#include <iterator>

#include "script/front/builtin_list.h"

namespace tavlo_script {
namespace {

// Engine globals, then (behind an empty entry) the refused modules: the namespaces
// are the engine globals' last eleven entries.
constexpr std::string_view kEngineGlobals[] = {
    "log", "Button", "Camera", "Entity", "GridBody", "GridMap", "Rect", "Triangle", "Circle", "Line",
    "Polyline", "FloatBuffer", "IntBuffer", "Mesh", "Input", "Mouse", "Music", "Sound", "Sprite", "Text",
    "World", "TRIANGLES", "QUADS", "Color", "Vector2", "Vector2i", "Vector3", "Vector3i", "Vector4",
    "Vector4i", "world", "time", "input", "render", "screen", "random", "storage", "draw", "net", "math",
    "struct",
};
// Must match the run of namespaces that ends kEngineGlobals: 41 names minus 11 starts at index 30,
// "world". A global appended after "struct" would shift that window.
constexpr std::size_t kNamespaceCount = 11;

// "time" and "random" are engine globals too, so being a global does not make a name importable.
constexpr std::string_view kRefusedModules[] = {
    "sys",       "os",         "json",        "re",       "time",     "datetime", "random",
    "itertools", "functools",  "typing",      "collections", "array", "asyncio",  "threading",
    "socket",    "io",         "pathlib",     "subprocess", "hashlib", "base64",  "copy",
    "abc",       "enum",       "dataclasses", "decimal",  "fractions", "statistics", "string",
    "textwrap",  "unittest",   "logging",     "argparse", "csv",      "pickle",   "gc",
};

#define TAVLO_BUILTIN_TEXT(id, name) #name,
#define TAVLO_EXCEPTION_TEXT(name) #name,
// Both macros end in a comma, so the two lists join into one array; swapping them would break the
// builtin id order.
constexpr std::string_view kBuiltins[] = {TAVLO_BUILTIN_FUNCTIONS(TAVLO_BUILTIN_TEXT)
                                              TAVLO_EXCEPTION_NAMES(TAVLO_EXCEPTION_TEXT)};
#undef TAVLO_BUILTIN_TEXT
#undef TAVLO_EXCEPTION_TEXT

constexpr ApiSince kApiSince[] = {
    {"world.near", "26.8"},          {"Rect(pivot=)", "26.8"},        {"Sound(pitch=)", "26.8"},
    {".sound.pitch", "26.8"},        {".map.rows", "26.8"},           {".map.columns", "26.8"},
    {".map.get", "26.8"},            {".map.things", "26.8"},         {"world.get() is None", "26.8"},
    {"own name over module", "26.8"}, {"attribute over component", "26.8"},
};

template <std::size_t N>
std::vector<std::string_view> list_of(const std::string_view (&texts)[N], std::size_t first = 0) {
  return std::vector<std::string_view>(std::begin(texts) + first, std::end(texts));
}

// One dotted component from `i`: its decimal value (wrapping), with `i` moved past
// the next "." or to the end.
std::uint64_t version_component(std::string_view text, std::size_t& i) {
  std::uint64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    ++i;
  }
  // Skips whatever follows the digits, so "8rc1" counts as 8. When `i` starts inside the text it
  // moves forward even without digits, which is what lets the loop in compare_versions end.
  std::size_t dot = text.find('.', i);
  i = dot == std::string_view::npos ? text.size() : dot + 1;
  return value;
}

}  // namespace

std::vector<std::string_view> tavlo_global_names() { return list_of(kEngineGlobals); }
std::vector<std::string_view> builtin_names() { return list_of(kBuiltins); }
std::vector<std::string_view> importable_modules() { return {"tavlo", "math", "struct"}; }
std::vector<std::string_view> native_namespaces() {
  return list_of(kEngineGlobals, std::size(kEngineGlobals) - kNamespaceCount);
}
std::vector<std::string_view> refused_modules() { return list_of(kRefusedModules); }

const ApiSince* api_since_table(std::uint32_t* count) {
  if (count != nullptr) *count = static_cast<std::uint32_t>(std::size(kApiSince));
  return kApiSince;
}

std::string_view api_since(std::string_view feature) {
  for (const ApiSince& row : kApiSince) {
    if (row.feature == feature) return row.version;
  }
  return {};
}

int compare_versions(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  // Runs until both texts are used up, the shorter one supplying zeros. For "26.10" and "26.9" the
  // first pass ties at 26 and the second finds 10 > 9, giving 1, where a plain text comparison
  // would call "26.10" the smaller.
  while (i < a.size() || j < b.size()) {
    std::uint64_t x = i < a.size() ? version_component(a, i) : 0;
    std::uint64_t y = j < b.size() ? version_component(b, j) : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tavlo_script
