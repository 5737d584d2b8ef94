// The typed text and wheel turns between two ticks.
#include "shells/desktop/input_events.h"

#include "engine/host_input.h"

void EventInput::addText(std::string_view utf8) { tvGatherTypedText(text_, utf8); }

void EventInput::addWheel(float notches) { wheel_ += tvWheelPoints(notches); }

void EventInput::handOn(TvInputData& record) {
  tvHandOnTypedText(text_, record);
  record.wheel = wheel_;
  text_.clear();
  wheel_ = 0;
}
