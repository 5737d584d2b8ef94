// What a catalogue request names, by route (starter, sample game, snippet):
// the archive a new project is made from, its title and name, and the
// template-origin record the new project keeps; and the new project itself,
// with a fresh id and creation time.
#include <ctime>

#include "editor/capi/tvu_game.h"
#include "editor/capi/tvu_global.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/host_json.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/project_identity.h"

namespace tavlo_host {
namespace {

using Entry = HostHome::Entry;

// A null entry, a missing key and a value of another type all give none, so a failed lookup can be
// passed straight in. An empty string still counts as a value.
std::optional<std::string> stringOf(const Entry* entry, std::string_view key) {
  if (entry == nullptr) return std::nullopt;
  const Entry* value = entry->get(key);
  if (value == nullptr || value->type != tvu::JsonType::String) return std::nullopt;
  return value->text;
}

// The manifest a route's ids are looked up in: a sample game has one of its own.
std::string manifestOf(std::uint32_t route, const std::string& id) {
  if (route == HostHome::kSnippetRoute) return "Snippets";
  if (route == HostHome::kStarterRoute) return "Starters";
  // For a sample game the id serves twice: it names the manifest and is then the id entryOf looks
  // for inside it.
  return id;
}

std::optional<Entry> entryOf(const std::string& manifest, const std::string& id) {
  for (Entry& entry : HostResources::manifest(manifest)) {
    // An entry without a text id gives an empty optional, which equals no string, so it is passed
    // over. With duplicate ids the first entry wins.
    if (stringOf(&entry, "id") == id) return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Bytes> HostHome::source(std::uint32_t route, const std::string& id) {
  // With the id "x", a snippet is read from "Snippets/x.tavlo" and the other routes from
  // "x.tavlo".
  return HostResources::data(route == kSnippetRoute ? "Snippets/" + id + ".tavlo" : id + ".tavlo");
}

std::optional<std::string> HostHome::title(std::uint32_t route, const std::string& id) {
  const std::optional<Entry> entry = entryOf(manifestOf(route, id), id);
  return entry.has_value() ? stringOf(&*entry, "title") : std::nullopt;
}

// A name in the setup wins. A setup that does not parse, is no object or has a missing or empty
// name is no error: the route then decides, and outside starters an entry without a title falls
// back to the id.
std::string HostHome::name(std::uint32_t route, const std::string& id, const std::optional<std::string>& setup) {
  if (setup.has_value()) {
    Entry parsed;
    if (tvu::sound::parseJson(setup->data(), setup->size(), parsed) && parsed.type == tvu::JsonType::Object) {
      const std::optional<std::string> named = stringOf(&parsed, "name");
      if (named.has_value() && !named->empty()) return *named;
    }
  }
  if (route == kStarterRoute) return tvu_words("My Game");
  return title(route, id).value_or(id);
}

// Only an unknown route gives none. A known route whose entry is not found still gets a record,
// built from the kind and the id alone.
std::optional<std::string> HostHome::origin(std::uint32_t route, const std::string& id) {
  const char* kind = route == kStarterRoute ? "starter"
                     : route == kGameRoute  ? "sample"
                     : route == kSnippetRoute ? "snippet"
                                              : nullptr;
  if (kind == nullptr) return std::nullopt;
  const std::optional<Entry> entry = entryOf(manifestOf(route, id), id);
  return originRecord(kind, id, entry.has_value() ? &*entry : nullptr);
}

std::optional<std::string> HostHome::originRecord(const char* kind, const std::string& id, const Entry* entry) {
  // Written with its keys in sorted order, as the record has always been.
  HostJsonWriter writer;
  // Without an entry, kind "sample" and id "x" give {"id":"x","kind":"sample","title":"x"}. A new
  // member has to be written at its sorted place, since the writer keeps the order of the calls.
  writer.beginObject().key("id").text(id).key("kind").text(kind);
  std::optional<std::string> licence = stringOf(entry, "license");
  // Either spelling is taken from the manifest, "license" first, but the record has only
  // "licence".
  if (!licence.has_value()) licence = stringOf(entry, "licence");
  if (licence.has_value()) writer.key("licence").text(*licence);
  writer.key("title").text(stringOf(entry, "title").value_or(id));
  if (auto version = stringOf(entry, "version")) writer.key("version").text(*version);
  writer.endObject();
  return writer.json();
}

// The time is in UTC, as the closing Z says: 0 gives "1970-01-01T00:00:00Z". A time whose year
// does not fit the calendar fields gives an empty text.
std::string HostHome::creationTime(std::int64_t secondsSince1970) {
  const std::time_t when = static_cast<std::time_t>(secondsSince1970);
  std::tm parts{};
  if (gmtime_r(&when, &parts) == nullptr) return {};
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text, length);
}

std::optional<HostHome::NewProject> HostHome::newProject(const Bytes& from, const std::optional<std::string>& setup,
                                                         const std::optional<std::string>& origin) {
  const std::unique_ptr<HostGame> game = HostGame::fromProject(from);
  if (game == nullptr) return std::nullopt;
  // The id is made once, given to the core and then returned beside the archive, so the caller
  // holds the same id the project was started with.
  std::string id = newProjectId();
  const std::string created = creationTime(static_cast<std::int64_t>(std::time(nullptr)));
  if (tvu_game_start_project(game->game(), setup ? setup->c_str() : nullptr, id.c_str(), created.c_str(),
                             origin ? origin->c_str() : nullptr) == 0) {
    return std::nullopt;
  }
  std::uint32_t length = 0;
  const std::uint8_t* archive = tvu_game_archive(game->game(), &length);
  if (archive == nullptr) return std::nullopt;
  // The bytes are copied here, while the game still exists; it is destroyed on return, so the
  // core's pointer must not leave this function.
  return NewProject{Bytes(archive, archive + length), std::move(id)};
}

}  // namespace tavlo_host
