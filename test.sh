#!/usr/bin/env bash
# Installs missing packages, builds the sanitizer test build and runs every
# test. Extra arguments go to ctest (for example -R history). CTest runs one
# process per test suite; -R NAME selects suites by name and, where no suite
# name matches, the single cases whose Suite.Case name matches.
# The test output is also kept in build/test.log (build/test.build.log holds
# the build's).
#
# Each stage prints its wall time as it ends, and the run ends with every
# stage's wall time beside its CPU seconds (user + system of the programs it
# ran), which tell the cost on a loaded machine too.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
# The CPU ticks of the programs this shell ran and waited for (the fields
# cutime and cstime of /proc/PID/stat, which count their own children too).
children_ticks() {
  local stat fields
  stat=$(</proc/$$/stat)
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[13] + fields[14]))
}
ticks_per_second=$(getconf CLK_TCK)
stage_start=$SECONDS
stage_ticks=$(children_ticks)
stage_rows=()
stage() { # stage NAME: how long the stage that ends here took
  local wall=$((SECONDS - stage_start)) ticks
  ticks=$(children_ticks)
  local cpu=$(((ticks - stage_ticks) / ticks_per_second))
  echo "[test.sh] $1: $wall s" >&2
  stage_rows+=("$(printf '%-12s %7d s %7d s' "$1" "$wall" "$cpu")")
  stage_start=$SECONDS
  stage_ticks=$ticks
}
stage_summary() {
  [ ${#stage_rows[@]} -gt 0 ] || return 0
  echo "[test.sh] stage          wall   CPU (user+system)" >&2
  local row
  for row in "${stage_rows[@]}"; do echo "[test.sh] $row" >&2; done
}
# The tests' temporary folders (TMPDIR) go to memory when /dev/shm is a
# memory file system with room to spare: the dictionary and conversion
# tests save their files thousands of times, and on a disk each save waits
# for the write to reach it (fsync). A TMPDIR set by the caller is kept.
test_tmp=""
if [ -z "${TMPDIR:-}" ] && [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] &&
  [ "$(df -P -k /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -ge 2097152 ] 2>/dev/null; then
  test_tmp=$(mktemp -d /dev/shm/quib-tests-XXXXXX)
  # Open to every user as /tmp is: tests run the command line as another.
  chmod 1777 "$test_tmp"
fi
on_exit() {
  [ -n "$test_tmp" ] && rm -rf "$test_tmp"
  stage_summary
}
trap on_exit EXIT
quib_ensure_packages
stage install
# The sanitizer builds make their tables and dictionaries with the data
# generators of the release build (cmake/QuibGenerators.cmake), built here
# first with run.sh's options.
QUIB_BUILD_TARGETS=quib_generators quib_build build/release "${QUIB_RELEASE_OPTIONS[@]}"
# The full system dictionary that run.sh makes comes from the same
# generators: made here too, a change that breaks it fails the run. Only
# the dictionary and its person-name and address companions: the whole
# completion dictionaries that run.sh adds come from the generator whose
# small ones every test build makes.
quib_build_target build/release dic/quib20.dic
stage generators
build=${QUIB_TEST_BUILD:-build/test}
# The sanitizer build is clang 14's, with AddressSanitizer and
# UndefinedBehaviorSanitizer: clang compiles it in half gcc's time, and its
# UndefinedBehaviorSanitizer also checks what gcc's does not (a call through
# a pointer of another function type, a member call on an object of another
# dynamic type). The release build stays gcc's, so both compilers' warnings
# hold. (The compiler is named in the options, so that a tree configured
# with another is configured again.)
QUIB_BUILD_LOG="$build.build.log" quib_build "$build" -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DQUIB_SANITIZE=ON -DQUIB_WERROR=ON
stage build
# The -R pattern also picks single cases out of the suites.
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -R | --tests-regex) [ $((i + 1)) -lt ${#args[@]} ] && export QUIB_TEST_CASES="${args[i + 1]}" ;;
  esac
done
# A suite that hangs fails after ten minutes instead of holding the run.
[ -n "$test_tmp" ] && export TMPDIR="$test_tmp"
status=0
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" \
  --output-log "$build.log" "$@" || status=$?
stage test
exit $status
