# One shipped asset pack: its folder's files, with the pictures its "art.json"
# lists drawn by the starter-art generator and the sounds its "sounds.txt"
# lists made by tavlo-pack-sounds, packed into "<id>.tavlopack" with its
# manifest "<id>.json" beside it. Arguments: VIEW (tavlo-view), SOUNDS
# (tavlo-pack-sounds), SOURCE (the folder of packs), ID, OUT, WORK.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(folder ${SOURCE}/${ID})
set(stage ${WORK}/${ID})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(GLOB kept LIST_DIRECTORIES false ${folder}/*)
list(FILTER kept EXCLUDE REGEX "/(art\\.json|sounds\\.txt)$")
if(kept)
  file(COPY ${kept} DESTINATION ${stage})
endif()
if(EXISTS ${folder}/art.json)
  execute_process(COMMAND ${VIEW} art ${folder}/art.json pixel 7 ${stage}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the art of the pack ${ID} was not drawn: ${error}")
  endif()
endif()
if(EXISTS ${folder}/sounds.txt)
  execute_process(COMMAND ${SOUNDS} ${folder}/sounds.txt ${stage} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the sounds of the pack ${ID} were not made: ${error}")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/TavloPackStage.cmake)
tavlo_pack_stage(${stage} "${ID}")
