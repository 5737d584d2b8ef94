// tvu::FindView (view kind 71): the find pane that searches a whole project.
// It matches the text of the project's top-level scripts (through the code
// editor's search) and the names of its visible files, lists matching lines
// grouped by file with the matching names below them, opens the code editor at
// a line when one is activated, and replaces every match in every listed script,
// each file's replacement one undoable edit in that file's code view; Undo in
// the pane takes the last Replace All back.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/code/find.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

namespace code {
class CodeView;
}

struct FindLineResult {
  uint32_t line = 0;  // from 0
  std::string text;   // the line less its leading spaces and tabs
  uint32_t lead = 0;  // blanks removed; 0 for a line of nothing but blanks, kept whole
  std::vector<code::Range> matches;
};

struct FindFileResult {
  std::string name;
  std::vector<FindLineResult> lines;
  uint32_t count = 0;  // matches in the file, those past the line limit included
};

// One script the last Replace All changed: the code view's text before and
// after, and the bytes it stored, by which a later edit shows.
struct ReplacedScript {
  std::string name;
  std::string before;
  std::string after;
  std::vector<uint8_t> stored;
};

// Names listed at most, and line entries made at most in one search.
inline constexpr size_t kFindNamesLimit = 200;
inline constexpr size_t kFindLinesLimit = 2000;

class FindView final : public View {
 public:
  enum Tag : uint32_t {
    kTagQuery = 1,
    kTagReplacement = 2,
    kTagCase = 3,
    kTagWord = 4,
    kTagReplaceAll = 5,
    kTagFile = 6,
    kTagLine = 7,
    kTagName = 8
  };

  struct Goto {
    uint32_t serial = 0;
    uint32_t line = 0;
    uint32_t column = 0;
    std::string module;
  };

  ~FindView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override { return searchKey() != searchedKey; }
  bool activate(const Target& target, uint32_t action) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override { return "Find"; }
  void attachGame(game::Session* game) override;
  game::Session* game() override { return session; }
  // The target "find.query" puts the keyboard in the query field at the next layout.
  void openAt(const char* name, const char* target) override;

  // ---- own operations ----
  uint64_t searchKey() const;
  void search();
  void set(const char* query, const char* replacement, uint32_t flags);
  bool canReplace() const;
  uint32_t replaceAll();
  // Undo in the pane takes back the last Replace All in every script that
  // still holds what it left, and Redo puts back what the undo took; a script
  // edited since keeps the edit.
  bool replaceUndoable() const;
  bool replaceRedoable() const;
  bool undoReplace();
  bool redoReplace();
  uint32_t commandState(const char* command, const char** reason) const override;
  // Searches when the results no longer answer the query, options, files or session.
  void refresh();

  game::Session* session = nullptr;
  std::string query;
  std::string replacement;
  bool matchCase = false;
  bool wholeWord = false;
  int32_t editing = -1;
  bool queryFieldWanted = false;  // the field is asked for once the layout has placed it
  std::vector<FindFileResult> files;
  std::vector<std::string> names;
  std::vector<std::string> collapsed;
  uint32_t total = 0;
  uint64_t searchedKey = 0;
  float headerHeight = 0;
  std::string summary;
  uint32_t summaryLines = 1;
  Goto goTo;
  std::vector<ReplacedScript> lastReplace;
  std::vector<ReplacedScript> undoneReplace;  // what the last undo took back, for Redo

 private:
  code::CodeView* scriptCodeView(const std::string& name) const;
  // Whether any of the scripts still holds the bytes stored for it.
  bool stillAsStored(const std::vector<ReplacedScript>& scripts) const;
  // Takes the replacement back (or puts it again) in each script still as
  // stored; the scripts it stepped, with their new bytes.
  std::vector<ReplacedScript> stepReplace(const std::vector<ReplacedScript>& scripts, bool undo);
  // Stores a script's text with the line breaks its file has.
  void storeScript(const std::string& name, const std::string& text);
  bool isCollapsed(const std::string& name) const;
  void drawHeader(CommandBuffer& commands);
  void drawResults(CommandBuffer& commands);
  void applyField(const char* text, uint32_t length);
};

// The find pane's edit handler: action 0 undoes the last Replace All and 1
// redoes it; with a state pointer, bits 0 and 1 report whether each can.
bool findEdit(View& view, uint32_t action, uint32_t* state);

// What a line row shows of its text in `room` points: the whole text when it
// fits up to the end of the first match, else "…" and the text from six
// characters before that match. `from` receives the byte where the shown text
// starts in the entry's text.
std::string findLineShown(const kit::Painter& p, kit::Type type, const FindLineResult& line, float room,
                          size_t* from);

}  // namespace tvu
