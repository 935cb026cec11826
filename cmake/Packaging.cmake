# The Debian package, made by CPack from a build configured as the package
# wants it (tests/package/build.sh does this):
#   cmake -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=None -DKORBELLO_BUILD_TESTS=OFF ...
#   cpack -G DEB        # korbello_<version>_<arch>.deb
# with Debian's flags (dpkg-buildflags, which also map the build directory
# out of the binaries). The runtime dependencies come from dpkg-shlibdeps.

set(KORBELLO_PACKAGE_MAINTAINER "The Korbello developers <korbello@example.org>" CACHE STRING
  "Maintainer field of the Debian package, and author of its changelog")
set(KORBELLO_COPYRIGHT_YEARS 2026)
set(KORBELLO_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/korbello)
# The changelog's date is in the form of RFC 5322.
execute_process(COMMAND date -u -R -d ${KORBELLO_RELEASE_DATE}
  OUTPUT_VARIABLE KORBELLO_RELEASE_DATE_RFC5322 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u +%s -d ${KORBELLO_RELEASE_DATE}
  OUTPUT_VARIABLE KORBELLO_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackOptions.cmake.in ${PROJECT_BINARY_DIR}/package/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package/CPackOptions.cmake)

# What Debian requires of every package's documentation directory: the
# copyright and a changelog, the latter compressed without a time stamp.
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9 -n -c changelog > changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/package/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/package
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
  DESTINATION ${KORBELLO_PACKAGE_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korbello)
set(CPACK_PACKAGE_VENDOR "The Korbello developers")
set(CPACK_PACKAGE_CONTACT ${KORBELLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORBELLO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The manual page sends users to amixer and alsamixer; Qt's own catalogues
# give the questions' Yes and No in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "alsa-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KORBELLO_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio mixer for ALSA sound cards")
set(CPACK_PACKAGE_DESCRIPTION "Korbello shows every playback channel of a sound card as a channel strip
with one or two sliders, the values, an on/off button and a link button
for stereo channels. Changes are written to the card at once, changes made
by other programs show up within a fifth of a second, and the volumes are
saved at the end and put back at the next start.
.
The package also holds a virtual sound card, an ALSA control plugin for
trying the mixer on a machine without a sound card, and the control sets
of real sound cards for it.")
include(CPack)
