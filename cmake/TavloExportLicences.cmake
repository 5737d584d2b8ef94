# Writes "export-licenses.txt" from resources/export-licenses.list: for each
# library its name, Debian package and version, and that package's copyright
# file in full, then the full text of every licence those files point to in
# /usr/share/common-licenses (a player's user has no such folder).
#   cmake -DLIST=export-licenses.list -DOUT=export-licenses.txt -P TavloExportLicences.cmake
# With -DHEAD=FILE -DCOMMON=pointers it writes the Debian package's copyright
# file instead: FILE's text first, and the common licences named, not copied,
# as Debian's policy asks.
file(STRINGS ${LIST} lines ENCODING UTF-8)
set(rule "============================================================")
set(summary "")
set(bodies "")
set(common "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "${LIST}: a line needs three fields split by '|': ${line}")
  endif()
  list(GET fields 0 package)
  list(GET fields 1 name)
  list(GET fields 2 role)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} is missing: install Debian's ${package} (./dev installs it)")
  endif()
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version
    RESULT_VARIABLE queried ERROR_QUIET)
  if(NOT queried EQUAL 0 OR version STREQUAL "")
    set(version "unknown version")
  endif()
  string(APPEND summary "- ${name} (Debian package ${package}, ${version}): ${role}\n")
  file(READ ${copyright} text)
  string(APPEND bodies "\n\n${rule}\n${name} (Debian package ${package}, ${version})\n${rule}\n\n${text}")
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]+" named "${text}")
  foreach(licence IN LISTS named)
    string(REGEX REPLACE "[.]$" "" licence "${licence}")
    list(APPEND common ${licence})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES common)
list(SORT common)
set(texts "")
if(COMMON STREQUAL "pointers")
  list(JOIN common "\n  " named)
  set(texts "\n\n${rule}\nThe licences named above\n${rule}\n\nOn Debian their full texts are in\n  ${named}\n")
  set(common)
endif()
foreach(licence IN LISTS common)
  if(EXISTS ${licence})
    get_filename_component(short ${licence} NAME)
    file(READ ${licence} text)
    string(APPEND texts "\n\n${rule}\n${short} (${licence}, named above)\n${rule}\n\n${text}")
  endif()
endforeach()
set(head "")
if(HEAD)
  file(READ ${HEAD} head)
endif()
file(WRITE ${OUT}.new "${head}Licences of the software in this game's player

The game's player is made with Tavlo. Beside the game's own files, an exported
game carries the Tavlo player and these libraries and data, as Debian 12
(\"bookworm\") ships them. The game's art, sound and music and their licences
are in CREDITS.txt when the game names any.

${summary}
Each one's copyright file from its Debian package follows, then the full text
of every licence those files refer to.${bodies}${texts}")
file(RENAME ${OUT}.new ${OUT})
