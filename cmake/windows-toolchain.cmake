# Cross-compiling the engine for 64-bit Windows with Debian's mingw-w64 (the POSIX-thread flavour,
# whose C++ runtime has std::thread), statically linked so that brio.exe needs no runtime DLLs.
# BRIO_WINDOWS_PREFIX names the folder holding the cross-built dependencies (tools/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(brio_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${brio_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${brio_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${brio_mingw}-windres)

if(NOT BRIO_WINDOWS_PREFIX AND DEFINED ENV{BRIO_WINDOWS_PREFIX})
  set(BRIO_WINDOWS_PREFIX $ENV{BRIO_WINDOWS_PREFIX})
endif()
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${brio_mingw} ${BRIO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's .pc files only, with the libraries static ones need.
if(BRIO_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${BRIO_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_ARGN --static)
endif()

# The C runtime's own printf lacks C99's length modifiers (%zu, %lld); mingw-w64 brings its own.
# The compiler would still check formats against the runtime's printf: the Linux build checks them.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -Wno-format")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -Wno-format")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
