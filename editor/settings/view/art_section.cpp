// The Art section of page 0: the project's starter-art style, palette and
// seed, what became of its pictures, and the way to page 7 where the style is
// changed. Shown only for a project whose settings hold a readable art record.
#include <algorithm>
#include <cmath>

#include "editor/assets/art_record.h"
#include "editor/kit/kit_buttons.h"
#include "editor/picture/palette.h"
#include "editor/project/game_session.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

constexpr uint32_t kSummaryLines = 6;
constexpr uint32_t kNoteLines = 4;

// "hero.png" and "coin.png" become "hero.png, coin.png"; no names give an empty string.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// "3 still the style's · 1 you made (hero.png) · Not in the project: coin.png".
std::string artSummary(const game::Session& session, const art::Record& record) {
  std::vector<std::string> edited;
  std::vector<std::string> missing;
  int64_t still = 0;
  // Sorts each recorded file by its state. An unchanged file whose style differs from the record's
  // is counted nowhere here; the loop over `record.from` below names it instead.
  for (const art::Record::FileHash& file : record.files) {
    const art::FileState state = art::fileState(record, file.name, session.file(file.name));
    if (state == art::kMissing) {
      missing.push_back(file.name);
    } else if (state == art::kEdited) {
      edited.push_back(file.name);
    } else if (record.styleOf(file.name) == record.style) {
      ++still;
    }
  }
  // The count of files still in the style always comes first, even at 0; the other parts appear
  // only when they have something to say.
  std::vector<std::string> parts = {stillStylesWords(still)};
  if (!edited.empty()) parts.push_back(youMadeWords(static_cast<int64_t>(edited.size()), joined(edited)));
  for (const art::FileStyle& own : record.from) {
    // Only unchanged files are named with their style, so one that was edited or is gone is not
    // listed twice.
    if (art::fileState(record, own.file, session.file(own.file)) == art::kUnchanged) {
      parts.push_back(fromStyleWords(own.file, styleNameWords(own.style)));
    }
  }
  if (!missing.empty()) parts.push_back(notInProjectWords(joined(missing)));
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : " \u00B7 ") + part;
  return out;
}

}  // namespace

// Returns the height used, not a y position as layoutArt() does. Without a session or a readable
// record it adds nothing and returns 0.
float ProjectSettingsView::layoutArtSection(const kit::Painter& p, float left, float top, float right,
                                            float valueLeft) {
  art::Record record;
  if (session == nullptr || !art::readRecord(*session, &record)) return 0;
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const float rowH = s.rowHeight;
  float y = top;
  // Puts label and value side by side and covers both with one text target, whose value is set
  // separately from its label. Each call moves `y` down a row, so the order of calls is the order
  // on screen.
  const auto valueRow = [&](const char* id, const char* label, const std::string& value) {
    putItem(kItemLine, left, y, valueLeft - kCardPad, y + rowH, label);
    putItem(kItemValue, valueLeft, y, right, y + rowH, value);
    const int32_t t = add(kRoleText, 0, 0, id, label, left, y, right, y + rowH, 0, kLayerContent);
    targets.setValue(t, value.c_str());
    y += rowH;
  };
  valueRow("settings.art.style", styleRowWords(), styleNameWords(record.style));
  valueRow("settings.art.palette", paletteRowWords(), paletteTitle(pixel::paletteNamed(record.palette.c_str())));
  // The seed row appears only for the generated style, the one style that uses a seed.
  if (record.style == kGeneratedStyle) valueRow("settings.art.seed", seedRowWords(), std::to_string(record.seed));
  const std::string summary = artSummary(*session, record);
  putItem(kItemLine, left, y, valueLeft - kCardPad, y + rowH, picturesRowWords());
  const float summaryTop = y;
  const float smallLine = lineHeight(p, caption);
  // Centres the first summary line in a normal row, level with its label: a row of 40 and a line
  // of 16 start it 12 down. Further lines run on below.
  float sy = y + std::floor((rowH - smallLine) / 2);
  sy = wrapped(p, kItemSmall, caption, summary.c_str(), "settings.art.pictures", valueLeft, sy, right, kSummaryLines);
  // The block is at least one row high and grows with a wrapped summary, so the button never
  // overlaps it.
  y = std::max(summaryTop + rowH, sy) + kRowGap;

  const char* change = changeStyleWords();
  const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, change, kit::Icon::None, false);
  add(kRoleButton, kTypeArtChange, 0, "settings.art.change", change, right - w, y, right, y + s.buttonHeight, 0,
      kLayerContent);
  // The note shares the button's row and wraps to the left of it; the taller of the two sets the
  // section's end.
  const float noteBottom =
      wrapped(p, kItemSmall, caption, changeStyleNoteWords(), "settings.art.note", left, y, right - w - kCardPad,
              kNoteLines);
  y = std::max(y + s.buttonHeight, noteBottom);
  return y - top;
}

}  // namespace tvu::settings
