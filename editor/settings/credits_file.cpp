// ".credits.json" read tolerantly into the credits model and written back in
// one fixed layout, so an unchanged model never makes a file operation.
#include <array>
#include <cmath>
#include <ctime>

#include "editor/base/host_clock.h"
#include "editor/base/sha256.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/saturating_int.h"

namespace tvu::credits {
namespace {

// Written at the top of each file by json(). Reading takes no notice of the number found there,
// and kTopKeys keeps it out of the extra members.
constexpr int32_t kFileVersion = 1;
constexpr std::string_view kPackKind = "pack";

// Has to name each key that recordOf reads and writeRecord writes. A key handled there but left
// out here would also land in `extra` and be written twice in one object.
constexpr std::array<std::string_view, 10> kRecordKeys = {"name",   "from", "contains", "author", "licence",
                                                          "source", "credit", "arrived", "at", "duplicatedFrom"};
// The same pact for sourceOf and writeSource.
constexpr std::array<std::string_view, 10> kSourceKeys = {"kind", "id",    "title",   "version", "revision",
                                                          "file", "frame", "author", "licence", "credit"};
constexpr std::array<std::string_view, 3> kTopKeys = {"version", "files", "thanks"};

// The array length is a template parameter so that one function serves key lists of different
// sizes.
template <size_t N>
bool modelled(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::string_view k : keys) {
    if (k == key) return true;
  }
  return false;
}

// Collects the members this model has no field for, in the order they were read, so that writing
// can put them back after the known ones.
template <size_t N>
sound::Json othersThan(const sound::Json& object, const std::array<std::string_view, N>& keys) {
  sound::Json kept = jsonObject();
  for (const sound::JsonMember& m : object.members) {
    if (!modelled(keys, m.key)) kept.members.push_back(m);
  }
  return kept;
}

// A boolean counts 1 or 0 only where `allowBoolean` says so; anything else not a number reads 0.
int32_t integerOf(const sound::Json& value, bool allowBoolean) {
  if (value.type == JsonType::Number) return settings::finiteInt32(value.number);
  if (allowBoolean && value.type == JsonType::Boolean) return value.boolean ? 1 : 0;
  return 0;
}

Source sourceOf(const sound::Json& object) {
  Source s;
  // An empty kind reads as the default, so what this model writes reads back the same.
  s.kind = object.str("kind", "");
  if (s.kind.empty()) s.kind = kPackKind;
  s.id = object.str("id", "");
  s.title = object.str("title", "");
  s.version = object.str("version", "");
  // A revision of another type, such as a string or null, leaves the field at its initial value
  // instead of turning it into 0.
  if (const sound::Json* revision = object.get("revision");
      revision != nullptr && (revision->type == JsonType::Number || revision->type == JsonType::Boolean)) {
    s.revision = integerOf(*revision, true);
  }
  s.file = object.str("file", "");
  // Only an array of exactly four elements counts as a frame. An element that isn't a number
  // becomes 0 and doesn't void the rest: [8, true, 16, 16] reads as x 8, y 0 and a 16 by 16 size.
  if (const sound::Json* frame = object.get("frame");
      frame != nullptr && frame->type == JsonType::Array && frame->elements.size() == 4) {
    s.hasFrame = true;
    const std::vector<sound::Json>& e = frame->elements;
    s.frame = Frame{integerOf(e[0], false), integerOf(e[1], false), integerOf(e[2], false), integerOf(e[3], false)};
  }
  s.author = object.str("author", "");
  s.licence = object.str("licence", "");
  s.credit = object.str("credit", "");
  s.extra = othersThan(object, kSourceKeys);
  return s;
}

Record recordOf(std::string_view id, const sound::Json& object) {
  Record r;
  r.id = std::string(id);
  r.name = object.str("name", "");
  // Even an empty object sets hasFrom; sourceOf then fills in the default kind.
  if (const sound::Json* from = object.get("from"); from != nullptr && from->type == JsonType::Object) {
    r.hasFrom = true;
    r.from = sourceOf(*from);
  }
  if (const sound::Json* contains = object.get("contains"); contains != nullptr && contains->type == JsonType::Array) {
    for (const sound::Json& element : contains->elements) {
      // Elements that aren't objects are passed over, so the next write leaves them out.
      if (element.type == JsonType::Object) r.contains.push_back(sourceOf(element));
    }
  }
  r.author = object.str("author", "");
  r.licence = object.str("licence", "");
  r.source = object.str("source", "");
  r.credit = object.str("credit", "");
  r.arrived = object.str("arrived", "");
  r.at = object.str("at", "");
  r.duplicatedFrom = object.str("duplicatedFrom", "");
  r.extra = othersThan(object, kRecordKeys);
  return r;
}

// Each member after the object's first opens with a comma.
struct Members {
  // Nested writers append to this same string. writeSource starts its own Members for the inner
  // object, so the comma state of the outer one stays untouched.
  std::string& out;
  bool first = true;
  // Leaves the object waiting for a value: the caller has to append exactly one before the next
  // key.
  void key(std::string_view name) {
    if (!first) out.push_back(',');
    first = false;
    out += sound::jsonQuote(name);
    out.push_back(':');
  }
  // An empty text gets no key at all. The readers fall back to "" for a missing key, so both forms
  // mean the same.
  void text(std::string_view name, const std::string& value) {
    if (value.empty()) return;
    key(name);
    out += sound::jsonQuote(value);
  }
  // Can't repeat a key already written from a field, because othersThan filtered those out when
  // reading.
  void kept(const sound::Json& extra) {
    for (const sound::JsonMember& m : extra.members) {
      key(m.key);
      out += sound::jsonWrite(m.value);
    }
  }
};

void writeSource(std::string& out, const Source& s, bool withCredit) {
  out.push_back('{');
  Members m{out};
  m.text("kind", s.kind);
  m.text("id", s.id);
  m.text("title", s.title);
  m.text("version", s.version);
  // Pack sources show their revision whatever it is; other kinds only when it differs from 1. A
  // pack at revision 1 writes "revision":1, another kind at 1 writes nothing.
  if (s.kind == kPackKind || s.revision != 1) {
    m.key("revision");
    out += std::to_string(s.revision);
  }
  m.text("file", s.file);
  if (s.hasFrame) {
    m.key("frame");
    out += "[" + std::to_string(s.frame.x) + "," + std::to_string(s.frame.y) + "," + std::to_string(s.frame.w) + "," +
           std::to_string(s.frame.h) + "]";
  }
  // A whole file's author, licence and credit are the record's own.
  if (withCredit) {
    m.text("author", s.author);
    m.text("licence", s.licence);
    m.text("credit", s.credit);
  }
  m.kept(s.extra);
  out.push_back('}');
}

void writeRecord(std::string& out, const Record& r) {
  out.push_back('{');
  Members m{out};
  m.text("name", r.name);
  if (r.hasFrom) {
    m.key("from");
    writeSource(out, r.from, false);
  }
  if (!r.contains.empty()) {
    m.key("contains");
    out.push_back('[');
    for (size_t i = 0; i < r.contains.size(); ++i) {
      if (i > 0) out.push_back(',');
      writeSource(out, r.contains[i], true);
    }
    out.push_back(']');
  }
  m.text("author", r.author);
  m.text("licence", r.licence);
  m.text("source", r.source);
  m.text("credit", r.credit);
  m.text("arrived", r.arrived);
  m.text("at", r.at);
  m.text("duplicatedFrom", r.duplicatedFrom);
  m.kept(r.extra);
  out.push_back('}');
}

}  // namespace

// Starts from an empty model, so a false return leaves no trace of what was held before. Once the
// root is an object the result is true, even if "files" is absent or has the wrong type.
bool Credits::read(std::string_view text) {
  *this = Credits{};
  sound::Json root;
  if (!sound::parseJson(text.data(), text.size(), root) || root.type != JsonType::Object) return false;
  thanks = root.str("thanks", "");
  extra = othersThan(root, kTopKeys);
  if (const sound::Json* all = root.get("files"); all != nullptr && all->type == JsonType::Object) {
    for (const sound::JsonMember& m : all->members) {
      // An id is the member's key, so an entry without one can't be addressed and is skipped, like
      // any entry that isn't an object.
      if (m.key.empty() || m.value.type != JsonType::Object) continue;
      files.push_back(recordOf(m.key, m.value));
    }
  }
  return true;
}

bool Credits::read(const std::vector<uint8_t>* bytes) {
  if (bytes == nullptr) return read(std::string_view());
  return read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// The outer levels are indented and each record stays compact on a line of its own. The text
// depends only on the model and its order, which lets writeOp compare bytes to find out whether
// anything changed.
std::string Credits::json() const {
  std::string out = "{\n  \"version\": " + std::to_string(kFileVersion) + ",\n  \"files\": {";
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += "\n    ";
    out += sound::jsonQuote(files[i].id);
    out += ": ";
    writeRecord(out, files[i]);
  }
  // With no records the braces close on the same line, giving "files": {}.
  out += files.empty() ? "}" : "\n  }";
  if (!thanks.empty()) out += ",\n  \"thanks\": " + sound::jsonQuote(thanks);
  for (const sound::JsonMember& m : extra.members) {
    out += ",\n  " + sound::jsonQuote(m.key) + ": " + sound::jsonWrite(m.value);
  }
  out += "\n}\n";
  return out;
}

// Returns the first match, or null. The pointer goes into the `files` vector, so adding or erasing
// records can invalidate it.
Record* Credits::byId(std::string_view id) {
  for (Record& r : files) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

const Record* Credits::byId(std::string_view id) const {
  for (const Record& r : files) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// The result of the inner read is dropped: text that doesn't parse to an object simply yields
// empty credits.
Credits read(game::Session& session) {
  Credits credits;
  credits.read(session.file(kCreditsFile));
  return credits;
}

// The prefix is part of the stored value, so it must match what `arrived` holds for changed() to
// compare the two as whole strings.
std::string hashOf(const std::vector<uint8_t>& bytes) { return "sha256:" + sha256Hex(bytes.data(), bytes.size()); }

// Without bytes or without a recorded hash there is nothing to compare, and the answer is false.
bool changed(const Record& record, const std::vector<uint8_t>* bytes) {
  return bytes != nullptr && !record.arrived.empty() && hashOf(*bytes) != record.arrived;
}

std::string now() {
  // A clock outside the years a time stamp can show reads as the epoch rather than overflowing.
  constexpr double kLastSecond = 253402300799.0;  // 9999-12-31T23:59:59Z
  const double clock = hostWallClock();
  // The range is checked before the cast because converting a double that time_t can't hold is
  // undefined. Fractions of a second are cut off.
  const auto seconds = static_cast<std::time_t>(std::isfinite(clock) && clock >= 0 && clock <= kLastSecond ? clock : 0);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The stamp takes 20 characters, as in 1970-01-01T00:00:00Z, plus the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace tvu::credits
