// The game family's picture, sound, time-travel, capture and render-effect calls:
// each checks its arguments and forwards to the session.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/project/game_handle.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"

using tvu::sessionOf;
using tvu::game::Session;

namespace {

constexpr uint32_t kEffectCount = 5;
// The words are laid out as one overall switch at 0, five effect switches at 1 to 5 and five
// amounts at 6 to 10, 11 in all. The assertion below stops the build if the interface's word count
// drifts from this.
constexpr uint32_t kEffectSwitchWord = 1;
constexpr uint32_t kEffectAmountWord = 1 + kEffectCount;
static_assert(kEffectAmountWord + kEffectCount == TVU_RENDER_EFFECT_WORDS);

// Copies the bits instead of converting the number, so 1.0f becomes 0x3F800000, and wordFloat()
// restores exactly the same value.
uint32_t floatWord(float value) {
  uint32_t word = 0;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

float wordFloat(uint32_t word) {
  float value = 0;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

void effectsToWords(const TvRenderFX& fx, uint32_t* words) {
  // Reads the effects as a run of five starting at bloom, so the order of the words follows the
  // order of those members in TvRenderFX. Reordering them would change what each word means to
  // callers.
  const TvRenderEffect* effects = &fx.bloom;
  words[0] = fx.enabled != 0 ? 1 : 0;
  for (uint32_t i = 0; i < kEffectCount; ++i) {
    words[kEffectSwitchWord + i] = effects[i].enabled != 0 ? 1 : 0;
    words[kEffectAmountWord + i] = floatWord(effects[i].intensity);
  }
}

// The reverse of effectsToWords(), but it also tidies what the caller sends: any nonzero switch
// becomes 1, and an amount of 1.7 becomes 1 and -0.2 becomes 0.
TvRenderFX wordsToEffects(const uint32_t* words) {
  TvRenderFX fx;
  TvRenderEffect* effects = &fx.bloom;
  fx.enabled = words[0] != 0 ? 1 : 0;
  for (uint32_t i = 0; i < kEffectCount; ++i) {
    effects[i].enabled = words[kEffectSwitchWord + i] != 0 ? 1 : 0;
    const float amount = wordFloat(words[kEffectAmountWord + i]);
    // A NaN amount counts as none.
    effects[i].intensity = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  }
  return fx;
}

// Null either when the handle has no view or when the view draws no game; the two view calls that
// use it treat both alike.
Session* drawnSession(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  return view != nullptr ? view->drawnGame() : nullptr;
}

}  // namespace

extern "C" {

const TVUGameFrame* tvu_game_frame(TVUGame* game) { return game ? sessionOf(game)->gameFrame() : nullptr; }

const TVUGameTexture* tvu_game_texture(TVUGame* game, uint32_t id) {
  return game ? sessionOf(game)->texture(id) : nullptr;
}

uint32_t tvu_game_audio_rate(void) { return tvu::game::kAudioRate; }

// Each frame is two floats, so 512 frames fill 1024 floats or 4096 bytes. Without a game the
// buffer is filled with silence, so the caller never plays stale memory. Widening frames to size_t
// before multiplying keeps a large count from wrapping at 32 bits.
void tvu_game_audio_pull(TVUGame* game, float* buffer, uint32_t frames) {
  if (!buffer) return;
  if (!game) {
    std::memset(buffer, 0, size_t{frames} * 2 * sizeof(float));
    return;
  }
  sessionOf(game)->audioPull(buffer, frames);
}

void tvu_game_set_muted(TVUGame* game, int muted) {
  if (game) sessionOf(game)->muted.exchange(muted != 0 ? 1 : 0);
}

void tvu_view_set_game(TVUViewHandle* handle, TVUGame* game) {
  // A null game is handed on as a null session, not ignored, so the view is told that it has no
  // game.
  if (tvu::View* view = tvu::viewOf(handle)) view->attachGame(game ? sessionOf(game) : nullptr);
}

const TVUGameFrame* tvu_view_game_frame(TVUViewHandle* handle) {
  Session* session = drawnSession(handle);
  return session != nullptr ? session->gameFrame() : nullptr;
}

const TVUGameTexture* tvu_view_game_texture(TVUViewHandle* handle, uint32_t id) {
  Session* session = drawnSession(handle);
  return session != nullptr ? session->texture(id) : nullptr;
}

void tvu_game_show_frame(TVUGame* game, int frame) {
  if (game) sessionOf(game)->showFrame(frame);
}

int tvu_game_shown_frame(TVUGame* game) {
  if (!game) return 0;
  const Session& session = *sessionOf(game);
  // A shownFrame of -1 means that no earlier frame is selected, and the answer is then the
  // session's current frame.
  return session.shownFrame != -1 ? session.shownFrame : static_cast<int>(session.frame);
}

// Either pointer may be null when there is no game; with a game both are handed to the session as
// they are.
void tvu_game_history(TVUGame* game, uint32_t* first, uint32_t* last) {
  if (game) {
    sessionOf(game)->history(first, last);
    return;
  }
  if (first) *first = 0;
  if (last) *last = 0;
}

const char* tvu_game_picked_value(TVUGame* game) { return game ? sessionOf(game)->pickedValue.c_str() : ""; }

int tvu_game_show_value_change(TVUGame* game, int direction) {
  return game && sessionOf(game)->showValueChange(direction) ? 1 : 0;
}

void tvu_game_pick(TVUGame* game, uint64_t entity) {
  if (game) sessionOf(game)->pick(entity);
}

uint64_t tvu_game_pick_at(TVUGame* game, float x, float y) {
  if (!game) return 0;
  const uint64_t picked = sessionOf(game)->pickAt(x, y);
  // The result goes to pick() whatever it is, so one call both finds and selects, and the caller
  // need not follow it with tvu_game_pick().
  sessionOf(game)->pick(picked);
  return picked;
}

uint64_t tvu_game_picked(TVUGame* game) { return game ? sessionOf(game)->pickedEntity : 0; }

int tvu_game_entity_count(TVUGame* game) { return game ? static_cast<int>(sessionOf(game)->entityCount()) : 0; }

int tvu_game_capture_wanted(TVUGame* game, uint32_t* scale) {
  if (!game) {
    // Clears the scale as well, so the caller does not read a leftover value beside the 0 result.
    if (scale) *scale = 0;
    return 0;
  }
  return static_cast<int>(sessionOf(game)->captureWanted(scale));
}

void tvu_game_capture_done(TVUGame* game, uint32_t id, const uint8_t* rgba, uint32_t width, uint32_t height,
                           uint32_t bytes_per_row) {
  if (game) sessionOf(game)->captureDone(id, rgba, width, height, bytes_per_row);
}

void tvu_game_take_screenshot(TVUGame* game) {
  if (game) sessionOf(game)->takeScreenshot();
}

// Before a screenshot exists this gives null and length 0, while the serial is still filled in
// from the session's count. A caller can compare serials to notice a new picture without comparing
// bytes. The pointer leads into the session's own PNG data, so copy it before another screenshot
// can replace it.
const uint8_t* tvu_game_screenshot(TVUGame* game, uint32_t* length, uint32_t* serial) {
  const Session* session = game ? sessionOf(game) : nullptr;
  const bool taken = session != nullptr && !session->screenshotPng.empty();
  if (length) *length = taken ? static_cast<uint32_t>(session->screenshotPng.size()) : 0;
  if (serial) *serial = session != nullptr ? session->screenshotCount : 0;
  return taken ? session->screenshotPng.data() : nullptr;
}

int tvu_game_set_cover(TVUGame* game, const uint8_t* png, uint32_t length) {
  return game && sessionOf(game)->setCover(png, length) ? 1 : 0;
}

int tvu_game_auto_cover_frame(TVUGame* game) {
  return game ? static_cast<int>(sessionOf(game)->autoCoverFrame) : 0;
}

// Without a game the words describe a default TvRenderFX, so the caller's array is always filled
// unless it is null. It must have room for TVU_RENDER_EFFECT_WORDS words.
void tvu_game_render_effects(TVUGame* game, uint32_t* words) {
  if (!words) return;
  effectsToWords(game ? sessionOf(game)->liveRenderFX() : TvRenderFX{}, words);
}

void tvu_game_set_render_effects(TVUGame* game, const uint32_t* words) {
  if (game && words) sessionOf(game)->setLiveRenderFX(wordsToEffects(words));
}

// Reads the project's stored effects, whereas tvu_game_render_effects() reads the live ones; the
// word layout is the same, so the result of either can go to either setter.
void tvu_game_project_render_effects(TVUGame* game, uint32_t* words) {
  if (!words) return;
  effectsToWords(game ? sessionOf(game)->projectRenderFX() : TvRenderFX{}, words);
}

void tvu_game_save_render_effects(TVUGame* game, const uint32_t* words) {
  // The words pass through the same clamping as for the live effects, so out-of-range amounts do
  // not reach the saved defaults.
  if (game && words) sessionOf(game)->saveRenderFXAsDefault(wordsToEffects(words));
}

}  // extern "C"
