/* The sound family: sound bank documents and the sound panes' calls.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_SOUND_H
#define TVU_SOUND_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The sound family: TVUSoundBank is one ".soundbank" document, created and freed
 * by the host. A null bank does nothing and answers 0 or false. Bytes a call
 * returns are copied only when the capacity holds them all; the result is the
 * full length either way. Main thread only. */
typedef struct TVUSoundBank TVUSoundBank;

TVUSoundBank* tvu_sound_bank_create(void);
void tvu_sound_bank_destroy(TVUSoundBank* bank);
/* Loads the file's bytes (null: an empty bank), forgetting undo; false when they are no bank. */
bool tvu_sound_bank_set_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length);
/* Reloads changed bytes keeping per-sound undo; false, and nothing changed, when they do not load. */
bool tvu_sound_bank_replace_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length);
/* The bank's file bytes: those last given until an edit, else newly saved; 0 when it cannot be written. */
uint32_t tvu_sound_bank_data(TVUSoundBank* bank, uint8_t* buffer, uint32_t capacity);
/* Moves on every change of content: the host saves when it differs from the value it saw. */
uint32_t tvu_sound_bank_generation(TVUSoundBank* bank);
uint32_t tvu_sound_bank_count(TVUSoundBank* bank);
/* A WAV (kept as it is) or Ogg Vorbis file (converted to 16-bit PCM) as a new sound. */
bool tvu_sound_bank_import(TVUSoundBank* bank, const char* name, const uint8_t* bytes, uint32_t length);
/* Why tvu_sound_bank_import would refuse the file, as a sentence naming it in the
 * interface language ("x.wav" can't be imported: the file is empty); null bytes
 * mean the file could not be read. The result is the sentence's byte length, 0
 * when the import would take the file; as much as fits in capacity - 1 bytes is
 * copied, with a NUL, when buffer is non-null and capacity is not 0. */
uint32_t tvu_sound_import_refusal(const char* name, const uint8_t* bytes, uint32_t length, char* buffer,
                                  uint32_t capacity);
void tvu_sound_set_microphone(int present);
/* Interleaved captured frames into the bank's take; false when it is not recording. */
bool tvu_sound_bank_record_feed(TVUSoundBank* bank, const float* samples, uint32_t frames, uint32_t channels,
                                uint32_t rate);
void tvu_sound_bank_record_failed(TVUSoundBank* bank, int denied);
bool tvu_sound_bank_recording(TVUSoundBank* bank);
/* A whole recorded buffer as a new sound, "recording" when the name is null or empty. */
bool tvu_sound_bank_add_recording(TVUSoundBank* bank, const char* name, const float* samples, uint32_t frames,
                                  uint32_t channels, uint32_t rate);
/* Hands an audio pane (view kind 22) a project file to show: its name (whose
 * extension says how to read it) and bytes; other views ignore it. */
void tvu_view_set_audio(TVUViewHandle* handle, const char* name, const uint8_t* bytes, uint32_t length);
/* Attaches a bank to a sound-effect or sound bank pane (view kinds 20 and 21);
 * null detaches. The bank is not owned and must outlive the attachment; other
 * views ignore the call. */
void tvu_view_set_sound_bank(TVUViewHandle* handle, TVUSoundBank* bank);

#ifdef __cplusplus
}
#endif

#endif /* TVU_SOUND_H */
