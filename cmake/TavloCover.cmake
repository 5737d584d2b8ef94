# A catalogue game's cover: its 60th frame, drawn by tavlo-project. Run as a
# script so that a failed capture only warns. Arguments: TOOL, PROJECT, COVER.
# The GL driver keeps allocations to the end, which the sanitised tool would
# otherwise report as leaks at exit.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${TOOL} run ${PROJECT} --ticks 60 --picture ${COVER}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  file(REMOVE ${COVER})
  string(REGEX REPLACE "\n.*" "" error "${error}")
  if(error)
    set(error ": ${error}")
  endif()
  message(NOTICE "warning: no cover for ${PROJECT} (its capture ended with ${result})${error}")
endif()
