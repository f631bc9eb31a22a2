#!/bin/sh
# write_notice.sh FILE: the notices that go beside the system dictionaries.
# The dictionaries hold data of every source below; libkkc-data is GPL-3+,
# so they are distributed as a whole under the GNU General Public License,
# version 3 or later, and each source's own notice is kept. The generator
# (tools/mkdic and tools/corpus in this repository) and the packages it
# reads are the dictionaries' source.
set -eu
out=$1
licence=/usr/share/common-licenses/GPL-3
for f in "$licence" /usr/share/doc/mecab-ipadic/copyright \
         /usr/share/doc/mecab-naist-jdic-eucjp/copyright /usr/share/doc/libkkc-data/copyright \
         /usr/share/doc/juman-dic/copyright /usr/share/doc/canna/copyright \
         /usr/share/doc/canna-shion/copyright /usr/share/doc/skkdic/copyright; do
  if [ ! -r "$f" ]; then
    echo "write_notice.sh: cannot read $f" >&2
    exit 1
  fi
done
{
  cat <<'TEXT'
quib20.dic, quib20_names.dic and quib20_places.dic: the system dictionary of
quibx3 and its person-name and address dictionaries.

They are made by tools/mkdic from data of these Debian packages, each under
its own licence, printed in full below:

  mecab-ipadic   the lexicon: words, classes, costs    ipadic licence (BSD-style)
  mecab-naist-jdic-eucjp
                 NAIST-jdic: words the lexicon lacks    BSD-3-Clause (NAIST)
                 in their classes
  libkkc-data    word probabilities and loanwords       GPL-3+
  juman-dic      loanwords                              BSD-3-Clause (University of Tokyo)
  canna          loanwords (its basic dictionary)       ISC (NEC)
  canna-shion    loanwords                              free to redistribute and modify
  skkdic         homophone groups and usage examples    GPL-2+
                 (SKK-JISYO.L)

and from word counts of Japanese text in Debian packages, made by
tools/corpus/count_corpus.py (the tables tools/data/corpus_words.tsv and
corpus_compounds.tsv, which hold counts of words and no text).

Because they contain data derived from libkkc-data, the dictionaries are
distributed as a whole under the GNU General Public License, version 3 or
(at your option) any later version, whose text ends this file. Their source
is the generator in the quibx3 repository together with the packages
above.

TEXT
  for p in mecab-ipadic mecab-naist-jdic-eucjp libkkc-data juman-dic canna canna-shion skkdic; do
    printf '\n==== %s: /usr/share/doc/%s/copyright ====\n\n' "$p" "$p"
    cat "/usr/share/doc/$p/copyright"
  done
  printf '\n==== The GNU General Public License, version 3 ====\n\n'
  cat "$licence"
} > "$out.part"
mv "$out.part" "$out"
