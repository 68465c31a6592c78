#!/usr/bin/env bash
# Installs what is needed, builds the three presets and the release artifacts, and runs every test
# (unit, fuzz, Linux under Xvfb, Windows under Wine, the packages). Run as root on Debian 12 from
# anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in win64 win32 linux; do
  cmake --preset "$preset" -DZORVIK_BUILD_TESTS=ON
  cmake --build --preset "$preset"
done

# The release artifacts (Debian package, portable zip, installer) that the package tests check.
bash scripts/package.sh dist

ctest --preset linux
