// Printed text becomes whole output lines, each tagged with the module and line
// of the code that printed its first character.

#include "script/vm/vm_library.h"

namespace tavlo_script {

VM::OutputSource VM::current_source() const {
  if (frames_.empty()) return OutputSource{};
  const Frame& frame = frames_.back();
  return OutputSource{frame.proto->module, position_for_offset(*frame.proto, frame.instruction_start).line};
}

void VM::print_text(std::string_view text) {
  if (pending_output_.empty()) current_source_ = current_source();
  pending_output_ += text;
  std::size_t start = 0;
  for (std::size_t feed = pending_output_.find('\n'); feed != std::string::npos;
       feed = pending_output_.find('\n', start)) {
    output_lines_.emplace_back(pending_output_, start, feed - start);
    line_sources_.push_back(current_source_);
    current_source_ = current_source();
    output_line_open_ = false;
    start = feed + 1;
  }
  pending_output_.erase(0, start);
}

}  // namespace tavlo_script
