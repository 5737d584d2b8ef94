// Reading and writing the credits records of ".credits.json".
#include "editor/settings/credit_records.h"

#include <ctime>

#include "editor/base/host_clock.h"
#include "editor/base/sha256.h"
#include "editor/project/game_session.h"

namespace tvu::credits {
namespace {

constexpr std::string_view kCreditsFile = ".credits.json";

// An empty value removes the member instead of writing "". This matters when `object` began as a
// kept record: the old value would otherwise survive a cleared field. Reading a missing member
// gives "" again, so nothing is lost.
void setText(sound::Json& object, std::string_view key, const std::string& value) {
  if (value.empty()) {
    jsonRemove(object, key);
  } else {
    jsonField(object, key) = jsonString(value);
  }
}

// Reads one "from" object. Members of other names go to `extra`, so that writing the source back
// does not lose them.
Source sourceOf(const sound::Json& from) {
  Source s;
  s.kind = from.str("kind", "");
  s.id = from.str("id", "");
  s.title = from.str("title", "");
  s.version = from.str("version", "");
  s.revision = static_cast<int32_t>(from.num("revision", 1));
  s.file = from.str("file", "");
  s.author = from.str("author", "");
  s.licence = from.str("licence", "");
  s.credit = from.str("credit", "");
  if (const sound::Json* frame = from.get("frame"); frame != nullptr && frame->type == JsonType::Object) {
    s.frame = Frame{static_cast<int32_t>(frame->num("x", 0)), static_cast<int32_t>(frame->num("y", 0)),
                    static_cast<int32_t>(frame->num("width", 0)), static_cast<int32_t>(frame->num("height", 0))};
  }
  s.extra = jsonObject();
  // Must list every member read above and written by `sourceJson`. A key left out would also land
  // in `extra`, which is written last, and its old value would overwrite an edited one.
  static const char* const known[] = {"kind", "id", "title", "version", "revision", "file", "frame", "author", "licence", "credit"};
  for (const sound::JsonMember& m : from.members) {
    bool modelled = false;
    for (const char* k : known) modelled = modelled || m.key == k;
    if (!modelled) s.extra.members.push_back(m);
  }
  return s;
}

// The reverse of `sourceOf`. Empty texts are left out but "revision" is always written, so a
// source read without one gains "revision": 1.
sound::Json sourceJson(const Source& s) {
  sound::Json from = jsonObject();
  setText(from, "kind", s.kind);
  setText(from, "id", s.id);
  setText(from, "title", s.title);
  setText(from, "version", s.version);
  jsonField(from, "revision") = jsonNumber(s.revision);
  setText(from, "file", s.file);
  // Written only when a frame was read or set, so "the whole file" does not turn into a rectangle
  // of zeros.
  if (s.frame) {
    sound::Json frame = jsonObject();
    jsonField(frame, "x") = jsonNumber(s.frame->x);
    jsonField(frame, "y") = jsonNumber(s.frame->y);
    jsonField(frame, "width") = jsonNumber(s.frame->width);
    jsonField(frame, "height") = jsonNumber(s.frame->height);
    jsonField(from, "frame") = std::move(frame);
  }
  setText(from, "author", s.author);
  setText(from, "licence", s.licence);
  setText(from, "credit", s.credit);
  if (s.extra.type == JsonType::Object) {
    for (const sound::JsonMember& m : s.extra.members) jsonField(from, m.key) = m.value;
  }
  return from;
}

// Builds the text that `writeOp` compares with the stored bytes, so the same credits must always
// come out in the same order and layout.
std::string textOf(const Credits& credits) {
  sound::Json files = jsonObject();
  for (const Record& r : credits.files) {
    // Starts from the record as it was read and lays the modelled fields over it, which is how
    // members unknown to this code survive. A new record has no such object and starts empty.
    sound::Json record = r.kept.type == JsonType::Object ? r.kept : jsonObject();
    setText(record, "name", r.name);
    jsonField(record, "from") = sourceJson(r.from);
    // Removed explicitly, because the kept record may still hold the old "contains".
    if (r.contains.type == JsonType::Null) {
      jsonRemove(record, "contains");
    } else {
      jsonField(record, "contains") = r.contains;
    }
    setText(record, "author", r.author);
    setText(record, "licence", r.licence);
    setText(record, "source", r.source);
    setText(record, "credit", r.credit);
    setText(record, "arrived", r.arrived);
    setText(record, "at", r.at);
    setText(record, "duplicatedFrom", r.duplicatedFrom);
    // Appended without looking for an equal id. `read` lets each id in once; code that adds
    // records has to keep ids unique too.
    files.members.push_back({r.id, std::move(record)});
  }
  sound::Json root = jsonObject();
  jsonField(root, "files") = std::move(files);
  return foundationJson(root, FoundationWriter::Serialization);
}

}  // namespace

// Null when no record has the id. The pointer goes into `files`, so appending a record can make it
// invalid.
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

Credits read(game::Session& session) {
  Credits credits;
  const std::vector<uint8_t>* bytes = session.file(kCreditsFile);
  sound::Json root;
  if (bytes == nullptr || !sound::parseJson(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root)) {
    return credits;
  }
  const sound::Json* files = root.type == JsonType::Object ? root.get("files") : nullptr;
  if (files == nullptr || files->type != JsonType::Object) return credits;
  for (const sound::JsonMember& m : files->members) {
    // Of entries with the same id the first one wins, and entries that are not objects are
    // skipped.
    if (m.value.type != JsonType::Object || credits.byId(m.key) != nullptr) continue;
    Record r;
    r.id = m.key;
    r.kept = m.value;
    r.kept.text.clear();
    r.name = m.value.str("name", "");
    if (const sound::Json* from = m.value.get("from"); from != nullptr && from->type == JsonType::Object) {
      r.from = sourceOf(*from);
    }
    // Carried as raw JSON, whatever its type, and written back as it is. An explicit null looks
    // the same as an absent member, so `textOf` removes it.
    if (const sound::Json* contains = m.value.get("contains")) r.contains = *contains;
    r.author = m.value.str("author", "");
    r.licence = m.value.str("licence", "");
    r.source = m.value.str("source", "");
    r.credit = m.value.str("credit", "");
    r.arrived = m.value.str("arrived", "");
    r.at = m.value.str("at", "");
    r.duplicatedFrom = m.value.str("duplicatedFrom", "");
    credits.files.push_back(std::move(r));
  }
  return credits;
}

bool writeOp(game::Session& session, ProjectFiles& files, const Credits& credits, FileOp* out) {
  const std::vector<uint8_t>* current = session.file(kCreditsFile);
  // Without this, a project that never borrowed anything would get a credits file. Once the file
  // exists, losing its last record still rewrites it, with an empty "files".
  if (current == nullptr && credits.files.empty()) return false;
  const std::string text = textOf(credits);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  // Compares bytes, not records: a file with the same content in another layout counts as
  // different and is rewritten.
  if (current != nullptr && *current == bytes) return false;
  // The listing is brought up to date before the lookup, because the replace below needs the
  // file's listed id.
  files.refresh();
  // A replace carries the old bytes beside the new ones; an add has none and takes an id made from
  // the file name.
  if (current != nullptr) {
    const ProjectFiles::Entry* entry = files.byName(kCreditsFile);
    if (entry == nullptr) return false;
    *out = FileOp{kFileReplace, entry->id, std::string(kCreditsFile), {}, std::move(bytes), *current};
  } else {
    *out = FileOp{kFileAdd, nameUuid(kCreditsFile), std::string(kCreditsFile), {}, std::move(bytes), {}};
  }
  return true;
}

std::string now() {
  const auto seconds = static_cast<std::time_t>(hostWallClock());
  std::tm utc{};
  // The `_r` form fills the local `utc` rather than a buffer shared by the whole process.
  gmtime_r(&seconds, &utc);
  // A time such as "2001-02-03T04:05:06Z" takes 20 characters and the ending null, so 32 leaves
  // room.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A record without an arrival hash counts as changed. The stored text must carry the "sha256:"
// prefix; a bare hash would never match.
bool changed(const Record& record, const std::vector<uint8_t>& bytes) {
  return record.arrived.empty() || record.arrived != "sha256:" + sha256Hex(bytes.data(), bytes.size());
}

}  // namespace tvu::credits
