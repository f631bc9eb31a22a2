#!/usr/bin/env bash
# Runs every command the README shows a newcomer (its sections "First
# commands" and "More to try") as written, on a built tree: run.sh starts
# the given build's quib at once when its stamp is newer than every source.
# A command that needs a terminal or a display runs with --help; ./test.sh,
# which is running this, is only checked to be there. Then times
# `./run.sh convert あ` against the program alone: the script may add at
# most half a second of processor time.
#   readme_commands.sh SOURCE_DIR BINARY_DIR
set -u
src=$1 bin=$2
fail() { echo "FAIL: $1"; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
ln -s "$bin/bin" "$tree/bin"
# The stamp is dated a day ahead: a file written into the checkout while
# this runs (a compiled Python cache of a tool, a merge) must not send
# run.sh to rebuild into the temporary tree.
touch -d '+1 day' "$tree/.quib-run-stamp"
export QUIB_RUN_BUILD=$tree LANG=C.UTF-8
# A home of its own, as a newcomer has: the user's registry of reference
# dictionaries is not shared with the tests running beside this one.
mkdir -p "$tree/home"
export HOME=$tree/home
unset XDG_DATA_HOME XDG_CONFIG_HOME

commands=$(awk '/^## (First commands|More to try)/ { on = 1; next }
                /^## / { on = 0 }
                on && /^```/ { block = !block; next }
                on && block { sub(/[ \t]+#.*/, ""); if (length($0)) print }' "$src/README.md")
[ "$(echo "$commands" | grep -c .)" -ge 5 ] || fail "the README's first sections show their commands"
cd "$src"
while IFS= read -r line; do
  case "$line" in
    ./test.sh*) [ -x ./test.sh ] || fail "./test.sh is there and runs"; continue ;;
    "./run.sh type"*) line="$line --help" ;;
  esac
  out=$(eval "$line" 2>&1 </dev/null) || fail "'$line' failed: $out"
  [ -n "$out" ] || fail "'$line' printed nothing"
  echo "ran: $line"
done <<<"$commands"

# The best of five, each way, in milliseconds of processor time (user and
# system, the program's own included): a machine busy with other tests
# stretches the wall time of both, and of the script by more than its
# work. The two alternate, so both meet the same load.
cpu_ms() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$@" >/dev/null 2>&1 || echo failed; } 2>&1 )
  case "$t" in *failed*) fail "$* failed" ;; esac
  awk '{ printf "%d", ($1 + $2) * 1000 }' <<<"$t"
}
script=999999 alone=999999
for _ in 1 2 3 4 5; do
  ms=$(cpu_ms ./run.sh convert あ) || { echo "$ms"; exit 1; }
  [ "$ms" -lt "$script" ] && script=$ms
  ms=$(cpu_ms "$bin/bin/quib" convert あ) || { echo "$ms"; exit 1; }
  [ "$ms" -lt "$alone" ] && alone=$ms
done
echo "./run.sh convert あ: $script ms; quib convert あ: $alone ms (processor time)"
[ $((script - alone)) -le 500 ] || fail "run.sh on a built tree adds $((script - alone)) ms"
echo "ok"
