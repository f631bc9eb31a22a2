# Sourced by the screenshot checks: `quib type --windows` in a tmux pane of
# its own (100 x 40, no terminal window, so no caret) under the virtual X
# server; the editor's screen is read back from the pane, the pictures of
# the screen from the snapshot file PREFIX.png.
#   . editor_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
set -u
quib=$1 config=$2 probe=$3 prefix=$4
snapshot=$prefix.png
rm -f "$snapshot" "$snapshot.part" "$prefix"-*.png
# A line of the editor's screen is waited for a minute at most.
socket=quibshot$$ expect_tenths=600
. "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
# The box of what a picture shows above the status window that the
# starting screen did not (or "none").
window_box() {
  "$probe" "$1" 0 0 1024 "$status_top" "$prefix-start.png" | sed -n 's/^changed //p'
}
# The window box the probe finds once the picture shows it (or "none"):
# window_after = waits for a box, window_after != waits for none.
window_after() {
  local box=
  for _ in $(seq "$expect_tenths"); do
    box=$(window_box "$snapshot" 2>/dev/null)
    [ "$box" "$1" none ] && [ -n "$box" ] && break
    sleep 0.1
  done
  echo "$box"
}
# Within a box of a picture (png_probe FILE L T R B): the box of the
# pixels other than its most common colour, and that colour.
ink() { "$probe" "$@" | sed -n 's/^common [0-9A-F]* differing [0-9]* ink //p'; }
common() { "$probe" "$@" | sed -n 's/^common \([0-9A-F]*\) .*/\1/p'; }
# The rows of text of a menu in PICTURE (its box L T R B, frame included),
# told from separators and underlined letters by height.
menu_rows() {
  local rows=0 from to
  while read -r _ from to _; do
    [ $((to - from)) -ge 6 ] && rows=$((rows + 1))
  done < <("$probe" "$1" $(($2 + 2)) $(($3 + 2)) $(($4 - 2)) $(($5 - 2)) rows)
  echo "$rows"
}
# Waits (15 s at most, or the tenths of a second TENTHS gives) until `test`
# (a function of the current picture) passes, then keeps that picture as
# PREFIX-NAME.png: picture NAME TEST [TENTHS].
picture() {
  local name=$1 test=$2
  for _ in $(seq "${3:-150}"); do
    cp "$snapshot" "$prefix-$name.png" 2>/dev/null && "$test" "$prefix-$name.png" && return 0
    sleep 0.1
  done
  return 1
}
# The status window: what differs from the desktop's colour in the whole
# picture (the editor's own window is a point off screen).
status_shown() {
  read -r _ _ _ _ _ status_left status_top status_right status_bottom <<<"$("$probe" "$1" 0 0 1024 768)"
  [ -n "$status_left" ] && [ "$status_left" != none ]
}
# Starts the editor; its context takes the focus, which opens the status
# window. That screen is kept as PREFIX-start.png, and the other windows
# are measured above the status window (status_top).
# start_editor [OPTION]...: the options go to `quib type --windows`, after
# those of editor_args (quoted for the shell); editor_env sets variables of
# its environment (WINDOWID=...). Date keywords are off: the dates they
# put behind 今日 would make the pictures wider, and differ day by day.
start_editor() {
  tmux -f /dev/null new-session -d -s t -x 100 -y 40 \
    "env -u WINDOWID LANG=C.UTF-8 ${editor_env:-} '$quib' --config '$config' type --windows --set DATE_KEYWORD_CONV_MODE=0 ${editor_args:-} $* --snapshot '$snapshot'; sleep 30"
  expect '^mode: ' "the editor starts"
  picture start status_shown || fail "the status window shows as the editor starts"
}
# Ends the editor (Ctrl-D) and waits until it has ended: what it writes as
# it ends is written.
end_editor() {
  tmux send-keys -t t C-d
  for _ in $(seq "$expect_tenths"); do
    [ "$(tmux display-message -p -t t '#{pane_current_command}' 2>/dev/null)" = sleep ] && return 0
    sleep 0.1
  done
  fail "Ctrl-D ends the editor"
}
# A user dictionary in a users' folder of the script's own (the editor
# opens it): user_dictionary sets $user and the editor's arguments.
user_dictionary() {
  words=$(mktemp -d)
  trap 'tmux kill-server 2>/dev/null; rm -rf "$words"' EXIT
  export XDG_DATA_HOME=$words
  mkdir -p "$words/quibx3/users"
  user=$words/quibx3/users/user.dic
  editor_args="--user '$user'"
}
# The list and what stands right of it (the reference window), in a
# picture: the list is the tallest window below the composition, its
# bottom rows give its left and right edges (cl, cr), its left column its
# top (ct); the reference window's box is rl rt rr rb.
list_and_beside() {
  local box
  box=$(ink "$1" 0 "$bottom" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r _ _ _ cb <<<"$box"
  read -r cl _ cr _ <<<"$(ink "$1" 0 $((cb - 8)) 1024 "$cb")"
  read -r _ ct _ _ <<<"$(ink "$1" "$cl" "$bottom" $((cl + 4)) "$cb")"
  box=$(ink "$1" "$cr" "$bottom" 1024 "$status_top")
  [ -n "$box" ] && [ "$box" != none ] || return 1
  read -r rl rt rr rb <<<"$box"
}
# Starts the editor, types きょう, reads where its composition window ends
# ($bottom) and converts the reading once.
start_and_convert_kyou() {
  start_editor
  tmux send-keys -t t -l kyou
  expect '^composition: きょう$' "typed romaji show as the composition"
  read -r _ _ _ bottom <<<"$(window_after !=)"
  [ -n "$bottom" ] && [ "$bottom" != none ] || fail "a composition window shows"
  tmux send-keys -t t ' '
  expect '^composition: [^き]' "the convert key converts"
}
# Types a sentence and the convert key twice: the list of its first clause.
sentence_list() {
  tmux send-keys -t t -l kyouhaiitenkidesune
  expect '^composition: きょうはいいてんきですね$' "the sentence as the composition"
  tmux send-keys -t t ' '
  expect '^composition: [^き]' "the convert key converts"
  tmux send-keys -t t ' '
  expect '^>  2 ' "the second convert key opens the list"
}
