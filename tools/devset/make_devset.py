#!/usr/bin/env python3
"""Makes the development set of conversion accuracy from Japanese prose.

  tools/devset/make_devset.py [--out DIR] [--items N]

A measuring aid, never part of the build or of CI: the texts belong to
their Debian packages, so the set is made on the machine that measures and
is never committed. The script installs what it reads when it is missing
(as root, with apt-get): the Japanese Debian reference, the Japanese manual
pages, and MeCab with mecab-ipadic for the readings.

The prose is split into sentences at 。！？ and at line ends that close a
paragraph; a sentence is kept when it is written only in kanji, kana, ー and
、, when MeCab knows the reading of every word, and when its reading has 6 to
60 kana. Readings are MeCab's (katakana, turned into hiragana); a katakana
word MeCab does not know reads as itself. Duplicates go.

The kept sentences are ordered by the MD5 of their text, the first N are
taken (default 3000), and each goes to the tuning half or the held-out half
by the lowest bit of that hash, so the same packages give the same two files
on every machine. Each line of DIR/tuning.tsv and DIR/heldout.tsv is

  READING<TAB>TEXT

(the accuracy tool's item format: a reading, then its acceptable outputs).
DIR/tuning-text.tsv and DIR/heldout-text.tsv hold the same items in the
order of their texts: grouped by source document (the reference, then the
manual pages in file order), in the order a reader meets them there, a
sentence found twice standing where it first occurs. Converted in that
order, an item has the sentences before it as its context.
"""
import argparse
import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys

from debian_packages import ensure_packages

# mecab-ipadic's folder, named so that another default dictionary (the UTF-8
# one, which other packages install and make MeCab's default) is never read:
# this dictionary is EUC-JP, and MeCab reads and writes its text in EUC-JP.
IPADIC = '/var/lib/mecab/dic/ipadic'

PACKAGES = ['debian-reference-ja', 'manpages-ja', 'mecab', 'mecab-ipadic']
REFERENCE_TEXT = '/usr/share/debian-reference/debian-reference.ja.txt.gz'
MAN_FOLDER = '/usr/share/man/ja'

# What a kept sentence may be written in: kanji (with 々 and 〆), hiragana,
# katakana, the long-vowel mark and the reading comma.
KEPT_TEXT = re.compile(r'^[\u3041-\u3096\u30A1-\u30FA\u30FC\u4E00-\u9FFF\u3005\u3006\u30F6、]+$')
KATAKANA = re.compile(r'^[\u30A1-\u30FA\u30FC]+$')
SENTENCE_END = re.compile(r'(?<=[。！？])')
MIN_KANA, MAX_KANA = 6, 60


def paragraphs_of_lines(lines):
    """Joins wrapped lines into paragraphs: Japanese lines join without a
    space, and a blank line or a heading-like short line ends a paragraph."""
    paragraph = []
    for line in lines:
        line = line.strip()
        if not line:
            if paragraph:
                yield ''.join(paragraph)
            paragraph = []
            continue
        paragraph.append(line)
    if paragraph:
        yield ''.join(paragraph)


def reference_paragraphs():
    with gzip.open(REFERENCE_TEXT, 'rt', encoding='utf-8', errors='replace') as f:
        yield from paragraphs_of_lines(f)


FONT_REQUEST = re.compile(r'^\.(?:B|I|BI|BR|IB|IR|RB|RI|SM|SB)\s+(.*)$')
ROFF_ESCAPE = re.compile(r'\\f[BIRP]|\\f\(..|\\\(..|\\[&|^e-]|\\s[-+]?\d')


def man_paragraphs_by_page():
    """The running text of the manual pages, each paragraph with its page:
    request lines (.TH, .SH, ...) end a paragraph, font and character
    escapes are dropped."""
    for root, _dirs, files in sorted(os.walk(MAN_FOLDER)):
        for name in sorted(files):
            if not name.endswith('.gz'):
                continue
            try:
                with gzip.open(os.path.join(root, name), 'rt', encoding='utf-8',
                               errors='strict') as f:
                    text = f.read()
            except (OSError, UnicodeDecodeError):
                continue
            lines = []
            for line in text.splitlines():
                font = FONT_REQUEST.match(line)
                if font:
                    # Words set in a font belong to the sentence around them.
                    lines.append(ROFF_ESCAPE.sub('', font.group(1)))
                elif line.startswith(('.', "'")):
                    lines.append('')
                else:
                    lines.append(ROFF_ESCAPE.sub('', line))
            for paragraph in paragraphs_of_lines(lines):
                yield os.path.join(root, name), paragraph


def in_euc_jp(text):
    try:
        text.encode('euc_jp')
        return True
    except UnicodeEncodeError:
        return False


def sentences(paragraphs):
    for paragraph in paragraphs:
        for sentence in SENTENCE_END.split(paragraph):
            sentence = sentence.strip().rstrip('。！？').strip()
            if KEPT_TEXT.match(sentence) and not sentence.startswith('、') and in_euc_jp(sentence):
                yield sentence


def text_order(documents):
    """Each sentence's place where a reader first meets it: (document
    number, sentence number in the document)."""
    place = {}
    for number, paragraphs in enumerate(documents):
        for index, sentence in enumerate(sentences(paragraphs)):
            place.setdefault(sentence, (number, index))
    return place


def man_documents():
    """The manual pages, one document each, in file order."""
    current, lines = None, []
    for page, paragraph in man_paragraphs_by_page():
        if page != current and current is not None:
            yield lines
            lines = []
        current = page
        lines.append(paragraph)
    if current is not None:
        yield lines


def to_hiragana(text):
    return ''.join(chr(ord(c) - 0x60) if 0x30A1 <= ord(c) <= 0x30F6 else c for c in text)


def last_is_open(word):
    surface, fields = word
    return surface == '、' or (fields[0] == '助詞' and fields[1] != '終助詞')


def readings(texts):
    """MeCab's reading of each text, or None where a word has none or where
    the text is no whole sentence: one that begins with a particle, an
    auxiliary or a suffix, or ends with a particle that is not
    sentence-final or with a comma, is what is left of a sentence whose
    other words are not Japanese prose (commands, names, numbers)."""
    text = '\n'.join(texts) + '\n'
    out = subprocess.run(['mecab', '-d', IPADIC], input=text.encode('euc_jp'),
                         capture_output=True, check=True).stdout.decode('euc_jp')
    result, words, known, last = [], [], True, None
    for line in out.splitlines():
        if line == 'EOS':
            whole = last is not None and not last_is_open(last)
            result.append(''.join(words) if known and whole else None)
            words, known, last = [], True, None
            continue
        surface, _, features = line.partition('\t')
        fields = features.split(',')
        if not words and (fields[0] in ('助詞', '助動詞') or fields[1:2] == ['接尾']):
            known = False
        last = (surface, fields)
        if len(fields) > 7 and fields[7] != '*':
            words.append(to_hiragana(fields[7]))
        elif surface == '、':
            words.append('、')
        elif KATAKANA.match(surface):
            words.append(to_hiragana(surface))
        else:
            known = False
    if len(result) != len(texts):
        sys.exit('make_devset: MeCab answered %d sentences for %d' % (len(result), len(texts)))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', default='build/devset', help='output folder')
    parser.add_argument('--items', type=int, default=3000, help='items in both halves')
    args = parser.parse_args()
    ensure_packages(PACKAGES, 'make_devset')
    if not shutil.which('mecab'):
        sys.exit('make_devset: no mecab command')

    place = text_order([reference_paragraphs()] + list(man_documents()))
    texts = sorted(place)
    items = []
    for text, reading in zip(texts, readings(texts)):
        if reading is None:
            continue
        kana = len(reading.replace('、', ''))
        if MIN_KANA <= kana <= MAX_KANA:
            items.append((hashlib.md5(text.encode('utf-8')).hexdigest(), reading, text))
    items.sort()
    items = items[:args.items]
    os.makedirs(args.out, exist_ok=True)
    halves = {'tuning': [], 'heldout': []}
    for digest, reading, text in items:
        halves['heldout' if int(digest[-1], 16) & 1 else 'tuning'].append((reading, text))
    for name, rows in halves.items():
        in_text = sorted(rows, key=lambda row: place[row[1]])
        for suffix, ordered, order in (('', rows, 'hash order'), ('-text', in_text, 'text order')):
            path = os.path.join(args.out, name + suffix + '.tsv')
            with open(path, 'w', encoding='utf-8') as f:
                f.write('# reading<TAB>acceptable output, in %s; made by '
                        'tools/devset/make_devset.py\n' % order)
                for reading, text in ordered:
                    f.write('%s\t%s\n' % (reading, text))
            print('%s: %d items' % (path, len(ordered)))
    print('from %d sentences with readings' % len(texts))


if __name__ == '__main__':
    main()
