// Any bytes three ways. As ".credits.json": read and written, and reading that
// text again must write the same bytes. As a script: rewritten for a whole
// copy and for a cut of "forest/sheet.png", where every edit must be a
// replaced literal naming the pack file or a removed tile argument, in order
// and apart, so nothing else of the script changes. As a frame (the first 16
// bytes, four 32-bit integers) cut out of a 32 x 32 pack picture: a copy of
// exactly that size, or the one refusal with the project unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/script_rewrite.h"

using namespace tvu;
using namespace tvu::credits;

namespace {

constexpr int32_t kSide = 32;
constexpr std::string_view kSheet = "forest/sheet.png";
constexpr std::string_view kSheetBase = "forest/sheet";
constexpr std::string_view kTileBytes = " \t,=()-0123456789tile";

void checkCreditsFile(std::string_view text) {
  Credits first;
  first.read(text);
  const std::string written = first.json();
  Credits second;
  if (!second.read(written) || second.json() != written) std::abort();
}

bool isLiteral(std::string_view script, const TextEdit& e) {
  if (e.end - e.start < 2) return false;
  const char quote = script[e.start];
  if ((quote != '"' && quote != '\'') || script[e.end - 1] != quote) return false;
  const std::string_view inner = script.substr(e.start + 1, e.end - e.start - 2);
  return (inner == kSheetBase || inner == kSheet) && e.text == std::string(1, quote) + "sheet" + quote;
}

bool isTileArgument(std::string_view script, const TextEdit& e) {
  const std::string_view removed = script.substr(e.start, e.end - e.start);
  return e.text.empty() && removed.find("tile") != std::string_view::npos &&
         removed.find_first_not_of(kTileBytes) == std::string_view::npos;
}

void checkScript(std::string_view script, bool cut) {
  ScriptRewrite rule{kSheetBase, kSheet, "sheet", cut, 16, 0, 16, 16};
  const std::vector<TextEdit> edits = scriptEdits(script, rule);
  size_t literals = 0;
  size_t removals = 0;
  size_t last = 0;
  for (const TextEdit& e : edits) {
    if (e.start < last || e.end < e.start || e.end > script.size()) std::abort();
    last = e.end;
    if (isLiteral(script, e)) {
      ++literals;
    } else if (cut && isTileArgument(script, e)) {
      ++removals;
    } else {
      std::abort();
    }
  }
  // A cut rewrites a literal only together with its call's tile argument.
  if (cut && literals != removals) std::abort();
  const std::string out = applyEdits(script, edits);
  int64_t grown = 0;
  for (const TextEdit& e : edits) grown += static_cast<int64_t>(e.text.size()) - static_cast<int64_t>(e.end - e.start);
  if (static_cast<int64_t>(out.size()) != static_cast<int64_t>(script.size()) + grown) std::abort();
}

struct Project {
  game::Session session;
  Project() {
    const std::string settings = R"({"packs": [{"id": "forest"}]})";
    session.setFile("settings.tavloproj", reinterpret_cast<const uint8_t*>(settings.data()), settings.size());
    std::vector<uint32_t> words(static_cast<size_t>(kSide) * kSide);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint32_t>(i) << 8 | 0xFF;
    const std::vector<uint8_t> png = pixel::encodePng(words.data(), kSide, kSide);
    session.setFile("forest/sheet.png", png.data(), png.size());
  }
};

void checkFrame(const uint8_t* data, size_t size) {
  static Project* project = new Project();
  int32_t frame[4] = {};
  std::memcpy(frame, data, std::min(size, sizeof frame));
  CopyPlan plan;
  plan.file = std::string(kSheet);
  plan.cut = true;
  plan.x = frame[0];
  plan.y = frame[1];
  plan.w = frame[2];
  plan.h = frame[3];
  std::string error;
  const std::string made = editACopy(&project->session, plan, &error);
  const bool inside = plan.w >= 1 && plan.h >= 1 && plan.x >= 0 && plan.y >= 0 && plan.x <= kSide - plan.w &&
                      plan.y <= kSide - plan.h;
  if (made.empty() != !inside) std::abort();
  if (made.empty()) {
    if (error != "The frame is outside the image." || project->session.file("sheet.png") != nullptr) std::abort();
    return;
  }
  const std::vector<uint8_t>* copy = project->session.file(made);
  pixel::Pixels pixels;
  int32_t w = 0;
  int32_t h = 0;
  if (copy == nullptr || !pixel::decodePng(copy->data(), copy->size(), &pixels, &w, &h) || w != plan.w ||
      h != plan.h) {
    std::abort();
  }
  if (!project->session.projectFiles().undo() || project->session.file(made) != nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkCreditsFile(text);
  checkScript(text, false);
  checkScript(text, true);
  checkFrame(data, size);
  return 0;
}
