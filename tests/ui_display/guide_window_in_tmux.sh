#!/usr/bin/env bash
# The guide window as a user sees it: `quib type --windows` runs in a tmux
# pane under a virtual X server; F10 twice rotates the input machine to
# code input and the guide window stands below the application's window
# (1 x 1 at 0, 0) with its caption strip over the guide's row, which begins
# with the code kind's button (8 system character widths, in a colour of
# its own); the digits typed stand at 12 widths and, once the four name a
# character, that character at 22 widths where the row was empty; Enter
# commits it, leaves code input and the window goes.
#   guide_window_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
# The pixels of a box that differ from its most common colour.
ink() { "$probe" "$1" "$2" "$3" "$4" "$5" | awk '{print $4}'; }
common() { "$probe" "$1" "$2" "$3" "$4" "$5" | awk '{print $2}'; }

start_editor
tmux send-keys -t t F10
sleep 0.5
tmux send-keys -t t F10
expect '^guide: .*JIS_' "F10 twice enters code input"
read -r left top right bottom <<<"$(window_after !=)"
[ -n "$left" ] && [ "$left" != none ] || fail "a guide window shows"
cp "$snapshot" "$prefix-code.png"
[ "$left" = 0 ] && [ "$top" -ge 1 ] && [ "$top" -le 4 ] || fail "the window below the application (at $left,$top)"
# Inside the one-pixel frame: the 18-pixel caption strip, then the row.
cl=$((left + 1)) ct=$((top + 1)) cr=$((right - 1)) cb=$((bottom - 1))
[ $((cb - ct)) -gt 20 ] || fail "a row below the caption ($ct..$cb)"
caption=$(common "$prefix-code.png" $((cl + 20)) $ct $((cr - 20)) $((ct + 17)))
body=$(common "$prefix-code.png" $((cl + 200)) $((ct + 19)) $((cr - 60)) $cb)
[ -n "$caption" ] && [ "$caption" != "$body" ] || fail "the caption strip stands out ($caption on $body)"
kindInk=$(ink "$prefix-code.png" $cl $((ct + 18)) $((cl + 60)) $cb)
[ "$kindInk" -gt 0 ] || fail "the code kind is drawn at the row's start"
# The code kind's button: a colour of its own from the row's start; where
# it ends gives the system character width (the button is 8 of them).
# (Its colour is read in a band of rows above the label's text.)
row=$((ct + 20))
kind=$(common "$prefix-code.png" $((cl + 1)) $row $((cl + 2)) $((row + 4)))
[ -n "$kind" ] && [ "$kind" != "$body" ] || fail "the code kind is a button of its own colour ($kind on $body)"
width=1
while [ $width -lt 200 ] && [ "$(common "$prefix-code.png" $((cl + width)) $row $((cl + width + 1)) $((row + 4)))" = "$kind" ]; do
  width=$((width + 1))
done
[ $((width % 8)) = 0 ] && [ $width -ge 32 ] || fail "the code kind's button is 8 character widths (${width} pixels)"
cw=$((width / 8))
# Where the character of the code shows: from 22 widths, empty before.
preview() { ink "$1" $((cl + 22 * cw + 1)) $((ct + 20)) $((cl + 26 * cw)) $((cb - 1)); }
empty=$(preview "$prefix-code.png")
[ "$empty" = 0 ] || fail "no character before a code is typed ($empty differing pixels)"
tmux send-keys -t t -l 889F
expect '^guide: .*889F' "the typed code shows"
filled() { [ "$(preview "$1")" -gt 0 ]; }
picture digits filled || fail "the character of the code shows at 22 widths"
# The digits typed stand from 12 widths, past the button and before it.
codeLeft=$("$probe" "$prefix-digits.png" $((cl + width + 2)) $((ct + 20)) $((cl + 22 * cw)) $((cb - 1)) | awk '{print $6}')
[ -n "$codeLeft" ] && [ "$codeLeft" -ge $((cl + 12 * cw)) ] && [ "$codeLeft" -le $((cl + 12 * cw + 4)) ] ||
  fail "the typed code from 12 character widths (ink from $codeLeft, width $cw)"

tmux send-keys -t t Enter
expect '^committed: 亜$' "Enter commits the character of the code"
box=$(window_after =)
[ "$box" = none ] || fail "the guide window is hidden after code input (still $box)"
cp "$snapshot" "$prefix-enter.png"
echo ok
