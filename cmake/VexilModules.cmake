# Building C programs into module images: gcc -m32 against the header `vexil header` writes,
# then `vexil module`.
find_program(VEXIL_GUEST_CC NAMES gcc REQUIRED)
set(VEXIL_GUEST_CFLAGS -m32 -ffreestanding -fno-pic -mpreferred-stack-boundary=2
    -fno-asynchronous-unwind-tables -fno-stack-protector -O1 -Wall -Wextra -Wno-unused-parameter)
set(VEXIL_HEADER_DIR ${PROJECT_BINARY_DIR}/include)
set(VEXIL_HEADER ${VEXIL_HEADER_DIR}/vexil.h)

add_custom_command(OUTPUT ${VEXIL_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXIL_HEADER_DIR}
  COMMAND vexil header -o ${VEXIL_HEADER}
  DEPENDS vexil
  COMMENT "Writing the runtime's C header")
add_custom_target(vexil_header DEPENDS ${VEXIL_HEADER})

# Builds the C file SOURCE into the module OUTPUT, as part of the target TARGET.
function(vexil_add_module target source output)
  get_filename_component(name ${output} NAME_WE)
  get_filename_component(directory ${output} DIRECTORY)
  set(object ${directory}/${name}.o)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VEXIL_GUEST_CC} ${VEXIL_GUEST_CFLAGS} ${ARGN} -I${VEXIL_HEADER_DIR} -c ${source} -o ${object}
    COMMAND vexil module ${object} -o ${output}
    DEPENDS ${source} ${VEXIL_HEADER} vexil
    COMMENT "Building module ${name}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
