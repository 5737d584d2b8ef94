// Animations (a property oscillating or spinning for ever) and sprite animations_ (a
// sprite stepping through the frames its picture's metadata names).
#include <algorithm>
#include <cmath>
#include <limits>
#include <math.h>

#include "engine/saturating.h"
#include "engine/swap_remove.h"
#include "engine/world.h"

namespace {

// The frame a time lands on, saturated into 0 to 65535: a frame rate of 0, a huge one
// or one that is not finite gives quotients no integer conversion may take.
std::uint16_t frameNumber(float time, float frameTime) { return tvToUint16Truncated(time / frameTime); }

}  // namespace

// Keeps at most one animation per entity and property: a second one overwrites the first where it
// stands, time included. A missing mark is taken as proof that there is nothing to search for, so
// every push has to be followed by markTimed or a later add would store a duplicate.
void World::addAnimation(const TvAnimation& animation) {
  // Both would write the same property each tick. cancelTween also drops tweens still waiting out
  // a delay, so none of those takes the property over later.
  if (mayHaveTimed(animation.entity, kTweenMark)) cancelTween(animation.entity, animation.property);
  if (mayHaveTimed(animation.entity, kAnimationMark)) {
    for (TvAnimation& existing : animations_) {
      if (existing.entity == animation.entity && existing.property == animation.property) {
        existing = animation;
        return;
      }
    }
  }
  animations_.push_back(animation);
  markTimed(animation.entity, kAnimationMark);
}

// The entity keeps its kAnimationMark, so a set mark says only that an animation may exist.
void World::cancelAnimation(TvEntityId id, TvTweenProp prop) {
  tvSwapRemoveIf(animations_, [&](const TvAnimation& a) { return a.entity == id && a.property == prop; });
}

void World::cancelAnimations(TvEntityId id) {
  tvSwapRemoveIf(animations_, [&](const TvAnimation& a) { return a.entity == id; });
}

void World::updateAnimations(float dt) {
  for (std::size_t i = 0; i < animations_.size();) {
    TvAnimation& animation = animations_[i];
    if (!slotInUse(animation.entity.index)) {
      // The removal puts another entry at i, so i stays where it is and that entry still gets its
      // turn.
      tvSwapRemove(animations_, i);
      continue;
    }
    animation.time += dt;
    // Looked up again each tick, as a colour can move between sprite and text. With no target,
    // such as Zoom without a camera, time still runs and the animation stays.
    if (float* target = tweenTarget(animation.entity, animation.property)) {
      // A spin adds to the current value, so changes made elsewhere survive; an oscillation
      // overwrites it from time alone. With base 100 and amplitude 10 it swings between 90 and
      // 110.
      if (animation.spin != 0) {
        *target += animation.rate * dt;
      } else {
        *target = sinf(animation.time * animation.rate) * animation.amplitude + animation.base;
      }
    }
    ++i;
  }
}

void World::addSpriteAnim(const TvSpriteAnim& anim) { spriteAnims.push_back(anim); }

// The pointer leads into the vector, so it holds only until an entry is added or removed.
TvSpriteAnim* World::findSpriteAnim(TvEntityId id) {
  for (TvSpriteAnim& anim : spriteAnims) {
    if (anim.entity == id) return &anim;
  }
  return nullptr;
}

void World::cancelSpriteAnims(TvEntityId id) {
  tvSwapRemoveIf(spriteAnims, [&](const TvSpriteAnim& anim) { return anim.entity == id; });
}

void World::updateSpriteAnims(float dt, const TvSpriteMetadataMap& metadata) {
  for (std::size_t i = 0; i < spriteAnims.size();) {
    TvSpriteAnim& anim = spriteAnims[i];
    if (!slotInUse(anim.entity.index)) {
      tvSwapRemove(spriteAnims, i);
      continue;
    }
    // A finished animation stays listed, so findSpriteAnim still returns it.
    if (anim.finished != 0) {
      ++i;
      continue;
    }
    const auto found = metadata.find(anim.image);
    if (found == metadata.end() || anim.animation >= found->second.animations.size()) {
      tvSwapRemove(spriteAnims, i);
      continue;
    }
    const TvSpriteMetadata& sheet = found->second;
    const std::vector<std::uint16_t>& frames = sheet.animations[anim.animation].frames;
    // Every path from here on keeps the entry, so the step is taken before the early exits.
    ++i;
    if (frames.empty()) continue;

    anim.time += dt;
    const float frameTime = 1.0f / sheet.animations[anim.animation].fps;
    const std::size_t count = frames.size();
    std::uint16_t frame = frameNumber(anim.time, frameTime);
    if (frame >= count) {
      if (anim.loop != 0) {
        // At 8 fps with 4 frames, a time of 0.5625 gives frame 4, wraps to 0.0625 and shows frame
        // 0.
        anim.time = fmodf(anim.time, static_cast<float>(count) * frameTime);
        frame = frameNumber(anim.time, frameTime);
        // Rounding in the division can still land on count, which would read past the end of
        // frames.
        if (frame >= count) frame = static_cast<std::uint16_t>(count - 1);
      } else {
        frame = static_cast<std::uint16_t>(count - 1);
        anim.finished = 1;
      }
    }
    if (frame == anim.frame) continue;

    anim.frame = frame;
    const std::uint32_t tile = frames[frame];
    const std::uint32_t size = sheet.gridSize;
    // A picture narrower than one frame still has its one column of frames.
    const std::uint32_t columns = size == 0 ? 1 : std::max<std::uint32_t>(1, sheet.width / size);
    TvSpriteData& sprite = sprites[anim.entity.index];
    // Tiles are numbered row by row: with a width of 64 and a size of 16 there are 4 columns, so
    // tile 6 starts at x 32, y 16.
    sprite.sourceX = static_cast<float>(tile % columns * size);
    sprite.sourceY = static_cast<float>(tile / columns * size);
    sprite.sourceWidth = sprite.sourceHeight = static_cast<float>(size);
  }
}
