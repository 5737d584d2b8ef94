/* The game and autosave families called from C11 as a host calls them. Each
 * function answers 0 when every check holds, else the line of the first that
 * failed. */
#include <stdio.h>
#include <string.h>

#include "editor/capi/tvu.h"

/* Returns from the calling function with the line of the check. The do-while makes the macro a
   single statement, so it can stand as the body of an unbraced for loop, as it does further down. */
#define CHECK(condition) \
  do {                   \
    if (!(condition)) return __LINE__; \
  } while (0)

static const uint8_t* text(const char* s) { return (const uint8_t*)s; }

int tvuGameCallsInC(void) {
  /* Starts at a value no check expects, so a 0 found later must have been written by the call. */
  uint32_t length = 99;
  TVUGame* game = tvu_game_create();
  CHECK(game != NULL);
  tvu_game_set_file(game, "main.py", text("print(1)"), 8);
  tvu_game_set_file(game, "empty.txt", text(""), 0);
  tvu_game_set_file(game, "forest/tree.png", text("p"), 1);
  /* The pack's id and its alias differ on purpose, so the checks below can tell which of the two
     each query answers with. */
  const char* project = "{\"packs\":[{\"id\":\"forest\",\"alias\":\"woods\"}],\"tavlo\":{\"needs\":\"27.1\"}}";
  tvu_game_set_file(game, "settings.tavloproj", text(project), (uint32_t)strlen(project));
  CHECK(tvu_game_file_count(game) == 4);
  /* The first name is "empty.txt" although main.py was set first, so an index does not follow the
     order in which files were added. */
  CHECK(strcmp(tvu_game_file_name(game, 0), "empty.txt") == 0);
  CHECK(tvu_game_file_name(game, 4) == NULL && tvu_game_file_name(game, -1) == NULL);
  /* An empty file answers a pointer that is not null with length 0, while a missing one answers
     null with length 0. Only the pointer tells them apart. */
  CHECK(tvu_game_file(game, "empty.txt", &length) != NULL && length == 0);
  CHECK(tvu_game_file(game, "missing", &length) == NULL && length == 0);
  CHECK(tvu_game_file(game, "main.py", &length) != NULL && length == 8);

  const uint8_t* settings = tvu_game_settings_to_write(game, &length);
  CHECK(settings != NULL && length > 0 && length < 512);
  char stamped[512];
  /* The settings come as bytes with a length, so they are copied and terminated before strstr
     reads them. The check for less than 512 above leaves room for the terminator. */
  memcpy(stamped, settings, length);
  stamped[length] = '\0';
  CHECK(strstr(stamped, "\"needs\" : \"27.1\"") != NULL);
  CHECK(strcmp(tvu_game_newer_tavlo(game), "27.1") == 0);
  CHECK(tvu_game_missing_pack_count(game) == 1);
  /* The pack is missing even though the game holds forest/tree.png. The pack query answers the id,
     "forest", and the folder query the alias, "woods". */
  CHECK(strcmp(tvu_game_missing_pack(game, 0), "forest") == 0);
  CHECK(strcmp(tvu_game_missing_pack_folder(game, 0), "woods") == 0);
  CHECK(tvu_game_missing_pack(game, 1) == NULL && tvu_game_missing_pack_folder(game, 1) == NULL);

  uint32_t archiveLength = 0;
  const uint8_t* archive = tvu_game_archive(game, &archiveLength);
  CHECK(archive != NULL && archiveLength > 0);
  CHECK(tvu_game_package(game, &length) == NULL && length == 0);

  TVUGame* copy = tvu_game_create();
  /* The answer is the number of files added: 3, though the source game lists four. The file count
     below agrees with it. */
  CHECK(tvu_game_add_archive(copy, "", archive, archiveLength) == 3);
  /* Bytes that are not an archive add nothing and leave the files already there in place, so the
     count stays at 3. */
  CHECK(tvu_game_add_archive(copy, NULL, text("no zip"), 6) == 0);
  CHECK(tvu_game_file_count(copy) == 3);
  /* Null bytes remove the file, unlike the empty text with length 0 used above, which stores an
     empty one. */
  tvu_game_set_file(copy, "main.py", NULL, 0);
  CHECK(tvu_game_file_count(copy) == 2);
  tvu_game_destroy(copy);
  tvu_game_destroy(game);

  /* Null games answer nothing. */
  CHECK(tvu_game_add_archive(NULL, NULL, archive, 1) == 0);
  tvu_game_set_file(NULL, "a", text("a"), 1);
  CHECK(tvu_game_file_count(NULL) == 0 && tvu_game_file_name(NULL, 0) == NULL);
  CHECK(tvu_game_file(NULL, "a", &length) == NULL && length == 0);
  CHECK(tvu_game_archive(NULL, &length) == NULL && tvu_game_settings_to_write(NULL, &length) == NULL);
  CHECK(tvu_game_newer_tavlo(NULL) == NULL && tvu_game_missing_pack_count(NULL) == 0);
  tvu_game_destroy(NULL);
  return 0;
}

/* The run and input calls: a short run, its input, a pad the game read, the
 * game window's stop chord, and a null game answering 0 everywhere. */
int tvuGameRunCallsInC(void) {
  TVUGame* game = tvu_game_create();
  /* start() saves a value so that there is storage to write, and update() prints so that each
     frame does some work. */
  const char* script = "def start():\n  storage.save(\"k\", 1)\ndef update():\n  print(1)\n";
  tvu_game_set_file(game, "main.py", text(script), (uint32_t)strlen(script));
  CHECK(tvu_game_state(game) == 0);
  tvu_game_run(game);
  /* start() has run by now but no frame has: the number stays 0 until the first tick that is long
     enough. */
  CHECK(tvu_game_state(game) == 1 && tvu_game_frame_number(game) == 0);
  /* The first call has the value saved in start() to hand over and answers 1. With nothing saved
     since, the second answers 0. */
  CHECK(tvu_game_save_storage(game) == 1 && tvu_game_save_storage(game) == 0);
  TVUGamepad pad;
  /* Clearing the whole struct leaves every button and axis at rest, so button 3 is the only input
     the pad reports. */
  memset(&pad, 0, sizeof pad);
  pad.connected = 1;
  pad.buttons[3] = 1.0f;
  tvu_game_gamepad(game, 0, &pad);
  tvu_game_key(game, 1, 1);
  tvu_game_text(game, "a");
  tvu_game_mouse(game, 5.0f, 6.0f, 1, 1);
  tvu_game_wheel(game, 1.0f);
  tvu_game_touch(game, 4, 0, 1.0f, 2.0f);
  /* The first tick only gives the clock its starting point and runs no frame. The second comes
     0.04 seconds later and runs one. */
  CHECK(tvu_game_tick(game, 10.0) == 0 && tvu_game_tick(game, 10.04) == 1);
  CHECK(tvu_game_frame_number(game) == 1 && tvu_game_fps(game) == 0.0f);
  TVUGamepadSeen seen;
  CHECK(tvu_game_gamepad_seen(game, 0, &seen) == 1);
  /* The button went down before the only frame so far, so that frame sees it both held and newly
     pressed. */
  CHECK(seen.connected == 1 && seen.buttons[3].down == 1 && seen.buttons[3].pressed == 1);
  CHECK(tvu_game_gamepad_seen(game, 4, &seen) == 0 && tvu_game_gamepad_seen(game, 0, NULL) == 0);
  tvu_game_set_paused(game, 1);
  CHECK(tvu_game_state(game) == 2);
  /* A paused game moves exactly one frame per step, here from 1 to 2, without any tick. */
  tvu_game_step(game);
  CHECK(tvu_game_frame_number(game) == 2);
  tvu_game_set_paused(game, 0);
  tvu_game_reload(game);
  CHECK(tvu_game_flags(game) == 0);
  tvu_game_clear_console(game);
  tvu_game_set_windowed(game, 1);
  CHECK(tvu_game_windowed(game) == 1);
  TVUEvent event;
  /* Clears the fields not set below, so the event is nothing but Command and a full stop. */
  memset(&event, 0, sizeof event);
  event.kind = TVU_EVENT_KEY_DOWN;
  event.modifiers = TVU_MOD_COMMAND;
  event.key = TVU_KEY_CHARACTER;
  event.character = '.';
  /* The answer 1 means the window used the key, and the state falls to 0 because the chord stopped
     the game. */
  CHECK(tvu_game_window_input(game, &event, 0, 0, 320, 180) == 1 && tvu_game_state(game) == 0);
  CHECK(tvu_game_window_input(game, NULL, 0, 0, 320, 180) == 0);
  /* The pad was readable while the game ran. Once it is stopped, the same call answers 0. */
  CHECK(tvu_game_gamepad_seen(game, 0, &seen) == 0);
  tvu_game_set_touch_screen(game, 1);
  tvu_game_set_resources(game, NULL, NULL);
  tvu_game_set_keeps_side_files(game, 0);
  tvu_game_destroy(game);
  tvu_game_set_keeps_side_files(NULL, 1);

  tvu_game_run(NULL);
  tvu_game_stop(NULL);
  tvu_game_key(NULL, 1, 1);
  CHECK(tvu_game_state(NULL) == 0 && tvu_game_tick(NULL, 1.0) == 0 && tvu_game_flags(NULL) == 0);
  CHECK(tvu_game_save_storage(NULL) == 0 && tvu_game_frame_number(NULL) == 0 && tvu_game_fps(NULL) == 0.0f);
  CHECK(tvu_game_windowed(NULL) == 0 && tvu_game_window_input(NULL, &event, 0, 0, 1, 1) == 0);
  return 0;
}

int tvuAutosaveCallsInC(const char* folder) {
  TVUAutosave* timer = tvu_autosave_create();
  CHECK(timer != NULL);
  /* With nothing changed, the second argument alone decides between 0 and 1. After a change the
     same call with 1 answers 2. */
  CHECK(tvu_autosave_save_command(timer, 1) == 0);
  CHECK(tvu_autosave_save_command(timer, 0) == 1);
  tvu_autosave_changed(timer, 0.0);
  CHECK(tvu_autosave_pending(timer));
  CHECK(tvu_autosave_save_command(timer, 1) == 2);
  tvu_autosave_set_busy(timer, 1);
  /* While busy the timer is not due even at 1.0, and it asks to be woken half a second after the
     time passed in: 1.0 gives 1.5. Clearing busy makes it due at once, as the change dates from
     0.0. */
  CHECK(!tvu_autosave_due(timer, 1.0) && tvu_autosave_wake_time(timer, 1.0) == 1.5);
  tvu_autosave_set_busy(timer, 0);
  CHECK(tvu_autosave_due(timer, 1.0));
  /* The number from begin names this write, and the host gives it back when reporting how the
     write ended. */
  uint32_t generation = tvu_autosave_begin(timer);
  tvu_autosave_failed(timer, generation, 2.0);
  /* A failure at 2.0 holds the next attempt back for five seconds: 6.9 is too early, 7.0 is due.
     The change stays pending meanwhile. */
  CHECK(!tvu_autosave_due(timer, 6.9) && tvu_autosave_due(timer, 7.0));
  generation = tvu_autosave_begin(timer);
  /* Only a reported success clears the pending change, here for the write begun just above. */
  tvu_autosave_written(timer, generation);
  CHECK(!tvu_autosave_pending(timer));
  tvu_autosave_destroy(timer);

  /* A null timer answers 1 even with the argument 1, where a real timer without changes answered
     0. */
  CHECK(tvu_autosave_save_command(NULL, 1) == 1);
  CHECK(!tvu_autosave_due(NULL, 9.0) && !tvu_autosave_pending(NULL) && tvu_autosave_begin(NULL) == 0);
  CHECK(tvu_autosave_wake_time(NULL, 1.0) == 0.0);
  tvu_autosave_changed(NULL, 1.0);
  tvu_autosave_set_busy(NULL, 1);
  tvu_autosave_written(NULL, 1);
  tvu_autosave_failed(NULL, 1, 1.0);
  tvu_autosave_destroy(NULL);

  char path[4096];
  snprintf(path, sizeof path, "%s/written.txt", folder);
  CHECK(tvu_write_file_atomic(path, text("hello"), 5));
  FILE* file = fopen(path, "rb");
  CHECK(file != NULL);
  /* Three bytes larger than the text, so a file that came out too long would show up in the count
     fread answers. */
  char back[8] = {0};
  const size_t got = fread(back, 1, sizeof back, file);
  fclose(file);
  CHECK(got == 5 && memcmp(back, "hello", 5) == 0);
  CHECK(!tvu_write_file_atomic(NULL, text("x"), 1));
  return 0;
}

/* Reads the bits of a word as a float. A cast would convert the number instead, and reading
   through a float pointer would break the aliasing rules. */
static float wordAsFloat(uint32_t word) {
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

/* The inverse of wordAsFloat, used to put effect strengths into an array of words. */
static uint32_t floatAsWord(float value) {
  uint32_t word;
  memcpy(&word, &value, sizeof word);
  return word;
}

int tvuGamePictureCallsInC(void) {
  /* A null game: zeros, the default effects, nothing wanted. */
  float samples[1024];
  /* Filled with a value that is not silence, so the zeros below must come from the call. 512
     frames take 1024 samples, two for each frame. */
  for (int i = 0; i < 1024; ++i) samples[i] = 7.0f;
  tvu_game_audio_pull(NULL, samples, 512);
  for (int i = 0; i < 1024; ++i) CHECK(samples[i] == 0.0f);
  tvu_game_audio_pull(NULL, NULL, 512);
  CHECK(tvu_game_audio_rate() == 44100);
  uint32_t words[TVU_RENDER_EFFECT_WORDS];
  tvu_game_render_effects(NULL, words);
  CHECK(words[0] == 1);
  /* Words 1 to 5 switch the effects, and words 6 to 10 hold their strengths as float bits, so
     effect i has its strength at 5 + i. The defaults are all off at 0.5. */
  for (int i = 1; i <= 5; ++i) CHECK(words[i] == 0 && wordAsFloat(words[5 + i]) == 0.5f);
  uint32_t first = 9, last = 9, scale = 9;
  tvu_game_history(NULL, &first, &last);
  CHECK(first == 0 && last == 0);
  CHECK(tvu_game_capture_wanted(NULL, &scale) == 0 && scale == 0);
  CHECK(tvu_game_frame(NULL) == NULL && tvu_game_pick_at(NULL, 1, 1) == 0);
  CHECK(tvu_view_game_frame(NULL) == NULL && tvu_view_game_texture(NULL, 0) == NULL);

  TVUGame* game = tvu_game_create();
  const char* script = "def update():\n  pass\n";
  tvu_game_set_file(game, "main.py", text(script), (uint32_t)strlen(script));
  CHECK(tvu_game_frame(game) == NULL);
  tvu_game_take_screenshot(game); /* no engine: nothing is asked */
  CHECK(tvu_game_capture_wanted(game, &scale) == 0);
  tvu_game_run(game);
  CHECK(tvu_game_auto_cover_frame(game) == 90);
  tvu_game_step(game); /* a running game does not step */
  tvu_game_set_paused(game, 1);
  /* The step asked for while the game was running did nothing, so these four give frames 0 to 4
     and not 0 to 5. */
  for (int i = 0; i < 4; ++i) tvu_game_step(game);
  tvu_game_history(game, &first, &last);
  CHECK(first == 0 && last == 4);
  const TVUGameFrame* picture = tvu_game_frame(game);
  CHECK(picture != NULL && picture->frame == 4 && picture->width == 320);
  CHECK(tvu_game_texture(game, 0) != NULL && tvu_game_texture(game, 77) == NULL);
  /* Going back to frame 2 sets bit 2 in the flags and makes tvu_game_frame answer that older
     picture. Passing -1 returns to the newest frame, 4. */
  tvu_game_show_frame(game, 2);
  CHECK(tvu_game_shown_frame(game) == 2 && (tvu_game_flags(game) & 2) == 2);
  CHECK(tvu_game_frame(game)->frame == 2);
  tvu_game_show_frame(game, -1);
  CHECK(tvu_game_shown_frame(game) == 4);
  CHECK(tvu_game_pick_at(game, 3, 3) == 0 && tvu_game_picked(game) == 0);
  /* A pick is stored as given: 5 is answered back although the script made no entities. Its value
     is then the empty text. */
  tvu_game_pick(game, 5);
  CHECK(tvu_game_picked(game) == 5 && tvu_game_entity_count(game) == 0);
  CHECK(strcmp(tvu_game_picked_value(game), "") == 0 && tvu_game_show_value_change(game, 1) == 0);

  /* Effects tried live are clamped and do not reach the project's settings. */
  words[0] = 1;
  words[1] = 1;
  /* 1.5 and -2.0 lie on either side of the range 0 to 1, so they come back as 1.0 and 0.0. The
     other words keep the defaults read from the null game above. */
  words[6] = floatAsWord(1.5f);
  words[7] = floatAsWord(-2.0f);
  tvu_game_set_render_effects(game, words);
  uint32_t live[TVU_RENDER_EFFECT_WORDS];
  tvu_game_render_effects(game, live);
  CHECK(live[1] == 1 && wordAsFloat(live[6]) == 1.0f && wordAsFloat(live[7]) == 0.0f);
  uint32_t saved[TVU_RENDER_EFFECT_WORDS];
  tvu_game_project_render_effects(game, saved);
  CHECK(saved[1] == 0 && wordAsFloat(saved[6]) == 0.5f);
  /* Saving is what reaches the project. The strength is clamped on this path too, so 1.5 is stored
     as 1.0. */
  tvu_game_save_render_effects(game, words);
  tvu_game_project_render_effects(game, saved);
  CHECK(saved[1] == 1 && wordAsFloat(saved[6]) == 1.0f);

  uint32_t length = 9, serial = 9;
  /* No picture has been taken, so the call answers null and also overwrites both 9s with 0. */
  CHECK(tvu_game_screenshot(game, &length, &serial) == NULL && length == 0 && serial == 0);
  tvu_game_set_muted(game, 1);
  tvu_game_audio_pull(game, samples, 512);
  for (int i = 0; i < 1024; ++i) CHECK(samples[i] == 0.0f);
  tvu_game_destroy(game);
  return 0;
}
