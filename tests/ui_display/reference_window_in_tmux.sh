#!/usr/bin/env bash
# The reference window as a user sees it: `quib type --windows` runs in a
# tmux pane under a virtual X server with usage comments and dictionary
# reference on and the build's Japanese-English dictionary registered;
# "kyou", the convert key twice and Up put the candidate list on 今日, which
# the dictionary holds:
# - the reference window opens beside the candidate window: its left edge
#   on the list's right edge and the same top (the work area has room on
#   that side);
# - its title bar is the dark strip with the keyword in it, and the rows of
#   the entry follow below it;
# - Enter commits the candidate and both windows are gone.
#   reference_window_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
probe_field() { "$probe" "$@" | awk '{print $2, $4}'; }

start_and_convert_kyou
tmux send-keys -t t ' '
expect '^>  2 ' "the second convert key opens the list"
tmux send-keys -t t Up
expect '^>  1 今日' "Up selects 今日"

# The reference window stands right of the list, with the entry laid out:
# taller than its caption.
beside() { list_and_beside "$1" && [ $((rb - rt)) -gt 80 ]; }
picture reference beside || fail "a reference window opens beside the candidate window"
[ "$rl" = "$cr" ] && [ "$rt" = "$ct" ] ||
  fail "the reference window at $rl,$rt on the list's top-right corner $cr,$ct"

# The title bar: the first rows of the window whose common colour is black.
title_top= title_bottom=
for ((y = rt; y < rb; y++)); do
  read -r colour _ <<<"$(probe_field "$prefix-reference.png" $((rl + 4)) "$y" $((rr - 4)) $((y + 1)))"
  if [ "$colour" = 000000 ]; then
    [ -n "$title_top" ] || title_top=$y
    title_bottom=$((y + 1))
  elif [ -n "$title_top" ]; then
    break
  fi
done
[ -n "$title_top" ] || fail "a title bar in the reference window"
read -r _ differing <<<"$(probe_field "$prefix-reference.png" $((rl + 4)) "$title_top" $((rr - 4)) "$title_bottom")"
[ "$differing" -gt 0 ] || fail "the keyword in the title bar"
# The entry's first rows, right below the title bar.
read -r first _ <<<"$("$probe" "$prefix-reference.png" $((rl + 2)) "$title_bottom" $((rr - 2)) $((rb - 2)) rows |
  sed -n 's/^rows //p' | head -n 1)"
[ -n "$first" ] && [ "$first" -lt $((title_bottom + 24)) ] || fail "the entry's rows below the title bar"
read -r _ differing <<<"$(probe_field "$prefix-reference.png" $((rl + 2)) "$title_bottom" $((rr - 2)) $((title_bottom + 40)))"
[ "$differing" -gt 20 ] || fail "text in the first rows of the entry"

gone() { [ "$(window_box "$1")" = none ]; }
tmux send-keys -t t Enter
expect '^committed: 今日$' "Enter commits 今日"
picture enter gone || fail "the candidate and reference windows are gone after the commit"
echo ok
