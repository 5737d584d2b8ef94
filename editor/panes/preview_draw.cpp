// Drawing the preview pane: the game area (retained layer 2: the outline and Run
// before a run, the own-window note, else black under the picture), the bar
// (retained layer 1), the game placement the host draws the picture into, and
// the overlay drawn anew every frame (selection, past-frame banner, history
// strip, stats line, error card).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/kit/kit_text_fit.h"
#include "editor/base/text_hash.h"
#include "editor/panes/preview_view.h"
#include "editor/panes/preview_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Colours keep red, green and blue in the upper three bytes and alpha in the lowest, which is why
// full opacity is the final FF.
constexpr uint32_t kOpaqueBlack = 0x000000FFu;
// The picture goes over the game area and the bar, under the overlay.
constexpr uint32_t kPictureAfterLayers = 2;
constexpr float kOutlineRadius = 4;
constexpr float kRunTextGap = 8;
constexpr float kOwnWindowGap = 12;
constexpr float kCounterGap = 6;
constexpr float kPillHeightRegular = 24, kPillHeightTouch = 32;
constexpr float kPillTextInset = 10;
constexpr float kPillAccentPadding = 16;
constexpr float kPillAccentInset = 3;
constexpr float kCardRadius = 12;
constexpr float kBannerInset = 8;
constexpr float kBannerPadding = 10;
constexpr float kBannerNarrowest = 24;
// The width a banner line cannot use: 8 inset and 10 padding on the left, then the same on the
// right. In a 400 wide picture a line may take 364, and the banner then ends 8 short of the edge.
constexpr float kBannerSides = 36;
constexpr float kSelectionNear = 1, kSelectionFar = 2;
constexpr float kTagAbove = 6;
constexpr float kTagInset = 6;
constexpr float kStripLift = 2;
// These are half heights, measured from the centre line, so the track is 4 or 6 high. The marker
// sizes below are halves as well, giving 12 or 18.
constexpr float kTrackRegular = 2, kTrackTouch = 3;
constexpr float kMarkerWidth = 3;
constexpr float kMarkerRegular = 6, kMarkerTouch = 9;
constexpr uint32_t kTextCapacity = 256;

float ascentOf(const kit::Painter& p, kit::Type type) { return p.measure(type, "Ag").ascent; }

// Multiplies only the alpha byte: 0x11223380 at a share of 0.5 goes from 128 to 64 and gives
// 0x11223340. The result is capped at 255 but has no lower limit, so share must not be negative.
uint32_t scaledAlpha(uint32_t colour, float share) {
  const auto alpha = static_cast<uint32_t>(std::min(255.0f, std::round(static_cast<float>(colour & 0xFF) * share)));
  return (colour & 0xFFFFFF00u) | alpha;
}

}  // namespace

// The order matters. Panels are settled before begin, the two retained layers come before the
// picture that is placed after them, and the overlay and panels follow so that they lie on top.
void PreviewView::build(double now) {
  closePanels();
  begin(now);
  if (session && session->state == game::kPaused) {
    // The strip's range and value follow the history without a new layout.
    const int32_t i = targets.find(targetId("preview.history"));
    // The slider may be absent from the targets, for instance when the last layout was made in
    // another state; then there is no range to refresh.
    if (i >= 0) {
      uint32_t first = 0, last = 0;
      session->history(&first, &last);
      targets.setRange(i, static_cast<float>(first), static_cast<float>(last), static_cast<float>(shownFrame()), 1);
    }
  }
  drawGameArea();
  drawBarLayer();
  placePicture();
  drawOverlay();
  drawPanels();
  finish();
}

// The layer is kept between frames and recorded again only when its key changes. Whatever the
// drawing below depends on must therefore be mixed into the key, or the old picture stays on
// screen.
void PreviewView::drawGameArea() {
  const uint32_t state = runState();
  uint64_t key = kFnvOffsetBasis;
  mix(&key, state);
  mix(&key, gameRect);
  mix(&key, gameScale);
  // Brings in how the pointer and focus stand on the content group, so the Run and Show Here
  // buttons are redrawn when their look changes.
  mix(&key, interactionKey(kGroupContent));
  float w = 0, h = 0;
  sceneSize(&w, &h);
  // The scene size is part of the key because the caption under Run prints it.
  mix(&key, w);
  mix(&key, h);
  mix(&key, static_cast<uint8_t>(windowed()));
  mix(&key, hostPlatform);
  mix(&key, layoutHash);
  bool fresh = false;
  CommandBuffer& b = retained(kLayerGameArea, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  const Theme& th = *theme;
  const float cx = (gameRect[0] + gameRect[2]) / 2;

  if (state == game::kStopped) {
    b.stroke(gameRect[0], gameRect[1], gameRect[2], gameRect[3], kOutlineRadius, th.separator);
    const Target* run = findTag(kTagRun, 0);
    // The button's place comes from layout; without its target there is nothing to align the
    // button or caption to, and the outline stands alone.
    if (!run) return;
    kit::button(p, run->x0, run->y0, run->x1, run->y1, kit::ButtonKind::Primary, preview::runLabel.text(),
                kit::Icon::Run, stateOf(*run), false);
    const std::string keys = preview::runKeys(hostPlatform);
    char text[kTextCapacity];
    // The size is printed in whole numbers, so a 320 by 180 scene reads "320 × 180", with the run
    // keys and a dot in front when the platform has any.
    const auto sw = static_cast<unsigned>(w), sh = static_cast<unsigned>(h);
    if (keys.empty()) {
      std::snprintf(text, sizeof text, "%u \u00D7 %u", sw, sh);
    } else {
      std::snprintf(text, sizeof text, "%s \u00B7 %u \u00D7 %u", keys.c_str(), sw, sh);
    }
    const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
    // Text is placed by its baseline, so the ascent is added to the gap: the top of the letters,
    // not their foot, is 8 below the button.
    p.words((run->x0 + run->x1) / 2, run->y1 + kRunTextGap + ascentOf(p, caption), caption, TVU_TEXT_CENTER, text,
            th.textTertiary);
    return;
  }
  if (windowed()) {
    b.stroke(gameRect[0], gameRect[1], gameRect[2], gameRect[3], kOutlineRadius, th.separator);
    const Target* here = findTag(kTagShowHere, 0);
    // As with Run above, the note is placed from the button and cannot be drawn without its
    // target.
    if (!here) return;
    const kit::Type body = kit::type(kit::TypeRole::Body, density());
    p.words(cx, here->y0 - kOwnWindowGap, body, TVU_TEXT_CENTER, preview::ownWindowWords.text(), th.textSecondary);
    kit::button(p, here->x0, here->y0, here->x1, here->y1, kit::ButtonKind::Secondary, preview::showHereLabel.text(),
                kit::Icon::None, stateOf(*here), false);
    return;
  }
  b.rect(gameRect[0], gameRect[1], gameRect[2], gameRect[3], 0, kOpaqueBlack);
}

void PreviewView::drawBarLayer() {
  const uint32_t state = runState();
  // Inside the window root the stats line carries the frame number instead, see statsLine, so the
  // bar has no counter there.
  const bool counter = !hosted() && showCounter() && state != game::kStopped;
  const std::string counterText = counter ? preview::frameText(frameWords(shownFrame())) : std::string();
  uint64_t key = kFnvOffsetBasis;
  mix(&key, state);
  // Hashing the finished text redraws the bar whenever the shown number changes. With the counter
  // off the text is empty, and advancing frames leave the kept layer alone.
  hashText(&key, counterText.c_str());
  mix(&key, interactionKey(kGroupBar));
  mix(&key, session ? session->flags() : 0u);
  mix(&key, layoutHash);
  bool fresh = false;
  // Drawn also when empty, so that the game picture always comes after two layers.
  CommandBuffer& b = retained(kLayerBar, key, 0, nullptr, &fresh);
  if (!fresh || hosted()) return;
  drawBar(b);
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  const Theme& th = *theme;
  if (const Target* t = findTag(kTagRestart, 0)) {
    drawBarButton(p, *t, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Restart);
  }
  if (const Target* t = findTag(kTagPause, 0)) {
    drawBarButton(p, *t, kit::ButtonKind::IconOnly, nullptr,
                  state == game::kPaused ? kit::Icon::Run : kit::Icon::Pause);
  }
  if (const Target* t = findTag(kTagDebug, 0)) {
    drawBarButton(p, *t, kit::ButtonKind::Secondary, preview::debugLabel.text(), kit::Icon::None);
  }
  if (const Target* t = findTag(kTagReload, 0)) {
    const float ph = touch ? kPillHeightTouch : kPillHeightRegular;
    // The pill is centred in its target, which may be taller: in a target from 0 to 40 a 24 high
    // pill runs from 8 to 32. Rounding down keeps its top on a whole unit.
    const float y0 = std::floor((t->y0 + t->y1 - ph) / 2);
    const float y1 = y0 + ph;
    b.rect(t->x0, y0, t->x1, y1, ph / 2, th.accentTint);
    b.stroke(t->x0, y0, t->x1, y1, ph / 2, th.accentOutline);
    const kit::Type bold = kit::labelBold(density());
    const float baseline = p.baseline(bold, y0, y1);
    p.words(t->x0 + kPillTextInset, baseline, bold, 0, preview::codeChangedWords.text(), th.accentInk);
    // These measures must add up to the kPillPadding that layout reserves: 10 before the first
    // words, 16 around the accent words and 3 at the right edge make 29, which leaves 6 of the 35
    // as the gap between the two parts.
    const float aw = p.measure(bold, preview::reloadWords.text()).width + kPillAccentPadding;
    const float ax1 = t->x1 - kPillAccentInset;
    const float ax0 = ax1 - aw;
    // The accent part is inset equally on three sides, so its radius is half of its own smaller
    // height and its ends stay round.
    const float inner = ph - 2 * kPillAccentInset;
    b.rect(ax0, y0 + kPillAccentInset, ax1, y1 - kPillAccentInset, inner / 2, th.accent);
    p.words((ax0 + ax1) / 2, baseline, bold, TVU_TEXT_CENTER, preview::reloadWords.text(), th.onAccent);
    if (stateOf(*t).focused) kit::focusRing(p, t->x0, y0, t->x1, y1, ph / 2);
  }
  if (counter) {
    const Target* more = findTag(kTagMore, 0);
    // The counter ends just left of the more button, or at the pane's edge when there is none, and
    // grows leftwards into the room that layout took from the bar.
    const float right = (more ? more->x0 : width) - kCounterGap;
    const kit::Type mono = kit::type(kit::TypeRole::Mono, density());
    p.words(right, p.baseline(mono, 0, barSize), mono, TVU_TEXT_END, counterText.c_str(),
            showsPast() ? th.accentInk : th.textSecondary);
  }
}

// Writes every game field on each build, with zeros when no picture belongs here, so a stopped
// game or one in its own window leaves no old placement for the host.
void PreviewView::placePicture() {
  const bool shows = runState() != game::kStopped && hasEngine() && !windowed();
  frame.game_handle = shows ? session->id : 0;
  frame.game_generation = shows ? session->generation : 0;
  frame.game_x = shows ? gameRect[0] : 0;
  frame.game_y = shows ? gameRect[1] : 0;
  frame.game_w = shows ? gameRect[2] - gameRect[0] : 0;
  frame.game_h = shows ? gameRect[3] - gameRect[1] : 0;
  // The number counts the retained game area and bar layers. Adding or dropping a layer before the
  // picture means changing kPictureAfterLayers as well.
  frame.game_layer = shows ? kPictureAfterLayers : 0;
  frame.game_flags = 0;
}

// Later calls cover earlier ones: the error card comes last because its scrim has to dim the
// selection, banner and stats line that fall within the picture.
void PreviewView::drawOverlay() {
  CommandBuffer& b = volatileLayer(kLayerOverlay, 0, nullptr);
  const kit::Painter p = kit::painter(b, *theme, platform, density());
  if (!session) return;
  const uint32_t state = session->state;
  if (state == game::kPaused || state == game::kFailed) drawSelection(b, p);
  if (showsPast()) drawBanner(b, p);
  if (state == game::kPaused) drawStrip(b, p);
  drawStats(p);
  // The Go To target exists only once layoutCard has run, so this test keeps a card from being
  // drawn with positions that were never worked out.
  if (cardShown() && findTag(kTagErrorGoto, 0)) drawCard(b, p);
}

// Frames the picked entity with an upright box and puts its name above. An entity the session can
// give no corners for gets neither.
void PreviewView::drawSelection(CommandBuffer& b, const kit::Painter& p) {
  const uint64_t picked = session->pickedEntity;
  float corners[8];
  if (picked == 0 || !session->entityQuad(picked, corners)) return;
  float x0 = corners[0], y0 = corners[1], x1 = corners[0], y1 = corners[1];
  // The corners come as x, y pairs, and a turned entity is framed by the box around them: (10,0),
  // (20,10), (10,20) and (0,10) give 0 to 20 both ways.
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[2 * i]);
    x1 = std::max(x1, corners[2 * i]);
    y0 = std::min(y0, corners[2 * i + 1]);
    y1 = std::max(y1, corners[2 * i + 1]);
  }
  // From scene units to pane units, the reverse of gamePoint. The outline offsets are added after
  // this, so the lines keep their distance at any scale.
  x0 = gameRect[0] + x0 * gameScale;
  x1 = gameRect[0] + x1 * gameScale;
  y0 = gameRect[1] + y0 * gameScale;
  y1 = gameRect[1] + y1 * gameScale;
  const Theme& th = *theme;
  b.stroke(x0 - kSelectionNear, y0 - kSelectionNear, x1 + kSelectionNear, y1 + kSelectionNear, 0, th.accent);
  b.stroke(x0 - kSelectionFar, y0 - kSelectionFar, x1 + kSelectionFar, y1 + kSelectionFar, 0, th.accent);

  // The name is looked up in the world of the frame on show, not in the live one, so it fits the
  // past frame being looked at. Without a name the outline stands alone.
  const World* world = session->shownWorld();
  if (!world) return;
  const auto named = world->names.find(game::entityOf(picked));
  if (named == world->names.end() || named->second.empty()) return;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics m = p.measure(caption, named->second.c_str());
  // Built upwards from the outer outline: with the box top at 100 the tag ends at 92, which leaves
  // 6 clear above the line at 98.
  const float tagBottom = y0 - kSelectionFar - kTagAbove;
  const float tagTop = tagBottom - (m.ascent + m.descent + kTagInset);
  b.rect(x0, tagTop, x0 + m.width + 2 * kTagInset, tagBottom, 0, th.accent);
  p.words(x0 + kTagInset, p.baseline(caption, tagTop, tagBottom), caption, 0, named->second.c_str(), th.onAccent);
}

void PreviewView::drawBanner(CommandBuffer& b, const kit::Painter& p) {
  const uint32_t shown = shownFrame();
  // The distance is taken in 64 bits: at frame 500 with 380 on show it is 120.
  const std::string text = preview::framesBack(shown, int64_t{session->frame} - shown);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  // In a very narrow picture the lines still get 24 to fit into, so the width handed on is never
  // zero or negative.
  const float fit = std::max(kBannerNarrowest, gameRect[2] - gameRect[0] - kBannerSides);
  const std::vector<std::string> lines = kit::dotLines(p, caption, text.c_str(), fit);
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, p.measure(caption, line.c_str()).width);
  const float line = lineHeight(p, caption);
  const float x0 = gameRect[0] + kBannerInset;
  const float y0 = gameRect[1] + kBannerInset;
  const float x1 = x0 + widest + 2 * kBannerPadding;
  // The padding is counted once for the height, half above and half below the lines, while the
  // sides get the full amount each.
  const float y1 = y0 + static_cast<float>(lines.size()) * line + kBannerPadding;
  const Theme& th = *theme;
  b.rect(x0, y0, x1, y1, kOutlineRadius, th.overlay);
  b.stroke(x0, y0, x1, y1, kOutlineRadius, th.hairline);
  const float ascent = ascentOf(p, caption);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float top = y0 + kBannerPadding / 2 + static_cast<float>(i) * line;
    p.words(x0 + kBannerPadding, top + ascent, caption, 0, lines[i].c_str(), th.accentInk);
  }
}

// Draws with the same stripRect and trackEnds that scrubTo reads the pointer with, so the marker
// lands where the pointer put it.
void PreviewView::drawStrip(CommandBuffer& b, const kit::Painter& p) {
  float s[4];
  stripRect(s);
  const Theme& th = *theme;
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const float baseline = p.baseline(caption, s[1], s[3]);
  p.words(s[0], baseline, caption, 0, preview::kStripStart, th.textTertiary);
  p.words(s[2], baseline, caption, TVU_TEXT_END, preview::liveWords.text(), th.textTertiary);
  float left = 0, right = 0;
  trackEnds(s, &left, &right);
  // In a narrow pane the end words can use up the whole strip. The words stay and the track is
  // left out, which also avoids drawing with a negative width.
  if (!(right > left)) return;
  const float cy = (s[1] + s[3]) / 2 + kStripLift;
  const float half = touch ? kTrackTouch : kTrackRegular;
  b.rect(left, cy - half, right, cy + half, half, th.fillPressed);
  uint32_t first = 0, last = 0;
  session->history(&first, &last);
  // The right end is the last frame and the full track stands for kStripSpan frames, so a frame
  // half a span back lies in the middle. Older frames stop at the left end. f must not be beyond
  // last, since the difference is unsigned.
  auto xOf = [&](uint32_t f) {
    return std::max(left, right - static_cast<float>(last - f) * (right - left) / kStripSpan);
  };
  // The accented stretch covers only the frames that are recorded; a short history leaves the
  // plain track showing on its left.
  b.rect(xOf(first), cy - half, right, cy + half, half, th.accentOutline);
  const float mx = xOf(shownFrame());
  const float mh = touch ? kMarkerTouch : kMarkerRegular;
  b.rect(mx - kMarkerWidth / 2, cy - mh, mx + kMarkerWidth / 2, cy + mh, 0, th.accent);
}

// Picks the fullest wording that fits the target: everything, then without the entity count, then
// the frame alone. Without a frame text the second wording is returned even when it is too wide.
std::string PreviewView::statsLine() const {
  const Target* t = findTag(kTagStats, 0);
  if (!t || !session) return {};
  const kit::Painter p = measurer();
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const float room = t->x1 - t->x0;
  // Inside the window root no bar shows the frame, so the line leads with it.
  const std::string frameText = hosted() ? preview::frameText(frameWords(shownFrame())) : std::string();
  auto compose = [&](bool withEntities) {
    const std::string words = statsWords(withEntities);
    return frameText.empty() ? words : preview::joined(frameText, words);
  };
  const std::string full = compose(true);
  if (p.measure(caption, full.c_str()).width <= room) return full;
  const std::string shorter = compose(false);
  if (p.measure(caption, shorter.c_str()).width <= room || frameText.empty()) return shorter;
  return frameText;
}

void PreviewView::drawStats(const kit::Painter& p) {
  const Target* t = findTag(kTagStats, 0);
  if (!t) return;
  // The words are composed anew on each draw because the overlay is not kept, so the frame number
  // moves on without a new layout.
  const std::string text = statsLine();
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  p.words(t->x1, p.baseline(caption, t->y0, t->y1), caption, TVU_TEXT_END, text.c_str(),
          showsPast() ? theme->accentInk : theme->textTertiary);
}

void PreviewView::drawCard(CommandBuffer& b, const kit::Painter& p) {
  const Theme& th = *theme;
  const Card& k = card;
  // The scrim dims the game area only, so the bar keeps its normal look while the card is up.
  b.rect(gameRect[0], gameRect[1], gameRect[2], gameRect[3], 0, scaledAlpha(th.ground, kScrimShare));
  kit::floatingShadow(p, k.x0, k.y0, k.x1, k.y1, kCardRadius);
  b.rect(k.x0, k.y0, k.x1, k.y1, kCardRadius, th.overlay);
  b.stroke(k.x0, k.y0, k.x1, k.y1, kCardRadius, th.hairline);

  const float i = kit::sizes(density()).iconSize;
  const float left = k.x0 + kCardPadding;
  // The icon is placed by its centre, hence the half sizes; it lines up with the top of the first
  // headline line.
  kit::drawIcon(b, kit::Icon::Error, left + i / 2, k.headlineTop + i / 2, i, th.danger);
  const kit::Type headline = kit::type(kit::TypeRole::Headline, density());
  const kit::Type body = kit::type(kit::TypeRole::Body, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  // Places lines at the same spacing layoutCard used for its heights. Changing one without the
  // other would let the blocks of text run into each other.
  auto lines = [&](const std::vector<std::string>& rows, float x, float top, kit::Type type, uint32_t colour) {
    const float line = lineHeight(p, type);
    const float ascent = ascentOf(p, type);
    for (size_t n = 0; n < rows.size(); ++n) {
      p.words(x, top + static_cast<float>(n) * line + ascent, type, 0, rows[n].c_str(), colour);
    }
  };
  lines(k.headlineLines, left + i + kCardIconGap, k.headlineTop, headline, th.text);
  lines(k.messageLines, left, k.messageTop, body, th.text);
  lines(k.locationLines, left, k.locationTop, caption, th.textSecondary);
  // The caller's line is optional, and outerTop holds a worked out position only when outer has
  // text.
  if (!k.outer.empty()) lines({k.outer}, left, k.outerTop, caption, th.textTertiary);

  if (const Target* t = findTag(kTagErrorGoto, 0)) {
    kit::button(p, t->x0, t->y0, t->x1, t->y1, kit::ButtonKind::Secondary, preview::gotoLabel.text(),
                kit::Icon::None, stateOf(*t), false);
  }
  if (const Target* t = findTag(kTagErrorClose, 0)) {
    kit::button(p, t->x0, t->y0, t->x1, t->y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::Close, stateOf(*t),
                true);
  }
}

}  // namespace tvu
