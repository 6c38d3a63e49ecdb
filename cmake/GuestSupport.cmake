# The functions `vexil module` links into modules that use them without defining them: the
# C library's memory functions, one archive member each (so a module's own definition wins),
# compiled for the guest and carried inside the vexil command as the bytes of one archive.
set(GUEST_SUPPORT_DIR ${PROJECT_BINARY_DIR}/guest_support)
set(GUEST_SUPPORT_ARCHIVE ${GUEST_SUPPORT_DIR}/libvexil_support.a)
set(GUEST_SUPPORT_SOURCE ${GUEST_SUPPORT_DIR}/GuestSupportArchive.cpp)
set(guest_support_objects)
foreach(name memcpy memmove memset memcmp)
  set(object ${GUEST_SUPPORT_DIR}/${name}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GUEST_SUPPORT_DIR}
    # Without loop pattern distribution gcc would turn these loops into calls to themselves.
    COMMAND ${VEXIL_GUEST_CC} ${VEXIL_GUEST_CFLAGS} -O2 -fno-tree-loop-distribute-patterns
            -c ${PROJECT_SOURCE_DIR}/cli/tools/guest/${name}.c -o ${object}
    DEPENDS ${PROJECT_SOURCE_DIR}/cli/tools/guest/${name}.c
    COMMENT "Building the guest's ${name}")
  list(APPEND guest_support_objects ${object})
endforeach()
add_custom_command(OUTPUT ${GUEST_SUPPORT_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GUEST_SUPPORT_ARCHIVE}
  COMMAND ${CMAKE_AR} rcs ${GUEST_SUPPORT_ARCHIVE} ${guest_support_objects}
  DEPENDS ${guest_support_objects})
add_custom_command(OUTPUT ${GUEST_SUPPORT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${GUEST_SUPPORT_ARCHIVE} -DOUTPUT=${GUEST_SUPPORT_SOURCE}
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedGuestSupport.cmake
  DEPENDS ${GUEST_SUPPORT_ARCHIVE} ${PROJECT_SOURCE_DIR}/cmake/EmbedGuestSupport.cmake)
