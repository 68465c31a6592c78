#!/usr/bin/env bash
# Runs a fuzz target built by tests/fuzz/targets. Exits non-zero on any crash.
#   run_fuzz.sh replay TARGET CORPUS       runs every input of the corpus once (about a second)
#   run_fuzz.sh fuzz TARGET CORPUS WORK [SEED...]
#       fuzzes for FUZZ_SECONDS (default 60) from a copy of the corpus and the extra seeds in WORK
#       (new inputs and crashes stay there, not in the repository); only when ZORVIK_LONG_FUZZ=1,
#       otherwise it reports itself skipped (exit 77) with the reason
set -euo pipefail
mode=$1 target=$2 corpus=$3
if [ ! -x "$target" ]; then
  echo "no fuzz target $target: build first (cmake --build --preset linux)" >&2
  exit 1
fi
case "$mode" in
  replay)
    inputs=("$corpus"/*)
    # Given files (not folders), libFuzzer runs each once and stops at the first failure.
    "$target" "${inputs[@]}" 2>&1 | tail -n 3
    echo "replayed ${#inputs[@]} inputs of $corpus without a failure"
    ;;
  fuzz)
    if [ "${ZORVIK_LONG_FUZZ:-}" != 1 ]; then
      echo "SKIPPED: minute-long fuzzing runs only when asked: ZORVIK_LONG_FUZZ=1 (test-all.sh" \
           "sets it); the everyday run replays the corpus (fuzz.*_corpus)"
      exit 77
    fi
    work=$4
    shift 4
    seconds=${FUZZ_SECONDS:-60}
    rm -rf "$work" && mkdir -p "$work/corpus"
    cp "$corpus"/* "$@" "$work/corpus/"
    "$target" -max_total_time="$seconds" -max_len=20000 -artifact_prefix="$work/" \
      "$work/corpus" 2>&1 | tail -n 5
    echo "fuzzing ran ${seconds}s without a crash"
    ;;
  *)
    echo "usage: run_fuzz.sh replay|fuzz TARGET CORPUS [WORK]" >&2
    exit 2
    ;;
esac
