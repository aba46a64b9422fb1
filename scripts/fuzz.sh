#!/usr/bin/env bash
# Builds the interval parser's fuzz target with clang and runs it.
#   scripts/fuzz.sh SECONDS          run that long, keeping the corpus it grows
#   scripts/fuzz.sh --runs N         try N inputs from a fixed seed and a fresh
#                                    corpus, so the run repeats (ctest uses this)
#   --build-dir DIR                  where to build (default build/fuzz)
# Ends non-zero when the target crashes, trips a sanitizer or disagrees with
# the model; the failing input is saved in the build dir as crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/tests/fuzz

seconds= runs= dir=$root/build/fuzz
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --build-dir) dir=$2; shift 2 ;;
    [0-9]*) seconds=$1; shift ;;
    *) echo "usage: $0 SECONDS | --runs N [--build-dir DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$seconds$runs" ]; then
  echo "usage: $0 SECONDS | --runs N [--build-dir DIR]" >&2
  exit 2
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if ! { cmake -S "$src" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$dir" -j2; } >"$dir/build.log" 2>&1; then
  cat "$dir/build.log" >&2
  echo "fuzz target did not build" >&2
  exit 1
fi

args=(-dict="$src/int16.dict" -artifact_prefix="$dir/" -print_final_stats=1)
if [ -n "$runs" ]; then
  corpus=$dir/corpus-runs
  rm -rf "$corpus"
  args+=(-runs="$runs" -seed=1)
else
  corpus=$dir/corpus
  args+=(-max_total_time="$seconds")
fi
mkdir -p "$corpus"

# New inputs go to the first directory, so the seeds in the tree stay as they are.
set +e
"$dir/int16_text_fuzz" "${args[@]}" "$corpus" "$src/seeds" 2>&1 | tee "$dir/fuzz.log"
status=${PIPESTATUS[0]}
set -e
executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log" | tail -n 1)
echo "executions: ${executed:-unknown}, exit status $status"
exit "$status"
