// The reading tools of the project and its files: read_project, read_file,
// check, interface, read_storage, and save through the host's hook.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/base/arena.h"
#include "editor/project/game_session.h"
#include "editor/settings/project_settings_doc.h"
#include "script/bridge/mechanics.h"
#include "script/front/interface_json.h"
#include "script/front/module_interface.h"
#include "script/front/parser.h"
#include "script/values/utf8_form.h"

namespace tvu::mcp {
namespace {

constexpr uint64_t kSettingsArenaBlock = 16 * 1024;
constexpr uint64_t kStorageArenaBlock = 64 * 1024;
// A module is parsed for its interface with these.
constexpr uint32_t kSymbolCapacity = 16384;
constexpr size_t kScriptArenaBytes = 256 * 1024;
constexpr std::string_view kListsThem = "read_project lists them";

// A missing file reads as empty text, so callers go on to the parser without a case of their own.
// The view points into the session's bytes and must not be used after that file changes.
std::string_view fileText(game::Session& work, std::string_view name) {
  const std::vector<uint8_t>* bytes = work.file(name);
  return bytes ? textOf(*bytes) : std::string_view();
}

// One number of a "first-last" range, held inside int: the text may say
// anything, and a number past int's range reads as its end.
bool readLine(const char*& at, int& out) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(at, &end, 10);
  // Without digits, neither at nor out is changed, so the caller's default stands.
  if (end == at) return false;
  // Where long is wider than int, "99999999999" would lose its upper bits in a plain cast; here it
  // becomes INT_MAX.
  out = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
  at = end;
  return true;
}

// Shown as text: the kinds people edit as text, when the bytes are UTF-8.
bool showsText(std::string_view name, std::string_view kind) {
  // The kind covers most text files. The endings add those whose kind says nothing about text: a
  // font's JSON shares its kind with the font's picture, and other .json and .txt files are of
  // kind "other".
  return kind == "script" || kind == "page" || kind == "settings" || kind == "tilemap" || kind == "sprite_meta" ||
         name.ends_with(".font.json") || name.ends_with(".json") || name.ends_with(".txt");
}

// Lines count from 1, both ends of the range are included, and a last below 1 means up to the end
// of the text. The number is put in front for display and is no part of the file.
std::string numberedLines(std::string_view text, int first, int last) {
  std::string out;
  int64_t n = 1;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (n >= first && (last < 1 || n <= last)) {
      char number[24];
      // The number is right-aligned in five columns and simply grows wider beyond 99999. The
      // largest 64-bit number has 19 digits, which with the bar, the space and the closing NUL
      // makes 22 bytes, so 24 are enough.
      std::snprintf(number, sizeof number, "%5lld| ", static_cast<long long>(n));
      out += number;
      out += line;
      out += '\n';
    }
    // The test comes after the line is written, so text behind the last newline counts as a line
    // even when empty: "a\nb\n" gives three numbered lines, and an empty file gives one.
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++n;
  }
  return out;
}

}  // namespace

// The settings text is read twice: as raw JSON for the scene size, the project's id and the entry
// script as the file states them, then through the settings document for the values that
// settingJson shows.
std::string Server::readProject(game::Session& work) {
  std::string answer = "{";
  addText(answer, "name", title);
  const std::string_view settingsText = fileText(work, game::kSettingsFile);
  Arena arena;
  arena.init(kSettingsArenaBlock);
  const JsonValue* root = jsonParse(settingsText.data(), static_cast<uint32_t>(settingsText.size()), &arena);
  // When the settings are missing or don't parse to an object, sceneSize, projectID and entry are
  // left out of the answer. The default "main.py" is therefore given only for settings that parsed
  // but name no script.
  if (root && root->type == JsonType::Object) {
    if (const JsonValue* size = root->get("sceneSize")) {
      std::string scene = "{";
      addNumber(scene, "width", size->num("width", 0));
      addNumber(scene, "height", size->num("height", 0));
      addRaw(answer, "sceneSize", closeObject(scene));
    }
    // The id under "meta" wins over one at the top level. Likewise, "entryScript" wins over
    // "mainScript" below.
    const char* projectId = textArg(root->get("meta"), "projectID");
    if (!projectId) projectId = textArg(root, "projectID");
    if (projectId) addText(answer, "projectID", projectId);
    const char* entry = textArg(root, "entryScript");
    if (!entry) entry = textArg(root, "mainScript");
    addText(answer, "entry", entry ? entry : "main.py");
  }
  // Strings of the parsed tree may lie in the arena, so everything taken from root has to be in
  // answer before this.
  arena.destroy();

  settings::ProjectSettingsDoc document;
  document.load(settingsText.data(), settingsText.size());
  std::string shown = "{";
  // These must be keys settingJson knows, because it answers others with an empty text that would
  // break the JSON object.
  for (const char* key : {"title", "creator", "scene_size", "palette", "entry", "render"}) {
    addRaw(shown, key, settingJson(document, key));
  }
  std::string effects = "{";
  for (uint32_t i = 0; i < settings::kEffectCount; ++i) {
    addRaw(effects, settings::effectKey(i), settingJson(document, settings::effectKey(i)));
  }
  addRaw(shown, "effects", closeObject(effects));
  addRaw(answer, "settings", closeObject(shown));

  std::vector<std::string> listed;
  for (const std::string& name : work.fileNames()) {
    // Files in folders and names with a leading dot are not listed, in line with readFile, which
    // refuses them.
    if (!plainName(name)) continue;
    const std::vector<uint8_t>* bytes = work.file(name);
    std::string item = "{";
    addText(item, "file", name);
    addText(item, "kind", kindOf(name));
    addNumber(item, "bytes", bytes ? double(bytes->size()) : 0);
    addText(item, "version", bytes ? versionOf(textOf(*bytes)) : std::string());
    listed.push_back(closeObject(item));
  }
  addRaw(answer, "files", arrayJson(listed));
  addRaw(answer, "mechanics", arrayJson(stringsJson(tavlo_script::mechanic_modules(
                                  tavlo_script::read_project_mechanics(settingsText, nullptr)))));
  return closeObject(answer);
}

std::string Server::readFile(game::Session& work, const JsonValue* arguments, bool& error) {
  // Taken whole, so that a name cut short at an escaped NUL reads no other file.
  const std::string file(textValue(arguments, "file").value_or(std::string_view()));
  // The name is tested before the session is asked, so a path or a dot name gets the same answer
  // as a file that doesn't exist.
  const std::vector<uint8_t>* bytes = plainName(file) ? work.file(file) : nullptr;
  if (!bytes) return refused(error, "no such file: " + file, kListsThem);
  const std::string_view text = textOf(*bytes);
  remember(text);
  const std::string_view kind = kindOf(file);
  std::string answer = "{";
  addText(answer, "file", file);
  addText(answer, "kind", kind);
  // Version and size describe the whole file, even when only a range of its lines is returned.
  addText(answer, "version", versionOf(text));
  addNumber(answer, "bytes", double(bytes->size()));
  // Bytes that are no UTF-8 would come back as U+FFFD, and an edit made on
  // that text would destroy them: such a file answers as a binary one.
  if (!showsText(file, kind) || !tavlo_script::is_well_formed_utf8(text)) return closeObject(answer);
  int first = 1;
  int last = 0;
  const char* lines = textArg(arguments, "lines");
  if (lines && lines[0] != '\0' && readLine(lines, first) && lines[0] == '-') {
    ++lines;
    readLine(lines, last);
  }
  addText(answer, "text", numberedLines(text, first, last));
  // The check runs on the full text whatever range was asked for, so its diagnostics can name
  // lines outside the text shown.
  if (kind == "script") addRaw(answer, "check", diagnosticsJson(file, checkScript(work, file, text), nullptr));
  return closeObject(answer);
}

std::string Server::check(game::Session& work, const JsonValue* arguments, bool& error) {
  std::vector<std::string> names;
  // A given list is used as it stands, leaving out items that aren't strings; an empty one checks
  // nothing and answers with zero counts. Only without a list are all top-level scripts checked.
  if (const JsonValue* listed = arrayArg(arguments, "files")) {
    for (const JsonValue* item = listed->first; item; item = item->next) {
      if (item->type == JsonType::String) names.emplace_back(item->text, item->length);
    }
  } else {
    for (const std::string& name : work.fileNames()) {
      if (plainName(name) && name.ends_with(".py")) names.push_back(name);
    }
  }
  int64_t errors = 0;
  int64_t warnings = 0;
  std::string kept;
  for (const std::string& name : names) {
    const std::vector<uint8_t>* bytes = name.ends_with(".py") ? work.file(name) : nullptr;
    // One wrong name refuses the whole call, and the findings collected for earlier files are
    // dropped with it.
    if (!bytes) return refused(error, "not a script of the project: " + name, kListsThem);
    const std::vector<code::Diagnostic> found = checkScript(work, name, textOf(*bytes));
    int64_t fileErrors = 0;
    const std::string array = diagnosticsJson(name, found, &fileErrors);
    errors += fileErrors;
    // A diagnostic is either an error or a warning, so the rest are warnings: 5 found with 2
    // errors adds 3.
    warnings += static_cast<int64_t>(found.size()) - fileErrors;
    // Takes the brackets off this file's array so that the items of several files can be joined
    // into one. A file without findings gives "[]", which leaves nothing and is skipped, or a
    // stray comma would follow.
    const std::string_view inner = std::string_view(array).substr(1, array.size() - 2);
    if (inner.empty()) continue;
    if (!kept.empty()) kept += ',';
    kept += inner;
  }
  std::string answer = "{";
  addNumber(answer, "errors", double(errors));
  addNumber(answer, "warnings", double(warnings));
  addRaw(answer, "diagnostics", "[" + kept + "]");
  return closeObject(answer);
}

std::string Server::moduleInterface(game::Session& work, const JsonValue* arguments, bool& error) {
  const std::string module(textValue(arguments, "module").value_or(std::string_view()));
  const std::vector<uint8_t>* bytes = work.file(module + ".py");
  if (!bytes) {
    return refused(error, "no such module: " + module, "a script's name without .py, as read_project lists it");
  }
  const std::string_view source = textOf(*bytes);
  // The symbol table and the arena are filled by the parse and used again when the interface is
  // extracted, so both must live until the return.
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kScriptArenaBytes, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  bool broken = parsed.module == nullptr;
  // A tree can exist despite errors, so the diagnostics are searched as well. Warnings alone don't
  // stop the interface from being given.
  for (const tavlo_script::Diagnostic& d : parsed.diagnostics) {
    if (tavlo_script::severity(d.code) == tavlo_script::Severity::error) broken = true;
  }
  if (broken) return refused(error, "the module doesn't parse", "check it first");
  return tavlo_script::interface_json(tavlo_script::extract_interface(parsed.module, source, symbols));
}

// Each stored entry wraps its value in a member "v", which is taken off here: {"score":{"v":12}}
// is answered as {"score":12}. A missing or unreadable storage file gives an empty object, not a
// refusal.
std::string Server::readStorage(game::Session& work) {
  const std::string_view text = fileText(work, game::kStorageFile);
  Arena arena;
  arena.init(kStorageArenaBlock);
  const JsonValue* root = jsonParse(text.data(), static_cast<uint32_t>(text.size()), &arena);
  std::string storage = "{";
  if (root && root->type == JsonType::Object) {
    for (const JsonValue* member = root->first; member; member = member->next) {
      const JsonValue* value = member->get("v");
      // An entry without "v" is left out altogether, unlike one whose value is of another type,
      // which is shown as null below.
      if (!value) continue;
      if (value->type == JsonType::Boolean) {
        addFlag(storage, member->name, value->boolean != 0);
      } else if (value->type == JsonType::Number) {
        addNumber(storage, member->name, value->number);
      } else if (value->type == JsonType::String) {
        addText(storage, member->name, std::string_view(value->text, value->length));
      } else {
        // Lists, objects and null itself all appear as null, so the client still sees that the
        // name is stored.
        addRaw(storage, member->name, "null");
      }
    }
  }
  // Names and texts are read out of the parsed tree up to here, so the arena may go only after the
  // loop.
  arena.destroy();
  std::string answer = "{";
  addRaw(answer, "storage", closeObject(storage));
  return closeObject(answer);
}

std::string Server::save(bool& error) {
  std::string why;
  // A host that set no hook and a hook that returns false both end in the refusal. The hook's own
  // reason is used when it gave one, else "not saved".
  if (saveHook && saveHook(&why)) return R"({"saved":true})";
  return refused(error, why.empty() ? std::string("not saved") : why, "");
}

}  // namespace tvu::mcp
