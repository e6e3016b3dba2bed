# Installation: cmake --install build [--prefix DIR] puts the program, its manual page, the help file
# and the shell function under the prefix (default /usr/local).
include(GNUInstallDirs)
install(TARGETS mv2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/mv2.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/mv2.hlp ${PROJECT_SOURCE_DIR}/scripts/mv2.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mv2)
