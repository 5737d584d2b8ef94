// How a document pane is loaded from the game's files together with its side
// files (a sprite's metadata, a tilemap's tileset picture, a font's atlas and
// source font), the bytes that stand for what a document was loaded from, and
// the smaller loaders of reconcile: shown tabs, sibling scripts, sound banks.
#include <algorithm>
#include <string_view>

#include "platform/images/decode_rgba.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/file_names.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

constexpr std::string_view kPng = ".png";
constexpr std::string_view kMeta = ".meta.json";
constexpr std::string_view kFontJson = ".font.json";
constexpr std::string_view kAtlas = ".font.png";
// Kinds a picture file may have, whatever the core itself reads.
constexpr std::string_view kPictureExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff",
                                                   "heic", "heif", "webp", "psd", "tga", "ico"};

bool endsWithIgnoringCase(const std::string& name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = name[name.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

bool topLevelScript(const std::string& name) {
  return name.ends_with(kScript) && name.find('/') == std::string::npos;
}

std::string lastComponent(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

const char* chars(const std::vector<std::uint8_t>& bytes) { return reinterpret_cast<const char*>(bytes.data()); }

// Whether bytes the core would not read as PNG may be decoded here: the
// name's kind is unknown to the core's import kinds, or it names a picture.
// A known kind that is no picture (a sound, a script) is never decoded.
bool hostMayDecode(const std::string& name) {
  const std::string last = lastComponent(name);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string::npos) return true;
  std::string extension = last.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view picture : kPictureExtensions) {
    if (extension == picture) return true;
  }
  const std::string_view known = tvu_import_types();
  std::size_t start = 0;
  while (start <= known.size()) {
    const std::size_t comma = std::min(known.find(',', start), known.size());
    std::string_view piece = known.substr(start, comma - start);
    if (piece.starts_with('.')) piece.remove_prefix(1);
    if (!piece.empty() && piece == extension) return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> HostSession::fileOrEmpty(const std::string& name) const {
  return host_->file(name).value_or(std::vector<std::uint8_t>{});
}

std::string HostSession::metaName(const std::string& picture) {
  const std::string stem =
      endsWithIgnoringCase(picture, kPng) ? picture.substr(0, picture.size() - kPng.size()) : picture;
  return stem + std::string(kMeta);
}

std::string HostSession::fontBase(const std::string& font) {
  return font.size() >= kFontJson.size() ? font.substr(0, font.size() - kFontJson.size()) : std::string();
}

std::string HostSession::fontExtension(const std::string& font) const {
  const std::string base = fontBase(font);
  if (host_->file(base + ".ttf")) return "ttf";
  if (host_->file(base + ".otf")) return "otf";
  return "";
}

void HostSession::loadPicture(TVUViewHandle* view, bool sprite, const std::string& name, bool replace) {
  tvu_view_set_asset_name(view, assetName(name).c_str());
  const std::vector<std::uint8_t> bytes = fileOrEmpty(name);
  if (sprite) {
    const std::vector<std::uint8_t> meta = fileOrEmpty(metaName(name));
    // The view draws a picture that is not there yet from blank, but keeps an
    // empty file, like any other it cannot read, from being drawn over.
    static constexpr std::uint8_t kEmptyFile = 0;
    const std::uint8_t* png = !bytes.empty() ? bytes.data() : host_->file(name) ? &kEmptyFile : nullptr;
    if (replace && tvu_view_replace_image(view, png, bytes.size(), chars(meta), meta.size())) return;
    tvu_view_set_image(view, png, bytes.size(), chars(meta), meta.size());
    return;
  }
  if (!replace || !tvu_view_replace_tilemap(view, chars(bytes), bytes.size())) {
    tvu_view_set_tilemap(view, chars(bytes), bytes.size());
  }
  const char* tileset = tvu_view_tileset_name(view);
  if (tileset == nullptr || *tileset == '\0') return;
  const std::vector<std::string> names = fileNames();
  const auto has = [&names](const std::string& file) {
    return std::find(names.begin(), names.end(), file) != names.end();
  };
  std::string chosen = std::string(tileset) + std::string(kPng);
  if (!has(chosen)) chosen = tileset;
  if (!has(chosen)) return;
  if (const auto picture = host_->file(chosen)) tvu_view_set_tileset(view, picture->data(), picture->size());
}

std::vector<std::uint8_t> HostSession::pictureSource(const std::string& name, bool sprite) const {
  std::vector<std::uint8_t> source = fileOrEmpty(name);
  if (sprite) append(source, fileOrEmpty(metaName(name)));
  return source;
}

void HostSession::loadFont(TVUViewHandle* view, const std::string& name, bool replace) {
  const std::string base = fontBase(name);
  const std::string ext = fontExtension(name);
  tvu_view_set_asset_name(view, lastComponent(base).c_str());
  const std::vector<std::uint8_t> json = fileOrEmpty(name);
  const std::vector<std::uint8_t> png = fileOrEmpty(base + std::string(kAtlas));
  const std::vector<std::uint8_t> font = ext.empty() ? std::vector<std::uint8_t>{} : fileOrEmpty(base + "." + ext);
  if (!replace || !tvu_view_replace_font(view, chars(json), json.size(), png.data(), png.size(), font.data(),
                                         font.size(), ext.c_str())) {
    tvu_view_set_font(view, chars(json), json.size(), png.data(), png.size(), font.data(), font.size(), ext.c_str());
  }
  for (const std::string& file : fileNames()) {
    if (!topLevelScript(file)) continue;
    const std::string text = fileText(file).value_or("");
    CoreBytes::with(CoreBytes::bytes(text), [&](const std::uint8_t*, std::uint32_t count) {
      tvu_view_set_sibling(view, file.c_str(), text.c_str(), count);
      return true;
    });
  }
}

std::vector<std::uint8_t> HostSession::fontSource(const std::string& name) const {
  const std::string base = fontBase(name);
  const std::string ext = fontExtension(name);
  std::vector<std::uint8_t> source = fileOrEmpty(name);
  append(source, fileOrEmpty(base + std::string(kAtlas)));
  if (!ext.empty()) append(source, fileOrEmpty(base + "." + ext));
  return source;
}

std::map<std::uint32_t, std::string> HostSession::paneTabs() const {
  std::map<std::uint32_t, std::string> tabs;
  TVULayout* layout = tvu_chrome_layout(chrome_);
  if (layout == nullptr) return tabs;
  const int count = tvu_layout_pane_count(layout);
  for (int index = 0; index < count; ++index) {
    TVULayoutPane pane{};
    const auto at = static_cast<std::uint32_t>(index);
    if (tvu_layout_pane(layout, at, &pane) == 0) continue;
    const char* tab = pane.tab_count != 0 ? tvu_layout_pane_tab(layout, at, pane.shown_tab) : nullptr;
    tabs[pane.id] = tab != nullptr ? tab : "";
  }
  return tabs;
}

void HostSession::setSiblings(TVUViewHandle* view, const std::string& name) {
  Siblings now;
  for (const std::string& file : fileNames()) {
    if (file == name || !topLevelScript(file)) continue;
    now.modules[file.substr(0, file.size() - kScript.size())] = fileText(file).value_or("");
  }
  now.settings = fileOrEmpty(kSettingsFile);
  Siblings& was = siblingsGiven[view];
  for (const auto& [module, text] : was.modules) {
    if (!now.modules.contains(module)) tvu_view_set_sibling(view, module.c_str(), nullptr, 0);
  }
  for (const auto& sibling : now.modules) {
    const std::string& module = sibling.first;
    const std::string& text = sibling.second;
    const auto old = was.modules.find(module);
    if (old != was.modules.end() && old->second == text) continue;
    CoreBytes::with(CoreBytes::bytes(text), [&](const std::uint8_t*, std::uint32_t count) {
      tvu_view_set_sibling(view, module.c_str(), text.c_str(), count);
      return true;
    });
  }
  if (was.settings != now.settings) {
    CoreBytes::with(*now.settings, [&](const std::uint8_t* pointer, std::uint32_t count) {
      return tvu_view_set_project_settings(view, count == 0 ? nullptr : pointer, count);
    });
  }
  was = std::move(now);
}

// Completion, signature help and marks in the other modules' panes follow what
// is typed here as it is typed, not only when those panes are next loaded.
void HostSession::shareModule(const std::string& name) {
  if (!topLevelScript(name)) return;
  for (const Pane& pane : panes) {
    if (!pane.isCode()) continue;
    const auto record = loaded.find(pane.view);
    if (record != loaded.end() && record->second.name != name) setSiblings(pane.view, record->second.name);
  }
}

TVUSoundBank* HostSession::openBank(const std::string& name) {
  if (const auto found = banks.find(name); found != banks.end()) return found->second.bank;
  TVUSoundBank* bank = tvu_sound_bank_create();
  const auto bytes = host_->file(name);
  const bool filled = bytes && CoreBytes::with(*bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
                                 tvu_sound_bank_set_data(bank, name.c_str(), pointer, count);
                                 return true;
                               });
  // A missing file, or one too large to hand over, leaves an empty bank that still carries the name.
  if (!filled) tvu_sound_bank_set_data(bank, name.c_str(), nullptr, 0);
  banks[name] = Bank{bank, tvu_sound_bank_generation(bank)};
  return bank;
}

bool HostSession::replacePicture(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> bytes) {
  syncEdits();
  // The core takes PNG bytes itself; anything else it leaves to the host by its name's kind.
  bool taken = !bytes.empty() && tvu_view_sprite_picture(view, name.c_str(), bytes.data(), bytes.size());
  if (!taken && !bytes.empty() && hostMayDecode(name)) {
    if (const auto picture = tavlo_images::decodeRGBA(bytes)) {
      taken = tvu_view_sprite_picture_pixels(view, name.c_str(), picture->rgba.data(),
                                             static_cast<std::int32_t>(picture->width),
                                             static_cast<std::int32_t>(picture->height));
    }
  }
  drain();
  return taken;
}

}  // namespace tavlo_host
