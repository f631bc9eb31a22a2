#!/bin/sh
# dump_canna.sh OUTDIR: writes Canna's binary dictionaries as text, one
# OUTDIR/NAME.txt (EUC-JP) each, with the dumper of the canna package, for
# the dictionary builder (tools/mkdic/canna_reader.h). The dictionaries are
# those of the Debian packages canna (its basic dictionary) and canna-shion.
set -eu
out=$1
template=/usr/lib/canna/debian-template
shion=/var/lib/canna/dic/canna
if ! command -v dpxdic >/dev/null 2>&1; then
  echo "dump_canna.sh: no dpxdic (the Debian package canna installs it)" >&2
  exit 1
fi
mkdir -p "$out"
for dic in "$template/iroha.cbd" "$shion/pub.cbd" "$shion/scien.cbd" "$shion/sup.cbd" \
           "$shion/basho.cbd" "$shion/keisan.cbd"; do
  if [ ! -r "$dic" ]; then
    echo "dump_canna.sh: cannot read $dic (the Debian packages canna and canna-shion install it)" >&2
    exit 1
  fi
  name=$(basename "$dic" .cbd)
  # A dictionary file holds one or more dictionaries; each of these holds
  # the one of its own name.
  if ! dpxdic -D "$template/fuzokugo.cbd" "$dic" "$name.mwd" > "$out/$name.txt.part" 2>/dev/null ||
     [ ! -s "$out/$name.txt.part" ]; then
    echo "dump_canna.sh: dpxdic could not dump $dic" >&2
    exit 1
  fi
  mv "$out/$name.txt.part" "$out/$name.txt"
done
