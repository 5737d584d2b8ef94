/*
 * Carries data between a project's host session and the core's new-asset and settings views. The
 * new-asset flow is begun once and then drained repeatedly, its created files being adopted by the
 * session. Settings are loaded into the view once and copied back by repeated `syncSettings`
 * calls, with the caller keeping the last generation seen so that an unchanged view costs no copy.
 */
#include "shells/linux/app/sheets/session_bridges.h"

#include <algorithm>

namespace tavlo_sheets {
namespace {

constexpr const char* kSettingsFile = "settings.tavloproj";
constexpr std::int32_t kAssetCreated = 1;
constexpr std::int32_t kAssetCancelled = 2;

}  // namespace

void beginNewAsset(TVUViewHandle* view, tavlo_host::HostSession& session, const std::string& kind) {
  session.syncEdits();
  tvu_view_set_game(view, session.game());
  tvu_new_asset_begin(view, kind.c_str());
}

NewAssetOutcome drainNewAsset(TVUViewHandle* view, tavlo_host::HostSession* session) {
  NewAssetOutcome outcome;
  TVUNewAssetAction action{};
  // Empties the queue, and a later action replaces an earlier outcome: a creation followed by a
  // cancel returns Cancelled, though its files were already adopted.
  while (tvu_new_asset_next_action(view, &action) != 0) {
    if (action.type == kAssetCancelled) {
      outcome = {NewAssetOutcome::Kind::Cancelled, {}, {}};
    } else if (action.type == kAssetCreated) {
      NewAssetOutcome created{NewAssetOutcome::Kind::Created, action.text != nullptr ? action.text : "", {}};
      for (std::int32_t index = 0; index < action.count; ++index) {
        const char* file = tvu_new_asset_file(view, static_cast<std::uint32_t>(index));
        // Null names are skipped, so `files` can be shorter than `count`.
        if (file != nullptr) created.files.emplace_back(file);
      }
      // Must come before the move below, which empties `created`.
      if (session != nullptr) session->adopt(created.files, created.open);
      outcome = std::move(created);
    }
  }
  return outcome;
}

std::vector<std::string> scriptNames(const tavlo_host::HostSession& session) {
  std::vector<std::string> names;
  for (const std::string& name : session.fileNames()) {
    // The size test drops a file named just ".py", and the slash test drops those in folders:
    // "a.py" is kept, "lib/a.py" is not.
    if (name.size() > 3 && name.ends_with(".py") && name.find('/') == std::string::npos) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void loadSettings(TVUViewHandle* view, tavlo_host::HostSession& session) {
  const auto bytes = session.fileBytes(kSettingsFile);
  // A missing file and an empty one are treated alike: the view gets null and a length of 0.
  if (bytes.has_value() && !bytes->empty()) {
    tvu_view_set_project_settings(view, bytes->data(), static_cast<std::uint32_t>(bytes->size()));
  } else {
    tvu_view_set_project_settings(view, nullptr, 0);
  }
  std::string scripts;
  // The separator goes before each name but the first, so two scripts give "a.py\nb.py" with no
  // newline at the end.
  for (const std::string& name : scriptNames(session)) scripts += (scripts.empty() ? "" : "\n") + name;
  tvu_view_set_project_scripts(view, scripts.c_str());
  tvu_view_set_project_name(view, session.title.c_str());
}

void syncSettings(TVUViewHandle* view, tavlo_host::HostSession* session, std::uint32_t& generation) {
  // Returning while a value is being edited leaves `generation` alone, so the change is picked up
  // by the first call after the edit ends.
  if (session == nullptr || tvu_view_pixel_busy(view)) return;
  const std::uint32_t now = tvu_view_document_generation(view);
  if (now == generation) return;
  generation = now;
  // The first call, with no buffer, only asks for the length; the second fills a string of that
  // size.
  const std::uint32_t length = tvu_view_project_settings(view, nullptr, 0);
  std::string text(length, '\0');
  if (length > 0 && tvu_view_project_settings(view, text.data(), length) != length) return;
  session->setFile(kSettingsFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  tvu::sound::Json parsed;
  // The file takes the text as it is, but the session rereads its settings only from text that
  // parses.
  if (tvu::sound::parseJson(text.data(), text.size(), parsed)) session->readSettings(parsed);
  session->reconcile(false);
}

}  // namespace tavlo_sheets
