// The preview card of an asset row in the completion popup's documentation
// pane: its geometry by kind, its title and description, and the link that
// opens the asset in its editor.
#include <algorithm>
#include <cmath>

#include "editor/chrome/model/pane_kinds.h"
#include "editor/code/code_view.h"
#include "editor/foundation/kit_painter.h"
#include "editor/foundation/l10n.h"

namespace tvu::code {
namespace {

L10nLiteral open_in = l10nLiteral("Open in {editor} \u203A");

constexpr uint32_t kOpenWordsBytes = 160;
constexpr uint32_t kOpenProjectFile = 4;
constexpr std::string_view kBankExtension = ".soundbank";

// Pane kinds that open assets.
enum : uint32_t { kPaneSprite = 5, kPaneTilemap = 6, kPaneFont = 7, kPaneSoundBank = 9, kPaneAudio = 10 };

const CompletionItem* selected_row(const std::vector<CompletionItem>& rows, uint64_t selected) {
  return selected < rows.size() ? &rows[selected] : nullptr;
}

}  // namespace

PreviewGeometry preview_geometry(const CompletionItem& row, const assets::Asset& asset, bool touch) {
  const float k = touch ? 1.25f : 1.0f;
  PreviewGeometry g;
  g.pad = touch ? 14 : 12;
  g.title_height = touch ? 26 : 22;
  g.footer_height = touch ? 40 : 28;
  float natural_w = 0;
  float natural_h = 0;
  float box_w = 0;
  float box_h = 0;
  if (!row.asset_part.empty()) {
    g.width = 270 * k;
    const auto grid = static_cast<float>(asset.gridSize);
    if (grid > 0) {
      const float frame_box = 96 * k;
      g.scale = grid > frame_box ? frame_box / grid : std::clamp(std::floor(frame_box / grid), 1.0f, 4.0f);
      g.picture_width = g.picture_height = grid * g.scale;
    }
    g.strip_height = 44 * k;
  } else {
    switch (asset.kind) {
      case assets::Kind::Tilemap:
        g.width = 344 * k;
        natural_w = static_cast<float>(int64_t{asset.columns} * asset.cellWidth);
        natural_h = static_cast<float>(int64_t{asset.rows} * asset.cellHeight);
        box_w = 320 * k;
        box_h = 120 * k;
        break;
      case assets::Kind::Image:
        g.width = 296 * k;
        natural_w = static_cast<float>(asset.width);
        natural_h = static_cast<float>(asset.height);
        box_w = 272 * k;
        box_h = 120 * k;
        if (!asset.clips.empty()) g.strip_height = 48 * k;
        break;
      case assets::Kind::Font:
        g.width = 300 * k;
        g.picture_height = 48 * k;
        break;
      default:
        g.width = 260 * k;
        break;
    }
    if (natural_w > 0 && natural_h > 0) {
      g.scale = std::min(box_w / natural_w, box_h / natural_h);
      if (g.scale >= 1) g.scale = std::floor(g.scale);
      g.picture_width = natural_w * g.scale;
      g.picture_height = natural_h * g.scale;
    }
  }
  g.height = g.footer_height + g.strip_height + g.title_height + g.pad +
             (g.picture_height > 0 ? g.picture_height + 8 : 0) + 4;
  return g;
}

std::string asset_open_target(const assets::Asset& asset, uint32_t* pane) {
  switch (asset.kind) {
    case assets::Kind::Image:
      *pane = kPaneSprite;
      return asset.file;
    case assets::Kind::Sound:
      if (!asset.bank.empty()) {
        *pane = kPaneSoundBank;
        const size_t slash = asset.file.rfind('/');
        return slash == std::string::npos ? std::string() : asset.file.substr(0, slash) + std::string(kBankExtension);
      }
      *pane = kPaneAudio;
      return asset.file;
    case assets::Kind::Music:
      *pane = kPaneAudio;
      return asset.file;
    case assets::Kind::Font:
      *pane = kPaneFont;
      return asset.builtIn ? std::string() : asset.file;
    case assets::Kind::Tilemap:
      *pane = kPaneTilemap;
      return asset.file;
  }
  return {};
}

const assets::Asset* CodeView::selected_asset() const {
  const CompletionItem* row = selected_row(completion_items, completion_selected);
  if (row == nullptr || row->asset_kind == 0) return nullptr;
  return assets.find(static_cast<assets::Kind>(row->asset_kind - 1), row->asset_name);
}

Box CodeView::asset_preview_size() const {
  const assets::Asset* asset = selected_asset();
  if (asset == nullptr) return {};
  const PreviewGeometry g = preview_geometry(completion_items[completion_selected], *asset, touch != 0);
  return {0, 0, g.width, g.height};
}

std::string CodeView::asset_open_words() const {
  const assets::Asset* asset = selected_asset();
  uint32_t pane = 0;
  if (asset == nullptr || asset_open_target(*asset, &pane).empty()) return {};
  const L10nArg editor_name{"editor", 0, paneKindName(pane), 0};
  char out[kOpenWordsBytes];
  l10nFormat(out, sizeof out, open_in.text(), &editor_name, 1);
  return out;
}

Box CodeView::asset_open_rect() const {
  const Box pane = completion_doc_rect();
  const CompletionItem* row = selected_row(completion_items, completion_selected);
  if (pane.h <= 0 || row == nullptr || row->asset_kind == 0) return {};
  const std::string words = asset_open_words();
  if (words.empty()) return {};
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const float h = touch ? 40 : 24;
  const float w = std::min(measure_ui(kit::type(kit::TypeRole::Label, density).font, words) + 12, pane.w - 12);
  return {pane.x + 6, pane.y + pane.h - h - 2, w, h};
}

bool CodeView::open_asset() {
  const assets::Asset* asset = selected_asset();
  uint32_t pane = 0;
  const std::string file = asset == nullptr ? std::string() : asset_open_target(*asset, &pane);
  if (file.empty()) return false;
  dismiss_completions();
  requestOpen(kOpenProjectFile, file.c_str(), nullptr);
  markLayout();
  return true;
}

void CodeView::draw_asset_preview(CommandBuffer& out, const Box& pane) const {
  const assets::Asset* asset = selected_asset();
  if (asset == nullptr) return;
  const CompletionItem& row = completion_items[completion_selected];
  const PreviewGeometry g = preview_geometry(row, *asset, touch != 0);
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const float left = pane.x + g.pad;
  const float right = pane.x + pane.w - g.pad;
  float y = pane.y + g.pad;
  // The picture band stays empty until the pictures of assets are drawn.
  if (g.picture_height > 0) y += g.picture_height + 8;
  std::string title;
  std::string subtitle;
  if (!row.asset_part.empty()) {
    title = row.asset_part;
    subtitle = asset->name + " \u00B7 " + row.hint;
  } else {
    const size_t slash = asset->file.rfind('/');
    title = asset->builtIn ? asset->name : asset->file.substr(slash == std::string::npos ? 0 : slash + 1);
    subtitle = asset_detail(*asset);
    if (asset->kind == assets::Kind::Sound && !asset->bank.empty()) subtitle += " \u00B7 " + asset->bank;
  }
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float baseline = p.baseline(label, y, y + g.title_height);
  const float title_clip = left + std::min((right - left) * 0.6f, p.measure(label, title.c_str()).width + 1);
  p.wordsTo(left, baseline, label, title.c_str(), title_clip, theme->text);
  if (!subtitle.empty()) p.wordsTo(title_clip + 8, baseline, caption, subtitle.c_str(), right, theme->textSecondary);
  const Box link = asset_open_rect();
  if (link.h <= 0) return;
  const int32_t t = targets.find(targetId("code.completion.open"));
  const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
  if (state.hovered || state.pressed || state.focused) {
    out.rect(link.x, link.y, link.x + link.w, link.y + link.h, 6, theme->fill);
  }
  p.words(link.x + 6, p.baseline(label, link.y, link.y + link.h), label, 0, asset_open_words().c_str(),
          theme->accentInk);
}

}  // namespace tvu::code
