// The preview voice's stand-in: no clip is ever queued, so nothing is added.
#include "editor/project/audition_voice.h"

namespace tvu::sound {

void Audition::mix(float*, uint32_t) {}

}  // namespace tvu::sound
