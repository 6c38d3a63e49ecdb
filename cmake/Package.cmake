# `cpack -G DEB` in the build folder: vexil_VERSION_ARCH.deb of what `cmake --install` installs,
# under /usr. Depends comes from the libraries the command links (dpkg-shlibdeps) and the fonts
# the runtime draws text with; FFmpeg, which only movies open, is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install step writes vexil.pc under the final prefix, so the package is staged with DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "runtime for Vexil Basic programs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "runs, debugs and packs Vexil Basic programs\n The vexil command links a program's module image against the runtime's commands\n (2D and 3D graphics, sound, input, files, networking) and runs it. Includes the C\n header and pkg-config file for building modules, the man page and examples.")
set(CPACK_PACKAGE_CONTACT "Vexil developers <vexil@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Debian names FFmpeg's library packages by their major versions.
set(VEXIL_FFMPEG_PACKAGES)
foreach(library avformat avcodec swscale swresample avutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_lib${library}_VERSION}")
  list(APPEND VEXIL_FFMPEG_PACKAGES "lib${library}${major}")
endforeach()
list(JOIN VEXIL_FFMPEG_PACKAGES ", " VEXIL_FFMPEG_PACKAGES)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${VEXIL_FFMPEG_PACKAGES}, libgl1-mesa-dri")
include(CPack)
