// The Project Settings view's frame layout: the floating card or the whole
// view, the header's Done and back buttons, the page's own layout below it and
// the scroll extent, and the key of everything a layout reads.
#include <algorithm>
#include <cmath>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

L10nLiteral doneWords = l10nLiteral("Done");

// Hashes the raw bytes of the value, so it suits plain numbers and flags. A std::string must go
// through hashText instead, since its own bytes hold a pointer rather than the characters.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace

// Registers one control and returns its index in targets. A type of 0 gives it no actions, and a
// slider offers stepping up and down instead of a press. Type and index go into data, and the
// content layer scrolls while other layers stay put.
int32_t ProjectSettingsView::add(uint32_t role, uint32_t type, uint32_t index, const char* id, const char* label,
                                 float left, float top, float right, float bottom, uint32_t flags, uint32_t layer) {
  uint32_t actions = 0;
  if (type != 0) actions = role == kRoleSlider ? (kActionIncrement | kActionDecrement) : kActionPress;
  const int32_t at = targets.add(-1, role, id, label, left, top, right, bottom, actions);
  Target& t = targets.targets[at];
  t.data[0] = type;
  t.data[1] = index;
  t.flags = flags;
  t.layer = layer;
  t.scrolls = layer == kLayerContent ? 1 : 0;
  return at;
}

void ProjectSettingsView::putItem(uint8_t kind, float left, float top, float right, float bottom, std::string text,
                                  uint8_t flag, uint32_t value) {
  items.push_back(PageItem{kind, left, top, right, bottom, std::move(text), flag, value});
}

// layout() stores this hash in laidOutKey, so a fresh key that differs means the layout is stale.
// A field that a page's layout starts to read has to be mixed in here, or a change to it will not
// show in the key.
uint64_t ProjectSettingsView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  mix(&h, width);
  mix(&h, height);
  mix(&h, touch);
  mix(&h, sheetWindow);
  mix(&h, doc.generation);
  mix(&h, customSize);
  mix(&h, unreadableText);
  const uint64_t scripts = doc.scripts.size();
  mix(&h, scripts);
  for (const std::string& name : doc.scripts) hashText(&h, name.c_str());
  hashText(&h, projectName.c_str());
  mix(&h, page);
  hashText(&h, packId.c_str());
  hashText(&h, mechanicId.c_str());
  hashText(&h, previewSound.c_str());
  hashText(&h, shownFile.c_str());
  mix(&h, modeChosen);
  mix(&h, inlineChosen);
  mix(&h, showAllUnchanged);
  mix(&h, packs::library().generation);
  // These pages depend on the project's files, so a file write changes their key. On the other
  // pages a write leaves the key alone and costs no new layout.
  const bool filesShown = page == kPageMain || page == kPageOrigin || page == kPageMechanic || page == kPageCredits ||
                          page == kPageArt;
  if (filesShown && session != nullptr) mix(&h, session->filesGeneration);
  const uint32_t attached = session != nullptr ? session->id : 0;
  mix(&h, attached);
  mix(&h, artStyle);
  mix(&h, artSeed);
  mix(&h, previewPlay);
  mix(&h, filter);
  hashText(&h, search.c_str());
  mix(&h, tab);
  hashText(&h, refusal.c_str());
  mix(&h, confirmRemove);
  mix(&h, drawn);
  mix(&h, demoFocused);
  // All ones stands for having no demo, so a demo in state 0 still gives a different key.
  const uint32_t demoState = demo != nullptr ? demo->state : 0xFFFFFFFFu;
  mix(&h, demoState);
  const uint32_t scene[2] = {demo != nullptr ? demo->sceneWidth : 0, demo != nullptr ? demo->sceneHeight : 0};
  mix(&h, scene);
  for (const double value : wanted) mix(&h, value);
  hashText(&h, noteText.c_str());
  hashText(&h, noteUndo.c_str());
  mix(&h, noteUndoable);
  mix(&h, l10nGeneration());
  return h;
}

// Works from the outside in: card, column, header, page body, then the note and scroll extent,
// each step reading edges the one before has set. The command buffer backs the painter that
// measures text, and is destroyed here without being submitted.
void ProjectSettingsView::layout() {
  laidOutKey = layoutKey();
  items.clear();
  targets.clear();
  CommandBuffer buffer;
  buffer.init(allocator);
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  const FrameMetrics& m = frameMetrics(density());
  const kit::Sizes& s = kit::sizes(density());
  background = theme->surface;

  cardMode = sheetWindow == 0 && width >= m.column + kCardRoom && height >= kCardMinHeight;
  if (cardMode) {
    float cardWidth = m.column;
    // These pages may grow past the usual column, but the card keeps kCardRoom free in the view
    // and never gets narrower than the column.
    if (page == kPagePacks || page == kPagePack) cardWidth = std::max(cardWidth, std::min(width - kCardRoom, m.packsWidth));
    if (page == kPageOrigin) cardWidth = std::max(cardWidth, std::min(width - kCardRoom, m.originWidth));
    const float cardHeight = std::min(height - kCardRoom, m.cardHeight);
    // Flooring keeps the corner on whole units: a 600 wide card in a 1001 wide view starts at 200,
    // not 200.5.
    card[0] = std::floor((width - cardWidth) / 2);
    card[1] = std::floor((height - cardHeight) / 2);
    card[2] = card[0] + cardWidth;
    card[3] = card[1] + cardHeight;
  } else {
    card[0] = 0;
    card[1] = 0;
    card[2] = width;
    card[3] = height;
  }
  headerBottom = card[1] + m.header;
  // The column: the card's inside, or a centred column of the whole view.
  const float room = card[2] - card[0] - 2 * m.margin;
  // Without a card the column is capped at the width a normal card would leave inside its margins,
  // so a wide view does not stretch the rows.
  const float column = cardMode ? room : std::min(room, m.column - 2 * m.margin);
  columnLeft = std::floor(card[0] + (card[2] - card[0] - column) / 2);
  columnRight = columnLeft + column;

  // Header.
  const float buttonTop = std::floor(card[1] + (m.header - s.buttonHeight) / 2);
  const char* done = doneWords.text();
  const float doneWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, done, kit::Icon::None, false);
  add(kRoleButton, kTypeDone, 0, "settings.done", done, card[2] - m.margin - doneWidth, buttonTop, card[2] - m.margin,
      buttonTop + s.buttonHeight, 0, kLayerHeader);
  const std::string backLabel = backWords();
  if (!backLabel.empty()) {
    const float backWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, backLabel.c_str(), kit::Icon::None, false);
    // Moved left by the button's own padding, so the label rather than the button's edge lines up
    // with the margin.
    const float backLeft = card[0] + m.margin - kit::buttonPadding(kit::ButtonKind::Plain, density(), false);
    add(kRoleButton, kTypeBack, 0, "packs.back", backLabel.c_str(), backLeft, buttonTop, backLeft + backWidth,
        buttonTop + s.buttonHeight, 0, kLayerHeader);
  }
  targets.bandTop = headerBottom;
  targets.bandBottom = card[3];

  float bottom = headerBottom + kContentTop;
  creditsTop = -1;
  switch (page) {
    case kPageMain:
      bottom = layoutMain(p, bottom);
      break;
    case kPagePacks:
      bottom = layoutPacks(p, columnLeft, columnRight, bottom);
      break;
    case kPagePack:
      bottom = layoutPack(p, columnLeft, columnRight, bottom);
      break;
    case kPageOrigin:
      // layoutOrigin returns a height, while the other page layouts return the new bottom edge,
      // hence the addition.
      bottom += layoutOrigin(columnLeft, bottom, columnRight);
      break;
    case kPageCredits:
      bottom = layoutCredits(p, columnLeft, bottom, columnRight);
      break;
    case kPageArt:
      bottom = layoutArt(p, columnLeft, bottom, columnRight);
      break;
    case kPageMechanics:
      bottom = layoutMechanics(p, columnLeft, columnRight, bottom);
      break;
    case kPageMechanic:
      bottom = layoutMechanic(p, columnLeft, columnRight, bottom);
      break;
    default:
      break;
  }
  layoutNote();
  float noteLeft = 0;
  float noteTop = 0;
  float noteRight = 0;
  float noteBottom = 0;
  // Room below the content, so the note bar never hides the last row.
  if (noteRect(&noteLeft, &noteTop, &noteRight, &noteBottom)) bottom += card[3] - noteTop;
  // The extent is the view's height plus whatever runs past the card's bottom. With a height of
  // 900, a card ending at 850 and content ending at 1000, it is 1050, which leaves 150 to scroll.
  // Content that fits leaves nothing.
  contentHeight = height + std::max(0.0f, bottom + kContentBottom - card[3]);
  buffer.destroy();
  // The request stays pending until a layout has placed the credits section, then is cleared so
  // later layouts do not pull the scroll back. The offset brings the section to where page content
  // normally starts.
  if (scrollToCredits && creditsTop >= 0) {
    scrollToCredits = false;
    setScroll(creditsTop - headerBottom - kContentTop);
  }
}

}  // namespace tvu::settings
