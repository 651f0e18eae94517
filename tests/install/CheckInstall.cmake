# Installs the build into a fresh folder and compares what landed there with the exact list of files
# expected, so a missing install rule, or a file installed by mistake, fails.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -DVERSION=... -P CheckInstall.cmake
foreach(variable IN ITEMS BUILD_DIR PREFIX EXPECTED VERSION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckInstall.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
  list(JOIN missing "\n  " missing)
  list(JOIN unexpected "\n  " unexpected)
  message(FATAL_ERROR "The installed tree differs from ${EXPECTED}\nmissing:\n  ${missing}\nunexpected:\n  ${unexpected}")
endif()

# The installed programs run on their own, away from the build, and say the project's version.
foreach(program IN ITEMS quorvel quorvel-cli)
  execute_process(COMMAND ${PREFIX}/bin/${program} --version TIMEOUT 30
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "${program} ${VERSION}")
    message(FATAL_ERROR "installed ${program} --version gave (${result}) \"${output}\", not \"${program} ${VERSION}\"")
  endif()
endforeach()

# The compressed manual pages and changelogs are gzip -n's: no file name and no time stamp in the header
# (flag bit 3 clear, the four bytes of the time zero), so a rebuild gives the same bytes.
foreach(file IN LISTS installed)
  if(file MATCHES "\\.gz$")
    file(READ ${PREFIX}/${file} header LIMIT 8 HEX)
    string(SUBSTRING "${header}" 7 1 flags_low)
    string(SUBSTRING "${header}" 8 8 time)
    if(NOT header MATCHES "^1f8b08" OR flags_low MATCHES "[89a-f]" OR NOT time STREQUAL "00000000")
      message(FATAL_ERROR "${file} is not gzip -n's (header ${header}): it holds a name or a time stamp")
    endif()
  endif()
endforeach()

# A stripped install, as the package's, leaves the compiler's .comment section out of the programs.
find_program(READELF readelf)
if(READELF)
  file(REMOVE_RECURSE ${PREFIX}-stripped)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}-stripped --strip
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install --strip failed (${result}):\n${output}")
  endif()
  foreach(program IN ITEMS quorvel quorvel-cli)
    execute_process(COMMAND ${READELF} -S -W ${PREFIX}-stripped/bin/${program} OUTPUT_VARIABLE sections)
    if(sections MATCHES "[ \t]\\.comment[ \t]")
      message(FATAL_ERROR "the stripped ${program} keeps its .comment section")
    endif()
  endforeach()
endif()

list(LENGTH installed count)
message(STATUS "${count} files installed as expected")
