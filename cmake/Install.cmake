# The program installs into one folder of its own under the prefix, with its
# optional files and samples beside it (it finds them next to its executable),
# a launcher on PATH, a menu entry with its icon, and the manual page.
set(TABLORNIS_INSTALL_DIR lib/tablornis)

install(TARGETS tablornis tablornis-program
  RUNTIME DESTINATION ${TABLORNIS_INSTALL_DIR} LIBRARY DESTINATION ${TABLORNIS_INSTALL_DIR})
install(FILES ${TABLORNIS_PROGRAM_DIR}/HAND-M.CUR ${TABLORNIS_PROGRAM_DIR}/drag.ico
  DESTINATION ${TABLORNIS_INSTALL_DIR})
install(FILES ${TABLORNIS_PROGRAM_DIR}/x/o.cjs DESTINATION ${TABLORNIS_INSTALL_DIR}/x)
# The samples are made by the build when it can; install them when they are there.
install(DIRECTORY ${TABLORNIS_PROGRAM_DIR}/Samples DESTINATION ${TABLORNIS_INSTALL_DIR} OPTIONAL)

# bin/tablornis: a relative link, so that the tree can be moved or staged with DESTDIR.
install(CODE "
  set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin_dir}\")
  file(REMOVE \"\${bin_dir}/tablornis\")
  file(CREATE_LINK ../${TABLORNIS_INSTALL_DIR}/tablornis \"\${bin_dir}/tablornis\" SYMBOLIC)
  message(STATUS \"Installing: \${bin_dir}/tablornis\")
")

install(FILES data/tablornis.desktop DESTINATION share/applications)
install(FILES data/tablornis.1 DESTINATION share/man/man1)
# What software centres show of the program.
if(TABLORNIS_HOME_PAGE)
  set(TABLORNIS_METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${TABLORNIS_HOME_PAGE}</url>")
endif()
configure_file(data/tablornis.metainfo.xml.in ${CMAKE_BINARY_DIR}/org.kestrafel.tablornis.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.kestrafel.tablornis.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS TABLORNIS_ICON_SIZES)
  install(FILES ${TABLORNIS_ART_DIR}/tablornis-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME tablornis.png)
endforeach()
