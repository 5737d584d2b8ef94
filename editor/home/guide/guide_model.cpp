// The guide itself: reading guide JSON (the built-in guide is written in the
// same form), the project's "guide.json" taken when its text changes, opening
// at a step, and the progress record the host keeps per project.
#include <cmath>
#include <cstring>

#include "editor/base/arena.h"
#include "editor/base/array.h"
#include "editor/base/json_tree.h"
#include "editor/base/json_writers.h"
#include "editor/base/l10n.h"
#include "editor/home/guide/guide_view.h"
#include "editor/home/library/help_document.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

L10nLiteral guideName = l10nLiteral("Guide");
L10nLiteral firstSteps = l10nLiteral("First Steps");

// The title and text are translatable; done is a condition read by code and stays a plain string.
struct BuiltInStep {
  L10nLiteral title;
  const char* done;
  L10nLiteral text;
};

BuiltInStep builtInSteps[] = {
    {l10nLiteral("Run your game"), "run",
     l10nLiteral("Press **Run**. Your game starts in the Preview, and the arrow keys move the hero.")},
    {l10nLiteral("Change a number"), "edit-run",
     l10nLiteral("In `main`, change `SPEED = 2` to `SPEED = 4`, then press **Run** again. The hero walks faster.")},
    {l10nLiteral("Stop on a frame"), "pause",
     l10nLiteral("Press **Pause** in the Preview. The game holds still on one frame, and the Debug workspace "
                 "looks inside it.")},
    {l10nLiteral("Read about spawn"), "",
     l10nLiteral("Everything in a game comes from [world.spawn()](/reference/tavlo/world/spawn). Its page says "
                 "what it takes.")},
};

constexpr uint64_t kGuideArenaBlock = 32 * 1024;
constexpr uint64_t kProgressArenaBlock = 4 * 1024;
constexpr std::string_view kGuideFile = "guide.json";

// A guide text is shown in the interface language when the tables know it.
std::string translated(const JsonValue* object, const char* key, const char* fallback) {
  const JsonValue* member = object->get(key);
  if (member == nullptr || member->type != JsonType::String) return fallback;
  const std::string_view text(member->text, member->length);
  // The JSON text comes with a length, while the lookup takes a C string, so a terminated copy is
  // made. It lives until the returned string has been built.
  const std::string bytes(text);
  // tavlo-texts: from the starters' guide.json files, listed with the data files
  return l10nLookup(l10nHash(text), bytes.c_str());
}

// Reads a member that must not be translated, such as a condition. A missing member and one that
// is no string both give an empty string.
std::string plain(const JsonValue* object, const char* key) {
  const JsonValue* member = object->get(key);
  if (member == nullptr || member->type != JsonType::String) return {};
  return std::string(member->text, member->length);
}

// Frees the parsed tree on each return path. Strings needed later must be copied out before the
// scope ends; copying is deleted because two owners would destroy the same arena twice.
struct ScopedArena {
  explicit ScopedArena(uint64_t block) { arena.init(block); }
  ~ScopedArena() { arena.destroy(); }
  ScopedArena(const ScopedArena&) = delete;
  ScopedArena& operator=(const ScopedArena&) = delete;
  Arena arena;
};

}  // namespace

GuideView::GuideView() { builtIn(); }

GuideView::~GuideView() = default;

const char* GuideView::accessName() const { return guideName.text(); }

// Writes the steps as JSON in the interface language and hands them to setGuide(), so both kinds
// of guide are read by one path. The flags and the written title are set after that call because
// it overwrites them.
void GuideView::builtIn() {
  Array<char> out;
  out.init(nullptr);
  jsonRaw(out, "{");
  jsonKey(out, "title", true);
  jsonString(out, firstSteps.text());
  jsonKey(out, "steps", false);
  jsonRaw(out, "[");
  bool first = true;
  for (BuiltInStep& step : builtInSteps) {
    if (!first) jsonRaw(out, ",");
    first = false;
    jsonRaw(out, "{");
    jsonKey(out, "title", true);
    jsonString(out, step.title.text());
    jsonKey(out, "done", false);
    jsonString(out, step.done);
    jsonKey(out, "text", false);
    jsonString(out, step.text.text());
    jsonRaw(out, "}");
  }
  jsonRaw(out, "]}");
  jsonEnd(out);
  setGuide(out.data, out.count);
  out.destroy();
  // The JSON carried the translated title, so the English one is put back; otherwise the name in
  // the progress record would change with the language.
  writtenTitle = firstSteps.english;
  hostGuide = false;
  builtInShown = true;
}

// The checks all come before the first member is assigned, which is how a refused text leaves the
// shown guide whole. An accepted one drops the done marks, so callers that want to keep them must
// save them first.
bool GuideView::setGuide(const char* text, uint32_t length) {
  if (text == nullptr) return false;
  ScopedArena scoped(kGuideArenaBlock);
  const JsonValue* root = jsonParse(text, length, &scoped.arena);
  if (root == nullptr || root->type != JsonType::Object) return false;
  const JsonValue* list = root->get("steps");
  if (list == nullptr || list->type != JsonType::Array || list->count == 0) return false;
  title = translated(root, "title", guideName.text());
  writtenTitle = plain(root, "title");
  if (writtenTitle.empty()) writtenTitle = guideName.english;
  guideText.assign(text, length);
  guideLocaleGeneration = l10nGeneration();
  builtInShown = false;
  next = translated(root, "next", "");
  steps.clear();
  for (const JsonValue* element = list->first; element != nullptr; element = element->next) {
    Step step;
    // An element that is no object still becomes an empty step, so step numbers keep matching
    // positions in the array.
    if (element->type == JsonType::Object) {
      step.title = translated(element, "title", "");
      step.text = translated(element, "text", "");
      step.done = plain(element, "done");
    }
    step.doc = help::parse(step.text);
    steps.push_back(std::move(step));
  }
  doneSteps.assign(steps.size(), false);
  current = 0;
  watching = false;
  markLayout();
  return true;
}

void GuideView::attachGame(game::Session* attached) {
  if (attached == session) return;
  session = attached;
  lookedGeneration = 0;
  // With the last text forgotten, a guide.json equal to the previous game's is still set as a new
  // guide and starts without marks.
  lastGuideText.clear();
  watching = false;
  markLayout();
}

// Setting the guide again resets the marks and the current step, and builtIn() also clears
// hostGuide, so all three are saved here and put back.
void GuideView::followLanguage() {
  if (guideLocaleGeneration == l10nGeneration()) return;
  const std::vector<bool> done = doneSteps;
  const uint32_t at = current;
  const bool host = hostGuide;
  if (builtInShown) {
    builtIn();
  } else {
    // setGuide() assigns guideText itself, so it is given a copy that stays unchanged while it is
    // read.
    const std::string text = guideText;
    setGuide(text.c_str(), static_cast<uint32_t>(text.size()));
  }
  hostGuide = host;
  // Set here too, so that a text setGuide() refuses is not tried again at each layout.
  guideLocaleGeneration = l10nGeneration();
  // Marks are positions, so they are restored only if the number of steps is the same.
  if (done.size() != steps.size()) return;
  doneSteps = done;
  current = at;
}

// A guide from the host keeps the project's file from being read, but still follows the language.
// The file generation is compared first, as a cheap test before the text is copied.
void GuideView::lookForProjectGuide() {
  followLanguage();
  if (hostGuide || session == nullptr) return;
  if (session->filesGeneration == lookedGeneration) return;
  lookedGeneration = session->filesGeneration;
  if (const std::vector<uint8_t>* bytes = session->file(kGuideFile)) {
    const std::string text(bytes->begin(), bytes->end());
    // Some other file changed. Setting the same guide again would wipe the person's progress.
    if (text == lastGuideText) return;
    lastGuideText = text;
    // An invalid guide leaves the one shown; it is not read again until it changes.
    setGuide(lastGuideText.c_str(), static_cast<uint32_t>(lastGuideText.size()));
    return;
  }
  // The file is gone. Forgetting its text lets the same guide be taken again if it returns, and a
  // built-in guide already shown is not rebuilt, so its marks survive.
  lastGuideText.clear();
  if (!builtInShown) builtIn();
}

// Opening at step 2 marks steps 0 and 1 done and leaves later marks as they are. A step past the
// end changes neither the marks nor the current step.
void GuideView::openAt(uint32_t step) {
  lookForProjectGuide();
  if (steps.empty()) builtIn();
  const auto n = static_cast<uint32_t>(steps.size());
  if (step >= n) return;
  doneSteps.resize(n, false);
  for (uint32_t i = 0; i < step; ++i) doneSteps[i] = true;
  current = step;
  markLayout();
}

// Steps are written counting from 0: with the third step current and two done, the record has
// "current":2 and "done":[0,1].
std::string GuideView::progress() const {
  std::string out = "{\"current\":" + std::to_string(current) + ",\"done\":[";
  bool first = true;
  for (size_t i = 0; i < doneSteps.size(); ++i) {
    if (!doneSteps[i]) continue;
    if (!first) out += ',';
    first = false;
    out += std::to_string(i);
  }
  out += "],\"guide\":\"" + help::anchorOf(writtenTitle) + "\"}";
  return out;
}

bool GuideView::namesThisGuide(std::string_view name) const {
  if (name == help::anchorOf(writtenTitle)) return true;
  // Records once named a guide by its title in the interface language of the
  // moment; the title in any interface language still names it.
  for (uint32_t i = 0; i < l10nLocaleCount(); ++i) {
    if (name == help::anchorOf(l10nTextIn(l10nLocaleAt(i).code, writtenTitle.c_str()))) return true;
  }
  return false;
}

void GuideView::setProgress(const char* text, uint32_t length) {
  if (text == nullptr) return;
  // Progress handed over before the first layout belongs to the project's own
  // guide, which must be read first to be recognised.
  lookForProjectGuide();
  ScopedArena scoped(kProgressArenaBlock);
  const JsonValue* root = jsonParse(text, length, &scoped.arena);
  if (root == nullptr || root->type != JsonType::Object) return;
  const JsonValue* guide = root->get("guide");
  // A record with no guide name, or an empty one, is accepted for whatever guide is shown.
  if (guide != nullptr && guide->type == JsonType::String && guide->length > 0 &&
      !namesThisGuide(std::string_view(guide->text, guide->length))) {
    return;
  }
  const auto count = static_cast<double>(steps.size());
  // The record replaces the present marks instead of adding to them.
  doneSteps.assign(steps.size(), false);
  if (const JsonValue* done = root->get("done"); done != nullptr && done->type == JsonType::Array) {
    for (const JsonValue* e = done->first; e != nullptr; e = e->next) {
      const double d = e->type == JsonType::Number ? e->number : 0;
      // The range is tested before the conversion, which would be undefined for a number that does
      // not fit. With 4 steps, 3.7 marks step 3, while -1 and 4 are dropped.
      if (d >= 0 && d < count) doneSteps[static_cast<size_t>(std::floor(d))] = true;
    }
  }
  const JsonValue* at = root->get("current");
  const double c = at != nullptr && at->type == JsonType::Number ? at->number : 0;
  current = c >= 0 && c < count ? static_cast<uint32_t>(std::floor(c)) : 0;
  markLayout();
}

// Marking a step twice does nothing, so repeated checks of a condition set dirty only on the first
// success.
void GuideView::complete(uint32_t index) {
  if (index >= steps.size() || index >= doneSteps.size() || doneSteps[index]) return;
  doneSteps[index] = true;
  dirty = 1;
}

int32_t GuideView::firstStepLeft() const {
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i >= doneSteps.size() || !doneSteps[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

void GuideView::setCurrent(uint32_t step) {
  // Choosing the step already open asks for no new layout.
  if (step == current) return;
  current = step;
  markLayout();
}

}  // namespace tvu
