#!/usr/bin/env bash
# The status window's right click as a user meets it: `quib type --windows`
# runs in a tmux pane under a virtual X server; a right click on the status
# window opens the input method's main menu above it (its many rows tell it
# from a mode button's menu), Escape closes it, and a second right click,
# on a mode button this time, opens it again.
#   status_menu_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"

start_editor
middle=$(((status_top + status_bottom) / 2))
# menu_after NAME: the box of the menu the last click opened, kept as
# PREFIX-NAME.png (ml mt mr mb), and its rows of text.
menu_after() {
  opened() {
    local box
    box=$(window_box "$1")
    [ -n "$box" ] && [ "$box" != none ] || return 1
    read -r ml mt mr mb <<<"$box"
  }
  picture "$1" opened || fail "$1: a right click on the status window opens a menu"
  rows=$(menu_rows "$prefix-$1.png" "$ml" "$mt" "$mr" "$mb")
  echo "$1: a menu at $ml,$mt..$mr,$mb with $rows rows" >"$prefix-$1.txt"
  [ "$rows" -ge 10 ] || fail "$1: the main menu, not a short one ($rows rows)"
  [ "$mr" -gt "$status_left" ] && [ "$mb" -le "$status_top" ] ||
    fail "$1: the menu above the status window ($ml,$mt..$mr,$mb; status window from $status_left,$status_top)"
  xdotool key Escape
  closed() { [ "$(window_box "$1")" = none ]; }
  picture "$1-closed" closed || fail "$1: Escape closes the main menu"
}

# On the empty face between the on/off button and the mode buttons.
xdotool mousemove $((status_left + 45)) "$middle" click 3
menu_after face
# On the first mode button.
xdotool mousemove $((status_left + 64)) "$middle" click 3
menu_after button
tmux capture-pane -p -t t | grep -q '^mode: あ' || fail "the modes are as they were"
echo ok
