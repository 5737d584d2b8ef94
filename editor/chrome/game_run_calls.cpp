// The game family's run and input calls: each checks its arguments and forwards
// to the session's preview run, console or input state.
#include "editor/project/game_handle.h"

using tvu::sessionOf;

extern "C" {

void tvu_game_set_keeps_side_files(TVUGame* game, int keeps) {
  if (game) sessionOf(game)->keepsSideFiles = keeps != 0 ? 1 : 0;
}

// The function and its context are stored as a pair and not copied further, so whatever the
// context points to must stay valid for as long as this reader is set.
void tvu_game_set_resources(TVUGame* game, TVUResourceFunction function, void* context) {
  if (!game) return;
  sessionOf(game)->resourceReader = function;
  sessionOf(game)->resourceContext = context;
}

void tvu_game_run(TVUGame* game) {
  // The C interface runs at the session's own clock.
  if (game) sessionOf(game)->run(-1);
}

void tvu_game_stop(TVUGame* game) {
  if (game) sessionOf(game)->stop();
}

void tvu_game_step(TVUGame* game) {
  if (game) sessionOf(game)->step();
}

void tvu_game_reload(TVUGame* game) {
  if (game) sessionOf(game)->reload();
}

void tvu_game_set_paused(TVUGame* game, int paused) {
  if (game) sessionOf(game)->setPaused(paused != 0);
}

// A null game answers 0, which a caller cannot tell apart from a session whose state has the value
// 0.
int tvu_game_state(TVUGame* game) { return game ? static_cast<int>(sessionOf(game)->state) : 0; }

int tvu_game_flags(TVUGame* game) { return game ? static_cast<int>(sessionOf(game)->flags()) : 0; }

int tvu_game_tick(TVUGame* game, double now) {
  return game ? static_cast<int>(sessionOf(game)->tick(now)) : 0;
}

float tvu_game_fps(TVUGame* game) {
  // The rate is reported only in the running state, so a paused or stopped game shows 0 and not
  // its last measured value.
  if (!game || sessionOf(game)->state != tvu::game::kRunning) return 0;
  return sessionOf(game)->fps;
}

int tvu_game_save_storage(TVUGame* game) {
  if (!game) return 0;
  tvu::game::Session& session = *sessionOf(game);
  // The session's save counter reveals whether the flush wrote anything: if it goes from 4 to 5
  // the answer is 1, and if it stays at 4 the answer is 0. The count has to be read before the
  // flush, or the two would always match.
  const uint32_t before = session.storageSaves;
  session.flushStorage();
  return session.storageSaves != before ? 1 : 0;
}

void tvu_game_clear_console(TVUGame* game) {
  if (game) sessionOf(game)->clearConsole();
}

int tvu_game_frame_number(TVUGame* game) { return game ? static_cast<int>(sessionOf(game)->frame) : 0; }

void tvu_game_key(TVUGame* game, uint32_t key, int down) {
  // Any nonzero value of down counts as pressed, so the session sees a plain true or false.
  if (game) sessionOf(game)->key(key, down != 0);
}

void tvu_game_text(TVUGame* game, const char* text) {
  if (game) sessionOf(game)->text(text);
}

void tvu_game_mouse(TVUGame* game, float x, float y, uint32_t buttons, int inside) {
  if (game) sessionOf(game)->mouse(x, y, buttons, inside != 0);
}

void tvu_game_wheel(TVUGame* game, float dy) {
  if (game) sessionOf(game)->wheel(dy);
}

void tvu_game_touch(TVUGame* game, uint32_t id, uint32_t phase, float x, float y) {
  if (game) sessionOf(game)->touch(id, phase, x, y);
}

void tvu_game_set_touch_screen(TVUGame* game, int on) {
  if (game) sessionOf(game)->touchScreen = on != 0 ? 1 : 0;
}

void tvu_game_gamepad(TVUGame* game, uint32_t index, const TVUGamepad* state) {
  // The state pointer is passed on unchecked, null included, so its handling is up to the session.
  if (game) sessionOf(game)->gamepad(index, state);
}

// On the early returns out is left untouched, so the caller should read it only after an answer of
// 1. A paused game still counts, unlike in tvu_game_fps().
int tvu_game_gamepad_seen(TVUGame* game, uint32_t index, TVUGamepadSeen* out) {
  if (!game) return 0;
  const tvu::game::Session& session = *sessionOf(game);
  // What a game read is only there while one runs.
  if (session.state != tvu::game::kRunning && session.state != tvu::game::kPaused) return 0;
  return session.gamepadSeen(index, out) ? 1 : 0;
}

void tvu_game_set_windowed(TVUGame* game, int on) {
  if (game) sessionOf(game)->setWindowed(on != 0);
}

int tvu_game_windowed(TVUGame* game) { return game ? sessionOf(game)->windowed : 0; }

// The event is checked here because it is dereferenced for the session. The result is 1 when
// windowInput() reports true, and 0 also stands for a missing game or event.
int tvu_game_window_input(TVUGame* game, const TVUEvent* event, float x, float y, float width, float height) {
  if (!game || !event) return 0;
  return sessionOf(game)->windowInput(*event, x, y, width, height) ? 1 : 0;
}

}  // extern "C"
