// tavlo.js: the player in a browser page. The page (index.html) fetches the game
// package into the virtual file system, mounts the game's saved data, and calls
// main; main makes the WebGL 2 context, the Player and the loop and returns, and the
// browser calls the loop from then on: requestAnimationFrame with a 30 Hz clock, or
// for a counted test run (--ticks N) a timer, one tick a call, leaving the last
// frame on the canvas.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/current_engine_scope.h"
#include "formats/project_limits.h"
#include "platform/files/bounded_read.h"
#include "platform/zip/zip_archive.h"
#include "shells/web/frame_hash.h"
#include "shells/web/web_save_schedule.h"
#include "shells/web/tick_clock.h"
#include "shells/web/program/web_audio.h"
#include "shells/web/program/web_input.h"
#include "shells/web/program/web_page.h"
#include "shells/player/core/player.h"
#include "shells/player/core/script_compiler.h"
#include "shells/desktop/gl_functions.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/renderer.h"

namespace {

constexpr const char* kCanvas = "#canvas";

struct WebArguments {
  std::string package;
  std::string saveFolder;  // ends in "/"
  std::uint32_t ticks = 0;  // 0: play until the page closes
};

WebArguments parseArguments(int argc, char** argv) {
  WebArguments arguments;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--package") arguments.package = value;
    if (name == "--save") arguments.saveFolder = value;
    if (name == "--ticks") arguments.ticks = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
  }
  return arguments;
}

class GlTextureUploader final : public TextureUploader {
 public:
  std::uint32_t upload(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
    return uploadTexture(rgba, static_cast<int>(width), static_cast<int>(height));
  }
  void release(std::uint32_t gpuTexture) override { deleteTexture(gpuTexture); }
};

struct WebPlayer {
  WebArguments arguments;
  GlFunctions gl;
  std::unique_ptr<Renderer> renderer;
  GlTextureUploader uploader;
  std::unique_ptr<Player> player;
  WebInput input;
  WebAudioOutput audio;
  TickClock clock;
  std::uint32_t ticksRun = 0;
  WebSaveSchedule saves;
  bool stopShown = false;  // the page says once why the game stopped
};

TvVector2i canvasSize() {
  TvVector2i size;
  emscripten_get_canvas_element_size(kCanvas, &size.x, &size.y);
  return size;
}

void runTick(WebPlayer& web) {
  TvInputData record;
  web.input.fill(record, web.player->previousInput(), canvasSize(), web.player->sceneSize());
  web.player->updateFrame(record);
  const Engine* engine = web.player->engine();
  if (engine != nullptr && engine->hasError && !web.stopShown) {
    // A page has no console in view: the error the player printed is said on the page too.
    web.stopShown = true;
    showGameStopped(std::string(engine->error.type) + ": " + engine->error.message);
  }
  web.audio.pump(web.player->audio().transport());
  if (web.arguments.ticks > 0) reportTick(web.ticksRun, frameHash(web.player->frame()));
  ++web.ticksRun;
}

void draw(WebPlayer& web) {
  const TvRenderFrame* frame = web.player->engine() ? &web.player->frame() : nullptr;
  web.renderer->renderFrame(frame, canvasSize(),
                            [&web](std::uint32_t handle) { return static_cast<GLuint>(web.player->gpuTexture(handle)); });
}

// The scripts changed the game's storage since the save folder was last written.
bool storageChanged(const WebPlayer& web) {
  const Engine* engine = web.player->engine();
  return engine != nullptr && engine->world.storageDirty;
}

// The game's storage goes to the save folder only when a store is to be written: a
// game that saves on every tick is written out at the stores' pace, not at its own.
// What a copy into localStorage cost, the folder's write with it, sets the next one's.
void writeSaves(WebPlayer& web, const SaveWrites& writes) {
  if (!writes.localStorage && !writes.indexedDb) return;
  const double start = emscripten_get_now();
  if (storageChanged(web)) {
    Engine* engine = web.player->engine();
    TvCurrentEngineScope current(engine);
    engine->saveStorageIfChanged();
  }
  if (writes.localStorage) {
    writeLocalStorage();
    web.saves.localStorageTook(emscripten_get_now() - start);
  }
  if (writes.indexedDb) writeIndexedDb();
}

std::string finishedSummary(const WebPlayer& web) {
  const WebAudioCount& sound = web.audio.count();
  Engine* engine = web.player->engine();
  char text[256];
  std::snprintf(text, sizeof text,
                "{\"ticks\":%" PRIu32 ",\"audioBlocks\":%" PRIu64 ",\"audibleBlocks\":%" PRIu64
                ",\"audioChecksum\":\"%016" PRIx64 "\",\"gameError\":%s}",
                web.ticksRun, sound.blocks, sound.audible, sound.checksum,
                engine != nullptr && engine->hasError ? "true" : "false");
  return text;
}

void iterate(void* data) {
  WebPlayer& web = *static_cast<WebPlayer*>(data);
  if (web.arguments.ticks > 0) {
    runTick(web);
    draw(web);
    if (web.ticksRun < web.arguments.ticks) return;
    emscripten_cancel_main_loop();
    reportFinished(finishedSummary(web));
    return;
  }
  const double now = emscripten_get_now();
  const int ticks = web.clock.advance(now);
  for (int i = 0; i < ticks; ++i) runTick(web);
  if (storageChanged(web)) web.saves.saved();
  writeSaves(web, web.saves.due(now));
  draw(web);
}

// The page checked for WebGL 2 before starting; a context that still fails is said the same way.
bool makeContext(bool keepPicture) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  // A counted run leaves its last frame readable after the loop ends.
  attributes.preserveDrawingBuffer = keepPicture ? EM_TRUE : EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  return context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

// A package that is not a ZIP archive, or holds a name twice, would end the
// player; the page says so instead.
bool packageReadable(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (tavlo_files::readFileBounded(path, tvu::kMaxProjectBytes, bytes) != tavlo_files::ReadOutcome::Read) {
    return false;
  }
  const std::optional<tavlo_zip::ZipArchive> archive = tavlo_zip::ZipArchive::open(bytes);
  return archive.has_value() && !archive->repeatedName();
}

}  // namespace

// The page calls this when it is hidden or closed: the loop does not run while it is
// hidden, and a closed page never runs it again, so what the game saved and the
// schedule held back is written now.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_write_saves(void* player) {
  WebPlayer& web = *static_cast<WebPlayer*>(player);
  if (storageChanged(web)) web.saves.saved();
  writeSaves(web, web.saves.leaving());
}

int main(int argc, char** argv) {
  auto* web = new WebPlayer;  // lives as long as the page: the browser calls the loop after main returns
  web->arguments = parseArguments(argc, argv);
  if (!packageReadable(web->arguments.package)) {
    showPageProblem("broken");
    return 1;
  }
  if (!makeContext(web->arguments.ticks > 0) ||
      !loadGLFunctions(web->gl, [](const char* name) { return emscripten_webgl_get_proc_address(name); })) {
    showPageProblem("webgl");
    return 1;
  }
  web->renderer = std::make_unique<Renderer>(web->gl);
  web->renderer->create(kDefaultSceneSize);
  web->player = std::make_unique<Player>(web->arguments.saveFolder, web->uploader, compileGameScripts);
  web->player->setStopsInPlace();
  if (!web->player->loadGame(web->arguments.package)) {
    showPageProblem("failed");
    return 1;
  }
  web->renderer->createFramebuffers(web->player->sceneSize());
  if (web->arguments.ticks == 0) writeSavesWhenHidden(web);
  web->input.listen(kCanvas);
  // The page starts the program on the first key or click, which is when browsers let sound play.
  web->audio.open();
  // The transport reads the game's blocks from now on; the loop pumps it each tick.
  HostAudio& sound = web->player->audio();
  sound.transport() = AudioTransport(&sound.blocks(), &sound.queue());
  emscripten_set_main_loop_arg(iterate, web, 0, 0);
  if (web->arguments.ticks > 0) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
  return 0;
}
