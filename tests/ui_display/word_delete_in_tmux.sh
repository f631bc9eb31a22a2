#!/usr/bin/env bash
# The word-delete question as a user sees it: a user word is added with
# `quib dic add`, `quib type --windows` converts its reading and presses
# the word-delete key of the default assignment (Ctrl+Delete); a dialog
# window asks about the word: a caption strip of its own colour over a
# line of text and two button cells. N closes it and the word stays (`quib
# dic lookup` finds it); the same again with Y closes it and the lookup no
# longer finds the word.
#   word_delete_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
# The user dictionary lies in the configured users' folder.
user_dictionary
lookup() { "$quib" --config "$config" dic lookup くいぶ --user "$user" 2>/dev/null | grep -c 杭部; }
"$quib" --config "$config" dic add くいぶ 杭部 名詞 --user "$user" >/dev/null 2>&1 || fail "the user word is added"
[ "$(lookup)" -ge 1 ] || fail "the lookup finds the added word"

# The dialog is what changed below the composition window's rows when the
# key was pressed.
dialog_box() { "$probe" "$1" 0 100 1024 768 "$prefix-before.png" | sed -n 's/^changed //p'; }
shown() { local box; box=$(dialog_box "$1"); [ -n "$box" ] && [ "$box" != none ]; }
gone() { [ "$(dialog_box "$1")" = none ]; }

# Converts the word, asks, answers with the key and ends the editor.
ask() {
  local answer=$1
  start_editor
  tmux send-keys -t t -l kuibu
  expect '^composition: くいぶ$' "the reading shows as the composition"
  tmux send-keys -t t ' '
  expect '^composition: 杭部' "the convert key gives the user word"
  sleep 0.5
  cp "$snapshot" "$prefix-before.png"
  tmux send-keys -t t C-DC
  picture "ask-$answer" shown || fail "a dialog window shows after the word-delete key"
  read -r left top right bottom <<<"$(dialog_box "$prefix-ask-$answer.png")"
  [ $((right - left)) -gt 100 ] && [ $((bottom - top)) -gt 50 ] || fail "a dialog of some size ($left $top $right $bottom)"
  # The caption strip: the top rows in a colour other than the body's.
  caption=$(common "$prefix-ask-$answer.png" $((left + 30)) $((top + 4)) $((right - 60)) $((top + 10)))
  body=$(common "$prefix-ask-$answer.png" $((left + 4)) $((top + 30)) $((right - 4)) $((bottom - 4)))
  [ -n "$caption" ] && [ "$caption" != "$body" ] || fail "the caption strip stands out ($caption on $body)"
  # Below it the rows that carry ink: the text line, then the buttons.
  runs=$("$probe" "$prefix-ask-$answer.png" $((left + 4)) $((top + 24)) $((right - 4)) $((bottom - 4)) rows)
  [ "$(echo "$runs" | grep -c '^rows')" -ge 2 ] || fail "a text line and a row of buttons ($runs)"
  read -r _ btop bbottom _ _ _ <<<"$(echo "$runs" | tail -n 1)"
  middle=$(((left + right) / 2))
  [ "$(ink "$prefix-ask-$answer.png" $((left + 4)) "$btop" "$middle" "$bbottom")" != none ] &&
    [ "$(ink "$prefix-ask-$answer.png" "$middle" "$btop" $((right - 4)) "$bbottom")" != none ] ||
    fail "two button cells side by side"
  tmux send-keys -t t "$answer"
  picture "answer-$answer" gone || fail "the dialog closes after $answer"
  end_editor
  end_server
}

ask n
[ "$(lookup)" -ge 1 ] || fail "N leaves the word"
ask y
[ "$(lookup)" = 0 ] || fail "Y deletes the word"
echo ok
