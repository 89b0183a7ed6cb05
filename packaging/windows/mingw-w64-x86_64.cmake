# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-thread variant, whose
# C++ runtime has std::thread). Libraries are looked for in MIRELOCK_WINDOWS_PREFIX (where
# scripts/package-windows installs the ones it builds) and in the compiler's own folder only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(DEFINED ENV{MIRELOCK_WINDOWS_PREFIX})
    list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{MIRELOCK_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine at build time (gtest_discover_tests) and in the tests. Without
# address-space randomisation: with it, about one Wine start in two thousand fails before the
# program runs ("failed to map the shared user data"), when the kernel happens to place
# something where Wine keeps that page.
find_program(MIRELOCK_WINE wine)
find_program(MIRELOCK_SETARCH setarch)
if(MIRELOCK_WINE AND MIRELOCK_SETARCH)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRELOCK_SETARCH} x86_64 -R ${MIRELOCK_WINE})
elseif(MIRELOCK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRELOCK_WINE})
endif()
