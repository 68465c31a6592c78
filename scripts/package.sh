#!/usr/bin/env bash
# Builds the three release artifacts into one folder (default: dist/):
#   zorvik_VERSION_amd64.deb         the Linux client as a Debian package (CPack, linux preset)
#   zorvik-VERSION-win32.zip         the i686 Windows release, portable: zorvik.exe + README.txt
#   zorvik-VERSION-win32-setup.exe   the same executable in an NSIS installer
# Needs what scripts/install-deps.sh installs. Usage: package.sh [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)

version=$(sed -n 's/^project(zorvik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no project VERSION in CMakeLists.txt" >&2; exit 1; }

# Linux: the package is made from `cmake --install` of the linux preset.
cmake --preset linux >/dev/null
cmake --build --preset linux --target zorvik
home_site=$(sed -n 's/^ZORVIK_HOME_SITE:STRING=//p' build/linux/CMakeCache.txt)
rm -f build/linux/package/*.deb
(cd build/linux && cpack -G DEB >/dev/null)
cp build/linux/package/zorvik_"$version"_amd64.deb "$out/"

# Windows: the stripped i686 release (its debug information stays in build/win32).
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target zorvik
win_site=$(sed -n 's/^ZORVIK_HOME_SITE:STRING=//p' build/win32/CMakeCache.txt)
[ "$win_site" = "$home_site" ] ||
  { echo "linux and win32 builds are for different sites: $home_site, $win_site" >&2; exit 1; }

stage=build/win32/portable/zorvik-$version-win32
rm -rf build/win32/portable && mkdir -p "$stage"
cp build/win32/zorvik.exe "$stage/"
sed "s/@VERSION@/$version/; s/@ZORVIK_HOME_SITE@/$home_site/g" resources/windows/README.txt \
  >"$stage/README.txt"
zip="$out/zorvik-$version-win32.zip"
rm -f "$zip"
# -X: no extra file attributes; one folder inside, so unpacking makes no mess.
(cd build/win32/portable && zip -q -X -9 -r "$zip" "zorvik-$version-win32")

makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DEXE="$root/build/win32/zorvik.exe" \
  -DOUTFILE="$out/zorvik-$version-win32-setup.exe" resources/windows/zorvik.nsi

echo "Artifacts in $out:"
ls -l "$out"
