#!/usr/bin/env bash
# Installs what is needed, checks the style, builds the three presets and the release artifacts,
# and runs every test (unit, fuzz, Linux under Xvfb, Windows under Wine: the x86_64 build, and the
# i686 release under qemu-i386 emulation, set up by install-deps.sh; the packages), then the unit
# tests of a build without the program, and the unit and Linux tests again on the sanitizer build
# (linux-asan). Run as root on Debian 12 from anywhere.
# ZORVIK_HOME_SITE=m.example.org builds and tests everything for that site instead of the default
# one (the tests take their expected values from the build); unset, every build is set back to
# the default, also one configured for another site before. test-asan.sh reads it likewise.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${ZORVIK_HOME_SITE:-}" ]; then
  site_args=("-DZORVIK_HOME_SITE=$ZORVIK_HOME_SITE")
else
  site_args=(-UZORVIK_HOME_SITE)
fi
bash scripts/install-deps.sh

# Formatting and Python lint first: they take seconds, so a drifted file fails before the builds.
bash scripts/check-style.sh

# The Windows tests are never left out here, also when a build folder was once configured so.
for preset in win64 win32 linux; do
  cmake --preset "$preset" -DZORVIK_BUILD_TESTS=ON -DZORVIK_SKIP_WINDOWS_TESTS=OFF "${site_args[@]}"
  cmake --build --preset "$preset"
done

# Every test, also those that run only when asked: the ones that change this machine (label
# machine: the .deb installed on the host, a Debian system made with debootstrap) and the
# minute-long fuzzing. The release artifacts the package tests check are made by their fixture
# (package.artifacts runs scripts/package.sh into dist/).
status=0
ZORVIK_MACHINE_TESTS=1 ZORVIK_LONG_FUZZ=1 ctest --preset linux || status=$?

# The logic and its unit tests alone, without the program (ZORVIK_BUILD_PROGRAM=OFF), so that this
# configuration keeps working: about a minute and a half to configure and build. A failure here is
# counted and the sanitizer run still goes on.
no_program=build/linux-no-program
{ cmake --preset linux -B "$no_program" -DZORVIK_BUILD_PROGRAM=OFF -DZORVIK_BUILD_TESTS=ON \
    "${site_args[@]}" &&
  cmake --build "$no_program" -j 2 &&
  ctest --test-dir "$no_program" -L unit --output-on-failure; } || status=$?
bash scripts/test-asan.sh || status=$?

# CTest lists skipped tests without their output: say here, on its own line, why the Wine tests of
# the i686 release (and of the installer) did not run when the machine refuses to emulate 32-bit
# code.
if ! reason=$(bash scripts/setup-i386-emulation.sh --check 2>&1 >/dev/null); then
  echo "SKIPPED: the i686 release's Wine tests (32-bit Wine under qemu-i386): $reason"
fi
exit "$status"
