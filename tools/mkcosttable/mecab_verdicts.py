#!/usr/bin/env python3
"""Fills the MeCab verdicts of the connection-cost phrase list.

  tools/mkcosttable/mecab_verdicts.py tests/ce/naka/data/cost_phrases.txt

A measuring aid only, never part of the build: it needs Debian's `mecab`
with `mecab-ipadic`, which the tests do not (they read the verdicts kept in
the list). Run it again whenever the list changes.

Each row of the list is: group, the phrase's text, analysis A, analysis B
and the verdict, tab-separated. An analysis is a sequence of items:
CODE=SURFACE starts a clause with an independent word of that part-of-speech
code; +READING (half-width katakana) adds an ancillary word, written in the
text as its hiragana; +READING/CLASS fixes the word's connection class. The
text is the items' surfaces in order.

The verdict says which analysis MeCab's best analysis of the text agrees
with (A or B), or '-' when it agrees with neither:
  a  ancillary segmentation: MeCab's words over the ancillary run are the
     analysis' ancillary words;
  b  class of an ambiguous particle: the part of speech MeCab gives the
     particle belongs to the analysis' class;
  c  clause boundary: MeCab has a word boundary at the end of every
     independent word and clause of the analysis and none inside its
     independent words.
"""
import subprocess
import sys
import unicodedata

# mecab-ipadic's folder, named so that another default dictionary (the UTF-8
# one, which other packages install and make MeCab's default) is never read:
# this dictionary is EUC-JP, and MeCab reads and writes its text in EUC-JP.
IPADIC = '/var/lib/mecab/dic/ipadic'

# Particle classes of the table, by ipadic's part of speech (sub1) of the
# particle.
CLASS_OF = {
    ('ｶﾞ', '格助詞'): 183, ('ｶﾞ', '接続助詞'): 162,
    ('ﾄ', 'フィラー'): 122, ('ﾄ', '格助詞'): 172, ('ﾄ', '接続助詞'): 173,
    ('ﾄ', '並立助詞'): 225, ('ﾄ', '副詞化'): 227,
    ('ﾆ', '格助詞'): 129, ('ﾆ', '特殊'): 136, ('ﾆ', '副詞化'): 186,
}


def _halfwidth_table():
    table = {}
    for code in range(0xFF61, 0xFFA0):
        table[unicodedata.normalize('NFKC', chr(code))] = chr(code)
    return table


HALFWIDTH = _halfwidth_table()


def halfwidth(kana):
    """Hiragana or katakana to half-width katakana (voiced kana as the base
    letter and its mark)."""
    result = ''
    for ch in kana:
        if '\u3041' <= ch <= '\u3096':
            ch = chr(ord(ch) + 0x60)
        if ch in HALFWIDTH:
            result += HALFWIDTH[ch]
            continue
        decomposed = unicodedata.normalize('NFD', ch)
        if len(decomposed) == 2 and decomposed[0] in HALFWIDTH:
            result += HALFWIDTH[decomposed[0]] + ('ﾞ' if decomposed[1] == '\u3099' else 'ﾟ')
        else:
            result += ch
    return result


def hiragana(halfwidth_kana):
    full = unicodedata.normalize('NFKC', halfwidth_kana)
    return ''.join(chr(ord(c) - 0x60) if '\u30A1' <= c <= '\u30F6' else c for c in full)


def parse(analysis):
    """Items as (kind, code or reading, class or None, surface)."""
    items = []
    for token in analysis.split():
        if token.startswith('+'):
            reading, _, cls = token[1:].partition('/')
            items.append(('anc', reading, int(cls) if cls else None, hiragana(reading)))
        else:
            code, _, surface = token.partition('=')
            items.append(('word', code, None, surface))
    return items


def mecab(text):
    out = subprocess.run(['mecab', '-d', IPADIC], input=(text + '\n').encode('euc_jp'),
                         capture_output=True, check=True).stdout.decode('euc_jp')
    tokens, pos = [], 0
    for line in out.split('\n'):
        if not line or line == 'EOS':
            continue
        surface, feature = line.split('\t')
        fields = feature.split(',')
        reading = fields[7] if len(fields) > 7 else surface
        tokens.append((pos, pos + len(surface), surface, fields, halfwidth(reading)))
        pos += len(surface)
    return tokens


def spans(items):
    pos, out = 0, []
    for item in items:
        out.append((pos, pos + len(item[3]), item))
        pos += len(item[3])
    return out


def agrees(group, items, tokens):
    bounds = {t[0] for t in tokens} | {t[1] for t in tokens}
    placed = spans(items)
    if group == 'a':
        run = [p for p in placed if p[2][0] == 'anc']
        start, end = run[0][0], run[-1][1]
        if start not in bounds or end not in bounds:
            return False
        inner = [t[4] for t in tokens if t[0] >= start and t[1] <= end]
        return inner == [p[2][1] for p in run]
    if group == 'b':
        for start, end, item in placed:
            if item[0] == 'anc' and item[2] is not None:
                token = [t for t in tokens if t[0] == start and t[1] == end]
                if not token:
                    return False
                fields = token[0][3]
                cls = CLASS_OF.get((item[1], fields[1])) or CLASS_OF.get((item[1], fields[0]))
                return cls == item[2]
        return False
    # c: every independent word and clause ends at a boundary, and no
    # boundary falls inside an independent word.
    for index, (start, end, item) in enumerate(placed):
        if item[0] != 'word':
            continue
        if end not in bounds:
            return False
        if any(start < b < end for b in bounds):
            return False
    clause_ends = [placed[i][0] for i in range(1, len(placed)) if placed[i][2][0] == 'word']
    return all(b in bounds for b in clause_ends)


def main(path):
    rows = open(path, encoding='utf-8').read().split('\n')
    out = []
    for row in rows:
        if not row or row.startswith('#'):
            out.append(row)
            continue
        group, text, a, b, _ = row.split('\t')
        items_a, items_b = parse(a), parse(b)
        assert ''.join(i[3] for i in items_a) == text, row
        assert ''.join(i[3] for i in items_b) == text, row
        tokens = mecab(text)
        verdict = '-'
        if agrees(group, items_a, tokens):
            verdict = 'A'
        elif agrees(group, items_b, tokens):
            verdict = 'B'
        out.append('\t'.join([group, text, a, b, verdict]))
    open(path, 'w', encoding='utf-8').write('\n'.join(out))


if __name__ == '__main__':
    main(sys.argv[1])
