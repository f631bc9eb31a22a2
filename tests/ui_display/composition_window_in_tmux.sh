#!/usr/bin/env bash
# The composition window as a user sees it: `quib type --windows` runs in a
# tmux pane under a virtual X server, "kyou" is typed and the picture of the
# screen read back: the default composition window stands with its left
# edge on the application window's left and its top one pixel below that
# window's bottom (the application's window is 1 x 1 at 0, 0), its text is
# drawn over the first three character cells and colour record 0's
# background (blue in the default colours) fills the rest; Enter commits and
# the window is gone.
#   composition_window_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"

# No caret (no terminal window to find): the application keeps the default
# composition form.
start_editor
tmux send-keys -t t -l kyou
expect '^composition: きょう$' "typed romaji show as the composition"
read -r left top right bottom <<<"$(window_after !=)"
[ -n "$left" ] && [ "$left" != none ] || fail "a composition window shows"
cp "$snapshot" "$prefix-kyou.png"
[ "$left" = 0 ] && [ "$top" = 2 ] || fail "the window at 0,2 below the application (is $left,$top)"
# The client area inside the frame, 25 character cells a line.
cl=$((left + 3)) ct=$((top + 3)) cr=$((right - 3)) cb=$((bottom - 3))
cell=$(((cr - cl) / 25))
[ "$cell" -gt 4 ] || fail "a line of 25 cells (client $cl..$cr)"
read -r _ colour _ _ _ il it ir ib <<<"$("$probe" "$prefix-kyou.png" $cl $ct $cr $cb)"
[ "$colour" = 0000FF ] || fail "colour record 0's background fills the window (is $colour)"
[ "$il" != none ] && [ "$il" -lt $((cl + cell)) ] && [ "$ir" -gt $((cl + 2 * cell)) ] &&
  [ "$ir" -le $((cl + 3 * cell)) ] || fail "the text's ink over the first three cells (ink $il..$ir, cell $cell)"
read -r _ rest _ differing _ <<<"$("$probe" "$prefix-kyou.png" $((cl + 3 * cell)) $ct $cr $cb)"
[ "$rest" = 0000FF ] && [ "$differing" = 0 ] || fail "only the background past the text ($rest, $differing)"

tmux send-keys -t t Enter
expect '^committed: きょう$' "Enter commits the reading"
box=$(window_after =)
[ "$box" = none ] || fail "the composition window is hidden after the commit (still $box)"
cp "$snapshot" "$prefix-enter.png"
echo ok
