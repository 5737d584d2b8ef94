// The instructions the server gives a client when it connects: how Tavlo's
// games are made and how the tools are meant to be used together.
#include "editor/assistant/server.h"

namespace tvu::mcp {

// Supplies one fixed block of prose that tells a connecting client how games are built and in what
// order to use the tools: read first, write with a version, then check the picture. It takes no
// input and keeps no state. Tools and the `waiting` answer are mentioned by their literal names,
// so renaming one means editing the prose as well.
const char* instructions() {
  // A raw string literal: quotes, backticks and brackets as in world.all(...) need no escaping,
  // and only the closing bracket followed by the delimiter ends it. The literal lasts as long as
  // the program, so callers must not free it.
  return R"text(Tavlo makes games in Tavlo Script: Python without classes, exceptions, generators, `with`, `*args` or `nonlocal`. A game is entities with components (state) and functions over world.all(...) (behaviour). The engine calls main.py's start() and update() each frame, and the mechanics' hooks; another script's functions run only when main.py calls them (import it, then call it from start() or update()), and scripts share state through component names on entities. Never guess the engine's API: `rules` says how it works, `search` finds the reference's pages and the snippets (small working examples), read_doc and snippet read them. Read before you write: read_project first, then read_file. Every script you write is checked first; a refusal says the line and the fix, and nothing changes. Pass the version a read gave you to write_file and edit_file, so you never overwrite the person's newer edit. Look at what you change: after anything people see (a sprite, a position, a colour, text, the camera, an effect), run with `capture` and check the picture before you say it works; capture_frame shows the person's game as they see it. The time-travel debugger is yours to read, never to move: read_world at a frame, `step` back and forward, world_history for one field over the frames, compare for a run before and after your change. Your changes go into the project as you make them; the person sees them and can undo them. When the person has Ask Before Changing the Project on, a write answers `waiting`: it is a proposal, the project unchanged until they accept it in Tavlo; your reads see it, and what you write next joins it. Works best with capable models.)text";
}

}  // namespace tvu::mcp
