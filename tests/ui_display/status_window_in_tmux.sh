#!/usr/bin/env bash
# The status window and the function-key guide as a user sees them:
# `quib type --windows` runs in a tmux pane under a virtual X server.
# - As the editor starts, its context takes the focus and the status window
#   stands at the bottom-right corner of the screen, where a palette nobody
#   placed yet goes, with pictures on its buttons.
# - The guide's item of the input method's menu, chosen on the editor's
#   menu line (the Menu key, the item's number, Enter) as an application
#   passes on a menu choice, makes the input method show the guide: along
#   the bottom edge left of the status window, 12 key cells between its
#   dividing lines, each with its key's label.
# - Ctrl+F9 opens the character-type menu; katakana chosen there with the
#   pointer changes the mode line, and of the status window only the
#   character-type button, the first after the on/off button.
# - A quick click on the conversion mode's button, the next one, opens its
#   menu above the status window, with a row for each conversion mode;
#   Escape closes it.
# - F10 goes on to single-byte input, whose merged mode button shows.
# - A click on the on/off button turns input off, a second one on again in
#   the mode it had.
# - Ctrl-D ends the editor, and its last picture shows neither window.
#   status_window_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
# The common colour and the count of pixels of a box that differ from it.
common() { "$probe" "$1" "$2" "$3" "$4" "$5" | awk '{print $2}'; }
ink() { "$probe" "$1" "$2" "$3" "$4" "$5" | awk '{print $4}'; }
# The box of what changed in a picture against another.
changed() { "$probe" "$1" 0 0 1024 768 "$2" | sed -n 's/^changed //p'; }

start_editor
# The corner point a palette nobody placed keeps is the work area's last
# pixel, which its rectangle ends on without holding it (the point is stored
# one pixel in from the corner): the screen's last column and row stay free.
[ "$status_right" = 1023 ] && [ "$status_bottom" = 767 ] ||
  fail "the status window at the bottom-right corner (ends at $status_right,$status_bottom)"
[ $((status_right - status_left)) -gt 100 ] && [ $((status_bottom - status_top)) -gt 12 ] ||
  fail "a status window of some size ($status_left,$status_top..$status_right,$status_bottom)"
face=$(common "$prefix-start.png" $((status_left + 1)) $((status_top + 1)) $((status_right - 1)) $((status_bottom - 1)))
# The mode buttons stand in the first half of the window after the grip and
# the on/off button; without the context's modes they would be left blank.
mode_ink() {
  ink "$1" $((status_left + 40)) $((status_top + 2)) $(((status_left + status_right) / 2)) $((status_bottom - 2))
}
modes=$(mode_ink "$prefix-start.png")
[ "$modes" -gt 100 ] || fail "the mode buttons show their pictures ($modes pixels off the face $face)"

# The guide, through the menu line.
tmux send-keys -t t -l $'\e[29~'
expect '^menu item:' "the Menu key opens the menu line"
expect '^  23 お気に入り文書' "the Menu key lists the menu's items with their numbers"
tmux send-keys -t t -l 8194
tmux send-keys -t t Enter
guide_shown() {
  local box
  box=$(changed "$1" "$prefix-start.png")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r gl gt gr gb <<<"$box"
}
picture guide guide_shown || fail "the guide shows after its menu item"
tmux capture-pane -p -t t | grep -q '^menu item:' && fail "the menu line closes with the choice"
[ "$gl" = 0 ] && [ "$gr" -le "$status_left" ] && [ "$gb" = "$status_bottom" ] ||
  fail "the guide along the bottom edge left of the status window (at $gl,$gt..$gr,$gb)"
# The cells lie between the runs of columns that cross the whole band
# inside the frame (the grip's lines, the dividers); a gap narrower than a
# key is the grip's or the end's.
cells=0 blank=
previous=
while read -r _ from to; do
  if [ -n "$previous" ] && [ $((from - previous)) -ge 20 ]; then
    cells=$((cells + 1))
    [ "$(ink "$prefix-guide.png" "$previous" $((gt + 1)) "$from" $((gb - 1)))" -gt 0 ] || blank+=" $previous..$from"
  fi
  previous=$to
done < <("$probe" "$prefix-guide.png" $((gl + 1)) $((gt + 1)) $((gr - 1)) $((gb - 1)) columns)
[ "$cells" = 12 ] || fail "12 key cells in the guide (finds $cells)"
[ -z "$blank" ] || fail "every key cell shows its key (blank:$blank)"

# The character type, through its menu: only the first mode button changes.
tmux send-keys -t t C-F9
menu_shown() { [ "$(changed "$1" "$prefix-guide.png")" != none ]; }
picture menu menu_shown || fail "Ctrl+F9 opens the character-type menu"
read -r ml mt mr mb <<<"$(changed "$prefix-menu.png" "$prefix-guide.png")"
[ "$mb" -le "$gt" ] || fail "the menu stands above the palettes (at $ml,$mt..$mr,$mb)"
# Its rows: hiragana, then full-width katakana.
rows=()
while read -r _ from to _; do
  [ $((to - from)) -ge 6 ] && rows+=("$from $to")
done < <("$probe" "$prefix-menu.png" $((ml + 2)) $((mt + 2)) $((mr - 2)) $((mb - 2)) rows)
[ ${#rows[@]} -ge 2 ] || fail "the menu lists the character types (${#rows[@]} rows)"
read -r from to <<<"${rows[1]}"
xdotool mousemove $(((ml + mr) / 2)) $(((from + to) / 2)) click 1
expect '^mode: ア' "katakana chosen in the menu becomes the input character type"
# (Once the menu is gone, what changed lies in the status window.)
type_changed() {
  local box
  box=$(changed "$1" "$prefix-guide.png")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r cl ct cr cb <<<"$box"
  [ "$cl" -ge "$status_left" ] && [ "$ct" -ge "$status_top" ]
}
picture katakana type_changed || fail "the menu closes and the status window changes with the character type"
[ $((cr - cl)) -le 24 ] && [ "$cl" -lt $(((status_left + status_right) / 2)) ] ||
  fail "the change is one mode button's at the window's start ($cl..$cr)"
[ "$(ink "$prefix-start.png" "$cl" "$ct" "$cr" "$cb")" -gt 0 ] || fail "the button that changed showed a picture before"

# The conversion mode's button, right after the character type's, opens its
# menu at once: the press and the release of one click arrive together.
xdotool mousemove $((cr + 10)) $(((ct + cb) / 2)) click 1
conversion_menu() {
  local box
  box=$("$probe" "$1" 0 0 1024 "$status_top" "$prefix-katakana.png" | sed -n 's/^changed //p')
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r nl nt nr nb <<<"$box"
}
picture conversion conversion_menu || fail "a click on the conversion mode's button opens its menu"
[ "$nb" -le "$status_top" ] && [ "$nr" -gt "$status_left" ] ||
  fail "the menu stands above the status window by the button (at $nl,$nt..$nr,$nb)"
rows=$(menu_rows "$prefix-conversion.png" "$nl" "$nt" "$nr" "$nb")
[ "$rows" = 5 ] || fail "the menu lists the five conversion modes ($rows rows)"
xdotool key Escape
menu_closed() { [ "$("$probe" "$1" 0 0 1024 "$status_top" "$prefix-katakana.png")" = "changed none" ]; }
picture closed menu_closed || fail "Escape closes the conversion mode's menu"
xdotool mousemove 500 300

# Single-byte input (F10) merges the mode buttons into one, which shows.
tmux send-keys -t t F10
expect '^mode: 半角' "F10 goes on to single-byte input"
single_byte() { [ "$(changed "$1" "$prefix-katakana.png")" != none ]; }
picture single single_byte || fail "the status window changes with single-byte input"
modes=$(mode_ink "$prefix-single.png")
[ "$modes" -gt 50 ] || fail "the merged mode button shows ($modes pixels)"

# The on/off button, after the grip.
xdotool mousemove $((status_left + 22)) $(((status_top + status_bottom) / 2)) click 1
expect '^mode:$' "the on/off button turns input off"
sleep 0.6  # past the double-click time
xdotool click 1
expect '^mode: 半角' "a second click turns input on again in the mode it had"

tmux send-keys -t t C-d
ended() { [ "$("$probe" "$1" 0 0 1024 768 | awk '{print $4}')" = 0 ]; }
picture end ended || fail "the status window and the guide are gone once the editor ends"
echo ok
