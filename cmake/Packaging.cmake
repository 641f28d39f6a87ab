# Installation layout and the Debian package.
#
# The program and quillctl go to bin/, the two shared libraries to lib/ (their
# own folders install them); the installed executables find the libraries
# through a run path relative to themselves, so an installation works from
# any prefix. Desktop files, the collection file type and the icon come from
# res/.

set(quill_relative_rpath "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
set_target_properties(quillctl PROPERTIES INSTALL_RPATH "${quill_relative_rpath}")
if(TARGET quill)
  set_target_properties(quill PROPERTIES INSTALL_RPATH "${quill_relative_rpath}")
  install(TARGETS quill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "dvd-quill")
set(CPACK_PACKAGE_VENDOR "DVD Quill")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Catalogue of a DVD and laserdisc collection")
set(CPACK_PACKAGE_DESCRIPTION
  "DVD Quill keeps a personal collection of DVDs and laserdiscs: movies, discs, cast and crew,\n"
  "who owns, ordered, wishes for or borrowed which disc, folders and notes. Movie details\n"
  "can be typed in, imported from text files or read from web sites.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "DVD Quill developers <dvd-quill@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
# The libraries the binaries link decide the dependencies; the package's own
# two libraries are found beside it through the run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
# Qt loads its display plugins at run time, where the link does not show them.
if(TARGET quill)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
endif()
# The collection file type and the menu entry take effect through the
# triggers of these packages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, libqt6svg6, sqlite3")
include(CPack)
