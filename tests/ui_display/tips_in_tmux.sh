#!/usr/bin/env bash
# The tips beside the composition and the candidate list as a user sees
# them: `quib type --windows` runs in a tmux pane under a virtual X server.
# - "konpyu" (the small prediction dictionary completes it) shows the
#   prediction tip below the composition window; the convert key starts
#   the conversion and the tip is gone;
# - a sentence, the convert key twice: the list opens and the association
#   hint of its word shows; while both are up the hint covers no pixel of
#   the list (the list's pixels, read again once the hint has hidden itself
#   a few seconds later, are those of the picture with the hint).
#   tips_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"

start_editor
tmux send-keys -t t -l konpyu
expect '^composition: こんぴゅ$' "typed romaji show as the composition"
below() { ink "$1" 0 "$bottom" 1024 "$status_top"; }
with_tip() {
  read -r _ _ _ bottom <<<"$(window_box "$1")"
  [ -n "$bottom" ] && [ "$bottom" != none ] || return 1
  # The composition window is the top one: its bottom is where the first
  # row of the desktop's colour follows it across its width.
  bottom=$("$probe" "$1" 0 0 400 "$status_top" rows | awk 'NR == 1 {print $3}')
  box=$(below "$1")
  [ -n "$box" ] && [ "$box" != none ]
}
picture predicted with_tip || fail "the prediction tip shows below the composition"
tmux send-keys -t t ' '
expect '^composition: [^こ]' "the convert key converts"
tip_gone() { [ "$(below "$1")" = none ]; }
picture converted tip_gone || fail "the prediction tip is gone once the conversion starts"
tmux send-keys -t t Escape
tmux send-keys -t t Escape
expect '^composition:$' "Escape cancels"

sentence_list
# The list and the hint: the box below the composition grows once more
# after the list shows, then shrinks back to the list when the hint goes.
# Only a box around the other counts as grown: on a slow machine the first
# picture may hold the hint already, and its going must not pass for its
# coming.
listed() { [ "$(below "$1")" != none ]; }
picture listed listed || fail "the list shows"
first=$(below "$prefix-listed.png")
# around OUTER INNER: box OUTER holds box INNER and is not the same box.
around() {
  local ol ot or ob il it ir ib
  read -r ol ot or ob <<<"$1"
  read -r il it ir ib <<<"$2"
  [ "$1" != none ] && [ "$2" != none ] && [ "$1" != "$2" ] &&
    [ "$ol" -le "$il" ] && [ "$ot" -le "$it" ] && [ "$or" -ge "$ir" ] && [ "$ob" -ge "$ib" ]
}
grown() { around "$(below "$1")" "$first"; }
if ! picture hinted grown; then
  # The hint was up already in the first picture.
  cp "$prefix-listed.png" "$prefix-hinted.png"
fi
hinted=$(below "$prefix-hinted.png")
# The hint hides itself after a few seconds: waited for a minute, as a
# loaded machine may hold back the editor's timers and pictures.
alone() { around "$hinted" "$(below "$1")"; }
picture alone alone 600 || fail "the association hint hides itself after a few seconds"
read -r ll lt lr lb <<<"$(below "$prefix-alone.png")"
# What the hint changed outside the list (the list itself may add its
# association marks meanwhile): it must be somewhere, and clear of the list.
hint=none
for area in "0 $bottom $ll $status_top" "$lr $bottom 1024 $status_top" "0 $bottom 1024 $lt" "0 $lb 1024 $status_top"; do
  box=$("$probe" "$prefix-hinted.png" $area "$prefix-alone.png" | sed -n 's/^changed //p')
  [ "$box" = none ] || hint=$box
done
[ "$hint" != none ] || fail "an association hint beside the list"
read -r hl ht hr hb <<<"$hint"
[ "$hr" -le "$ll" ] || [ "$hl" -ge "$lr" ] || [ "$hb" -le "$lt" ] || [ "$ht" -ge "$lb" ] ||
  fail "the hint ($hint) clear of the list ($ll $lt $lr $lb)"
# The list's caption and footer rows are the same with and without the hint.
for rows in "$lt $((lt + 16))" "$((lb - 16)) $lb"; do
  read -r from to <<<"$rows"
  [ "$("$probe" "$prefix-hinted.png" "$ll" "$from" "$lr" "$to" "$prefix-alone.png")" = "changed none" ] ||
    fail "the list's rows $from..$to uncovered by the hint"
done
echo ok
