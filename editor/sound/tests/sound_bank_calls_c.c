/* The sound family called from C11 as a host calls it: a bank of a file, the
 * edit sync, an outside change, an import and the recording calls. Each
 * function answers 0 when every check holds, else the line of the first that
 * failed. */
#include <stdlib.h>
#include <string.h>

#include "editor/capi/tvu.h"

#define CHECK(condition) \
  do {                   \
    if (!(condition)) return __LINE__; \
  } while (0)

/* The host's edit sync: length first, then the bytes into a buffer of that size. */
static uint8_t* syncBytes(TVUSoundBank* bank, uint32_t* length) {
  *length = tvu_sound_bank_data(bank, NULL, 0);
  uint8_t* bytes = (uint8_t*)malloc(*length ? *length : 1);
  if (bytes != NULL && tvu_sound_bank_data(bank, bytes, *length) != *length) {
    free(bytes);
    return NULL;
  }
  return bytes;
}

int tvuSoundBankCallsInC(const uint8_t* wav, uint32_t wavLength, const uint8_t* bank2, uint32_t bank2Length) {
  CHECK(tvu_sound_bank_generation(NULL) == 0 && tvu_sound_bank_count(NULL) == 0);
  CHECK(!tvu_sound_bank_set_data(NULL, "a.soundbank", bank2, bank2Length));
  tvu_sound_bank_destroy(NULL);

  TVUSoundBank* bank = tvu_sound_bank_create();
  CHECK(bank != NULL);
  CHECK(tvu_sound_bank_set_data(bank, "sfx/player.soundbank", bank2, bank2Length));
  CHECK(tvu_sound_bank_count(bank) == 2);
  uint32_t seen = tvu_sound_bank_generation(bank);

  uint8_t* small = (uint8_t*)malloc(bank2Length);
  CHECK(small != NULL);
  memset(small, 0xAB, bank2Length);
  CHECK(tvu_sound_bank_data(bank, small, bank2Length - 1) == bank2Length);
  CHECK(small[0] == 0xAB && small[bank2Length - 2] == 0xAB);
  CHECK(tvu_sound_bank_data(bank, small, bank2Length) == bank2Length);
  CHECK(memcmp(small, bank2, bank2Length) == 0);
  free(small);

  CHECK(tvu_sound_bank_import(bank, "sfx/Hit.WAV", wav, wavLength));
  CHECK(tvu_sound_bank_generation(bank) != seen);
  seen = tvu_sound_bank_generation(bank);
  uint32_t length = 0;
  uint8_t* saved = syncBytes(bank, &length);
  CHECK(saved != NULL && length != bank2Length);

  /* The same bytes coming back from outside change nothing and are not written again. */
  CHECK(tvu_sound_bank_replace_data(bank, "sfx/player.soundbank", saved, length));
  CHECK(tvu_sound_bank_generation(bank) == seen);
  const uint8_t junk[] = {1, 2, 3, 4};
  CHECK(!tvu_sound_bank_replace_data(bank, "sfx/player.soundbank", junk, sizeof junk));
  CHECK(tvu_sound_bank_count(bank) == 3 && tvu_sound_bank_generation(bank) == seen);
  uint32_t again = 0;
  uint8_t* same = syncBytes(bank, &again);
  CHECK(same != NULL && again == length && memcmp(same, saved, length) == 0);
  free(same);
  free(saved);

  /* Bytes that are no bank come back as they were until the next edit. */
  CHECK(!tvu_sound_bank_set_data(bank, "sfx/player.soundbank", junk, sizeof junk));
  CHECK(tvu_sound_bank_count(bank) == 0);
  uint8_t back[sizeof junk];
  CHECK(tvu_sound_bank_data(bank, back, sizeof back) == sizeof junk && memcmp(back, junk, sizeof junk) == 0);
  CHECK(!tvu_sound_bank_import(bank, "x.wav", junk, sizeof junk));
  CHECK(!tvu_sound_bank_import(bank, "x.wav", NULL, 4));

  float frames[64];
  for (int i = 0; i < 64; ++i) frames[i] = (float)(i % 8) / 8.0f;
  CHECK(tvu_sound_bank_add_recording(bank, NULL, frames, 32, 2, 22050));
  CHECK(tvu_sound_bank_add_recording(bank, "", frames, 64, 1, 44100));
  CHECK(!tvu_sound_bank_add_recording(bank, "x", frames, 0, 1, 44100));
  CHECK(tvu_sound_bank_count(bank) == 2);
  CHECK(tvu_sound_bank_data(bank, NULL, 0) > sizeof junk);
  CHECK(!tvu_sound_bank_recording(bank));
  CHECK(!tvu_sound_bank_record_feed(bank, frames, 64, 1, 44100));
  tvu_sound_bank_record_failed(bank, 1);
  tvu_sound_set_microphone(1);
  tvu_sound_bank_destroy(bank);
  return 0;
}
