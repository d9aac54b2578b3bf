# SPDX-License-Identifier: MIT
# The release that this version of the game is: its date and what changed,
# read once from packaging/changelog.in (the Debian changelog's newest entry)
# for everything that tells the player about it: the package's changelog and
# AppStream metadata, the manual page, the Windows README and installer.
#
#   WF_RELEASE_TIME    the release's time as the changelog's trailer writes it
#   WF_RELEASE_EPOCH   the same in seconds
#   WF_RELEASE_DATE    its day, as 2026-12-12
#   WF_CHANGES_TEXT    the entry's items as plain text, "- " before each, one
#                      item a line (its wrapped lines joined)
#   WF_CHANGES_XML     the same as AppStream's <p> paragraphs
#   WF_CHANGES_WRAPPED the same wrapped at 72 columns
#   WF_CHANGES_LIST    the items, a CMake list

set(WF_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WF_CHANGELOG})

# The entry: its header names the version (filled in by CMake), its items
# start with "  * ", and its trailer line ends with the release's time.
# A semicolon would split CMake's list of lines: it stands in as a character
# no text has while the lines are taken apart.
file(READ ${WF_CHANGELOG} text)
string(ASCII 31 unit)
string(REPLACE ";" "${unit}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(POP_FRONT lines header)
if(NOT header MATCHES "^weihnachtsflug \\(@PROJECT_VERSION@\\) ")
  message(FATAL_ERROR "${WF_CHANGELOG}: the newest entry must be for @PROJECT_VERSION@: ${header}")
endif()
set(WF_CHANGES_LIST)
set(item)
set(trailer)
foreach(line IN LISTS lines)
  if(line MATCHES "^ -- ")
    set(trailer "${line}")
    break()
  elseif(line MATCHES "^  \\* (.*)$")
    if(item)
      list(APPEND WF_CHANGES_LIST "${item}")
    endif()
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)$" AND item)
    string(APPEND item " ${CMAKE_MATCH_1}")
  endif()
endforeach()
if(item)
  list(APPEND WF_CHANGES_LIST "${item}")
endif()
string(REPLACE "${unit}" "\\;" WF_CHANGES_LIST "${WF_CHANGES_LIST}")
if(NOT WF_CHANGES_LIST)
  message(FATAL_ERROR "${WF_CHANGELOG}: the newest entry lists no change")
endif()
if(NOT trailer MATCHES "  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
  message(FATAL_ERROR "${WF_CHANGELOG}: the entry's last line must end with its time in UTC, "
                      "as 'Sat, 12 Dec 2026 00:00:00 +0000': ${trailer}")
endif()
set(WF_RELEASE_TIME "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5}:${CMAKE_MATCH_6}:${CMAKE_MATCH_7} +0000")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_3} m)
if(m LESS 0)
  message(FATAL_ERROR "${WF_CHANGELOG}: no month ${CMAKE_MATCH_3}")
endif()
math(EXPR m "${m} + 1")
set(y ${CMAKE_MATCH_4})
math(EXPR d "${CMAKE_MATCH_2}")
math(EXPR seconds "(${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}) * 60 + ${CMAKE_MATCH_7}")
# Days since 1970 of the date (the proleptic Gregorian calendar, years from March).
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR WF_RELEASE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400 + ${seconds}")
# The same time written back by CMake must give the same line: a wrong
# weekday or day of the month shows here.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${WF_RELEASE_EPOCH})
string(TIMESTAMP check "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP WF_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
if(NOT check STREQUAL WF_RELEASE_TIME)
  message(FATAL_ERROR "${WF_CHANGELOG}: the release time '${WF_RELEASE_TIME}' is not a real "
                      "date ('${check}'?)")
endif()

set(WF_CHANGES_TEXT)
set(WF_CHANGES_XML)
foreach(item IN LISTS WF_CHANGES_LIST)
  string(APPEND WF_CHANGES_TEXT "- ${item}\n")
  string(REPLACE "&" "&amp;" xml "${item}")
  string(REPLACE "<" "&lt;" xml "${xml}")
  string(REPLACE ">" "&gt;" xml "${xml}")
  if(WF_CHANGES_XML)
    string(APPEND WF_CHANGES_XML "\n        ")
  endif()
  string(APPEND WF_CHANGES_XML "<p>${xml}</p>")
endforeach()
string(STRIP "${WF_CHANGES_TEXT}" WF_CHANGES_TEXT)

# The same wrapped at 72 columns for a plain README, continuation lines
# indented under the item's text.
set(WF_CHANGES_WRAPPED)
foreach(item IN LISTS WF_CHANGES_LIST)
  string(REPLACE ";" "${unit}" words "${item}")
  string(REPLACE " " ";" words "${words}")
  set(line "-")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 72 AND NOT line STREQUAL "-")
      string(APPEND WF_CHANGES_WRAPPED "${line}\n")
      set(line " ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(APPEND WF_CHANGES_WRAPPED "${line}\n")
endforeach()
string(REPLACE "${unit}" ";" WF_CHANGES_WRAPPED "${WF_CHANGES_WRAPPED}")
string(STRIP "${WF_CHANGES_WRAPPED}" WF_CHANGES_WRAPPED)
