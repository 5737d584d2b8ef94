// Page 1, the library's packs, one card each with its cover, words and the
// button that adds, removes or downloads it; and page 2, one pack in full: its
// cover, licence, description, source, the credit card and its files by kind.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/pack_words.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Places both pages from top to bottom. A running y is pushed down by each block, and each layout
// method returns where its content ends. Items are what is painted and targets are what can be
// pressed or read out, so most visible parts with a function are added as both. A card's height is
// not known until its content is laid out, so cards start with no height and have their bottom
// edge set afterwards. The type and index given to each target are what drawPackTarget and
// activatePacks later read.
constexpr uint32_t kDescriptionLines = 2;
constexpr uint32_t kPackLongLines = 32;
// The list cover takes this share of the card's width up to the limit in kListCover. A width of
// 500 gives 160, while 600 would give 192 and is held at 168 in the regular density.
constexpr float kPackCoverShare = 0.32f;
constexpr float kListCover[2] = {168, 208};  // regular, touch
constexpr float kPackVersionGap = 6;
constexpr float kVersionRoom = 32;  // the version shows only when it starts this far before the edge
constexpr float kPageCover = 480;
constexpr float kHeadingTitleRoom = 112;  // kept free before the heading's button
constexpr float kCreditGap = 18;
constexpr float kCreditInset = 14;
constexpr float kKindGap = 14;
constexpr float kTile[2] = {112, 136};  // regular, touch
constexpr float kTileGap = 12;
constexpr float kTileInset = 12;  // the picture leaves this much of the tile free
constexpr float kPlayToName = 8;
// The space at each side of a chip's words, and also the gap between "In Project" and the Remove
// button in packButton.
constexpr float kChipPad = 8;

// Decides whether a sound's row gets a play button. The two endings are the formats playSound has
// readers for, so a new format has to be added in both places.
bool playable(std::string_view name) {
  const auto endsFolded = [&](std::string_view end) {
    if (name.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
      // Walks the ending from its first character, counted back from the end of the name. The name
      // alone is folded to lower case, so the endings passed in must be written in lower case.
      char c = name[name.size() - end.size() + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != end[i]) return false;
    }
    return true;
  };
  return endsFolded(".wav") || endsFolded(".ogg");
}

// The words under a pack's title: what it holds, or that its files are not here.
std::string filesLine(const packs::Pack& pack) {
  std::string line = packs::summary(pack);
  // The notice replaces an empty summary just for packs that are not installed. An installed pack
  // with an empty summary keeps an empty line.
  if (line.empty() && !pack.installed) line = filesNotHereWords();
  return line;
}

// A failed download passes this test, which is how the button comes back to try again.
bool offersDownload(const packs::Pack& pack) {
  return pack.remote && !pack.installed && pack.state != packs::PackState::downloading;
}

// A pack that has not been asked for yet gets no status line, since its button already says what
// can be done.
bool showsDownloadWords(const packs::Pack& pack) {
  return pack.remote && !pack.installed &&
         (pack.state == packs::PackState::downloading || pack.state == packs::PackState::failed);
}

}  // namespace

namespace {

// The pack's button: its target's view type and the words it shows, or type 0 for none.
struct PackButton {
  // Stays 0 while a download is running. addPackButton then adds nothing, and layoutPacks gives
  // the title the full width.
  uint32_t type = 0;
  kit::ButtonKind kind = kit::ButtonKind::Primary;
  kit::Icon icon = kit::Icon::None;
  std::string text;   // the target's value: what the button reads
  std::string label;  // what a screen reader says
  // The whole span of the target. For a linked pack this includes the tick and "In Project", not
  // just the Remove button.
  float width = 0;
};

// The button, when the pack has one, ending at `right` and centred on the
// title line that starts at `top`.
void addPackButton(ProjectSettingsView& v, const PackButton& button, const packs::Pack& pack, uint32_t index,
                   float right, float top, float titleLine) {
  if (button.type == 0) return;
  const float height = kit::sizes(v.density()).buttonHeight;
  // Callers pass a title line at least as tall as the button, so the offset is never negative. A
  // line of 40 with a button of 28 puts the button 6 lower, and rounding down keeps that offset
  // whole.
  const float buttonTop = top + std::floor((titleLine - height) / 2);
  // The id depends on the button's function, so the download button and the toggle that follows it
  // once the pack is installed are different targets.
  const std::string id =
      (button.type == kTypePackDownload ? "packs." + pack.id + ".download" : "packs." + pack.id + ".toggle");
  const int32_t t = v.add(kRoleButton, button.type, index, id.c_str(), button.label.c_str(), right - button.width,
                          buttonTop, right, buttonTop + height, 0, kLayerContent);
  // drawPackTarget paints the download button from this value, so it must be set after the target
  // is added.
  v.targets.setValue(t, button.text.c_str());
}

// There are three outcomes: a download button, a toggle, or none. A remote pack that is not
// installed and is downloading fails both tests and keeps type 0. Packs that are not remote can be
// added straight away, installed or not.
PackButton packButton(const kit::Painter& p, const packs::Pack& pack, bool linked) {
  PackButton b;
  if (offersDownload(pack)) {
    b.type = kTypePackDownload;
    b.text = pack.state == packs::PackState::failed ? tryAgainWords() : packs::downloadWords(pack);
    b.label = downloadPackWords(pack.title);
    b.width = kit::buttonWidth(p, b.kind, b.text.c_str(), b.icon, false);
  } else if (pack.installed || !pack.remote) {
    b.type = kTypePackToggle;
    b.label = togglePackWords(pack.title, linked);
    if (linked) {
      // "In Project" with its tick stands left of the Remove button.
      b.kind = kit::ButtonKind::Secondary;
      b.text = removeWords();
      const kit::Type caption = kit::type(TypeRole::Caption, p.density);
      const float tick = kit::sizes(p.density).iconSize;
      // Must add up to what drawPackTarget draws: the 4 is its gap between tick and words. With a
      // Remove button of 70, a tick of 16 and words of 60, the width is 70 + 8 + 16 + 4 + 60 =
      // 158.
      b.width = kit::buttonWidth(p, b.kind, b.text.c_str(), b.icon, false) + kChipPad + tick + 4 +
                std::ceil(p.measure(caption, inProjectWords()).width);
    } else {
      b.icon = kit::Icon::Add;
      b.text = addWords();
      b.width = kit::buttonWidth(p, b.kind, b.text.c_str(), b.icon, false);
    }
  }
  return b;
}

}  // namespace

// Lays out one card per pack, in library order. The loop index goes into each target, so the
// targets fit the library just as long as its order is unchanged.
float ProjectSettingsView::layoutPacks(const kit::Painter& p, float left, float right, float top) {
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const bool large = density() == kit::Density::Touch;
  float y = wrapped(p, kItemSmall, fonts.caption, packsIntroWords(), "packs.intro", left, top, right, kIntroLines) + kCardGap;
  const packs::Library& library = packs::library();
  if (library.packs.empty()) {
    y = wrapped(p, kItemLine, fonts.body, noAssetPacksWords(), "packs.none", left, y, right, 1);
    return y;
  }
  const float coverWidth = std::min(std::floor(kPackCoverShare * (right - left)), kListCover[large ? 1 : 0]);
  // Covers are 16 by 9: a width of 160 gives a height of 90, and 168 gives 94.5, rounded to 95.
  const float coverHeight = std::round(coverWidth * 9 / 16);
  for (uint32_t i = 0; i < library.packs.size(); ++i) {
    const packs::Pack& pack = library.packs[i];
    const bool linked = doc.packIndex(pack.id) != kNoLink;
    const float cardTop = y;
    // The card's place is kept as an index, not a pointer or reference, because the items added
    // after it may move the list in memory.
    const size_t cardItem = items.size();
    putItem(kItemCard, left, cardTop, right, cardTop, "");
    // The row lies under the card's button: added first, it is found only where the button is not.
    const std::string files = filesLine(pack);
    // The bottom edge equals the top for now and is set at the end of the loop, once the card's
    // height is known.
    const int32_t row = add(kRoleButton, kTypePackRow, i, ("packs." + pack.id).c_str(), pack.title.c_str(), left,
                            cardTop, right, cardTop, 0, kLayerContent);
    // The second line of words is stored as the row's value, next to the title as its label.
    targets.setValue(row, files.c_str());
    const float coverLeft = left + kCardPad;
    const float coverTop = cardTop + kCardPad;
    putItem(kItemPicture, coverLeft, coverTop, coverLeft + coverWidth, coverTop + coverHeight, "", 1, pack.cover);
    const float textLeft = coverLeft + coverWidth + kCoverToText;
    const float textRight = right - kCardPad;
    const PackButton button = packButton(p, pack, linked);
    // As tall as the taller of text and button, so the two can share one line without the button
    // reaching into the licence line.
    const float titleLine = std::max(fonts.bodyLine, s.buttonHeight);
    float ty = coverTop;
    // With a button the title stops one card padding before it. Without one it may use the full
    // text width.
    const float titleRight = button.type != 0 ? textRight - button.width - kCardPad : textRight;
    // The item is made just as wide as its words, because the version is placed right behind it. A
    // title that is too long is held to the room there is.
    const float titleWidth = std::min(std::ceil(p.measure(fonts.body, pack.title.c_str()).width), titleRight - textLeft);
    putItem(kItemLine, textLeft, ty, textLeft + titleWidth, ty + titleLine, pack.title);
    const float versionLeft = textLeft + titleWidth + kPackVersionGap;
    if (!pack.version.empty() && versionLeft < textRight - kVersionRoom) {
      putItem(kItemSmall, versionLeft, ty, titleRight, ty + titleLine, pack.version);
    }
    addPackButton(*this, button, pack, i, textRight, ty, titleLine);
    ty += titleLine;
    putItem(kItemSmall, textLeft, ty, textRight, ty + fonts.smallLine, packs::licenceLine(pack));
    ty += fonts.smallLine;
    putItem(kItemSmall, textLeft, ty, textRight, ty + fonts.smallLine, files);
    ty += fonts.smallLine;
    if (pack.creditRequired) {
      const float chipWidth = std::ceil(p.measure(fonts.caption, creditRequiredWords()).width) + 2 * kChipPad;
      putItem(kItemChip, textLeft, ty + 2, textLeft + chipWidth, ty + fonts.smallLine + 4, creditRequiredWords());
      // The chip starts 2 below the line above and is smallLine + 2 tall, so moving on by
      // smallLine + 6 leaves 2 free beneath it.
      ty += fonts.smallLine + 6;
    }
    if (showsDownloadWords(pack)) {
      const bool failed = pack.state == packs::PackState::failed;
      // A failure is shown in the danger style, progress in the ordinary small style.
      putItem(failed ? kItemDanger : kItemSmall, textLeft, ty, textRight, ty + fonts.smallLine, packs::downloadWords(pack));
      ty += fonts.smallLine;
    }
    for (const std::string& line : kit::wrapLines(p, fonts.caption, pack.description.c_str(), textRight - textLeft,
                                                  kDescriptionLines)) {
      putItem(kItemSmall, textLeft, ty, textRight, ty + fonts.smallLine, line);
      ty += fonts.smallLine;
    }
    // The card ends below whichever is lower, the cover or the text. With a cover 95 tall and text
    // 80 tall, the cover decides.
    const float cardBottom = std::max(coverTop + coverHeight, ty) + kCardPad;
    // The painted card and the pressable row are separate records, so both need the new bottom
    // edge. Without the second line the row would keep no height and could not be pressed.
    items[cardItem].bottom = cardBottom;
    targets.targets[row].y1 = cardBottom;
    y = cardBottom + kCardGap;
  }
  // Each card added a gap after itself. The last one is taken off again, and the early return
  // above makes sure that there was at least one card.
  return y - kCardGap;
}

float ProjectSettingsView::layoutPack(const kit::Painter& p, float left, float right, float top) {
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const bool large = density() == kit::Density::Touch;
  const int32_t at = packs::indexOf(packId);
  // The pack shown may be missing from the library. The page then consists of this one line.
  if (at < 0) return wrapped(p, kItemLine, fonts.body, noAssetPacksWords(), "packs.none", left, top, right, 1);
  const packs::Pack& pack = packs::library().packs[at];
  const auto index = static_cast<uint32_t>(at);
  const float width = right - left;
  float y = top;
  if (pack.cover != 0) {
    const float coverWidth = std::min(width, kPageCover);
    const float coverHeight = std::round(coverWidth * 9 / 16);
    putItem(kItemPicture, left, y, left + coverWidth, y + coverHeight, "", 1, pack.cover);
    y += coverHeight + 16;
  }
  // The heading row: the title in fonts.bold and the pack's button at the right.
  const PackButton button = packButton(p, pack, doc.packIndex(pack.id) != kNoLink);
  const float titleLine = std::max(lineHeight(p, fonts.bold), s.buttonHeight);
  // The title ends before the button, with kHeadingTitleRoom kept free as well. With no button the
  // width is 0 and just the fixed room is kept.
  putItem(kItemBold, left, y, right - kHeadingTitleRoom - button.width, y + titleLine, pack.title);
  addPackButton(*this, button, pack, index, right, y, titleLine);
  y += titleLine;
  std::string licence = packs::licenceLine(pack);
  // The separator is added just when there is something before it: a licence line and a version
  // "1.2" are joined by a dot, and without a licence line "1.2" stands alone.
  if (!pack.version.empty()) licence += (licence.empty() ? "" : " \u00B7 ") + pack.version;
  putItem(kItemSmall, left, y, right, y + fonts.smallLine, licence);
  y += fonts.smallLine;
  std::string files = filesLine(pack);
  // The size is added for installed packs with a known size. A remote pack reads as downloaded,
  // any other as in the app.
  if (pack.installed && pack.size > 0) {
    const std::string size = packSizeWords(packs::sizeWords(pack.size), pack.remote);
    files += (files.empty() ? "" : " \u00B7 ") + size;
  }
  putItem(kItemSmall, left, y, right, y + fonts.smallLine, files);
  y += fonts.smallLine;
  if (showsDownloadWords(pack)) {
    const bool failed = pack.state == packs::PackState::failed;
    putItem(failed ? kItemDanger : kItemSmall, left, y, right, y + fonts.smallLine, packs::downloadWords(pack));
    y += fonts.smallLine;
  }
  if (!pack.description.empty()) {
    y = wrapped(p, kItemBody, fonts.body, pack.description.c_str(), "packs.description", left, y + 6, right, kPackLongLines);
  }
  if (!pack.sourceURL.empty()) {
    y += kRowGap;
    const char* source = sourceWords();
    const float w = kit::buttonWidth(p, kit::ButtonKind::Plain, source, kit::Icon::None, false);
    // A plain button's words line up with the text above it.
    const float x0 = left - kit::buttonPadding(kit::ButtonKind::Plain, density(), false);
    // The index is 0 because activatePacks finds the pack of this page by packId and does not need
    // it. The address is stored as the value, while the press takes it from the pack itself.
    const int32_t t = add(kRoleLink, kTypePackSource, 0, ("packs." + pack.id + ".source").c_str(), source, x0, y,
                          x0 + w, y + s.buttonHeight, 0, kLayerContent);
    targets.setValue(t, pack.sourceURL.c_str());
    y += s.buttonHeight;
  }
  // Who made it: only when there is someone to name or a credit to give.
  if (!pack.author.empty() || !pack.credit.empty()) {
    y += kCreditGap;
    const size_t cardItem = items.size();
    // Added before its content with no height, so that it comes first in the item list. Its bottom
    // edge is set when the credit block is done.
    putItem(kItemCard, left, y, right, y, "");
    const float inLeft = left + kCreditInset;
    const float inRight = right - kCreditInset;
    float cy = y + kCreditInset;
    cy = wrapped(p, kItemBold, fonts.bold, whoMadeItWords(), "packs.credit.heading", inLeft, cy, inRight, kHeadingLines);
    if (pack.creditRequired) {
      const float chipWidth = std::ceil(p.measure(fonts.caption, creditRequiredWords()).width) + 2 * kChipPad;
      putItem(kItemChip, inLeft, cy + 4, inLeft + chipWidth, cy + fonts.smallLine + 6, creditRequiredWords());
      cy += fonts.smallLine + 10;
    }
    // A credit counts as needed when the pack says so, or when it names a licence other than
    // CC0-1.0. "CC-BY-4.0" is enough without the flag, and the flag is enough even with CC0-1.0.
    const bool needed = pack.creditRequired || (!pack.licence.empty() && pack.licence != "CC0-1.0");
    // The explanation opens with a name, so the provider stands in when no author is given.
    const std::string author = !pack.author.empty() ? pack.author : pack.provider;
    const std::string explanation = creditExplanation(author, needed);
    cy = wrapped(p, kItemBody, fonts.body, explanation.c_str(), "packs.credit.words", inLeft, cy, inRight, kPackLongLines);
    // The credit text and its copy button come as a pair. activatePacks likewise refuses to copy
    // an empty credit.
    if (!pack.credit.empty()) {
      cy += kRowGap;
      putItem(kItemLine, inLeft, cy, inRight, cy + fonts.bodyLine, pack.credit);
      cy += fonts.bodyLine + kRowGap;
      const char* copy = copyCreditWords();
      const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, copy, kit::Icon::None, false);
      const int32_t t = add(kRoleButton, kTypePackCredit, 0, ("packs." + pack.id + ".credit").c_str(), copy, inLeft,
                            cy, inLeft + w, cy + s.buttonHeight, 0, kLayerContent);
      targets.setValue(t, pack.credit.c_str());
      cy += s.buttonHeight;
    }
    cy += kCardPad;
    items[cardItem].bottom = cy;
    y = cy;
  }
  y += kCreditGap;

  // The files, kind by kind.
  const float tile = kTile[large ? 1 : 0];
  const float playSide = s.buttonHeight;
  for (uint32_t kind = 0; kind < packs::kAssetKindCount; ++kind) {
    const auto assetKind = static_cast<packs::AssetKind>(kind);
    // A kind with no assets gets no heading and takes up no space.
    if (pack.count(assetKind) == 0) continue;
    const char* heading = assetKindHeading(kind);
    const float headingHeight = std::ceil(kit::sectionHeader(p, left, y, heading));
    putItem(kItemHeading, left, y, right, y + headingHeight, heading);
    add(kRoleHeading, 0, 0, ("packs.kind." + std::to_string(kind)).c_str(), heading, left, y, right,
        y + headingHeight, 0, kLayerContent);
    y += headingHeight;
    if (assetKind == packs::AssetKind::image) {
      std::string first;
      for (const packs::Asset& asset : pack.assets) {
        if (asset.kind == assetKind && !packs::companion(asset.name)) {
          // The first picture that is not a companion file serves as the example path. For pack
          // "birds" and file "robin.png" the line reads "In your code: birds/robin.png" in
          // English.
          first = asset.name;
          break;
        }
      }
      putItem(kItemSmall, left, y, right, y + fonts.smallLine, inYourCodeWords(pack.id + "/" + first));
      y += fonts.smallLine + kRowGap;
      // N tiles need one gap fewer than tiles, so a gap is added to the width before dividing. A
      // width of 600 with tiles of 112 and gaps of 12 gives 612 / 124, rounded down to 4. At least
      // one column is kept on a very narrow page, since 0 would never match the wrap test below.
      const auto columns = static_cast<uint32_t>(std::max(1.0f, std::floor((width + kTileGap) / (tile + kTileGap))));
      uint32_t column = 0;
      // A square for the picture, then the name line, the size line and a little room at the
      // bottom.
      const float tileHeight = tile + fonts.bodyLine + fonts.smallLine + kTileInset;
      for (uint32_t a = 0; a < pack.assets.size(); ++a) {
        const packs::Asset& asset = pack.assets[a];
        // Skipped files do not advance the column, so they leave no holes in the grid. The asset
        // index still counts them, since it refers to the pack's full list.
        if (asset.kind != assetKind || packs::companion(asset.name)) continue;
        const float x0 = left + static_cast<float>(column) * (tile + kTileGap);
        putItem(kItemCard, x0, y, x0 + tile, y + tileHeight, "");
        // A size of 0 would divide by zero in the fit below. Such a file still gets its card, name
        // and size line.
        if (asset.picture != 0 && asset.width > 0 && asset.height > 0) {
          // Whole factors when enlarging keep pixel art sharp; shrinking keeps the exact ratio.
          const float room = tile - kTileInset;
          const float fit = std::min(room / static_cast<float>(asset.width), room / static_cast<float>(asset.height));
          // With room for 100, a 16 by 16 picture fits 6.25 times and is drawn 6 times as large,
          // at 96. A 200 by 100 picture fits at 0.5 and is drawn 100 by 50.
          const float scale = fit >= 1 ? std::floor(fit) : fit;
          const float w = static_cast<float>(asset.width) * scale;
          const float h = static_cast<float>(asset.height) * scale;
          // Centres the picture in the square part of the tile and rounds down, so it starts on a
          // whole offset from the tile's corner: 96 in 112 leaves 8 on each side.
          const float px = x0 + std::floor((tile - w) / 2);
          const float py = y + std::floor((tile - h) / 2);
          putItem(kItemPicture, px, py, px + w, py + h, "", 0, asset.picture);
        }
        const float nameTop = y + tile;
        putItem(kItemLine, x0 + 6, nameTop, x0 + tile - 6, nameTop + fonts.bodyLine, asset.name);
        const std::string size = std::to_string(asset.width) + " \u00D7 " + std::to_string(asset.height);
        putItem(kItemSmall, x0 + 6, nameTop + fonts.bodyLine, x0 + tile - 6, nameTop + fonts.bodyLine + fonts.smallLine, size);
        const int32_t t = add(kRoleListItem, kTypePackFile, a, ("packs." + pack.id + ".file." + asset.name).c_str(),
                              asset.name.c_str(), x0, y, x0 + tile, y + tileHeight, 0, kLayerContent);
        targets.setValue(t, size.c_str());
        // A full row moves y down at once, so after the loop a column of 0 means that no row is
        // left open.
        if (++column == columns) {
          column = 0;
          y += tileHeight + kTileGap;
        }
      }
      // A last row that is only partly filled has not moved y yet. Without this the next heading
      // would be placed over it.
      if (column != 0) y += tileHeight + kTileGap;
      // The grid ended with a tile gap, which is swapped here for the gap between kinds: 14 - 12
      // adds 2.
      y += kKindGap - kTileGap;
      continue;
    }
    // Leaves room for the play button with a row gap above and below, even where the usual row is
    // lower.
    const float rowHeight = std::max(s.rowHeight, playSide + 2 * kRowGap);
    for (uint32_t a = 0; a < pack.assets.size(); ++a) {
      const packs::Asset& asset = pack.assets[a];
      if (asset.kind != assetKind || packs::companion(asset.name)) continue;
      float nameLeft = left;
      // Sounds in other formats still get a row, just without a button, and their names start at
      // the left edge.
      if (assetKind == packs::AssetKind::sound && playable(asset.name)) {
        const float playTop = y + std::floor((rowHeight - playSide) / 2);
        // The same test the drawing uses, so what is read out and the icon agree. The label is
        // fixed here, at layout, and changes with the next one after the preview starts or stops.
        const bool playing = previewPlay != 0 && previewSound == asset.name;
        const std::string label = playWords(asset.name, playing);
        // The index is the place in the pack's full asset list, which activatePacks uses to find
        // the file. A count of sounds alone would play the wrong one.
        add(kRoleButton, kTypePackPlay, a, ("packs." + pack.id + ".play." + asset.name).c_str(), label.c_str(), left,
            playTop, left + playSide, playTop + playSide, 0, kLayerContent);
        nameLeft = left + playSide + kPlayToName;
      }
      putItem(kItemLine, nameLeft, y, right, y + rowHeight, asset.name);
      // Starts where the name starts, so it does not cover the play button to its left.
      add(kRoleListItem, kTypePackFile, a, ("packs." + pack.id + ".file." + asset.name).c_str(), asset.name.c_str(),
          nameLeft, y, right, y + rowHeight, 0, kLayerContent);
      y += rowHeight;
      // The dividing line takes a height of its own, and y moves past it so that the next row does
      // not cover it.
      putItem(kItemRule, left, y, right, y + 1, "");
      y += 1;
    }
    y += kKindGap;
  }
  return y;
}

}  // namespace tvu::settings
