#!/usr/bin/env bash
# The candidate window as a user sees it: `quib type --windows` runs in a
# tmux pane under a virtual X server, "kyou" and the convert key twice are
# typed, and the pictures of the screen are read back:
# - the list stands with its top-left corner on the bottom-left corner of
#   the composition window's client area; its item rows carry text, the
#   selected one on the default selection colours; the next convert key
#   moves the selection down one row and changes the counter in the footer;
#   Enter commits the selected candidate and the window is gone;
# - opened again, a click on the third row commits that candidate and the
#   window is gone;
# - opened again, a right click on a row opens the candidate menu 4 pixels
#   right of the pointer with the rows the menu keeps for this list; Escape
#   closes it and leaves the list.
# The pointer goes through xdotool; the pictures are the layer's own, so a
# menu is pictured while its loop runs.
#   candidate_window_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
# The text after a line's head on the screen ("   3 " gives candidate 3).
line_after() {
  tmux capture-pane -p -t t | sed -n "s/^$1//p" | tail -n 1
}

start_editor

# The composition window alone, and its client area (a 3-pixel frame).
tmux send-keys -t t -l kyou
expect '^composition: きょう$' "typed romaji show as the composition"
only_composition() { [ "$(window_box "$1")" != none ]; }
picture kyou only_composition || fail "a composition window shows"
read -r left top right bottom <<<"$(window_box "$prefix-kyou.png")"
client_left=$((left + 3)) client_bottom=$((bottom - 3))

# The list: the window is what the picture holds below the composition
# window, and its top the first row that changed above that.
list_shown() {
  local box
  box=$(ink "$1" 0 "$bottom" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r cl _ cr cb <<<"$box"
  ct=$("$probe" "$1" $((cr - 8)) 0 "$cr" "$cb" "$prefix-kyou.png" | sed -n 's/^changed [0-9]* \([0-9]*\) .*/\1/p')
  [ -n "$ct" ] || return 1
  # The selection band: the rows of the item column's first pixels that
  # are not the column's own colour, between the caption's and the footer's.
  read -r _ band_top band_bottom _ _ band_colour <<<"$("$probe" "$1" $((cl + 1)) "$ct" $((cl + 2)) "$cb" rows |
    sed '1d;$d' | head -n 1)"
  [ -n "$band_top" ]
}
tmux send-keys -t t ' '
expect '^composition: [^き]' "the convert key converts"
tmux send-keys -t t ' '
expect '^>  2 ' "the second convert key opens the list on the second candidate"
picture list list_shown || fail "a candidate window shows below the composition"
[ "$cl" = "$client_left" ] && [ "$ct" = "$client_bottom" ] ||
  fail "the list's corner $cl,$ct on the composition's client corner $client_left,$client_bottom"
# The default selection colours: the highlight colour (0A246A) lightened by
# 70 % inside the band and by 10 % on its border.
[ "$band_colour" = B6BDD2 ] || fail "the selected row on the selection colour (is $band_colour)"
border=$(common "$prefix-list.png" $((cl + 1)) "$band_top" $((cl + 2)) $((band_top + 1)))
[ "$border" = 233A79 ] || fail "the selected row's border colour (is $border)"
pitch=$((band_bottom - band_top)) middle=$(((cl + cr) / 2))
[ "$pitch" -gt 8 ] || fail "an item row of some height ($band_top..$band_bottom)"
for row in "$((band_top - pitch)) $band_top first" "$band_top $band_bottom second" \
  "$band_bottom $((band_bottom + pitch)) third"; do
  read -r from to which <<<"$row"
  [ -n "$("$probe" "$prefix-list.png" $((cl + 1)) "$from" "$middle" "$to" rows)" ] ||
    fail "the $which item row shows its text"
done
# The footer is the last run of rows of the window.
read -r _ footer_top _ <<<"$("$probe" "$prefix-list.png" "$cl" "$ct" "$cr" "$cb" rows | tail -n 1)"
[ -n "$footer_top" ] && [ "$footer_top" -gt "$band_bottom" ] || fail "a footer below the rows"

# The next candidate: the band one row down, the counter changed.
previous_band=$band_top
moved() { list_shown "$1" && [ "$band_top" != "$previous_band" ]; }
tmux send-keys -t t ' '
expect '^>  3 ' "the convert key selects the third candidate"
picture next moved || fail "the selection moves in the window"
[ "$band_top" = $((previous_band + pitch)) ] || fail "the selection one row down (at $band_top)"
read -r changed_left _ <<<"$("$probe" "$prefix-next.png" "$cl" "$footer_top" "$cr" "$cb" "$prefix-list.png" |
  sed -n 's/^changed //p')"
[ -n "$changed_left" ] && [ "$changed_left" != none ] && [ "$changed_left" -ge "$middle" ] ||
  fail "the counter at the footer's right changes (changed from $changed_left)"

chosen=$(line_after '>  3 ')
gone() { [ "$(window_box "$1")" = none ]; }
tmux send-keys -t t Enter
expect "^committed: $chosen\$" "Enter commits the selected candidate"
picture enter gone || fail "the candidate window is gone after the commit"

# A click on the third row.
open_list() {
  tmux send-keys -t t -l kyou
  expect '^composition: きょう$' "typed romaji show again"
  tmux send-keys -t t ' '
  expect '^composition: [^き]' "the convert key converts again"
  tmux send-keys -t t ' '
  expect '^>  2 ' "the list opens again"
  picture "$1" list_shown || fail "the candidate window shows again"
}
open_list list2
third=$(line_after '   3 ')
xdotool mousemove $(((cl + middle) / 2)) $((band_bottom + pitch / 2)) click 1
# The committed text grows: the first commit, then the clicked row.
expect "^committed: $chosen$third\$" "a click on the third row commits it"
picture click gone || fail "the candidate window is gone after the click"

# The candidate menu.
open_list list3
x=$(((cl + middle) / 2)) y=$((band_bottom + pitch + pitch / 2))
menu_shown() {
  local box
  box=$(ink "$1" 0 "$cb" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r _ _ _ mb <<<"$box"
  # The menu's sides, read along its bottom rows, and its top, read along
  # its right edge: the association tip may stand under the list, over
  # the menu's first rows' left.
  read -r ml _ mr _ <<<"$(ink "$1" 0 $((mb - 4)) 1024 "$mb")"
  [ -n "$mr" ] && [ "$mr" != none ] || return 1
  read -r _ mt _ <<<"$(ink "$1" $((mr - 3)) "$bottom" "$mr" "$status_top")"
  [ -n "$mt" ]
}
# The association hint opens a moment after the list and hides itself a
# few seconds later; standing lower than the menu, it would widen the
# menu's measure, so the placement is read again until the hint is gone.
menu_placed() {
  menu_shown "$1" && [ "$ml" = $((x + 4)) ] && [ "$mt" = "$y" ]
}
xdotool mousemove "$x" "$y" click 3
picture menu menu_shown || fail "a right click opens a menu"
picture menu menu_placed 600 || fail "the menu at $ml,$mt, 4 pixels right of the pointer $x,$y"
rows=$(menu_rows "$prefix-menu.png" "$ml" "$mt" "$mr" "$mb")
# Next and previous candidate, page and group (6), all candidates, sort by
# first character, by last character and by radical, fixed place and
# enlarged view: the rows kept for a list of plain candidates; and, once
# the reference search over the list has finished (its candidates have
# dictionary entries), the row that shows the comment window.
[ "$rows" = 12 ] || [ "$rows" = 13 ] || fail "the menu holds the 12 or 13 rows kept for this list (holds $rows)"
xdotool key Escape
menu_closed() { [ "$(ink "$1" 0 "$cb" 1024 "$status_top")" = none ] && list_shown "$1"; }
picture escape menu_closed || fail "Escape closes the menu and leaves the list"
echo ok
