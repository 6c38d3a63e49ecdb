# The command reference: docs/commands/*.md are its source; the build makes from them the text
# `vexil help` prints (compiled into the vexil command) and the man page vexil-commands(7).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VEXIL_REFERENCE_TOOL ${PROJECT_SOURCE_DIR}/scripts/command-reference)
file(GLOB VEXIL_REFERENCE_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/commands/*.md)
set(VEXIL_REFERENCE_CPP ${PROJECT_BINARY_DIR}/generated/CommandReferenceText.cpp)
set(VEXIL_REFERENCE_MAN ${PROJECT_BINARY_DIR}/man/vexil-commands.7)

add_custom_command(OUTPUT ${VEXIL_REFERENCE_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${VEXIL_REFERENCE_TOOL} --cpp ${VEXIL_REFERENCE_CPP}
  DEPENDS ${VEXIL_REFERENCE_TOOL} ${VEXIL_REFERENCE_PAGES} ${PROJECT_SOURCE_DIR}/CMakeLists.txt
  COMMENT "Writing the text of vexil help from docs/commands")
add_custom_command(OUTPUT ${VEXIL_REFERENCE_MAN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${Python3_EXECUTABLE} ${VEXIL_REFERENCE_TOOL} --man ${VEXIL_REFERENCE_MAN}
  DEPENDS ${VEXIL_REFERENCE_TOOL} ${VEXIL_REFERENCE_PAGES} ${PROJECT_SOURCE_DIR}/CMakeLists.txt
  COMMENT "Writing the man page vexil-commands(7)")
add_custom_target(vexil_reference_man ALL DEPENDS ${VEXIL_REFERENCE_MAN})
target_sources(vexil PRIVATE ${VEXIL_REFERENCE_CPP})
