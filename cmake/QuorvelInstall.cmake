# Where `cmake --install` puts the programs and their desktop files, in the usual places of a Unix system.
include(GNUInstallDirs)

install(TARGETS quorvel quorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (`cmake --install --strip`, and CPack's, which strips) also drops the compiler's
# .comment and the .note section, as Debian's own packaging does; strip alone keeps them.
install(CODE "set(quorvel_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP AND quorvel_strip)
    foreach(program IN ITEMS quorvel quorvel-cli)
      execute_process(COMMAND "${quorvel_strip}" --remove-section=.comment --remove-section=.note
        "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${program}" RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${program} (${result})")
      endif()
    endforeach()
  endif()
]])

# The desktop entry and the metainfo are installed under the reverse-DNS id AppStream asks for; the
# metainfo's <launchable> names the desktop entry by that id.
set(QUORVEL_APP_ID org.example.Quorvel)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${QUORVEL_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${QUORVEL_APP_ID}.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quorvel.xml)

# The catalogues of the languages the windows speak (translations/), where the installed editor looks for
# them: share/quorvel/translations beside its bin folder.
install(FILES ${QUORVEL_QM_FILES} DESTINATION ${QUORVEL_TRANSLATIONS_DESTINATION})

# The icon: the scalable original and the sizes rendered from it in data/icons/.
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/quorvel.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/quorvel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quorvel.png)
endforeach()

# Manual pages and changelogs are installed compressed, as Debian installs them; gzip -n leaves out the
# name and the time stamp, so the same sources give the same bytes.
find_program(QUORVEL_GZIP gzip REQUIRED)
function(quorvel_gzip source)
  add_custom_command(OUTPUT ${source}.gz
    COMMAND ${QUORVEL_GZIP} -n -9 -k -f ${source}
    DEPENDS ${source} VERBATIM)
endfunction()

# The project's maintainers and the package's revision of the version, which the Debian changelog below and
# the package (QuorvelPackage.cmake) share.
set(QUORVEL_MAINTAINER "The Quorvel developers <quorvel@example.org>")
set(QUORVEL_PACKAGE_REVISION 1)
set(QUORVEL_DEBIAN_VERSION ${PROJECT_VERSION}-${QUORVEL_PACKAGE_REVISION})

# The documents, readme.txt among them: the About box's "Read readme.txt" sends the user to the doc folder
# (/usr/share/doc/quorvel in the package), where a Debian user looks for a program's documents. There
# CHANGELOG.md goes as changelog.gz, the name Debian gives a program's own changelog; changelog.Debian.gz
# notes the package's revisions only, since every change of a release is in changelog.gz already; and
# copyright says under which licences the files are, in Debian's machine-readable form.
set(quorvel_doc ${PROJECT_BINARY_DIR}/doc)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${quorvel_doc}/changelog COPYONLY)
# The Debian changelog's date is the release's, at midnight UTC, in the form of RFC 5322 it asks for.
execute_process(COMMAND env LC_ALL=C date -u -d ${QUORVEL_RELEASE_DATE} "+%a, %d %b %Y %H:%M:%S +0000"
  OUTPUT_VARIABLE QUORVEL_DEBIAN_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.Debian.in ${quorvel_doc}/changelog.Debian @ONLY)
quorvel_gzip(${quorvel_doc}/changelog)
quorvel_gzip(${quorvel_doc}/changelog.Debian)
install(FILES
  ${PROJECT_SOURCE_DIR}/data/readme.txt
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/data/copyright
  ${quorvel_doc}/changelog.gz
  ${quorvel_doc}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What lintian is told to let pass in the package, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/data/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quorvel)

# The manual pages, with the project's version and its release date filled in.
foreach(page IN ITEMS quorvel quorvel-cli)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  quorvel_gzip(${PROJECT_BINARY_DIR}/man/${page}.1)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The compressed files are made with the build, so that `cmake --install` and CPack find them.
add_custom_target(quorvel_compressed_docs ALL DEPENDS
  ${quorvel_doc}/changelog.gz ${quorvel_doc}/changelog.Debian.gz
  ${PROJECT_BINARY_DIR}/man/quorvel.1.gz ${PROJECT_BINARY_DIR}/man/quorvel-cli.1.gz)
