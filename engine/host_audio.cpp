// A host's audio blocks and ring start silent and empty.
#include "engine/host_audio.h"

HostAudio::HostAudio()
    : blocks_(std::make_unique<TvAudioBlocks>()), queue_(std::make_unique<TvAudioQueue>()), writer_(*blocks_, *queue_) {}
