# Checks the shipped catalogues against the sources: lupdate, run on a copy of each with the options the
# build's update_translations uses, must leave it as it is (every window text is in it, and no text that
# the sources no longer hold), and no entry may wait for its translation or be kept as obsolete.
# Run as `cmake -DLUPDATE=... -DTS_FILES=a.ts;b.ts -DSOURCES=... -DOPTIONS=... -DWORK_DIR=... -P`.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# lupdate reads its sources from a list file, since they are too many for some command lines.
string(REPLACE ";" "\n" source_lines "${SOURCES}")
file(WRITE ${WORK_DIR}/sources.lst "${source_lines}\n")
set(failures "")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name ${ts} NAME)
  set(copy ${WORK_DIR}/${name})
  configure_file(${ts} ${copy} COPYONLY)
  execute_process(COMMAND ${LUPDATE} @${WORK_DIR}/sources.lst ${OPTIONS} -ts ${copy}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(APPEND failures "lupdate failed on ${name} (${result}): ${output}\n")
    continue()
  endif()
  file(READ ${ts} shipped)
  file(READ ${copy} updated)
  if(NOT shipped STREQUAL updated)
    execute_process(COMMAND diff -u ${ts} ${copy} OUTPUT_VARIABLE difference)
    string(APPEND failures "${name} is not up to date with the sources; run the update_translations target "
      "and translate what it adds:\n${difference}\n")
  endif()
  foreach(state IN ITEMS unfinished obsolete vanished)
    string(REGEX MATCHALL "<translation type=\"${state}\"" found "${shipped}")
    list(LENGTH found count)
    if(count GREATER 0)
      string(APPEND failures "${name} has ${count} ${state} entries\n")
    endif()
  endforeach()
  # An entry with an empty translation is as good as unfinished.
  if(shipped MATCHES "<translation></translation>|<translation/>")
    string(APPEND failures "${name} has an empty translation\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The catalogues match the sources and are translated throughout")
