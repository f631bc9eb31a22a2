#!/usr/bin/env bash
# Drives `quib type` in a terminal the way a user does: tmux runs it in a
# pane of its own, keys are sent to the pane and the screen is read back.
#   type_in_tmux.sh QUIB CONFIG [OPTION...]
# The options go to `quib type` (--windows: the same editor through an
# application window of the input method); with --snapshot FILE, the
# picture of the screen must be there once a key was typed.
set -u
quib=$1 config=$2
shift 2
options= snapshot=
while [ $# -gt 0 ]; do
  options+=" $(printf %q "$1")"
  [ "$1" = --snapshot ] && [ $# -gt 1 ] && snapshot=$2
  shift
done
[ -n "$snapshot" ] && rm -f "$snapshot"
# The screen is waited for ten seconds, or the tenths of a second an expect
# gives (the sanitizer build starts slowly, the more so with windows on a
# loaded machine).
socket=quibtype$$ expect_tenths=100
. "$(dirname "$0")/../../support/tmux_pane.sh"

tmux -f /dev/null new-session -d -s t -x 100 -y 40 \
  "LANG=C.UTF-8 '$quib' --config '$config' type$options; echo quib-ended-\$?; sleep 30"
expect '^mode: あ連Ｒ漢' "the mode text shows when the editor starts" 600

# A character typed directly on an empty composition is committed as it
# is and stays on the line of committed text.
tmux send-keys -t t -l 字
expect '^committed: 字$' "a committed character shows above"
tmux send-keys -t t -l 字
expect '^committed: 字字$' "committed text accumulates"

tmux send-keys -t t -l kyou
expect '^composition: きょう$' "typed romaji show as the composition"
if [ -n "$snapshot" ]; then
  [ "$(head -c 8 "$snapshot" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the picture of the screen is a PNG file at $snapshot"
fi

# Space converts (the small dictionary's words of きょう: 今日, 京, 強),
# Space again steps to the next candidate and opens the list, Enter
# commits (a second Enter where the first only took the list's candidate).
tmux send-keys -t t Space
expect '^composition: \(今日\|京\|強\)$' "Space converts the reading"
tmux send-keys -t t Space
expect '^candidates:$' "Space again opens the candidate list"
expect '^>  2 ' "the second candidate is selected"
for word in 今日 京 強; do
  expect "^[ >] *[0-9]* $word\$" "the list shows $word"
done
chosen=$(tmux capture-pane -p -t t | sed -n 's/^>  2 //p')
tmux send-keys -t t Enter
expect_gone '^candidates:$' "Enter closes the list"
tmux capture-pane -p -t t | grep -q '^composition: .' && tmux send-keys -t t Enter
expect "^committed: 字字$chosen\$" "Enter commits the chosen candidate after the text before"
expect '^composition: *$' "the composition is empty after the commit"

# A digit chooses the candidate of that number on the open list, and the
# clause takes it.
tmux send-keys -t t -l kyou
expect '^composition: きょう$' "a second reading is typed"
tmux send-keys -t t Space
expect '^composition: \(今日\|京\|強\)$' "Space converts the second reading"
tmux send-keys -t t Space
expect '^candidates:$' "Space again opens the list of the second reading"
third=$(tmux capture-pane -p -t t | sed -n 's/^[ >]  3 //p')
[ -n "$third" ] || fail "the list shows a third candidate"
tmux send-keys -t t -l 3
expect_gone '^candidates:$' "the digit 3 closes the list"
tmux capture-pane -p -t t | grep -q '^composition: .' && tmux send-keys -t t Enter
expect "^committed: 字字$chosen$third\$" "the digit 3 chooses the third candidate"

tmux send-keys -t t C-d
expect "^字字$chosen$third\$" "the committed text is printed when the editor ends"
expect '^quib-ended-0' "Ctrl-D ends the editor with status 0"
echo "ok"
