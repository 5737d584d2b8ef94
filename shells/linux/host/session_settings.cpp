// The smaller operations on an open project: the settings file the settings
// pane edits, pack downloads, sounds imported into a bank, the newer-version
// notice, and moving to a script line or a pane.
#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/base/heap_json.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_new_asset.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/shared_http.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

// Rounds of moving the focus on before giving up on reaching a pane.
constexpr int kFocusRounds = 16;

// A null object gives null, so lookups can be nested without checks between them. A member of the
// wrong type counts as missing.
const tvu::sound::Json* settingsMember(const tvu::sound::Json* object, std::string_view key, tvu::JsonType type) {
  if (object == nullptr || object->type != tvu::JsonType::Object) return nullptr;
  const tvu::sound::Json* found = object->get(key);
  return found != nullptr && found->type == type ? found : nullptr;
}

// A whole number written either way ("256" or "256.0"); none for a fraction or another kind.
std::optional<long long> wholeAt(const tvu::sound::Json* object, std::string_view key) {
  const tvu::sound::Json* value = settingsMember(object, key, tvu::JsonType::Number);
  // Infinity equals its own truncation, so it needs the separate finite test. The bound stays
  // below 2^53, about 9.007e15, where a double still holds whole numbers exactly and the cast
  // cannot overflow.
  if (value == nullptr || !std::isfinite(value->number) || std::trunc(value->number) != value->number ||
      std::fabs(value->number) > 9.0e15) {
    return std::nullopt;
  }
  return static_cast<long long>(value->number);
}

}  // namespace

// Only scripts outside folders are listed. Sorting is by byte value, so "Zed.py" comes before
// "apple.py".
std::vector<std::string> HostSession::scriptNames() const {
  std::vector<std::string> scripts;
  for (const std::string& name : fileNames()) {
    if (name.ends_with(".py") && name.find('/') == std::string::npos) scripts.push_back(name);
  }
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

void HostSession::setSettings(std::span<const std::uint8_t> bytes) {
  // Unchanged bytes end here, without a store or a pass over the panes. A missing file is not
  // equal to empty bytes, so that case goes on.
  if (const auto stored = host_->file(kSettingsFile);
      stored && std::equal(stored->begin(), stored->end(), bytes.begin(), bytes.end())) {
    return;
  }
  setFile(kSettingsFile, bytes);
  host_->addPacks();
  tvu::sound::Json settings;
  // Bytes that do not parse to an object are stored all the same, but the main script and scene
  // size keep their last values.
  if (!bytes.empty() && tvu::sound::parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), settings) &&
      settings.type == tvu::JsonType::Object) {
    // The path is player, main, name. A break anywhere along it, such as a "main" that is a
    // string, ends in the default "main.py".
    const tvu::sound::Json* main =
        settingsMember(settingsMember(&settings, "player", tvu::JsonType::Object), "main", tvu::JsonType::Object);
    const tvu::sound::Json* name = settingsMember(main, "name", tvu::JsonType::String);
    mainScript_ = name != nullptr ? name->text : "main.py";
    const tvu::sound::Json* size = settingsMember(&settings, "sceneSize", tvu::JsonType::Object);
    // Each side falls back by itself: a sceneSize with only a width of 256 reads 256 × 180.
    // reconcile puts the text on the preview panes.
    sceneSize_ = std::to_string(wholeAt(size, "width").value_or(320)) + " \u00D7 " +
                 std::to_string(wholeAt(size, "height").value_or(180));
  }
  // Without the check, text typed but not yet synced survives in panes whose file did not change,
  // while panes without a tab still move to a new main script.
  reconcile(false);
}

// The observer is added once per session, at its first download, and before the download starts,
// so its end cannot be missed.
void HostSession::downloadPack(const std::string& id) {
  if (!packsObserved) {
    packsObserved = true;
    // The callback stays in a list outside the session, so it holds a weak pointer: a strong one
    // would keep a closed session alive. Once the session is gone it does nothing.
    HostPacks::onInstalled().push_back([weak = weak_from_this()](const std::string&) {
      if (const std::shared_ptr<HostSession> session = weak.lock()) session->packsInstalled();
    });
  }
  HostPacks::download(id, packSession != nullptr ? *packSession : sharedHttpSession(loop_));
}

void HostSession::packsInstalled() {
  host_->addPacks();
  reconcile(false);
}

// False means that the view has no bank, the bytes could not be passed on, or the bank refused
// them; nothing is synced then.
bool HostSession::importSound(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data) {
  TVUSoundBank* const bank = soundBank(view);
  if (bank == nullptr) return false;
  const bool added = CoreBytes::with(data, [&](const std::uint8_t* bytes, std::uint32_t count) {
                       return tvu_sound_bank_import(bank, name.c_str(), bytes, count);
                     }).value_or(false);
  if (!added) return false;
  // The import changes the bank, not the project's file. syncDocuments, reached from here, stores
  // the bank when its generation has moved.
  syncEdits();
  return true;
}

bool HostSession::importFont(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data) {
  return HostNewAsset::importFont(view, name, data);
}

std::optional<std::string> HostSession::newerTavlo() const {
  const char* version = tvu_game_newer_tavlo(game());
  if (version == nullptr) return std::nullopt;
  return std::string(version);
}

// The result says whether the hint was shown. Nothing is marked as seen here, so until newerSeen
// turns true a further call shows it again.
bool HostSession::showNewerNotice() {
  if (tvu_game_newer_tavlo(game()) == nullptr || newerSeen()) return false;
  tvu_chrome_show_hint(chrome_, kNewerHint);
  return true;
}

void HostSession::goTo(const std::string& module, std::uint32_t line, std::uint32_t column) {
  tvu_chrome_open_asset(chrome_, module.c_str(), kCodePaneKind);
  // The request to open is worked off before a pane is chosen, so the search does not run on the
  // panes from before it.
  drain();
  const Pane* target = nullptr;
  for (const Pane& pane : panes) {
    if (pane.info.view_kind != kCodeView) continue;
    // A main code pane wins wherever it stands in the list; otherwise the first code pane is used,
    // and with none the call moves nothing.
    if (pane.info.main != 0) {
      target = &pane;
      break;
    }
    if (target == nullptr) target = &pane;
  }
  if (target != nullptr) tvu_view_go_to(target->view, line, column);
}

void HostSession::open(const std::string& asset) {
  // Zero means the chrome did not open it as a file; the name is then tried as an asset in a code
  // pane.
  if (tvu_chrome_open_file(chrome_, asset.c_str()) == 0) tvu_chrome_open_asset(chrome_, asset.c_str(), kCodePaneKind);
  drain();
}

void HostSession::focus(const Pane& pane) {
  // Focus can only be stepped onward, so the panes are read again before each step. After 16 steps
  // the loop gives up without telling the caller.
  for (int round = 0; round < kFocusRounds; ++round) {
    readPanes();
    const std::optional<Pane> focused = focusedPane();
    if (focused && focused->id() == pane.id()) break;
    tvu_chrome_perform(chrome_, "pane.focus-next");
  }
  drain();
}

}  // namespace tavlo_host
