// The asset panels over big projects: the find pane searching a 200-file
// project (100 scripts of 500 lines, the rest pictures and sounds) and one of
// 50 scripts of 2,000 lines, as on every keystroke; Replace All over 20 scripts
// through their code views; and the files panel's list() in a project of 200
// files with 64 starter-art sheets of up to 1024 × 1024, each hashed for its
// art state on the first list and its state kept while its bytes stay.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_record.h"
#include "editor/assets/house.h"
#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/find_view.h"
#include "editor/assets/panels/register_asset_panels.h"
#include "editor/window/project_session.h"
#include "editor/code/code_view.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/kit/view_factory.h"
#include "editor/project/game_session.h"
#include "test-support/png_writer.h"

namespace {

constexpr float kPaneWidth = 420;
constexpr float kPaneHeight = 700;
constexpr int kArtSheets = 64;
constexpr int kLargestSheet = 1024;

void setText(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Lines of plausible script, one in ten naming the searched "speed".
std::string script(int lines, int seed) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i % 10 == 0) {
      text += "    hero.x = hero.x + speed * " + std::to_string(seed + i) + "\n";
    } else {
      text += "    value_" + std::to_string(i) + " = compute(" + std::to_string(seed) + ", \"label\")\n";
    }
  }
  return text;
}

// Pictures whose bytes do not compress away: every pixel differs from its neighbour.
std::vector<uint8_t> noisyPng(int width, int height, uint32_t seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& byte : rgba) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  return tavlo_test::writePng(width, height, rgba);
}

void pictureAndSound(tvu::game::Session& session, int index) {
  const std::vector<uint8_t> png = tavlo_test::solidPng(32, 32, 0xFF8040FFu + static_cast<uint32_t>(index));
  session.setFile("picture" + std::to_string(index) + ".png", png.data(), png.size());
  const std::string wav(4096, static_cast<char>(index));
  setText(session, "sound" + std::to_string(index) + ".wav", wav);
}

struct FindProject {
  FindProject(int scripts, int lines, int others) {
    tvu::code::registerCodeEditor();
    tvu::registerAssetPanels();
    for (int i = 0; i < scripts; ++i) setText(session, "script" + std::to_string(i) + ".py", script(lines, i));
    for (int i = 0; i < others / 2; ++i) pictureAndSound(session, i);
    project.init(nullptr);
    project.owner = this;
    project.scriptView = &FindProject::scriptView;
    const TVUPlatform fixed{nullptr, nullptr};
    pane.init(TVU_VIEW_FIND, &fixed);
    pane.setSize(kPaneWidth, kPaneHeight);
    pane.project = &project;
    pane.attachGame(&session);
  }
  ~FindProject() { project.destroy(); }

  static tvu::View* scriptView(void* owner, const char* name) {
    auto* self = static_cast<FindProject*>(owner);
    std::unique_ptr<tvu::View>& made = self->views[name];
    if (!made) {
      made.reset(tvu::createView(tvu::code::kCodeViewKind));
      const TVUPlatform fixed{nullptr, nullptr};
      made->init(tvu::code::kCodeViewKind, &fixed);
      const std::vector<uint8_t>* bytes = self->session.file(name);
      static_cast<tvu::code::CodeView&>(*made).set_text(std::string(bytes->begin(), bytes->end()));
    }
    return made.get();
  }

  tvu::game::Session session;
  tvu::ProjectSession project{};
  tvu::FindView pane;
  std::map<std::string, std::unique_ptr<tvu::View>> views;
};

// One keystroke: the query moved, so the next frame searches and lays out again.
void searchEveryKeystroke(benchmark::State& state, FindProject& p) {
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    p.pane.set(longer ? "speed" : "spee", "", 0);
    const TVUFrame* frame = p.pane.buildFrame(0);
    benchmark::DoNotOptimize(frame);
  }
  state.counters["matches"] = p.pane.total;
  state.counters["line_rows"] = 0;
  for (const tvu::FindFileResult& file : p.pane.files) state.counters["line_rows"] += file.lines.size();
}

void BM_FindIn200Files(benchmark::State& state) {
  FindProject p(100, 500, 100);
  searchEveryKeystroke(state, p);
}
BENCHMARK(BM_FindIn200Files)->Unit(benchmark::kMillisecond);

void BM_FindIn50LongScripts(benchmark::State& state) {
  FindProject p(50, 2000, 0);
  searchEveryKeystroke(state, p);
}
BENCHMARK(BM_FindIn50LongScripts)->Unit(benchmark::kMillisecond);

// Each round replaces every match in 20 scripts of 500 lines, and back again
// the next round, so every round changes every file.
void BM_ReplaceAllIn20Scripts(benchmark::State& state) {
  FindProject p(20, 500, 0);
  bool forth = false;
  uint32_t changed = 0;
  for (auto _ : state) {
    forth = !forth;
    p.pane.set(forth ? "speed" : "pace", forth ? "pace" : "speed", 0);
    changed = p.pane.replaceAll();
    benchmark::DoNotOptimize(changed);
  }
  state.counters["files"] = changed;
}
BENCHMARK(BM_ReplaceAllIn20Scripts)->Unit(benchmark::kMillisecond);

// The art record names its sheets after the house's roles ("hero.png" and so
// on), as starter art does: a record without a stored art list takes its roles
// from those file names, and the panel hashes only the files that have a role.
struct ArtProject {
  ArtProject() {
    tvu::art::Record record;
    record.valid = true;
    record.style = tvu::art::kPlaceholders;
    const std::vector<tvu::art::Role> house = tvu::art::houseList();
    for (int i = 0; i < kArtSheets && i < static_cast<int>(house.size()); ++i) {
      const int side = kLargestSheet >> (i % 4);  // 1024, 512, 256 and 128 square
      const std::string name = house[i].role + ".png";
      const std::vector<uint8_t> png = noisyPng(side, side, static_cast<uint32_t>(i));
      session.setFile(name, png.data(), png.size());
      sheets.push_back(name);
      record.setHash(name, tvu::art::hashOf(png));
    }
    setText(session, "settings.tavloproj", "{\"art\": " + tvu::art::writeRecord(record) + "}");
    for (int i = 0; i < 68; ++i) setText(session, "script" + std::to_string(i) + ".py", script(50, i));
    for (int i = 0; i < 34; ++i) pictureAndSound(session, i);
    const TVUPlatform fixed{nullptr, nullptr};
    pane.init(TVU_VIEW_FILES, &fixed);
    pane.setSize(kPaneWidth, kPaneHeight);
    pane.attachGame(&session);
  }

  // Why the panel would not hash every sheet, or "" when it does: each one is
  // listed, has a role, and is found untouched placeholder art.
  std::string notAllArt() {
    if (sheets.size() != static_cast<size_t>(kArtSheets)) return "the house has fewer roles than sheets";
    pane.artSeen.clear();
    pane.list();
    for (const std::string& name : sheets) {
      const tvu::FilesView::Row* row = pane.rowOf(name);
      if (row == nullptr) return name + " is not listed";
      if (row->artState != tvu::art::kUnchanged || !row->placeholder) return name + " is not untouched starter art";
    }
    return "";
  }

  tvu::game::Session session;
  tvu::FilesView pane;
  std::vector<std::string> sheets;
};

bool ready(benchmark::State& state, ArtProject& p) {
  const std::string why = p.notAllArt();
  if (!why.empty()) state.SkipWithError(why.c_str());
  return why.empty();
}

void BM_FilesListWith64ArtSheets(benchmark::State& state) {
  ArtProject p;
  if (!ready(state, p)) return;
  for (auto _ : state) {
    p.pane.list();
    benchmark::DoNotOptimize(p.pane.rows.data());
  }
  state.counters["files"] = static_cast<double>(p.session.fileNames().size());
  state.counters["rows"] = static_cast<double>(p.pane.rows.size());
}
BENCHMARK(BM_FilesListWith64ArtSheets)->Unit(benchmark::kMillisecond);

// The first list of a newly attached project: no art state known, every sheet hashed.
void BM_FilesFirstListWith64ArtSheets(benchmark::State& state) {
  ArtProject p;
  if (!ready(state, p)) return;
  for (auto _ : state) {
    p.pane.artSeen.clear();
    p.pane.list();
    benchmark::DoNotOptimize(p.pane.rows.data());
  }
}
BENCHMARK(BM_FilesFirstListWith64ArtSheets)->Unit(benchmark::kMillisecond);

}  // namespace
