# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX threads
# flavour, whose libstdc++ has std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUMBLY_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUMBLY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUMBLY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUMBLY_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZUMBLY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross-built programs run under Wine when a test asks for one.
find_program(ZUMBLY_WINE NAMES wine)
if(ZUMBLY_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUMBLY_WINE})
endif()
