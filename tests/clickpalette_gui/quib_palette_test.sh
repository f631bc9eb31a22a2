#!/usr/bin/env bash
# `quib palette` as a person uses it: the palette opens on the face-mark
# page, a click in its middle (xdotool) commits one face mark, and quib
# prints it as a commit of a session. Runs under with_xvfb.sh.
# Usage: quib_palette_test.sh QUIB
set -u
quib=$1
out=$(mktemp)
trap 'rm -f "$out"; kill $pid 2>/dev/null' EXIT
"$quib" palette --page 9 --commits 1 >"$out" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'QUIB' | head -n1)
if [ -z "$window" ]; then
  echo "no palette window appeared"; cat "$out"; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
# The middle of the face-mark grid: a little above the window's centre,
# clear of the row of controls at the bottom.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 2 / 5)) click 1
for _ in $(seq 300); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
wait $pid
status=$?
cat "$out"
[ $status -eq 0 ] || { echo "quib palette exited with $status"; exit 1; }
# One face mark of the page, committed as it was clicked.
line=$(grep -E '^commit "' "$out" | head -n1)
[ -n "$line" ] || { echo "no commit printed"; exit 1; }
text=${line#commit \"}
text=${text%%\": kind*}
result=${line##*, result \"}
result=${result%\"}
[ "$result" = "$text" ] || { echo "the result \"$result\" is not the clicked \"$text\""; exit 1; }
grep -qxF -- "$text" <<'FACES' || { echo "committed \"$text\" is no face mark of the page"; exit 1; }
(^_^)
(^_^;)
m(_ _)m
(;_;)
(^_^)/
(^^)
(^^;)
<(_ _)>
(/_;)
(^^)/
(^o^)
^^;
_(._.)_
(T_T)
(^^)/~~~
(*^_^*)
(-_-;)
_(_^_)_
('_')
(^_^)/~
:-)
(^_-)
(^O^)
(>_<)
(?_?)
:-(
(^-^)
(~o~)
(*_*)
(=_=)
:-O
(^_^)v
!(^^)!
(@_@)
(-_-)
FACES
