# Unicorn, the CPU engine that runs program code: 2.1 or newer, linked statically as libunicorn.a.
# Found through the pkg-config file of the newest copy scripts/bootstrap-unicorn unpacked into
# ${XDG_CACHE_HOME:-~/.cache}/vexil/unicorn-VERSION, else through the system's. Asked anew at
# every configure, so a copy unpacked after the first one is taken up. Defines Unicorn::static
# and VEXIL_UNICORN_VERSION.
set(VEXIL_UNICORN_MINIMUM 2.1)

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_unicorn_cache "$ENV{XDG_CACHE_HOME}/vexil")
else()
  set(_unicorn_cache "$ENV{HOME}/.cache/vexil")
endif()
file(GLOB _unicorn_cached_pc "${_unicorn_cache}/unicorn-*/usr/lib/*/pkgconfig/unicorn.pc")
list(SORT _unicorn_cached_pc COMPARE NATURAL ORDER DESCENDING)
set(_unicorn_pc_path "$ENV{PKG_CONFIG_PATH}")
if(_unicorn_cached_pc)
  list(GET _unicorn_cached_pc 0 _unicorn_pc)
  get_filename_component(_unicorn_pc_dir "${_unicorn_pc}" DIRECTORY)
  set(_unicorn_pc_path "${_unicorn_pc_dir}:${_unicorn_pc_path}")
endif()

function(_unicorn_query out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${_unicorn_pc_path}" ${PKG_CONFIG_EXECUTABLE} ${ARGN} unicorn
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "Unicorn ${VEXIL_UNICORN_MINIMUM} or newer is needed and pkg-config finds none: run scripts/bootstrap")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_unicorn_query(VEXIL_UNICORN_VERSION --modversion)
if(VEXIL_UNICORN_VERSION VERSION_LESS VEXIL_UNICORN_MINIMUM)
  message(FATAL_ERROR "Unicorn ${VEXIL_UNICORN_VERSION} is too old: program code needs Unicorn ${VEXIL_UNICORN_MINIMUM} or newer "
                      "(older ones send every guest store through a slow path). scripts/bootstrap fetches Debian 13's.")
endif()
_unicorn_query(_unicorn_libdir --variable=libdir)
_unicorn_query(_unicorn_includes --cflags-only-I)
_unicorn_query(_unicorn_static_libs --static --libs-only-l)
set(_unicorn_archive "${_unicorn_libdir}/libunicorn.a")
if(NOT EXISTS "${_unicorn_archive}")
  message(FATAL_ERROR "Unicorn ${VEXIL_UNICORN_VERSION} has no static library ${_unicorn_archive}")
endif()
string(REGEX REPLACE "(^| )-I" ";" _unicorn_includes "${_unicorn_includes}")
string(REGEX REPLACE "(^| )-l" ";" _unicorn_static_libs "${_unicorn_static_libs}")
list(REMOVE_ITEM _unicorn_includes "")
list(REMOVE_ITEM _unicorn_static_libs "" "unicorn")

add_library(Unicorn::static STATIC IMPORTED)
set_target_properties(Unicorn::static PROPERTIES IMPORTED_LOCATION "${_unicorn_archive}"
                      INTERFACE_INCLUDE_DIRECTORIES "${_unicorn_includes}" INTERFACE_LINK_LIBRARIES "${_unicorn_static_libs}")
message(STATUS "Unicorn ${VEXIL_UNICORN_VERSION}, linked statically: ${_unicorn_archive}")
