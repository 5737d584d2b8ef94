// The Command chords of the pixel editors: one table of the host's named pixel
// commands, read in order, so that a view which does not run a chord's first
// command (the tilemap has no crop) gets the plainer one written after it.
#include "editor/capi/tvu_pixel.h"
#include "editor/pixel/pixel_pane.h"

namespace tvu::pixel {
namespace {

struct Chord {
  uint32_t key;        // TVU_KEY_CHARACTER, or the key itself
  uint32_t character;  // lower case; 0 for a key that is no character
  bool shift;          // the row needs Shift held; a row without it takes either
  TVUPixelCommand command;
};

constexpr Chord kChords[] = {
    {TVU_KEY_BACKSPACE, 0, false, TVU_PIXEL_FILL_SELECTION},
    {TVU_KEY_CHARACTER, '+', false, TVU_PIXEL_ZOOM_IN},
    {TVU_KEY_CHARACTER, '=', false, TVU_PIXEL_ZOOM_IN},
    {TVU_KEY_CHARACTER, '-', false, TVU_PIXEL_ZOOM_OUT},
    {TVU_KEY_CHARACTER, '0', false, TVU_PIXEL_FIT},
    {TVU_KEY_CHARACTER, '[', false, TVU_PIXEL_ROTATE_ANTICLOCKWISE},
    {TVU_KEY_CHARACTER, ']', false, TVU_PIXEL_ROTATE_CLOCKWISE},
    {TVU_KEY_CHARACTER, 'a', false, TVU_PIXEL_SELECT_ALL},
    {TVU_KEY_CHARACTER, 'c', true, TVU_PIXEL_CROP_TO_SELECTION},
    {TVU_KEY_CHARACTER, 'c', false, TVU_PIXEL_COPY},
    {TVU_KEY_CHARACTER, 'd', false, TVU_PIXEL_DESELECT},
    {TVU_KEY_CHARACTER, 'h', true, TVU_PIXEL_FLIP_HORIZONTAL},
    {TVU_KEY_CHARACTER, 'i', true, TVU_PIXEL_INVERT_SELECTION},
    {TVU_KEY_CHARACTER, 't', true, TVU_PIXEL_TRIM_TO_CONTENT},
    {TVU_KEY_CHARACTER, 'v', true, TVU_PIXEL_FLIP_VERTICAL},
    {TVU_KEY_CHARACTER, 'v', false, TVU_PIXEL_PASTE},
    {TVU_KEY_CHARACTER, 'x', false, TVU_PIXEL_CUT},
    {TVU_KEY_CHARACTER, 'z', true, TVU_PIXEL_REDO},
    {TVU_KEY_CHARACTER, 'z', false, TVU_PIXEL_UNDO},
};

}  // namespace

int32_t PixelPane::chordCommand(const TVUEvent& e) const {
  if (!(e.modifiers & TVU_MOD_COMMAND)) return -1;
  uint32_t ch = e.key == TVU_KEY_CHARACTER ? e.character : 0;
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  const bool shift = (e.modifiers & TVU_MOD_SHIFT) != 0;
  for (const Chord& chord : kChords) {
    if (chord.key != e.key || chord.character != ch || (chord.shift && !shift)) continue;
    if (runsCommand(chord.command)) return chord.command;
  }
  return -1;
}

bool PixelPane::chordKey(const TVUEvent& e, bool* taken) {
  if (e.modifiers & TVU_MOD_COMMAND) {
    const int32_t c = chordCommand(e);
    *taken = c >= 0;
    if (*taken) pixelCommand(static_cast<uint32_t>(c));
    return true;
  }
  if (e.modifiers & TVU_MOD_CONTROL) {
    *taken = false;
    return true;
  }
  return false;
}

}  // namespace tvu::pixel
