// The tool catalogue's rows. The descriptions are written for the assistant
// model, which plans its work from them: each says what the tool gives, shows a
// call and, where a tool is easy to misuse, names the usual mistake.
#include "editor/assistant/tool_catalogue.h"

#include "editor/assistant/json_text.h"

namespace tvu::mcp {
namespace {

using enum ToolFamily;

// Holds the fixed table of tools offered to the client, and the functions that list it, look a
// tool up and finish its description. Each row gives the tool's name, its description, the JSON
// schema of its arguments and its family. Texts are raw strings with the delimiter `tool`, so
// quotes stand unescaped and only the closing delimiter must not occur inside. The rows for search
// and snippet carry marks that depend on the snippets at hand; toolDescription replaces them in a
// copy, and the table itself never changes.
constexpr Tool kTools[] = {
    {"read_project",
     R"tool(The open project: its name (its file's), scene size, entry script, every setting set_project_setting changes (`settings`: title, creator, scene_size, palette, entry, render, effects), every file by kind with its version, the mechanics it lists. Call it first. Example: read_project {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Files},
    {"read_file",
     R"tool(A file's text with line numbers, and its version (pass it to write_file and edit_file); a script also gets its check. Example: read_file {"file":"main.py"} or {"file":"main.py","lines":"20-48"}. Binary files (sprites, sounds) give their size and version only.)tool",
     R"tool({"type":"object","properties":{"file":{"type":"string"},"lines":{"type":"string"}},"required":["file"],"additionalProperties":false})tool",
     Files},
    {"write_file",
     R"tool(Replaces a text file's content (a new script needs no version). A script is checked first: when it doesn't check, nothing changes and the errors say the line and the fix. Example: write_file {"file":"enemy.py","text":"..."}. Usual mistake: a stale version (read the file again).)tool",
     R"tool({"type":"object","properties":{"file":{"type":"string"},"text":{"type":"string"},"version":{"type":"string"}},"required":["file","text"],"additionalProperties":false})tool",
     Files},
    {"edit_file",
     R"tool(Edits a text file in place: each {old, new} replaces one exact, unique occurrence of old; every edit applies or none does, and a script is checked first. Example: edit_file {"file":"main.py","version":"…","edits":[{"old":"SPEED = 2","new":"SPEED = 3"}]}. Usual mistake: old not unique (give more context).)tool",
     R"tool({"type":"object","properties":{"file":{"type":"string"},"version":{"type":"string"},"edits":{"type":"array","items":{"type":"object","properties":{"old":{"type":"string"},"new":{"type":"string"}},"required":["old","new"],"additionalProperties":false}}},"required":["file","version","edits"],"additionalProperties":false})tool",
     Files},
    {"check",
     R"tool(Checks the project's scripts (or the ones named) as the code pane does: errors and warnings with line, column and the sentence. Example: check {} or check {"files":["main.py"]}.)tool",
     R"tool({"type":"object","properties":{"files":{"type":"array","items":{"type":"string"}}},"additionalProperties":false})tool",
     Files},
    {"interface",
     R"tool(A module's interface: its docstring, functions with signatures and docs, the components it declares, its tune() settings, storage keys and the engine names it uses (a mechanic's manifest block). Example: interface {"module":"platformer"}.)tool",
     R"tool({"type":"object","properties":{"module":{"type":"string"}},"required":["module"],"additionalProperties":false})tool",
     Files},
    {"create_file",
     R"tool(Makes a new file as the New Asset sheet does: kind script, page, sprite (an image), tilemap, sound_bank or font, with its starting content (an image: width, height, background transparent/black/white; a tilemap: tileset, cell, rows, columns; a sprite, tilemap or font also gets its <name>.meta.json, as the app keeps). Example: create_file {"kind":"sprite","name":"coin","width":16,"height":16}. Usual mistake: a name the project has (any case).)tool",
     R"tool({"type":"object","properties":{"kind":{"type":"string","enum":["script","page","sprite","tilemap","sound_bank","font"]},"name":{"type":"string"},"width":{"type":"integer"},"height":{"type":"integer"},"background":{"type":"string"},"tileset":{"type":"string"},"cell":{"type":"integer"},"rows":{"type":"integer"},"columns":{"type":"integer"}},"required":["kind","name"],"additionalProperties":false})tool",
     NewFiles},
    {"set_project_setting",
     R"tool(Sets one of Project Settings' rows as the person would: title, creator, scene_size ([w, h]), palette, entry (the script the game starts in), render (true/false), or an effect: bloom, scanlines, curvature, vignette, aberration ({"on":true,"amount":0.4}). Example: set_project_setting {"key":"scene_size","value":[320,180]}.)tool",
     R"tool({"type":"object","properties":{"key":{"type":"string"},"value":{}},"required":["key","value"],"additionalProperties":false})tool",
     NewFiles},
    {"read_storage",
     R"tool(The game's saved storage keys and values (storage.json, what storage.save wrote in earlier runs). Example: read_storage {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Files},
    {"set_mechanic_setting",
     R"tool(Sets a mechanic's tune() setting (the number or switch on its `NAME: tune(...) = value` line), checked against its limits, as Project Settings > Mechanics' slider does. Example: set_mechanic_setting {"id":"platformer","name":"JUMP","value":12}. read_project lists the mechanics; interface lists a module's settings.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"},"name":{"type":"string"},"value":{}},"required":["id","name","value"],"additionalProperties":false})tool",
     Mechanics},
    {"list_packs",
     R"tool(The asset packs Tavlo has: id, title, author, licence, the credit a game must show (when it must), what it holds, whether the project links it. Example: list_packs {"query":"platformer"}.)tool",
     R"tool({"type":"object","properties":{"query":{"type":"string"}},"additionalProperties":false})tool",
     Packs},
    {"read_pack",
     R"tool(A pack's files (name, kind, size, an image's width and height) and its credit. Code names a linked pack's file as "<alias or id>/<name without extension>" ("pixel_platformer/tiles"). Example: read_pack {"id":"pixel_platformer"}.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})tool",
     Packs},
    {"add_pack",
     R"tool(Links a pack to the project, as Files > Asset Packs > Add: its files appear under its folder for code to use; nothing is copied. Example: add_pack {"id":"pixel_platformer"}.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})tool",
     Packs},
    {"copy_from_pack",
     R"tool(Copies one of a pack's files into the project (to edit it), with its record in .credits.json so the game credits its author. Example: copy_from_pack {"pack":"pixel_platformer","file":"tiles.png","name":"tiles.png"}.)tool",
     R"tool({"type":"object","properties":{"pack":{"type":"string"},"file":{"type":"string"},"name":{"type":"string"}},"required":["pack","file"],"additionalProperties":false})tool",
     Packs},
    {"read_credits",
     R"tool(Who the game must credit: each linked pack, and each file copied from one (its author, licence, credit, and whether it was changed since). Example: read_credits {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Packs},
    {"list_changes",
     R"tool(Your changes to the project this session, in entries (a stretch of calls with less than two minutes between them is one): number, the files, lines added and removed, whether one was reverted. Example: list_changes {}.)tool",
     R"tool({"type":"object","properties":{"since":{"type":"integer"}},"additionalProperties":false})tool",
     Files},
    {"revert_change",
     R"tool(Takes one of your entries back, as a new entry. Only when the person asks you to in this conversation. `files`: only those files of the entry, each as it was before it (the rest stays); without it, every file of the entry not taken back yet. Refused when a file it would take back changed since (read and edit it instead). Example: revert_change {"change":2, "files":["gem.png"]}.)tool",
     R"tool({"type":"object","properties":{"change":{"type":"integer"},"files":{"type":"array","items":{"type":"string"}}},"required":["change"],"additionalProperties":false})tool",
     Files},
    {"run",
     R"tool(Runs the game headless in its own session (the person's game is untouched), on the real engine, for `frames` frames (1-1800; default: past the inputs' last frame, at least 60), with `inputs` scripted as the headless runner reads them (sticky: [{"frame":5,"keys":{"right":true}},{"frame":25,"keys":{"right":false}},{"frame":30,"mouse":{"x":200,"y":120,"left":true}}], script frames from 1). Gives the console by frame, the error if one stopped it (sentence, file, line, frame, call chain), the world at each frame in `world_at` as the Inspector shows it (entities, their components and fields; `entities` keeps only those named, by name or "index:generation" id), and a picture of each frame in `capture` (as the Preview draws it, at `scale` pixels a game pixel; a frame past the end gives the last). The run is kept: read_world, capture_frame and world_history with source "run" travel in its last 300 frames, and compare sets it beside the run before. Look at what you changed: after any change people see (a sprite, a position, a colour, text, the camera, an effect), capture a frame where it shows and check the picture before you say it works. Example: run {"frames":120,"world_at":[60,120],"entities":["enemy"],"capture":[30,120]}. Usual mistakes: reading a component's field that isn't set yet at frame 1; saying a visual change works without capturing a frame.)tool",
     R"tool({"type":"object","properties":{"frames":{"type":"integer","minimum":1,"maximum":1800},"inputs":{"type":"array","items":{"type":"object"}},"world_at":{"type":"array","items":{"type":"integer"}},"entities":{"type":"array","items":{"type":"string"}},"capture":{"type":"array","items":{"type":"integer"},"maxItems":6},"scale":{"type":"integer","minimum":1,"maximum":4}},"additionalProperties":false})tool",
     Run},
    {"game_state",
     R"tool(Where the time-travel debugger stands: the person's game (stopped, running, paused, error; the live frame; the frames kept, the last 300; the frame the person is looking at, and whether they rewound; the entity they picked) and your headless runs (the last and the one before, with their frames kept). Reading never moves the person's game. Example: game_state {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Debugger},
    {"read_world",
     R"tool(The time-travel debugger: the world at a kept frame, as the Inspector shows it (entities, their components and fields), and with `image` its picture. `source`: "game" (the person's game in Tavlo, by default when it has run), "run" (your last headless run) or "previous_run" (the one before it). `frame` goes to a frame; `step` moves from the frame you read last (-1 back one frame, 10 forward ten); neither: the frame the person sees (a run's last). Your frame is yours: the person's view, pause and scrubbing never move. `entities` keeps those named (a name or an "index:generation" id), `components` those with every component named, `limit` at most so many (default 50). Example: read_world {"source":"run","frame":40,"entities":["hero"],"image":true}, then read_world {"source":"run","step":-1}. Usual mistake: a frame no longer kept (the answer says which are).)tool",
     R"tool({"type":"object","properties":{"source":{"type":"string","enum":["game","run","previous_run"]},"frame":{"type":"integer","minimum":0},"step":{"type":"integer"},"entities":{"type":"array","items":{"type":"string"}},"components":{"type":"array","items":{"type":"string"}},"limit":{"type":"integer","minimum":1,"maximum":200},"image":{"type":"boolean"},"scale":{"type":"integer","minimum":1,"maximum":4}},"additionalProperties":false})tool",
     Debugger},
    {"capture_frame",
     R"tool(A picture of a frame, as the Preview draws it (the render effects, the camera flash): by default the frame the person sees in Tavlo now (a running game's current one); `source`, `frame` and `step` as read_world's. Look after every change people see. Example: capture_frame {} or capture_frame {"source":"run","frame":90,"scale":2}.)tool",
     R"tool({"type":"object","properties":{"source":{"type":"string","enum":["game","run","previous_run"]},"frame":{"type":"integer","minimum":0},"step":{"type":"integer"},"scale":{"type":"integer","minimum":1,"maximum":4}},"additionalProperties":false})tool",
     Debugger},
    {"world_history",
     R"tool(One entity's field at every kept frame (or `from`-`to`), runs of the same value folded: when the hero's y stopped falling, the frame a counter went wrong. `entity` a name or an "index:generation" id; `field` as read_world names it, its component first ("Entity.x", "Body.pos", "health.value"). `source` as read_world's. Example: world_history {"source":"run","entity":"hero","field":"Entity.y"}.)tool",
     R"tool({"type":"object","properties":{"entity":{"type":"string"},"field":{"type":"string"},"source":{"type":"string","enum":["game","run","previous_run"]},"from":{"type":"integer"},"to":{"type":"integer"}},"additionalProperties":false})tool",
     Debugger},
    {"compare",
     R"tool(Sets two kept frames side by side: by default the same frame of your run before a change ("previous_run") and after it ("run"), so you see what the change did and that it holds when you travel back to it. Gives the entities only in one, each field that differs (a and b), how many pixels differ and where, and with `image` both pictures. `a` and `b` are {source, frame}. Runs are deterministic: the same inputs give the same frames, so a difference is your change's. Example: run, edit, run again with the same inputs, then compare {"frame":60}; or compare {"a":{"source":"game","frame":200},"b":{"source":"run","frame":200}}.)tool",
     R"tool({"type":"object","properties":{"frame":{"type":"integer","minimum":0},"a":{"type":"object","properties":{"source":{"type":"string"},"frame":{"type":"integer"}},"additionalProperties":false},"b":{"type":"object","properties":{"source":{"type":"string"},"frame":{"type":"integer"}},"additionalProperties":false},"entities":{"type":"array","items":{"type":"string"}},"image":{"type":"boolean"},"scale":{"type":"integer","minimum":1,"maximum":4}},"additionalProperties":false})tool",
     Debugger},
    {"read_entity",
     R"tool(One entity in full at a kept frame, as the Inspector shows it (its components and every field), and what changed since the frame before: each field that moved (was, now), or that it appeared at this frame. `entity` a name or an "index:generation" id; `source`, `frame` and `step` as read_world's (by default the frame the person sees). Example: read_entity {"entity":"hero"} or read_entity {"source":"run","entity":"hero","frame":40}. Usual mistake: an entity not alive at that frame (read_world lists those that are).)tool",
     R"tool({"type":"object","properties":{"entity":{"type":"string"},"source":{"type":"string","enum":["game","run","previous_run"]},"frame":{"type":"integer","minimum":0},"step":{"type":"integer"}},"required":["entity"],"additionalProperties":false})tool",
     Debugger},
    {"read_console",
     R"tool(The console of a run, as Tavlo's Console shows it: each line with its kind (print, warning, problem), frame and where it came from, repeats folded (repeat, last_frame), a problem's call chain, and the error that stopped the run. `source`: "game" (the person's runs in Tavlo, by default when it has run), "run" or "previous_run" (your headless runs). `run`: the person's run by its number (default the last; `runs` says which are kept). `since_frame` keeps the lines from that frame on; `level` "warning" keeps warnings and problems, "problem" problems only. Example: read_console {} or read_console {"level":"problem"}.)tool",
     R"tool({"type":"object","properties":{"source":{"type":"string","enum":["game","run","previous_run"]},"run":{"type":"integer","minimum":1},"since_frame":{"type":"integer","minimum":0},"level":{"type":"string","enum":["print","warning","problem"]}},"additionalProperties":false})tool",
     Debugger},
    {"list_mechanics",
     R"tool(The mechanics Tavlo ships (ready-made game parts: platformer movement, health, score, screens...): id, title, version, what it does, its category, whether the project has it. `query` keeps those whose words match. Example: list_mechanics {"query":"jump"}.)tool",
     R"tool({"type":"object","properties":{"query":{"type":"string"}},"additionalProperties":false})tool",
     Mechanics},
    {"read_mechanic",
     R"tool(A mechanic's interface (its functions with signatures and docs, its components, its settings), what it needs, and the lines that wire it into a game (`wire`, `example`); never its source. Its `hooks` are what the engine calls by itself: update "early" runs before main.py's update() each frame, "late" after it; `pauses`: skipped while the game's gate (Screens' playing()) says no. Example: read_mechanic {"id":"platformer"}.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})tool",
     Mechanics},
    {"add_mechanic",
     R"tool(Adds a mechanic to the project as the person's Add to Project does: its files, its entry in the project's mechanics, the mechanics it needs first; one step the person can undo. Refused with the reason when it can't be (a file of that name, a component with other fields, two gates...). Then write its wiring lines yourself (the result's `wire`). Example: add_mechanic {"id":"health"}.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"}},"required":["id"],"additionalProperties":false})tool",
     Mechanics},
    {"rules",
     R"tool(How Tavlo Script and the engine work, in short: what the language leaves out, the frame's order, entities and components, how files share code, the callbacks the engine calls. Read it before your first edit. Example: rules {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Corpus},
    {"search",
     R"tool(Searches the reference (the engine's API: world, Entity, GridBody, input, draw…), the manual and the<snippet count> snippets (small working examples). Gives each hit's kind, slug or id, title and one line; read one with read_doc or snippet. Example: search {"query":"keyboard pressed"}. Usual mistake: guessing an API name instead of searching for it.)tool",
     R"tool({"type":"object","properties":{"query":{"type":"string"},"kind":{"type":"string","enum":["reference","manual","snippet"]},"subject":{"type":"string"}},"required":["query"],"additionalProperties":false})tool",
     Corpus},
    {"read_doc",
     R"tool(One page of the reference or the manual, by its slug as search gives it, with the snippets that show it. Example: read_doc {"slug":"reference/tavlo/input/keyboard"}.)tool",
     R"tool({"type":"object","properties":{"slug":{"type":"string"}},"required":["slug"],"additionalProperties":false})tool",
     Corpus},
    {"snippet",
     R"tool(One snippet: its source, its explanation, its subject, its assets and the reference pages it shows. Without an id: the list, by subject (`subject` keeps one). Example: <snippet example>.)tool",
     R"tool({"type":"object","properties":{"id":{"type":"string"},"subject":{"type":"string"}},"additionalProperties":false})tool",
     Corpus},
    {"save",
     R"tool(Writes the project to its .tavlo (file mode). A folder project is written as edits land and needs no save. Example: save {}.)tool",
     R"tool({"type":"object","properties":{},"additionalProperties":false})tool",
     Files},
};

// Replaces the first `mark` in `text` with `with`.
void fill(std::string& text, std::string_view mark, std::string_view with) {
  // Looks for the mark as plain text, so it must be spelled in the description exactly as in its
  // constant. A mark that stands twice in one description would keep its second occurrence.
  const size_t at = text.find(mark);
  // Without the mark the text stays as it is, which lets toolDescription run both replacements on
  // any tool, including those that have no mark. Only the mark's own characters go, so the spacing
  // around it is up to the description and to `with`.
  if (at != std::string::npos) text.replace(at, mark.size(), with);
}

}  // namespace

// The span covers a constant array that lasts as long as the program, so it can be kept without
// copying and stays in the order of the rows. The descriptions seen through it still have their
// marks in; text meant for the client has to go through toolDescription. The names of the Debugger
// rows are the ones Server::debugger compares against, so a renamed row needs the same change
// there; otherwise its calls would fall through to compare.
std::span<const Tool> toolCatalogue() { return kTools; }

// Works on a copy of the row's text and fills in what is known only at run time: how many snippets
// there are, and one real id for the example call. Nothing is cached, so each call reflects the
// ids passed to it. An empty list is allowed and still gives a readable sentence and a valid
// example.
std::string toolDescription(const Tool& tool, std::span<const std::string> snippetIds) {
  // A copy of its own, because fill edits in place and the row is constant.
  std::string text(tool.description);
  // The space belongs to the inserted number, since the description has none before the mark.
  // Twelve ids turn "the", mark, " snippets" into "the 12 snippets", and no ids give "the
  // snippets" without a double space.
  fill(text, kSnippetCountMark, snippetIds.empty() ? std::string() : " " + std::to_string(snippetIds.size()));
  // Opened here and closed only when it is put into the text, so the id in between can be left
  // out.
  std::string example = "snippet {";
  // front() may not be called on an empty span. Leaving the argument out is right as well, since
  // the snippet tool needs no id and lists the snippets without one.
  if (!snippetIds.empty()) {
    example += "\"id\":";
    // Written through jsonString and not pasted between quotes, so the example stays valid JSON
    // whatever characters the id has.
    jsonString(example, snippetIds.front());
  }
  // With a first id of "jump" the example reads snippet {"id":"jump"}, and with no ids snippet {}.
  // The order of the ids matters only here: the first one is shown.
  fill(text, kSnippetExampleMark, example + "}");
  return text;
}

// Compares names exactly, upper and lower case included, going through the rows in order; if two
// rows had the same name, the later one could not be reached. The pointer leads into the constant
// table, so it stays valid and the caller must not free it.
const Tool* findTool(std::string_view name) {
  // Taken by reference on purpose: with a copy, the address returned below would be that of a loop
  // variable that is gone after the return.
  for (const Tool& tool : kTools) {
    if (tool.name == name) return &tool;
  }
  // Null is the answer for an unknown name, so the caller has to test the pointer before using the
  // row.
  return nullptr;
}

}  // namespace tvu::mcp
