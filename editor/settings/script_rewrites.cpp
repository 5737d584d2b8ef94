// The scripts and tilemaps that an edited copy rewrites to use the copy, and
// the lines of them that change. Scripts are scanned, not parsed: a file that
// does not compile still has its literals found, and everything outside a
// replaced literal or a removed tile argument is left byte for byte.
#include <algorithm>

#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "editor/settings/credits.h"
#include "editor/settings/script_rewrite.h"

namespace tvu::credits {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr std::string_view kTileWord = "tile";
constexpr int32_t kTileNumbers = 4;
// More digits than any 32-bit frame value has: such a number matches nothing.
constexpr size_t kMaxNumberDigits = 11;
constexpr const char* kFallbackCopyName = "copy.png";

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isOpen(char c) { return c == '(' || c == '[' || c == '{'; }
bool isClose(char c) { return c == ')' || c == ']' || c == '}'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordByte(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

size_t lineEnd(std::string_view text, size_t at) {
  const size_t end = text.find('\n', at);
  return end == kNone ? text.size() : end;
}

size_t skipSpaces(std::string_view text, size_t at, size_t limit) {
  while (at < limit && isSpace(text[at])) ++at;
  return at;
}

// The closing quote of the literal that opens at `open`; kNone when a line
// break or the end of the text comes first.
size_t literalEnd(std::string_view text, size_t open) {
  const char quote = text[open];
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') return kNone;
    if (c == '\\') {
      if (i + 1 >= text.size() || text[i + 1] == '\n') return kNone;
      ++i;
    } else if (c == quote) {
      return i;
    }
  }
  return kNone;
}

// The ")" that closes the call around position `from`; kNone when a literal is
// left open or a "]" or "}" closes the call instead.
size_t callEnd(std::string_view text, size_t from) {
  size_t depth = 0;
  for (size_t i = from; i < text.size();) {
    const char c = text[i];
    if (c == '#') {
      i = lineEnd(text, i);
    } else if (isQuote(c)) {
      const size_t end = literalEnd(text, i);
      if (end == kNone) return kNone;
      i = end + 1;
    } else if (isOpen(c)) {
      ++depth;
      ++i;
    } else if (isClose(c)) {
      if (depth == 0) return c == ')' ? i : kNone;
      --depth;
      ++i;
    } else {
      ++i;
    }
  }
  return kNone;
}

// One decimal integer at `at`; false when there is none or it is too long to be a frame value.
bool readInteger(std::string_view text, size_t* at, size_t limit, int64_t* value) {
  size_t i = *at;
  const bool negative = i < limit && text[i] == '-';
  if (negative) ++i;
  const size_t first = i;
  int64_t v = 0;
  while (i < limit && isDigit(text[i])) {
    if (i - first >= kMaxNumberDigits) return false;
    v = v * 10 + (text[i] - '0');
    ++i;
  }
  if (i == first) return false;
  *value = negative ? -v : v;
  *at = i;
  return true;
}

// Past the ")" of "(x, y, w, h)" opening at `open` when the numbers are the
// frame's; kNone otherwise.
size_t frameEnd(std::string_view text, size_t open, size_t limit, const ScriptRewrite& r) {
  const int64_t wanted[kTileNumbers] = {r.x, r.y, r.w, r.h};
  size_t at = open + 1;
  for (int32_t i = 0; i < kTileNumbers; ++i) {
    at = skipSpaces(text, at, limit);
    int64_t value = 0;
    if (!readInteger(text, &at, limit, &value) || value != wanted[i]) return kNone;
    at = skipSpaces(text, at, limit);
    const char separator = i + 1 < kTileNumbers ? ',' : ')';
    if (at >= limit || text[at] != separator) return kNone;
    ++at;
  }
  return at;
}

bool inside(const std::vector<TextEdit>& edits, size_t at) {
  return std::any_of(edits.begin(), edits.end(), [&](const TextEdit& e) { return at >= e.start && at < e.end; });
}

// The edit that removes the call's tile argument when it picks the frame;
// false when the first tile argument found does not, or there is none.
// Arguments already removed are passed over, as if they were gone.
bool tileRemoval(std::string_view text, size_t open, size_t close, const ScriptRewrite& r,
                 const std::vector<TextEdit>& edits, TextEdit* removal) {
  size_t depth = 0;
  for (size_t k = open + 1; k < close;) {
    const char c = text[k];
    if (c == '#') {
      k = lineEnd(text, k);
      continue;
    }
    if (isQuote(c)) {
      const size_t end = literalEnd(text, k);
      k = end == kNone ? k + 1 : end + 1;
      continue;
    }
    if (isOpen(c) || isClose(c)) {
      if (isOpen(c)) {
        ++depth;
      } else if (depth > 0) {
        --depth;
      }
      ++k;
      continue;
    }
    if (depth != 0 || text.substr(k, kTileWord.size()) != kTileWord || isWordByte(text[k - 1]) || inside(edits, k)) {
      ++k;
      continue;
    }
    size_t at = skipSpaces(text, k + kTileWord.size(), close);
    if (at >= close || text[at] != '=') {
      k += kTileWord.size();
      continue;
    }
    at = skipSpaces(text, at + 1, close);
    if (at >= close || text[at] != '(') {
      k += kTileWord.size();
      continue;
    }
    const size_t end = frameEnd(text, at, close, r);
    if (end == kNone) return false;
    size_t before = k;
    while (before > open + 1 && isSpace(text[before - 1])) --before;
    if (before > open + 1 && text[before - 1] == ',' && !inside(edits, before - 1)) {
      *removal = TextEdit{before - 1, end, {}};
    } else {
      // The first argument takes the comma after it along.
      size_t after = skipSpaces(text, end, close);
      if (after < close && text[after] == ',') after = skipSpaces(text, after + 1, close);
      *removal = TextEdit{k, after, {}};
    }
    return true;
  }
  return false;
}

std::string literal(char quote, std::string_view base) {
  std::string out(1, quote);
  for (const char c : base) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      if (c == '\\' || c == quote) out.push_back('\\');
      out.push_back(c);
    }
  }
  out.push_back(quote);
  return out;
}

std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == kNone ? kNone : end - start));
    if (end == kNone) return out;
    start = end + 1;
  }
}

void addPlaces(std::vector<Place>& places, const std::string& file, std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old = splitLines(before);
  const std::vector<std::string_view> now = splitLines(after);
  for (size_t k = 0; k < old.size() && k < now.size(); ++k) {
    if (old[k] != now[k]) places.push_back({file, static_cast<uint32_t>(k + 1), std::string(old[k]), std::string(now[k])});
  }
}

std::string baseOf(std::string_view name) {
  std::string base;
  std::string ext;
  ProjectFiles::splitName(name, &base, &ext);
  return base;
}

}  // namespace

std::vector<TextEdit> scriptEdits(std::string_view text, const ScriptRewrite& r) {
  std::vector<TextEdit> edits;
  std::vector<size_t> open;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '#') {
      i = lineEnd(text, i);
      continue;
    }
    if (isOpen(c)) {
      open.push_back(i);
      ++i;
      continue;
    }
    if (isClose(c)) {
      if (!open.empty()) open.pop_back();
      ++i;
      continue;
    }
    if (!isQuote(c)) {
      ++i;
      continue;
    }
    const size_t end = literalEnd(text, i);
    if (end == kNone) {
      ++i;
      continue;
    }
    const std::string_view inner = text.substr(i + 1, end - i - 1);
    if (inner == r.oldBase || inner == r.oldName) {
      TextEdit replaced{i, end + 1, literal(c, r.newBase)};
      if (!r.cut) {
        edits.push_back(std::move(replaced));
      } else if (!open.empty() && text[open.back()] == '(') {
        const size_t close = callEnd(text, end + 1);
        TextEdit removal;
        if (close != kNone && tileRemoval(text, open.back(), close, r, edits, &removal)) {
          edits.push_back(std::move(removal));
          edits.push_back(std::move(replaced));
        }
      }
    }
    i = end + 1;
  }
  std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) { return a.start < b.start; });
  return edits;
}

std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits) {
  std::string out;
  size_t copied = 0;
  for (const TextEdit& e : edits) {
    out.append(text.substr(copied, e.start - copied));
    out += e.text;
    copied = e.end;
  }
  out.append(text.substr(copied));
  return out;
}

Rewrites rewrites(game::Session& session, const CopyPlan& plan, std::string_view newName) {
  Rewrites out;
  // An empty name would match every empty literal.
  if (plan.file.empty()) return out;
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const std::string oldBase = baseOf(plan.file);
  const std::string newBase = baseOf(newName);
  const ScriptRewrite rule{oldBase, plan.file, newBase, plan.cut, plan.x, plan.y, plan.w, plan.h};
  for (const ProjectFiles::Entry& entry : files.entries) {
    const std::string& name = entry.name;
    const std::vector<uint8_t>* bytes = session.file(name);
    if (bytes == nullptr || name.empty() || name.find('/') != std::string::npos || name[0] == '.') continue;
    std::string changed;
    if (name.ends_with(".py")) {
      const std::vector<TextEdit> edits = scriptEdits(textOf(*bytes), rule);
      if (edits.empty()) continue;
      changed = applyEdits(textOf(*bytes), edits);
    } else if (name.ends_with(".tilemap") && !plan.cut) {
      if (!projectServices().retargetTilemap(textOf(*bytes), oldBase, newBase, &changed)) continue;
    } else {
      continue;
    }
    if (changed == textOf(*bytes)) continue;
    addPlaces(out.places, name, textOf(*bytes), changed);
    out.ops.push_back({kFileReplace, entry.id, name, {}, std::vector<uint8_t>(changed.begin(), changed.end()), *bytes});
  }
  return out;
}

std::vector<Place> places(game::Session* session, const CopyPlan& plan) {
  if (session == nullptr) return {};
  std::string name = plan.name.empty() ? defaultName(session, plan) : plan.name;
  if (name.empty()) name = kFallbackCopyName;
  return rewrites(*session, plan, name).places;
}

}  // namespace tvu::credits
