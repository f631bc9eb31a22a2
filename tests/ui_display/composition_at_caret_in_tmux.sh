#!/usr/bin/env bash
# The composition at a caret as a user sees it: `quib type --windows` runs
# in a tmux pane under a virtual X server, once for a terminal whose window
# (a stand-in X window, named by WINDOWID) stands at 40,100 and is 500 x 300,
# the caret on its last line, and once with --at 120,200. Each time a
# sentence of 19 kana is typed after its first three:
# - the composition is one line window whose top-left corner is the caret;
# - it is as wide as the sentence, 19/3 of the window of the first three
#   kana (kana are all one width), one line high, and the sentence's ink
#   runs from its first character cell to its last;
# - once the convert keys have opened the candidate list, it stands right
#   below the composition, whose line runs on past the list's right edge.
#   composition_at_caret_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX STAND_IN_WINDOW
. "$(dirname "$0")/editor_in_tmux.sh" "$@"
stand_in=$5

# check_caret NAME X Y: the checks above, in the editor started with the
# caret at X,Y; the pictures are kept as PREFIX-NAME-*.png.
check_caret() {
  local name=$1 x=$2 y=$3
  tmux send-keys -t t -l kinou
  expect '^composition: きのう$' "$name: typed romaji show as the composition"
  read -r l t r b <<<"$(window_after !=)"
  [ -n "$l" ] && [ "$l" != none ] || fail "$name: a composition window shows"
  cp "$snapshot" "$prefix-$name-three.png"
  [ "$l" = "$x" ] && [ "$t" = "$y" ] || fail "$name: the composition's top-left corner at the caret $x,$y (is $l,$t)"
  local three=$((r - l)) line=$((b - t))
  [ "$three" -ge 15 ] && [ "$line" -ge 8 ] || fail "$name: three kana take room ($three x $line)"

  tmux send-keys -t t -l nokaiginihasankashimasendeshita
  expect '^composition: きのうのかいぎにはさんかしませんでした$' "$name: the sentence as the composition"
  whole() {
    local box
    box=$(window_box "$1")
    [ -n "$box" ] && [ "$box" != none ] || return 1
    read -r wl wt wr wb <<<"$box"
    [ $((wr - l)) -gt $((three * 5)) ]
  }
  picture "$name-sentence" whole || fail "$name: the composition window grows with the sentence"
  local width=$((wr - wl)) expected=$((three * 19 / 3)) cell=$((three / 3))
  echo "$name: the composition window at $wl,$wt, $width x $((wb - wt)) pixels, 19 characters of $cell" \
    >"$prefix-$name.txt"
  [ "$wl" = "$x" ] && [ "$wt" = "$y" ] || fail "$name: the sentence starts at the caret (at $wl,$wt)"
  [ $((wb - wt)) = "$line" ] || fail "$name: the sentence on one line ($((wb - wt)) pixels high, a line $line)"
  [ $((width - expected)) -ge -2 ] && [ $((width - expected)) -le 2 ] ||
    fail "$name: the window as wide as 19 kana ($width pixels, 19 kana $expected)"
  read -r il _ ir _ <<<"$(ink "$prefix-$name-sentence.png" "$wl" "$wt" "$wr" "$wb")"
  [ "$il" != none ] && [ "$il" -lt $((wl + cell)) ] && [ "$ir" -gt $((wr - cell)) ] && [ "$ir" -le "$wr" ] ||
    fail "$name: the ink from the first character cell to the last ($il..$ir in $wl..$wr)"

  # The convert key converts, and pressed again goes through the first
  # clause's candidates until the list opens.
  local presses=0
  until tmux capture-pane -p -t t | grep -q '^candidates:'; do
    [ "$presses" -lt 4 ] || fail "$name: the convert key opens the list"
    tmux send-keys -t t ' '
    presses=$((presses + 1))
    expect_gone '^composition: き' "$name: the convert key converts"
    sleep 1
  done
  below() {
    local box
    box=$("$probe" "$1" 0 "$wb" 1024 "$status_top" "$prefix-start.png" | sed -n 's/^changed //p')
    [ -n "$box" ] && [ "$box" != none ] || return 1
    read -r ll lt lr lb <<<"$box"
  }
  picture "$name-list" below || fail "$name: the candidate list opens below the composition"
  [ "$lt" -le $((wb + 2)) ] && [ $((lb - lt)) -gt $((2 * line)) ] ||
    fail "$name: the list right below the composition ($ll,$lt..$lr,$lb; composition ends at $wb)"
  read -r al at ar ab <<<"$("$probe" "$prefix-$name-list.png" 0 0 1024 "$wt" "$prefix-start.png" |
    sed -n 's/^changed //p')"
  [ "$al" = none ] || fail "$name: nothing above the composition ($al,$at..$ar,$ab)"
  # (The converted sentence is shorter than its kana.)
  read -r cl _ cr _ <<<"$(ink "$prefix-$name-list.png" "$wl" "$wt" 1024 "$wb")"
  [ "$cl" = "$wl" ] && [ "$cr" -gt $((lr + 4 * cell)) ] ||
    fail "$name: the composition's line runs on past the list ($cl..$cr, the list ends at $lr)"
  tmux send-keys -t t Enter
  expect '^committed: ' "$name: Enter commits"
  end_editor
  end_server
}

coproc terminal { exec "$stand_in" 40 100 500 300; }
read -r -u "${terminal[0]}" id || fail "the stand-in terminal window opens"
editor_env="WINDOWID=$id"
start_editor
check_caret terminal 40 384
kill "$terminal_PID"
editor_env=
start_editor --at 120,200
check_caret at 120 200
echo ok
