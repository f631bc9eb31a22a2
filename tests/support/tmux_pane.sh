# Sourced by the scripts that drive `quib type` in a tmux pane of their own
# (pane t on a tmux server named $socket, killed when the script ends):
# tmux, fail, expect and end_server.
#   socket=NAME expect_tenths=N; . tmux_pane.sh
tmux() { command tmux -L "$socket" "$@"; }
trap 'tmux kill-server 2>/dev/null' EXIT
# Ends the server of pane t and waits until its process has gone. A
# session's end makes the server exit, and a new session begun while it is
# still exiting reaches the dying server and fails ("server exited
# unexpectedly"); once the process is gone, the next one starts afresh.
end_server() {
  local pid
  pid=$(tmux display-message -p -t t '#{pid}' 2>/dev/null)
  tmux kill-server 2>/dev/null
  [ -n "$pid" ] || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
}
fail() {
  echo "FAIL: $1"
  echo "---- screen:"
  tmux capture-pane -p -t t 2>/dev/null
  exit 1
}
# Waits until the screen shows a line matching $1, for $3 tenths of a
# second (by default $expect_tenths); fails with $2.
expect() {
  for _ in $(seq "${3:-$expect_tenths}"); do
    tmux capture-pane -p -t t 2>/dev/null | grep -q -- "$1" && return 0
    sleep 0.1
  done
  fail "$2"
}
# Waits the same way until no line of the screen matches $1; fails with $2.
expect_gone() {
  for _ in $(seq "${3:-$expect_tenths}"); do
    tmux capture-pane -p -t t 2>/dev/null | grep -q -- "$1" || return 0
    sleep 0.1
  done
  fail "$2"
}
