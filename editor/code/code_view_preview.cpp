// The preview card of an asset row in the completion popup's documentation
// pane: its geometry by kind, its title and description, and the link that
// opens the asset in its editor.
#include <algorithm>
#include <cmath>

#include "editor/window/pane_kinds.h"
#include "editor/code/code_view.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr uint32_t kOpenWordsBytes = 160;
constexpr std::string_view kBankExtension = ".soundbank";

// Pane kinds that open assets.
enum : uint32_t { kPaneSprite = 5, kPaneTilemap = 6, kPaneFont = 7, kPaneSoundBank = 9, kPaneAudio = 10 };

// Gives null for a selection past the end, which covers an empty list. The pointer leads into the
// vector, so it lasts only until the rows change.
const CompletionItem* selected_row(const std::vector<CompletionItem>& rows, uint64_t selected) {
  return selected < rows.size() ? &rows[selected] : nullptr;
}

}  // namespace

// Works out the card's sizes from the row and asset alone. Measuring the pane and drawing into it
// both call this, so they agree without sharing stored state. Touch scales the picture areas by
// 1.25 and has its own sizes for padding, title and footer.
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
  // A row with an asset_part stands for one animation, so the picture is a single frame and not
  // the whole asset.
  if (!row.asset_part.empty()) {
    g.width = 270 * k;
    const auto grid = static_cast<float>(asset.gridSize);
    if (grid > 0) {
      const float frame_box = 96 * k;
      // Small frames grow by whole steps up to 4 times, large ones shrink to fit. Without touch, a
      // grid of 16 gets scale 4 and shows at 64, 40 gets 2 and shows at 80, and 128 gets 0.75 and
      // shows at 96.
      g.scale = grid > frame_box ? frame_box / grid : std::clamp(std::floor(frame_box / grid), 1.0f, 4.0f);
      g.picture_width = g.picture_height = grid * g.scale;
    }
    g.strip_height = 44 * k;
  } else {
    switch (asset.kind) {
      case assets::Kind::Tilemap:
        g.width = 344 * k;
        // Multiplied in 64 bits, so a large map's pixel size does not overflow a 32-bit integer
        // before it becomes a float.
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
        // Only a height is set for a font. The sample's own width is known once it is rendered, so
        // draw_picture_band scales and centres it.
        g.picture_height = 48 * k;
        break;
      default:
        g.width = 260 * k;
        break;
    }
    // An asset with no size skips this step, which would otherwise divide by zero, and gets no
    // picture area.
    if (natural_w > 0 && natural_h > 0) {
      g.scale = std::min(box_w / natural_w, box_h / natural_h);
      // Enlarging uses whole factors only, shrinking any factor. Without touch, a 100 by 50 image
      // could grow 2.4 times and is shown at 2, as 200 by 100; a 544 by 300 one is shown at 0.4.
      if (g.scale >= 1) g.scale = std::floor(g.scale);
      g.picture_width = natural_w * g.scale;
      g.picture_height = natural_h * g.scale;
    }
  }
  // Must add up to what draw_asset_preview lays out, including the gap of 8 that exists only with
  // a picture. Without touch, that 100 by 50 image with no clips needs 28 + 22 + 12 + 108 + 4 =
  // 174.
  g.height = g.footer_height + g.strip_height + g.title_height + g.pad +
             (g.picture_height > 0 ? g.picture_height + 8 : 0) + 4;
  return g;
}

// Returns the file to open and writes the pane kind that opens it. An empty result means there is
// nothing to open, even where the pane has been written, so callers test the string.
std::string asset_open_target(const assets::Asset& asset, uint32_t* pane) {
  switch (asset.kind) {
    case assets::Kind::Image:
      *pane = kPaneSprite;
      return asset.file;
    case assets::Kind::Sound:
      if (!asset.bank.empty()) {
        *pane = kPaneSoundBank;
        // A sound in a bank opens the bank, whose name is the sound's folder plus the extension:
        // "sounds/hit.wav" gives "sounds.soundbank". A path without a folder gives nothing to
        // open.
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
      // A built-in font has no file to offer, so its card gets no link.
      return asset.builtIn ? std::string() : asset.file;
    case assets::Kind::Tilemap:
      *pane = kPaneTilemap;
      return asset.file;
  }
  return {};
}

// Null means that no row is selected, the row is not an asset, or the lookup found nothing. A
// result other than null also proves that completion_selected is within the list, which callers
// rely on when they index it.
const assets::Asset* CodeView::selected_asset() const {
  const CompletionItem* row = selected_row(completion_items, completion_selected);
  if (row == nullptr || row->asset_kind == 0) return nullptr;
  // The row stores the kind plus one, so that 0 can mean no asset.
  return assets.find(static_cast<assets::Kind>(row->asset_kind - 1), row->asset_name);
}

// Only the width and height count here; the position is left at zero for the caller to choose.
Box CodeView::asset_preview_size() const {
  const assets::Asset* asset = selected_asset();
  if (asset == nullptr) return {};
  const PreviewGeometry g = preview_geometry(completion_items[completion_selected], *asset, touch != 0);
  return {0, 0, g.width, g.height};
}

std::string CodeView::asset_open_words() const {
  const assets::Asset* asset = selected_asset();
  uint32_t pane = 0;
  // The null test has to come first, and the call also fills in pane, which the next step turns
  // into the editor's name.
  if (asset == nullptr || asset_open_target(*asset, &pane).empty()) return {};
  const L10nArg editor_name{"editor", 0, paneKindName(pane), 0};
  char out[kOpenWordsBytes];
  l10nFormat(out, sizeof out, open_in.text(), &editor_name, 1);
  return out;
}

// An empty box stands for no link, and both layout_popup and draw_asset_preview test its height.
Box CodeView::asset_open_rect() const {
  const Box pane = completion_doc_rect();
  const CompletionItem* row = selected_row(completion_items, completion_selected);
  if (pane.h <= 0 || row == nullptr || row->asset_kind == 0) return {};
  const std::string words = asset_open_words();
  if (words.empty()) return {};
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const float h = touch ? 40 : 24;
  // The 12 added to the words is the 6 of padding on each side that drawing uses. The cap keeps
  // the link 6 points inside the pane's edges, however long the translation is.
  const float w = std::min(measure_ui(kit::type(kit::TypeRole::Label, density).font, words) + 12, pane.w - 12);
  return {pane.x + 6, pane.y + pane.h - h - 2, w, h};
}

bool CodeView::open_asset() {
  const assets::Asset* asset = selected_asset();
  uint32_t pane = 0;
  // The path is copied into a string of its own before the popup is dismissed, because the asset
  // was reached through the completion row.
  const std::string file = asset == nullptr ? std::string() : asset_open_target(*asset, &pane);
  if (file.empty()) return false;
  dismiss_completions();
  requestOpen(kOpenProjectFile, file.c_str(), nullptr);
  markLayout();
  return true;
}

// The card's picture: the row's animation frame, the map, the picture with its
// grid, or the font sample, centred in the pane.
static void draw_picture_band(CodeView& view, CommandBuffer& out, const CompletionItem& row,
                              const assets::Asset& asset, const PreviewGeometry& g, const Box& pane, float top) {
  // Centres the picture by its scaled width. The font branch below has no such width and works out
  // its own position.
  const float x0 = pane.x + (pane.w - g.picture_width) / 2;
  const float x1 = x0 + g.picture_width;
  const float bottom = top + g.picture_height;
  uint32_t id = 0;
  if (!row.asset_part.empty()) {
    int32_t w = 0, h = 0;
    id = view.asset_frame(asset, row.asset_part, &w, &h, view.now);
  } else if (asset.kind == assets::Kind::Tilemap) {
    id = view.asset_map_picture(asset, nullptr, nullptr);
  } else if (asset.kind == assets::Kind::Image) {
    id = view.asset_tile_picture(asset, 0, 0, asset.width, asset.height);
  } else if (asset.kind == assets::Kind::Font) {
    const std::string sample = view.preview_text.empty() ? asset.name : view.preview_text.substr(0, kPreviewSampleBytes);
    int32_t w = 0, h = 0;
    const uint32_t sample_id = view.asset_text_picture(asset, sample, &w, &h);
    if (sample_id == 0 || w <= 0 || h <= 0) return;
    // Takes the tighter of the height and width limits, so a long sample shrinks to stay inside
    // the padding.
    const float scale = whole_when_large_scale(std::min(g.picture_height / h, (pane.w - 2 * g.pad) / w));
    if (scale <= 0) return;
    const float dw = w * scale, dh = h * scale;
    const float sx = pane.x + (pane.w - dw) / 2, sy = top + (g.picture_height - dh) / 2;
    out.pixels(sx, sy, sx + dw, sy + dh, sample_id);
    return;
  }
  if (id == 0 || g.picture_width <= 0) return;
  // The checker goes down first so that it shows through wherever the picture is transparent.
  out.pixels(x0, top, x1, bottom, view.asset_checker(g.picture_width, g.picture_height));
  out.pixels(x0, top, x1, bottom, id);
  // Grid lines are drawn over whole images only, and only from scale 2 up, where a line one point
  // wide still leaves the cells visible.
  if (asset.kind != assets::Kind::Image || !row.asset_part.empty() || asset.gridSize <= 0 || g.scale < 2) return;
  const float step = g.scale * static_cast<float>(asset.gridSize);
  // The colour's low byte is its alpha. The lines use 80 percent of the separator's, so 128
  // becomes 102, and the mask below keeps the other three bytes.
  const uint32_t alpha = std::min(255u, static_cast<uint32_t>(std::lround((view.theme->separator & 0xFFu) * 0.8)));
  const uint32_t line = (view.theme->separator & ~0xFFu) | alpha;
  // Starts one step in and stops half a point short, so the outer edges get no line even if the
  // repeated additions drift a little. A picture 64 wide with a step of 32 gets one line, at 32.
  for (float x = x0 + step; x < x1 - 0.5f; x += step) out.rect(x, top, x + 1, bottom, 0, line);
  for (float y = top + step; y < bottom - 0.5f; y += step) out.rect(x0, y, x1, y + 1, 0, line);
}

// The strip under the title: the row's animation frame by frame, or each animation of a picture.
static void draw_strip(CodeView& view, CommandBuffer& out, const CompletionItem& row, const assets::Asset& asset,
                       float left, float right, float tb) {
  const bool t = view.touch != 0;
  const float c = t ? 28 : 22;
  const int32_t g = asset.gridSize;
  const kit::Density density = t ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *view.theme, view.platform, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  if (!row.asset_part.empty()) {
    const auto clip = std::find_if(asset.clips.begin(), asset.clips.end(),
                                   [&](const assets::Clip& k) { return k.name == row.asset_part; });
    // Besides a missing clip, this turns away grids that would make columns zero or divide by
    // zero.
    if (clip == asset.clips.end() || g <= 0 || g > asset.width) return;
    const int32_t columns = asset.width / g;
    bool animating = false;
    const size_t current = preview_frame_index(*clip, view.now, &animating);
    // The flag is only ever raised here, so a still clip does not cancel what another picture has
    // set.
    if (animating) view.preview_animating = true;
    float x = left;
    for (size_t i = 0; i < clip->tiles.size() && x + c <= right; ++i) {
      const int32_t f = clip->tiles[i];
      // Tiles are numbered row by row. With a width of 64 and a grid of 16 there are 4 columns, so
      // tile 6 is cut from x 32, y 16.
      const uint32_t id = view.asset_tile_picture(asset, g * (f % columns), g * (f / columns), g, g);
      if (id != 0) {
        out.pixels(x, tb + 4, x + c, tb + 4 + c, view.asset_checker(c, c));
        out.pixels(x, tb + 4, x + c, tb + 4 + c, id);
      }
      // Marks the frame that preview_frame_index picks for the view's current time, so the outline
      // moves along the strip as the clip plays.
      if (i == current) out.stroke(x - 2, tb + 2, x + c + 2, tb + 6 + c, 3, view.theme->accent);
      const std::string number = std::to_string(i + 1);
      p.words(x + c / 2, tb + c + 18, caption, TVU_TEXT_CENTER, number.c_str(), view.theme->textSecondary);
      x += c + 8;
    }
    return;
  }
  const float step = t ? 56 : 44;
  const float inset = t ? 14 : 11;
  float x = left;
  for (const assets::Clip& clip : asset.clips) {
    // Whole cells only, though the last may pass the right edge by up to 4 points. Clips that do
    // not fit are left out.
    if (x + step > right + 4) break;
    int32_t w = 0, h = 0;
    const uint32_t id = view.asset_frame(asset, clip.name, &w, &h, view.now);
    if (id != 0) {
      out.pixels(x + inset, tb + 2, x + inset + c, tb + 2 + c, view.asset_checker(c, c));
      out.pixels(x + inset, tb + 2, x + inset + c, tb + 2 + c, id);
    }
    TVUCommand* name = out.textAt(x + step / 2, tb + c + 16, caption.font, caption.size, TVU_TEXT_CENTER | TVU_CLIP_END,
                                  clip.name.c_str(), view.theme->textSecondary);
    // Long names end 2 points before the next cell, so neighbouring names do not touch.
    name->x1 = x + step - 2;
    x += step;
  }
}

// Lays the card out from the top: picture, title line, strip, with the link placed from the pane's
// lower edge. The steps in y repeat the sums in preview_geometry, so the two must change together.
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
  // Drawing fills the picture cache; the pictures are the view's own state, not the text's.
  CodeView& self = const_cast<CodeView&>(*this);
  if (g.picture_height > 0) {
    draw_picture_band(self, out, row, *asset, g, pane, y);
    y += g.picture_height + 8;
  }
  std::string title;
  std::string subtitle;
  if (!row.asset_part.empty()) {
    title = row.asset_part;
    subtitle = asset->name + " \u00B7 " + row.hint;
  } else {
    const size_t slash = asset->file.rfind('/');
    // Shows the file name without its folders; a path without a slash is shown whole, and a
    // built-in asset goes by its name.
    title = asset->builtIn ? asset->name : asset->file.substr(slash == std::string::npos ? 0 : slash + 1);
    subtitle = asset_detail(*asset);
    if (asset->kind == assets::Kind::Sound && !asset->bank.empty()) subtitle += " \u00B7 " + asset->bank;
  }
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float baseline = p.baseline(label, y, y + g.title_height);
  // The title takes its own width up to 0.6 of the line, and the subtitle starts 8 points after
  // it, so a short title leaves more room for the details.
  const float title_clip = left + std::min((right - left) * 0.6f, p.measure(label, title.c_str()).width + 1);
  p.wordsTo(left, baseline, label, title.c_str(), title_clip, theme->text);
  if (!subtitle.empty()) p.wordsTo(title_clip + 8, baseline, caption, subtitle.c_str(), right, theme->textSecondary);
  if (g.strip_height > 0) draw_strip(self, out, row, *asset, left, right, y + g.title_height);
  const Box link = asset_open_rect();
  if (link.h <= 0) return;
  // The hover and press state lives in the target that layout_popup registered under this id. If
  // there is none yet, the link is drawn in its plain state.
  const int32_t t = targets.find(targetId("code.completion.open"));
  const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
  if (state.hovered || state.pressed || state.focused) {
    out.rect(link.x, link.y, link.x + link.w, link.y + link.h, 6, theme->fill);
  }
  p.words(link.x + 6, p.baseline(label, link.y, link.y + link.h), label, 0, asset_open_words().c_str(),
          theme->accentInk);
}

}  // namespace tvu::code
