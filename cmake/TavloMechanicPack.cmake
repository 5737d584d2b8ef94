# One shipped mechanic: its folder packed into "<id>.tavlopack" with a cover
# drawn from the 60th frame of its demo, and its manifest "<id>.json" beside
# it. Run as a script so that a capture that fails (no GL driver) only leaves
# the cover out. Arguments: TOOL (tavlo-project), SOURCE (the folder of
# mechanics), ID, OUT (the folder the pair goes to), WORK (a scratch folder).
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(folder ${SOURCE}/${ID})
file(READ ${SOURCE}/${ID}.json manifest)
set(stage ${WORK}/${ID}/pack)
set(demo ${WORK}/${ID}/demo)
file(REMOVE_RECURSE ${WORK}/${ID})
file(MAKE_DIRECTORY ${stage} ${demo})
file(COPY ${folder}/ DESTINATION ${stage})

# The demo as a game: the test scene with the modules of the mechanic and of
# every mechanic it names as required (the shipped ones need one level).
file(GLOB scene ${folder}/test/*)
file(COPY ${scene} DESTINATION ${demo})
file(COPY ${folder}/${ID}.py DESTINATION ${demo})
string(JSON required ERROR_VARIABLE none GET "${manifest}" requires mechanics)
if(NOT none)
  string(JSON count LENGTH "${required}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON other GET "${required}" ${i})
      file(COPY ${SOURCE}/${other}/${other}.py DESTINATION ${demo})
    endforeach()
  endif()
endif()
if(NOT EXISTS ${folder}/cover.png)
  execute_process(COMMAND ${TOOL} run ${demo} --ticks 60 --picture ${stage}/cover.png
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    file(REMOVE ${stage}/cover.png)
    message(NOTICE "warning: no cover for the mechanic ${ID} (its capture ended with ${result})")
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/TavloPackStage.cmake)
tavlo_pack_stage(${stage} "the mechanic ${ID}")
