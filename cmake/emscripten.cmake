# SPDX-License-Identifier: MIT
# Building for the web with Debian's Emscripten: Emscripten's own toolchain
# file plus two fixes for Debian.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# (`emcmake cmake ...` works too.) The page needs no library: the game draws
# into the canvas and its text from its own glyphs. Never use Emscripten's
# ports (-sUSE_SDL=2 and the like): they download at build time. Executables
# are .js files with a .wasm beside them; ctest runs them with node.

if(NOT WF_EMSCRIPTEN_ROOT)
  if(DEFINED ENV{EMSCRIPTEN})
    set(WF_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}")
  else()
    find_program(WF_EM_CONFIG em-config)
    if(NOT WF_EM_CONFIG)
      message(FATAL_ERROR "Emscripten is not installed (scripts/install-deps.sh web)")
    endif()
    execute_process(COMMAND "${WF_EM_CONFIG}" EMSCRIPTEN_ROOT
                    OUTPUT_VARIABLE WF_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(WF_EMSCRIPTEN_ROOT "${WF_EMSCRIPTEN_ROOT}" CACHE PATH "Emscripten's folder")
endif()

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WF_EMSCRIPTEN_ROOT)

# Node 18 and later have a global fetch(), and the loader of Emscripten 3.1.6
# then fetches the .wasm by its file path, which fails: node runs the programs
# without it (also in place of the emulator that emcmake passes).
find_program(WF_NODE NAMES node nodejs)
if(WF_NODE AND NOT CMAKE_CROSSCOMPILING_EMULATOR MATCHES "no-experimental-fetch")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${WF_NODE};--no-experimental-fetch"
      CACHE STRING "runs the programs built for the web" FORCE)
endif()

include("${WF_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Emscripten's linker runs node scripts that need Debian's acorn module, which
# a node from elsewhere does not find by itself.
set(WF_NODE_PATH "/usr/share/nodejs")
set(ENV{NODE_PATH} "${WF_NODE_PATH}")
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${WF_NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${WF_NODE_PATH}")
