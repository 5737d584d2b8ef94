// The sprite document's animation clips, their frames and speed, and
// playback. Clip changes are committed operations: counted in the
// generations, not recorded as undo steps.
#include <algorithm>
#include <cmath>

#include "editor/pixel/sprite_doc.h"

namespace tvu::pixel {
namespace {

// Edits clips by changing a copy and committing it as an operation, then adjusts the current clip,
// current frame and playing state once the commit has succeeded. `commitClip` serves the edits of
// an existing clip, while adding and deleting build their own operations. Playback is separate:
// `setPlaying` sets `playClock`, and `tick` compares it with the time passed in and moves
// `currentFrame` without committing anything.
constexpr double kClockSlack = 0.000000001;  // a tick landing exactly on a frame time counts it
constexpr int64_t kCatchUpFrames = 5;         // from this many frames behind, playback skips ahead

}  // namespace

// An unchanged clip is refused, so it does not advance the generation; callers take false to mean
// that the frame position must stay as it is.
bool SpriteDoc::commitClip(size_t index, const Clip& changedClip) {
  if (index >= clips.size() || clips[index] == changedClip) return false;
  SpriteOp op;
  op.kind = kOpSetClip;
  op.clipBefore = clips[index];
  op.clipAfter = changedClip;
  return commitOp(op);
}

// The new clip takes its speed from the current clip, else from the first one, else from the
// default.
void SpriteDoc::addClip(const std::string& name) {
  int32_t fps = kDefaultFps;
  if (currentClip >= 0 && currentClip < static_cast<int32_t>(clips.size())) {
    fps = clips[static_cast<size_t>(currentClip)].fps;
  } else if (!clips.empty()) {
    fps = clips[0].fps;
  }
  commitFloating();
  SpriteOp op;
  op.kind = kOpAddClip;
  op.index = static_cast<int32_t>(clips.size());
  // `nextClipUid` is not raised here; applySettings does that when it inserts the clip.
  op.clipBefore = Clip{nextClipUid, name, fps, {}};
  if (!commitOp(op)) return;
  currentClip = static_cast<int32_t>(clips.size()) - 1;
  currentFrame = 0;
  playing = false;
}

void SpriteDoc::deleteClip(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(clips.size())) return;
  commitFloating();
  SpriteOp op;
  op.kind = kOpRemoveClip;
  op.index = index;
  op.clipBefore = clips[static_cast<size_t>(index)];
  if (!commitOp(op)) return;
  // Deleting the last of three clips while it is current moves the choice from 2 to 1; deleting
  // the sole clip gives -1, no clip.
  if (currentClip >= static_cast<int32_t>(clips.size())) currentClip = static_cast<int32_t>(clips.size()) - 1;
  currentFrame = 0;
  playing = false;
}

void SpriteDoc::renameClip(int32_t index, const std::string& name) {
  if (name.empty() || index < 0 || index >= static_cast<int32_t>(clips.size())) return;
  Clip renamed = clips[static_cast<size_t>(index)];
  renamed.name = name;
  commitClip(static_cast<size_t>(index), renamed);
}

void SpriteDoc::selectClip(int32_t index) {
  if (index >= static_cast<int32_t>(clips.size())) return;
  commitFloating();
  // Any negative index means no clip and is stored as -1.
  currentClip = index < 0 ? -1 : index;
  currentFrame = 0;
  playing = false;
  changed();
}

void SpriteDoc::selectFrame(int32_t index) {
  if (currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  if (index < 0 || index >= static_cast<int32_t>(clips[static_cast<size_t>(currentClip)].frames.size())) return;
  commitFloating();
  currentFrame = index;
  changed();
}

void SpriteDoc::addNextTile() {
  if (currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  const int32_t g = gridSize < 2 ? 1 : gridSize;
  const int32_t cells = std::max(1, image.width / g) * std::max(1, image.height / g);
  Clip grown = clips[static_cast<size_t>(currentClip)];
  // Continues from the last frame and wraps: a 64 x 32 picture with a grid of 16 has 4 x 2 = 8
  // cells, so cell 7 is followed by 0. Counting at least one cell each way keeps the divisor above
  // zero.
  grown.frames.push_back(grown.frames.empty() ? 0 : (grown.frames.back() + 1) % cells);
  if (commitClip(static_cast<size_t>(currentClip), grown)) currentFrame = static_cast<int32_t>(grown.frames.size()) - 1;
}

void SpriteDoc::addTiles(const std::vector<int32_t>& cells) {
  if (cells.empty() || currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  const int32_t g = gridSize < 2 ? 1 : gridSize;
  const int32_t count = std::max(1, image.width / g) * std::max(1, image.height / g);
  Clip grown = clips[static_cast<size_t>(currentClip)];
  for (int32_t cell : cells) {
    if (cell >= 0 && cell < count) grown.frames.push_back(cell);
  }
  // Cells outside the picture were skipped, so there may be nothing to commit.
  if (grown.frames.size() == clips[static_cast<size_t>(currentClip)].frames.size()) return;
  if (commitClip(static_cast<size_t>(currentClip), grown)) currentFrame = static_cast<int32_t>(grown.frames.size()) - 1;
}

void SpriteDoc::removeFrame(int32_t index) {
  if (currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  Clip shorter = clips[static_cast<size_t>(currentClip)];
  if (index < 0 || index >= static_cast<int32_t>(shorter.frames.size())) return;
  shorter.frames.erase(shorter.frames.begin() + index);
  if (!commitClip(static_cast<size_t>(currentClip), shorter)) return;
  const int32_t left = static_cast<int32_t>(shorter.frames.size());
  // With three frames and the last one current, removing it moves from 2 to 1; when no frame is
  // left the inner value is -1 and the result 0.
  currentFrame = std::max(0, std::min(currentFrame, left - 1));
  if (left < 2) playing = false;
}

void SpriteDoc::moveFrame(int32_t from, int32_t to) {
  if (currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  Clip reordered = clips[static_cast<size_t>(currentClip)];
  const int32_t count = static_cast<int32_t>(reordered.frames.size());
  if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
  const int32_t cell = reordered.frames[static_cast<size_t>(from)];
  reordered.frames.erase(reordered.frames.begin() + from);
  // `to` is the place after the removal: moving 0 to 2 in A B C D leaves B C D, then gives B C A
  // D.
  reordered.frames.insert(reordered.frames.begin() + to, cell);
  if (commitClip(static_cast<size_t>(currentClip), reordered)) currentFrame = to;
}

void SpriteDoc::setFps(int32_t fps) {
  if (fps <= 0 || currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return;
  Clip faster = clips[static_cast<size_t>(currentClip)];
  faster.fps = fps;
  commitClip(static_cast<size_t>(currentClip), faster);
}

void SpriteDoc::setPlaying(bool on, double now) {
  // One frame has nothing to advance to, so playing needs two.
  const bool playable = currentClip >= 0 && currentClip < static_cast<int32_t>(clips.size()) &&
                        clips[static_cast<size_t>(currentClip)].frames.size() >= 2;
  if (on && playable) {
    commitFloating();
    playing = true;
  } else {
    playing = false;
  }
  // Set on starting, so the first frame is shown for its full time.
  playClock = now;
}

bool SpriteDoc::tick(double now) {
  if (!playing || currentClip < 0 || currentClip >= static_cast<int32_t>(clips.size())) return false;
  const Clip& clip = clips[static_cast<size_t>(currentClip)];
  if (clip.frames.empty()) return false;
  const double frameTime = clip.fps > 0 ? 1.0 / clip.fps : 1.0 / kDefaultFps;
  const double elapsed = now - playClock + kClockSlack;
  // Written as a negation so that a NaN time also returns here.
  if (!(elapsed >= frameTime)) return false;
  const double whole = std::floor(elapsed / frameTime);
  int64_t advance = 1;
  if (whole < static_cast<double>(kCatchUpFrames)) {
    advance = static_cast<int64_t>(whole);
    // Moves by whole frames and keeps the remainder: at 10 frames a second, 0.25 s behind advances
    // two frames and the clock by 0.2 s, leaving 0.05 s for the next tick.
    playClock += static_cast<double>(advance) * frameTime;
  } else {
    // Far behind, say 0.65 s at that speed, playback moves a single frame and drops the rest of
    // the delay.
    playClock = now;
  }
  const int64_t count = static_cast<int64_t>(clip.frames.size());
  currentFrame = static_cast<int32_t>((currentFrame + advance) % count);
  return true;
}

}  // namespace tvu::pixel
