// Entities, worlds, console lines and errors written as JSON for the client.
#include "editor/assistant/game_json.h"

#include <algorithm>

#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/project/console_records.h"
#include "editor/project/game_session.h"
#include "engine/world.h"

namespace tvu::mcp {

// Turns the state of a running game into JSON text. Entities are named by "index:generation";
// aliveIn decides which ones exist, and the lookup by text and the world listing both walk its
// result, so they agree on order and on what counts as live. describeEntity gives flat rows in
// which a row with a group begins a component and the rows after it are its fields, so code that
// reads them must go through them in order. Objects grow as text from "{" and are finished by
// closeObject.
std::string entityId(TvEntityId id) { return std::to_string(id.index) + ":" + std::to_string(id.generation); }

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::vector<TvEntityId> aliveIn(const World& world) {
  std::vector<TvEntityId> alive;
  const size_t end = std::min<size_t>(world.capacity, world.slots.size());
  // Starts at 1, so slot 0 is never listed; the smaller of the two bounds above keeps every index
  // inside slots.
  for (size_t index = 1; index < end; ++index) {
    const TvEntityId id = world.slots[index].self;
    // A slot counts only when the id stored in it points back to that same slot and the world
    // calls that id alive.
    if (id.index == index && game::entityAlive(world, id)) alive.push_back(id);
  }
  return alive;
}

std::string nameOf(const World& world, TvEntityId id) {
  const auto found = world.names.find(id);
  return found != world.names.end() ? found->second : std::string();
}

bool findEntity(const World& world, std::string_view text, TvEntityId& found) {
  for (const TvEntityId id : aliveIn(world)) {
    // Either form may match, and index order decides: an entity at index 3 named "7:2" is found
    // before the one whose id is 7:2. When nothing matches, found keeps the caller's value.
    if (nameOf(world, id) == text || entityId(id) == text) {
      found = id;
      return true;
    }
  }
  return false;
}

std::vector<std::pair<std::string, std::string>> fieldsOf(game::Session& session, const World& world, TvEntityId id,
                                                          std::vector<std::string>* components) {
  std::vector<game::EntityField> rows;
  game::describeEntity(session, world, game::keyOf(id), nullptr, rows, false);
  std::vector<std::pair<std::string, std::string>> fields;
  std::string component;
  for (const game::EntityField& row : rows) {
    // A heading row yields no field; it sets the prefix for the rows after it. Heading "Body"
    // followed by row "x" with value "3" gives ("Body.x", "3"), while the components list gets
    // "body".
    if (!row.group.empty()) {
      component = row.group;
      if (components) components->push_back(lowerCase(component));
      continue;
    }
    if (!component.empty()) fields.emplace_back(component + "." + row.name, row.value);
  }
  return fields;
}

std::string entityJson(const World& world, TvEntityId id, const std::vector<game::EntityField>& rows) {
  std::string out = "{";
  addText(out, "id", entityId(id));
  const std::string name = nameOf(world, id);
  if (!name.empty()) addText(out, "name", name);
  // Field rows before the first heading belong to no component and are left out.
  std::string components = "{";
  std::string current;
  bool open = false;
  std::string heading;
  for (const game::EntityField& row : rows) {
    if (!row.group.empty()) {
      // A component's end shows only when the next heading arrives, so the one before it is
      // written here and the last one after the loop.
      if (open) addRaw(components, heading, closeObject(current));
      heading = row.group;
      current = "{";
      open = true;
      continue;
    }
    if (open) addText(current, row.name, row.value);
  }
  if (open) addRaw(components, heading, closeObject(current));
  addRaw(out, "components", closeObject(components));
  return closeObject(out);
}

std::string worldJson(game::Session& session, const World& world, uint32_t frame, const WorldQuery& query) {
  uint64_t alive = 0;
  uint64_t matched = 0;
  std::vector<std::string> written;
  std::vector<game::EntityField> rows;
  for (const TvEntityId id : aliveIn(world)) {
    ++alive;
    if (!query.entities.empty()) {
      const std::string name = nameOf(world, id);
      // Passing on either id or name is enough. This test comes before describeEntity, so entities
      // filtered out here are never described.
      if (!query.entities.contains(entityId(id)) && (name.empty() || !query.entities.contains(name))) continue;
    }
    game::describeEntity(session, world, game::keyOf(id), nullptr, rows, false);
    if (!query.components.empty()) {
      std::set<std::string, std::less<>> held;
      for (const game::EntityField& row : rows) {
        if (!row.group.empty()) held.insert(lowerCase(row.group));
      }
      // An entity must hold every wanted component, not just one. The held names are lower-cased
      // and the wanted ones are compared as they stand, so the query must already be in lower
      // case.
      if (!std::all_of(query.components.begin(), query.components.end(),
                       [&](const std::string& wanted) { return held.contains(wanted); })) {
        continue;
      }
    }
    ++matched;
    // The limit stops the writing, not the counting. With 120 alive, 30 matching and a limit of
    // 10, the answer says alive 120, matched 30, shown 10.
    if (written.size() < query.limit) written.push_back(entityJson(world, id, rows));
  }
  std::string out = "{";
  addNumber(out, "frame", frame);
  addNumber(out, "alive", double(alive));
  if (!query.entities.empty() || !query.components.empty()) addNumber(out, "matched", double(matched));
  if (written.size() < matched) addNumber(out, "shown", double(written.size()));
  addRaw(out, "entities", arrayJson(written));
  return closeObject(out);
}

std::string consoleLineJson(const game::ConsoleLine& line) {
  std::string out = "{";
  // Any kind other than print or warning is written as "problem".
  addText(out, "kind", line.kind == game::ConsoleLine::kPrint     ? "print"
                       : line.kind == game::ConsoleLine::kWarning ? "warning"
                                                                  : "problem");
  addNumber(out, "frame", line.firstFrame);
  addText(out, "text", line.text);
  if (line.count > 1) {
    addNumber(out, "repeat", line.count);
    addNumber(out, "last_frame", line.lastFrame);
  }
  if (!line.module.empty()) {
    // The line number is written only along with a file, since it means nothing without one.
    addText(out, "file", line.module + ".py");
    addNumber(out, "line", line.line);
  }
  if (!line.detail.empty()) addText(out, "chain", line.detail);
  return closeObject(out);
}

std::string errorJson(const game::GameError& error) {
  std::string out = "{";
  addText(out, "type", error.type);
  addText(out, "message", error.message);
  // Unlike a console line, an error keeps all its members: without a module the file is an empty
  // string instead of being left out.
  addText(out, "file", error.module.empty() ? std::string() : error.module + ".py");
  addText(out, "function", error.function);
  addNumber(out, "line", error.line);
  addNumber(out, "column", error.column);
  addNumber(out, "frame", error.frame);
  addRaw(out, "chain", arrayJson(stringsJson(error.stack)));
  return closeObject(out);
}

}  // namespace tvu::mcp
