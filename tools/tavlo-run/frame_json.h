// One tick of a headless run as one JSON line: the tick and script frame numbers,
// the camera's matrices, the post effects, the flash, the batches and quads of the
// draw list and the World's log of the tick:
//   {"tick":0,"frame":0,"view":[16 numbers],"projection":[16 numbers],
//    "fx":{"enabled":1,"bloom":[0,0.5],...},"flash":[r,g,b,a],
//    "batches":[[texture,first,count],...],"quads":[[[x,y,u,v,r,g,b,a] x 4],...],
//    "log":[{"n":1,"level":0,"entity":[index,generation],"file":"main",
//            "function":"update","line":3,"message":"..."},...]}
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/render_records.h"
#include "engine/world.h"

namespace tavlo_run {

// The text of an interned script string id (the runtime's); empty for id 0.
using ScriptTextResolver = std::function<std::string(std::uint64_t id)>;

// The line without its line feed. A log line's file is shown without ".py".
std::string frameJsonLine(std::uint32_t tick, std::uint32_t frame, const TvRenderFrame& render,
                          std::span<const TvLogLine> log, const ScriptTextResolver& resolve);

}  // namespace tavlo_run
