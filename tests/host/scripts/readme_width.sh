#!/usr/bin/env bash
# Every line of the README fits a terminal of 80 columns, a kana or kanji
# counting two (wc -L measures as the terminal draws, in a UTF-8 locale).
#   readme_width.sh README.md
set -u
export LC_ALL=C.UTF-8
status=0 n=0
while IFS= read -r line || [ -n "$line" ]; do
  n=$((n + 1))
  width=$(printf '%s' "$line" | wc -L)
  if [ "$width" -gt 80 ]; then
    echo "$1:$n: $width columns: $line"
    status=1
  fi
done <"$1"
[ "$status" = 0 ] && echo ok
exit "$status"
