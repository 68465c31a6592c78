#!/usr/bin/env bash
# Style checks that need no build, so test-all.sh runs them first and a drift fails in seconds:
# clang-format (the repository's .clang-format) over the C and C++ sources under src/ and tests/,
# flake8 (setup.cfg) over the Python of tests/ and scripts/, and check-links.py over the relative
# links of README.md and docs/, so that a moved page or a renamed heading is caught. Data files
# kept in C syntax (src/services/texts.def, resources/*.inc) are not formatted code and are left
# out. Each header of the Win32 emulation must open with its list of what it emulates ("[x] ...")
# and what not ("[ ] ..."), in the comment right after #pragma once.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t sources < <(find src tests -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) |
                       sort)
if [ "${#sources[@]}" -eq 0 ]; then
  echo "check-style: no C/C++ sources found" >&2
  exit 1
fi
clang-format --dry-run --Werror "${sources[@]}" || status=1

# The comment block that opens a header: the // lines after `#pragma once`, up to the first other.
for header in src/platform/gtk/win32_emulation/*.h; do
  opening=$(awk 'NR == 1 && /^#pragma once$/ { next } /^\/\// { print; next } { exit }' "$header")
  if ! grep -qF '[x]' <<<"$opening" || ! grep -qF '[ ]' <<<"$opening"; then
    echo "$header: no \"[x] emulated / [ ] not\" list in the comment after #pragma once" >&2
    status=1
  fi
done

mapfile -t pythons < <(find tests scripts -type f -name '*.py' | sort)
flake8 "${pythons[@]}" || status=1

mapfile -t pages < <(echo README.md; find docs -type f -name '*.md' | sort)
python3 scripts/check-links.py "${pages[@]}" || status=1

if [ "$status" -ne 0 ]; then
  echo "check-style: fix the files above (clang-format -i FILE for the C/C++ ones)" >&2
fi
exit "$status"
