// A new project's mechanics: adding a list of them and writing their start and
// update lines into "main.py".
#include "editor/base/heap_json.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/mechanic_text.h"

namespace tvu::mechanics {
namespace {

// Carries the start and update lines of mechanics into the project's "main.py". For each id,
// include adds the mechanic to the session and collects a Wire from its JSON text, and wireMain
// then builds the complete new script from the old one. The script is committed as a single
// replace that holds both the new and the old bytes, and only when the two differ.
constexpr std::string_view kWireHeading = "    # Added by New Project: ";
constexpr std::string_view kIndent = "    ";

std::vector<std::string> textsOf(const sound::Json& wire, std::string_view key) {
  std::vector<std::string> lines;
  const sound::Json* list = wire.get(key);
  if (list == nullptr || list->type != JsonType::Array) return lines;
  for (const sound::Json& e : list->elements) {
    if (e.type == JsonType::String) lines.push_back(e.text);
  }
  return lines;
}

// Counts a carriage return as blank because wireMain splits at the newline alone, so an empty line
// of a CRLF file arrives here as "\r".
bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The same four spaces go before every line, so deeper indentation inside the mechanic's own lines
// is kept relative to the function body.
std::vector<std::string> blockOf(const Wire& wire, const std::vector<std::string>& lines) {
  std::vector<std::string> block{std::string(kWireHeading) + wire.title};
  for (const std::string& l : lines) block.push_back(std::string(kIndent) + l);
  return block;
}

// Answers lines.size() when nothing matches. The head must stand at column zero, so an indented
// method with the same name is passed over.
size_t defLine(const std::vector<std::string>& lines, std::string_view head) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(head)) return i;
  }
  return lines.size();
}

}  // namespace

Wire wireOf(const packs::Mechanic& m) {
  Wire wire;
  wire.title = title(m);
  sound::Json json;
  // Text that does not parse, or is not an object, leaves both lists empty, and wireMain then
  // writes nothing for this mechanic.
  if (sound::parseJson(m.wire.data(), m.wire.size(), json) && json.type == JsonType::Object) {
    wire.start = textsOf(json, "start");
    wire.update = textsOf(json, "update");
  }
  return wire;
}

// Splitting at each newline and joining again gives back the same text: "a\n" becomes "a" and "",
// then "a\n". With nothing to insert the result therefore equals the input, which include tests
// for.
std::string wireMain(std::string_view mainText, const std::vector<Wire>& wires) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = mainText.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(mainText.substr(start));
      break;
    }
    lines.emplace_back(mainText.substr(start, end - start));
    start = end + 1;
  }
  for (const Wire& wire : wires) {
    if (wire.start.empty()) continue;
    const size_t def = defLine(lines, "def start(");
    if (def == lines.size()) continue;
    // Finds the last indented line of the body. With the def at index 3, code at 4 and 5, a blank
    // at 6 and the next def at 7, last ends as 5 and the block goes in at index 6, before the
    // blank line.
    size_t last = def;
    for (size_t i = def + 1; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      // Must come before the column test, or an empty line in the middle of the body would end it.
      if (isBlankLine(l)) continue;
      if (l[0] != ' ' && l[0] != '\t') break;
      last = i;
    }
    const std::vector<std::string> block = blockOf(wire, wire.start);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), block.begin(), block.end());
  }
  // Update blocks go directly under the def line, so the wires are walked backwards: for A and B,
  // B is inserted first and A then lands above it, which keeps the list order.
  for (auto it = wires.rbegin(); it != wires.rend(); ++it) {
    if (it->update.empty()) continue;
    const size_t def = defLine(lines, "def update(");
    if (def == lines.size()) continue;
    const std::vector<std::string> block = blockOf(*it, it->update);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(def + 1), block.begin(), block.end());
  }
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

bool include(game::Session& session, const std::vector<std::string>& ids, std::string* message) {
  std::vector<Wire> wires;
  for (const std::string& id : ids) {
    const packs::Mechanic* m = packs::findMechanic(id);
    if (m == nullptr) {
      if (message != nullptr) *message = planAdd(session, id).message;
      return false;
    }
    // What planning would refuse as already there, read without planning.
    if (projectSettings(session).mechanicIndex(id) != settings::kNoLink) continue;
    if (!add(session, id, message, nullptr)) return false;
    wires.push_back(wireOf(*m));
  }
  const std::vector<uint8_t>* main = session.file(kMainFile);
  if (wires.empty() || main == nullptr) return true;
  const std::string old(main->begin(), main->end());
  const std::string wired = wireMain(old, wires);
  ProjectFiles& files = session.projectFiles();
  files.refresh();
  const ProjectFiles::Entry* entry = files.byName(kMainFile);
  if (wired == old || entry == nullptr) return true;
  FileOp op;
  op.type = kFileReplace;
  op.id = entry->id;
  op.name = std::string(kMainFile);
  op.bytes.assign(wired.begin(), wired.end());
  op.oldBytes.assign(old.begin(), old.end());
  return files.commit({op}, "");
}

}  // namespace tvu::mechanics
