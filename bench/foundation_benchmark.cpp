// The editor foundations under load: both JSON readers over a settings-like
// document of about 1 MB and a 2 KB one, the platform-order writer, SHA-256
// at the sizes the editor hashes (a digest, a file, a 20 MB share body), hit
// margins and hit-tests over list rows, the scroll physics of a fling, and the
// kit board's frames at 800 × 600 (first, idle, after a hover or theme change).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/base/arena.h"
#include "editor/base/heap_json.h"
#include "editor/kit/hit_targets.h"
#include "editor/base/json_tree.h"
#include "editor/kit/kit_board.h"
#include "editor/kit/theme.h"
#include "editor/kit/scroller.h"
#include "editor/base/sha256.h"

namespace {

using tvu::sound::Json;

// A fixed seed gives the same documents, bytes and hit-test points in every run, which keeps
// results comparable.
constexpr uint64_t kSeed = 0x7461766c6f2d6a73ull;
// The two document sizes are also the benchmark arguments, and documentText compares against this
// one to choose its text.
constexpr size_t kLargeDocument = 1 << 20;
constexpr size_t kSmallDocument = 2 << 10;
constexpr uint64_t kArenaBlock = 64 << 10;

// A linear congruential generator, its modulus being the wrap of 64-bit arithmetic. The shift by
// 33 keeps the upper 31 bits, because the low bits of such a generator repeat after short periods.
struct Random {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
};

std::string word(Random& r) {
  static const char* const kWords[] = {"sprite", "player", "tile", "jump", "coin", "enemy", "music", "title",
                                       "scene", "palette", "speed", "gravity", "layer", "anim", "frame"};
  // The 15 is the length of kWords and has to follow it.
  return kWords[r.next() % 15];
}

// Three of the four endings give the readers and the writer more than plain ASCII to handle:
// quotes, a backslash with a newline, or a two-byte UTF-8 letter with a tab.
Json text(Random& r) {
  std::string s = word(r);
  switch (r.next() % 4) {
    case 0: s += " \"quoted\" " + word(r); break;
    case 1: s += "\\path/" + word(r) + "\n"; break;
    case 2: s += " caf\xC3\xA9 \t " + word(r); break;
    default: s += " " + word(r); break;
  }
  return tvu::jsonString(s);
}

Json value(Random& r, int depth) {
  // Picks 4 and 5 are the containers, and from depth 3 on they cannot be drawn, which ends the
  // recursion. Sections start at depth 1, so containers nest at most two deep inside a section.
  const uint32_t pick = r.next() % (depth < 3 ? 6 : 4);
  switch (pick) {
    // Sixty-fourths are exact in binary and have at most six decimals: 99999 / 64 is 1562.484375.
    case 0: return tvu::jsonNumber(static_cast<double>(r.next() % 100000) / 64.0);
    case 1: return tvu::jsonNumber(static_cast<double>(r.next() % 4096));
    case 2: return text(r);
    case 3: return tvu::jsonBool(r.next() & 1);
    case 4: {
      Json list;
      list.type = tvu::JsonType::Array;
      // Draws 0 to 5 elements, so empty arrays occur too.
      for (uint32_t i = 0, n = r.next() % 6; i < n; ++i) list.elements.push_back(value(r, depth + 1));
      return list;
    }
    default: {
      Json o = tvu::jsonObject();
      for (uint32_t i = 0, n = 2 + r.next() % 5; i < n; ++i) {
        // The index keeps names distinct when a word repeats. The right side of the assignment is
        // evaluated first, so the value's random draws come before the name's; swapping them would
        // change the document.
        tvu::jsonField(o, word(r) + std::to_string(i)) = value(r, depth + 1);
      }
      return o;
    }
  }
}

// A settings-like value whose platform-form text is at least `bytes` long.
Json settingsDocument(size_t bytes) {
  Random r{kSeed};
  Json root = tvu::jsonObject();
  tvu::jsonField(root, "title") = tvu::jsonString("Benchmark \"Game\"");
  size_t size = 0;
  for (int section = 0; size < bytes; ++section) {
    Json group = tvu::jsonObject();
    for (int i = 0; i < 8; ++i) tvu::jsonField(group, word(r) + std::to_string(i)) = value(r, 1);
    // Counts the sections' own text; the title, section names and punctuation come on top, so the
    // whole cannot fall short of `bytes`. It has to be measured before the group is moved away.
    size += tvu::foundationJson(group, tvu::FoundationWriter::Encoder).size();
    tvu::jsonField(root, "section" + std::to_string(section)) = std::move(group);
  }
  return root;
}

// Both texts are built on the first call, whichever size is asked for, and kept until exit.
// Callers fetch theirs before the timed loop, so the building is not measured.
const std::string& documentText(size_t bytes) {
  static std::string large = tvu::foundationJson(settingsDocument(kLargeDocument), tvu::FoundationWriter::Encoder);
  static std::string small = tvu::foundationJson(settingsDocument(kSmallDocument), tvu::FoundationWriter::Encoder);
  return bytes == kLargeDocument ? large : small;
}

void BM_JsonParse(benchmark::State& state) {
  const std::string& doc = documentText(static_cast<size_t>(state.range(0)));
  tvu::Arena arena;
  arena.init(kArenaBlock);
  for (auto _ : state) {
    // Drops the previous iteration's tree; otherwise the arena would gather one tree per
    // iteration.
    arena.reset();
    tvu::JsonValue* root = tvu::jsonParse(doc.data(), static_cast<uint32_t>(doc.size()), &arena);
    if (!root) state.SkipWithError("document refused");
    benchmark::DoNotOptimize(root);
  }
  arena.destroy();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  // kIsRate divides the count by the time taken: 500 iterations in 2 seconds show as 250.
  state.counters["documents/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JsonParse)->Arg(kLargeDocument)->Arg(kSmallDocument);

void BM_ParseJson(benchmark::State& state) {
  const std::string& doc = documentText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Declared inside the loop, so freeing the tree is timed along with building it.
    Json value;
    if (!tvu::sound::parseJson(doc.data(), doc.size(), value)) state.SkipWithError("document refused");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.counters["documents/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseJson)->Arg(kLargeDocument)->Arg(kSmallDocument);

void BM_FoundationJson(benchmark::State& state) {
  const Json value = settingsDocument(kLargeDocument);
  size_t written = 0;
  for (auto _ : state) {
    std::string text = tvu::foundationJson(value, tvu::FoundationWriter::Encoder);
    // Adds up the sizes really written, as the length is known only once the text exists.
    written += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(written));
}
BENCHMARK(BM_FoundationJson);

void BM_Sha256(benchmark::State& state) {
  std::vector<uint8_t> bytes(static_cast<size_t>(state.range(0)));
  Random r{kSeed};
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(r.next());
  for (auto _ : state) {
    // A new context per iteration, so that each digest covers the bytes once. At 64 bytes the
    // padding needs a second block, two compressions for 64 bytes of input, so the rate there is
    // well below that of the larger sizes.
    tvu::Sha256 context;
    context.add(bytes.data(), bytes.size());
    uint8_t digest[tvu::kSha256DigestBytes];
    context.finish(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Sha256)->Arg(64)->Arg(4 << 10)->Arg(20 << 20);

void BM_Sha256ByteByByte(benchmark::State& state) {
  std::vector<uint8_t> bytes(4 << 10, 0x5a);
  for (auto _ : state) {
    tvu::Sha256 context;
    // 4,096 calls for the same length as the 4 KB case of BM_Sha256; the gap between the two is
    // the price of calling add for single bytes.
    for (uint8_t b : bytes) context.add(&b, 1);
    uint8_t digest[tvu::kSha256DigestBytes];
    context.finish(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Sha256ByteByByte);

// A scrolling list in a 400 x 600 view: rows 28 high, each holding two 16-point
// buttons 4 points apart, until the list has `count` targets.
constexpr float kListWidth = 400;
constexpr float kListHeight = 600;
constexpr float kRowHeight = 28;
constexpr int kHitTestsPerLayout = 1000;

// The count is met exactly, because it is tested before each button as well. 100 targets are 33
// full rows (99) and a bare row; 5,000 are 1,666 full rows (4,998), then a row with its Edit
// button alone.
void buildRows(tvu::Targets& targets, uint32_t count) {
  targets.clear();
  targets.viewWidth = kListWidth;
  targets.viewHeight = kListHeight;
  for (float y = 0; targets.count < count; y += kRowHeight) {
    // The index add returns ties the two buttons to their row.
    const int32_t row =
        targets.add(-1, tvu::kRoleListItem, "list.row", "Row", 0, y, kListWidth, y + kRowHeight, tvu::kActionPress);
    // The button is centred in the row: 6 above, 16 high, 6 below make 28.
    if (targets.count < count)
      targets.add(row, tvu::kRoleButton, "list.row.edit", "Edit", 340, y + 6, 356, y + 22, tvu::kActionPress);
    if (targets.count < count)
      targets.add(row, tvu::kRoleButton, "list.row.delete", "Delete", 360, y + 6, 376, y + 22, tvu::kActionPress);
  }
}

// A layout change (the margins recomputed) followed by 1,000 hit-tests at points
// spread over the view and the scroll range, touch slop included.
void BM_TargetsGrowAndHitTests(benchmark::State& state) {
  tvu::Targets targets;
  targets.init(nullptr);
  buildRows(targets, static_cast<uint32_t>(state.range(0)));
  // The bottom of the last target added, so there must be at least one. With 100 targets the last
  // row starts at 33 × 28 = 924 and ends at 952, which leaves a scroll range of 352.
  const float contentHeight = targets.targets[targets.count - 1].y1;
  const float scrollRange = contentHeight > kListHeight ? contentHeight - kListHeight : 0;
  Random r{kSeed};
  for (auto _ : state) {
    targets.growHash = 0;  // what a new layout does
    targets.grow();
    int64_t hits = 0;
    for (int i = 0; i < kHitTestsPerLayout; ++i) {
      // Tenths of a point, 0 to 399.9 across and 0 to 599.9 down; 4000 and 6000 are ten times the
      // view's sides and have to follow them.
      const float x = static_cast<float>(r.next() % 4000) / 10;
      const float y = static_cast<float>(r.next() % 6000) / 10;
      // A list that fits the view has the range 0, and a remainder by zero is undefined, hence the
      // test.
      const float scrollY = scrollRange > 0 ? static_cast<float>(r.next() % static_cast<uint32_t>(scrollRange)) : 0;
      // A negative answer is a miss. Summing the hits gives the loop a result the compiler cannot
      // discard.
      hits += targets.hitAt(x, y, scrollY, 6) >= 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  targets.destroy();
}
BENCHMARK(BM_TargetsGrowAndHitTests)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The margins alone, to tell their share of the above.
void BM_TargetsGrow(benchmark::State& state) {
  tvu::Targets targets;
  targets.init(nullptr);
  buildRows(targets, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    targets.growHash = 0;
    targets.grow();
    benchmark::DoNotOptimize(targets.targets[0].pad[0]);
  }
  targets.destroy();
}
BENCHMARK(BM_TargetsGrow)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The frames of a two-second fling at 120 frames a second; the counter is the time of one frame's step.
constexpr double kFrameRate = 120;
// Two seconds at kFrameRate, 2 × 120; change them together.
constexpr int kFlingFrames = 240;

void BM_ScrollerFling(benchmark::State& state) {
  const tvu::ScrollAxis fixed{0, 0, 600, 1, 1};
  const tvu::ScrollAxis list{0, 1e6f, 600, 1, 1};
  tvu::Scroller flung;
  float x = 0;
  float y = 1000;
  TVUEvent ev{};
  ev.kind = TVU_EVENT_SCROLL;
  ev.dy = -50;  // 6,000 points a second: still moving after two seconds
  // Six events 1/120 of a second apart build up the speed: the first begins the gesture, the
  // others continue it, and the last is at 5/120.
  for (int i = 0; i < 6; ++i) {
    ev.phase = i == 0 ? TVU_PHASE_BEGAN : TVU_PHASE_CHANGED;
    ev.time = i / kFrameRate;
    flung.scroll(ev, &x, &y, fixed, list);
  }
  // Released at the time of the last event, so no pause comes between the movement and the fling.
  flung.release(ev.time, &x, &y, fixed, list);
  const double start = ev.time;
  // Taken after the release, since the scroll events and the release are handed y to move.
  const float startY = y;
  for (auto _ : state) {
    // Each iteration replays the fling from a copy of the released state. Stepping `flung` itself
    // would have later iterations measure a list that had already slowed down.
    tvu::Scroller s = flung;
    float offX = x;
    float offY = startY;
    // Frames start at 1, so the first step is one frame after the release and the last is two
    // seconds after it.
    for (int frame = 1; frame <= kFlingFrames; ++frame) s.step(start + frame / kFrameRate, &offX, &offY, fixed, list);
    benchmark::DoNotOptimize(offY);
  }
  // The flags multiply 240 by the iterations, divide by the time and invert the result: an
  // iteration of 2.4 µs shows as 10 ns a step.
  state.counters["per_step"] =
      benchmark::Counter(kFlingFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollerFling);

// ---- the kit board's frames ----

constexpr float kBoardWidth = 800;
constexpr float kBoardHeight = 600;
constexpr double kFrameStep = 1.0 / 60;

// Commands in the frame, and those of the layers rebuilt for it.
struct FrameCount {
  uint64_t all = 0;
  uint64_t rebuilt = 0;
};

// A layer counts as rebuilt when its generation differs from the one stored for the previous
// frame, which is then replaced. With layers of 30 and 12 commands of which the second changed,
// `all` is 42 and `rebuilt` is 12.
FrameCount countCommands(const TVUFrame* f, std::vector<uint32_t>* generations) {
  FrameCount n;
  // Entries added here are zero, so a layer seen for the first time counts as rebuilt if its
  // generation is not zero.
  generations->resize(f->layer_count);
  for (uint32_t i = 0; i < f->layer_count; ++i) {
    n.all += f->layers[i].command_count;
    if ((*generations)[i] != f->layers[i].generation) n.rebuilt += f->layers[i].command_count;
    (*generations)[i] = f->layers[i].generation;
  }
  return n;
}

void reportCommands(benchmark::State& state, const FrameCount& total) {
  // One iteration is one frame, so the counters are averages per frame.
  const double frames = static_cast<double>(state.iterations());
  state.counters["commands"] = static_cast<double>(total.all) / frames;
  state.counters["rebuilt"] = static_cast<double>(total.rebuilt) / frames;
}

std::unique_ptr<tvu::KitBoard> newBoard() {
  auto board = std::make_unique<tvu::KitBoard>();
  board->init(TVU_VIEW_KIT, nullptr);
  board->setSize(kBoardWidth, kBoardHeight);
  return board;
}

void BM_KitBoardFirstFrame(benchmark::State& state) {
  FrameCount total;
  for (auto _ : state) {
    // Making the board, counting its commands and destroying it happen while the clock is stopped;
    // buildFrame is what gets timed.
    state.PauseTiming();
    std::unique_ptr<tvu::KitBoard> board = newBoard();
    // Empty for each new board, so its generations are not compared with those of the board
    // before.
    std::vector<uint32_t> generations;
    state.ResumeTiming();
    const TVUFrame* f = board->buildFrame(1);
    state.PauseTiming();
    // Read while the board that handed out the frame still exists.
    const FrameCount n = countCommands(f, &generations);
    total.all += n.all;
    total.rebuilt += n.rebuilt;
    board.reset();
    state.ResumeTiming();
  }
  reportCommands(state, total);
}
BENCHMARK(BM_KitBoardFirstFrame)->Unit(benchmark::kMicrosecond);

// Frames of a board after `change` (called with the frame number before each frame).
template <typename Change>
void boardFrames(benchmark::State& state, Change change) {
  std::unique_ptr<tvu::KitBoard> board = newBoard();
  std::vector<uint32_t> generations;
  double now = 1;
  // The first frame is built and counted outside the loop: its full build stays out of the totals,
  // and `generations` holds what the next frame is compared with.
  countCommands(board->buildFrame(now), &generations);
  FrameCount total;
  uint64_t frame = 0;
  for (auto _ : state) {
    // The change and the counting are timed with the frame. The idle case pays for the counting
    // too, which makes it the baseline for the other two.
    change(*board, frame++);
    const TVUFrame* f = board->buildFrame(now += kFrameStep);
    const FrameCount n = countCommands(f, &generations);
    total.all += n.all;
    total.rebuilt += n.rebuilt;
  }
  reportCommands(state, total);
}

void BM_KitBoardIdleFrame(benchmark::State& state) {
  boardFrames(state, [](tvu::KitBoard&, uint64_t) {});
}
BENCHMARK(BM_KitBoardIdleFrame)->Unit(benchmark::kMicrosecond);

// The pointer moves between two swatches: one section is drawn again.
void BM_KitBoardHoverFrame(benchmark::State& state) {
  boardFrames(state, [](tvu::KitBoard& board, uint64_t frame) {
    // The layout has to be current before a target is looked up, as its rectangle is read below.
    board.ensureLayout();
    const char* names[2] = {"kit.swatch.1", "kit.swatch.2"};
    // Even frames take the first swatch and odd ones the second, so the pointer changes target
    // every time. Both names must exist on the board, because the answer of find is used directly
    // as an index.
    const tvu::Target& t = board.targets.targets[board.targets.find(tvu::targetId(names[frame % 2]))];
    TVUEvent move{};
    move.kind = TVU_EVENT_MOVE;
    move.x = (t.x0 + t.x1) / 2;
    // Targets are placed in the content and events in the view, so the scroll offset comes off: a
    // centre at 700 with the board scrolled by 200 is pointed at as 500.
    move.y = (t.y0 + t.y1) / 2 - board.scrollY;
    board.handleEvent(move);
  });
}
BENCHMARK(BM_KitBoardHoverFrame)->Unit(benchmark::kMicrosecond);

// The accent changes every frame: every section is drawn again, without a new layout.
void BM_KitBoardThemeFrame(benchmark::State& state) {
  boardFrames(state, [](tvu::KitBoard&, uint64_t frame) {
    // Alternating two values makes each frame's accent differ from the last; setting the same one
    // again would change nothing.
    if (frame % 2) tvu::setAccent(0, 0);
    else tvu::setAccent(0x3366CCFF, 0x6699FFFF);
  });
  // The accent is set without naming a board, so it outlives this one; it is put back for the
  // benchmarks that run afterwards.
  tvu::setAccent(0, 0);
}
BENCHMARK(BM_KitBoardThemeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
