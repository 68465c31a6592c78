#!/usr/bin/env bash
# Makes 32-bit Wine (and so the i686 zorvik.exe) run on a machine whose kernel runs no 32-bit code:
# installs the i386 Wine loader and qemu-user-static, mounts binfmt_misc and hands i386 ELF
# programs to qemu-i386. Idempotent; run as root on Debian 12.
#   setup-i386-emulation.sh          set up (if needed) and verify
#   setup-i386-emulation.sh --check  only verify, change nothing
# Exit 0 when a 32-bit Wine program runs; otherwise non-zero with a one-line reason on stderr.
# Everything else (apt's progress) goes to stdout.
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive

readonly binfmt_dir=/proc/sys/fs/binfmt_misc
readonly qemu=/usr/bin/qemu-i386-static
readonly wine32=/usr/lib/wine/wine
# i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3). F opens the interpreter
# now, so it also works inside mount namespaces and chroots that lack /usr/bin/qemu-i386-static.
readonly registration=':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F'
readonly packages=(wine32:i386 wine32-preloader:i386 qemu-user-static)

fail() {
  # One line, whatever the failing command printed.
  echo "i386 emulation unavailable: ${*%%$'\n'*}" >&2
  exit 1
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

registered() {
  [ -f "$binfmt_dir/qemu-i386" ] && head -n 1 "$binfmt_dir/qemu-i386" | grep -qx enabled
}

# Prints why 32-bit Wine cannot run, or "works: ..." when it can. The real proof: the 32-bit Wine
# loader (an i386 ELF program) starts and answers.
diagnose() {
  for package in "${packages[@]}"; do
    installed "$package" || {
      echo "package $package is not installed (run scripts/setup-i386-emulation.sh as root)"
      return 1
    }
  done
  [ -f "$binfmt_dir/status" ] || { echo "binfmt_misc is not mounted at $binfmt_dir"; return 1; }
  grep -qx enabled "$binfmt_dir/status" || { echo "binfmt_misc is disabled"; return 1; }
  registered || { echo "no enabled qemu-i386 handler in $binfmt_dir"; return 1; }
  local out
  if ! out=$(WINEDEBUG=-all timeout 60 "$wine32" --version 2>&1); then
    echo "the 32-bit Wine loader did not run under qemu-i386: $(echo "$out" | tail -n 1)"
    return 1
  fi
  echo "works: $out via qemu-i386"
}

verify() {
  local result
  result=$(diagnose) || fail "$result"
  echo "i386 emulation $result"
}

[ "${1:-}" = --check ] && verify && exit 0
# Already working: nothing to change, and no need to be root.
diagnose >/dev/null && verify && exit 0

[ "$(id -u)" -eq 0 ] || fail "$(diagnose); setting it up needs root (running as uid $(id -u))"

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386 || fail "dpkg --add-architecture i386 failed"
  fi
  echo "Installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=1200 update -q 2>&1 || fail "apt-get update failed"
  # The i386 Wine must have the same version as the amd64 one; apt may upgrade the amd64 side.
  apt-get -o DPkg::Lock::Timeout=1200 install -y -q --no-install-recommends \
    wine wine64 "${missing[@]}" 2>&1 || fail "apt-get install ${missing[*]} failed"
fi

if [ ! -f "$binfmt_dir/status" ]; then
  err=$(mount -t binfmt_misc binfmt_misc "$binfmt_dir" 2>&1) ||
    fail "cannot mount binfmt_misc at $binfmt_dir: ${err:-mount failed}"
fi

if [ -f "$binfmt_dir/qemu-i386" ] && ! registered; then
  echo 1 >"$binfmt_dir/qemu-i386" 2>/dev/null || fail "cannot enable the qemu-i386 handler"
fi
if [ ! -f "$binfmt_dir/qemu-i386" ]; then
  # Another set-up on this machine may register it at the same moment: then it exists now.
  err=$(printf '%s' "$registration" 2>&1 >"$binfmt_dir/register") || [ -f "$binfmt_dir/qemu-i386" ] ||
    fail "cannot register qemu-i386 in $binfmt_dir/register: ${err:-write refused}"
fi
[ -x "$qemu" ] || fail "$qemu is missing"

verify
