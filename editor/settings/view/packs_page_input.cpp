// What the Asset Packs pages' targets draw and do: the pack rows, Add and
// Remove, downloads, the source and credit buttons, and the sound previews
// played on the session's audition voice under this view's voice number.
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/pack_words.h"
#include "editor/settings/view/main_page_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"
#include "editor/sound/sound_decode.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Draws the targets that the layout of the Asset Packs pages has placed, and carries out a press
// on them. Both sides read the target's type from data[0] and an index from data[1], which is a
// pack's place on the list page and an asset's place for the play buttons of the single pack page.
// Adding and removing go through the document and commit, while links, copying and downloads are
// handed on with requestOpen. A sound preview is remembered as a play number and a file name, and
// the play button's icon is chosen from that pair.
constexpr float kRowRadius = 12;
constexpr float kTickGap = 4;

// Compares the last four characters with A to Z folded to lower case, so "Jump.OGG" matches. Names
// shorter than four characters are turned away first, since substr would otherwise be given a
// start beyond the name.
bool endsOgg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return end == ".ogg";
}

}  // namespace

// Dispatches on the target's type. State such as linked or playing is worked out afresh on each
// draw, so nothing has to be kept in step with the document or the player.
void ProjectSettingsView::drawPackTarget(const kit::Painter& p, const Target& t) {
  const kit::State state = stateOf(t);
  const Theme& th = *theme;
  switch (t.data[0]) {
    case kTypePackRow:
      if (state.hovered != 0 || state.pressed != 0) {
        // Just the hover fill and the focus ring are drawn for a row. Its card, cover and words
        // are separate items placed by layoutPacks.
        p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, th.fillHover);
      }
      if (state.focused != 0) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kRowRadius);
      break;
    case kTypePackToggle: {
      const packs::Pack* pack = packs::find(packId);
      // On the list page packId does not say which row this is, so the index in the target
      // decides. The bound check covers an index that no longer fits the library.
      if (page == kPagePacks && t.data[1] < packs::library().packs.size()) pack = &packs::library().packs[t.data[1]];
      const bool linked = pack != nullptr && doc.packIndex(pack->id) != kNoLink;
      if (!linked) {
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, addWords(), kit::Icon::Add, state, false);
        break;
      }
      const float removeWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, removeWords(), kit::Icon::None, false);
      // The target is wider than the button: packButton also made room for the tick and "In
      // Project". The button is drawn at the right end of that span and the tick from its left
      // end, but a press anywhere on it toggles the pack.
      const float removeLeft = t.x1 - removeWidth;
      kit::button(p, removeLeft, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, removeWords(), kit::Icon::None, state,
                  false);
      const kit::Type caption = kit::type(TypeRole::Caption, density());
      const float tick = kit::sizes(density()).iconSize;
      kit::drawIcon(*p.buffer, kit::Icon::Success, t.x0 + tick / 2, (t.y0 + t.y1) / 2, tick, th.success);
      // The words may run up to the Remove button's left edge and no further.
      p.wordsTo(t.x0 + tick + kTickGap, p.baseline(caption, t.y0, t.y1), caption, inProjectWords(), removeLeft,
                th.textSecondary);
      break;
    }
    case kTypePackSource:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, targets.text(t.label), kit::Icon::None, state,
                  false);
      break;
    case kTypePackPlay: {
      // The index must be in range before names are compared. shownAssetName gives an empty string
      // for a bad index, which would equal a previewSound that has been cleared.
      const bool playing = previewPlay != 0 && t.data[1] < packAssetCount() &&
                           previewSound == shownAssetName(t.data[1]);
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, "", playing ? kit::Icon::Stop : kit::Icon::Run,
                  state, false);
      break;
    }
    case kTypePackDownload:
      // Reads the value, not the label: the value holds the short words for the button, the label
      // the longer "Download" with the pack's title for a screen reader.
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, targets.text(t.value), kit::Icon::None, state,
                  false);
      break;
    case kTypePackCredit:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, copyCreditWords(), kit::Icon::None, state,
                  false);
      break;
    default:
      break;
  }
}

uint32_t ProjectSettingsView::packAssetCount() const {
  const packs::Pack* pack = packs::find(packId);
  return pack != nullptr ? static_cast<uint32_t>(pack->assets.size()) : 0;
}

std::string ProjectSettingsView::shownAssetName(uint32_t index) const {
  const packs::Pack* pack = packs::find(packId);
  return pack != nullptr && index < pack->assets.size() ? pack->assets[index].name : std::string();
}

// Returns true when the press led to something, and false when the target no longer fits the page
// or pack, or has nothing to offer, such as an empty address. For toggles the answer is that of
// togglePack.
bool ProjectSettingsView::activatePacks(const Target& target, uint32_t) {
  const uint32_t index = target.data[1];
  const packs::Library& library = packs::library();
  // The pack a target of page 1 names by its place, or the one page 2 shows.
  const packs::Pack* pack = nullptr;
  if (page == kPagePacks) {
    // An index past the end leaves the pack null, and each case below that needs a pack checks for
    // that.
    if (index < library.packs.size()) pack = &library.packs[index];
  } else if (page == kPagePack) {
    pack = packs::find(packId);
  }
  switch (target.data[0]) {
    case kTypeBack:
      back();
      return true;
    case kTypePackRow:
      if (page != kPagePacks || pack == nullptr) return false;
      goTo(kPagePack, pack->id);
      return true;
    case kTypePackToggle:
      return pack != nullptr && togglePack(pack->id);
    case kTypePackSource:
      if (pack == nullptr || pack->sourceURL.empty()) return false;
      requestOpen(kOpenAddress, pack->sourceURL.c_str(), nullptr);
      return true;
    case kTypePackPlay:
      // Here the index counts assets, not packs, so it is checked against the asset list of the
      // pack being shown.
      if (pack == nullptr || page != kPagePack || index >= pack->assets.size()) return false;
      playSound(pack->id, pack->assets[index].name);
      return true;
    case kTypePackDownload:
      return pack != nullptr && downloadPack(pack->id);
    case kTypePackCredit:
      if (pack == nullptr || pack->credit.empty()) return false;
      requestOpen(kOpenCopyText, pack->credit.c_str(), nullptr);
      return true;
    default:
      return false;
  }
}

bool ProjectSettingsView::togglePack(std::string_view id) {
  // Removal comes first and needs just the id, so a linked pack can be taken out even when the
  // library does not have it.
  if (doc.packIndex(id) != kNoLink) return commit(doc.removePack(id));
  const packs::Pack* pack = packs::find(id);
  if (pack == nullptr) return false;
  return commit(doc.insertPack(id, packs::refJson(*pack)));
}

bool ProjectSettingsView::downloadPack(std::string_view id) {
  const packs::Pack* pack = packs::find(id);
  // Accepts the same packs that the layout offers a download button for. A second press while a
  // download is running is refused, and a failed one may be started again.
  if (pack == nullptr || pack->installed || !pack->remote || pack->state == packs::PackState::downloading) return false;
  // A string_view need not end in a zero, so the id is copied to get a C string. The copy also
  // stays valid if the library entry that the id points into changes.
  const std::string name(id);
  packs::requested(name);
  requestOpen(kOpenDownload, name.c_str(), nullptr);
  edited();
  return true;
}

void ProjectSettingsView::playSound(std::string_view packName, std::string_view file) {
  if (session == nullptr) return;
  // A second press on the playing sound stops it. Both fields are cleared together, and edited()
  // follows so that the button is drawn with its run icon again.
  if (playingHere() && previewSound == file) {
    session->audition.stop();
    previewPlay = 0;
    previewSound.clear();
    edited();
    return;
  }
  const packs::Pack* pack = packs::find(packName);
  const packs::Asset* asset = pack != nullptr ? pack->asset(file) : nullptr;
  if (asset == nullptr) return;
  sound::Pcm pcm;
  // The ending of the name picks the decoder: .ogg goes to the Ogg reader and everything else to
  // the WAV reader.
  const bool decoded = endsOgg(asset->name) ? sound::readOgg(asset->bytes.data(), asset->bytes.size(), &pcm)
                                            : sound::readWav(asset->bytes.data(), asset->bytes.size(), &pcm);
  // A sound that does not decode stays silent.
  if (!decoded || pcm.channels == 0) return;
  // Samples of all channels are stored in one run, so 88200 samples in 2 channels are 44100
  // frames. The channel check above must come first, or this would divide by zero.
  const auto frames = static_cast<unsigned>(pcm.samples.size() / pcm.channels);
  if (frames == 0) return;
  const uint32_t play =
      session->audition.play(sound::makeClip(pcm.samples.data(), frames, pcm.channels, pcm.rate), 0, voiceNumber());
  // The preview fields are set after a play number other than 0 has come back, so an attempt that
  // starts nothing does not make a button show its stop icon.
  if (play == 0) return;
  previewPlay = play;
  previewSound = asset->name;
  edited();
}

}  // namespace tvu::settings
