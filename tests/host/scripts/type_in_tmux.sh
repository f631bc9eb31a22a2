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
dir=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null; rm -rf "$dir"' EXIT
# Waits until the terminal's cursor stands at row $1, column $2 (from 0);
# fails with $3.
cursor_at() {
  for _ in $(seq "$expect_tenths"); do
    [ "$(tmux display -p -t t '#{cursor_y},#{cursor_x}')" = "$1,$2" ] && return 0
    sleep 0.1
  done
  fail "$3 (the cursor is at $(tmux display -p -t t '#{cursor_y},#{cursor_x}'), not $1,$2)"
}
# The composition's line as drawn, with its styles.
composition_drawn() { tmux capture-pane -e -p -t t | grep '^composition:'; }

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

committed="字字$chosen$third"

# The caret is where the session puts it, and the terminal's cursor stands
# there, on the composition's line (row 3) after "composition: " and the
# characters before the caret (two columns each): at the end of the typed
# reading, then at the end of the clause in focus.
tmux send-keys -t t -l kyouhakyou
expect '^composition: きょうはきょう$' "a reading of two clauses is typed"
cursor_at 3 27 "the caret follows the typed reading"

# Converted, each clause has its own underline: the clause in focus
# reversed, the others underlined, single and double by turns, so that a
# user sees where one clause ends.
tmux send-keys -t t Space
expect '^composition: [^き]' "Space converts the two clauses"
cursor_at 3 19 "the caret stands after the first clause, in focus"
drawn=$(composition_drawn)
printf '%s' "$drawn" | grep -q $'^composition: \e\\[7m[^\e]*\e\\[[0-9;]*4:2m' ||
  fail "the clause in focus is reversed, the next one underlined twice: $(printf '%s' "$drawn" | cat -v)"
tmux send-keys -t t S-Right
cursor_at 3 23 "Shift+Right moves the focus and the caret to the second clause"
drawn=$(composition_drawn)
printf '%s' "$drawn" | grep -q $'^composition: \e\\[4m[^\e]*\e\\[[0-9;]*7m' ||
  fail "with the focus moved on, the first clause is underlined: $(printf '%s' "$drawn" | cat -v)"
tmux send-keys -t t Escape
sleep 0.3
tmux send-keys -t t Escape
expect '^composition: *$' "Escape cancels the conversion and the reading"

# Ctrl-C is a key of the session (copy the side candidate), not the end:
# the composition stays.
tmux send-keys -t t -l kyou
expect '^composition: きょう$' "a reading to keep"
tmux send-keys -t t C-c
sleep 1
tmux capture-pane -p -t t | grep -q '^quib-ended' && fail "Ctrl-C does not end the editor"
expect '^composition: きょう$' "Ctrl-C leaves the composition"

# Ctrl-D ends the editor and prints the composition not yet committed
# after the committed text.
tmux send-keys -t t C-d
expect "^${committed}きょう\$" "the committed and the pending text are printed at the end"
expect '^quib-ended-0' "Ctrl-D ends the editor with status 0"

# Into a file, standard output holds only the typed text, no screen; an
# ending signal restores the terminal and still prints what was typed.
cat >"$dir/run" <<EOF
stty -g >"$dir/before"
sh -c 'echo \$\$ >"$dir/pid"; exec "\$@" >"$dir/out"' sh '$quib' --config '$config' type$options
echo quib-ended-\$?
stty -g >"$dir/after"
sleep 30
EOF
end_server
tmux -f /dev/null new-session -d -s t -x 100 -y 40 "LANG=C.UTF-8 bash '$dir/run'"
expect '^mode: あ連Ｒ漢' "the editor starts again with its output into a file" 600
tmux send-keys -t t -l 字
expect '^committed: 字$' "the screen shows on the terminal"
tmux send-keys -t t -l kyou
expect '^composition: きょう$' "a reading to keep at the signal"
kill -TERM "$(cat "$dir/pid")"
expect '^quib-ended-143' "SIGTERM ends the editor with 128 + 15"
[ "$(cat "$dir/out")" = 字きょう ] || fail "the file holds the typed text alone: $(od -c "$dir/out" | head -5)"
cmp -s "$dir/before" "$dir/after" || fail "the terminal's settings are restored after the signal"
echo "ok"
