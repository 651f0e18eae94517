# Where `cmake --install` puts the programs and their desktop files, in the usual places of a Unix system.
include(GNUInstallDirs)

install(TARGETS quorvel quorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry and the metainfo are installed under the reverse-DNS id AppStream asks for; the
# metainfo's <launchable> names the desktop entry by that id.
set(QUORVEL_APP_ID org.example.Quorvel)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${QUORVEL_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${QUORVEL_APP_ID}.metainfo.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/quorvel-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quorvel.xml)

# The icon: the scalable original and the sizes rendered from it in data/icons/.
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/quorvel.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/quorvel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quorvel.png)
endforeach()

# The documents, readme.txt among them: the About box's "Read readme.txt" sends the user to the doc folder
# (/usr/share/doc/quorvel in the package), where a Debian user looks for a program's documents.
install(FILES
  ${PROJECT_SOURCE_DIR}/data/readme.txt
  ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages, with the project's version filled in.
foreach(page IN ITEMS quorvel quorvel-cli)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1.in ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
