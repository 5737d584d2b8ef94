/* Starter art.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_ART_H
#define TVU_ART_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starter art: an art list (JSON text) drawn in a style from a seed. TVUArt owns
 * every text, pixel and byte it hands out until tvu_art_free. A null handle
 * answers 0 or null. */
typedef struct TVUArt TVUArt;

typedef struct TVUArtImage {
  const char* role;
  const char* file;
  int32_t width;
  int32_t height;
  const uint32_t* pixels; /* width × height words 0xRRGGBBAA, rows from the top */
} TVUArtImage;

/* Null when the list is null, does not read or cannot be drawn in the style.
 * A null palette means "tavlo16". */
TVUArt* tvu_art_generate(const char* art_list, uint32_t style, const char* palette, uint32_t seed);
uint32_t tvu_art_count(TVUArt* art);
/* 1 with out filled; 0 for a null out or an index out of range. */
int tvu_art_image(TVUArt* art, uint32_t index, TVUArtImage* out);
/* The image's PNG file bytes, made once; null (length 0) for a bad index. */
const uint8_t* tvu_art_png(TVUArt* art, uint32_t index, int32_t* length);
/* The 320 × 180 cover, made once; null with both sizes 0 when there is none. */
const uint32_t* tvu_art_cover(TVUArt* art, int32_t* width, int32_t* height);
void tvu_art_free(TVUArt* art);
bool tvu_art_can_fill(const char* art_list, uint32_t style);
/* Style keys and titles; "" above the last style. */
const char* tvu_art_style_key(uint32_t index);
const char* tvu_art_style_name(uint32_t index);
uint32_t tvu_art_first_seed(void);
uint32_t tvu_art_next_seed(uint32_t seed);

#ifdef __cplusplus
}
#endif

#endif /* TVU_ART_H */
