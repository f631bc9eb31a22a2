#!/usr/bin/env bash
# The incremental-candidate tip as a user sees it: `quib type --windows`
# with the incremental candidates turned on runs in a tmux pane under a
# virtual X server, the first kana of words the engine predicts is typed
# and the pictures of the screen are read back:
# - the tip stands next to the composition window without covering it:
#   it starts at most a few pixels below the composition window's bottom,
#   whose last row of pixels stays as it was;
# - it is a framed window: its four edges are lines of one colour that is
#   neither the desktop's nor its inside's;
# - its height holds one row per candidate, at most ten, and the footer:
#   the item column has ten rows on one pitch, each with pixels other than
#   the background, and the footer's right half shows the counter;
# - after Escape the tip is gone.
#   increment_tip_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"

start_editor --set INCREMENTAL_MODE=1

# The composition window alone: a romaji letter predicts nothing.
tmux send-keys -t t -l k
expect '^composition: ｋ$' "a typed letter shows as the composition"
only_composition() { [ "$(window_box "$1")" != none ]; }
picture k only_composition || fail "a composition window shows"
read -r left top right bottom <<<"$(window_box "$prefix-k.png")"
[ "$(ink "$prefix-k.png" 0 "$bottom" 1024 "$status_top")" = none ] || fail "nothing below the composition window yet"

# こ: the tip below it.
tip_shown() {
  local box
  box=$(ink "$1" 0 "$bottom" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r tl tt tr tb <<<"$box"
  # The footer is the last run of rows of the window.
  read -r _ footer_top _ <<<"$("$probe" "$1" "$tl" "$tt" "$tr" "$tb" rows | tail -n 1)"
  [ -n "$footer_top" ]
}
tmux send-keys -t t -l o
expect '^composition: こ$' "the kana shows as the composition"
picture ko tip_shown || fail "the incremental tip shows below the composition window"
[ "$tt" -le $((bottom + 4)) ] || fail "the tip next to the composition window (top $tt, composition bottom $bottom)"
[ "$("$probe" "$prefix-ko.png" "$left" $((bottom - 1)) "$right" "$bottom" "$prefix-k.png" | sed -n 's/^changed //p')" = none ] ||
  fail "the composition window's bottom edge stays uncovered"
[ "$(window_box "$prefix-ko.png")" = "$((tl < left ? tl : left)) $top $((tr > right ? tr : right)) $tb" ] ||
  fail "only the composition window and the tip on the screen"

# The frame: each edge one colour, other than the desktop's and the inside's.
inside=$(common "$prefix-ko.png" $((tl + 1)) $((tt + 1)) $((tr - 1)) $((footer_top - 1)))
desktop=$(common "$prefix-ko.png" 1000 700 1024 "$status_top")
frame=
for edge in "$tl $tt $tr $((tt + 1))" "$tl $((tb - 1)) $tr $tb" "$tl $tt $((tl + 1)) $tb" "$((tr - 1)) $tt $tr $tb"; do
  read -r _ colour _ differing _ <<<"$("$probe" "$prefix-ko.png" $edge)"
  [ "$differing" = 0 ] && [ -z "$frame" -o "$colour" = "$frame" ] || fail "a frame line of one colour at $edge"
  frame=$colour
done
[ "$frame" != "$desktop" ] && [ "$frame" != "$inside" ] || fail "the frame ($frame) against the desktop and the inside"

# Ten item rows on one pitch in the item column (its left half, clear of
# the scroll bar), the first the selection band, and the footer below them.
middle=$(((tl + tr) / 2))
tops=()
while read -r _ from _; do tops+=("$from"); done < <("$probe" "$prefix-ko.png" $((tl + 1)) $((tt + 1)) "$middle" "$footer_top" rows)
[ "${#tops[@]}" = 10 ] || fail "ten item rows for the 13 candidates (${#tops[@]} rows at ${tops[*]})"
pitch=$(((tops[9] - tops[1]) / 8))
[ "$pitch" -gt 8 ] || fail "item rows of some height (at ${tops[*]})"
for i in $(seq 2 9); do
  [ $((tops[i] - tops[i - 1])) = "$pitch" ] || fail "the item rows on one pitch of $pitch (at ${tops[*]})"
done
height=$((footer_top - tt))
[ "$height" -ge $((10 * pitch)) ] && [ "$height" -lt $((11 * pitch)) ] ||
  fail "the rows above the footer hold ten candidates ($height pixels, pitch $pitch)"
read -r counter_left _ counter_right _ <<<"$(ink "$prefix-ko.png" "$middle" $((footer_top + 1)) $((tr - 1)) $((tb - 1)))"
[ -n "$counter_left" ] && [ "$counter_left" != none ] && [ "$counter_right" -ge $((tr - 12)) ] ||
  fail "the counter at the footer's right ($counter_left..$counter_right, window right $tr)"

# Escape: the tip is gone.
tip_gone() { [ "$(ink "$1" 0 "$bottom" 1024 "$status_top")" = none ]; }
tmux send-keys -t t Escape
picture escape tip_gone || fail "the tip is gone after Escape"
echo ok
