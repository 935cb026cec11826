# The releases, read from debian/changelog: its newest entry is the version
# being made, so a release is written down once, with its date, as
#   dch -v <version>-1
# and the project's version, the manual page's date, the metainfo's release
# list and the package's time stamps all follow from it. Included before
# project(), which takes the version from here.
#   KORBELLO_RELEASE_VERSION   the newest upstream version (no Debian revision);
#                              in a snapshot's tarball that snapshot's
#                              version, such as 0.82+git20270102.6ff3b53
#   KORBELLO_PROJECT_VERSION   its numbers alone, for project()
#   KORBELLO_RELEASE_DATE      its date, YYYY-MM-DD
#   KORBELLO_RELEASES          every upstream version, newest first, and
#   KORBELLO_RELEASE_DATE_<v>  the date of its first entry
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
# Only the heading and the sign-off of each entry (a semicolon would split
# any other line into list items).
file(STRINGS ${changelog} changelog_lines REGEX "^(korbello \\(| -- )")
set(KORBELLO_RELEASES)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^korbello \\(([0-9][0-9A-Za-z.+~]*)-[0-9A-Za-z.+~]+\\) ")
    set(entry_version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " AND entry_version)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
    string(LENGTH "${CMAKE_MATCH_1}" day_length)
    set(day ${CMAKE_MATCH_1})
    if(day_length EQUAL 1)
      set(day 0${day})
    endif()
    if(month LESS 10)
      set(month 0${month})
    endif()
    # An older entry of the same version (another Debian revision) comes
    # later in the file: the version's date is that of its first one.
    set(KORBELLO_RELEASE_DATE_${entry_version} ${CMAKE_MATCH_3}-${month}-${day})
    list(APPEND KORBELLO_RELEASES ${entry_version})
    unset(entry_version)
  else()
    message(FATAL_ERROR "debian/changelog: an entry that is not 'korbello (<version>-<revision>)' "
      "signed off with an RFC 5322 date: ${line}")
  endif()
endforeach()
list(REMOVE_DUPLICATES KORBELLO_RELEASES)
if(NOT KORBELLO_RELEASES)
  message(FATAL_ERROR "debian/changelog holds no entry")
endif()
list(GET KORBELLO_RELEASES 0 KORBELLO_RELEASE_VERSION)
set(KORBELLO_RELEASE_DATE ${KORBELLO_RELEASE_DATE_${KORBELLO_RELEASE_VERSION}})
string(REGEX MATCH "^[0-9]+(\\.[0-9]+)*" KORBELLO_PROJECT_VERSION ${KORBELLO_RELEASE_VERSION})
