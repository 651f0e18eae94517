# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build folder
# (scripts/package does it in a Release build).
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "${QUORVEL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL https://quorvel.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the in-game string tables of classic games")
# Lines of at most 72 characters, as Debian asks of a description; "." alone separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvel opens the language files of two classic strategy games (the
16-bit offset tables *.eng, *.fre, *.ger and *.us), its own 32-bit
layout *.ais for larger tables, and text files. Walk a table entry by
entry, edit, add and remove entries, search them with wildcard words,
and save the table or convert it to another layout; every byte survives
a load and a save unchanged.
.
The command-line tool quorvel-cli identifies, dumps, converts,
searches, compares and checks the same files, and exchanges them with
translation tools and spreadsheets as PO, JSON and CSV.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVEL_MAINTAINER}")
# Version VERSION-REVISION, the revision the one of changelog.Debian.gz (QuorvelInstall.cmake): the package
# carries a changelog of its own beside the program's, as a package with a revision does.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVEL_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries the programs link, found by dpkg-shlibdeps (package dpkg-dev), become the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own catalogues, which translate the standard dialogs' buttons along with the program's windows; the
# spelling library and a dictionary, which the programs open at run time and do without (dpkg-shlibdeps does
# not see a library opened so, and the programs run without it, so it is no dependency).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libhunspell-1.7-0, hunspell-en-us | hunspell-dictionary")
# quorvel_VERSION-REVISION_ARCH.deb, as Debian names packages.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
