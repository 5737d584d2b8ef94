/*
 * Carries bytes between the editor core and the desktop's files: pictures go out to the pasteboard
 * or through a save panel, and fonts, pictures and sounds come in through an open panel. A panel
 * answers through a callback, so what the callback needs is captured by value, with the session
 * held only weakly. When an open panel answers, the session and the pane are looked up again
 * before takeChosenFile() reads the file and hands it to the matching import.
 */
#include "shells/linux/app/program/file_flows.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editor/capi/tvu_files.h"
#include "editor/capi/tvu_sound.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/host_sprite_export.h"

namespace tavlo_program {
namespace {

// The sentence saying why the sound import refused a file; no bytes: the file could not be read.
std::string soundRefusal(const std::string& name, const std::optional<std::vector<std::uint8_t>>& bytes) {
  const auto words = [&name](const std::uint8_t* data, std::uint32_t count) {
    return tavlo_host::CoreBytes::string([&](std::uint8_t* buffer, std::uint32_t capacity) {
      return tvu_sound_import_refusal(name.c_str(), data, count, reinterpret_cast<char*>(buffer), capacity);
    });
  };
  if (!bytes.has_value()) return words(nullptr, 0);
  return tavlo_host::CoreBytes::with(*bytes, words).value_or(std::string());
}

// Compares addresses against the session's current panes and never dereferences `view`, so it can
// be asked about a pane that may already be gone.
bool paneAlive(tavlo_host::HostSession& session, TVUViewHandle* view) {
  for (const auto& pane : session.readPanes()) {
    if (pane.view == view) return true;
  }
  return false;
}

// A save panel for picture bytes; the chosen place gets them atomically.
void savePicture(std::vector<std::uint8_t> bytes, const std::string& name, tavlo_app::FileTypes types,
                 const FlowPlace& place, tavlo_app::Panels& panels) {
  tavlo_app::PanelRequest request;
  request.kind = tavlo_app::PanelKind::save;
  request.name = name;
  request.types = types;
  request.window = place.window;
  // The bytes move into the callback, which may run after this function has returned. An empty
  // list of paths means that no place was chosen, and nothing is written.
  panels.ask(request, [bytes = std::move(bytes), place](const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    // Cleared first so that a value left by some earlier call is not shown as the reason. A write
    // that fails without setting it gives an alert with no reason.
    errno = 0;
    if (tavlo_host::HostSession::write(bytes, paths.front())) return;
    const std::string reason = errno != 0 ? std::strerror(errno) : "";
    if (place.alert) place.alert(tvu_words("The file couldn't be saved."), reason);
  });
}

}  // namespace

std::string screenshotFileName(const tavlo_host::HostSession& session, std::time_t when) {
  // For a project at "/games/Maze.ext" the base is "Maze"; without a place the title is used
  // unchanged.
  const std::string base = session.url.has_value() ? std::filesystem::path(*session.url).stem().string() : session.title;
  return tavlo_host::HostGame::screenshotName(base, when);
}

void screenshotFlow(bool save, const FlowPlace& place, tavlo_host::HostPasteboard& board, tavlo_app::Panels& panels) {
  const std::shared_ptr<tavlo_host::HostSession> session = place.session.lock();
  if (session == nullptr || session->media.game == nullptr) return;
  std::optional<std::vector<std::uint8_t>> png = session->media.game->screenshotPNG();
  if (!png.has_value()) return;
  if (!save) {
    board.setPNG(*png);
    return;
  }
  savePicture(std::move(*png), screenshotFileName(*session, std::time(nullptr)), tavlo_app::FileTypes::screenshot,
              place, panels);
}

void spriteExportFlow(TVUViewHandle* view, bool save, const FlowPlace& place, tavlo_host::HostPasteboard& board,
                      tavlo_app::Panels& panels) {
  std::optional<tavlo_host::SpriteExportFile> file = tavlo_host::HostSpriteExport::chosen(view);
  if (!file.has_value()) return;
  if (!save) {
    board.setPNG(file->bytes);
    return;
  }
  // The file type follows the ending of the export's name: "walk.gif" is offered as a GIF, any
  // other ending as a PNG. The match is case-sensitive.
  const bool gif = file->name.ends_with(".gif");
  savePicture(std::move(file->bytes), file->name, gif ? tavlo_app::FileTypes::spriteGif : tavlo_app::FileTypes::spritePng,
              place, panels);
}

bool chooseFile(ChooseFor what, TVUViewHandle* view, const FlowPlace& place, tavlo_app::Panels& panels) {
  tavlo_app::PanelRequest request;
  request.kind = tavlo_app::PanelKind::open;
  request.window = place.window;
  request.types = what == ChooseFor::font      ? tavlo_app::FileTypes::fonts
                  : what == ChooseFor::picture ? tavlo_app::FileTypes::pictures
                                               : tavlo_app::FileTypes::sounds;
  return panels.ask(request, [what, view, place](const std::vector<std::string>& paths) {
    // The panel's callback holds the session weakly, so an open panel does not keep a closed
    // project alive. The lock taken here then keeps it through the whole import.
    const std::shared_ptr<tavlo_host::HostSession> session = place.session.lock();
    // The session is tested before paneAlive() uses it, and the pane before its pointer reaches an
    // import.
    if (paths.empty() || session == nullptr || !paneAlive(*session, view)) return;
    takeChosenFile(what, view, paths.front(), *session, place);
  });
}

void takeChosenFile(ChooseFor what, TVUViewHandle* view, const std::string& path, tavlo_host::HostSession& session,
                    const FlowPlace& place) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::optional<std::vector<std::uint8_t>> bytes = tavlo_files::readWholeFile(path);
  bool taken = false;
  switch (what) {
    case ChooseFor::font:
      if (!bytes.has_value()) return;
      if (!session.importFont(view, name, *bytes) && place.alert) {
        // The product's own sentence, shown as it stands in every language.
        place.alert("\u201C" + name + "\u201D is not a font Tavlo can read.", "");
      }
      if (place.redraw) place.redraw();
      return;
    case ChooseFor::picture: taken = bytes.has_value() && session.replacePicture(view, name, *bytes); break;
    case ChooseFor::sound:
      if (bytes.has_value() && session.importSound(view, name, *bytes)) break;
      if (place.alert) {
        const std::string why = soundRefusal(name, bytes);
        // The alert's detail is the core's sentence when there is one, otherwise the file's name.
        place.alert(tvu_import_title(), why.empty() ? name : why);
      }
      if (place.redraw) place.redraw();
      return;
  }
  if (!taken && place.alert) place.alert(tvu_import_title(), name);
  if (place.redraw) place.redraw();
}

}  // namespace tavlo_program
