/* The game family: the game session of one project, its picture, sound, time travel and captures.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_GAME_H
#define TVU_GAME_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The game family: TVUGame is the core's game session of one project. Texts and
 * bytes it hands out stay the session's, valid until the next call that changes
 * them on the same game. A null game does nothing and answers 0 or null. */
typedef struct TVUGame TVUGame;

TVUGame* tvu_game_create(void);
void tvu_game_destroy(TVUGame* game);
/* The files of a ZIP into the file map, names prefixed (null: none); the number added.
 * A project archive (no prefix) that holds a name twice adds nothing. */
int tvu_game_add_archive(TVUGame* game, const char* prefix, const uint8_t* bytes, uint32_t length);
/* The entries the last project archive added without a prefix left out, with why
 * in words: the names that would lead outside the project first, then in archive
 * order the entries too large or damaged to read and those past what a project may hold. */
int tvu_game_left_entry_count(TVUGame* game);
const char* tvu_game_left_entry(TVUGame* game, int index);
const char* tvu_game_left_entry_reason(TVUGame* game, int index);
/* Adds, replaces or (null bytes) removes a file. */
void tvu_game_set_file(TVUGame* game, const char* name, const uint8_t* bytes, uint32_t length);
int tvu_game_file_count(TVUGame* game);
/* The n-th file name in byte order; null out of range. */
const char* tvu_game_file_name(TVUGame* game, int index);
/* An empty file gives a non-null pointer and length 0; a missing one null and 0. */
const uint8_t* tvu_game_file(TVUGame* game, const char* name, uint32_t* length);
/* 1 when the game holds the file and the project archive carries it (every
 * top-level name, the ".origin/" side copies, names in folders that were read
 * from an archive); 0 for a missing file and for those the game derives (a
 * sound bank's sounds, a linked pack's files). */
int tvu_game_file_archived(TVUGame* game, const char* name);
/* The project archive; null (length 0) when it cannot be written. */
const uint8_t* tvu_game_archive(TVUGame* game, uint32_t* length);
/* The project archive as the files are now, to be written later and on any
 * thread (one at a time), while the game goes on changing: entries the game
 * kept packed are shared, the others copied to be packed by the write. The
 * caller owns it; null without a game. */
typedef struct TVUArchiveSnapshot TVUArchiveSnapshot;
TVUArchiveSnapshot* tvu_game_archive_snapshot(TVUGame* game);
/* Hands the archive to `sink` piece by piece, in order; a piece is valid during
 * its call only, and a sink that answers 0 stops the write. 1 when the whole
 * archive went to the sink, 0 when it could not be made or was stopped. */
int tvu_archive_snapshot_write(TVUArchiveSnapshot* snapshot,
                               int (*sink)(void* context, const uint8_t* bytes, uint32_t length), void* context);
/* The game keeps what a write of the snapshot packed, for the files unchanged
 * since the snapshot was taken; on the game's thread, once the write is over. */
void tvu_game_keep_packed(TVUGame* game, const TVUArchiveSnapshot* snapshot);
void tvu_archive_snapshot_destroy(TVUArchiveSnapshot* snapshot);
/* The game package is the exporter's: always null. */
const uint8_t* tvu_game_package(TVUGame* game, uint32_t* length);
/* The settings with their version stamp; null without "settings.tavloproj". */
const uint8_t* tvu_game_settings_to_write(TVUGame* game, uint32_t* length);
/* The version the project needs when this editor is too old for it, else null. */
const char* tvu_game_newer_tavlo(TVUGame* game);
int tvu_game_missing_pack_count(TVUGame* game);
const char* tvu_game_missing_pack(TVUGame* game, int index);
const char* tvu_game_missing_pack_folder(TVUGame* game, int index);

/* The game picture handed to the renderer. A vertex is 32 bytes: position in the
 * space that view and projection map to the screen, texture coordinates, and
 * colour with alpha, each 0 to 1. */
typedef struct TVUGameVertex {
  float x, y, u, v, r, g, b, a;
} TVUGameVertex;

/* Four vertices in the engine's order, 128 bytes. */
typedef struct TVUGameQuad {
  TVUGameVertex v[4];
} TVUGameQuad;

/* One run of quads drawn with one texture, 12 bytes. */
typedef struct TVUGameBatch {
  uint32_t texture;
  uint32_t quad_start;
  uint32_t quad_count;
} TVUGameBatch;

/* One picture, 216 bytes. A renderer may skip drawing work while handle and
 * generation are both unchanged; pictures of past frames take generations from
 * 2147483648 up so they never meet a live one. */
typedef struct TVUGameFrame {
  uint32_t handle;
  uint32_t generation;
  uint32_t width; /* scene size in game pixels */
  uint32_t height;
  uint32_t frame; /* the frame number shown */
  uint32_t batch_count;
  const TVUGameBatch* batches;
  uint32_t quad_count;
  uint32_t _pad0;
  const TVUGameQuad* quads;
  float view[16];
  float projection[16];
  float bloom; /* post-effect amounts; 0 is off */
  float scanlines;
  float curvature;
  float vignette;
  float aberration;
  float flash[4]; /* full-screen flash colour; alpha 0 is none */
  uint32_t _pad1;
} TVUGameFrame;

/* One game texture, 24 bytes: width x height RGBA pixels, rows top to bottom.
 * Pixels never change under the same (id, generation). */
typedef struct TVUGameTexture {
  uint32_t id;
  uint32_t generation;
  uint32_t width;
  uint32_t height;
  const uint8_t* rgba;
} TVUGameTexture;

/* One game controller as the host reads it, 88 bytes; buttons in the engine's
 * order (a, b, x, y, back, guide, start, left stick, right stick, lb, rb, lt, rt,
 * up, down, left, right), each 0 to 1, held from 0.5 on. */
typedef struct TVUGamepad {
  int32_t connected; /* non-zero when a controller is attached */
  float left_x;
  float left_y;
  float right_x;
  float right_y;
  float buttons[17];
} TVUGamepad;

/* One button as the running game read it in the last tick, 12 bytes. */
typedef struct TVUGameButtonSeen {
  uint8_t down;
  uint8_t pressed;  /* went down this tick */
  uint8_t released; /* went up this tick */
  uint8_t reserved; /* 0 */
  float value;
  int32_t held; /* ticks held since the press */
} TVUGameButtonSeen;

/* What the running game read from one controller in the last tick, 224 bytes. */
typedef struct TVUGamepadSeen {
  int32_t connected;
  float left_x;
  float left_y;
  float right_x;
  float right_y;
  TVUGameButtonSeen buttons[17];
} TVUGamepadSeen;

/* The host's built-in resources (instruments, runtimes): the full size of the
 * named resource, 0 when there is none; the bytes are copied only when the
 * buffer is not null and holds them all. */
typedef uint32_t (*TVUResourceFunction)(void* context, const char* name, uint8_t* buffer, uint32_t capacity);

void tvu_game_set_resources(TVUGame* game, TVUResourceFunction function, void* context);
/* 0 when the project lives in a folder, which keeps none of its side files (".credits.json"); 1 (the default) otherwise. */
void tvu_game_set_keeps_side_files(TVUGame* game, int keeps);
/* Starts a new run of the project's scripts; a compile error fails it at once. */
void tvu_game_run(TVUGame* game);
void tvu_game_stop(TVUGame* game);
void tvu_game_step(TVUGame* game);
void tvu_game_reload(TVUGame* game);
void tvu_game_set_paused(TVUGame* game, int paused);
/* 0 stopped, 1 running, 2 paused, 3 failed. */
int tvu_game_state(TVUGame* game);
/* Bit 0: the scripts changed since the run began; bit 1: a recorded frame is shown. */
int tvu_game_flags(TVUGame* game);
/* Steps the running game up to `now` (seconds); the number of steps taken. */
int tvu_game_tick(TVUGame* game, double now);
float tvu_game_fps(TVUGame* game);
/* 1 when the game's storage was written into "storage.json". */
int tvu_game_save_storage(TVUGame* game);
void tvu_game_clear_console(TVUGame* game);
int tvu_game_frame_number(TVUGame* game);
void tvu_game_key(TVUGame* game, uint32_t key, int down);
void tvu_game_text(TVUGame* game, const char* text);
/* Scene pixels; buttons: bit 0 left, 1 right, 2 middle. */
void tvu_game_mouse(TVUGame* game, float x, float y, uint32_t buttons, int inside);
void tvu_game_wheel(TVUGame* game, float dy);
/* phase: 0 began, 1 moved, 2 ended. */
void tvu_game_touch(TVUGame* game, uint32_t id, uint32_t phase, float x, float y);
void tvu_game_set_touch_screen(TVUGame* game, int on);
/* index 0 to 3; a null record or one not connected clears the controller. */
void tvu_game_gamepad(TVUGame* game, uint32_t index, const TVUGamepad* state);
/* 0 unless a game runs, the index is below 4 and the record is not null. */
int tvu_game_gamepad_seen(TVUGame* game, uint32_t index, TVUGamepadSeen* out);
void tvu_game_set_windowed(TVUGame* game, int on);
int tvu_game_windowed(TVUGame* game);
/* An event of the separate game window, with the rectangle the picture is drawn
 * in; whether the game took it. */
int tvu_game_window_input(TVUGame* game, const TVUEvent* event, float x, float y, float width, float height);

/* The game picture and sound. The picture and texture records stay the game's,
 * valid until the next call that rebuilds them; null without a running engine
 * (the game was never run) or for an unknown texture id. */
const TVUGameFrame* tvu_game_frame(TVUGame* game);
const TVUGameTexture* tvu_game_texture(TVUGame* game, uint32_t id);
/* Stereo frames a second of the pulled sound: 44100. */
uint32_t tvu_game_audio_rate(void);
/* Audio thread: fills 2 x frames interleaved floats (zeros for a null game); a
 * null buffer does nothing. Takes no lock. */
void tvu_game_audio_pull(TVUGame* game, float* buffer, uint32_t frames);
void tvu_game_set_muted(TVUGame* game, int muted);
/* The picture a view draws: its game's when it shows one, else null. */
void tvu_view_set_game(TVUViewHandle* handle, TVUGame* game);
const TVUGameFrame* tvu_view_game_frame(TVUViewHandle* handle);
const TVUGameTexture* tvu_view_game_texture(TVUViewHandle* handle, uint32_t id);

/* Time travel and picking: the recorded frames of the last run. */
/* Shows a recorded frame (pausing a running game); -1 or the live frame shows live. */
void tvu_game_show_frame(TVUGame* game, int frame);
/* The frame shown, or the live frame when live. */
int tvu_game_shown_frame(TVUGame* game);
/* The kept frame range; both 0 when nothing is recorded. */
void tvu_game_history(TVUGame* game, uint32_t* first, uint32_t* last);
const char* tvu_game_picked_value(TVUGame* game);
/* Shows the picked value's previous (direction < 0) or next change; 0 when there is none. */
int tvu_game_show_value_change(TVUGame* game, int direction);
/* Entities are 64-bit handles: index low, generation high; 0 is none. */
void tvu_game_pick(TVUGame* game, uint64_t entity);
/* Picks and answers the entity at a scene point of the shown frame, or 0. */
uint64_t tvu_game_pick_at(TVUGame* game, float x, float y);
uint64_t tvu_game_picked(TVUGame* game);
/* Live entities of the shown frame. */
int tvu_game_entity_count(TVUGame* game);

/* Captures: the host renders the wanted capture of the current picture at the
 * scene size times the scale and answers with its rows of RGBA bytes. */
/* The wanted capture's id, 0 when none; its scale into `scale` (0 when none). */
int tvu_game_capture_wanted(TVUGame* game, uint32_t* scale);
/* Rows at least 4 x width bytes apart; an answer to an id no longer wanted is dropped. */
void tvu_game_capture_done(TVUGame* game, uint32_t id, const uint8_t* rgba, uint32_t width, uint32_t height,
                           uint32_t bytes_per_row);
void tvu_game_take_screenshot(TVUGame* game);
/* The last screenshot's PNG bytes (null when none) and its serial number. */
const uint8_t* tvu_game_screenshot(TVUGame* game, uint32_t* length, uint32_t* serial);
/* "cover.png" from PNG bytes, fitted into 512 x 512; 1 when it was written. */
int tvu_game_set_cover(TVUGame* game, const uint8_t* png, uint32_t length);
/* The frame at which the cover is captured automatically; 0 for none. */
int tvu_game_auto_cover_frame(TVUGame* game);

/* Render effects as 11 words: word 0 the switch (non-zero on), words 1 to 5 the
 * switches of bloom, scanlines, curvature, vignette and aberration, words 6 to 10
 * their amounts as 32-bit floats from 0 to 1. */
#define TVU_RENDER_EFFECT_WORDS 11
/* The effects in use now; for a null game 1, five 0s and five 0.5s. */
void tvu_game_render_effects(TVUGame* game, uint32_t* words);
/* Tries effects live: switches on when not 0, amounts clamped to 0 to 1. */
void tvu_game_set_render_effects(TVUGame* game, const uint32_t* words);
/* The project's saved effects. */
void tvu_game_project_render_effects(TVUGame* game, uint32_t* words);
/* Saves the effects as the project's default in "settings.tavloproj". */
void tvu_game_save_render_effects(TVUGame* game, const uint32_t* words);
/* Makes a game just made from a template's archive into a new project: the new
 * settings from the home screen's request (null: none), the new id and the
 * creation time (ISO 8601 UTC, whole seconds); with an origin JSON object (null
 * or empty: none), its record and the side copies of the template's scripts;
 * then the starter art, undone in one step. 1 on success; 0 for a null game, an
 * origin that is not an object with a known "kind", or an art request that
 * cannot be made, changing nothing. */
int tvu_game_start_project(TVUGame* game, const char* request, const char* project_id, const char* at,
                           const char* origin);

#ifdef __cplusplus
}
#endif

#endif /* TVU_GAME_H */
