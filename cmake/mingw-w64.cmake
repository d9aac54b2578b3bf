# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# so std::thread and std::mutex work).
#
#   prefix=$(scripts/deps-windows.sh)
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DWF_DEPS_PREFIX="$prefix"
#
# WF_DEPS_PREFIX (a -D value or the environment variable) is the folder with
# the static SDL2 that scripts/deps-windows.sh built; find_package(SDL2 CONFIG)
# looks there.
# Programs are linked statically (libgcc, libstdc++, winpthread too): an .exe
# needs no DLL beside it. Where wine is installed, it runs the .exe files for
# ctest and add_test.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(WF_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${WF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${WF_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${WF_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB ${WF_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "ranlib")

if(NOT WF_DEPS_PREFIX AND DEFINED ENV{WF_DEPS_PREFIX})
  set(WF_DEPS_PREFIX "$ENV{WF_DEPS_PREFIX}")
endif()
# try_compile projects read this file again: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WF_DEPS_PREFIX)

# Headers, libraries and packages come only from the mingw sysroot and the
# prefix; programs (code generators, tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${WF_MINGW_TRIPLE} ${WF_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config, where a project still uses it, sees only the prefix.
if(WF_DEPS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${WF_DEPS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# A self-contained .exe: no libgcc_s, libstdc++ or libwinpthread DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(WF_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(WF_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WF_WINE})
endif()
