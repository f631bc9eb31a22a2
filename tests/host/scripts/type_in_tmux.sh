#!/usr/bin/env bash
# Drives `quib type` in a terminal the way a user does: tmux runs it in a
# pane of its own, keys are sent to the pane and the screen is read back.
#   type_in_tmux.sh QUIB CONFIG
set -u
quib=$1 config=$2
socket=quibtype$$
tmux() { command tmux -L "$socket" "$@"; }
trap 'tmux kill-server 2>/dev/null' EXIT
fail() {
  echo "FAIL: $1"
  echo "---- screen:"
  tmux capture-pane -p -t t 2>/dev/null
  exit 1
}
# Waits until the screen shows text matching the pattern (a few seconds at
# most: the sanitizer build starts slowly).
expect() {
  for _ in $(seq 100); do
    tmux capture-pane -p -t t 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  fail "$2"
}

tmux -f /dev/null new-session -d -s t -x 100 -y 20 \
  "LANG=C.UTF-8 '$quib' --config '$config' type; echo quib-ended-\$?; sleep 30"
expect '^mode: あ連Ｒ漢' "the mode text shows when the editor starts"

# A character typed directly on an empty composition is committed as it
# is and stays on the line of committed text.
tmux send-keys -t t -l 字
expect '^committed: 字$' "a committed character shows above"
tmux send-keys -t t -l 字
expect '^committed: 字字$' "committed text accumulates"

tmux send-keys -t t -l kyou
expect '^composition: きょう$' "typed romaji show as the composition"

tmux send-keys -t t C-d
expect '^quib-ended-0' "Ctrl-D ends the editor with status 0"
echo "ok"
