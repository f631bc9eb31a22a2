#!/usr/bin/env bash
# The mouse wheel over the candidate window as a user turns it: `quib type
# --windows` runs in a tmux pane under a virtual X server, "kyou" is
# converted and the list opened; a notch towards the user (X button 5)
# over the list turns it to the next page with that page's first candidate
# selected, in the editor's list as in the window's rows, and a notch away
# from the user (button 4) turns it back to the first page.
#   candidate_wheel_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
# The editor's list: how many rows it shows, and the selected one's number.
list_rows() { tmux capture-pane -p -t t | grep -cE '^[> ] +[0-9]+ '; }
selected() { tmux capture-pane -p -t t | sed -nE 's/^> +([0-9]+) .*/\1/p' | tail -n 1; }
# Waits (10 s at most) for the selected number to be N.
selected_is() {
  for _ in $(seq 100); do
    [ "$(selected)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# The list's box (cl ct cr cb): what the picture holds below the
# composition window.
list_open() {
  local box
  box=$(ink "$1" 0 "$bottom" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r cl ct cr cb <<<"$box"
}

start_and_convert_kyou
tmux send-keys -t t ' '
expect '^>  2 ' "the second convert key opens the list on the second candidate"
picture list list_open || fail "a candidate window shows below the composition"
page=$(list_rows)
[ "$page" -gt 1 ] || fail "a page of rows in the editor's list (has $page)"

xdotool mousemove $(((cl + cr) / 2)) $(((ct + cb) / 2)) click 5
selected_is $((page + 1)) || fail "a notch down selects the next page's first candidate (selected $(selected))"
turned() { [ "$("$probe" "$1" "$cl" "$ct" "$cr" "$cb" "$prefix-list.png")" != "changed none" ]; }
picture down turned || fail "the window's rows turn with the page"

xdotool click 4
selected_is 1 || fail "a notch up selects the first page's first candidate (selected $(selected))"
back() { turned "$1" && [ "$("$probe" "$1" "$cl" "$ct" "$cr" "$cb" "$prefix-down.png")" != "changed none" ]; }
picture up back || fail "the window's rows turn back"
echo ok
