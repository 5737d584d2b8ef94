/* The packs family: the library of asset packs and mechanic modules, its
 * catalogues, the downloads the host runs and the game's copies of linked
 * packs. Main thread only. Part of the C interface between the editor core
 * and its host (tvu.h gathers every family): plain C11 with fixed-width
 * types; also compiles as C++. */
#ifndef TVU_PACKS_H
#define TVU_PACKS_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_game.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a remote pack is downloaded from. The texts belong to the library and
 * stay valid until the next tvu_packs_remote call. */
typedef struct TVUPackRemote {
  const char* url;          /* the archive's address */
  const char* manifest_url; /* the manifest's address */
  const char* sha256;       /* 64 lowercase hex digits */
  const char* manifest_sha256;
  uint64_t size;
  uint64_t manifest_size;
} TVUPackRemote;

/* Download states and failure reasons. */
enum {
  TVU_PACK_NONE = 0,
  TVU_PACK_INSTALLED = 1,
  TVU_PACK_AVAILABLE = 2,
  TVU_PACK_DOWNLOADING = 3,
  TVU_PACK_FAILED = 4
};
enum {
  TVU_PACK_OFFLINE = 1,    /* no connection */
  TVU_PACK_NO_ANSWER = 2,  /* the server gave no usable answer */
  TVU_PACK_DAMAGED = 3,    /* a digest, the id or the archive was wrong */
  TVU_PACK_NOT_SAVED = 4,  /* the host could not store the files */
  TVU_PACK_NOT_REMOTE = 5  /* tvu_packs_install: the catalogue does not offer the pack */
};

/* A pack or mechanic from its manifest and, when present, its archive. */
bool tvu_packs_add(const char* manifest, uint32_t manifest_length, const uint8_t* archive, uint32_t archive_length);
void tvu_packs_clear(void);
uint32_t tvu_packs_count(void);
/* Null when the index is out of range; valid until the library changes. */
const char* tvu_packs_id(uint32_t index);
uint32_t tvu_mechanics_count(void);
const char* tvu_mechanics_id(uint32_t index);
/* Places and removes the game's copies of linked packs; files written plus removed. */
uint32_t tvu_packs_sync_game(TVUGame* game);

/* Catalogues: the entries applied, 0 when the text is invalid. */
uint32_t tvu_packs_catalogue(const char* text, uint32_t length);
uint32_t tvu_packs_catalogue_fetched(const char* text, uint32_t length);
/* The last valid fetched catalogue, null when none; its length through `length`. */
const char* tvu_packs_catalogue_good(uint32_t* length);
/* The host's packs base address (null: none), used as it is given. */
void tvu_packs_set_base(const char* base);
/* The base address with a final "/", or ""; valid until the next call. */
const char* tvu_packs_base(void);

uint8_t tvu_packs_state(const char* id);
/* The reason while the state is failed, else 0. */
uint8_t tvu_packs_failure(const char* id);
/* 1 with the record filled for a remote pack, else 0. */
int tvu_packs_remote(const char* id, TVUPackRemote* out);
void tvu_packs_download_progress(const char* id, uint64_t done, uint64_t total);
void tvu_packs_download_failed(const char* id, uint8_t reason);
/* 0 installed, TVU_PACK_DAMAGED refused, TVU_PACK_NOT_REMOTE. */
uint32_t tvu_packs_install(const char* id, const char* manifest, uint32_t manifest_length, const uint8_t* archive,
                           uint32_t archive_length);

#ifdef __cplusplus
}
#endif

#endif /* TVU_PACKS_H */
