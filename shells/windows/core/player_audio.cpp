// The player's audio blocks and ring start silent and empty.
#include "shells/windows/core/player_audio.h"

PlayerAudio::PlayerAudio()
    : blocks_(std::make_unique<TvAudioBlocks>()), queue_(std::make_unique<TvAudioQueue>()), writer_(*blocks_, *queue_) {}
