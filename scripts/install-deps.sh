#!/usr/bin/env bash
# Installs what building and testing Zorvik needs on Debian 12 (run as root).
#   install-deps.sh        everything: three builds and every test
#   install-deps.sh run    only what building and running the Linux client needs
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

# bubblewrap and xdg-dbus-proxy run WebKit's web-process sandbox, which the client turns on;
# libsqlite3-dev, the client's check of the site's databases.
run_packages=(
  cmake g++ make pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libsqlite3-dev
  libdbusmenu-glib-dev xvfb xauth imagemagick fonts-wqy-microhei dbus dbus-x11
  bubblewrap xdg-dbus-proxy
)
test_packages=(
  libgtest-dev libgmock-dev googletest clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 xdotool x11-utils openbox trayer xfce4-panel xfconf locales python3 python3-dbus
  python3-gi gir1.2-atspi-2.0 at-spi2-core dpkg-dev lintian desktop-file-utils appstream nsis zip
  debootstrap clang-format flake8
)

packages=("${run_packages[@]}")
[ "${1:-all}" = run ] || packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=1200 update -q
  apt-get -o DPkg::Lock::Timeout=1200 install -y -q --no-install-recommends "${missing[@]}"
fi

# The Wine tests also run the i686 release, under qemu-i386 emulation. A machine that refuses it
# (no right to mount binfmt_misc, for instance) still builds and tests everything else; the tests
# of that build then report themselves skipped with the reason printed here.
if [ "${1:-all}" != run ]; then
  bash "$(dirname "$0")/setup-i386-emulation.sh" ||
    echo "The i686 Wine tests will be reported as skipped (reason above)."
fi
