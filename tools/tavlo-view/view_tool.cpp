// The two commands of tavlo-view and their arguments.
#include "tools/tavlo-view/view_tool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

#include "editor/capi/tvu.h"
#include "editor/base/l10n.h"
#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/code/code_view.h"
#include "editor/compose/register_editor.h"
#include "editor/sound/panes/audio_view.h"
#include "tools/tavlo-project/project_tool.h"
#include "tools/tavlo-view/pack_folder.h"
#include "tools/tavlo-view/art_command.h"
#include "tools/tavlo-view/game_run.h"
#include "tools/tavlo-view/home_list.h"
#include "tools/tavlo-view/home_steps.h"
#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "shells/linux/render/font_set.h"
#include "shells/linux/render/png_file.h"
#include "shells/linux/render/renderer.h"
#include "tools/tavlo-view/png_file.h"
#include "tools/tavlo-view/raster.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"
#include "tools/tavlo-view/sprite_flows.h"
#include "tools/tavlo-view/window_command.h"
#include "editor/home/news/news.h"
#include "platform/files/bounded_read.h"
#include "platform/files/write_failure.h"
#include "tools/tavlo-help-reference/help_folder.h"

namespace tavlo_view {
namespace {

constexpr const char* kUsage =
    "usage: tavlo-view picture KIND OUT.png [--size WxH] [--full] [--dark] [--touch] [--scale N] [--boxes] [--locale CODE]\n"
    "                         [--script FILE [--sibling FILE]... [--at LINE:COLUMN] [--type TEXT] [--edit N]... [--hover]]\n"
    "                         [--platform mac|windows|ipad|web] [--show TARGET] [--info KEY=VALUE]...  (kind 80)\n"
    "                         [--project PATH [--ticks N]] [--open FILE[#TARGET]]  (--open: kinds 20, 21, 22 and 192)\n"
    "                         [--open TARGET]...  (kind 70: help targets opened in order; \"readme:\" shows the\n"
    "                         --project's read-me)\n"
    "                         [--layout FILE] [--perform COMMAND]...  (kind 192 only)\n"
    "                         [--keyboard HEIGHT]  (kind 192: an on-screen keyboard that high is shown)\n"
    "                         [--drag PANE:X,Y]  (kind 192: the pane's bar dragged to the point and held)\n"
    "                         [--hint 1|2|3] [--converted KIND NAME FROM] [--whats-new note|panel]  (kind 192)\n"
    "                         [--home FILE]  (kinds 50 and 51: the home list the view is filled from; its paths\n"
    "                         are read beside it, else in the build's catalogue folder)\n"
    "                         [--whats-new panel]  (kind 50: the panel opened as the person opens it)\n"
    "                         [--choose TARGET=ROW] [--field TARGET=TEXT]  (kinds 50 and 51: the menu or field a\n"
    "                         press of TARGET opens, answered)\n"
    "                         [--save NAME[:PLACE]] [--folder] [--sheet]  (kind 51: the save begun, the folder\n"
    "                         offered and chosen, the pane in a sheet window of its own)\n"
    "                         [--press NAME]...  (a control of the window, or a target of any other view)\n"
    "                         [--tray TOP:BOTTOM:TAB]  (a pane in the window's compact tray)\n"
    "                         [--dock]  (kind 1 with --script: the picture is the code view's picker dock)\n"
    "                         [--file PATH]  (kind 7: a picture; kind 8: a \".tilemap\"; kind 9: a \".font.json\")\n"
    "                         [--pixel COMMAND]...  (kinds 7, 8 and 9: the host's pixel commands)\n"
    "                         [--sprite-flow pack|copy|placeholder|replace|style|note]  (kind 7 with --file)\n"
    "                         [--begin TEXT]  (kind 43: the sheet opened for \"KIND[:NAME]\")\n"
    "                         [--find TEXT]  (kind 71 with --project: the find pane searches for it)\n"
    "                         [--activity FILE]  (kind 82: the sessions' JSON the host hands the Assistant pane)\n"
    "                         [--ask CLIENT [--ask-project NAME]]  (kind 81: the client asks in, or to open NAME)\n"
    "                         [--help DIR]  (the help folder every view reads; the build's own by default)\n"
    "                         [--sheet] [--show-mechanic ID]  (kinds 41, 42 and 44: the sheet window, a mechanic)\n"
    "                         [--packs DIR]  (the packs and mechanics of DIR added to the library first)\n"
    "                         [--progress JSON]  (kind 72: the guide's progress, restored once its guide is read)\n"
    "                         [--export-setup KIND] [--export-state STATE[:MESSAGE]] [--download NAME] [--sheet]\n"
    "                         (kind 60: the target chosen, the download sheet, the state the host reports)\n"
    "                         [--email TEXT]  (kind 84: the remembered address) [--age-state TEXT]  (the age gate's state)\n"
    "       tavlo-view access KIND [--size WxH] [--dark] [--touch] [--boxes] [--platform P] [--show TARGET]\n"
    "                         [--script FILE [--sibling FILE]... [--at LINE:COLUMN] [--type TEXT] [--edit N]...]\n"
    "                         [--file PATH] [--home FILE]\n"
    "                         (a script's or a file's lines end with their node keys)\n"
    "       tavlo-view art LIST STYLE SEED OUTDIR [--palette NAME]\n";
constexpr uint32_t kDefaultWidth = 800;
constexpr uint32_t kDefaultHeight = 600;
constexpr uint32_t kMaxSide = 16384;  // points of a view and pixels of a picture
constexpr uint32_t kMaxScale = 4;
// The builds an audio pane may take to decode: a file of the longest decoded
// length (twenty minutes) at three seconds a build, with room to spare.
constexpr uint32_t kMaxDecodeBuilds = 1000;
// The most ticks a picture waits for: ten minutes of the game.
constexpr uint32_t kMaxTicks = 18000;
constexpr double kFrameTime = 0;  // the tool builds every frame at the same moment
// A script's view is drawn as it stands a second after opening: checked, caret shown.
constexpr double kCheckedTime = 1.0;
// How far right of the caret the hovering pointer rests: inside the character after it.
constexpr float kHoverInset = 3;

struct Options {
  bool picture = false;
  uint32_t kind = 0;
  std::string out;
  uint32_t width = kDefaultWidth;
  uint32_t height = kDefaultHeight;
  bool full = false;
  bool dark = false;
  bool touch = false;
  uint32_t scale = 1;
  bool boxes = false;  // fixed metrics and the small rasteriser: no fonts, no GL
  // The code view's script, its sibling modules and the caret (1-based; 0 none).
  std::string script;
  std::vector<std::string> siblings;
  uint32_t atLine = 0;
  uint32_t atColumn = 0;
  std::string typed;  // typed after the caret is placed, one character at a time
  bool typing = false;
  std::vector<uint32_t> edits;  // edit actions performed after typing, as the host's menus do
  bool hover = false;  // the pointer then rests on the caret's character, the command key held
  uint32_t platform = 0;  // TVUPlatformKind
  std::string locale;     // an interface locale's code (fr, de, es, ja, ko, zh-Hans); empty: English
  bool show = false;      // the settings view shows `target` (kind 80 only)
  std::string target;
  // What the host tells the settings view (kind 80): status texts, the allowed apps.
  std::vector<std::pair<std::string, std::string>> infos;
  // The window root (kind 192): a project to attach, a layout text, commands to perform.
  std::string project;
  std::string layout;
  std::vector<WindowStep> steps;  // commands performed and controls pressed, in order
  uint32_t ticks = 0;  // with a project: ticks of the running game before the frame
  uint32_t keyboard = 0;  // points of an on-screen keyboard over the window's bottom; 0 none
  // A pane's bar dragged to a point of the window and held there (pane id 0: none).
  uint32_t dragPane = 0;
  uint32_t dragX = 0;
  uint32_t dragY = 0;
  std::string open;    // with a project: the file the audio (22), bank (21) or SFX (20) pane shows, "#" and a target
  std::vector<std::string> opens;  // the help view (70): every target, opened in order
  // A sprite view's picture file (".png"; its ".meta.json" beside it when there
  // is one), or a tilemap view's ".tilemap" (its tileset picture beside it).
  std::string file;
  // The host's numbered pixel commands (tvu_view_pixel_command), run in order after the file opens.
  std::vector<uint32_t> pixelCommands;
  // A sprite view's pack or starter-art flow, staged on a small project of its own.
  std::string spriteFlow;
  // The window root's compact tray as a pane is told it: the card edge, the tray edge and the tab.
  bool tray = false;
  uint32_t trayTop = 0;
  uint32_t trayBottom = 0;
  uint32_t trayTab = 0;
  // The new-asset sheet's opening text: a kind key, optionally ":" and a name.
  std::string begin;
  bool begins = false;
  // The picture shows the code view's picker dock, at the same size, in place of the code.
  bool dock = false;
  // The find pane's query (kind 71).
  std::string find;
  bool finding = false;
  // The window root's hint card: a hint number, or a converted project's card.
  uint32_t hint = 0;
  bool converted = false;
  uint32_t convertedKind = 0;
  std::string convertedName;
  std::string convertedFrom;
  std::string whatsNew;  // "note" or "panel"
  // The Assistant pane's activity text (kind 82), read from a file.
  std::string activity;
  // The ask sheet's question (kind 81): the client, and the project it would have opened.
  std::string askClient;
  bool asks = false;
  std::string askProject;
  bool asksProject = false;
  std::string home;      // the home view's list (kinds 50 and 51)
  // The save-only pane (kind 51): the save begun with a name and place, the folder offered and chosen.
  bool saves = false;
  std::string saveName;
  std::string savePlace;
  bool folder = false;
  // The guide pane's progress (kind 72), handed over as the host restores it.
  std::string progress;
  bool hasProgress = false;
  std::string help = tavlo_help_reference::defaultHelpFolder();  // the help folder; a missing one leaves help empty
  // Project Settings (kinds 41, 42 and 44): shown in a sheet window of its own, a mechanic shown.
  bool sheet = false;
  std::string mechanic;
  bool showsMechanic = false;
  // The export sheet (kind 60): the target chosen, the state the host reports
  // with its words, and the download sheet's name.
  bool exportSetup = false;
  uint32_t exportKind = 0;
  bool exportState = false;
  uint32_t exportStateNumber = 0;
  std::string exportMessage;
  bool downloads = false;
  std::string downloadName;
  // The sign-in sheet's remembered address (kind 84), and the age gate's state, set first.
  bool hasEmail = false;
  std::string email;
  bool hasAgeState = false;
  std::string ageState;
  std::string packs;  // a folder of "{id}.json" manifests with their ".tavlopack" archives
};

constexpr uint32_t kWindowKind = 192;
constexpr uint32_t kHintMax = 3;  // a converted project's card has its own option
constexpr uint32_t kSpriteKind = 7;
constexpr uint32_t kTilemapKind = 8;
constexpr std::string_view kTilemapExtension = ".tilemap";
constexpr uint32_t kFontKind = 9;
constexpr std::string_view kPictureExtension = ".png";
constexpr std::string_view kSidecarExtension = ".meta.json";
constexpr std::string_view kFontExtension = ".font.json";
constexpr std::string_view kAtlasExtension = ".font.png";
constexpr std::string_view kSourceExtensions[] = {"ttf", "otf"};

// The host platforms by name, in TVUPlatformKind order.
constexpr const char* kPlatformNames[] = {"mac", "windows", "ipad", "web"};
constexpr uint32_t kPlatformIpad = 2;

bool parsePlatform(const std::string& text, uint32_t* platform) {
  for (uint32_t i = 0; i < std::size(kPlatformNames); ++i) {
    if (text == kPlatformNames[i]) {
      *platform = i;
      return true;
    }
  }
  return false;
}

bool parseNumber(const std::string& text, uint32_t* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc{} && stop == end;
}

bool parseSize(const std::string& text, uint32_t* width, uint32_t* height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && *width >= 1 &&
         *height >= 1 && *width <= kMaxSide && *height <= kMaxSide;
}

bool isSettingsKind(uint32_t kind) {
  return kind == TVU_VIEW_SETTINGS || kind == TVU_VIEW_PACKS || kind == TVU_VIEW_MECHANICS;
}

// The options that take a value, which follows them.
constexpr std::string_view kValueOptions[] = {
    "--size", "--script", "--help", "--sibling", "--type", "--edit", "--at", "--locale", "--platform", "--info",
    "--show", "--packs", "--project", "--keyboard", "--drag", "--layout", "--perform", "--press", "--choose",
    "--field", "--save", "--tray", "--activity", "--ask", "--ask-project", "--progress", "--find", "--hint",
    "--whats-new", "--home", "--open", "--ticks", "--file", "--sprite-flow", "--pixel", "--begin", "--export-setup",
    "--export-state", "--email", "--age-state", "--download", "--show-mechanic", "--scale",
};

// What is wrong with the arguments, naming the argument; empty when they fit.
std::string parse(const std::vector<std::string>& args, Options* o) {
  if (args.empty()) return "no command given (picture, access or art)";
  o->picture = args[0] == "picture";
  if (!o->picture && args[0] != "access") return "unknown command '" + args[0] + "' (picture, access or art)";
  if (args.size() < 2) return args[0] + " needs a KIND";
  if (!parseNumber(args[1], &o->kind)) return "the KIND is a view kind number, not '" + args[1] + "'";
  size_t i = 2;
  if (o->picture) {
    if (args.size() < 3 || args[2].empty() || args[2][0] == '-') return "picture needs OUT.png after the KIND";
    o->out = args[2];
    i = 3;
  }
  // An option's value it cannot take; `i` is at the value.
  const auto wrongValue = [&](const std::string& option) {
    return option + " does not take '" + args[i] + "'";
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue =
        std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions);
    if (takesValue && i + 1 == args.size()) return a + " needs a value";
    if (a == "--dark") {
      o->dark = true;
    } else if (a == "--touch") {
      o->touch = true;
    } else if (a == "--boxes") {
      o->boxes = true;
    } else if (a == "--size") {
      if (!parseSize(args[++i], &o->width, &o->height)) return wrongValue(a);
    } else if (a == "--script") {
      o->script = args[++i];
    } else if (a == "--help") {
      o->help = args[++i];
    } else if (a == "--sibling") {
      o->siblings.push_back(args[++i]);
    } else if (a == "--type") {
      o->typed = args[++i];
      o->typing = true;
    } else if (a == "--edit") {
      uint32_t action = 0;
      if (!parseNumber(args[++i], &action)) return wrongValue(a);
      o->edits.push_back(action);
    } else if (a == "--hover") {
      o->hover = true;
    } else if (a == "--at") {
      const std::string& at = args[++i];
      const size_t colon = at.find(':');
      if (colon == std::string::npos || !parseNumber(at.substr(0, colon), &o->atLine) ||
          !parseNumber(at.substr(colon + 1), &o->atColumn) || o->atLine < 1 || o->atColumn < 1) {
        return wrongValue(a);
      }
    } else if (a == "--locale") {
      o->locale = args[++i];
      if (tvu::l10nLocaleFind(o->locale.c_str()) < 0) return wrongValue(a);
    } else if (a == "--platform") {
      if (!parsePlatform(args[++i], &o->platform)) return wrongValue(a);
    } else if (a == "--info") {
      const std::string text = args[++i];
      const size_t equals = text.find('=');
      if (equals == std::string::npos || equals == 0) return wrongValue(a);
      o->infos.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    } else if (a == "--show") {
      o->show = true;
      o->target = args[++i];
    } else if (a == "--packs") {
      o->packs = args[++i];
    } else if (a == "--project") {
      o->project = args[++i];
    } else if (a == "--keyboard") {
      if (!parseNumber(args[++i], &o->keyboard) || o->keyboard > kMaxSide) return wrongValue(a);
    } else if (a == "--drag") {
      // PANE:X,Y, the pane's id and a point in points.
      const std::string text = args[++i];
      const size_t colon = text.find(':');
      const size_t comma = colon == std::string::npos ? colon : text.find(',', colon + 1);
      if (comma == std::string::npos || !parseNumber(text.substr(0, colon), &o->dragPane) || o->dragPane == 0 ||
          !parseNumber(text.substr(colon + 1, comma - colon - 1), &o->dragX) ||
          !parseNumber(text.substr(comma + 1), &o->dragY) || o->dragX > kMaxSide || o->dragY > kMaxSide) {
        return wrongValue(a);
      }
    } else if (a == "--layout") {
      o->layout = args[++i];
    } else if (a == "--perform" || a == "--press") {
      o->steps.push_back(WindowStep{a == "--press", args[++i], 0, {}});
    } else if (a == "--choose" || a == "--field") {
      const std::string text = args[++i];
      const size_t equals = text.find('=');
      if (equals == std::string::npos || equals == 0) return wrongValue(a);
      o->steps.push_back(
          WindowStep{true, text.substr(0, equals), static_cast<uint8_t>(a == "--choose" ? 1 : 2), text.substr(equals + 1)});
    } else if (a == "--save") {
      const std::string text = args[++i];
      const size_t colon = text.find(':');
      o->saves = true;
      o->saveName = text.substr(0, colon);
      o->savePlace = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    } else if (a == "--folder") {
      o->folder = true;
    } else if (a == "--tray") {
      // TOP:BOTTOM:TAB, in points and the tab's number.
      const std::string text = args[++i];
      const size_t first = text.find(':');
      const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
      if (second == std::string::npos || !parseNumber(text.substr(0, first), &o->trayTop) ||
          !parseNumber(text.substr(first + 1, second - first - 1), &o->trayBottom) ||
          !parseNumber(text.substr(second + 1), &o->trayTab) || o->trayBottom < o->trayTop) {
        return wrongValue(a);
      }
      o->tray = true;
    } else if (a == "--activity") {
      o->activity = args[++i];
      if (o->activity.empty()) return wrongValue(a);
    } else if (a == "--ask") {
      o->askClient = args[++i];
      o->asks = true;
    } else if (a == "--ask-project") {
      o->askProject = args[++i];
      o->asksProject = true;
    } else if (a == "--progress") {
      o->progress = args[++i];
      o->hasProgress = true;
    } else if (a == "--find") {
      o->find = args[++i];
      o->finding = true;
    } else if (a == "--hint") {
      if (!parseNumber(args[++i], &o->hint) || o->hint < 1 || o->hint > kHintMax) return wrongValue(a);
    } else if (a == "--converted") {
      if (i + 3 >= args.size()) return "--converted needs KIND NAME FROM";
      if (!parseNumber(args[++i], &o->convertedKind)) return wrongValue(a);
      o->converted = true;
      o->convertedName = args[++i];
      o->convertedFrom = args[++i];
    } else if (a == "--whats-new") {
      o->whatsNew = args[++i];
      if (o->whatsNew != "note" && o->whatsNew != "panel") return wrongValue(a);
    } else if (a == "--home") {
      o->home = args[++i];
      if (o->home.empty()) return wrongValue(a);
    } else if (a == "--open") {
      o->open = args[++i];
      o->opens.push_back(o->open);
    } else if (a == "--ticks") {
      if (!parseNumber(args[++i], &o->ticks) || o->ticks > kMaxTicks) return wrongValue(a);
    } else if (a == "--file") {
      o->file = args[++i];
      if (o->file.empty()) return wrongValue(a);
    } else if (a == "--sprite-flow") {
      o->spriteFlow = args[++i];
      if (!tavlo_view::isSpriteFlow(o->spriteFlow)) return wrongValue(a);
    } else if (a == "--pixel") {
      uint32_t command = 0;
      if (!parseNumber(args[++i], &command)) return wrongValue(a);
      o->pixelCommands.push_back(command);
    } else if (a == "--begin") {
      o->begin = args[++i];
      o->begins = true;
    } else if (a == "--export-setup") {
      if (!parseNumber(args[++i], &o->exportKind)) return wrongValue(a);
      o->exportSetup = true;
    } else if (a == "--export-state") {
      // STATE, or STATE:MESSAGE where the message may hold colons of its own.
      const std::string text = args[++i];
      const size_t colon = text.find(':');
      if (!parseNumber(text.substr(0, colon), &o->exportStateNumber)) return wrongValue(a);
      if (colon != std::string::npos) o->exportMessage = text.substr(colon + 1);
      o->exportState = true;
    } else if (a == "--email") {
      o->email = args[++i];
      o->hasEmail = true;
    } else if (a == "--age-state") {
      o->ageState = args[++i];
      o->hasAgeState = true;
    } else if (a == "--download") {
      o->downloadName = args[++i];
      o->downloads = true;
    } else if (a == "--sheet") {
      o->sheet = true;
    } else if (a == "--show-mechanic") {
      o->mechanic = args[++i];
      o->showsMechanic = true;
    } else if (a == "--dock" && o->picture) {
      o->dock = true;
    } else if (a == "--full" && o->picture) {
      o->full = true;
    } else if (a == "--scale" && o->picture) {
      if (!parseNumber(args[++i], &o->scale) || o->scale < 1 || o->scale > kMaxScale) return wrongValue(a);
    } else if (!a.starts_with("--")) {
      return "'" + a + "' is no option";
    } else if (!o->picture && (a == "--dock" || a == "--full" || a == "--scale")) {
      return a + " is for pictures only";
    } else {
      return "unknown option '" + a + "'";
    }
  }
  // Scripts belong to the code view alone, and only the settings view takes a
  // section or row to show.
  const bool scripted = !o->script.empty() || !o->siblings.empty() || o->atLine > 0 || o->typing || !o->edits.empty();
  if (scripted && (o->kind != tvu::code::kCodeViewKind || o->script.empty())) {
    return "--script and its options are for kind 1, with --script";
  }
  if (o->dock && o->script.empty()) return "--dock needs --script";
  // A project goes to the window or to any single view (game panes run it); the
  // rest of the window's options are its own, but for presses, which any view takes.
  const bool performs = std::any_of(o->steps.begin(), o->steps.end(), [](const WindowStep& s) { return !s.press; });
  const bool windowed = !o->layout.empty() || performs || o->dragPane != 0;
  if (windowed && o->kind != kWindowKind) return "--layout, --perform and --drag are for kind 192";
  if (o->ticks > 0 && o->project.empty()) return "--ticks needs --project";
  const bool opens =
      o->kind == TVU_VIEW_AUDIO || o->kind == TVU_VIEW_BANK || o->kind == TVU_VIEW_SFX || o->kind == kWindowKind;
  if (o->opens.size() > 1 && o->kind != TVU_VIEW_HELP) return "--open is given once but for kind 70";
  if (!o->open.empty() && o->kind != TVU_VIEW_HELP && (o->project.empty() || !opens)) {
    return "--open is for kind 70, or kinds 20, 21, 22 and 192 with --project";
  }
  const bool fileKind = o->kind == kSpriteKind || o->kind == kTilemapKind || o->kind == kFontKind;
  if (!o->file.empty() && !fileKind) return "--file is for kinds 7, 8 and 9";
  if (!o->spriteFlow.empty() && (o->file.empty() || o->kind != kSpriteKind)) {
    return "--sprite-flow is for kind 7 with --file";
  }
  const bool pixelKind = o->kind == kSpriteKind || o->kind == kTilemapKind || o->kind == kFontKind;
  if (!o->pixelCommands.empty() && !pixelKind) return "--pixel is for kinds 7, 8 and 9";
  if (o->begins && o->kind != TVU_VIEW_NEW_ASSET) return "--begin is for kind 43";
  if (o->finding && (o->kind != TVU_VIEW_FIND || o->project.empty())) return "--find is for kind 71 with --project";
  if (!o->activity.empty() && o->kind != TVU_VIEW_ACTIVITY) return "--activity is for kind 82";
  if ((o->asks && o->kind != TVU_VIEW_ASK) || (o->asksProject && !o->asks)) {
    return "--ask is for kind 81, and --ask-project needs --ask";
  }
  const bool homeKind = o->kind == TVU_VIEW_HOME || o->kind == TVU_VIEW_HOME_PLACES;
  if (!o->home.empty() && !homeKind) return "--home is for kinds 50 and 51";
  if (!o->whatsNew.empty() && o->kind != kWindowKind && (o->kind != TVU_VIEW_HOME || o->whatsNew != "panel")) {
    return "--whats-new is for kind 192, and --whats-new panel for kind 50";
  }
  if (o->showsMechanic && !isSettingsKind(o->kind)) return "--show-mechanic is for kinds 41, 42 and 44";
  const bool sheetKind = isSettingsKind(o->kind) || o->kind == TVU_VIEW_HOME_PLACES || o->kind == TVU_VIEW_EXPORT;
  if (o->sheet && !sheetKind) return "--sheet is for kinds 41, 42, 44, 51 and 60";
  if ((o->saves || o->folder) && o->kind != TVU_VIEW_HOME_PLACES) return "--save and --folder are for kind 51";
  const bool answers = std::any_of(o->steps.begin(), o->steps.end(), [](const WindowStep& s) { return s.answer != 0; });
  if (answers && !homeKind) return "--choose and --field are for kinds 50 and 51";
  if ((o->exportSetup || o->exportState || o->downloads) && o->kind != TVU_VIEW_EXPORT) {
    return "--export-setup, --export-state and --download are for kind 60";
  }
  if (o->hasEmail && o->kind != TVU_VIEW_SIGN_IN) return "--email is for kind 84";
  if (o->hasProgress && o->kind != TVU_VIEW_GUIDE) return "--progress is for kind 72";
  if ((o->show || !o->infos.empty()) && o->kind != TVU_VIEW_APP_SETTINGS) return "--show and --info are for kind 80";
  return {};
}

struct HandleCloser {
  void operator()(TVUViewHandle* h) const { tvu_view_destroy(h); }
};
using Handle = std::unique_ptr<TVUViewHandle, HandleCloser>;
struct GameCloser {
  void operator()(TVUGame* g) const { tvu_game_destroy(g); }
};

// The frame drawn by the editor's renderer on an offscreen GL context.
int renderedPicture(const Options& o, const TVUFrame& frame, const std::shared_ptr<tavlo_render::FontSet>& fonts,
                    TVUViewHandle* view, TVUGame* game, std::string* err) {
  std::string reason;
  const std::unique_ptr<tavlo_gpu::OffscreenContext> context = tavlo_gpu::OffscreenContext::create(reason);
  // The driver stays mapped to the end, so that a sanitised run can tell the
  // blocks it keeps for the process's life from leaks of our own.
  if (context != nullptr) tavlo_gpu::pinDriverLibraries();
  std::unique_ptr<tavlo_render::Renderer> renderer;
  if (context != nullptr) renderer = tavlo_render::Renderer::create(context->device(), o.scale, fonts, reason);
  if (renderer == nullptr) {
    *err += "tavlo-view: no renderer: " + reason + " (try --boxes)\n";
    return 1;
  }
  renderer->setPixels([view](uint32_t id) -> std::optional<TVUPixels> {
    const TVUPixels* pixels = tvu_view_pixels(view, id);
    if (pixels == nullptr) return std::nullopt;
    return *pixels;
  });
  // The host shows the picture of the game the view's frame names: a mechanic demo's, for one.
  tvu::game::Session* drawn = tvu::viewOf(view)->drawnGame();
  showGame(*renderer, drawn != nullptr ? tvu::handleOf(drawn) : game);
  const std::optional<tavlo_render::Picture> picture = renderer->pixels(frame, o.scale);
  errno = 0;
  if (!picture || !tavlo_render::png::write(picture->bytes, picture->width, picture->height, o.out)) {
    *err += "tavlo-view: " + tavlo_files::cannotWriteText(o.out, errno) + "\n";
    return 1;
  }
  return 0;
}

int picture(const Options& o, TVUViewHandle* view, TVUGame* game, double now,
            const std::shared_ptr<tavlo_render::FontSet>& fonts, std::string* err) {
  const TVUFrame* frame = tvu_view_frame(view, now);
  uint32_t height = o.height;
  if (o.full) {
    // The content height is the view's own; the frame does not carry it.
    const float content = tvu::viewOf(view)->contentHeight;
    if (content > 0) {
      height = static_cast<uint32_t>(std::min<double>(std::ceil(content), kMaxSide));
      tvu_view_set_size(view, static_cast<float>(o.width), static_cast<float>(height));
      frame = tvu_view_frame(view, now);
    }
  }
  const uint64_t pixelsWide = uint64_t{o.width} * o.scale;
  const uint64_t pixelsHigh = uint64_t{height} * o.scale;
  if (pixelsWide > kMaxSide || pixelsHigh > kMaxSide) {
    *err += "tavlo-view: a picture of " + std::to_string(pixelsWide) + "x" + std::to_string(pixelsHigh) +
            " pixels is too large\n";
    return 1;
  }
  if (!o.boxes) return renderedPicture(o, *frame, fonts, view, game, err);
  const Canvas canvas =
      rasterise(*frame, static_cast<uint32_t>(pixelsWide), static_cast<uint32_t>(pixelsHigh),
                static_cast<float>(o.scale), [view](uint32_t id) { return tvu_view_pixels(view, id); });
  errno = 0;
  if (!writePngFile(o.out, canvas)) {
    *err += "tavlo-view: " + tavlo_files::cannotWriteText(o.out, errno) + "\n";
    return 1;
  }
  return 0;
}

// The module a script file holds: its file name less ".py".
std::string moduleOf(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() >= 3 && name.ends_with(".py")) name.resize(name.size() - 3);
  return name;
}

// A file the view opens, read as every program reads its inputs (a folder, a
// device or a pipe is refused); false, after adding "tavlo-view: cannot read
// PATH: why" to `err` when given (a file that may be missing is read without).
bool readText(const std::string& path, std::string* text, std::string* err = nullptr) {
  std::string why;
  const std::optional<std::vector<uint8_t>> bytes = tavlo_files::readInputFile(path, why);
  if (!bytes) {
    if (err != nullptr) *err += "tavlo-view: " + why + "\n";
    return false;
  }
  text->assign(bytes->begin(), bytes->end());
  return true;
}

// Hands the script and its siblings to the code view through its own
// operations, then builds the frames a person would have seen by then: at 0
// and a second later, when the check has run and the caret shows.
bool loadScript(const Options& o, TVUViewHandle* handle, std::string* err) {
  auto* view = static_cast<tvu::code::CodeView*>(tvu::viewOf(handle));
  std::string text;
  if (!readText(o.script, &text, err)) return false;
  for (const std::string& path : o.siblings) {
    std::string sibling;
    if (!readText(path, &sibling, err)) return false;
    view->set_sibling(moduleOf(path), sibling, false);
  }
  view->set_module_name(moduleOf(o.script));
  view->set_text(text);
  tvu_view_set_focused(handle, 1);
  tvu_view_frame(handle, 0);
  if (o.atLine > 0) view->go_to(int64_t{o.atLine} - 1, int64_t{o.atColumn} - 1);
  // As typed: one character a call, so "(" and "," trigger as they do on a keyboard.
  for (size_t at = 0; at < o.typed.size();) {
    size_t next = at + 1;
    while (next < o.typed.size() && (static_cast<unsigned char>(o.typed[next]) & 0xC0) == 0x80) ++next;
    tvu_view_insert_text(handle, o.typed.data() + at, static_cast<uint32_t>(next - at));
    at = next;
  }
  for (uint32_t action : o.edits) view->edit_action(action);
  tvu_view_frame(handle, kCheckedTime);
  if (o.hover) {
    // The pointer rests on the caret's character with the command key held.
    const tvu::code::Box caret = view->caret_rect();
    view->hover_link(caret.x + kHoverInset, caret.y + caret.h / 2, true);
  }
  return true;
}

// Hands the picture file, its sidecar when there is one and its stem as the
// asset name to the sprite view, as a host does when it opens the file.
bool loadPicture(const Options& o, TVUViewHandle* handle, std::string* err) {
  std::string png;
  if (!readText(o.file, &png, err)) return false;
  std::string base = o.file;
  if (base.ends_with(kPictureExtension)) base.resize(base.size() - kPictureExtension.size());
  std::string meta;
  const std::string sidecar = base + std::string(kSidecarExtension);
  const bool hasMeta = std::filesystem::is_regular_file(sidecar) && readText(sidecar, &meta);
  std::string stem = std::filesystem::path(o.file).filename().string();
  if (stem.ends_with(kPictureExtension)) stem.resize(stem.size() - kPictureExtension.size());
  tvu_view_set_asset_name(handle, stem.c_str());
  if (!tvu_view_set_image(handle, reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                          hasMeta ? meta.data() : nullptr, hasMeta ? meta.size() : 0)) {
    *err += "tavlo-view: " + o.file + " is not a PNG picture\n";
    return false;
  }
  return true;
}

// Hands a font description, its atlas and its source font when they lie beside
// it (same stem; ".font.png", then ".ttf" or ".otf") and its stem as the asset
// name to the font view, as a host does when it opens the font.
bool loadFont(const Options& o, TVUViewHandle* handle, std::string* err) {
  std::string json;
  if (!readText(o.file, &json, err)) return false;
  std::string base = o.file;
  if (base.ends_with(kFontExtension)) base.resize(base.size() - kFontExtension.size());
  std::string png;
  const std::string atlas = base + std::string(kAtlasExtension);
  const bool hasAtlas = std::filesystem::is_regular_file(atlas) && readText(atlas, &png);
  std::string source;
  std::string ext;
  for (std::string_view candidate : kSourceExtensions) {
    const std::string path = base + "." + std::string(candidate);
    if (std::filesystem::is_regular_file(path) && readText(path, &source)) {
      ext = candidate;
      break;
    }
  }
  tvu_view_set_asset_name(handle, std::filesystem::path(base).filename().string().c_str());
  const auto* atlasBytes = reinterpret_cast<const uint8_t*>(png.data());
  const auto* sourceBytes = reinterpret_cast<const uint8_t*>(source.data());
  if (!tvu_view_set_font(handle, json.data(), json.size(), hasAtlas ? atlasBytes : nullptr, png.size(),
                         ext.empty() ? nullptr : sourceBytes, source.size(), ext.c_str())) {
    *err += "tavlo-view: " + o.file + " is not a font description\n";
    return false;
  }
  return true;
}

// Hands the map's text and its stem as the asset name to the tilemap view, and
// the tileset picture the map names when it lies beside the map ("IMAGE.png",
// else "IMAGE"): a missing tileset is no error, the side panel says so.
bool loadTilemap(const Options& o, TVUViewHandle* handle, std::string* err) {
  std::string text;
  if (!readText(o.file, &text, err)) return false;
  const std::filesystem::path path(o.file);
  std::string stem = path.filename().string();
  if (stem.ends_with(kTilemapExtension)) stem.resize(stem.size() - kTilemapExtension.size());
  tvu_view_set_asset_name(handle, stem.c_str());
  if (!tvu_view_set_tilemap(handle, text.data(), text.size())) {
    *err += "tavlo-view: " + o.file + " is not a tilemap\n";
    return false;
  }
  const std::string image = tvu_view_tileset_name(handle);
  if (image.empty()) return true;
  for (const std::string& name : {image + std::string(kPictureExtension), image}) {
    const std::filesystem::path picture = path.parent_path() / name;
    std::string png;
    if (!std::filesystem::is_regular_file(picture) || !readText(picture.string(), &png)) continue;
    tvu_view_set_tileset(handle, reinterpret_cast<const uint8_t*>(png.data()), png.size());
    break;
  }
  return true;
}

// A script's listing ends each node's line with the node's key
// ("code.error.41.close"), which names the line a row stands under.
std::string withKeys(const std::string& text, const tvu::View& view) {
  std::string keyed;
  size_t start = 0;
  for (uint32_t i = 0; i < view.nodes.count && start < text.size(); ++i) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    keyed.append(text, start, end - start);
    const char* key = view.nodes[i].key;
    if (key && *key) keyed += std::string(" ") + key;
    keyed += '\n';
    start = end + 1;
  }
  return keyed;
}

// Hands the audio pane a project file as the host does, then builds frames until
// the pane has decoded or refused it, one slice a build.
bool openAudio(TVUViewHandle* view, TVUGame* game, const std::string& name, double now, std::string* err) {
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_file(game, name.c_str(), &length);
  if (bytes == nullptr) {
    *err += "tavlo-view: the project has no file " + name + "\n";
    return false;
  }
  tvu_view_set_audio(view, name.c_str(), bytes, length);
  const auto* audio = dynamic_cast<const tvu::sound::AudioView*>(tvu::viewOf(view));
  for (uint32_t i = 0; audio != nullptr && audio->request != audio->done && i < kMaxDecodeBuilds; ++i) {
    tvu_view_frame(view, now);
  }
  return true;
}

struct BankCloser {
  void operator()(TVUSoundBank* b) const { tvu_sound_bank_destroy(b); }
};
using BankHandle = std::unique_ptr<TVUSoundBank, BankCloser>;

// Loads a project's sound bank file as the host does, attaches it to the bank or
// sound-effect pane and hands the pane the target after "#" ("sound:coin").
bool openBank(TVUViewHandle* view, TVUGame* game, const std::string& open, BankHandle* bank, std::string* err) {
  const size_t hash = open.find('#');
  const std::string name = open.substr(0, hash);
  const std::string target = hash == std::string::npos ? std::string() : open.substr(hash + 1);
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_file(game, name.c_str(), &length);
  if (bytes == nullptr) {
    *err += "tavlo-view: the project has no file " + name + "\n";
    return false;
  }
  bank->reset(tvu_sound_bank_create());
  if (!tvu_sound_bank_set_data(bank->get(), name.c_str(), bytes, length)) {
    *err += "tavlo-view: " + name + " is no sound bank\n";
    return false;
  }
  tvu_view_set_sound_bank(view, bank->get());
  if (!target.empty()) tvu::viewOf(view)->openAt(name.c_str(), target.c_str());
  return true;
}

// Opens help targets in order, as a person's clicks would; "readme:" hands the
// project's read-me to the view as the window root does.
bool openHelp(TVUViewHandle* view, TVUGame* game, const std::vector<std::string>& opens, std::string* err) {
  for (const std::string& target : opens) {
    if (target != "readme:") {
      tvu_help_open(view, target.c_str());
      tvu_view_frame(view, kFrameTime);
      continue;
    }
    const uint32_t length = tvu_help_read_me_name(game, nullptr, 0);
    std::string name(length, '\0');
    if (length > 0) tvu_help_read_me_name(game, name.data(), length + 1);
    uint32_t size = 0;
    const uint8_t* bytes = name.empty() ? nullptr : tvu_game_file(game, name.c_str(), &size);
    if (bytes == nullptr) {
      *err += "tavlo-view: the project has no read-me\n";
      return false;
    }
    tvu_help_show_read_me(view, bytes, size, game);
    tvu_view_frame(view, kFrameTime);
  }
  return true;
}

// Hands the Assistant pane the sessions' text of a file, as the host does.
bool setActivity(TVUViewHandle* view, const std::string& path, std::string* err) {
  std::string json;
  if (!readText(path, &json, err)) return false;
  if (json.size() > UINT32_MAX ||
      tvu_mcp_activity_set(view, json.data(), static_cast<uint32_t>(json.size())) == 0) {
    *err += "tavlo-view: " + path + " holds no \"sessions\" list\n";
    return false;
  }
  return true;
}

// A project's name as the host gives it: its folder's or archive's, less ".tavlo".
std::string projectName(const std::string& project) {
  std::filesystem::path path(project);
  if (!path.has_filename()) path = path.parent_path();
  std::string name = path.filename().string();
  if (name.ends_with(".tavlo")) name.resize(name.size() - std::string_view(".tavlo").size());
  return name;
}

// Hands a Project Settings view what the host hands it when it opens the
// pane: the stored settings, the project's top-level script names, one a line,
// and the project's name (its folder's or archive's, less ".tavlo").
void handSettings(TVUViewHandle* view, TVUGame* game, const std::string& project) {
  uint32_t length = 0;
  const uint8_t* settings = tvu_game_file(game, "settings.tavloproj", &length);
  if (settings != nullptr) tvu_view_set_project_settings(view, settings, length);
  std::string scripts;
  for (const std::string& name : tvu::sessionOf(game)->fileNames()) {
    if (name.ends_with(".py") && name.find('/') == std::string::npos) scripts += name + "\n";
  }
  tvu_view_set_project_scripts(view, scripts.c_str());
  tvu_view_set_project_name(view, projectName(project).c_str());
}

// The menu a view asked the host for and nobody answered, one row a line.
std::string menuLines(const tvu::View& view) {
  if (view.menuSerial == 0) return {};
  std::string lines = "menu\n";
  for (uint32_t i = 0; i < view.menuRows.count; ++i) {
    const TVUMenuItem& row = view.menuRows[i];
    lines += "  item \"" + std::string(row.title) + "\"" + (row.flags == 3 ? " checked" : "") + "\n";
  }
  return lines;
}

// Presses named targets of a single view in order, as a click on each would.
bool pressTargets(TVUViewHandle* view, const std::vector<WindowStep>& steps, std::string* err) {
  tvu::View* v = tvu::viewOf(view);
  for (const WindowStep& step : steps) {
    if (!step.press) {
      *err += "tavlo-view: --perform needs kind 192\n";
      return false;
    }
    v->ensureLayout();
    const bool home = v->kind == TVU_VIEW_HOME || v->kind == TVU_VIEW_HOME_PLACES;
    const int32_t at = v->targets.find(tvu::targetId(step.name.c_str()));
    if (at < 0) {
      *err += (home ? "tavlo-view: no control " : "tavlo-view: the view has no target ") + step.name + "\n";
      return false;
    }
    const tvu::Target target = v->targets.targets[at];  // pressing may lay the view out again
    v->activate(target, tvu::kActionPress);
    if (step.answer == 1) {
      const int64_t item = homeMenuItem(*v, step.name, step.text);
      if (item < 0) {
        *err += "tavlo-view: no control " + step.text + "\n";
        return false;
      }
      tvu_view_menu_select(view, v->menuSerial, static_cast<uint32_t>(item));
    } else if (step.answer == 2) {
      if (v->fieldSerial == 0) {
        *err += "tavlo-view: no control " + step.name + "\n";
        return false;
      }
      tvu_view_field_end(view, v->fieldSerial, step.text.c_str(), tvu::kFieldReturn);
    }
  }
  return true;
}

}  // namespace

int runViewTool(const std::vector<std::string>& args, std::string* out, std::string* err) {
  if (args.size() == 1 && args[0] == "--help") {
    *out += kUsage;
    return 0;
  }
  tvu::registerEditor();
  tvu::news::registerNews();
  if (!args.empty() && args[0] == "art") return runArtCommand({args.begin() + 1, args.end()}, out, err);
  Options o;
  if (const std::string wrong = parse(args, &o); !wrong.empty()) {
    *err += "tavlo-view: " + wrong + "\n" + kUsage;
    return 2;
  }
  tavlo_help_reference::loadHelpFolder(o.help);
  // As a host does when the system's language is the one asked for.
  if (!o.locale.empty()) tvu_set_locale(o.locale.c_str());
  // The age gate is the process's: the views made below read it as they open.
  if (o.hasAgeState) tvu_age_set_state(o.ageState.c_str());
  // Without --boxes the view measures with the interface fonts the picture draws in.
  std::shared_ptr<tavlo_render::FontSet> fonts;
  TVUPlatform platform{nullptr, nullptr};
  if (!o.boxes) {
    std::string error;
    // The iPad measures with the touch column of the font set, as its host does.
    fonts = tavlo_render::FontSet::create(o.touch || o.platform == kPlatformIpad, error);
    if (fonts == nullptr) {
      *err += "tavlo-view: " + error + "\n";
      return 1;
    }
    platform = fonts->measurer();
  }
  if (o.kind == kWindowKind) {
    WindowOptions w{o.picture, o.out, o.width, o.height, o.dark, o.touch, o.scale, o.boxes, o.platform,
                    o.project, o.layout, o.steps, o.ticks, o.keyboard};
    w.hint = o.hint;
    w.converted = o.converted;
    w.convertedKind = o.convertedKind;
    w.convertedName = o.convertedName;
    w.convertedFrom = o.convertedFrom;
    w.whatsNew = o.whatsNew;
    w.open = o.open;
    w.dragPane = o.dragPane;
    w.dragX = static_cast<float>(o.dragX);
    w.dragY = static_cast<float>(o.dragY);
    return runWindow(w, platform, fonts, out, err);
  }
  if (!o.packs.empty() && !addPackFolder(o.packs, err)) return 1;
  BankHandle bank;  // made before the view so it outlives it: the pane does not own it
  Handle view(tvu_view_create(o.kind, &platform));
  if (!view) {
    *err += "tavlo-view: no view of kind " + std::to_string(o.kind) + "\n";
    return 2;
  }
  tvu_view_set_size(view.get(), static_cast<float>(o.width), static_cast<float>(o.height));
  tvu_view_set_dark(view.get(), o.dark);
  tvu_view_set_touch(view.get(), o.touch);
  // A project is the game of the single view; it runs only when ticks are asked for.
  // A script is opened with the game already attached, so its assets are known.
  std::unique_ptr<TVUGame, GameCloser> game;
  double now = kFrameTime;
  if (!o.project.empty()) {
    game.reset(tvu_game_create());
    std::ostringstream message;
    if (!tavlo_project::openProject(game.get(), o.project, message, "tavlo-view")) {
      *err += message.str();
      return 1;
    }
    tvu_view_set_game(view.get(), game.get());
  }
  // The platform first: a script's cards word their keys for it.
  tvu_view_set_platform(view.get(), o.platform);
  tvu_home_set_platform(view.get(), o.platform);
  const std::string catalogue = std::filesystem::path(tavlo_help_reference::defaultHelpFolder()).parent_path();
  if (!o.home.empty() && !loadHomeList(o.home, catalogue, view.get(), err)) return 1;
  if (o.whatsNew == "panel") tvu_home_show_whats_new(view.get());
  if (o.kind == TVU_VIEW_HOME_PLACES) {
    tvu_view_set_sheet_window(view.get(), o.sheet ? 1 : 0);
    if (o.saves) tvu_save_begin(view.get(), o.saveName.c_str(), o.savePlace.c_str());
    if (o.folder) tvu_save_set_folder_choice(view.get(), 1, 1);
  }
  if (!o.script.empty() && !loadScript(o, view.get(), err)) return 1;
  if (!o.file.empty() && o.kind == kFontKind && !loadFont(o, view.get(), err)) return 1;
  if (!o.file.empty() && o.kind == kTilemapKind && !loadTilemap(o, view.get(), err)) return 1;
  if (!o.file.empty() && o.kind == kSpriteKind && !loadPicture(o, view.get(), err)) return 1;
  std::unique_ptr<tvu::game::Session> flowProject;
  if (!o.spriteFlow.empty()) {
    std::string png;
    std::string meta;
    readText(o.file, &png);
    std::string sidecar = o.file;
    if (sidecar.ends_with(kPictureExtension)) sidecar.resize(sidecar.size() - kPictureExtension.size());
    sidecar += std::string(kSidecarExtension);
    if (std::filesystem::is_regular_file(sidecar)) readText(sidecar, &meta);
    flowProject = tavlo_view::stageSpriteFlow(o.spriteFlow, view.get(), png, meta, err);
    if (!flowProject) return 1;
  }
  // Commands such as the zoom steps act on the placed canvas: one frame places it first.
  if (!o.pixelCommands.empty()) tvu_view_frame(view.get(), kFrameTime);
  for (uint32_t command : o.pixelCommands) tvu_view_pixel_command(view.get(), command);
  for (const auto& [key, value] : o.infos) tvu_app_settings_set_info(view.get(), key.c_str(), value.c_str());
  if (o.show) tvu_app_settings_show(view.get(), o.target.c_str());
  // A host opens the sheet with the command's text once the game is attached.
  if (o.kind == TVU_VIEW_NEW_ASSET) tvu_new_asset_begin(view.get(), o.begin.c_str());
  if (o.finding) tvu_find_set(view.get(), o.find.c_str(), "", 0);
  if (!o.activity.empty() && !setActivity(view.get(), o.activity, err)) return 1;
  if (o.asksProject) {
    tvu_mcp_ask_open_project(view.get(), o.askClient.c_str(), o.askProject.c_str());
  } else if (o.asks) {
    tvu_mcp_ask_open(view.get(), o.askClient.c_str());
  }
  if (game) {
    now = runAndTick(game.get(), o.ticks);
    const bool banked = o.kind == TVU_VIEW_BANK || o.kind == TVU_VIEW_SFX;
    if (!o.open.empty() && banked && !openBank(view.get(), game.get(), o.open, &bank, err)) return 1;
    if (!o.open.empty() && o.kind == TVU_VIEW_AUDIO && !openAudio(view.get(), game.get(), o.open, now, err)) return 1;
  }
  if (o.kind == TVU_VIEW_HELP && !openHelp(view.get(), game.get(), o.opens, err)) return 1;
  if (isSettingsKind(o.kind)) {
    tvu_view_set_sheet_window(view.get(), o.sheet ? 1 : 0);
    if (game) handSettings(view.get(), game.get(), o.project);
    if (o.showsMechanic) tvu_view_show_mechanic(view.get(), o.mechanic.c_str());
    if (o.showsMechanic) now = tickDemo(view.get(), now, o.ticks);
  }
  if (o.kind == TVU_VIEW_EXPORT) {
    if (o.exportSetup) tvu_view_export_setup(view.get(), o.exportKind);
    // The download sheet starts idle: the state it shows is reported after it opens.
    if (o.downloads) tvu_view_export_set_download(view.get(), 1, o.downloadName.c_str());
    if (o.exportState) tvu_view_export_set_state(view.get(), o.exportStateNumber, o.exportMessage.c_str());
    tvu_view_set_sheet_window(view.get(), o.sheet ? 1 : 0);
  }
  if (o.kind == TVU_VIEW_SIGN_IN) {
    // The game is named as the host names a project: its folder's or archive's name less ".tavlo".
    if (game) tvu_view_sign_in_set_game(view.get(), projectName(o.project).c_str());
    if (o.hasEmail) tvu_view_sign_in_set_email(view.get(), o.email.c_str());
  }
  if (o.kind == TVU_VIEW_PUBLISH) {
    // Named as the host names the project, and given the game as the host gives it.
    if (game) tvu_view_publish_set_game(view.get(), projectName(o.project).c_str());
    tvu_view_publish_set_project(view.get(), game.get());
  }
  if (o.kind == TVU_VIEW_GUIDE && o.hasProgress) {
    // The first frame reads the project's guide; progress of another guide would be refused.
    tvu_view_frame(view.get(), now);
    tvu_guide_set_progress(view.get(), o.progress.data(), static_cast<uint32_t>(o.progress.size()));
  }
  if (o.tray) {
    tvu::viewOf(view.get())->setTray(tvu::View::Tray{1, static_cast<float>(o.trayTop),
                                                     static_cast<float>(o.trayBottom), {o.trayTab, 0}});
  }
  if (!pressTargets(view.get(), o.steps, err)) return 1;
  if (o.picture && o.dock) {
    // Docked as the window docks it while the on-screen keyboard is up.
    tvu_view_set_picker_dock(view.get(), 1);
    TVUViewHandle* dock = tvu_view_picker_dock(view.get());
    tvu_view_set_size(dock, static_cast<float>(o.width), static_cast<float>(o.height));
    return picture(o, dock, game.get(), now, fonts, err);
  }
  if (o.picture) return picture(o, view.get(), game.get(), now, fonts, err);
  if (game) tvu_view_frame(view.get(), now);

  tvu_view_access_build(view.get());
  std::string text(tvu_view_access_text(view.get(), nullptr, 0) + 1, '\0');
  const uint32_t length = tvu_view_access_text(view.get(), text.data(), static_cast<uint32_t>(text.size()));
  text.resize(length);
  if (!o.script.empty() || !o.file.empty() || isSettingsKind(o.kind)) text = withKeys(text, *tvu::viewOf(view.get()));
  *out += text;
  *out += menuLines(*tvu::viewOf(view.get()));
  return 0;
}

}  // namespace tavlo_view
