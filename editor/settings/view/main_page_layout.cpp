// Page 0 of the Project Settings view, laid out top to bottom: General,
// Origin, Credits, Player, Display, Art, Render Effects, Sprite Editor, Asset
// Packs and Mechanics, each a heading over a section card of rows with a label
// column. The origin, credits, art and mechanics sections are laid out beside
// their pages.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/assets/art_record.h"
#include "editor/base/l10n.h"
#include "editor/home/basics/home_tables.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/picture/palette.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/origin_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Flags of the page's targets.
constexpr uint32_t kMenuButtonState = 8;
constexpr uint32_t kSwitchState = kTargetTogglePresses;
// Lines of the damaged-file warning.
constexpr uint32_t kWarningLines = 4;
constexpr float kSignRoom = 8;  // around the "×" between the size fields
constexpr float kSwitchPercentGap = 10;

// Measures a sample with a tall letter and a descender, so every line of the same type gets the
// same height whatever its text. An ascent of 11.2 and a descent of 3.1 give 16.3, rounded up to
// 17.
float lineHeight(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics m = p.measure(type, "Ag");
  return std::ceil(m.ascent + m.descent + 2);
}

// Rounds and does not cut: 0.29 × 100 is slightly below 29 in binary, and a plain cast would show
// 28%.
std::string percent(double amount) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(amount * 100)));
  return text;
}

}  // namespace

// Besides being the button's text, this is how the layout and the resolution menu tell a custom
// size: both compare the result with customWords().
std::string ProjectSettingsView::sizeWords() const {
  const int32_t preset = home::sizePresetFor(doc.width, doc.height);
  // customSize comes first, so a typed size that equals a preset still reads as custom. The return
  // also means that only a real preset's row is looked up below.
  if (customSize || preset == home::kCustomPreset) return customWords();
  uint32_t count = 0;
  const home::SizePreset& row = home::sizePresets(&count)[preset];
  char text[128];
  std::snprintf(text, sizeof text, "%s \u00B7 %d \u00D7 %d", presetTitle(row), doc.width, doc.height);
  return text;
}

// Lays the page out from `top` downwards and returns where it ends. The lambdas share `y`, so the
// calls must stay in page order, and the rows of a section must lie between section() and
// endSection().
float ProjectSettingsView::layoutMain(const kit::Painter& p, float top) {
  const FrameMetrics& m = frameMetrics(density());
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  // Rows hold both plain text and fields, so the taller of the two sets the height and labels line
  // up with their controls.
  const float rowH = std::max(s.rowHeight, s.fieldHeight);
  const float left = columnLeft;
  const float right = columnRight;
  const float inLeft = left + kCardPad;
  const float inRight = right - kCardPad;
  const float rowWidth = inRight - inLeft;
  // On a narrow page the fixed label column would leave less than kLeastControl for the controls.
  // The labels then take a share of the row instead.
  const float labelColumn = rowWidth - m.labelColumn < kLeastControl ? std::floor(kLabelShare * rowWidth) : m.labelColumn;
  const float controlX = inLeft + labelColumn;
  // Targets of page 0 take no edits while the document stands in for a file it could not read.
  const uint32_t locked = unreadableText ? uint32_t{kTargetDisabled} : 0u;
  float y = top;

  // The index of the card now open. There is only one, so a section must be ended before the next
  // begins.
  size_t cardItem = 0;
  // Texts a screen reader reads, which no one activates.
  const auto readable = [&](const char* id, const char* label, const char* value, float x0, float y0, float x1,
                            float y1) {
    const int32_t t = add(kRoleText, 0, 0, id, label, x0, y0, x1, y1, 0, kLayerContent);
    // A null value means that the label is all there is to read.
    if (value != nullptr) targets.setValue(t, value);
  };
  const auto section = [&](const char* key, const char* title) {
    // sectionHeader draws while it works out its height, and only the height is wanted here. It
    // therefore draws into a scratch buffer that is thrown away, and the heading itself is added
    // as an item.
    CommandBuffer scratch;
    scratch.init(allocator);
    const kit::Painter measuring = kit::painter(scratch, *theme, platform, density());
    const float headingHeight = std::ceil(kit::sectionHeader(measuring, left, y, title));
    scratch.destroy();
    putItem(kItemHeading, left, y, right, y + headingHeight, title);
    add(kRoleHeading, 0, 0, (std::string("settings.section.") + key).c_str(), title, left, y, right, y + headingHeight, 0,
        kLayerContent);
    y += headingHeight;
    // Taken just before the card is added, so it is the card's own index. The card has no height
    // until endSection sets its bottom.
    cardItem = items.size();
    putItem(kItemCard, left, y, right, y, "");
    y += kCardPad;
  };
  const auto endSection = [&] {
    // Rows leave a kRowGap under them, which is taken back so that the space below the last row is
    // exactly kCardPad. The content of each section must therefore end with that gap, which is why
    // several calls below add it themselves.
    y += kCardPad - kRowGap;
    items[cardItem].bottom = y;
    y += kSectionGap;
  };
  const auto rowLabel = [&](const char* label, float rowTop, float rowBottom, uint8_t flag = 0) {
    putItem(kItemLine, inLeft, rowTop, controlX - kCardPad, rowBottom, label, flag);
  };
  const auto menuRow = [&](uint32_t type, const char* id, const char* label, const std::string& value) {
    rowLabel(label, y, y + rowH);
    const float buttonTop = y + std::floor((rowH - s.buttonHeight) / 2);
    // The button is as wide as its value needs but stops at the card's inner right edge.
    const float width = std::min(form::menuButtonWidth(p, value.c_str()), inRight - controlX);
    // The value is read out separately from the label, so a screen reader gets both what the menu
    // sets and what it is set to.
    const int32_t t = add(kRoleButton, type, 0, id, label, controlX, buttonTop, controlX + width,
                          buttonTop + s.buttonHeight, kMenuButtonState | locked, kLayerContent);
    targets.setValue(t, value.c_str());
    y += rowH + kRowGap;
  };
  const auto field = [&](uint32_t index, const char* id, const char* label, const std::string& value, float x0,
                         float x1) {
    // This places the field but does not move `y`, so width and height can share one row. The
    // caller moves on once the row is complete.
    const float fieldTop = y + std::floor((rowH - s.fieldHeight) / 2);
    const int32_t t = add(kRoleTextField, kTypeText, index, id, label, x0, fieldTop, x1, fieldTop + s.fieldHeight,
                          locked, kLayerContent);
    targets.setValue(t, value.c_str());
  };
  float switchWidth = 0;
  float switchHeight = 0;
  form::switchSize(density(), &switchWidth, &switchHeight);
  const auto switchRow = [&](uint32_t type, uint32_t index, const std::string& id, const char* label, bool on,
                             bool dimmed) {
    // Like field, switchRow leaves `y` alone, because an effect's percentage is put on the same
    // line afterwards.
    rowLabel(label, y, y + rowH, dimmed ? 1 : 0);
    const float switchTop = y + std::floor((rowH - switchHeight) / 2);
    // A dimmed switch is disabled but keeps its checked mark, so each effect's own setting stays
    // visible while all effects are turned off.
    const uint32_t flags = kSwitchState | (on ? kTargetChecked : 0u) | (dimmed ? kTargetDisabled : 0u) | locked;
    add(kRoleCheckbox, type, index, id.c_str(), label, inRight - switchWidth, switchTop, inRight,
        switchTop + switchHeight, flags, kLayerContent);
  };

  if (unreadableText) {
    const float line = lineHeight(p, caption);
    const float warningTop = y;
    // The warning is drawn line by line but read as one text, whose target spans all of its lines.
    for (const std::string& text : kit::wrapLines(p, caption, unreadableWords(), right - left, kWarningLines)) {
      putItem(kItemDanger, left, y, right, y + line, text);
      y += line;
    }
    readable("settings.unreadable", unreadableWords(), nullptr, left, warningTop, right, y);
    y += kRowGap;
  }

  // General.
  section("general", generalWords());
  rowLabel(gameNameWords(), y, y + rowH);
  field(kFieldName, "settings.title", gameNameWords(), doc.title, controlX, inRight);
  y += rowH + kRowGap;
  rowLabel(creatorWords(), y, y + rowH);
  field(kFieldCreator, "settings.creator", creatorWords(), doc.creator, controlX, inRight);
  y += rowH + kRowGap;
  endSection();

  // Origin.
  section("origin", originHeadingWords());
  // The origin section returns its height, which is added to `y`, and the row gap completes it for
  // endSection.
  y += layoutOriginSection(inLeft, y, inRight) + kRowGap;
  endSection();

  // Credits.
  creditsTop = y;
  section("credits", creditsHeadingWords());
  y += layoutCreditsSection(p, inLeft, y, inRight) + kRowGap;
  endSection();

  // Player.
  section("player", playerWords());
  menuRow(kTypeEntry, "settings.entry", entryScriptWords(), doc.mainScript);
  rowLabel(scriptRuntimeWords(), y, y + rowH);
  // The runtime is plain text and not a menu button, as there is nothing to choose.
  putItem(kItemValue, controlX, y, inRight, y + rowH, tavloScriptWords(), 0, 0);
  readable("settings.runtime", scriptRuntimeWords(), tavloScriptWords(), inLeft, y, inRight, y + rowH);
  // No row gap here, so the note that follows sits close under the runtime it explains.
  y += rowH;
  const float captionLine = lineHeight(p, caption);
  const float noteTop = y;
  for (const std::string& text : kit::wrapLines(p, caption, everyProjectWords(), inRight - controlX, kWarningLines)) {
    putItem(kItemSmall, controlX, y, inRight, y + captionLine, text);
    y += captionLine;
  }
  readable("settings.runtime.note", everyProjectWords(), nullptr, controlX, noteTop, inRight, y);
  y += kRowGap;
  endSection();

  // Display.
  section("display", displayWords());
  // Worked out once, so the menu's text and the test for the size fields below cannot disagree.
  const std::string size = sizeWords();
  menuRow(kTypeResolution, "settings.resolution", resolutionWords(), size);
  if (size == customWords()) {
    const float x0 = controlX;
    // The parts of this row are placed from left to right, each starting where the one before
    // ends: width, sign, height, unit. `y` moves only after the last.
    field(kFieldWidth, "settings.width", widthWords(), std::to_string(doc.width), x0, x0 + m.numberField);
    const float signLeft = x0 + m.numberField + kSignRoom;
    const float signWidth = std::ceil(p.measure(body, "\u00D7").width);
    putItem(kItemBody, signLeft, y, signLeft + signWidth, y + rowH, "\u00D7");
    const float heightLeft = signLeft + signWidth + kSignRoom;
    field(kFieldHeight, "settings.height", heightWords(), std::to_string(doc.height), heightLeft,
          heightLeft + m.numberField);
    const float unitLeft = heightLeft + m.numberField + kSignRoom;
    putItem(kItemSmall, unitLeft, y, inRight, y + rowH, pixelsUnitWords());
    y += rowH + kRowGap;
  }
  char line[96];
  const std::string aspect = aspectWords(doc.width, doc.height);
  // A size without aspect words is written without brackets, and not with an empty pair.
  if (aspect.empty()) {
    std::snprintf(line, sizeof line, "%d \u00D7 %d", doc.width, doc.height);
  } else {
    std::snprintf(line, sizeof line, "%d \u00D7 %d (%s)", doc.width, doc.height, aspect.c_str());
  }
  putItem(kItemSmall, controlX, y, inRight, y + captionLine, line);
  readable("settings.size", line, nullptr, controlX, y, inRight, y + captionLine);
  y += captionLine + kRowGap;
  endSection();

  // Art, only for a project with a starter-art record.
  if (art::Record record; session != nullptr && art::readRecord(*session, &record)) {
    // The test for a record is made on each layout, so the section, heading included, comes and
    // goes with the record.
    section("art", artHeadingWords());
    y += layoutArtSection(p, inLeft, y, inRight, controlX) + kRowGap;
    endSection();
  }

  // Render Effects.
  section("effects", renderEffectsWords());
  switchRow(kTypeEffects, 0, "settings.effects", enableEffectsWords(), doc.effectsOn, false);
  y += rowH + kRowGap;
  for (uint32_t i = 0; i < kEffectCount; ++i) {
    const EffectSetting& effect = doc.effects[i];
    const std::string key = effectKey(i);
    // The last argument dims the switch when effects are off as a whole; the switch that turns
    // them all on is itself not dimmed.
    switchRow(kTypeEffect, i, "settings.effect." + key, effectName(i), effect.on, !doc.effectsOn);
    // The percentage and the slider need both the main switch and this effect's own. Turning
    // either off removes the slider row, and everything below moves up.
    const bool shown = doc.effectsOn && effect.on;
    if (shown) {
      const std::string amount = percent(effect.intensity);
      const float amountWidth = std::ceil(p.measure(caption, amount.c_str()).width);
      // The percentage is right-aligned against the switch, so the numbers of different effects
      // line up at their right ends.
      const float amountRight = inRight - switchWidth - kSwitchPercentGap;
      putItem(kItemSmall, amountRight - amountWidth, y, amountRight, y + rowH, amount);
    }
    y += rowH + kRowGap;
    if (shown) {
      // The slider shares its label with the switch above, so its id needs the extra ending to
      // tell the two apart.
      const std::string id = "settings.effect." + key + ".intensity";
      const int32_t t = add(kRoleSlider, kTypeIntensity, i, id.c_str(), effectName(i), controlX, y, inRight,
                            y + m.sliderRow, locked, kLayerContent);
      targets.setValue(t, percent(effect.intensity).c_str());
      // The document holds the intensity from 0 to 1 while the slider reports whole percents, so
      // 0.35 is given as 35.
      targets.setRange(t, 0, 100, static_cast<float>(std::lround(effect.intensity * 100)), 1);
      y += m.sliderRow + kRowGap;
    }
  }
  const float playersTop = y;
  for (const std::string& text : kit::wrapLines(p, caption, playersSeeWords(), inRight - inLeft, kWarningLines)) {
    putItem(kItemSmall, inLeft, y, inRight, y + captionLine, text);
    y += captionLine;
  }
  readable("settings.effects.note", playersSeeWords(), nullptr, inLeft, playersTop, inRight, y);
  y += kRowGap;
  endSection();

  // Sprite Editor.
  section("sprites", spriteEditorWords());
  const pixel::Palette& palette = pixel::paletteNamed(doc.defaultPalette.c_str());
  menuRow(kTypePalette, "settings.palette", defaultPaletteWords(), paletteTitle(palette));
  endSection();

  // Asset Packs.
  section("packs", assetPacksWords());
  // With no linked packs the section still shows a line saying so, followed by the button that
  // adds them.
  if (doc.packs.empty()) {
    putItem(kItemLine, inLeft, y, inRight, y + rowH, noPacksWords());
    readable("settings.packs.none", noPacksWords(), nullptr, inLeft, y, inRight, y + rowH);
    y += rowH + kRowGap;
  }
  const char* remove = removeWords();
  // The button's text is the same in every row, so its width is measured once before the loop.
  const float removeWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, remove, kit::Icon::None, false);
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  for (uint32_t i = 0; i < doc.packs.size(); ++i) {
    const PackLink& link = doc.packs[i];
    const packs::Pack* pack = packs::find(link.id);
    // The title saved with the link comes first, then the library's, then the bare id, so a pack
    // missing from the library still has a name. The version falls back the same way but may end
    // up empty, and then none is drawn.
    const std::string title = !link.title.empty() ? link.title : pack != nullptr ? pack->title : link.id;
    const std::string version = !link.version.empty() ? link.version : pack != nullptr ? pack->version : "";
    const std::string folder = link.alias.empty() ? link.id : link.alias;
    const float buttonTop = y + std::floor((rowH - s.buttonHeight) / 2);
    const float removeLeft = inRight - removeWidth;
    // The folder name may take at most a third of the row, so a long one cannot push the title
    // out.
    const float folderWidth = std::min(std::ceil(p.measure(mono, folder.c_str()).width), rowWidth / 3);
    // The row is filled from the right: the button first, then the folder name, and the title gets
    // what remains.
    const float folderLeft = removeLeft - kCardPad - folderWidth;
    const float titleWidth = std::min(std::ceil(p.measure(body, title.c_str()).width), folderLeft - inLeft - kCardPad);
    putItem(kItemBody, inLeft, y, inLeft + titleWidth, y + rowH, title);
    if (!version.empty()) putItem(kItemSmall, inLeft + titleWidth + kSignRoom, y, folderLeft - kSignRoom, y + rowH, version);
    putItem(kItemValue, folderLeft, y, removeLeft - kCardPad, y + rowH, folder, 1, 0);
    const std::string id = "settings.pack." + link.id + ".remove";
    // The title is part of the label, so a screen reader can tell one pack's remove button from
    // the next. The position `i` is what activateMain uses to find the link again.
    const std::string label = std::string(remove) + " " + title;
    add(kRoleButton, kTypeRemovePack, i, id.c_str(), label.c_str(), removeLeft, buttonTop, inRight,
        buttonTop + s.buttonHeight, locked, kLayerContent);
    y += rowH;
    putItem(kItemRule, inLeft, y, inRight, y + 1, "");
    y += kRowGap;
  }
  const char* addPacks = addPacksWords();
  const float addWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, addPacks, kit::Icon::Add, false);
  // Not locked with the other controls, because this button only opens the packs page and edits
  // nothing by itself.
  add(kRoleButton, kTypeAddPacks, 0, "settings.addPacks", addPacks, inLeft, y, inLeft + addWidth, y + s.buttonHeight,
      0, kLayerContent);
  y += s.buttonHeight + kRowGap;
  endSection();

  // Mechanics: always shown, so "Add Mechanics…" is always there.
  section("mechanics", mechanicsHeadingWords());
  // This section takes `y` last and returns the new y and not a height, so the result is assigned
  // where the other sections add theirs.
  y = layoutMechanicsSection(p, inLeft, inRight, y) + kRowGap;
  endSection();
  // endSection leaves a gap for a next section. After the last one there is none, so the gap is
  // taken off the page's end.
  return y - kSectionGap;
}

}  // namespace tvu::settings
