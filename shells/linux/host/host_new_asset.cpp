/*
 * Opens the new-asset sheet on a session's game and later empties the sheet's queue of outcomes.
 * Each creation is copied out of the core and adopted by the session before the next action is
 * taken. Font bytes go to the core by the same handle.
 */
#include "shells/linux/host/host_new_asset.h"

#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
namespace {

enum : std::int32_t { kCreated = 1, kCancelled = 2 };

}  // namespace

void HostNewAsset::begin(TVUViewHandle* sheet, HostSession& session, const std::string& kind) {
  session.syncEdits();
  tvu_view_set_game(sheet, session.game());
  tvu_new_asset_begin(sheet, kind.c_str());
}

HostNewAsset::Result HostNewAsset::drain(TVUViewHandle* sheet, HostSession* session) {
  Result result;
  TVUNewAssetAction action{};
  while (tvu_new_asset_next_action(sheet, &action) != 0) {
    if (action.type == kCancelled) {
      // A later outcome replaces an earlier one whole, so no files of a previous creation remain
      // in the result.
      result = Result{Result::Kind::cancelled, {}, {}};
    } else if (action.type == kCreated) {
      // The action's text lasts only until the next action is taken.
      Result created{Result::Kind::created, action.text != nullptr ? action.text : "", {}};
      for (std::int32_t index = 0; index < action.count; ++index) {
        if (const char* file = tvu_new_asset_file(sheet, static_cast<std::uint32_t>(index))) {
          created.files.emplace_back(file);
        }
      }
      // Adopting comes before the move below, which empties `created`.
      if (session != nullptr) session->adopt(created.files, created.open);
      result = std::move(created);
    }
    action = TVUNewAssetAction{};
  }
  return result;
}

bool HostNewAsset::importFont(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data) {
  // When CoreBytes::with gives no answer, the font counts as not taken.
  return CoreBytes::with(data, [&](const std::uint8_t* bytes, std::uint32_t count) {
           return tvu_view_font_import(view, name.c_str(), bytes, count);
         }).value_or(false);
}

}  // namespace tavlo_host
