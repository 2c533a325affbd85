# Where an install puts the program: the launcher on PATH, the program module
# in a folder of its own under the library folder (lib/<multiarch> on Debian),
# and what the program reads (skin, pointers, samples) under share/, with the
# menu entry, its icon, the AppStream metadata and the manual page.
include(GNUInstallDirs)
set(TABLORNIS_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/tablornis)
set(TABLORNIS_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/tablornis)

# The launcher finds the module and the data from its own folder, so that an
# installed tree can be staged with DESTDIR or moved; in the build tree both
# lie beside it.
file(RELATIVE_PATH module_from_launcher ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${TABLORNIS_MODULE_INSTALL_DIR})
file(RELATIVE_PATH data_from_launcher ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${TABLORNIS_DATA_INSTALL_DIR})
target_compile_definitions(tablornis PRIVATE
  TABLORNIS_MODULE_FOLDER="${module_from_launcher}" TABLORNIS_DATA_FOLDER="${data_from_launcher}")

install(TARGETS tablornis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tablornis-program LIBRARY DESTINATION ${TABLORNIS_MODULE_INSTALL_DIR})
install(FILES ${TABLORNIS_PROGRAM_DIR}/HAND-M.CUR ${TABLORNIS_PROGRAM_DIR}/drag.ico
  DESTINATION ${TABLORNIS_DATA_INSTALL_DIR})
install(FILES ${TABLORNIS_PROGRAM_DIR}/x/o.cjs DESTINATION ${TABLORNIS_DATA_INSTALL_DIR}/x)
# The samples are made by the build when it can; install them when they are there.
install(DIRECTORY ${TABLORNIS_PROGRAM_DIR}/Samples DESTINATION ${TABLORNIS_DATA_INSTALL_DIR} OPTIONAL)

install(FILES data/tablornis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/tablornis.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What software centres show of the program.
if(TABLORNIS_HOME_PAGE)
  set(TABLORNIS_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${TABLORNIS_HOME_PAGE}</url>")
endif()
configure_file(data/tablornis.metainfo.xml.in ${CMAKE_BINARY_DIR}/org.kestrafel.tablornis.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.kestrafel.tablornis.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TABLORNIS_ICON_SIZES)
  install(FILES ${TABLORNIS_ART_DIR}/tablornis-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tablornis.png)
endforeach()
