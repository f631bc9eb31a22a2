#!/usr/bin/env bash
# The composition window as a user sees it: `quib type --windows` runs in a
# tmux pane under a virtual X server, "kyou" is typed and the picture of the
# screen read back: the default composition window stands with its left
# edge on the application window's left and its top one pixel below that
# window's bottom (the application's window is 1 x 1 at 0, 0), its text is
# drawn over the first three character cells and colour record 0's
# background (blue in the default colours) fills the rest, the caret after
# the text; after Left the caret stands within the text; Enter commits the
# reading as shown and the window is gone.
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
# The caret after the reading: the last two columns of what is drawn, the
# line's whole height, the background under them inverted (blue turns
# yellow), right after the text's ink.
[ "$ir" != none ] || fail "the text is drawn"
kl=$((ir - 2)) kr=$ir
read -r _ caret _ differing _ <<<"$("$probe" "$prefix-kyou.png" $kl $ct $kr $cb)"
[ "$caret" = FFFF00 ] && [ "$differing" = 0 ] || fail "a caret two pixels wide, the background inverted ($caret, $differing)"
read -r _ _ _ _ _ il it tr ib <<<"$("$probe" "$prefix-kyou.png" $cl $ct $kl $cb)"
[ "$il" != none ] && [ "$il" -lt $((cl + cell)) ] && [ "$tr" -gt $((cl + 2 * cell)) ] &&
  [ "$tr" -le $((cl + 3 * cell)) ] || fail "the text's ink over the first three cells (ink $il..$tr, cell $cell)"
[ $((kl - tr)) -ge 0 ] && [ $((kl - tr)) -lt $((cell / 2)) ] || fail "the caret right after the text ($kl, ink ends at $tr)"
read -r _ rest _ differing _ <<<"$("$probe" "$prefix-kyou.png" $kr $ct $cr $cb)"
[ "$rest" = 0000FF ] && [ "$differing" = 0 ] || fail "only the background past the caret ($rest, $differing)"

# Left moves the cursor into the reading, which the engine then shows as
# typed (ｋｙｏｕ, the cursor before ｕ): the caret is the one column run of
# the client with none of the background, three characters from the left,
# and text follows it.
advance=$(((kl - cl) / 3))
moved() { [ "$("$probe" "$1" $cl $ct $cr $cb "$prefix-kyou.png")" != "changed none" ]; }
tmux send-keys -t t Left
picture left moved || fail "Left changes the composition window"
runs=$("$probe" "$prefix-left.png" $cl $ct $cr $cb columns)
read -r _ ml mr <<<"$runs"
[ "$(echo "$runs" | wc -l)" = 1 ] && [ $((ml - (cl + 3 * advance))) -ge -1 ] &&
  [ $((ml - (cl + 3 * advance))) -le 1 ] && [ $((mr - ml)) = 2 ] ||
  fail "one caret, before the fourth character ($runs; advance $advance)"
read -r _ _ _ _ _ _ _ lr _ <<<"$("$probe" "$prefix-left.png" $cl $ct $cr $cb)"
[ "$lr" -gt $((mr + advance / 2)) ] || fail "text after the caret (ink ends at $lr)"

tmux send-keys -t t Enter
expect '^committed: ｋｙｏｕ$' "Enter commits the reading as shown"
box=$(window_after =)
[ "$box" = none ] || fail "the composition window is hidden after the commit (still $box)"
cp "$snapshot" "$prefix-enter.png"
echo ok
