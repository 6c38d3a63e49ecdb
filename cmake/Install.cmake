# `cmake --install`: the vexil command, the C header and a pkg-config file for building
# modules, the man pages and the examples.
include(GNUInstallDirs)

install(TARGETS vexil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VEXIL_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The flags modules are compiled with, less the project's own warning and optimisation choices.
set(VEXIL_MODULE_CFLAGS ${VEXIL_GUEST_CFLAGS})
list(FILTER VEXIL_MODULE_CFLAGS EXCLUDE REGEX "^-(O|W)")
list(JOIN VEXIL_MODULE_CFLAGS " " VEXIL_GUEST_CFLAGS_TEXT)
# The prefix is only known at install time, so the file is written then.
install(CODE "
  set(CMAKE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(VEXIL_GUEST_CFLAGS_TEXT \"${VEXIL_GUEST_CFLAGS_TEXT}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/vexil.pc.in\" \"${PROJECT_BINARY_DIR}/vexil.pc\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/vexil.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
")

install(FILES ${PROJECT_SOURCE_DIR}/docs/vexil.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VEXIL_REFERENCE_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN CMakeLists.txt EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/examples/demo.vxm DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/demo)
