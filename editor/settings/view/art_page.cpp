// Page 7, "Change the Art Style": five style tiles with their cover previews,
// the plan of what would be made again, kept or is missing, each with
// thumbnails, and the change itself, one step of the project's files.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "editor/assets/art_record.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"
#include "editor/picture/palette.h"
#include "editor/picture/png_codec.h"
#include "editor/project/game_session.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Sizes the tile row, ends the tile loop and bounds what activateArt() accepts. The tile width in
// layoutArt() subtracts four gaps as a plain number, so it has to change together with this count.
constexpr uint32_t kStyleCount = 5;
constexpr uint32_t kPixelStyle = 0;
constexpr uint32_t kOneBitStyle = 2;
constexpr uint32_t kFlatStyle = 3;
constexpr uint32_t kPlaceholderStyle = 4;
constexpr float kGap[2] = {8, 12};          // regular, touch
constexpr float kTileMargin = 6;
constexpr float kAnotherSide[2] = {22, 36};  // regular, touch
constexpr float kAnotherInset = 4;
constexpr float kThumb[2] = {32, 40};
constexpr float kPlanRow[2] = {40, 52};
// Side in pixels of the square cell cut for a thumbnail when the record has no role for the file.
constexpr int32_t kNoRoleCell = 16;

// Every picture the view hands out takes the next of these, across views.
uint32_t nextPictureGeneration() {
  // Counts up before returning, so the first picture gets 1. The counter is a plain static without
  // a lock, so all callers must be on one thread.
  static uint32_t counter = 0;
  return ++counter;
}

// The top-left w × h of a picture, or less where it is smaller.
std::vector<uint32_t> cell(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t w, int32_t h,
                           int32_t* outW, int32_t* outH) {
  *outW = std::min(w, width);
  *outH = std::min(h, height);
  // Both sizes are written before the empty check, so the caller gets them even when no pixels
  // come back. A 64 × 32 sheet with a 16 × 16 role gives 16 × 16: 16 pixels from each of the first
  // 16 rows.
  std::vector<uint32_t> out;
  if (*outW <= 0 || *outH <= 0) return out;
  out.reserve(static_cast<size_t>(*outW) * static_cast<size_t>(*outH));
  for (int32_t y = 0; y < *outH; ++y) {
    // Rows are stepped by the full source width, not by the cell's, so the rest of each row is
    // skipped.
    const auto row = pixels.begin() + static_cast<ptrdiff_t>(y) * width;
    out.insert(out.end(), row, row + *outW);
  }
  return out;
}

// Goes from the palette name in the record to the palette and then to its title, the same chain
// the Art section uses for its palette row.
const char* paletteShown(const art::Record& record) { return paletteTitle(pixel::paletteNamed(record.palette.c_str())); }

}  // namespace

// The id is kOwnPictures plus the picture's index, so it holds only until `pictures` is cleared.
// After that the same id can name another picture, and the generation tells the two apart.
uint32_t ProjectSettingsView::ownPicture(std::vector<uint32_t> pixels, int32_t width, int32_t height) {
  pictures.push_back(OwnPicture{nextPictureGeneration(), width, height, std::move(pixels)});
  return kOwnPictures + static_cast<uint32_t>(pictures.size() - 1);
}

// Preselects a style other than the project's own, so the page opens on a real change: pixel leads
// to generated, one-bit and flat to placeholder, and the rest, generated and placeholder among
// them, to pixel. Without a session or a readable record the view stays on its page.
void ProjectSettingsView::openArt() {
  art::Record record;
  if (session == nullptr || !art::readRecord(*session, &record)) return;
  switch (record.style) {
    case kPixelStyle:
      artStyle = kGeneratedStyle;
      break;
    case kOneBitStyle:
    case kFlatStyle:
      artStyle = kPlaceholderStyle;
      break;
    default:
      artStyle = kPixelStyle;
      break;
  }
  if (record.style == kGeneratedStyle) {
    // A project already in the generated style is offered the seed after its own, so that tile
    // previews something other than the art it has.
    artSeed = art::nextSeed(record.seed);
  } else {
    uint32_t count = 0;
    const uint32_t* seeds = art::firstSeeds(&count);
    // The list is read only when it has an entry; an empty one gives seed 1.
    artSeed = count > 0 ? seeds[0] : 1;
  }
  goTo(kPageArt, "");
}

// Places the whole page from `top` down and returns the y below its last row, or `top` itself when
// there is no record to show. It emits items and targets; drawArtTarget() later paints the
// targets' buttons and highlights.
float ProjectSettingsView::layoutArt(const kit::Painter& p, float left, float top, float right) {
  art::Record record;
  if (session == nullptr || !art::readRecord(*session, &record)) return top;
  const bool large = density() == kit::Density::Touch;
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const float gap = kGap[large ? 1 : 0];
  // Only the generated style takes a seed; the others plan with 0. changeArt() derives it the same
  // way, so what is applied matches the plan shown here.
  const uint32_t seed = artStyle == kGeneratedStyle ? artSeed : 0;

  // The key hashes everything that can alter the pictures: chosen style, seed, the state of the
  // files and the session. Leaving out the files' generation would keep thumbnails of old
  // contents, and leaving out the session's id could show another project's pictures.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, artStyle);
  mix(&key, artSeed);
  // artSeed goes in even when another style is chosen, because the generated tile's cover is drawn
  // from it regardless.
  mix(&key, session->filesGeneration);
  const uint32_t identity = session->id;
  mix(&key, identity);
  const bool fresh = key != artKey;
  if (fresh) {
    artKey = key;
    pictures.clear();
  }
  // Pictures are made only when the key moved; otherwise the same ids come back in the same order.
  uint32_t next = 0;
  // Ids are handed out by call order, so the sequence of calls may depend only on what the key
  // covers. A call made under some other condition would shift the later ids onto the wrong
  // pictures whenever the stored ones are reused.
  const auto picture = [&](auto make) {
    const uint32_t id = kOwnPictures + next++;
    if (fresh) {
      int32_t w = 0;
      int32_t h = 0;
      // Making the pixels is a statement of its own because it fills w and h. Inside the
      // ownPicture() call the sizes could be read before they are set, as the order of arguments
      // is unspecified. A failed make still stores an empty picture, which keeps ids and indexes
      // in step.
      std::vector<uint32_t> pixels = make(&w, &h);
      ownPicture(std::move(pixels), w, h);
    }
    return id;
  };

  // The style tiles.
  float y = top;
  // Five tiles share the width left by four gaps. With 632 across and a gap of 8 that is (632 -
  // 32) / 5 = 120 for a tile and 108 for its preview. Rounding down leaves a few pixels free at
  // the right instead of overrunning it.
  const float tileWidth = std::floor((right - left - 4 * gap) / kStyleCount);
  const float previewWidth = tileWidth - 2 * kTileMargin;
  const float previewHeight = std::floor(previewWidth * art::kCoverH / art::kCoverW);
  const float tileHeight = kTileMargin + previewHeight + kTileMargin + fonts.bodyLine + kTileMargin;
  for (uint32_t style = 0; style < kStyleCount; ++style) {
    const float x0 = left + static_cast<float>(style) * (tileWidth + gap);
    const std::string id = std::string("settings.art.style.") + art::styleKey(style);
    const char* name = styleNameWords(style);
    const int32_t t = add(kRoleRadio, kTypeArtStyle, style, id.c_str(), name, x0, y, x0 + tileWidth, y + tileHeight,
                          style == artStyle ? uint32_t{kTargetSelected} : 0u, kLayerContent);
    // The target's value is the style's number as text, the same number activateArt() reads from
    // the target's second data field.
    targets.setValue(t, std::to_string(style).c_str());
    putItem(kItemCard, x0, y, x0 + tileWidth, y + tileHeight, "");
    // The cover uses artSeed directly, not `seed`, which is 0 while another style is chosen; the
    // generated tile thus previews the seed that picking it would apply.
    const uint32_t cover = picture([&](int32_t* w, int32_t* h) {
      std::vector<uint32_t> pixels =
          art::cover(record.roles, style, record.palette.c_str(), style == kGeneratedStyle ? artSeed : 0);
      *w = pixels.empty() ? 0 : art::kCoverW;
      *h = pixels.empty() ? 0 : art::kCoverH;
      return pixels;
    });
    putItem(kItemPicture, x0 + kTileMargin, y + kTileMargin, x0 + kTileMargin + previewWidth,
            y + kTileMargin + previewHeight, "", 0, cover);
    const float nameTop = y + kTileMargin + previewHeight + kTileMargin;
    float nameRight = x0 + tileWidth - kTileMargin;
    // The badge marks the style the project has now, while the selected flag above marks the one
    // chosen on this page. They are often on different tiles.
    if (style == record.style) {
      const float badgeWidth = std::ceil(p.measure(fonts.caption, nowBadgeWords()).width) + 2 * kBadgePad;
      const float nameWidth = std::ceil(p.measure(fonts.body, name).width);
      // The badge only where it fits beside a name it need not shorten too far.
      if (x0 + kTileMargin + badgeWidth + kBadgePad < nameRight) {
        // The badge follows the name directly, or sits flush with the tile's right margin when the
        // name is long. In that case the name's right edge is pulled in below, so the two never
        // overlap.
        const float badgeLeft = std::min(x0 + kTileMargin + nameWidth + kBadgePad, nameRight - badgeWidth);
        putItem(kItemChip, badgeLeft, nameTop + 2, badgeLeft + badgeWidth, nameTop + fonts.bodyLine, nowBadgeWords());
        nameRight = badgeLeft - kBadgePad / 2;
      }
    }
    putItem(kItemLine, x0 + kTileMargin, nameTop, nameRight, nameTop + fonts.bodyLine, name);
    if (style == kGeneratedStyle) {
      const float side = kAnotherSide[large ? 1 : 0];
      // Anchored to the preview's lower right corner, so the button lies inside the tile's own
      // target and is added after it.
      const float ax1 = x0 + kTileMargin + previewWidth - kAnotherInset;
      const float ay1 = y + kTileMargin + previewHeight - kAnotherInset;
      add(kRoleButton, kTypeArtAnother, 1, "settings.art.another", anotherWords(), ax1 - side, ay1 - side, ax1, ay1, 0,
          kLayerContent);
    }
  }
  y += tileHeight + 2 * gap;

  // The plan.
  const art::StylePlan plan = art::planChange(*session, record, artStyle, seed);
  const char* chosen = styleNameWords(artStyle);
  const float thumb = kThumb[large ? 1 : 0];
  // Leaves at least 4 pixels above and below a thumbnail: regular gives max(32 + 8, 40) = 40,
  // touch max(40 + 8, 52) = 52.
  const float planRow = std::max(thumb + 8, kPlanRow[large ? 1 : 0]);
  // A thumbnail of the file as it is, one cell of its role.
  const auto asItIs = [&](const std::string& file) {
    // A file that is absent or does not decode gives an empty picture of size 0 × 0. The empty
    // vector's type is spelled out because both returns of the lambda must deduce the same type.
    return picture([&](int32_t* w, int32_t* h) {
      const std::vector<uint8_t>* bytes = session->file(file);
      pixel::Pixels decoded;
      int32_t width = 0;
      int32_t height = 0;
      if (bytes == nullptr || !pixel::decodePng(bytes->data(), bytes->size(), &decoded, &width, &height)) {
        return std::vector<uint32_t>();
      }
      const art::Role* role = record.role(file);
      return cell(*decoded, width, height, role != nullptr ? role->w : kNoRoleCell,
                  role != nullptr ? role->h : kNoRoleCell, w, h);
    });
  };
  const auto thumbItem = [&](uint32_t id, float x, float rowTop) {
    putItem(kItemPicture, x, rowTop + std::floor((planRow - thumb) / 2), x + thumb,
            rowTop + std::floor((planRow - thumb) / 2) + thumb, "", 1, id);
  };
  // Centres the two text lines as one block in the row, then adds a single text target over the
  // row whose label joins name and note.
  const auto nameAndNote = [&](float x, float rowTop, float rowRight, const std::string& name, const std::string& note) {
    const float textTop = rowTop + std::floor((planRow - fonts.bodyLine - fonts.smallLine) / 2);
    putItem(kItemLine, x, textTop, rowRight, textTop + fonts.bodyLine, name);
    putItem(kItemSmall, x, textTop + fonts.bodyLine, rowRight, textTop + fonts.bodyLine + fonts.smallLine, note);
    add(kRoleText, 0, 0, ("settings.art.file." + name).c_str(), (name + ", " + note).c_str(), x, rowTop, rowRight,
        rowTop + planRow, 0, kLayerContent);
  };
  if (!plan.changes.empty()) {
    const std::string heading = madeAgainHeading(chosen, static_cast<int64_t>(plan.changes.size()));
    y = wrapped(p, kItemBold, fonts.bold, heading.c_str(), "settings.art.made", left, y, right, kHeadingLines) + kRowGap;
    const float arrowWidth = std::ceil(p.measure(fonts.body, "\u2192").width);
    for (const art::StyleChange& change : plan.changes) {
      thumbItem(asItIs(change.file), left, y);
      const float arrowLeft = left + thumb + kBadgePad;
      putItem(kItemLine, arrowLeft, y, arrowLeft + arrowWidth, y + planRow, "\u2192");
      const float afterLeft = arrowLeft + arrowWidth + kBadgePad;
      // Draws the file's role in memory with the chosen style and seed, then cuts it to the same
      // cell as the current picture, so both thumbnails show matching parts. A role that cannot be
      // made leaves an empty picture.
      const uint32_t after = picture([&](int32_t* w, int32_t* h) {
        art::Image image;
        if (!art::makeRole(record, change.file, artStyle, seed, &image)) return std::vector<uint32_t>();
        const art::Role* role = record.role(change.file);
        return cell(image.rgba, image.w, image.h, role != nullptr ? role->w : kNoRoleCell,
                    role != nullptr ? role->h : kNoRoleCell, w, h);
      });
      thumbItem(after, afterLeft, y);
      std::string note = stillTheStylesWords();
      // An override by another style takes precedence over a rename: a file that is both gets only
      // the note about its style.
      if (change.overridden) {
        note = ownStyleNote(styleNameWords(change.fromStyle));
      } else if (change.renamed) {
        note = renamedNote(change.role + ".png");
      }
      nameAndNote(afterLeft + thumb + kCardPad, y, right, change.file, note);
      y += planRow;
    }
    y += kRowGap;
  }
  if (!plan.kept.empty()) {
    const std::string heading = keptHeading(static_cast<int64_t>(plan.kept.size()));
    y = wrapped(p, kItemBold, fonts.bold, heading.c_str(), "settings.art.kept", left, y, right, kHeadingLines) + kRowGap;
    const float badgeWidth = std::ceil(p.measure(fonts.caption, keptBadgeWords()).width) + 2 * kBadgePad;
    for (const std::string& file : plan.kept) {
      thumbItem(asItIs(file), left, y);
      // A kept file is either one the person edited or one the chosen style cannot draw, and its
      // state picks the note.
      const bool edited = art::fileState(record, file, session->file(file)) == art::kEdited;
      const std::string note = edited ? std::string(editedNote()) : cannotDrawNote(chosen);
      putItem(kItemChip, right - badgeWidth, y + std::floor((planRow - fonts.smallLine) / 2) - 2, right,
              y + std::floor((planRow + fonts.smallLine) / 2) + 2, keptBadgeWords());
      // The text ends short of the badge, which is placed against the right edge.
      nameAndNote(left + thumb + kCardPad, y, right - badgeWidth - kCardPad, file, note);
      y += planRow;
    }
    y += kRowGap;
  }
  // Joins with ", " between names only; an empty list gives an empty string.
  const auto joined = [](const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
  };
  if (!plan.missing.empty()) {
    const std::string missing = notInProjectWords(joined(plan.missing));
    y = wrapped(p, kItemSmall, fonts.caption, missing.c_str(), "settings.art.missing", left, y, right, kHeadingLines) +
        kRowGap;
  }
  // With no changes this line stands in for the first list, and the Change button below is
  // disabled. The kept and missing parts can still appear above it.
  if (plan.changes.empty()) {
    const std::string nothing = nothingToMakeWords(chosen);
    y = wrapped(p, kItemLine, fonts.body, nothing.c_str(), "settings.art.nothing", left, y, right, kHeadingLines) + kRowGap;
  }
  const std::string oneChange = oneChangeWords(paletteShown(record));
  y = wrapped(p, kItemSmall, fonts.caption, oneChange.c_str(), "settings.art.undo", left, y, right, kHeadingLines) + kRowGap;

  const float changeWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, changeWords(), kit::Icon::None, false);
  const float cancelWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, cancelWords(), kit::Icon::None, false);
  // The buttons are placed from the right edge inwards: Change ends at `right`, and Cancel ends
  // one card pad before it.
  add(kRoleButton, kTypeArtCancel, 0, "settings.art.cancel", cancelWords(), right - changeWidth - kCardPad - cancelWidth,
      y, right - changeWidth - kCardPad, y + s.buttonHeight, 0, kLayerContent);
  add(kRoleButton, kTypeArtApply, 0, "settings.art.apply", changeWords(), right - changeWidth, y, right,
      y + s.buttonHeight, plan.changes.empty() ? uint32_t{kTargetDisabled} : 0u, kLayerContent);
  return y + s.buttonHeight;
}

// Paints only what depends on a target's state. Tile cards, covers and names are items put down by
// layoutArt(). The button of the Art section on page 0 is painted here as well.
void ProjectSettingsView::drawArtTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  switch (t.data[0]) {
    case kTypeArtChange:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, changeStyleWords(), kit::Icon::None, state,
                  false);
      break;
    case kTypeArtStyle:
      state.selected = (t.flags & kTargetSelected) != 0 ? 1 : 0;
      // An idle, unselected tile gets nothing extra here.
      if (state.selected != 0 || state.hovered != 0 || state.focused != 0) {
        kit::selected(p, t.x0, t.y0, t.x1, t.y1, kSectionRadius, true, state);
      }
      break;
    case kTypeArtAnother:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, "", kit::Icon::Restart, state, true);
      break;
    case kTypeArtCancel:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, cancelWords(), kit::Icon::None, state, false);
      break;
    case kTypeArtApply:
      state.disabled = (t.flags & kTargetDisabled) != 0 ? 1 : 0;
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, changeWords(), kit::Icon::None, state, false);
      break;
    default:
      break;
  }
}

// Returns whether the target led to something; an unknown type or a refused change gives false.
bool ProjectSettingsView::activateArt(const Target& target) {
  switch (target.data[0]) {
    case kTypeArtChange:
      openArt();
      // openArt() reports nothing itself, so the page it left the view on tells whether it worked.
      return page == kPageArt;
    case kTypeArtStyle:
      // Checked before the cast to uint8_t, which would otherwise turn 256 into style 0.
      if (target.data[1] >= kStyleCount) return false;
      artStyle = static_cast<uint8_t>(target.data[1]);
      edited();
      return true;
    case kTypeArtAnother:
      // Another seed also selects the generated style, since no other style uses one; the plan
      // below the tiles then follows the new seed.
      artSeed = art::nextSeed(artSeed);
      artStyle = kGeneratedStyle;
      edited();
      return true;
    case kTypeArtCancel:
      back();
      return true;
    case kTypeArtApply:
      return changeArt();
    default:
      return false;
  }
}

// Reads the record anew and applies the choice. The failing returns come before the undo lists,
// the note and the page are set here, so a refused change leaves the person on this page.
bool ProjectSettingsView::changeArt() {
  followJournal();
  art::Record record;
  if (session == nullptr || !art::readRecord(*session, &record)) return false;
  const uint32_t seed = artStyle == kGeneratedStyle ? artSeed : 0;
  // Counted before the change is applied: planned afterwards, the files would already be in the
  // new style and the note would give the wrong number.
  const auto count = static_cast<int64_t>(art::planChange(*session, record, artStyle, seed).changes.size());
  if (!art::changeStyle(*session, artStyle, seed)) return false;
  // Records the change as a files step for undo and drops the redo steps, which belonged to the
  // state before it.
  undoKinds.push_back(kStepFiles);
  redoKinds.clear();
  followJournal();
  const char* style = styleNameWords(artStyle);
  noteText = artChangedWords(style, count);
  noteUndo = undoArtWords(style);
  noteUndoable = true;
  goTo(kPageMain, "");
  return true;
}

}  // namespace tvu::settings
