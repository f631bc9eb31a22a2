#!/usr/bin/env bash
# The reference window's first show as a user sees it: a user word without
# a dictionary entry (狂卯, read きょう) is first in the list, and the convert
# key three times selects 今日, which the Japanese-English dictionary holds:
# - the window opens beside the list on 今日's entry from its first picture:
#   the rows of the entry (a window taller than the one
#   row of a "not found" page).
#   reference_first_show_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
user_dictionary
"$quib" --config "$config" dic add きょう 狂卯 名詞 --user "$user" >/dev/null 2>&1 || fail "the user word is added"

start_and_convert_kyou
tmux send-keys -t t ' '
expect '^   1 狂卯' "the user word first in the list"
tmux send-keys -t t ' '
expect '^>  3 今日' "the third convert key selects 今日"

# The reference window stands right of the list from the first picture
# that shows it.
picture reference list_and_beside || fail "a reference window opens beside the list"
[ $((rb - rt)) -gt 80 ] || fail "the entry of 今日 on the first show (window $rl $rt $rr $rb)"
echo ok
