// Picking with a screen rectangle over the resources of the last tick, as scripts ask for it.
#include "engine/engine.h"
#include "engine/pick_rect.h"

std::vector<TvEntityId> Engine::pickRect(const World& source, TvVector2 origin, TvVector2 size,
                                         TvVector2i screen) const {
  return tv_pick_rect(source, layerRes, transformRes, origin, size, screen);
}
