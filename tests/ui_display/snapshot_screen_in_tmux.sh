#!/usr/bin/env bash
# The editor's --snapshot picture against the X screen: `quib type
# --windows` runs in a tmux pane under a virtual X server; with the
# composition, the candidate list beside its association hint and the
# reference window up (and again with the list alone), the screen read from
# the server shows the windows of the snapshot pixel for pixel: at most
# 0.5 % of the snapshot's window pixels may differ (the server's copy of a
# window repainted between the two reads).
#   snapshot_screen_in_tmux.sh QUIB CONFIG PNG_PROBE PREFIX
. "$(dirname "$0")/editor_in_tmux.sh" "$@"

# Waits until two snapshots in a row are the same, then reads the screen
# and compares: same NAME. A window that changes between the two reads (the
# hint showing or hiding itself on its timer, late on a loaded machine) is
# no fault of the snapshot: the two are read again, for a minute at most,
# and only a difference that stays fails.
same() {
  local name=$1 previous= now differing windows
  for _ in $(seq 60); do
    for _ in $(seq 60); do
      sleep 0.25
      now=$(md5sum <"$snapshot" 2>/dev/null)
      [ -n "$now" ] && [ "$now" = "$previous" ] && break
      previous=$now
    done
    cp "$snapshot" "$prefix-$name.png"
    "$probe" --grab "$prefix-$name-screen.png" || fail "the screen is read"
    read -r _ differing _ windows <<<"$("$probe" "$prefix-$name.png" "$prefix-$name-screen.png" windows)"
    [ -n "$windows" ] && [ "$windows" -gt 1000 ] || fail "windows in the $name snapshot ($windows pixels)"
    [ $((differing * 200)) -le "$windows" ] && return 0
  done
  fail "the $name snapshot and the screen: $differing of $windows window pixels differ"
}

start_editor
sentence_list
sleep 1
same list
tmux send-keys -t t Up
expect '^>  1 今日' "Up selects 今日"
sleep 2
same reference
echo ok
