# Included by the scripts that make the packs that ship: the staged folder packed
# as OUT/ID.tavlopack (entries sorted, so the archive depends only on the files),
# with the manifest copied beside it. WHAT names the pack in a failure.
function(tavlo_pack_stage stage what)
  file(GLOB_RECURSE entries RELATIVE ${stage} ${stage}/*)
  list(SORT entries)
  file(MAKE_DIRECTORY ${OUT})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${ID}.tavlopack --format=zip ${entries}
    WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not pack ${what}")
  endif()
  configure_file(${SOURCE}/${ID}.json ${OUT}/${ID}.json COPYONLY)
endfunction()
