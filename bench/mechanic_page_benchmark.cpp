// A mechanic's page in Project Settings over a project of 30 scripts: laid out
// again with its add plan kept (the plan's files and library unchanged), and
// with a plan made afresh because a file changed, which compiles the project
// with the mechanic added; and the main thread's cost of a view frame while
// the page's demo plays a small scene at 30 frames a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/compose/register_editor.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_view.h"
#include "test-support/zip_writer.h"

namespace {

// Times the settings view directly, without a window: a session is filled with generated scripts,
// a view is attached to it, and the page of mechanic "a" is opened. The layout cases mark the view
// as edited before each layout, and differ in whether a project file was written first. The demo
// case instead asks for frames on a made-up clock. The library is filled once for the whole
// process, while each benchmark builds its own session and view.
constexpr int kScripts = 30;
constexpr int kLines = 200;

void put(tvu::game::Session& session, const std::string& name, const std::string& text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The extra text lands right after the title's closing quote, so it must be empty or begin with a
// comma. Nothing is escaped on the way into the manifest.
void addMechanic(const std::string& id, const std::string& extra, const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string manifest = R"({"kind": "mechanic", "id": ")" + id + R"(", "title": ")" + id + "\"" + extra + "}";
  tavlo_test::ZipWriter zip;
  for (const auto& [name, text] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data.assign(text.begin(), text.end());
    zip.add(std::move(entry));
  }
  const std::vector<uint8_t> archive = zip.finish();
  tvu::packs::add(manifest.data(), static_cast<uint32_t>(manifest.size()), archive.data(),
                  static_cast<uint32_t>(archive.size()));
}

// Mechanic "a" requires "b" and "c"; its test scene draws a moving square.
void library() {
  // The static's initializer runs only on the first call, so the three benchmarks share one
  // library and add no mechanic twice.
  static const bool made = [] {
    tvu::registerEditor();
    const std::string module = "SPEED: tune(1, 9) = 3\n\ndef update():\n    pass\n";
    addMechanic("c", "", {{"c.py", module}});
    addMechanic("b", "", {{"b.py", module}});
    const std::string scene =
        "x = 0\n"
        "def update():\n"
        "    global x\n"
        "    x = (x + 2) % 300\n"
        "    for i in range(20):\n"
        "        draw.rect(x, i * 8, 6, 6, fill=Color(1, 0.5, 0))\n";
    addMechanic("a", R"(, "requires": {"mechanics": ["b", "c"]})", {{"a.py", module}, {"test/main.py", scene}});
    return true;
  }();
  (void)made;
}

std::unique_ptr<tvu::game::Session> project() {
  auto session = std::make_unique<tvu::game::Session>();
  for (int s = 0; s < kScripts; ++s) {
    std::string text;
    for (int line = 0; line < kLines; ++line) text += "x" + std::to_string(line) + " = " + std::to_string(line) + "\n";
    put(*session, "script" + std::to_string(s) + ".py", text);
  }
  put(*session, "main.py", "def update():\n    pass\n");
  put(*session, "settings.tavloproj", "{}");
  return session;
}

// The view gets a bare pointer to the session, so the session has to outlive it; the benchmarks
// declare the session first, and it is therefore destroyed last. The 2 passed to load is the
// length of "{}".
std::unique_ptr<tvu::settings::ProjectSettingsView> mechanicPage(tvu::game::Session& session) {
  auto view = std::make_unique<tvu::settings::ProjectSettingsView>(tvu::settings::kPageMechanics);
  const TVUPlatform platform{nullptr, nullptr};
  view->init(TVU_VIEW_MECHANICS, &platform);
  view->setSize(800, 700);
  view->attachGame(&session);
  view->load("{}", 2);
  view->showMechanic("a");
  return view;
}

void BM_MechanicPageCachedPlan(benchmark::State& state) {
  library();
  const std::unique_ptr<tvu::game::Session> session = project();
  const std::unique_ptr<tvu::settings::ProjectSettingsView> view = mechanicPage(*session);
  // The first layout makes the plan outside the timing, so the loop measures only layouts that
  // reuse it.
  view->ensureLayout();
  for (auto _ : state) {
    view->edited();
    view->ensureLayout();
    benchmark::DoNotOptimize(view->items.size());
  }
}

void BM_MechanicPageFreshPlan(benchmark::State& state) {
  library();
  const std::unique_ptr<tvu::game::Session> session = project();
  const std::unique_ptr<tvu::settings::ProjectSettingsView> view = mechanicPage(*session);
  uint32_t write = 0;
  for (auto _ : state) {
    // The counter gives the file new text each time ("1", "2", and so on), so a kept plan no
    // longer fits, although no script has changed.
    put(*session, "notes.txt", std::to_string(++write));
    view->edited();
    view->ensureLayout();
    benchmark::DoNotOptimize(view->items.size());
  }
}

void BM_DemoViewFrame(benchmark::State& state) {
  library();
  const std::unique_ptr<tvu::game::Session> session = project();
  const std::unique_ptr<tvu::settings::ProjectSettingsView> view = mechanicPage(*session);
  double now = 100;
  view->buildFrame(now);
  for (auto _ : state) {
    // The clock moves a thirtieth of a second per frame however long the frame took, so the demo's
    // pace does not depend on the machine.
    now += 1.0 / 30;
    benchmark::DoNotOptimize(view->buildFrame(now));
  }
  // Shows how far the demo got; 0 also stands for no demo at all.
  state.counters["demo frames"] = static_cast<double>(view->demo != nullptr ? view->demo->frame : 0);
}

BENCHMARK(BM_MechanicPageCachedPlan);
BENCHMARK(BM_MechanicPageFreshPlan);
BENCHMARK(BM_DemoViewFrame);

}  // namespace

BENCHMARK_MAIN();
