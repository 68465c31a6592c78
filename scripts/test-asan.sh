#!/usr/bin/env bash
# Builds the linux-asan preset (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) and
# runs the unit tests and the Linux integration tests on it. Any sanitizer report fails the run,
# also one from a process whose exit code no test looks at. Run from anywhere; test-all.sh calls it
# after installing the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# ZORVIK_HOME_SITE=m.example.org builds for that site (as test-all.sh does); unset, the default.
if [ -n "${ZORVIK_HOME_SITE:-}" ]; then
  site_args=("-DZORVIK_HOME_SITE=$ZORVIK_HOME_SITE")
else
  site_args=(-UZORVIK_HOME_SITE)
fi
cmake --preset linux-asan -DZORVIK_BUILD_TESTS=ON "${site_args[@]}"
cmake --build --preset linux-asan

reports=$root/build/linux-asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# The Linux tests run the client as an ordinary user (root hides permission faults), and its
# reports must land here too: writable by every user, each removing only its own files, as /tmp.
chmod 1777 "$reports"

# Only programs built here read these; WebKit's own web and network processes, the X tools and
# python are not instrumented and ignore them. JavaScriptCore inside the client needs no option of
# its own: it runs no script in this process, its only findings are the leaks in tests/lsan.supp,
# and detect_stack_use_after_return (which would move our frames' locals off the stack its
# collector scans) is off by default with this compiler.
# Stacks of allocations are taken with the slow unwinder (fast_unwind_on_malloc=0): the fast
# frame-pointer one stops in the first system library built without frame pointers, so a leak
# through g_strdup would show only g_malloc and no suppression below could tell a system
# library's leak from ours. The client mostly waits for the tests, so it costs little here.
asan_options=(
  # Leaks are looked for when an instrumented process ends normally (after main or exit());
  # a fatal end through _Exit and a test killing the client skip the check.
  detect_leaks=1
  # Every report also goes to a file <program>.<pid> here, so that one from a process whose exit
  # code no test checks still fails the run below.
  "log_path=$reports/asan"
  log_exe_name=1
  fast_unwind_on_malloc=0
)
lsan_options=(
  # Leaks inside the system's libraries, each line explained in the file. A leak whose stack
  # has none of those frames, such as one allocated by our own code, is reported.
  "suppressions=$root/tests/lsan.supp"
  # Lists which suppressions matched and how often, to keep the file honest.
  print_suppressions=1
)
ubsan_options=(
  # The build stops at the first undefined behaviour (-fno-sanitize-recover); with the stack.
  print_stacktrace=1
  "log_path=$reports/ubsan"
  log_exe_name=1
)
join() { local IFS=:; echo "$*"; }
export ASAN_OPTIONS=$(join "${asan_options[@]}")
export LSAN_OPTIONS=$(join "${lsan_options[@]}")
export UBSAN_OPTIONS=$(join "${ubsan_options[@]}")

status=0
ctest --preset linux-asan || status=$?

# A file holding only the list of used suppressions is not a report.
found=0
for report in "$reports"/*; do
  [ -e "$report" ] || continue
  if grep -q -e "ERROR: " -e "runtime error: " "$report"; then
    echo "==== sanitizer report $report"
    cat "$report"
    found=1
  fi
done
if [ "$found" -ne 0 ]; then
  echo "sanitizer reports found (above)"
  status=1
fi
exit "$status"
