// The guide's watch: one observation of the project session and the game per
// build, and the done conditions it tests ("run", "edit-run", "pause", "set:",
// "value:", "drew:", "open:").
#include <cstdlib>
#include <string>

#include "editor/base/text_hash.h"
#include "editor/home/guide/guide_view.h"
#include "editor/project/game_session.h"
#include "editor/settings/origin.h"
#include "editor/window/project_session.h"
#include "script/front/arena.h"
#include "script/front/parser.h"
#include "script/front/symbol_table.h"
#include "script/front/syntax_tree.h"

namespace tvu {
namespace {

constexpr uint64_t kSymbolCapacity = 16384;
constexpr uint64_t kScriptArenaBytes = 256 * 1024;
constexpr std::string_view kScriptExtension = ".py";
constexpr std::string_view kMainScript = "main.py";
constexpr std::string_view kSet = "set:";
constexpr std::string_view kValue = "value:";
constexpr std::string_view kDrew = "drew:";
constexpr std::string_view kOpen = "open:";
constexpr std::string_view kCount = "count(";
// The automatic cover is written by a run, not by the person.
constexpr std::string_view kCoverFile = "cover.png";

// A comparison split off a condition: NAME, the operator and VALUE.
struct Comparison {
  // Both views point into the condition's text, so a Comparison must not outlive it. An empty `op`
  // means there was no operator.
  std::string_view name;
  std::string_view op;
  double value = 0;
};

// "lives>=3" gives the name "lives", the operator ">=" and the value 3. Text without any of the
// four operator characters is all name.
Comparison split(std::string_view text) {
  Comparison c;
  const size_t at = text.find_first_of("<>=!");
  if (at == std::string_view::npos) {
    c.name = text;
    return c;
  }
  c.name = text.substr(0, at);
  const size_t opLength = at + 1 < text.size() && text[at + 1] == '=' ? 2 : 1;
  c.op = text.substr(at, opLength);
  // strtod needs a terminated string, which a view does not promise, hence the copy. Text that is
  // not a number gives 0.
  const std::string rest(text.substr(at + opLength));
  c.value = std::strtod(rest.c_str(), nullptr);
  return c;
}

bool compare(double x, std::string_view op, double value) {
  if (op == "<") return x < value;
  if (op == "<=") return x <= value;
  if (op == ">") return x > value;
  if (op == ">=") return x >= value;
  if (op == "=" || op == "==") return x == value;
  if (op == "!=") return x != value;
  // Reached for an empty operator or a lone "!", so such a comparison never holds.
  return false;
}

// A missing file and an empty one look the same to the caller.
std::string bytesOf(const std::vector<uint8_t>* bytes) {
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The source text of the value first assigned to `variable` at the top level,
// without blanks; empty when the script does not parse or assigns no such value.
std::string assignedValue(std::string_view script, std::string_view variable) {
  tavlo_script::SymbolTable symbols(kSymbolCapacity);
  tavlo_script::Arena arena(kScriptArenaBytes, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(script, symbols, arena);
  // A single diagnostic is enough to give up, so a script in the middle of an edit yields no
  // value.
  if (parsed.module == nullptr || !parsed.diagnostics.empty()) return {};
  // Only the module's own statements are visited, so an assignment inside a function or a block is
  // not found.
  for (const tavlo_script::Node* statement : parsed.module->body) {
    if (statement == nullptr || statement->kind != tavlo_script::NodeKind::assignment) continue;
    const auto* assign = static_cast<const tavlo_script::AssignNode*>(statement);
    // Chained assignments such as a = b = 1 have two targets and are passed over.
    if (assign->targets.count != 1 || assign->value == nullptr) continue;
    const tavlo_script::Node* target = assign->targets[0];
    if (target == nullptr || target->kind != tavlo_script::NodeKind::name) continue;
    if (symbols.text(static_cast<const tavlo_script::NameNode*>(target)->name) != variable) continue;
    const tavlo_script::SourceSpan span = assign->value->span;
    // The sum is made in 64 bits so that a large offset cannot wrap round and pass the test.
    if (uint64_t{span.offset} + span.length > script.size()) return {};
    std::string text;
    for (const char c : script.substr(span.offset, span.length)) {
      // Dropping blanks makes "5 + 1" and "5+1" equal, so reformatting a line does not count as
      // changing the value.
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') text += c;
    }
    return text;
  }
  return {};
}

std::string_view withoutScriptExtension(std::string_view name) {
  // The size test leaves a file called just ".py" with its name, since removing the extension
  // would leave nothing.
  if (name.size() >= 4 && name.ends_with(kScriptExtension)) name.remove_suffix(kScriptExtension.size());
  return name;
}

}  // namespace

// "player.speed" reads `speed` from player.py, and a name without a dot is looked up in main.py.
// `variable` is filled in even when there is no session and the returned text is empty.
std::string GuideView::scriptOf(std::string_view name, std::string* variable, bool asMade) const {
  std::string file;
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    file = std::string(name.substr(0, dot)) + std::string(kScriptExtension);
    *variable = std::string(name.substr(dot + 1));
  } else {
    file = std::string(kMainScript);
    *variable = std::string(name);
  }
  if (session == nullptr) return {};
  if (asMade) {
    // The copy of the file as first made is preferred; without one the present text serves as the
    // starting point.
    if (const std::vector<uint8_t>* copy = session->file(origin::baseName(file))) return bytesOf(copy);
  }
  return bytesOf(session->file(file));
}

// Stands for the person's own edits. Files a run or the program writes are left out, namely the
// storage file, the cover and the sounds derived from a bank, since they would otherwise pass for
// edits. For the others the name and the change count are hashed, so adding a file alters the key
// too.
uint64_t GuideView::editKey() const {
  uint64_t key = kFnvOffsetBasis;
  if (session == nullptr) return key;
  for (const auto& [name, bytes] : session->files) {
    if (name == game::kStorageFile || name == kCoverFile) continue;
    bool unpacked = false;
    for (const auto& [bank, derived] : session->bankFiles) {
      for (const std::string& sound : derived) unpacked = unpacked || sound == name;
    }
    if (unpacked) continue;
    hashText(&key, name.c_str());
    const uint64_t change = session->fileChange(name);
    hashBytes(&key, &change, sizeof change);
  }
  return key;
}

void GuideView::watch() {
  if (project == nullptr) return;
  // Having no session reads as generation 0, so one appearing later shows up as a file change.
  const uint32_t files = session != nullptr ? session->filesGeneration : 0;
  // The first observation only records where things stand. Without it, runs and pauses from before
  // the guide was opened would look new on the next build.
  if (!watching) {
    watching = true;
    seenRuns = project->runs;
    seenPauses = project->pausesWhileRunning;
    seenFiles = files;
    seenAsset = project->assetGeneration;
    seenEdits = editKey();
    editedSinceRun = false;
    baselines.assign(steps.size(), std::string());
    drawBaselines.assign(steps.size(), std::string());
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string_view done = steps[i].done;
      if (done.starts_with(kSet)) {
        // A value is compared with the one the project was made with, so a
        // change made before the guide was opened counts.
        std::string variable;
        const std::string script = scriptOf(split(done.substr(kSet.size())).name, &variable, true);
        baselines[i] = assignedValue(script, variable);
      } else if (done.starts_with(kDrew) && session != nullptr) {
        // Drawings are compared with the file as it is now, unlike "set:" values, which are
        // compared with the project as made.
        drawBaselines[i] = bytesOf(session->file(done.substr(kDrew.size())));
      }
    }
    tickWhatWasDone();
    return;
  }
  // Hashing every file is costly, so it waits for the generation to move. The keys are still
  // compared, because that generation may also move for files `editKey` leaves out.
  if (files != seenFiles) {
    const uint64_t edits = editKey();
    if (edits != seenEdits) editedSinceRun = true;
    seenEdits = edits;
  }
  const bool ran = project->runs != seenRuns;
  // An edit sets the flag and the next run uses it up: edit, run, run completes "edit-run" on the
  // first run only. The edit test comes first, so an edit and a run seen in the same build count
  // together.
  const bool editRun = ran && editedSinceRun;
  if (ran) editedSinceRun = false;
  const bool paused = project->pausesWhileRunning != seenPauses;
  const bool assetChanged = project->assetGeneration != seenAsset;
  // The remembered values move on only after all comparisons are made. Each run, pause or
  // selection is therefore reported to the steps in one build only.
  seenRuns = project->runs;
  seenPauses = project->pausesWhileRunning;
  seenFiles = files;
  seenAsset = project->assetGeneration;
  if (session != nullptr) seenFrame = session->frame;
  // Every open step is tested, not just the current one, so steps can be completed out of order.
  // Nothing here clears a flag once set.
  for (uint32_t i = 0; i < steps.size() && i < doneSteps.size(); ++i) {
    if (doneSteps[i] || !stepDone(i, ran, editRun, paused, assetChanged)) continue;
    doneSteps[i] = true;
    dirty = 1;
    needsLayout = 1;
  }
  // With no steps this wraps round to a huge number, which is harmless only because
  // `steps.empty()` is tested before it is used. A last step without a condition counts as done as
  // soon as it is the current one.
  const size_t last = steps.size() - 1;
  if (!steps.empty() && current == last && last < doneSteps.size() && steps[last].done.empty() && !doneSteps[last]) {
    doneSteps[last] = true;
    dirty = 1;
    needsLayout = 1;
  }
}

void GuideView::tickWhatWasDone() {
  // The person may have worked before the guide was opened: the project's runs so
  // far stand for the "run" and "set:" steps that ask for one.
  const bool ranBefore = project->runs != 0;
  bool ticked = false;
  for (uint32_t i = 0; i < steps.size() && i < doneSteps.size(); ++i) {
    const std::string_view done = steps[i].done;
    // Only these two kinds can be judged from earlier work. The others depend on an event seen
    // while watching or on the game as it runs.
    if (doneSteps[i] || !(done == "run" || done.starts_with(kSet))) continue;
    if (!stepDone(i, ranBefore, false, false, false)) continue;
    doneSteps[i] = true;
    ticked = true;
  }
  if (!ticked) return;
  dirty = 1;
  needsLayout = 1;
  const int32_t left = firstStepLeft();
  // Moves on only if the current step was ticked and another is left; a negative `left` means all
  // are done.
  if (current < doneSteps.size() && doneSteps[current] && left >= 0) setCurrent(static_cast<uint32_t>(left));
}

bool GuideView::stepDone(uint32_t index, bool ran, bool editRun, bool paused, bool assetChanged) {
  if (index >= steps.size()) return false;
  const std::string_view done = steps[index].done;
  if (done == "run") return ran;
  if (done == "edit-run") return editRun;
  if (done == "pause") return paused;
  if (done.starts_with(kSet)) {
    // The new value counts only once the game has been run with it.
    if (!ran) return false;
    const Comparison c = split(done.substr(kSet.size()));
    std::string variable;
    const std::string script = scriptOf(c.name, &variable);
    const std::string value = assignedValue(script, variable);
    // For "set:speed>5" in a project made with speed = 3, changing it to 4 passes this test but
    // fails the comparison, while 8 passes both. Without an operator any changed value will do.
    if (value.empty() || (index < baselines.size() && value == baselines[index])) return false;
    return c.op.empty() || compare(std::strtod(value.c_str(), nullptr), c.op, c.value);
  }
  if (done.starts_with(kValue)) return session != nullptr && valueHolds(done.substr(kValue.size()));
  if (done.starts_with(kDrew)) {
    if (session == nullptr) return false;
    const std::vector<uint8_t>* bytes = session->file(done.substr(kDrew.size()));
    // A file that was missing or empty when watching began has no baseline, so its step is not
    // completed by creating it.
    if (bytes == nullptr || index >= drawBaselines.size() || drawBaselines[index].empty()) return false;
    const std::string& before = drawBaselines[index];
    // The sizes are compared first because std::equal reads as many bytes from `before` as the
    // file has.
    return bytes->size() != before.size() || !std::equal(bytes->begin(), bytes->end(), before.begin());
  }
  if (done.starts_with(kOpen)) {
    // The selection has to change during this observation; a file that was already open does not
    // complete the step.
    if (!assetChanged || project == nullptr) return false;
    const std::string_view file = done.substr(kOpen.size());
    const std::string_view selected = project->selectedAsset;
    return selected == file || withoutScriptExtension(selected) == withoutScriptExtension(file);
  }
  return false;
}

bool GuideView::valueHolds(std::string_view expression) {
  // The condition is about live values, so a paused or stopped game does not satisfy it.
  if (session == nullptr || session->state != game::kRunning) return false;
  const World* world = session->shownWorld();
  if (world == nullptr) return false;
  const Comparison c = split(expression);
  if (c.op.empty()) return false;
  double x = 0;
  const std::string_view expr = c.name;
  if (expr.starts_with(kCount) && expr.ends_with(")") && expr.size() > kCount.size()) {
    // "count(Enemy)<=3" leaves "Enemy" here. If the world has no such component the count stays 0
    // and is compared like any other.
    const std::string_view component = expr.substr(kCount.size(), expr.size() - kCount.size() - 1);
    if (const TvComponentRecord* record = world->schema(component)) {
      uint32_t count = 0;
      // Slot 0 is skipped, as index 0 means "no entity" in the lookup further down.
      for (uint32_t i = 1; i < world->capacity; ++i) {
        if (world->slotInUse(i) && record->storage.has(world->slots[i].self)) ++count;
      }
      x = count;
    }
    return compare(x, c.op, c.value);
  }
  const size_t dot = expr.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view left = expr.substr(0, dot);
  const std::string_view member = expr.substr(dot + 1);
  // A script wins over an entity of the same name: with player.py in the project, "player.x" is
  // read as a global of that script and not as a position.
  if (session->file(std::string(left) + std::string(kScriptExtension)) != nullptr) {
    if (!session->globalNumber(expr, &x)) return false;
    return compare(x, c.op, c.value);
  }
  const TvEntityId entity = world->getEntityNamed(left);
  // An unknown name gives index 0, and the upper bound guards the array access below.
  if (entity.index == 0 || entity.index >= world->transforms.size()) return false;
  if (member == "x") {
    x = world->transforms[entity.index].x;
  } else if (member == "y") {
    x = world->transforms[entity.index].y;
  } else {
    return false;
  }
  return compare(x, c.op, c.value);
}

bool GuideView::looksDue() const {
  // A guide set by the host is left alone however often the files change.
  return session != nullptr && !hostGuide && session->filesGeneration != lookedGeneration;
}

bool GuideView::wantsFrame() {
  if (looksDue()) return true;
  // Only an open "value:" step needs a look at each game frame, and `seenFrame` keeps it to one
  // look per frame.
  if (session != nullptr && session->state == game::kRunning && session->frame != seenFrame) {
    for (size_t i = 0; i < steps.size() && i < doneSteps.size(); ++i) {
      if (!doneSteps[i] && steps[i].done.starts_with(kValue)) return true;
    }
  }
  if (project == nullptr) return false;
  // Compares the same counters that `watch` remembers. It changes nothing itself, so the answer
  // stays true until a build has run `watch`.
  if (project->runs != seenRuns || project->pausesWhileRunning != seenPauses ||
      project->assetGeneration != seenAsset) {
    return true;
  }
  return session != nullptr && session->filesGeneration != seenFiles;
}

}  // namespace tvu
