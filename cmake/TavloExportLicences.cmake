# Writes "export-licenses.txt" from resources/export-licenses.list: Tavlo's own
# licence (the file OWN) first, then for each library its name, Debian package
# and version, and that package's copyright file in full, then the full text of
# every licence those files point to in /usr/share/common-licenses (a player's
# user has no such folder). A library marked "lgpl" gets a paragraph on what its
# licence asks of whoever passes a game on and where both sources are had
# (SOURCE says where Tavlo's is had, after the word "had": "at URL" or "from NAME
# (ADDRESS)"; empty when the build names no such place, which the text then says).
#   cmake -DLIST=export-licenses.list -DOWN=LICENSE -DSOURCE=TEXT -DOUT=export-licenses.txt -P TavloExportLicences.cmake
# With -DHEAD=FILE -DCOMMON=pointers it writes the Debian package's copyright
# file instead: FILE's text first, and the common licences named, not copied,
# as Debian's policy asks.
file(STRINGS ${LIST} lines ENCODING UTF-8)
# An address that takes no mail offers nothing: the licences would promise what no one answers.
if(SOURCE MATCHES "no-?reply")
  message(FATAL_ERROR "SOURCE names an address that receives no mail (${SOURCE}): name one that does, or none")
endif()
if(SOURCE STREQUAL "")
  set(source_offer "this build of Tavlo names no place where it is had, so whoever
  passes the game on gives that source with it;")
else()
  set(source_offer "had ${SOURCE};")
endif()
set(rule "============================================================")
set(summary "")
set(bodies "")
set(common "")
set(passing_on "")
file(READ ${OWN} own_licence)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3 AND NOT count EQUAL 4)
    message(FATAL_ERROR "${LIST}: a line needs three fields split by '|', and \"lgpl\" as a fourth where it applies: ${line}")
  endif()
  list(GET fields 0 package)
  list(GET fields 1 name)
  list(GET fields 2 role)
  set(mark "")
  if(count EQUAL 4)
    list(GET fields 3 mark)
    if(NOT mark STREQUAL "lgpl")
      message(FATAL_ERROR "${LIST}: the fourth field can only be \"lgpl\": ${line}")
    endif()
  endif()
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
  if(mark STREQUAL "lgpl")
    execute_process(COMMAND dpkg-query -W -f=\${source:Package}=\${source:Version} ${package}
      OUTPUT_VARIABLE source_version RESULT_VARIABLE queried ERROR_QUIET)
    if(NOT queried EQUAL 0 OR source_version STREQUAL "")
      set(source_version "${package}")
    endif()
    string(REPLACE "=" "/" source_path "${source_version}")
    string(APPEND passing_on "
${name} is under the GNU Lesser General Public License (its copyright file
below says which version each part is under), and the player holds it linked
in. Whoever passes this game on passes this file on with it, and lets those
who receive the game have the source of ${name} and the player's own source,
so that they can change ${name} and link the player with it again (section 6
of that licence, whose full text is below):
- ${name}'s source is Debian's source package ${source_version}
  (\"apt-get source ${source_version}\" on Debian, or
  https://sources.debian.org/src/${source_path}/);
- the player's own source is Tavlo's, under the MIT licence below:
  ${source_offer}
  its scripts shells/desktop/build_windows_runtime.sh (Windows) and
  shells/web/build_runtime.sh (web) build the player and link it.
")
  endif()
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
if(NOT passing_on STREQUAL "")
  set(passing_on "\nPassing the game on\n${passing_on}")
endif()
file(WRITE ${OUT}.new "${head}Licences of the software in this game's player

The game's player is made with Tavlo. Beside the game's own files, an exported
game carries the Tavlo player and these libraries and data, as Debian 12
(\"bookworm\") ships them. The game's art, sound and music and their licences
are in CREDITS.txt when the game names any.

- Tavlo (the player's own code): MIT licence, below
${summary}${passing_on}
Tavlo's licence follows, then each library's copyright file from its Debian
package, then the full text of every licence those files refer to.

${rule}
Tavlo (the player's own code)
${rule}

${own_licence}${bodies}${texts}")
file(RENAME ${OUT}.new ${OUT})
