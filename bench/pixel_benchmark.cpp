// The sprite editor's save, which the host runs after every stroke: the PNG
// and the sidecar of a 256 x 256 sprite of four layers, and of one layer at
// 1024 x 1024. Pictures look like drawn sprites: runs of a few colours with
// transparent areas. A fill of an empty 1024 x 1024 layer with its end of edit
// (target under 8 ms), the undo of that fill, and the undo of flattening 8
// layers of 1024 x 1024 (each under 16 ms). The tilemap editor's save, its load and a bucket fill
// over a full 256 x 256 map with every cell painted and 100 things, and a
// select-all move of a thing on every cell with its undo. The font
// editor's work after a setting change: DejaVu Sans rasterised for ASCII at
// 16 px, and with Latin Extended at 32 px; and the try-out line drawn with the result.
// One pencil drag event of a 16-pixel segment on a 256 x 256 sprite of four
// layers through the host's event call, with the frame and the composite
// picture the host then asks for (target under 8.3 ms, one 120 Hz frame).
// One Pencil drag event on a full 256 x 256 tilemap whose cells come from a
// tileset of 16 x 16 tiles, with the frame, whose map layer re-sorts and
// re-emits every tile picture (target under 16 ms).
// The sprite export sheet's GIF: 8 frames of 32 x 32 at 4x, which the sheet
// encodes on opening to show the file size (target under 16 ms, so it opens
// within a frame), and 60 frames of 64 x 64 at 8x (a figure).
// A pencil drag in the font view with its frame (under 8.3 ms), and a font
// stroke's end with the save of its files (under 16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/font_raster.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/sprite_export.h"
#include "editor/pixel/sprite_view.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/tilemap_doc.h"
#include "editor/pixel/tilemap_view.h"

namespace {

constexpr uint32_t kColours[] = {0x1D2B53FFu, 0x7E2553FFu, 0x008751FFu, 0xFFA300FFu};

tvu::pixel::SpriteDoc spriteOf(int32_t side, int layers) {
  tvu::pixel::SpriteDoc doc;
  doc.blank(side, side);
  for (int index = 0; index < layers; ++index) {
    if (index > 0) {
      tvu::pixel::Layer layer;
      layer.uid = static_cast<uint32_t>(doc.image.nextUid++);
      layer.name = "Layer " + std::to_string(index + 1);
      layer.pixels = tvu::pixel::makePixels(side, side, 0);
      doc.image.layers.push_back(layer);
    }
    std::vector<uint32_t>& words = *doc.image.layers.back().pixels;
    for (int32_t y = 0; y < side; ++y) {
      for (int32_t x = 0; x < side; ++x) {
        // Shapes offset per layer: a quarter of each layer is drawn.
        const bool drawn = ((x / 16 + y / 16 + index) % 4) == 0;
        words[static_cast<size_t>(y) * side + x] = drawn ? kColours[(x / 5 + y / 7 + index) % 4] : 0;
      }
    }
  }
  doc.image.touch(doc.image.bounds());
  doc.changed();
  return doc;
}

void save(benchmark::State& state, int32_t side, int layers) {
  tvu::pixel::SpriteDoc doc = spriteOf(side, layers);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> png = doc.png();
    const std::string meta = doc.metaJson();
    bytes = png.size() + meta.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PencilDragFrame256FourLayers(benchmark::State& state) {
  constexpr int32_t kSide = 256;
  constexpr int32_t kSegment = 16;
  std::unique_ptr<tvu::pixel::SpriteView> view(
      static_cast<tvu::pixel::SpriteView*>(tvu::pixel::makePixelView(tvu::pixel::kSpriteViewKind)));
  view->init(tvu::pixel::kSpriteViewKind, nullptr);
  view->setSize(1280, 800);
  const std::vector<uint8_t> png = spriteOf(kSide, 4).png();
  view->setImage(png.data(), png.size(), nullptr, 0);
  view->build(0);
  TVUViewHandle handle{view.get(), 0};
  const auto at = [&](uint32_t kind, int32_t px, int32_t py) {
    TVUEvent e{};
    e.kind = kind;
    e.clicks = 1;
    e.x = view->origin[0] + (static_cast<float>(px) + 0.5f) * view->zoom;
    e.y = view->origin[1] + (static_cast<float>(py) + 0.5f) * view->zoom;
    return e;
  };
  int32_t x = 0;
  int32_t y = 8;
  uint32_t rows = 0;
  TVUEvent press = at(TVU_EVENT_PRESS, x, y);
  tvu_view_handle_event(&handle, &press);
  double now = 1;
  for (auto _ : state) {
    x += kSegment;
    if (x >= kSide) {
      x = 0;
      y = (y + 3) % kSide;
      // Every row has been drawn once kSide rows on: the other colour keeps each segment changing pixels.
      if (++rows % kSide == 0) view->doc.colour ^= 0xFFFFFF00u;
    }
    TVUEvent drag = at(TVU_EVENT_DRAG, x, y);
    tvu_view_handle_event(&handle, &drag);
    now += 1.0 / 120;
    benchmark::DoNotOptimize(tvu_view_frame(&handle, now));
    benchmark::DoNotOptimize(tvu_view_pixels(&handle, 1));
  }
  const bool drawing = view->stroke.active;
  TVUEvent release = at(TVU_EVENT_RELEASE, x, y);
  tvu_view_handle_event(&handle, &release);
  // 0 would mean the drags never reached a stroke and the figure measures nothing.
  state.counters["stroke"] = drawing ? 1 : 0;
}
BENCHMARK(BM_PencilDragFrame256FourLayers)->Unit(benchmark::kMillisecond);

void BM_TilemapPencilDragFrame256(benchmark::State& state) {
  constexpr int32_t kSide = 256;
  constexpr int32_t kTiles = 16;  // a side of the tileset, in tiles
  constexpr int32_t kCell = 16;
  tvu::pixel::TilemapDoc map;
  map.blank(kSide, kSide, kCell);
  map.image = "tiles";
  for (int32_t r = 0; r < kSide; ++r) {
    for (int32_t c = 0; c < kSide; ++c) map.setCell(r, c, 1 + (r + c) % (kTiles - 1), (r * 3 + c) % kTiles, 0);  // never the brush's (0, 0)
  }
  const std::string text = map.json();
  std::vector<uint32_t> words(static_cast<size_t>(kTiles * kCell) * (kTiles * kCell));
  for (size_t i = 0; i < words.size(); ++i) words[i] = 0x000000FFu | static_cast<uint32_t>(i * 2654435761u) << 8;
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), kTiles * kCell, kTiles * kCell);
  std::unique_ptr<tvu::pixel::TilemapView> view(
      static_cast<tvu::pixel::TilemapView*>(tvu::pixel::makePixelView(tvu::pixel::kTilemapViewKind)));
  view->init(tvu::pixel::kTilemapViewKind, nullptr);
  view->setSize(1280, 800);
  TVUViewHandle handle{view.get(), 0};
  tvu_view_set_tilemap(&handle, text.data(), text.size());
  tvu_view_set_tileset(&handle, png.data(), png.size());
  tvu_view_frame(&handle, 0);
  const auto at = [&](uint32_t kind, int32_t row, int32_t column) {
    TVUEvent e{};
    e.kind = kind;
    e.clicks = 1;
    e.x = view->origin[0] + (static_cast<float>(column) + 0.5f) * kCell * view->zoom;
    e.y = view->origin[1] + (static_cast<float>(row) + 0.5f) * kCell * view->zoom;
    return e;
  };
  int32_t row = 0;
  int32_t column = 0;
  int32_t step = 1;
  TVUEvent press = at(TVU_EVENT_PRESS, row, column);
  tvu_view_handle_event(&handle, &press);
  double now = 1;
  const TVUFrame* frame = nullptr;
  uint32_t generation = 0;
  uint32_t rebuilds = 0;
  const uint32_t firstEdit = view->document.viewGeneration;
  for (auto _ : state) {
    // Back and forth along the rows, one new cell a drag, so each drag changes the map.
    column += step;
    if (column < 0 || column >= kSide) {
      step = -step;
      column += step;
      row = (row + 1) % kSide;
    }
    TVUEvent drag = at(TVU_EVENT_DRAG, row, column);
    tvu_view_handle_event(&handle, &drag);
    now += 1.0 / 120;
    frame = tvu_view_frame(&handle, now);
    benchmark::DoNotOptimize(frame);
    for (uint32_t i = 0; i < frame->layer_count; ++i) {
      if (frame->layers[i].id != tvu::pixel::tilemap::kLayerMap) continue;
      rebuilds += frame->layers[i].generation != generation ? 1 : 0;
      generation = frame->layers[i].generation;
    }
  }
  // 1: every drag rebuilt the map layer.
  state.counters["rebuilt"] = benchmark::Counter(static_cast<double>(rebuilds), benchmark::Counter::kAvgIterations);
  state.counters["edits"] = benchmark::Counter(static_cast<double>(view->document.viewGeneration - firstEdit), benchmark::Counter::kAvgIterations);
  // The map layer of the last frame: every cell's tile picture, rebuilt after the drag.
  uint32_t tiles = 0;
  for (uint32_t i = 0; frame != nullptr && i < frame->layer_count; ++i) {
    if (frame->layers[i].id == tvu::pixel::tilemap::kLayerMap) tiles = frame->layers[i].command_count;
  }
  state.counters["tiles"] = tiles;
  // 0 would mean the drags never painted and the figure measures nothing.
  state.counters["painting"] = view->busy() ? 1 : 0;
  TVUEvent release = at(TVU_EVENT_RELEASE, row, column);
  tvu_view_handle_event(&handle, &release);
}
BENCHMARK(BM_TilemapPencilDragFrame256)->Unit(benchmark::kMillisecond);
// A sheet of 8 x 8 drawn cells with a clip of `frames` of them, exported as a GIF at `scale`.
void gifExport(benchmark::State& state, int32_t cell, int32_t frames, int32_t scale) {
  tvu::pixel::SpriteDoc doc = spriteOf(cell * 8, 2);
  doc.gridSize = cell;
  tvu::pixel::Clip clip;
  clip.name = "Walk";
  for (int32_t i = 0; i < frames; ++i) clip.frames.push_back(i % 64);
  doc.clips.push_back(clip);
  const tvu::pixel::ExportChoice choice{tvu::pixel::kExportGif, 0, 0, scale};
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    tvu::pixel::exportSprite(doc, choice, &bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_ExportGifEight32At4(benchmark::State& state) { gifExport(state, 32, 8, 4); }
BENCHMARK(BM_ExportGifEight32At4)->Unit(benchmark::kMillisecond);

void BM_ExportGifSixty64At8(benchmark::State& state) { gifExport(state, 64, 60, 8); }
BENCHMARK(BM_ExportGifSixty64At8)->Unit(benchmark::kMillisecond);

void BM_SaveSprite256FourLayers(benchmark::State& state) { save(state, 256, 4); }
BENCHMARK(BM_SaveSprite256FourLayers)->Unit(benchmark::kMillisecond);

void BM_SaveSprite1024OneLayer(benchmark::State& state) { save(state, 1024, 1); }
BENCHMARK(BM_SaveSprite1024OneLayer)->Unit(benchmark::kMillisecond);

// Each fill starts from the empty layer: the previous one is undone untimed.
void BM_FillEmptyLayer1024(benchmark::State& state) {
  tvu::pixel::SpriteDoc doc;
  doc.blank(1024, 1024);
  for (auto _ : state) {
    doc.fill(512, 512, kColours[0]);
    state.PauseTiming();
    doc.undoStep();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillEmptyLayer1024)->Unit(benchmark::kMillisecond);

void BM_UndoFill1024(benchmark::State& state) {
  tvu::pixel::SpriteDoc doc;
  doc.blank(1024, 1024);
  doc.fill(512, 512, kColours[0]);
  for (auto _ : state) {
    doc.undoStep();
    state.PauseTiming();
    doc.redoStep();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoFill1024)->Unit(benchmark::kMillisecond);

void BM_UndoFlattenEightLayers1024(benchmark::State& state) {
  tvu::pixel::SpriteDoc doc = spriteOf(1024, 8);
  doc.flatten();
  for (auto _ : state) {
    doc.undoStep();
    state.PauseTiming();
    doc.redoStep();
    state.ResumeTiming();
  }
  state.counters["layers"] = static_cast<double>(doc.image.layers.size());
}
BENCHMARK(BM_UndoFlattenEightLayers1024)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& dejaVuSans() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

tvu::font::MakeConfig configOf(const std::vector<std::string>& characters, int32_t size) {
  tvu::font::FontDoc doc;
  tvu::font::FontState wanted;
  wanted.characters = characters;
  tvu::font::MakeConfig config;
  config.size = size;
  config.codepoints = doc.codepoints(wanted);
  return config;
}

void rasterise(benchmark::State& state, const std::vector<std::string>& characters, int32_t size) {
  const std::vector<uint8_t>& file = dejaVuSans();
  const tvu::font::MakeConfig config = configOf(characters, size);
  tvu::font::FontState font;
  for (auto _ : state) {
    if (!tvu::font::makeFont(file.data(), file.size(), config, &font)) state.SkipWithError("no font");
    benchmark::DoNotOptimize(font.pixels);
  }
  state.counters["glyphs"] = static_cast<double>(font.glyphs.size());
  state.counters["atlas_side"] = static_cast<double>(font.imageWidth);
}

void BM_MakeFontAscii16(benchmark::State& state) { rasterise(state, {"ascii"}, 16); }
BENCHMARK(BM_MakeFontAscii16)->Unit(benchmark::kMillisecond);

void BM_MakeFontLatinExtended32(benchmark::State& state) { rasterise(state, {"ascii", "latin_extended"}, 32); }
BENCHMARK(BM_MakeFontLatinExtended32)->Unit(benchmark::kMillisecond);

void BM_DrawTryText(benchmark::State& state) {
  const std::vector<uint8_t>& file = dejaVuSans();
  tvu::font::FontState font;
  if (!tvu::font::makeFont(file.data(), file.size(), configOf({"ascii"}, 16), &font)) state.SkipWithError("no font");
  std::vector<uint32_t> out;
  int32_t width = 0, height = 0;
  for (auto _ : state) {
    tvu::font::drawText(font, "SCORE 004200 \xC2\xB7 Game Over!", &out, &width, &height);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_DrawTryText)->Unit(benchmark::kMicrosecond);

// A font view showing DejaVu Sans at 16 px with accents (over 500 glyphs in the
// grid), its "W" selected and zoomed to fit, as the person sees it before painting.
std::unique_ptr<tvu::font::FontView> fontViewOfDejaVu() {
  std::unique_ptr<tvu::font::FontView> view(
      static_cast<tvu::font::FontView*>(tvu::pixel::makePixelView(tvu::font::kFontViewKind)));
  view->init(tvu::font::kFontViewKind, nullptr);
  view->setSize(1280, 800);
  tvu::font::FontState wanted = view->document.state;
  wanted.size = 16;
  wanted.characters = {"ascii", "latin_extended"};
  const std::vector<uint8_t>& file = dejaVuSans();
  view->commit(view->document.remake(wanted, std::make_shared<const std::vector<uint8_t>>(file), "ttf"));
  view->pick('W');
  view->build(0);
  return view;
}

TVUEvent atAtlasPixel(const tvu::font::FontView& view, uint32_t kind, int32_t px, int32_t py) {
  TVUEvent e{};
  e.kind = kind;
  e.clicks = 1;
  e.x = view.origin[0] + (static_cast<float>(px) + 0.5f) * view.zoom;
  e.y = view.origin[1] + (static_cast<float>(py) + 0.5f) * view.zoom;
  return e;
}

// One drag event of a pencil stroke across a row of the glyph (every pixel on
// it new), then the frame and the atlas picture; once the glyph is painted
// over, the stroke is dropped and begun again outside the timing.
void BM_FontPencilDragFrame(benchmark::State& state) {
  std::unique_ptr<tvu::font::FontView> view = fontViewOfDejaVu();
  TVUViewHandle handle{view.get(), 0};
  const tvu::font::GlyphInfo glyph = *view->glyph();
  const uint64_t laidOut = view->laidOutKey;
  const auto begin = [&] {
    view->endStroke(false);
    TVUEvent press = atAtlasPixel(*view, TVU_EVENT_PRESS, glyph.x, glyph.y);
    tvu_view_handle_event(&handle, &press);
  };
  begin();
  int32_t row = 0;
  bool stroking = true;
  size_t changes = 0;
  double now = 1;
  for (auto _ : state) {
    if (row == glyph.h) {
      state.PauseTiming();
      begin();
      row = 0;
      state.ResumeTiming();
    }
    const int32_t x = row % 2 == 0 ? glyph.x + glyph.w - 1 : glyph.x;
    TVUEvent drag = atAtlasPixel(*view, TVU_EVENT_DRAG, x, glyph.y + row);
    tvu_view_handle_event(&handle, &drag);
    row += 1;
    now += 1.0 / 120;
    benchmark::DoNotOptimize(tvu_view_frame(&handle, now));
    benchmark::DoNotOptimize(tvu_view_pixels(&handle, 1));
    stroking = stroking && view->stroking;
    changes = std::max(changes, view->strokeChanges.size());
  }
  // 0 would mean the drags never reached a stroke, or a stroke laid the view out again.
  state.counters["stroke"] = stroking && view->laidOutKey == laidOut ? 1 : 0;
  state.counters["changed_pixels"] = static_cast<double>(changes);
  state.counters["glyphs"] = static_cast<double>(view->document.state.glyphs.size());
}
BENCHMARK(BM_FontPencilDragFrame)->Unit(benchmark::kMillisecond);

// A stroke's end as the host meets it: the step committed, the frame, and the
// three files read back to save (the atlas PNG encoded anew).
void BM_FontStrokeEndAndSave(benchmark::State& state) {
  std::unique_ptr<tvu::font::FontView> view = fontViewOfDejaVu();
  TVUViewHandle handle{view.get(), 0};
  const tvu::font::GlyphInfo glyph = *view->glyph();
  std::vector<uint8_t> png;
  std::string json;
  int32_t step = 0;
  double now = 1;
  for (auto _ : state) {
    step = (step + 1) % (glyph.w * glyph.h);
    view->eraser = !view->eraser;
    TVUEvent press = atAtlasPixel(*view, TVU_EVENT_PRESS, glyph.x + step % glyph.w, glyph.y + step / glyph.w);
    tvu_view_handle_event(&handle, &press);
    TVUEvent release = press;
    release.kind = TVU_EVENT_RELEASE;
    tvu_view_handle_event(&handle, &release);
    now += 1.0 / 120;
    benchmark::DoNotOptimize(tvu_view_frame(&handle, now));
    json.resize(tvu_view_font_json(&handle, nullptr, 0));
    tvu_view_font_json(&handle, json.data(), static_cast<uint32_t>(json.size()));
    png.resize(tvu_view_font_png(&handle, nullptr, 0));
    tvu_view_font_png(&handle, png.data(), static_cast<uint32_t>(png.size()));
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["steps"] = static_cast<double>(view->document.undoStack.size());
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_FontStrokeEndAndSave)->Unit(benchmark::kMillisecond);

constexpr int kMapSide = 256;
constexpr int kMapThings = 100;

// Every cell painted from a small tileset in patches, some tagged; things
// spread over the map with a few properties each.
tvu::pixel::TilemapDoc fullMap() {
  tvu::pixel::TilemapDoc doc;
  doc.blank(kMapSide, kMapSide, 16);
  doc.image = "tiles/outdoor";
  for (int r = 0; r < kMapSide; ++r) {
    for (int c = 0; c < kMapSide; ++c) doc.setCell(r, c, (c / 4) % 8, (r / 4) % 6, (r * 7 + c) % 23 == 0 ? 3 : 0);
  }
  doc.kinds = {{"coin", "items", 0, {}}, {"slime", "monsters", 2, {}}};
  for (int i = 0; i < kMapThings; ++i) {
    tvu::pixel::TileThing thing{i % 3 == 0 ? "slime" : "coin", {}, {}};
    thing.props = {tvu::pixel::TileProp::ofNumber("hp", std::to_string(10 + i)),
                   tvu::pixel::TileProp::ofText("say", "hello " + std::to_string(i)),
                   tvu::pixel::TileProp::ofYesNo("awake", i % 2 == 0),
                   tvu::pixel::TileProp::ofCell("home", (i * 37) % kMapSide, (i * 11) % kMapSide)};
    doc.putThing((i * 53) % kMapSide, (i * 97) % kMapSide, thing);
  }
  return doc;
}

void BM_TilemapJson(benchmark::State& state) {
  const tvu::pixel::TilemapDoc doc = fullMap();
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = doc.json();
    bytes = text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TilemapJson)->Unit(benchmark::kMillisecond);

void BM_TilemapLoad(benchmark::State& state) {
  const std::string text = fullMap().json();
  tvu::pixel::TilemapDoc doc;
  for (auto _ : state) {
    const bool loaded = doc.load(text.data(), static_cast<unsigned>(text.size()));
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_TilemapLoad)->Unit(benchmark::kMillisecond);

// One gesture filling every cell: the map is one tile, the brush another.
void BM_TilemapBucketFill(benchmark::State& state) {
  tvu::pixel::TilemapDoc doc;
  doc.blank(kMapSide, kMapSide, 16);
  int brush = 0;
  for (int r = 0; r < kMapSide; ++r) {
    for (int c = 0; c < kMapSide; ++c) doc.setCell(r, c, 0, 0, 0);
  }
  for (auto _ : state) {
    brush = brush == 1 ? 2 : 1;
    doc.brush[0] = brush;
    doc.begin();
    doc.bucket(kMapSide / 2, kMapSide / 2);
    doc.end();
  }
}
BENCHMARK(BM_TilemapBucketFill)->Unit(benchmark::kMillisecond);

// A thing on every cell but the last column, each referring to its right-hand
// neighbour; all of them moved one cell right (their references following) and
// the move undone, as one drag of a select-all and its undo.
void BM_TilemapMoveAllThings(benchmark::State& state) {
  tvu::pixel::TilemapDoc doc;
  doc.blank(kMapSide, kMapSide, 16);
  std::vector<tvu::pixel::PlacedThing> all;
  for (int r = 0; r < kMapSide; ++r) {
    for (int c = 0; c + 1 < kMapSide; ++c) {
      all.push_back({r, c, {"coin", {tvu::pixel::TileProp::ofCell("next", r, c + 1)}, {}}});
    }
  }
  doc.putThings(std::move(all));
  for (auto _ : state) {
    doc.selectAllThings();
    const bool moved = doc.moveThings(0, 1, false, nullptr, nullptr);
    const bool undone = doc.undo();
    benchmark::DoNotOptimize(moved && undone);
  }
}
BENCHMARK(BM_TilemapMoveAllThings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
