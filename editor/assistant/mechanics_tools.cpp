// The mechanics tools: the library's mechanics listed and read (interface,
// needs and wiring, never the source), one added to the project as Add to
// Project adds it, and one of its tune() settings set as the page's slider does.
#include <string>
#include <string_view>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/base/heap_json.h"
#include "editor/home/library/help_fold.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/pack_library.h"
#include "script/bridge/mechanics.h"

namespace tvu::mcp {
namespace {

// The module names of the project's mechanics, from its settings file.
std::vector<std::string> projectModules(game::Session& work) {
  // The file pointer is null when the project has no settings file; the reader then gets empty
  // text. The warnings it collects are dropped here.
  const std::vector<uint8_t>* file = work.file(game::kSettingsFile);
  std::vector<std::string> warnings;
  return tavlo_script::mechanic_modules(
      tavlo_script::read_project_mechanics(file ? textOf(*file) : std::string_view(), &warnings));
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  for (const std::string& entry : list) {
    if (entry == item) return true;
  }
  return false;
}

// A manifest's JSON text inserted as it stands, or {} when it is empty or does
// not read: one malformed manifest must not make the whole answer unreadable.
std::string rawJson(const std::string& text) {
  // Parsed only as a test: the original text is what goes into the answer, with its spacing and
  // member order unchanged.
  sound::Json parsed;
  if (text.empty() || !sound::parseJson(text.data(), text.size(), parsed)) return "{}";
  return text;
}

// The library's mechanic of that id; the last when several share it.
const packs::Mechanic* mechanicById(std::string_view id) {
  // Points into the library's own list, not at a copy, and stays null when no id matches.
  const packs::Mechanic* found = nullptr;
  for (const packs::Mechanic& mechanic : packs::library().mechanics) {
    if (mechanic.id == id) found = &mechanic;
  }
  return found;
}

std::string noMechanic(bool& error, std::string_view id) {
  return refused(error, std::string("no mechanic ").append(id), "list_mechanics lists them");
}

}  // namespace

std::string Server::listMechanics(game::Session& work, const JsonValue* arguments) {
  // The query and the searched text are folded the same way before they are compared. A missing
  // query becomes empty text, which lists every mechanic.
  const std::string query = help::fold(textValue(arguments, "query").value_or(std::string_view()));
  const std::vector<std::string> modules = projectModules(work);
  std::vector<std::string> rows;
  for (const packs::Mechanic& mechanic : packs::library().mechanics) {
    if (!query.empty()) {
      // The four parts are joined into one text and searched for the query as a single run, so a
      // query of two words must occur with those words side by side, not scattered.
      const std::string searched =
          help::fold(mechanic.id + " " + mechanic.title + " " + mechanic.description + " " + mechanic.category);
      if (searched.find(query) == std::string::npos) continue;
    }
    std::string row = "{";
    addText(row, "id", mechanic.id);
    addText(row, "title", mechanic.title);
    addText(row, "version", mechanic.version);
    addText(row, "line", mechanic.description);
    addText(row, "category", mechanic.category);
    addFlag(row, "here", contains(modules, mechanic.id));
    rows.push_back(closeObject(row));
  }
  std::string answer = "{";
  addRaw(answer, "mechanics", arrayJson(rows));
  return closeObject(answer);
}

// Looks the mechanic up by id and copies its manifest into the answer. The script's own text is
// not included, only the names of its files.
std::string Server::readMechanic(game::Session& work, const JsonValue* arguments, bool& error) {
  const std::string_view id = textValue(arguments, "id").value_or(std::string_view());
  const packs::Mechanic* mechanic = mechanicById(id);
  if (!mechanic) return noMechanic(error, id);
  std::string answer = "{";
  addText(answer, "id", mechanic->id);
  addText(answer, "title", mechanic->title);
  addText(answer, "version", mechanic->version);
  addText(answer, "line", mechanic->description);
  addText(answer, "module", mechanic->module);
  addRaw(answer, "files", arrayJson(stringsJson(mechanic->files)));
  addRaw(answer, "needs", arrayJson(stringsJson(mechanic->requiresMechanics)));
  addRaw(answer, "needs_packs", arrayJson(stringsJson(mechanic->requiresPacks)));
  addRaw(answer, "needs_game", arrayJson(stringsJson(mechanic->requiresGame)));
  // These three hold JSON in the manifest, so they go in unquoted after rawJson has tested them;
  // the example below is plain text and is quoted.
  addRaw(answer, "hooks", rawJson(mechanic->hooks));
  addRaw(answer, "interface", rawJson(mechanic->interface));
  addRaw(answer, "wire", rawJson(mechanic->wire));
  addText(answer, "example", mechanic->example);
  addFlag(answer, "here", contains(projectModules(work), mechanic->id));
  return closeObject(answer);
}

// Works in two steps: planAdd decides whether the mechanic can be added and with which file
// operations, then commit applies them. A refusal at either step returns before an answer is
// built.
std::string Server::addMechanic(game::Session& work, const JsonValue* arguments, bool& error) {
  const std::string_view id = textValue(arguments, "id").value_or(std::string_view());
  const packs::Mechanic* mechanic = mechanicById(id);
  if (!mechanic) return noMechanic(error, id);
  // Kept before committing: the library does not change, but the answer
  // should not lean on a pointer across the project's services.
  const std::string wire = rawJson(mechanic->wire);
  const std::string example = mechanic->example;
  mechanics::AddPlan plan = mechanics::planAdd(work, id);
  if (plan.refusal != mechanics::kCanAdd) return refused(error, plan.message, "");
  std::vector<std::string> files;
  // The names must be copied out now, because the commit below moves the operations away.
  // plan.added is not moved and can still be read afterwards.
  for (const FileOp& op : plan.ops) {
    if (op.type == kFileAdd) files.push_back(op.name);
  }
  if (!commit(&work, std::move(plan.ops), 0, false)) {
    return refused(error, "the project changed under it: read_project, then add it again", "");
  }
  std::string answer = "{";
  addRaw(answer, "added", arrayJson(stringsJson(plan.added)));
  addRaw(answer, "files", arrayJson(stringsJson(files)));
  addRaw(answer, "wire", wire);
  addText(answer, "example", example);
  return closeObject(answer);
}

// Changes one value in the text of the mechanic's script: finds the setting's line, cuts out the
// value after its "=", puts the new one in, checks the resulting script and only then commits. For
// "speed: tune(1, 10) = 5  # fast" and the value 7, the line becomes "speed: tune(1, 10) = 7  #
// fast"; the rest of the file stays byte for byte.
std::string Server::setMechanicSetting(game::Session& work, const JsonValue* arguments, bool& error) {
  const std::optional<std::string_view> idArg = textValue(arguments, "id");
  const std::optional<std::string_view> nameArg = textValue(arguments, "name");
  const std::string id(idArg.value_or(std::string_view()));
  const std::string name(nameArg.value_or(std::string_view()));
  // The id becomes a file name just below, so it must first match one of the project's mechanics
  // exactly.
  if (!idArg || !contains(projectModules(work), id)) {
    return refused(error, "not a mechanic of the project: " + id, "read_project lists its mechanics");
  }
  const std::string file = id + ".py";
  const std::vector<uint8_t>* bytes = work.file(file);
  const std::string text = bytes ? std::string(textOf(*bytes)) : std::string();
  // The colon keeps "speed" from matching a line that begins with "speed_max:".
  const std::string prefix = name + ":";

  // The setting's line: the last top-level line that begins with the name and calls tune().
  size_t lineStart = std::string::npos;
  size_t lineEnd = 0;
  // A missing name, or a missing or empty script, skips the search and leaves lineStart at npos,
  // which gives the refusal below.
  if (nameArg && !text.empty()) {
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line(text.data() + start, end - start);
      if (line.starts_with(prefix) && line.find("tune(") != std::string_view::npos) {
        lineStart = start;
        lineEnd = end;
      }
      if (end == text.size()) break;
      start = end + 1;
    }
  }
  if (lineStart == std::string::npos) {
    return refused(error, "no tune() setting named " + name + " in " + file,
                   "interface {\"module\":\"" + id + "\"} lists its settings");
  }
  // A view into text, which therefore has to stay unchanged; the edit is made in a separate copy.
  const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
  const size_t call = line.find("tune(");
  const size_t close = line.find(')', call);
  // The search for "=" begins at the closing bracket, so one inside the call, as in tune(1, 10,
  // step=2), is not taken for the assignment.
  const size_t equals = close == std::string_view::npos ? std::string_view::npos : line.find('=', close);
  if (equals == std::string_view::npos) return refused(error, "that line has no value to set", "");
  size_t first = equals + 1;
  while (first < line.size() && line[first] == ' ') ++first;
  // The value ends at a space, a comment sign or a carriage return, so a trailing comment and a
  // CRLF line end survive. In "speed: tune(1, 10) = 5" the "=" is at 19, first is 21 and last is
  // 22, so one character is replaced.
  size_t last = first;
  while (last < line.size() && line[last] != ' ' && line[last] != '#' && line[last] != '\r') ++last;

  const JsonValue* value = arguments ? arguments->get("value") : nullptr;
  std::string written;
  if (value && value->type == JsonType::Number) {
    // Whole numbers come out without a decimal point: 7.0 is written as 7.
    written = numberText(value->number);
  } else if (value && value->type == JsonType::Boolean) {
    // The script is Python, so the switch words are capitalised, unlike JSON's true and false.
    written = value->boolean ? "True" : "False";
  } else {
    return refused(error, "value: a number, or true/false for a switch", "");
  }
  std::string changed = text;
  // first and last count from the start of the line; adding lineStart turns them into a position
  // in the whole file.
  changed.replace(lineStart + first, last - first, written);

  int64_t errors = 0;
  // Checks the whole changed script before anything is written, so a refused value leaves the
  // project as it was. The diagnostics go back to the client under "check".
  const std::string check = diagnosticsJson(file, checkScript(work, file, changed), &errors);
  if (errors > 0) {
    error = true;
    std::string answer = "{";
    addText(answer, "refused", "that value is outside the setting's tune() limits, or not its kind");
    addRaw(answer, "check", check);
    return closeObject(answer);
  }
  std::string answer = "{";
  addText(answer, "id", id);
  addText(answer, "name", name);
  // Setting the value that is already written is no error: it answers changed false and commits
  // nothing.
  if (changed == text) {
    addFlag(answer, "changed", false);
    return closeObject(answer);
  }
  FileOp op;
  op.type = kFileReplace;
  op.name = file;
  op.bytes.assign(changed.begin(), changed.end());
  // The operation carries the text the edit was worked out from next to the new text.
  op.oldBytes.assign(text.begin(), text.end());
  if (!commit(&work, {std::move(op)}, 0, false)) return refused(error, "the setting couldn't be written", "");
  addText(answer, "value", written);
  addFlag(answer, "changed", true);
  return closeObject(answer);
}

}  // namespace tvu::mcp
