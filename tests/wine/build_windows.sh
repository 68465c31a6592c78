#!/usr/bin/env bash
# The Wine tests' build fixture: brings the Windows build they run up to date, so that an edit
# followed by `cmake --build --preset linux && ctest --preset linux -R '^wine\.'` tests the edited
# program and not an older zorvik.exe. A build folder that was never configured is configured by
# its preset; one made for another home site than the Linux build fails here, since the expected
# values come from the Linux build.
# usage: build_windows.sh SOURCE_DIR PRESET EXE HOME_SITE
set -euo pipefail
source_dir=$1 preset=$2 exe=$3 site=$4
folder=$(dirname "$exe")

if [ ! -f "$folder/CMakeCache.txt" ]; then
  if [ "$(realpath -m "$folder")" != "$(realpath -m "$source_dir/build/$preset")" ]; then
    echo "FAIL: $exe is not in a configured build folder; configure $folder or set" \
         "ZORVIK_WIN64_EXE/ZORVIK_WIN32_EXE to the zorvik.exe of one" >&2
    exit 1
  fi
  echo "configuring $folder (cmake --preset $preset -DZORVIK_HOME_SITE=$site)"
  (cd "$source_dir" && cmake --preset "$preset" "-DZORVIK_HOME_SITE=$site" >/dev/null)
fi
built_for=$(sed -n 's/^ZORVIK_HOME_SITE:STRING=//p' "$folder/CMakeCache.txt")
if [ "$built_for" != "$site" ]; then
  echo "FAIL: $folder is configured for $built_for, the tests expect $site (the Linux build's" \
       "setting): cmake -B $folder -DZORVIK_HOME_SITE=$site" >&2
  exit 1
fi
# No job count of its own: cmake takes the caller's CMAKE_BUILD_PARALLEL_LEVEL, make its MAKEFLAGS.
cmake --build "$folder" --target zorvik
[ -f "$exe" ] || { echo "FAIL: building $folder made no $exe" >&2; exit 1; }
echo "up to date: $exe"
