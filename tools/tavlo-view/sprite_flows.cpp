// Staging the sprite view's pack and starter-art flows for a picture.
#include "tools/tavlo-view/sprite_flows.h"

#include <vector>

#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/heap_json.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"

namespace tavlo_view {
namespace {

using tvu::pixel::SpriteView;

// Sets up a throwaway project in memory and brings a sprite view into one of six states on it.
// stageSpriteFlow takes one of two routes: "pack" and "copy" lay out a project that uses a pack's
// picture, the other four generate a placeholder and record it in the project's settings. Both
// routes put their files into the session first, then let show load the picture, and open a sheet
// only after that. The view keeps working on the session through a plain pointer, while the caller
// gets its ownership.
constexpr const char* kFlows[] = {"pack", "copy", "placeholder", "replace", "style", "note"};
constexpr const char* kPackFile = "demo/hero.png";
constexpr const char* kPlaceholderFile = "hero.png";
// This side goes both into the art list's size and into the fit for "note", so the fitted picture
// and the placeholder agree.
constexpr int32_t kPlaceholderSide = 16;

// Passes the length along with the bytes, because the picture arrives as a std::string and PNG
// data holds zero bytes.
void put(tvu::game::Session& session, const std::string& name, const std::string& bytes) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void put(tvu::game::Session& session, const std::string& name, const std::vector<uint8_t>& bytes) {
  session.setFile(name, bytes.data(), bytes.size());
}

// The file must already be in the session, since the pointer looked up for it is dereferenced at
// once. The pack and placeholder readings come last, when the view has its game, file name and
// image.
void show(SpriteView& view, tvu::game::Session& session, const std::string& file, const std::string& meta) {
  view.attachGame(&session);
  view.setFile(file);
  const std::vector<uint8_t>& png = *session.file(file);
  // An empty sidecar becomes a null pointer with size 0.
  view.setImage(png.data(), png.size(), meta.empty() ? nullptr : meta.data(), meta.size());
  view.readPack();
  view.readPlaceholder();
}

}  // namespace

bool isSpriteFlow(const std::string& name) {
  for (const char* flow : kFlows) {
    if (name == flow) return true;
  }
  return false;
}

// Messages are appended to `err`, so it must point to a string, and text already in it stays.
std::unique_ptr<tvu::game::Session> stageSpriteFlow(const std::string& flow, TVUViewHandle* handle,
                                                    const std::string& png, const std::string& meta,
                                                    std::string* err) {
  tvu::View* v = tvu::viewOf(handle);
  // The kind has to be checked before the static_cast below, which does no check of its own at run
  // time.
  if (v == nullptr || v->kind != tvu::pixel::kSpriteViewKind || !isSpriteFlow(flow)) {
    *err += "tavlo-view: --sprite-flow needs a sprite view (kind 7) and one of pack, copy, placeholder, replace, style, note\n";
    return nullptr;
  }
  auto& view = static_cast<SpriteView&>(*v);
  auto session = std::make_unique<tvu::game::Session>();
  if (flow == "pack" || flow == "copy") {
    // The id matches the manifest's below, and the alias "demo" is the folder that kPackFile
    // begins with.
    put(*session, "settings.tavloproj", std::string(R"({"packs": [{"id": "demo-pack", "alias": "demo"}]})"));
    const std::string manifest =
        R"({"id":"demo-pack","title":"Demo Pack","author":"Tavlo","licence":"CC-BY-4.0"})";
    tvu::packs::add(manifest.data(), static_cast<uint32_t>(manifest.size()), nullptr, 0);
    put(*session, kPackFile, png);
    if (!meta.empty()) put(*session, "demo/hero.meta.json", meta);
    // Names the same picture with and without its extension, so the project holds both spellings.
    put(*session, "main.py", std::string("hero = Sprite(\"demo/hero.png\")\nboss = Sprite(\"demo/hero\")\n"));
    show(view, *session, kPackFile, meta);
    if (flow == "copy") {
      // A 64-pixel-wide sheet with a 16-pixel grid has 64 / 16 = 4 columns, so cell 1, the second,
      // is selected. A single column keeps the selection as it is, and max keeps a grid size of 0
      // from dividing.
      if (view.doc.image.width / std::max(1, view.doc.gridSize) > 1) view.selectedCells = {1};
      view.openCopy(-1, -1);
      // A cut is used where a call picks that frame of the sheet.
      if (view.copySheet.copyFrame == 1) {
        const tvu::credits::Frame& f = view.copySheet.frame;
        const std::string tile = ", tile=(" + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " +
                                 std::to_string(f.w) + ", " + std::to_string(f.h) + ")";
        // A cut of x 16, y 0, 16 by 16 gives Sprite("demo/hero.png", tile=(16, 0, 16, 16)). The
        // plan is made again afterwards so that it sees the rewritten calls.
        put(*session, "main.py", "hero = Sprite(\"demo/hero.png\"" + tile + ")\nboss = Sprite(\"demo/hero\"" + tile + ")\n");
        view.planCopy();
      }
    }
    return session;
  }
  // A starter-art placeholder of one 16 x 16 cell, made by the generator and recorded as such.
  // Its role is one of the project's own, so the record stores the art list.
  const std::string side = std::to_string(kPlaceholderSide);
  const std::string list = R"([{"role":"hero","set":"own","kind":"item","size":[)" + side + "," + side + "]}]";
  tvu::art::Record record;
  tvu::sound::Json roles;
  // The same text is parsed twice: as JSON, to be kept in the record word for word as "roles", and
  // as the typed roles that makeRole draws from.
  if (!tvu::sound::parseJson(list.data(), list.size(), roles) ||
      !tvu::art::parseArtList(list.data(), list.size(), &record.roles, nullptr)) {
    *err += "tavlo-view: the placeholder's art list could not be read\n";
    return nullptr;
  }
  record.valid = true;
  record.style = tvu::art::kPlaceholders;
  record.kept = tvu::jsonObject();
  tvu::jsonField(record.kept, "roles") = std::move(roles);
  tvu::art::Image made;
  if (!tvu::art::makeRole(record, kPlaceholderFile, tvu::art::kPlaceholders, 0, &made)) {
    *err += "tavlo-view: the placeholder could not be drawn\n";
    return nullptr;
  }
  const std::vector<uint8_t> bytes = tvu::art::png(made);
  // The hash is taken from the very bytes stored under this name below, so the record and the file
  // agree.
  record.files = {{kPlaceholderFile, tvu::art::hashOf(bytes)}};
  put(*session, "settings.tavloproj", "{\"art\":" + tvu::art::writeRecord(record) + "}");
  put(*session, kPlaceholderFile, bytes);
  show(view, *session, kPlaceholderFile, "");
  if (flow == "style") {
    view.openStyle();
  } else if (flow == "replace" || flow == "note") {
    // Only "replace" and "note" read the caller's picture; "placeholder" and "style" leave `png`
    // untouched.
    tvu::pixel::Pixels pixels;
    int32_t w = 0;
    int32_t h = 0;
    if (!tvu::pixel::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &pixels, &w, &h)) {
      *err += "tavlo-view: the picture is not a PNG\n";
      return nullptr;
    }
    if (flow == "note") {
      // The picture fitted to the placeholder's size is replaced at once and noted.
      int32_t fw = 0;
      int32_t fh = 0;
      const std::vector<uint32_t> fitted =
          tvu::art::fitPicture(*pixels, w, h, kPlaceholderSide, kPlaceholderSide, false, &fw, &fh);
      view.openReplace("mine.png", fitted, fw, fh);
    } else {
      view.openReplace("mine.png", *pixels, w, h);
    }
  }
  return session;
}

}  // namespace tavlo_view
