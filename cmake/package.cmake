# make package: a Debian package of what make install puts in place, with the documents Debian
# asks of every package (its changelog and copyright in share/doc/quillmere).

# The package's Maintainer: whoever builds it, as Debian's own tools name them (DEBFULLNAME and
# DEBEMAIL), else the name and address git knows for the source tree.
set(qmw_name "$ENV{DEBFULLNAME}")
set(qmw_email "$ENV{DEBEMAIL}")
find_package(Git QUIET)
if(GIT_FOUND)
  if(qmw_name STREQUAL "")
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE qmw_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(qmw_email STREQUAL "")
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE qmw_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(qmw_name STREQUAL "" OR qmw_email STREQUAL "")
  set(qmw_maintainer "")
else()
  set(qmw_maintainer "${qmw_name} <${qmw_email}>")
endif()
set(QMW_PACKAGE_MAINTAINER "${qmw_maintainer}" CACHE STRING
    "The package's Maintainer, as \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL, else git's user.name and user.email)")
if(QMW_PACKAGE_MAINTAINER STREQUAL "")
  message(STATUS "make package needs a Maintainer: set DEBFULLNAME and DEBEMAIL, or "
                 "-DQMW_PACKAGE_MAINTAINER='Name <address>'")
elseif(NOT QMW_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(WARNING "QMW_PACKAGE_MAINTAINER should read \"Name <address>\", not "
                      "\"${QMW_PACKAGE_MAINTAINER}\"")
endif()

# The Debian changelog of this build of the kit, and the copyright file from the LICENSE.
set(QMW_PACKAGE_REVISION 1)
set(qmw_doc ${CMAKE_BINARY_DIR}/share/doc/quillmere)
string(TIMESTAMP qmw_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${qmw_doc}/changelog.Debian.in
"quillmere (${PROJECT_VERSION}-${QMW_PACKAGE_REVISION}) unstable; urgency=medium

  * Quillmere Workshop ${PROJECT_VERSION}, built from its source tree.

 -- ${QMW_PACKAGE_MAINTAINER}  ${qmw_date}
")
configure_file(${qmw_doc}/changelog.Debian.in ${qmw_doc}/changelog.Debian COPYONLY)
add_custom_command(OUTPUT ${qmw_doc}/changelog.Debian.gz
  COMMAND sh -c "gzip -9nc \"$0\" >\"$1.tmp\" && mv \"$1.tmp\" \"$1\""
          ${qmw_doc}/changelog.Debian ${qmw_doc}/changelog.Debian.gz
  DEPENDS ${qmw_doc}/changelog.Debian VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${qmw_doc}/changelog.Debian.gz)
add_dependencies(programs package_documents)

# The machine-readable form Debian reads, the licence's text indented under its name.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE qmw_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" qmw_notice "${qmw_license}")
set(qmw_notice "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n" "" qmw_license_text "${qmw_license}")
string(STRIP "${qmw_license_text}" qmw_license_text)
string(REPLACE "\n\n" "\n.\n" qmw_license_text "${qmw_license_text}")
string(REPLACE "\n" "\n " qmw_license_text "${qmw_license_text}")
file(WRITE ${qmw_doc}/copyright.in
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Quillmere Workshop

Files: *
Copyright: ${qmw_notice}
License: Expat
 ${qmw_license_text}
")
configure_file(${qmw_doc}/copyright.in ${qmw_doc}/copyright COPYONLY)
install(FILES ${qmw_doc}/copyright ${qmw_doc}/changelog.Debian.gz DESTINATION share/doc/quillmere)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME quillmere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere Workshop")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "building kit for the world files of CircleMUD servers")
set(CPACK_PACKAGE_CONTACT "${QMW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QMW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QMW_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmere Workshop prepares the entries of one zone of a CircleMUD game in
private work files, edits every field on 80x25 terminal screens, and compiles
them into the world files that the game server loads, checking each file the
way the server's loader reads it. qmw is the start menu that leads to the
modules, one for each kind of entry.")
set(CPACK_STRIP_FILES ON)
find_program(QMW_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QMW_DPKG_SHLIBDEPS)
  # The exact runtime packages (ncurses among them) of the libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libncursesw6, libtinfo6")
endif()
include(CPack)
