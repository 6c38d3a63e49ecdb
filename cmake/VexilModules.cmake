# Building C sources into program modules: gcc -m32 against the runtime's generated header,
# then `vexil module`.
find_program(VEXIL_GUEST_CC NAMES gcc REQUIRED)
set(VEXIL_GUEST_CFLAGS -m32 -ffreestanding -fno-pic -mpreferred-stack-boundary=2
    -fno-asynchronous-unwind-tables -fno-stack-protector -O1 -Wall -Wextra -Wno-unused-parameter)
set(VEXIL_HEADER_DIR ${PROJECT_BINARY_DIR}/include)
set(VEXIL_HEADER ${VEXIL_HEADER_DIR}/vexil.h)

add_custom_command(OUTPUT ${VEXIL_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXIL_HEADER_DIR}
  COMMAND ${CMAKE_COMMAND} -E env ${VEXIL_LEAK_OPTIONS} $<TARGET_FILE:vexil> header -o ${VEXIL_HEADER}
  DEPENDS vexil
  COMMENT "Writing the runtime's C header")
add_custom_target(vexil_header ALL DEPENDS ${VEXIL_HEADER})

# Builds SOURCE into the module OUTPUT; FLAGS follow (and may override) the default guest flags,
# MODULE_OPTIONS go to `vexil module`.
function(vexil_add_module target source output)
  cmake_parse_arguments(PARSE_ARGV 3 MODULE "" "" "FLAGS;MODULE_OPTIONS")
  get_filename_component(name ${output} NAME_WE)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
  add_custom_command(OUTPUT ${output}
    COMMAND ${VEXIL_GUEST_CC} ${VEXIL_GUEST_CFLAGS} ${MODULE_FLAGS} -I${VEXIL_HEADER_DIR} -c ${source} -o ${object}
    COMMAND ${CMAKE_COMMAND} -E env ${VEXIL_LEAK_OPTIONS} $<TARGET_FILE:vexil> module ${MODULE_MODULE_OPTIONS} ${object} -o ${output}
    DEPENDS ${source} ${VEXIL_HEADER} vexil
    COMMENT "Building module ${name}")
  add_custom_target(${target} ALL DEPENDS ${output})
  add_dependencies(${target} vexil_header)
endfunction()
