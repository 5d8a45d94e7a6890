# Cross build of the plug-ins for macOS with Debian's clang, lld and
# libc++ headers, one architecture per build tree:
#   -DKIV_MACOS_ARCH=arm64   (Apple Silicon, macOS 11 and later)
#   -DKIV_MACOS_ARCH=x86_64  (Intel, macOS 10.13 and later)
# with -DKIV_PLUGINS_ONLY=ON. There is no Apple SDK: the C library headers
# and the link stubs of libSystem and libc++ are the project's own
# (macos/sysroot), and the libc++ headers Debian's. The host's functions
# are left undefined, to be found in the host when it loads a bundle.
set(CMAKE_SYSTEM_NAME Darwin)
if(NOT KIV_MACOS_ARCH)
  set(KIV_MACOS_ARCH arm64)
endif()
set(CMAKE_SYSTEM_PROCESSOR ${KIV_MACOS_ARCH})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KIV_MACOS_ARCH)
if(KIV_MACOS_ARCH STREQUAL "arm64")
  set(CMAKE_OSX_DEPLOYMENT_TARGET 11.0)
elseif(KIV_MACOS_ARCH STREQUAL "x86_64")
  set(CMAKE_OSX_DEPLOYMENT_TARGET 10.13)
else()
  message(FATAL_ERROR "KIV_MACOS_ARCH is arm64 or x86_64, not ${KIV_MACOS_ARCH}")
endif()
set(CMAKE_OSX_ARCHITECTURES ${KIV_MACOS_ARCH})
get_filename_component(CMAKE_OSX_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../macos/sysroot ABSOLUTE)
set(triple ${KIV_MACOS_ARCH}-apple-macos${CMAKE_OSX_DEPLOYMENT_TARGET})

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
set(CMAKE_INSTALL_NAME_TOOL llvm-install-name-tool-14)

# Debian's libc++ headers, ahead of the C library's (the compiler looks for
# none of the build machine's C++ headers for this target). The source
# folder is written as "." in the object files' debugging information.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES /usr/lib/llvm-14/include/c++/v1)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_C_FLAGS_INIT "-ffile-prefix-map=${source_dir}=.")
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++ -ffile-prefix-map=${source_dir}=.")
# Linked by lld's Mach-O linker, which signs arm64 code ad hoc by itself;
# told a linker version that takes -platform_version (the lowest macOS and
# the SDK's, here the same). No debug map in the bundles: it would name the
# build tree's object files.
set(link_flags "--ld-path=/usr/bin/ld64.lld-14 -mlinker-version=711 -Wl,-S -Wl,-dead_strip_dylibs")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
# Nothing of the build machine is searched for libraries or programs to run
# on the target.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_OSX_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler checks compile only: linking a program needs a start-up file
# that a bundle does without.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
