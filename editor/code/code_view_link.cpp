// Asset links in the code view: with the command modifier held over a string
// that names a project asset, the name is underlined and a card shows its
// file, description, thumbnail and how to open it; a command-click opens it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/window/pane_kinds.h"
#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/project/asset_names.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

// hover_link picks one of these by the host platform and fills {editor} with the name of the pane
// that opens the file.
L10nLiteral command_click = l10nLiteral("\u2318-click opens it in {editor}");
L10nLiteral control_click = l10nLiteral("Ctrl+click opens it in {editor}");

// Sizes in bytes, terminator included, of the buffers the detail and the hint are formatted into.
constexpr uint32_t kDetailBytes = 96;
constexpr uint32_t kHintBytes = 160;
// The thumbnail is enlarged by a whole factor to fill at most this box.
constexpr float kPictureBoxWidth = 256;
constexpr float kPictureBoxHeight = 96;
// A floor for the card's width limit, not for the card. In a view 100 wide the limit is 120
// instead of 84, yet a card with short content may still be narrower.
constexpr float kMinCardWidth = 120;

// link_card_rect and draw_link both take their padding and row height from these two, which keeps
// the measured box and the drawn rows in step.
float card_pad(bool touch) { return touch ? 14 : 12; }
float card_line(bool touch) { return touch ? 26 : 22; }

// The drawn box of a W × H thumbnail.
void picture_box(int32_t w, int32_t h, float* dw, float* dh) {
  // Whole factors keep the enlarged pixels even. A 20 × 20 picture allows min(4.8, 12.8), floored
  // to 4, and is drawn 80 × 80. One larger than the box floors to 0 and is raised to 1. Both sides
  // are divisors and must be above zero, which hover_link checks before it keeps a picture.
  const float scale =
      std::max(std::floor(std::min(kPictureBoxHeight / static_cast<float>(h), kPictureBoxWidth / static_cast<float>(w))),
               1.0f);
  *dw = std::min(static_cast<float>(w) * scale, kPictureBoxWidth);
  *dh = std::min(static_cast<float>(h) * scale, kPictureBoxHeight);
}

// Changes a to z alone and does not depend on the locale; bytes of other characters pass through
// as they are.
std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Gives the text beside the title, chosen by the link's kind. It may be empty, as for a duration
// of zero, and the card then leaves out both the text and its gap.
std::string link_detail(const AssetLink& link, const assets::Asset& a) {
  char out[kDetailBytes] = "";
  switch (link.kind) {
    case 0: {
      std::snprintf(out, sizeof out, "%d \u00D7 %d", a.width, a.height);
      std::string text = out;
      if (!a.clips.empty()) {
        const auto count = static_cast<int64_t>(a.clips.size());
        // The singular text is also the key of the lookup, and the language decides which plural
        // form fits the count. In English a picture of 64 by 32 with three clips reads "64 × 32 ·
        // 3 animations".
        const char* format = l10nLookupPlural(l10nHash("{count} animation"), "{count} animation",
                                              "{count} animations", count);
        const L10nArg arg{"count", 1, nullptr, count};
        char counted[kCountBytes];
        l10nFormat(counted, sizeof counted, format, &arg, 1);
        text += " \u00B7 ";
        text += counted;
      }
      return text;
    }
    case 1:
      // Not localised: the duration keeps its decimal point in every language.
      if (a.seconds > 0) std::snprintf(out, sizeof out, "%.2f s", static_cast<double>(a.seconds));
      return out;
    case 2:
      return upper_ascii(a.format);
    case 3:
      // Below 1 nothing is written and out stays the empty string it was initialised to.
      if (a.fontSize >= 1) std::snprintf(out, sizeof out, "%d px", a.fontSize);
      return out;
    case 4:
      std::snprintf(out, sizeof out, "%d \u00D7 %d", a.columns, a.rows);
      return out;
    default:
      return {};
  }
}

}  // namespace

bool CodeView::hover_link_shown() const { return link_card.shown; }
void CodeView::hide_hover_link() { clear_link(); }

// Gives two answers. The return value says whether a link was found for out; is_asset says whether
// the string stands in a parameter that takes an asset, and can be true when no link is found.
// is_asset must not be null.
bool CodeView::asset_link_at(Pos pos, AssetLink* out, bool* is_asset) {
  *is_asset = false;
  if (pos.line < 0 || pos.line >= editor.buffer.line_count()) return false;
  const Token* string = nullptr;
  // A token covers its start but not its end: one from 4 to 10 holds columns 4 to 9.
  for (const Token& t : editor.lexer.lines[static_cast<size_t>(pos.line)].tokens) {
    if (t.kind == TokenKind::string && t.start <= pos.column && pos.column < t.end) string = &t;
  }
  // The call is looked up from just after the opening quote, so the answer is the same wherever in
  // the string the pointer is. A string of one column has no such place.
  if (string == nullptr || string->end - string->start <= 1) return false;
  const Pos q{pos.line, string->start + 1};
  const CallContext context = call_context(editor, q);
  if (!context.found || !context.in_string || context.nested) return false;
  Signature signature;
  if (!resolve_signature(context, &signature)) return false;
  // The parameter follows from the count of positional arguments or from the keyword. A negative
  // index, or one past the list, means that the argument matches no parameter.
  const int32_t current = signature.current(context.positional, context.keyword);
  if (current < 0 || static_cast<size_t>(current) >= signature.params.size() ||
      !asset_source(signature.params[static_cast<size_t>(current)].source)) {
    return false;
  }
  *is_asset = true;
  // The assets are brought up to date before the name is looked up in them. Without a session the
  // lookup uses what they already hold.
  if (session != nullptr) assets.sync(session);
  return asset_link(editor, q, context, signature, assets, out);
}

bool CodeView::char_under(float x, float y, Pos* out) {
  ensure_metrics();
  Pos p = hit(x, y);
  if (p.line < 0 || p.line >= editor.buffer.line_count()) return false;
  const float origin = text_left() - scroll_x;
  // Past the end of the line there is no character, though hit would still give the nearest
  // boundary.
  if (x > origin + editor.layout.lines[static_cast<size_t>(p.line)].width) return false;
  // hit gives the nearest boundary; a point left of it lies in the character before.
  if (p.column > 0 && x < origin + editor.layout.x_of(editor.buffer, p)) {
    // With characters 8 wide and the origin at 40, x = 46 is nearest to the boundary at 48, column
    // 1, but lies in the character at column 0. prev steps by a whole character, where subtracting
    // one might not.
    p.column = editor.buffer.prev(p).column;
  }
  *out = p;
  return true;
}

// Returns true for any string in an asset's place, even when it names nothing that can be opened,
// so the result does not tell whether a file was requested.
bool CodeView::open_asset_at(Pos pos) {
  AssetLink link;
  bool is_asset = false;
  if (asset_link_at(pos, &link, &is_asset)) requestOpen(kOpenProjectFile, link.file.c_str(), link.target.c_str());
  return is_asset;
}

// Marks the view dirty only if a card was up, so pointer moves away from links cost no redraw. The
// other fields stay as they were, the generation among them, because the next card counts on from
// it.
void CodeView::clear_link() {
  if (!link_card.shown) return;
  link_card.shown = false;
  dirty = 1;
}

// The cheap tests come first, and the last two depend on their order: char_under sets p, which
// asset_link_at then reads. Any failure takes the card down.
void CodeView::hover_link(float x, float y, bool active) {
  Pos p;
  AssetLink found;
  bool is_asset = false;
  if (!active || x < text_left() || picker_open || y < code_top() || y >= visible_height() || !char_under(x, y, &p) ||
      !asset_link_at(p, &found, &is_asset)) {
    clear_link();
    return;
  }
  // Moving within the same string keeps the card as it is, without building it again or redrawing.
  const AssetLink& had = link_card.link;
  if (link_card.shown && had.range.start == found.range.start && had.file == found.file &&
      had.target == found.target) {
    return;
  }
  // The generation is carried over the reset. Every picture goes out under the same id, so this
  // number is what tells a new one from the last.
  const uint32_t generation = link_card.generation + 1;
  link_card = LinkCard{};
  link_card.generation = generation;
  link_card.shown = true;
  link_card.link = found;
  if (session != nullptr) assets.sync(session);
  // The asset may be missing, in which case the card has just its title and perhaps a hint.
  const assets::Asset* a = assets.find(static_cast<assets::Kind>(found.kind), found.name);
  link_card.title = found.kind == 1 && !found.target.empty() ? found.name : found.file;
  if (a != nullptr) {
    link_card.detail = link_detail(found, *a);
    if (found.kind == 0 || found.kind == 3) {
      const assets::Picture* t = assets.thumbnail(*a);
      if (t != nullptr && t->pixels && !t->pixels->empty() && t->width > 0 && t->height > 0) {
        link_card.picture = *t->pixels;
        link_card.picture_width = t->width;
        link_card.picture_height = t->height;
      }
    }
  }
  const int pane = paneKindForAssetType(fileAssetType(found.file.c_str()));
  const char* editor_name = pane > 0 ? paneKindName(static_cast<uint32_t>(pane)) : "";
  // A file type without a named pane gets no hint, and the card is one row lower.
  if (editor_name != nullptr && editor_name[0] != '\0') {
    const bool command_key = hostPlatform == kPlatformMac || hostPlatform == kPlatformIpad;
    const L10nArg arg{"editor", 0, editor_name, 0};
    char hint[kHintBytes];
    l10nFormat(hint, sizeof hint, command_key ? command_click.text() : control_click.text(), &arg, 1);
    link_card.hint = hint;
  }
  dirty = 1;
}

// The record is a member that the next successful call overwrites, and its data points into
// link_card.picture. The result is therefore good only until then or until the card is replaced.
const TVUPixels* CodeView::link_pixels(uint32_t id) {
  if (id != 1 || !link_card.shown || link_card.picture.empty()) return nullptr;
  link_pixels_record = {1, link_card.generation, static_cast<uint32_t>(link_card.picture_width),
                        static_cast<uint32_t>(link_card.picture_height), link_card.picture.data()};
  return &link_pixels_record;
}

Box CodeView::link_card_rect() const {
  if (!link_card.shown) return {};
  const bool t = touch != 0;
  const float pad = card_pad(t);
  const float line = card_line(t);
  const kit::Density density = t ? kit::Density::Touch : kit::Density::Regular;
  // This painter has no command buffer, as it only measures text.
  const kit::Painter p{nullptr, theme, platform, density};
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float title = p.measure(kit::labelBold(density), link_card.title.c_str()).width;
  // The 10 is the gap between title and detail, the same as in draw_link.
  const float detail = link_card.detail.empty() ? 0 : p.measure(caption, link_card.detail.c_str()).width + 10;
  const float hint = link_card.hint.empty() ? 0 : p.measure(caption, link_card.hint.c_str()).width;
  float content = std::max(hint, title + detail);
  // At regular density a title and a hint take 22 + 22 + 12 = 56. A picture drawn 96 high adds
  // 104, which makes 160.
  float h = line + (link_card.hint.empty() ? 0 : line) + pad;
  if (link_card.picture_width > 0) {
    float dw = 0;
    float dh = 0;
    picture_box(link_card.picture_width, link_card.picture_height, &dw, &dh);
    content = std::max(content, dw);
    h += dh + 8;
  }
  const float w = std::min(std::max(width - 16, kMinCardWidth), 2 * pad + content);
  const Pos start = link_card.link.range.start;
  float x = editor.layout.x_of(editor.buffer, start) + text_left() - scroll_x - 10;
  // Keeps a margin of 8 on both sides. When the card is too wide for that, the left margin wins
  // and the card runs over on the right.
  x = x < 8 ? 8 : std::min(x, std::max(width - w - 8, 8.0f));
  const float top = line_top_in_view(start.line);
  float y = top + editor.layout.line_height + 6;
  // The card sits below its line and moves above only if it would not fit below and does fit under
  // code_top. If neither side has room it stays below.
  if (y + h > visible_height() - 4 && top - h - 6 >= code_top()) y = top - h - 6;
  return {x, y, w, h};
}

void CodeView::draw_link(CommandBuffer& out) const {
  if (!link_card.shown) return;
  const Range range = link_card.link.range;
  // The range dates from the hover, so its line is checked against the buffer as it is now.
  if (range.start.line < 0 || range.start.line >= editor.buffer.line_count()) return;
  const Layout& code = editor.layout;
  const float origin = text_left() - scroll_x;
  const float top = line_top_in_view(range.start.line);
  // Centres the text in the row to find the baseline, then goes down by at most 3. With a line
  // height of 20, ascent 12 and descent 4 that is 2 + 12 + 3 = 17 below the top.
  const float underline_y =
      top + (code.line_height - code.ascent - code.descent) / 2 + code.ascent + std::min(3.0f, code.descent);
  // One column in from each end leaves the quotes out of the underline.
  out.line(origin + code.x_of(editor.buffer, {range.start.line, range.start.column + 1}), underline_y,
           origin + code.x_of(editor.buffer, {range.end.line, range.end.column - 1}), underline_y, 1,
           theme->accentInk);
  const Box card = link_card_rect();
  const bool t = touch != 0;
  const float pad = card_pad(t);
  const float line = card_line(t);
  const kit::Density density = t ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  kit::floatingShadow(p, card.x, card.y, card.x + card.w, card.y + card.h, 12);
  out.rect(card.x, card.y, card.x + card.w, card.y + card.h, 12, theme->raised);
  out.stroke(card.x, card.y, card.x + card.w, card.y + card.h, 12, theme->hairline);
  const float left = card.x + pad;
  const float right = card.x + card.w - pad;
  const float title_top = card.y + pad / 2;
  const float title_bottom = title_top + line;
  const kit::Type bold = kit::labelBold(density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  p.wordsTo(left, p.baseline(bold, title_top, title_bottom), bold, link_card.title.c_str(), right, theme->text);
  if (!link_card.detail.empty()) {
    const float x = left + p.measure(bold, link_card.title.c_str()).width + 10;
    // A long title can use up the whole row, and the detail is then dropped.
    if (x < right) {
      p.wordsTo(x, p.baseline(caption, title_top, title_bottom), caption, link_card.detail.c_str(), right,
                theme->textSecondary);
    }
  }
  float next = title_bottom;
  if (link_card.picture_width > 0) {
    float dw = 0;
    float dh = 0;
    picture_box(link_card.picture_width, link_card.picture_height, &dw, &dh);
    // 4 above the picture and 4 below it make up the 8 that link_card_rect adds to the height.
    const float pt = title_bottom + 4;
    out.rect(left - 1, pt - 1, left + dw + 1, pt + dh + 1, 0, theme->fill);
    // The 1 is the id that link_pixels answers to.
    out.pixels(left, pt, left + dw, pt + dh, 1);
    next = title_bottom + dh + 8;
  }
  if (!link_card.hint.empty()) {
    p.wordsTo(left, p.baseline(caption, next, next + line), caption, link_card.hint.c_str(), right,
              theme->textSecondary);
  }
}

}  // namespace tvu::code
