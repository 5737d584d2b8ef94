// The new-asset sheet's state and behaviour: opening it for a kind and name,
// following kind changes, checking the choices, the tileset thumbnails, the
// font file, creating and cancelling, and the host's answers and keys.
#include "editor/assets/new_asset/new_asset_view.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "editor/assets/new_asset/new_asset_metrics.h"
#include "editor/assets/tileset_choice.h"
#include "editor/base/l10n.h"
#include "editor/base/parallel_jobs.h"
#include "editor/picture/palette.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/font_raster.h"
#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

using newasset::kCellSegments;
using newasset::kSizePresets;
using newasset::localised;

// Keeps the choices made in the new-asset sheet and turns input into changes to them, and finally
// into files. begin resets the state, the setters and activate edit options, and check works out
// problem again from the current choices. create cleans and checks once more, hands a copy of
// options on, and reports success through an action. The session's file generation shows when the
// thumbnails or the problem are out of date. A refreshed thumbs list ends with one nameless entry,
// the house tileset, and activate tells it from the project's pictures by that missing name.
constexpr uint32_t kThumbPixelsBase = 100;
// The trial rasterising of an imported font: 8 pixels over the printable ASCII letters.
constexpr int32_t kTrialSize = 8;
constexpr uint32_t kTrialFirst = 32;
constexpr uint32_t kTrialLast = 126;
constexpr uint32_t kOpenImport = 1;
constexpr const char* kOpenFont = "font";
constexpr const char* kDefaultKey = "script";

// Pictures are decoded on a few threads when there are several: inflating a
// project's worth of pictures one after another is what made the tilemap kind
// slow to show.
constexpr unsigned kMaxDecodeThreads = 4;

// One picture's input and result. The bytes are borrowed, so they must stay in place until the
// decoding is over.
struct PictureDecode {
  const std::vector<uint8_t>* bytes = nullptr;
  pixel::Pixels pixels;
  int32_t width = 0;
  int32_t height = 0;
  bool decoded = false;
};

// Each picture is decoded into its own slot, so the results do not depend on
// which thread took which picture.
void decodePictures(std::vector<PictureDecode>& pictures) {
  // The jobs hold references into the vector, so it must not grow while they run, and they must
  // all be finished when this call returns, because the caller reads the slots straight away.
  runParallelJobs(pictures.size(), kMaxDecodeThreads, [&](size_t i) {
    PictureDecode& d = pictures[i];
    d.decoded = pixel::decodePng(d.bytes->data(), d.bytes->size(), &d.pixels, &d.width, &d.height);
  });
}

// A decimal integer at the start of the text (spaces and one sign allowed before
// it), saturated to the int32 range; false when no digit was read.
bool readInteger(const char* text, int32_t* out) {
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  bool negative = false;
  if (*at == '-' || *at == '+') negative = *at++ == '-';
  if (*at < '0' || *at > '9') return false;
  int64_t value = 0;
  // One more than the largest int32, so that -2147483648 can still be reached. Capping after each
  // digit also keeps the 64-bit value from overflowing on a long run of digits: "99999999999"
  // stops at 2147483648 and is clamped to 2147483647.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; *at >= '0' && *at <= '9'; ++at) value = std::min(value * 10 + (*at - '0'), kCap);
  value = negative ? -value : value;
  *out = static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  return true;
}

// Changes only A to Z, whatever the locale, and leaves the bytes of UTF-8 letters alone.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

NewAssetView::NewAssetView() = default;
NewAssetView::~NewAssetView() = default;

// Zero stands for having no session.
uint32_t NewAssetView::fileGeneration() const { return session != nullptr ? session->filesGeneration : 0; }

std::vector<std::string> NewAssetView::files() const {
  return session != nullptr ? session->fileNames() : std::vector<std::string>();
}

// Takes a kind key with an optional name after the first colon: "tilemap:cave" opens a tilemap
// named "cave". "image:" counts as having no name, so a free one is suggested, and ":cave" gets
// the default kind with the name kept. An unknown key opens a script.
void NewAssetView::begin(const char* text) {
  const std::string whole = text != nullptr ? text : "";
  const size_t colon = whole.find(':');
  std::string key = whole.substr(0, colon);
  if (key.empty()) key = kDefaultKey;
  const int kind = newasset::kindByKey(key.c_str());
  options = newasset::Options{};
  options.kind = kind < 0 ? newasset::kScript : static_cast<uint32_t>(kind);
  options.palette = session != nullptr ? newasset::projectPalette(*session) : std::string(newasset::kDefaultPaletteId);
  nameGiven = false;
  fontFromFile = false;
  if (colon != std::string::npos && colon + 1 < whole.size()) {
    options.name = whole.substr(colon + 1);
    nameGiven = true;
  }
  fontFileName.clear();
  message.clear();
  actions.clear();
  fittedCardHeight = 0;
  // The tileset is settled before setKind, because for a tilemap that call refreshes the
  // thumbnails, which test the tileset chosen so far.
  const newasset::TilesetChoice choice = newasset::defaultTileset(session);
  if (choice.houseTiles) {
    chooseHouseTiles();
  } else {
    setTileset(choice.name);
  }
  setKind(options.kind);
  setScroll(0);
}

// A given name survives a change of kind, while a suggested one is replaced by the new kind's own.
// Refreshing before check brings thumbGeneration up to date, so check does not refresh a second
// time.
void NewAssetView::setKind(uint32_t kind) {
  if (kind >= newasset::kKindCount) return;
  options.kind = kind;
  if (!nameGiven) options.name = newasset::freeName(kind, newasset::defaultBase(kind), files());
  if (kind == newasset::kTilemap) refreshThumbs();
  message.clear();
  check();
  markLayout();
}

// Recording the generation is what makes wantsFrame go quiet. Thumbnails are brought up to date
// only while the tilemap kind is shown; for other kinds they wait until setKind turns to it.
void NewAssetView::check() {
  seenGeneration = fileGeneration();
  if (options.kind == newasset::kTilemap && seenGeneration != thumbGeneration) refreshThumbs();
  problem = newasset::nameProblem(options.kind, options.name, files());
  // A missing font file replaces whatever the name check found, so that message comes first.
  if (options.kind == newasset::kFont && fontFromFile && options.fontSource.empty()) {
    problem = localised("Choose a font file first.");
  }
}

// Places kept and pending entries in candidate order, decodes the pending ones, drops the
// failures, then adds the house tileset last. The raised serial goes out with the pixels, since an
// id may now stand for another picture.
void NewAssetView::refreshThumbs() {
  thumbGeneration = fileGeneration();
  ++thumbSerial;
  // Pictures whose files did not change since they were decoded are kept, so a
  // change to one file does not decode every other picture again.
  std::vector<Thumb> earlier = std::move(thumbs);
  // A vector that was moved from has no guaranteed content, so it is emptied explicitly before it
  // is filled again.
  thumbs.clear();
  const auto keptThumb = [&](const std::string& name, uint64_t change) -> Thumb* {
    for (Thumb& thumb : earlier) {
      // A change number of 0 never matches, so such a picture is decoded each time. The nameless
      // house entry is passed over as well; its pixels are dealt with further down.
      if (thumb.name == name && thumb.change == change && change != 0 && !thumb.name.empty()) return &thumb;
    }
    return nullptr;
  };
  // Kept thumbnails are moved into place at once; the others are decoded
  // together and then filled in, keeping the candidates' order.
  std::vector<PictureDecode> pending;
  std::vector<size_t> pendingSlot;
  for (const std::string& name : newasset::tilesetCandidates(files())) {
    const std::vector<uint8_t>* bytes = newasset::tilesetBytes(session, name);
    if (bytes == nullptr) continue;
    const std::string picture = name + ".png";
    // The change is read from the name plus ".png" when the project has such a file, otherwise
    // from the candidate itself: "cave.png" is followed under its own name unless "cave.png.png"
    // exists.
    const uint64_t change = session->fileChange(session->file(picture) != nullptr ? picture : name);
    if (Thumb* kept = keptThumb(name, change)) {
      thumbs.push_back(std::move(*kept));
      continue;
    }
    Thumb thumb;
    thumb.name = name;
    thumb.change = change;
    // Remembers an index and not a pointer, because later additions may move the entries of thumbs
    // in memory.
    pendingSlot.push_back(thumbs.size());
    thumbs.push_back(std::move(thumb));
    pending.push_back(PictureDecode{bytes, {}, 0, 0, false});
  }
  decodePictures(pending);
  for (size_t i = 0; i < pending.size(); ++i) {
    Thumb& thumb = thumbs[pendingSlot[i]];
    PictureDecode& d = pending[i];
    if (!d.decoded) {
      thumb.name.clear();  // marks the slot for removal below
      continue;
    }
    thumb.width = d.width;
    thumb.height = d.height;
    // Splits at the last slash, so "art/caves/rock.png" gets the folder "art/caves"; a file at the
    // top keeps an empty folder.
    const size_t slash = thumb.name.rfind('/');
    if (slash != std::string::npos) thumb.folder = thumb.name.substr(0, slash);
    thumb.tiles = newasset::tileCount(thumb.width, thumb.height);
    thumb.pixels = std::move(*d.pixels);
  }
  // Pictures that did not decode have no thumbnail (kept ones always have a name).
  thumbs.erase(std::remove_if(thumbs.begin(), thumbs.end(), [](const Thumb& t) { return t.name.empty(); }),
               thumbs.end());
  // The inputs of the last drawing are copied before they are replaced, for the comparison below.
  const newasset::HouseTiles drawn = house;
  house = newasset::houseTiles(session);
  Thumb tiles;
  // The house picture is drawn again only when what it is drawn from changed.
  const bool same = !earlier.empty() && earlier.back().name.empty() && drawn.style == house.style &&
                    drawn.seed == house.seed && drawn.palette == house.palette;
  // The last earlier entry is the house one, because each refresh ends by adding it, and keptThumb
  // never gave it away, so its pixels can still be moved out here.
  tiles.pixels = same ? std::move(earlier.back().pixels) : newasset::houseTilesPicture(house);
  if (!tiles.pixels.empty()) {
    tiles.width = newasset::kHouseTilesWidth;
    tiles.height = newasset::kHouseTilesHeight;
  }
  tiles.tiles = newasset::kHouseTilesCount;
  thumbs.push_back(std::move(tiles));
  if (options.houseTiles) return;
  // The search stops before the last entry, which must already be the house one. A tileset that
  // has gone, or no longer decodes, is replaced by the default.
  const bool shown = std::any_of(thumbs.begin(), thumbs.end() - 1,
                                 [&](const Thumb& t) { return t.name == options.tileset; });
  if (shown) return;
  const newasset::TilesetChoice choice = newasset::defaultTileset(session);
  if (choice.houseTiles) {
    chooseHouseTiles();
  } else {
    setTileset(choice.name);
  }
}

// The cell size follows the picture only when it can be decoded and a size can be inferred;
// otherwise the earlier cell size stays.
void NewAssetView::setTileset(const std::string& name) {
  options.tileset = name;
  options.houseTiles = false;
  const std::vector<uint8_t>* bytes = newasset::tilesetBytes(session, name);
  pixel::Pixels decoded;
  int32_t w = 0;
  int32_t h = 0;
  if (bytes != nullptr && pixel::decodePng(bytes->data(), bytes->size(), &decoded, &w, &h)) {
    if (const int cell = newasset::inferCellSize(w, h); cell != 0) options.cellSize = cell;
  }
}

void NewAssetView::chooseHouseTiles() {
  options.tileset.clear();
  options.houseTiles = true;
  options.cellSize = newasset::kDefaultCellSize;
}

// The font is rasterised on trial before anything is stored, so a file that fails leaves the font
// chosen earlier as it was. For "Fonts/Title.OTF" the extension becomes "otf" and the shown name
// "Title.OTF".
bool NewAssetView::importFont(const char* path, const uint8_t* bytes, uint64_t length) {
  if (bytes == nullptr || length == 0) return false;
  const std::string whole = path != nullptr ? path : "";
  const size_t dot = whole.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : lowerAscii(whole.substr(dot + 1));
  // A path with no ending, or with an unfamiliar one, is stored as ttf; whether the bytes really
  // are a font is decided by the trial below.
  if (ext != "ttf" && ext != "otf") ext = "ttf";
  font::MakeConfig trial;
  trial.size = kTrialSize;
  for (uint32_t c = kTrialFirst; c <= kTrialLast; ++c) trial.codepoints.push_back(c);
  trial.antialiasing = false;
  trial.padding = 1;
  font::FontState state;
  if (!font::makeFont(bytes, length, trial, &state)) return false;
  // Copies the bytes, so the caller's buffer is not needed after the return.
  options.fontSource.assign(bytes, bytes + length);
  options.fontExtension = ext;
  const size_t slash = whole.rfind('/');
  fontFileName = slash == std::string::npos ? whole : whole.substr(slash + 1);
  fontFromFile = true;
  // Comes after the font is stored, so that the request to choose a file first goes away.
  check();
  markLayout();
  return true;
}

// Cleans the name and checks it again at once, so the decision rests on the files as they are now.
// On failure it leaves the reason in message and adds no action.
bool NewAssetView::create() {
  options.name = newasset::cleanName(options.kind, options.name);
  check();
  markLayout();
  if (!problem.empty()) {
    message = problem;
    return false;
  }
  // Works on a copy, so an imported font stays in options when another kind is created or the
  // built-in choice is active, without being passed on.
  newasset::Options chosen = options;
  if (chosen.kind != newasset::kFont || !fontFromFile) chosen.fontSource.clear();
  std::vector<FileOp> ops;
  const std::string first = newasset::create(session, chosen, &ops);
  if (first.empty()) {
    message = localised(session == nullptr ? "Open a project first." : "Tavlo couldn't make this file.");
    return false;
  }
  createdFiles.clear();
  for (const FileOp& op : ops) createdFiles.push_back(op.name);
  actions.push_back(Action{kCreated, first});
  // A change of generation caused by creating is taken as seen, so wantsFrame does not ask for a
  // frame because of it.
  seenGeneration = fileGeneration();
  return true;
}

void NewAssetView::cancel() {
  actions.push_back(Action{kCancelled, std::string()});
  dirty = 1;
}

// Even empty text counts as a given name, so changing the kind no longer brings a suggestion back.
// message is cleared, while problem is worked out afresh for the cleaned name.
void NewAssetView::typeName(const char* text) {
  options.name = newasset::cleanName(options.kind, text != nullptr ? text : "");
  nameGiven = true;
  message.clear();
  check();
  markLayout();
}

// The first data word says what was pressed and the second which choice. Values are tested against
// their tables before use, and one out of range changes nothing though the press still counts as
// handled. So does a create that fails.
bool NewAssetView::activate(const Target& target, uint32_t) {
  const uint32_t value = target.data[1];
  markLayout();
  switch (target.data[0]) {
    case kCodeCancel:
      cancel();
      return true;
    case kCodeCreate:
      create();
      return true;
    case kCodeKind:
      setKind(value);
      return true;
    case kCodeField: {
      // Has to be remembered here, because fieldEnded and fieldTyped get only text and decide by
      // this where it goes.
      editingField = value;
      const Rect r = targets.viewRect(target, scrollY);
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      requestField(rect, targets.text(target.value), targets.text(target.label), 0, target.scrolls != 0);
      return true;
    }
    case kCodeSize:
      // A preset sets both sides: index 3 gives 64 by 64.
      if (value < std::size(kSizePresets)) options.width = options.height = kSizePresets[value];
      return true;
    case kCodeBackground:
      if (value <= newasset::kFillWhite) options.fill = static_cast<uint8_t>(value);
      return true;
    case kCodePalette: {
      uint32_t count = 0;
      const pixel::Palette* rows = pixel::palettes(&count);
      std::vector<TVUMenuItem> menu(count);
      for (uint32_t i = 0; i < count; ++i) {
        const bool ticked = options.palette == rows[i].id;
        // Items are numbered from 1, which leaves 0 free to mean that nothing was chosen;
        // menuChosen takes the 1 off again.
        menu[i] = TVUMenuItem{i + 1, 0, static_cast<uint16_t>(ticked ? 3 : 1), localised(rows[i].name)};
      }
      const Rect r = targets.viewRect(target, scrollY);
      requestMenu(menu.data(), count, r.x0, r.y1);
      pendingMenu = 1;
      return true;
    }
    case kCodeTileset:
      if (value < thumbs.size()) {
        if (thumbs[value].name.empty()) {
          chooseHouseTiles();
        } else {
          setTileset(thumbs[value].name);
        }
      }
      return true;
    case kCodeCell:
      if (value < std::size(kCellSegments)) options.cellSize = kCellSegments[value];
      return true;
    case kCodeFont:
      fontFromFile = value == 1;
      check();
      // Turning to a font file when none was imported yet asks for one at once; with one already
      // held, that one is used again.
      if (fontFromFile && options.fontSource.empty()) requestOpen(kOpenImport, kOpenFont, "");
      return true;
    case kCodeChooseFile:
      requestOpen(kOpenImport, kOpenFont, "");
      return true;
    default:
      return false;
  }
}

void NewAssetView::menuChosen(uint32_t item) {
  pendingMenu = 0;
  uint32_t count = 0;
  const pixel::Palette* rows = pixel::palettes(&count);
  // Also refuses an item beyond the current palettes, since it is about to be used as an index.
  if (item == 0 || item > count) return;
  options.palette = rows[item - 1].id;
  markLayout();
}

// A cancelled field changes no choice. Text without a number leaves the old size standing, and a
// number out of range is pulled to the nearest limit: "12px" reads as 12, and is then clamped.
void NewAssetView::fieldEnded(const char* text, uint32_t how) {
  markLayout();
  if (how == kFieldCancelled) return;
  int32_t number = 0;
  switch (editingField) {
    case kFieldName:
      typeName(text);
      // typeName has just refreshed problem, so Return creates only when the name can be used;
      // other ways of ending the field just keep the name.
      if (how == kFieldReturn && problem.empty()) create();
      return;
    case kFieldWidth:
    case kFieldHeight:
      if (!readInteger(text, &number)) return;
      (editingField == kFieldWidth ? options.width : options.height) =
          std::clamp(number, newasset::kMinPictureSide, newasset::kMaxPictureSide);
      return;
    case kFieldColumns:
    case kFieldRows:
      if (!readInteger(text, &number)) return;
      (editingField == kFieldColumns ? options.columns : options.rows) =
          std::clamp(number, newasset::kMinGridSide, newasset::kMaxGridSide);
      return;
    default:
      return;
  }
}

// Only the name follows the typing; the number fields wait for fieldEnded, so a half-typed number
// is not clamped under the user's hands.
void NewAssetView::fieldTyped(const char* text, uint32_t length) {
  if (fieldSerial == 0 || editingField != kFieldName) return;
  typeName(std::string(text != nullptr ? text : "", text != nullptr ? length : 0).c_str());
}

// Return and Escape are taken only while no text field is open. Return with Command held is left
// to the base view.
bool NewAssetView::event(const TVUEvent& e) {
  if (e.kind == TVU_EVENT_KEY_DOWN && fieldSerial == 0) {
    if (e.key == TVU_KEY_RETURN && (e.modifiers & TVU_MOD_COMMAND) == 0) {
      const int32_t focused = focusId != 0 ? targets.find(focusId) : -1;
      const uint32_t code = focused >= 0 ? targets.targets[focused].data[0] : 0;
      // Return creates when nothing is focused, or when the create button or a kind has the focus.
      // On other controls it passes to the base view.
      if (focused < 0 || code == kCodeCreate || code == kCodeKind) {
        create();
        return true;
      }
    } else if (e.key == TVU_KEY_ESCAPE) {
      cancel();
      return true;
    }
  }
  return View::event(e);
}

// Stays true until check or create records the new generation.
bool NewAssetView::wantsFrame() { return session != nullptr && fileGeneration() != seenGeneration; }

// Going back to generation 0 lets wantsFrame report a new session whose generation is anything
// else. Attaching the same session again changes nothing.
void NewAssetView::attachGame(game::Session* g) {
  if (g == session) return;
  session = g;
  seenGeneration = 0;
  markLayout();
}

// Ids start at 100, so 103 is the fourth thumbnail. The lower bound is tested first because the
// unsigned subtraction would wrap for smaller ids. The answer points to one shared record that the
// next successful call overwrites, and its pixels belong to the thumbnail, so they last no longer
// than the next refresh.
const TVUPixels* NewAssetView::pixels(uint32_t id) {
  if (id < kThumbPixelsBase || id - kThumbPixelsBase >= thumbs.size()) return nullptr;
  const Thumb& thumb = thumbs[id - kThumbPixelsBase];
  if (thumb.pixels.empty()) return nullptr;
  shownPixels = TVUPixels{id, thumbSerial, static_cast<uint32_t>(thumb.width), static_cast<uint32_t>(thumb.height),
                          thumb.pixels.data()};
  return &shownPixels;
}

}  // namespace tvu
