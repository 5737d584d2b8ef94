// The record of a game that asks for the Python runtime this player lacks.
#include "shells/player/core/script_setup.h"

#include <cstring>

#include "engine/utf8_cut.h"

TvException noPythonRuntimeError() {
  TvException error;
  std::memset(&error, 0, sizeof error);
  tvCopyUtf8Cut(error.type, "RuntimeError");
  tvCopyUtf8Cut(error.message, kNoPythonRuntimeMessage);
  return error;
}

CompiledScripts compilerMissing() {
  constexpr std::string_view kMessage = "this player was built without the Tavlo Script compiler";
  CompiledScripts result;
  result.errorText = kMessage;
  std::memset(&result.error, 0, sizeof result.error);
  tvCopyUtf8Cut(result.error.type, "SyntaxError");
  tvCopyUtf8Cut(result.error.message, kMessage);
  return result;
}
