# The Windows builds the Wine tests run, one per architecture, and what each needs. Included by
# tests/wine and tests/package (the installer test uses the i686 prefix), so they agree:
#   x86_64  the win64 preset, run natively by wine64: the fast everyday target;
#   i686    the win32 preset, the release users get, run by 32-bit Wine under qemu-i386
#           (scripts/setup-i386-emulation.sh); its tests report a skip when the machine refuses.
# For each ARCH: zorvik_wine_exe_ARCH, zorvik_wine_cc_ARCH (mingw gcc for the helpers, empty when
# missing), zorvik_wine_prefix_ARCH (start of the case name: "" for x86_64, "i686_"),
# zorvik_wine_state_ARCH (the shared prefix of one run), zorvik_wine_fixture_ARCH,
# zorvik_wine_preset_ARCH (the preset of the build folder) and zorvik_wine_build_fixture_ARCH (the
# fixture that brings that build up to date before its tests run it).
set(ZORVIK_WIN64_EXE "${CMAKE_SOURCE_DIR}/build/win64/zorvik.exe"
    CACHE FILEPATH "zorvik.exe of the win64 preset, run by the Wine tests")
set(ZORVIK_WIN32_EXE "${CMAKE_SOURCE_DIR}/build/win32/zorvik.exe"
    CACHE FILEPATH "zorvik.exe of the win32 preset, the release, run by the Wine tests under emulation")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# What the Windows builds and their tests need, each looked up where the Windows presets' toolchain
# files look for the compilers (the PATH), or where the tests run it from (Wine's own folder). A
# missing one stops the configure with the Debian package that brings it: a half-failed install
# must not pass with no Windows test run. Leaving these tests out is asked for by name
# (-DZORVIK_SKIP_WINDOWS_TESTS=ON, which leaves tests/wine and tests/package out), never by
# default.
function(zorvik_require_windows_tool variable name package)
  if(DEFINED CACHE{${variable}} AND NOT EXISTS "${${variable}}")
    unset(${variable} CACHE)  # found by an earlier configure, gone since
  endif()
  if(ARGN)
    find_program(${variable} ${name} PATHS ${ARGN} NO_DEFAULT_PATH)
  else()
    find_program(${variable} ${name} NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
  endif()
  if(NOT ${variable})
    if(ARGN)
      set(where "in ${ARGN}")
    else()
      set(where "on the PATH")
    endif()
    message(FATAL_ERROR "${name} not found ${where}: the Windows builds and their tests under "
                        "Wine need it. Install the Debian package ${package} (apt-get install "
                        "${package}; scripts/install-deps.sh installs it), or leave the Windows "
                        "tests out on purpose with -DZORVIK_SKIP_WINDOWS_TESTS=ON.")
  endif()
endfunction()
zorvik_require_windows_tool(ZORVIK_MINGW64_CC x86_64-w64-mingw32-gcc g++-mingw-w64-x86-64)
zorvik_require_windows_tool(ZORVIK_MINGW64_CXX x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64)
zorvik_require_windows_tool(ZORVIK_MINGW32_CC i686-w64-mingw32-gcc g++-mingw-w64-i686)
zorvik_require_windows_tool(ZORVIK_MINGW32_CXX i686-w64-mingw32-g++ g++-mingw-w64-i686)
zorvik_require_windows_tool(ZORVIK_MINGW32_OBJDUMP i686-w64-mingw32-objdump
                            binutils-mingw-w64-i686)
zorvik_require_windows_tool(ZORVIK_WINE wine wine)
zorvik_require_windows_tool(ZORVIK_WINE64 wine64 wine64 /usr/lib/wine)
zorvik_require_windows_tool(ZORVIK_WINESERVER wineserver wine64 /usr/lib/wine)

set(zorvik_wine_arches x86_64 i686)
set(zorvik_wine_exe_x86_64 ${ZORVIK_WIN64_EXE})
set(zorvik_wine_exe_i686 ${ZORVIK_WIN32_EXE})
set(zorvik_wine_cc_x86_64 ${ZORVIK_MINGW64_CC})
set(zorvik_wine_cc_i686 ${ZORVIK_MINGW32_CC})
set(zorvik_wine_prefix_x86_64 "")
set(zorvik_wine_prefix_i686 "i686_")
set(zorvik_wine_state_x86_64 ${CMAKE_BINARY_DIR}/tests/wine/wine-state)
set(zorvik_wine_state_i686 ${CMAKE_BINARY_DIR}/tests/wine/wine-state-i686)
set(zorvik_wine_fixture_x86_64 wine.env)
set(zorvik_wine_fixture_i686 wine.i686_env)
set(zorvik_wine_preset_x86_64 win64)
set(zorvik_wine_preset_i686 win32)
set(zorvik_wine_build_fixture_x86_64 wine.build)
set(zorvik_wine_build_fixture_i686 wine.i686_build)
# An i686 test that finds no working emulation exits with this code, which CTest shows as skipped.
set(zorvik_wine_skip_code 77)
