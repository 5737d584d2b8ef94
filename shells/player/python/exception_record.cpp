// Filling TvException from an exception's type, arguments and traceback.
#include "shells/player/python/exception_record.h"

#include <algorithm>
#include <cstring>

#include "engine/utf8_cut.h"
#include "platform/python/exception_text.h"
#include "platform/python/traceback_frames.h"

// Flattens a Python exception into a fixed-size record: type name and message first, then the
// frames nearest the raise, then a syntax error's place in the source.
TvException pythonExceptionRecord(PyObject* exception) {
  TvException record;
  // Fields not filled below, such as hasLocation and the unused frames, must read as zero.
  std::memset(&record, 0, sizeof record);
  tvCopyUtf8Cut(record.type, tavlo_python::exceptionTypeName(exception));
  tvCopyUtf8Cut(record.message, tavlo_python::firstArgumentText(exception).value_or(std::string()));

  const std::vector<tavlo_python::PythonFrame> frames = tavlo_python::tracebackFrames(exception);
  const std::size_t kept = std::min<std::size_t>(frames.size(), kTvExceptionMaxFrames);
  for (std::size_t i = 0; i < kept; ++i) {
    // Reads the list from its end. With 20 frames and room for 16, indexes 19 down to 4 are kept
    // and the first four are dropped.
    const tavlo_python::PythonFrame& frame = frames[frames.size() - 1 - i];
    tvCopyUtf8Cut(record.frames[i].file, frame.file);
    tvCopyUtf8Cut(record.frames[i].function, frame.function);
    record.frames[i].line = frame.line;
  }
  record.frameCount = static_cast<std::int32_t>(kept);

  if (const std::optional<tavlo_python::SourceLocation> location = tavlo_python::syntaxLocation(exception)) {
    record.hasLocation = 1;
    tvCopyUtf8Cut(record.file, location->file);
    record.line = location->line;
    record.column = location->column;
    tvCopyUtf8Cut(record.sourceLine, location->text);
  }
  return record;
}
