# The version this build says it is. A release (a source tree without git,
# or the commit tagged v<release version>) is the release version of
# debian/changelog; any other commit of a git checkout adds the commit's
# date and hash, 0.82+git20270102.6ff3b53, which sorts after 0.82 and
# before the next release, as Debian orders versions.
#   KORBELLO_VERSION        the version
#   KORBELLO_VERSION_DATE   its date: the release's, or the commit's
#   KORBELLO_FROM_GIT       whether it is a commit's
set(KORBELLO_VERSION ${KORBELLO_RELEASE_VERSION})
set(KORBELLO_VERSION_DATE ${KORBELLO_RELEASE_DATE})
set(KORBELLO_FROM_GIT OFF)
find_package(Git QUIET)
if(EXISTS ${PROJECT_SOURCE_DIR}/.git AND GIT_FOUND)
  set(git ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR})
  execute_process(COMMAND ${git} describe --tags --exact-match --match v${KORBELLO_RELEASE_VERSION} HEAD
    RESULT_VARIABLE untagged OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${git} log -1 --format=%cd.%h --abbrev=7 --date=format-local:%Y%m%d
    RESULT_VARIABLE no_commit OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(untagged AND NOT no_commit AND commit MATCHES "^([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])\\.[0-9a-f]+$")
    set(KORBELLO_VERSION ${KORBELLO_RELEASE_VERSION}+git${commit})
    set(KORBELLO_VERSION_DATE ${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3})
    set(KORBELLO_FROM_GIT ON)
  endif()
  # Configured again when a commit is made, checked out or tagged.
  foreach(path HEAD logs/HEAD packed-refs refs/tags)
    execute_process(COMMAND ${git} rev-parse --path-format=absolute --git-path ${path}
      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(file AND EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()
message(STATUS "Korbello ${KORBELLO_VERSION}")

# The version in one translation unit of its own, so that a new commit
# rebuilds that file alone; scripts read the build directory's "version".
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${PROJECT_BINARY_DIR}/generated/korbello/Version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.cpp.in ${PROJECT_BINARY_DIR}/generated/korbello/Version.cpp @ONLY)
add_library(korbello_version STATIC ${PROJECT_BINARY_DIR}/generated/korbello/Version.cpp)
target_include_directories(korbello_version PUBLIC ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(korbello_version PRIVATE korbello_options)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/version CONTENT "@KORBELLO_VERSION@\n" @ONLY)
