#!/usr/bin/env bash
# Runs a test that changes this machine only when asked: with ZORVIK_MACHINE_TESTS=1 in the
# environment (test-all.sh sets it) it runs COMMAND; otherwise it prints why not and exits 77,
# which CTest (SKIP_RETURN_CODE) reports as Skipped, so a contributor's `ctest --preset linux`
# never installs or removes packages.
# usage: when_asked.sh WHAT_IT_CHANGES -- COMMAND [ARG...]
set -euo pipefail
what=$1
shift
[ "${1:-}" = -- ] && shift
if [ "${ZORVIK_MACHINE_TESTS:-}" != 1 ]; then
  echo "SKIPPED: this test changes the machine ($what); it runs only when asked:" \
       "ZORVIK_MACHINE_TESTS=1 ctest --preset linux -L machine (test-all.sh asks)"
  exit 77
fi
exec "$@"
