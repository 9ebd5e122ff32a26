# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler
# (package g++-aarch64-linux-gnu). What it builds runs on this machine under
# qemu user emulation (package qemu-user), which CTest and GoogleTest's test
# discovery use through CMAKE_CROSSCOMPILING_EMULATOR.
#
# Headers, libraries and CMake packages are looked for only under the ARM
# system root /usr/aarch64-linux-gnu and under any directory given before this
# file as CMAKE_FIND_ROOT_PATH, for example a prefix holding a GoogleTest built
# for ARM (-DCMAKE_FIND_ROOT_PATH=/path/to/stage, with the prefix /usr inside).
# Programs, such as gzip, are the build machine's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
