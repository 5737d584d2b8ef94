// Tweens: one float property of an entity moved from a start to an end value along
// an easing curve, and the properties that tweens_ and animations_ can drive.
#include <algorithm>

#include "engine/easing.h"
#include "engine/swap_remove.h"
#include "engine/world.h"

namespace {

// Where a tween of a property without target starts from: a camera's zoom of 1 is
// "no zoom", every other property rests at 0.
float restingValue(TvTweenProp prop) { return prop == TvTweenProp::Zoom ? 1.0f : 0.0f; }

bool drives(const TvTween& tween, TvEntityId id, TvTweenProp prop) {
  return tween.entity == id && tween.property == prop;
}

}  // namespace

float* World::tweenTarget(TvEntityId id, TvTweenProp prop) {
  if (id.index >= capacity) return nullptr;
  TvTransform& transform = transforms[id.index];
  TvSpriteData& sprite = sprites[id.index];
  const auto text = sprite.image == 0 ? texts.find(id) : texts.end();
  TvTextData* textColour = text != texts.end() ? &text->second : nullptr;
  switch (prop) {
    case TvTweenProp::X: return &transform.x;
    case TvTweenProp::Y: return &transform.y;
    case TvTweenProp::Rotation: return &transform.rotation;
    case TvTweenProp::SX: return &transform.sx;
    case TvTweenProp::SY: return &transform.sy;
    case TvTweenProp::R: return textColour ? &textColour->r : &sprite.r;
    case TvTweenProp::G: return textColour ? &textColour->g : &sprite.g;
    case TvTweenProp::B: return textColour ? &textColour->b : &sprite.b;
    case TvTweenProp::A: return textColour ? &textColour->a : &sprite.a;
    case TvTweenProp::Zoom: {
      const auto camera = cameras.find(id);
      return camera != cameras.end() ? &camera->second.zoom : nullptr;
    }
  }
  return nullptr;
}

void World::addTween(const TvTween& tween) {
  TvTween started = tween;
  if (!(started.delay > 0)) {
    started.delay = 0;
    beginTween(started, false);
  }
  tweens_.push_back(started);
  markTimed(tween.entity, kTweenMark);
}

void World::beginTween(const TvTween& tween, bool keep) {
  // A tween being added asks the marks first; a delayed one taking over walks the lists.
  const bool adding = !keep;
  if (!adding || mayHaveTimed(tween.entity, kAnimationMark)) cancelAnimation(tween.entity, tween.property);
  if (adding && !mayHaveTimed(tween.entity, kTweenMark)) return;
  for (std::size_t i = 0; i < tweens_.size();) {
    TvTween& other = tweens_[i];
    // A delayed tween waits its turn; it takes over only when its own delay runs out.
    const bool running = !(other.delay > 0) && other.cancelled == 0;
    if (&other == &tween || !running || !drives(other, tween.entity, tween.property)) {
      ++i;
    } else if (keep) {
      other.cancelled = 1;
      ++i;
    } else {
      tvSwapRemove(tweens_, i);
    }
  }
}

void World::cancelTween(TvEntityId id, TvTweenProp prop) {
  tvSwapRemoveIf(tweens_, [&](const TvTween& tween) { return drives(tween, id, prop); });
}

void World::cancelTweens(TvEntityId id) {
  tvSwapRemoveIf(tweens_, [&](const TvTween& tween) { return tween.entity == id; });
}

void World::updateTweens(float dt) {
  for (std::size_t i = 0; i < tweens_.size();) {
    TvTween& tween = tweens_[i];
    if (tween.cancelled != 0) {
      ++i;
      continue;
    }
    if (!slotInUse(tween.entity.index)) {
      tvSwapRemove(tweens_, i);
      continue;
    }
    float* target = tweenTarget(tween.entity, tween.property);

    float step = dt;
    if (tween.delay > 0) {
      if (dt < tween.delay) {
        tween.delay -= dt;
        ++i;
        continue;
      }
      step = dt - tween.delay;
      tween.delay = 0;
      beginTween(tween, true);
    }

    if (tween.startFlags != 0) {
      const float current = target ? *target : restingValue(tween.property);
      if (tween.startFlags & kTvTweenFromCurrent) tween.from = current;
      if (tween.startFlags & kTvTweenRelative) tween.to = tween.from + tween.to;
      tween.startFlags = 0;
    }

    tween.elapsed += step;
    const float progress = tween.duration <= tween.elapsed ? 1.0f : tween.elapsed / tween.duration;
    const float eased = tvEase(tween.ease, progress);
    if (target) *target = eased * (tween.to - tween.from) + tween.from;

    if (tween.elapsed >= tween.duration) {
      tvSwapRemove(tweens_, i);
    } else {
      ++i;
    }
  }
  // Tweens replaced during the walk go last, so the walk's positions stayed put.
  std::erase_if(tweens_, [](const TvTween& tween) { return tween.cancelled != 0; });
}
