// Makes an engine the current one for a scope and puts the previous one back at
// its end, so that hosts with several engines only ever run code of the one they
// call into.
#pragma once

#include "engine/engine.h"

class TvCurrentEngineScope {
 public:
  explicit TvCurrentEngineScope(Engine* engine) : previous_(tv_current_engine) { tv_current_engine = engine; }
  ~TvCurrentEngineScope() { tv_current_engine = previous_; }
  TvCurrentEngineScope(const TvCurrentEngineScope&) = delete;
  TvCurrentEngineScope& operator=(const TvCurrentEngineScope&) = delete;

 private:
  Engine* previous_;
};
