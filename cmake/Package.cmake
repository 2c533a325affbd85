# A Debian package of the installed tree: `cpack -G DEB` in the build folder
# makes tablornis_<version>_<arch>.deb, which installs under /usr.
set(CPACK_PACKAGE_NAME tablornis)
set(CPACK_PACKAGE_VENDOR Kestrafel)
set(CPACK_PACKAGE_CONTACT "Kestrafel <${TABLORNIS_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn every sheet of spreadsheets into its own text document")
set(CPACK_PACKAGE_DESCRIPTION "Tablornis fills a list with spreadsheet files and has a private, headless
LibreOffice turn every sheet with content into its own Writer document,
keeping the cell format, as plain text or as a picture.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
if(TABLORNIS_HOME_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TABLORNIS_HOME_PAGE})
endif()
# The office does the work; the libraries the program links (Qt, the office's
# UNO runtime) are found by dpkg-shlibdeps, the UNO ones in the office's own
# folder, where the program's run path points.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libreoffice-calc, libreoffice-writer")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/lib/libreoffice/program)
# The desktop's own file dialogs: GTK desktops through the first, KDE and others through the portal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-gtk-platformtheme, qt6-xdgdesktopportal-platformtheme")
include(CPack)
