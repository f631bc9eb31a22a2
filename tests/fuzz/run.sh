#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, build/fuzz) and runs each for the given
# seconds (default 600), two at a time. Usage, from anywhere in the checkout:
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
# Each target keeps its corpus in build/fuzz/corpus/TARGET and writes what
# it finds (crash-*, leak-*, timeout-*, oom-*) into build/fuzz/findings/TARGET;
# a run with a finding ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(sed -n 's/^quib_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt))
fi
build=build/fuzz
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQUIB_FUZZ=ON -DQUIB_TESTS=OFF >/dev/null
cmake --build "$build" --target make_seeds "${targets[@]}"
for name in "${targets[@]}"; do mkdir -p "$build/corpus/$name"; done
"$build/fuzz/make_seeds" "$build/corpus"
run() {
  local name=$1
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  local rc=0
  # A user dictionary is 150 KB when new: its target takes whole files.
  local max_len=65536
  [ "$name" = user_dic_fuzz ] && max_len=262144
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len=$max_len -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" \
    >"$build/findings/$name.log" 2>&1 || rc=$?
  echo "$name: status $rc ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$name.log" | grep -o '[0-9]*$') runs)"
}
status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  run "${targets[i]}" &
  [ $((i + 1)) -lt ${#targets[@]} ] && run "${targets[i + 1]}" &
  wait
done
for name in "${targets[@]}"; do
  # A slow unit (slow-unit-*) tells of a loaded machine as often as of the
  # target: it is kept but not counted.
  if ls "$build/findings/$name"/{crash,leak,timeout,oom}-* >/dev/null 2>&1; then
    echo "finding of $name: $(ls "$build/findings/$name")"
    status=1
  fi
done
exit $status
