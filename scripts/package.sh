#!/usr/bin/env bash
# Builds the three release artifacts into one folder (default: dist/):
#   zorvik_VERSION_amd64.deb         the Linux client as a Debian package (CPack, linux preset)
#   zorvik-VERSION-win32.zip         the i686 Windows release, portable: zorvik.exe + README.txt
#   zorvik-VERSION-win32-setup.exe   the same executable in an NSIS installer
# Needs what scripts/install-deps.sh installs. Usage: package.sh [OUTPUT_FOLDER]
# Each build is brought up to date first (configured by its preset when it never was), so the
# artifacts are never older than the sources; the package tests run this as their CTest fixture.
# ZORVIK_LINUX_BUILD and ZORVIK_WIN32_BUILD name other build folders than build/linux and
# build/win32 (the package tests pass the ones they test).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)
linux_build=$(realpath -m "${ZORVIK_LINUX_BUILD:-build/linux}")
win32_build=$(realpath -m "${ZORVIK_WIN32_BUILD:-build/win32}")

# Builds the folder; one that was never configured is configured by the preset whose folder it is.
build() {
  local preset=$1 folder=$2
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    [ "$folder" = "$root/build/$preset" ] ||
      { echo "$folder is not a configured build folder" >&2; exit 1; }
    cmake --preset "$preset" >/dev/null
  fi
  cmake --build "$folder" --target zorvik -j 2
}

version=$(sed -n 's/^project(zorvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project VERSION in CMakeLists.txt" >&2; exit 1; }

# Linux: the package is made from `cmake --install` of the linux preset.
build linux "$linux_build"
home_site=$(sed -n 's/^ZORVIK_HOME_SITE:STRING=//p' "$linux_build/CMakeCache.txt")
rm -f "$linux_build"/package/*.deb
(cd "$linux_build" && cpack -G DEB >/dev/null)
cp "$linux_build/package/zorvik_${version}_amd64.deb" "$out/"

# Windows: the stripped i686 release (its debug information stays in build/win32).
build win32 "$win32_build"
win_site=$(sed -n 's/^ZORVIK_HOME_SITE:STRING=//p' "$win32_build/CMakeCache.txt")
[ "$win_site" = "$home_site" ] ||
  { echo "linux and win32 builds are for different sites: $home_site, $win_site" >&2; exit 1; }

stage=$win32_build/portable/zorvik-$version-win32
rm -rf "$win32_build/portable" && mkdir -p "$stage"
cp "$win32_build/zorvik.exe" "$stage/"
sed "s/@VERSION@/$version/; s/@ZORVIK_HOME_SITE@/$home_site/g" resources/windows/README.txt \
  >"$stage/README.txt"
zip="$out/zorvik-$version-win32.zip"
rm -f "$zip"
# -X: no extra file attributes; one folder inside, so unpacking makes no mess.
(cd "$win32_build/portable" && zip -q -X -9 -r "$zip" "zorvik-$version-win32")

# The installer finds running copies by the class of the program's main window, named once in the
# program's source.
window_class=$(sed -n 's/.*MainWindowClassName = "\([A-Za-z0-9_]*\)";.*/\1/p' src/ui/main_window.h)
[ -n "$window_class" ] || { echo "no MainWindowClassName in src/ui/main_window.h" >&2; exit 1; }
makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DEXE="$win32_build/zorvik.exe" \
  -DHOME_SITE="$home_site" -DWINDOW_CLASS="$window_class" -DOUTFILE="$out/zorvik-$version-win32-setup.exe" \
  resources/windows/zorvik.nsi

echo "Artifacts in $out:"
ls -l "$out"
