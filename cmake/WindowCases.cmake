# SPDX-License-Identifier: MIT
# The window tests' cases registered from their programs' own list
# (`PROGRAM --list`: a case a line, its name, the desktops it holds on and how
# it runs), at test time, the way gtest_discover_tests registers a GoogleTest
# program's cases. Each case a desktop holds becomes the test PREFIX.NAME.
#
# wf_window_cases(
#   DESKTOP <word>         the desktop whose cases these are (bare, openbox,
#                          none, weston, wine: the words of --list)
#   PREFIX <prefix>        the tests' names: PREFIX.NAME
#   [STRIP <regex>]        taken from a case's name for its test's
#   PROGRAM <file>         the program that lists (a generator expression
#   | PROGRAM_FROM_ENV <v> may name it), or the environment variable that
#                          names it when ctest runs
#   COMMAND <words...>     the test's command; @CASE@ is the case, @GAME@ the game
#   GAME <file>            the game that @GAME@ names
#   [GAME_<name> <file> FIXTURES_<name> <fixtures>]  the game of the cases
#                          that say game=<name>, and the fixtures they need
#   [ENVIRONMENT <list>] [LABELS <list>] [TIMEOUT <s>] [FIXTURES_REQUIRED <list>]
#   [RESOURCE_LOCK <name>] [SKIP_RETURN_CODE <code>]
#   [SHARD <i>/<n>])       only every n-th case of the desktop's, from the
#                          i-th (counting from 0): the cases split between
#                          calls that give each its own resources
#
# A case line's words after its name: desktops, "serial" (RUN_SERIAL),
# "timeout=S" (instead of TIMEOUT), "env=VAR=VALUE" (after ENVIRONMENT),
# "game=NAME". Where the program is not there, one test PREFIX.cases-not-listed
# runs the command with --list for the case: it fails, or is skipped where the
# command says so.
function(wf_window_cases)
  cmake_parse_arguments(
    arg ""
    "DESKTOP;PREFIX;STRIP;PROGRAM;PROGRAM_FROM_ENV;GAME;GAME_installer;TIMEOUT;RESOURCE_LOCK;SKIP_RETURN_CODE;SHARD"
    "COMMAND;ENVIRONMENT;LABELS;FIXTURES_REQUIRED;FIXTURES_installer" ${ARGN})
  string(REPLACE "/" "-of-" shard "${arg_SHARD}")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${arg_PREFIX}-${arg_DESKTOP}${shard}-cases.cmake")
  set(content "")
  foreach(var DESKTOP PREFIX STRIP PROGRAM PROGRAM_FROM_ENV GAME GAME_installer TIMEOUT
              RESOURCE_LOCK SKIP_RETURN_CODE SHARD COMMAND ENVIRONMENT LABELS FIXTURES_REQUIRED
              FIXTURES_installer)
    string(APPEND content "set(wf_${var} [==[${arg_${var}}]==])\n")
  endforeach()
  string(APPEND content "include([==[${PROJECT_SOURCE_DIR}/cmake/WindowCasesAdd.cmake]==])\n")
  file(GENERATE OUTPUT "${script}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
