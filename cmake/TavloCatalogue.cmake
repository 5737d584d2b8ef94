# The catalogue the home screen lists, assembled in the build's resource folder
# (<build>/share/tavlo): each project folder packed into a project archive by
# tavlo-project, and a game's cover drawn from its 60th frame.

set(TAVLO_SHARE_DIR ${CMAKE_BINARY_DIR}/share/tavlo)

# tavlo_catalogue_project(ID FOLDER ARCHIVE name [COVER] [DEPENDS files-or-targets...]):
# packs FOLDER into ${TAVLO_SHARE_DIR}/<name>; with COVER, also draws
# ${TAVLO_SHARE_DIR}/Covers/<ID>.png. A capture that fails (no GL driver, say)
# leaves the cover out with one warning and never fails the build.
function(tavlo_catalogue_project id folder)
  cmake_parse_arguments(ARG "COVER" "ARCHIVE" "DEPENDS" ${ARGN})
  set(archive ${TAVLO_SHARE_DIR}/${ARG_ARCHIVE})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/catalogue/${id}.stamp)
  set(commands COMMAND tavlo-project archive ${folder} ${archive})
  if(ARG_COVER)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tavlo-project> -DPROJECT=${folder}
         -DCOVER=${TAVLO_SHARE_DIR}/Covers/${id}.png -P ${PROJECT_SOURCE_DIR}/cmake/TavloCover.cmake)
  endif()
  # A folder the build assembles is followed through DEPENDS: globbing it would
  # see it change under every build and configure again.
  set(folder_files)
  string(FIND "${folder}" "${PROJECT_SOURCE_DIR}/" in_source)
  string(FIND "${folder}" "${CMAKE_BINARY_DIR}/" in_build)
  if(in_source EQUAL 0 AND NOT in_build EQUAL 0)
    file(GLOB folder_files CONFIGURE_DEPENDS ${folder}/*)
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVLO_SHARE_DIR}/Snippets ${TAVLO_SHARE_DIR}/Covers
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS tavlo-project ${folder_files} ${ARG_DEPENDS}
    COMMENT "Packing the catalogue's ${id}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TAVLO_CATALOGUE_STAMPS ${stamp})
endfunction()
