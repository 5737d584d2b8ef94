// Making and releasing a host session, and its small operations.
#include "shells/linux/host/host_session.h"

#include <algorithm>
#include <cmath>

#include "editor/base/heap_json.h"
#include "platform/files/atomic_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/help_files.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/place_words.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/render/font_set.h"

namespace tavlo_host {
namespace {

constexpr const char* kScriptExtension = ".py";

// An integer written either way ("320" or "320.0"); none for a fraction or another kind.
std::optional<long long> integerAt(const tvu::sound::Json* value) {
  // Both call sites use this for the scene size. 320.0 passes and 320.5 fails the trunc test. The
  // bound 9.0e15 lies just under 2^53, so whole numbers up to it are exact in a double and the
  // cast to long long cannot overflow.
  if (value == nullptr || value->type != tvu::JsonType::Number) return std::nullopt;
  const double number = value->number;
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15) return std::nullopt;
  return static_cast<long long>(number);
}

// Null in gives null out, so lookups can be nested without a check between them: a key that is
// missing or holds another kind at one level makes the whole chain null.
const tvu::sound::Json* objectAt(const tvu::sound::Json* value, std::string_view key) {
  if (value == nullptr || value->type != tvu::JsonType::Object) return nullptr;
  const tvu::sound::Json* found = value->get(key);
  return found != nullptr && found->type == tvu::JsonType::Object ? found : nullptr;
}

// The result points at the text inside the parsed tree, so it has to be copied before that tree
// goes.
const std::string* textAt(const tvu::sound::Json* value, std::string_view key) {
  if (value == nullptr || value->type != tvu::JsonType::Object) return nullptr;
  const tvu::sound::Json* found = value->get(key);
  return found != nullptr && found->type == tvu::JsonType::String ? &found->text : nullptr;
}

}  // namespace

// `now` holds the loop by reference and `loop_` is a reference too, so the loop must outlive the
// session.
HostSession::HostSession(UserDefaults* store, MainLoop& loop)
    : now([&loop] { return loop.now(); }), media(loop), defaults(store), loop_(loop) {
  media.soundBank = [this](TVUViewHandle* view) { return soundBank(view); };
}

std::shared_ptr<HostSession> HostSession::create(std::span<const std::uint8_t> archive, std::optional<std::string> url,
                                                 std::string title, UserDefaults* defaults, MainLoop& loop,
                                                 std::uint32_t platform) {
  // The constructor is private, which rules out make_shared. On the early returns below, the
  // destructor runs with `chrome_` and `autosave_` still null, hence its checks.
  std::shared_ptr<HostSession> session(new HostSession(defaults, loop));
  session->host_ = HostGame::fromProject(archive);
  if (session->host_ == nullptr) return nullptr;
  std::string error;
  session->fonts_ = tavlo_render::FontSet::create(platform == kTouchPlatform, error);
  if (session->fonts_ == nullptr) return nullptr;
  session->media.game = session->host_.get();
  session->autosave_ = tvu_autosave_create();
  session->url = std::move(url);
  session->title = std::move(title);
  session->platform_ = platform;
  // The window root measures text through these fonts, so they are made before it and released
  // after it.
  const TVUPlatform measurer = session->fonts_->measurer();
  session->chrome_ = tvu_chrome_create(&measurer);
  tvu_chrome_set_platform(session->chrome_, platform);
  if (platform == kTouchPlatform) tvu_chrome_set_touch(session->chrome_, 1);
  HelpFiles::loadOnce(HostResources::help());

  // The settings come before the stored layout because the layout's key contains the project id
  // read here. Without readable settings the members keep their defaults, "main.py" and "320 ×
  // 180".
  if (const auto settings = session->host_->file(kSettingsFile)) {
    tvu::sound::Json parsed;
    if (tvu::sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), parsed) &&
        parsed.type == tvu::JsonType::Object) {
      if (const std::string* id = textAt(objectAt(&parsed, "meta"), "projectID")) session->projectId_ = *id;
      session->readSettings(parsed);
    }
  }
  // The title stands in for a missing id: a project titled "Pong" gets the key
  // "tavlo.layout.Pong", and shares it with other projects of that title that have no id.
  if (session->projectId_.empty()) session->projectId_ = session->title;

  if (defaults != nullptr) {
    if (const auto workspaces = defaults->text(kWorkspacesKey)) {
      tvu_chrome_restore_workspaces(session->chrome_, workspaces->c_str(), static_cast<std::uint32_t>(workspaces->size()));
    }
    if (const auto layout = defaults->text(session->layoutKey())) {
      tvu_chrome_restore_project(session->chrome_, layout->c_str(), static_cast<std::uint32_t>(layout->size()));
    }
  }
  tvu_chrome_set_game(session->chrome_, session->game());
  session->updateTitle();

  // Looks for the first main pane and stops there. Where it has no tab, the main script is opened
  // in it; tabs it already has, such as those of a restored layout, are left alone.
  if (TVULayout* layout = tvu_chrome_layout(session->chrome_)) {
    const int count = tvu_layout_pane_count(layout);
    for (int index = 0; index < count; ++index) {
      TVULayoutPane pane{};
      if (tvu_layout_pane(layout, static_cast<std::uint32_t>(index), &pane) == 0 || pane.main == 0) continue;
      if (pane.tab_count == 0) {
        std::string module = session->mainScript_;
        // The asset is opened by module name: "main.py" loses three characters and becomes "main".
        if (module.ends_with(kScriptExtension)) module.resize(module.size() - std::string_view(kScriptExtension).size());
        tvu_chrome_open_asset(session->chrome_, module.c_str(), kCodePaneKind);
      }
      break;
    }
  }
  // Queued actions are carried out first, so that reconcile fills the panes as those actions leave
  // them.
  session->drain();
  session->reconcile(true);
  return session;
}

HostSession::~HostSession() {
  // A write under way is waited for: the file is never left to a write cut off.
  background_.reset();
  // The recorder feeds a bank it does not own, so it stops before the banks are destroyed below.
  media.recorder.stop();
  renderers.clear();
  rendererInstances.clear();
  topRenderer.reset();
  chromeRenderer.reset();
  if (chrome_ != nullptr) {
    // The window root lets go of the game before it is destroyed; the game itself is released
    // last, once the window root and the media part no longer point at it.
    tvu_chrome_set_game(chrome_, nullptr);
    tvu_chrome_destroy(chrome_);
  }
  if (autosave_ != nullptr) tvu_autosave_destroy(autosave_);
  for (auto& [name, bank] : banks) tvu_sound_bank_destroy(bank.bank);
  banks.clear();
  fonts_.reset();
  media.game = nullptr;
  host_.reset();
}

// `onEdited` hears changes of the flag, not repeated settings of it. The flag is stored first, so
// a callback that asks edited() gets the new value.
void HostSession::setEdited(bool value) {
  if (edited_ == value) return;
  edited_ = value;
  if (onEdited) onEdited(value);
}

// The autosave timer hears of every edit, while setEdited passes on just the first since the flag
// was cleared.
void HostSession::noteEdit() {
  editedSinceFailure_ = true;
  tvu_autosave_changed(autosave_, now());
  setEdited(true);
}

// Refills the member list, so a reference kept from an earlier call shows the new content. Slots
// without info or a view are skipped, so a position in `panes` may differ from `index`: with slot
// 1 skipped, panes[1].index is 2.
const std::vector<HostSession::Pane>& HostSession::readPanes() {
  panes.clear();
  const int count = tvu_chrome_pane_count(chrome_);
  for (int index = 0; index < count; ++index) {
    Pane pane;
    pane.index = static_cast<std::uint32_t>(index);
    if (tvu_chrome_pane(chrome_, pane.index, &pane.info) == 0) continue;
    pane.view = tvu_chrome_pane_view(chrome_, pane.index);
    if (pane.view == nullptr) continue;
    panes.push_back(pane);
  }
  return panes;
}

// Searches the list as the last readPanes left it and does not ask the window root again.
std::optional<HostSession::Pane> HostSession::focusedPane() const {
  for (const Pane& pane : panes) {
    if (pane.info.focused != 0) return pane;
  }
  return std::nullopt;
}

void HostSession::setFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  CoreBytes::with(bytes, [&](const std::uint8_t* pointer, std::uint32_t count) {
    tvu_game_set_file(game(), name.c_str(), pointer, count);
    return true;
  });
  noteEdit();
}

std::optional<std::vector<std::uint8_t>> HostSession::archive() {
  // Text still held just in the editors must reach the game's files before the archive is made
  // from them.
  syncAllEdits();
  std::uint32_t length = 0;
  const std::uint8_t* bytes = tvu_game_archive(game(), &length);
  if (bytes == nullptr || length == 0) return std::nullopt;
  return std::vector<std::uint8_t>(bytes, bytes + length);
}

void HostSession::perform(const std::string& command) {
  // Edits are stored first so the command finds them in the game's files; the drain afterwards
  // carries out what it queued for the host.
  syncEdits();
  tvu_chrome_perform(chrome_, command.c_str());
  drain();
}

// The files in `names` are already in the game: they count here as an unsaved edit. `open` is
// tried as a file first and, when that returns 0, as an asset in a code pane. The panes are
// reconciled even when both are empty.
void HostSession::adopt(const std::vector<std::string>& names, const std::string& open) {
  if (!names.empty()) noteEdit();
  if (!open.empty()) {
    if (tvu_chrome_open_file(chrome_, open.c_str()) == 0) tvu_chrome_open_asset(chrome_, open.c_str(), kCodePaneKind);
    drain();
  }
  reconcile(true);
}

// Goes from the view to its loaded file name and from there to the bank. It makes no bank, unlike
// openBank, so a view or name not yet recorded gives null.
TVUSoundBank* HostSession::soundBank(TVUViewHandle* view) const {
  const auto record = loaded.find(view);
  if (record == loaded.end()) return nullptr;
  const auto bank = banks.find(record->second.name);
  return bank != banks.end() ? bank->second.bank : nullptr;
}

void HostSession::updateTitle() {
  const char* second = !url ? tvu_words("Not saved") : folder != nullptr ? tvu_words("Folder") : "";
  tvu_chrome_set_title(chrome_, title.c_str(), second);
  // The same numbers as projectKind(). A missing url outranks a folder.
  const std::uint32_t kind = !url ? 0 : folder != nullptr ? 2 : 1;
  tvu_chrome_set_project(chrome_, kind, placeLine().c_str());
}

std::string HostSession::placeLine() const {
  if (!url) return "";
  std::string path = *url;
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  const std::size_t slash = path.rfind('/');
  // "/srv/games/pong/" has lost its last slash by now and splits into "/srv/games" and "pong".
  // "/pong" has the parent "/", and a bare "pong" has ".".
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string words = placeWords(parent);
  if (folder != nullptr) return std::string(tvu_words("Folder")) + " \u00B7 " + words + " \u203A " + name;
  return name + " \u00B7 " + words;
}

void HostSession::readSettings(const tvu::sound::Json& settings) {
  const std::string* main = textAt(objectAt(objectAt(&settings, "player"), "main"), "name");
  // A settings file without a main script name resets it to "main.py", whereas the scene size
  // below keeps its earlier value unless width and height are both whole numbers.
  mainScript_ = main != nullptr ? *main : "main.py";
  const tvu::sound::Json* size = objectAt(&settings, "sceneSize");
  const auto width = size != nullptr ? integerAt(size->get("width")) : std::nullopt;
  const auto height = size != nullptr ? integerAt(size->get("height")) : std::nullopt;
  if (width && height) sceneSize_ = std::to_string(*width) + " \u00D7 " + std::to_string(*height);
}

bool HostSession::write(std::span<const std::uint8_t> bytes, const std::string& path) {
  if (path.empty()) return false;
  return tavlo_files::replaceFileAtomically(path.c_str(), bytes);
}

bool HostSession::newerSeen() const {
  // Without a store the notice could never be marked seen, so it is not shown at all.
  if (defaults == nullptr) return true;
  const auto seen = defaults->texts(kNewerSeenKey);
  // No stored list counts as not seen.
  return seen && std::find(seen->begin(), seen->end(), projectId_) != seen->end();
}

void HostSession::markNewerSeen() {
  // The newerSeen() check also keeps an id from being listed twice.
  if (defaults == nullptr || projectId_.empty() || newerSeen()) return;
  std::vector<std::string> seen = defaults->texts(kNewerSeenKey).value_or(std::vector<std::string>{});
  seen.push_back(projectId_);
  // New ids go to the end, so the oldest are dropped from the front: 201 entries lose one and 200
  // stay.
  if (seen.size() > kMaxNewerSeen) seen.erase(seen.begin(), seen.end() - static_cast<std::ptrdiff_t>(kMaxNewerSeen));
  defaults->set(kNewerSeenKey, seen);
}

}  // namespace tavlo_host
