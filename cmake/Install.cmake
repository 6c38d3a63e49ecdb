# `cmake --install`: the vexil command, the C header and a pkg-config file for building
# modules, the man pages and the examples, each of which runs from where it is installed.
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
# Each example with its Makefile and its module built; the 3D demo with the files the build
# gathered for it (the level, the character, the music and their licences) in demo3d/ beside
# it, where it looks for them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN CMakeLists.txt EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/examples/demo.vxm DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/demo)
install(FILES ${PROJECT_BINARY_DIR}/examples/demo3d.vxm DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/demo3d)
install(DIRECTORY ${PROJECT_BINARY_DIR}/demo3d/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/demo3d/demo3d)
