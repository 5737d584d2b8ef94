// Completion rows that stand for project assets: the popup width they ask for,
// the asset a row names, and the row's drawing with its play button or
// thumbnail square, right-aligned description and label.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/kit/kit_painter.h"

namespace tvu::code {
namespace {

// Only this many rows are measured for the width.
constexpr size_t kMeasuredRows = 64;
// Rows store the asset kind plus one, so that zero can mean a row with no asset. Code that needs
// the kind takes the one off again.
constexpr uint8_t kFontRow = static_cast<uint8_t>(assets::Kind::Font) + 1;

float asset_floor_width(bool touch) { return touch ? 360 : 280; }
// Covers the widest lead-in draw_asset_row makes before a label. Without touch a thumbnail ends at
// 12 + 20 + 8 = 40 and a play button at 8 + 22 + 8 = 38; with touch they end at 52 and 56.
float label_indent(bool touch) { return touch ? 60 : 42; }
float thumbnail_size(bool touch) { return touch ? 32 : 20; }


}  // namespace

bool CodeView::asset_list() const {
  return std::any_of(completion_items.begin(), completion_items.end(),
                     [](const CompletionItem& row) { return row.asset_kind != 0; });
}

// Starts from the floor width and lets the measured rows only widen it. A longer row past the
// measured ones does not count, and draw_asset_row clips its text instead.
float CodeView::asset_list_width() const {
  const bool t = touch != 0;
  const uint32_t caption = kit::type(kit::TypeRole::Caption, t ? kit::Density::Touch : kit::Density::Regular).font;
  float widest = asset_floor_width(t);
  const size_t count = std::min(completion_items.size(), kMeasuredRows);
  for (size_t i = 0; i < count; ++i) {
    const CompletionItem& row = completion_items[i];
    // A font row or a row with no hint leaves the width alone, however long its label is.
    if (row.asset_kind == 0 || row.asset_kind == kFontRow || row.hint.empty()) continue;
    // Label 120 and hint 100 without touch want 120 + 42 + 16 + 101 + 12 = 291, which beats the
    // floor of 280. The 16, 1 and 12 match the gap, hint allowance and right margin in
    // draw_asset_row.
    const float wanted = editor.layout.measure(row.label) + label_indent(t) + 16 + measure_ui(caption, row.hint) + 1 + 12;
    widest = std::max(widest, wanted);
  }
  return std::ceil(widest);
}

const assets::Asset* CodeView::completion_asset(size_t index) {
  // The zero test also guards the subtraction below, which would otherwise cast -1 to a kind.
  if (index >= completion_items.size() || completion_items[index].asset_kind == 0) return nullptr;
  if (session != nullptr) assets.sync(session);
  const CompletionItem& row = completion_items[index];
  return assets.find(static_cast<assets::Kind>(row.asset_kind - 1), row.asset_name);
}

// Works inwards from both edges: the button or thumbnail moves left along, the font sample and
// hint move right back, and the label gets what remains. The index must be in range and name an
// asset row, as neither is checked. It looks the asset up without the sync that completion_asset
// does.
float CodeView::draw_asset_row(CommandBuffer& out, size_t index, float x, float top, float w, float height) const {
  const CompletionItem& row = completion_items[index];
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const uint32_t hint_colour = index == completion_selected ? theme->text : theme->textSecondary;
  const auto kind = static_cast<assets::Kind>(row.asset_kind - 1);
  const assets::Asset* asset = assets.find(kind, row.asset_name);
  float left = x + 12;
  float right = x + w - 12;
  // Drawing fills the picture cache; the pictures are the view's own state, not the text's.
  CodeView& self = const_cast<CodeView&>(*this);
  const Box play = completion_play_rect(index);
  if (play.h > 0) {
    // The button stays without its asset; pressing it then does nothing.
    const bool playing = asset_playing(index);
    // The target is named by place on screen, not in the list: with row 5 first, row 7 is number
    // 2. The subtraction cannot wrap, since an index above the first row has an empty play box.
    const size_t shown = index - completion_first_row();
    char id[48];
    std::snprintf(id, sizeof id, "code.completion.%zu.play", shown);
    const int32_t t = targets.find(targetId(id));
    const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
    if (state.hovered || state.pressed || playing) {
      out.rect(play.x, play.y, play.x + play.w, play.y + play.h, play.h / 2, theme->fill);
    }
    const float icon = touch ? 16 : 11;
    kit::drawIcon(out, playing ? kit::Icon::Stop : kit::Icon::Run, play.x + play.w / 2, play.y + play.h / 2, icon,
                  playing ? theme->accentInk : theme->text);
    left = play.x + play.w + 8;
  }
  if (asset != nullptr && (kind == assets::Kind::Image || kind == assets::Kind::Tilemap)) {
    const float size = thumbnail_size(touch != 0);
    const float square_top = top + (height - size) / 2;
    int32_t pw = 0, ph = 0;
    uint32_t id = 0;
    if (!row.asset_part.empty()) {
      id = self.asset_frame(*asset, row.asset_part, &pw, &ph, now);
    } else if (kind == assets::Kind::Tilemap) {
      id = self.asset_map_picture(*asset, &pw, &ph);
    } else {
      // An image with a grid shows only its first cell: 128 by 64 with a grid of 16 gives 16 by
      // 16. No grid gives the whole image.
      const int32_t g = asset->gridSize;
      pw = g > 0 ? std::min(asset->width, g) : asset->width;
      ph = g > 0 ? std::min(asset->height, g) : asset->height;
      id = self.asset_tile_picture(*asset, 0, 0, pw, ph);
      // The picture made may differ in size from the one asked for, so the scale is worked out
      // from its own size.
      if (id != 0) {
        const PreviewPicture& p = pictures[id - kFirstPictureId];
        pw = p.width;
        ph = p.height;
      }
    }
    // Zero stands for no usable picture and leads to the plain square below.
    const float scale = id != 0 && pw > 0 && ph > 0 ? whole_when_large_scale(std::min(size / pw, size / ph)) : 0;
    if (scale > 0) {
      const float dw = pw * scale, dh = ph * scale;
      const float x0 = left + (size - dw) / 2, y0 = square_top + (size - dh) / 2;
      out.pixels(x0, y0, x0 + dw, y0 + dh, self.asset_checker(dw, dh));
      out.pixels(x0, y0, x0 + dw, y0 + dh, id);
    } else {
      out.rect(left, square_top, left + size, square_top + size, 4, theme->fill);
    }
    // Moves on by the full square even for a narrow picture, so labels of thumbnail rows line up.
    left += size + 8;
  }
  if (asset != nullptr && kind == assets::Kind::Font) {
    const std::string sample = preview_text.empty() ? asset->name : preview_text.substr(0, kPreviewSampleBytes);
    int32_t pw = 0, ph = 0;
    const uint32_t id = self.asset_text_picture(*asset, sample, &pw, &ph);
    const float scale =
        id != 0 && pw > 0 && ph > 0 ? whole_when_large_scale(std::min((height - 8) / ph, (w / 2) / pw)) : 0;
    if (scale > 0) {
      const float dw = pw * scale, dh = ph * scale;
      const float y0 = top + (height - dh) / 2;
      out.pixels(right - dw, y0, right, y0 + dh, id);
      right -= dw + 8;
    }
  }
  if (!row.hint.empty()) {
    const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
    // The hint may take at least 45% of the row, even when a long label leaves less. In a row 300
    // wide that is 135, and the label is clipped instead.
    const float room = std::max(right - left - editor.layout.measure(row.label) - 16, 0.45f * w);
    const float natural = p.measure(caption, row.hint.c_str()).width + 1;
    const float shown = std::min(room, natural);
    TVUCommand* hint = out.textAt(right - shown, top + height / 2 + 4, caption.font, caption.size, 0,
                                  row.hint.c_str(), hint_colour);
    if (natural > room) {
      hint->flags = TVU_CLIP_END;
      hint->x1 = right;
    }
    right -= shown + 8;
  }
  TVUCommand* label =
      out.textAt(left, top + height / 2 + 4.5f, kCodeFont, editor.layout.font_size, 0, row.label.c_str(), theme->text);
  if (left + editor.layout.measure(row.label) > right) {
    label->flags = TVU_CLIP_END;
    label->x1 = right;
  }
  return right;
}

}  // namespace tvu::code
