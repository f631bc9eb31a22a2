#!/usr/bin/env python3
"""Makes the development set of conversion accuracy from Japanese prose.

  tools/devset/make_devset.py [--out DIR] [--items N]

A measuring aid, never part of the build or of CI: the texts belong to
their Debian packages, so the set is made on the machine that measures and
is never committed. The script installs what it reads when it is missing
(as root, with apt-get): the Japanese Debian reference, the Japanese manual
pages, and MeCab with mecab-ipadic for the readings.

The prose is split into sentences at 。！？ and at line ends that close a
paragraph; a sentence is kept when it is Japanese prose (it holds kana, and
nothing but kanji, kana, digits, Latin letters, spaces and the symbols of
the JIS rows), when MeCab knows the reading of every word in kanji, and when
its reading has 6 to 60 characters. Readings are MeCab's (katakana, turned
into hiragana); a katakana word MeCab does not know reads as itself, and
digits, Latin letters, spaces and symbols read as themselves, since a user
types them as they stand. Duplicates go.

People convert a sentence in pieces: one item in four (by the hash below)
is cut at a clause boundary, where a particle or an auxiliary follows a
word, and keeps only the part from there on, so that the item starts with
an ancillary word, as a reading typed after a commit does.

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
Beside each half, NAME.symbols.tsv holds its items whose reading holds a
character other than kana, 、 and ー (symbols, digits, Latin letters,
spaces), and NAME.ancillary.tsv its items that start with an ancillary
word; the script reports how many items of each kind each half has.
NAME.plain.tsv is the set as it was made before it took symbols, digits and
letters and cut items (the manual pages read as they were then): the first
N sentences written in kanji and kana alone, whole, split the same way, so
that figures measured on it compare with earlier ones. NAME.sentences.txt
holds the whole sentences the half's items and its plain items come from,
one a line (a cut item is only the tail of its sentence): what a corpus
counted for the dictionary leaves out.

Text of the manual pages is what roff sets: font requests give their words,
escapes that set a character give it and those that set none go; a sentence
left with markup no one types (an escape, <>{}`, quotes or brackets that
do not pair, punctuation at its start) is dropped.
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

PACKAGES = ['debian-reference-ja', 'manpages-ja', 'mecab', 'mecab-ipadic']
REFERENCE_TEXT = '/usr/share/debian-reference/debian-reference.ja.txt.gz'
MAN_FOLDER = '/usr/share/man/ja'

# What a kept sentence may be written in: kanji (with 々 and 〆), kana, the
# long-vowel mark, ASCII, the full-width forms and the JIS symbol rows
# (punctuation, brackets, arrows, Greek and Cyrillic are not prose here).
KEPT_TEXT = re.compile(r'^[\u3041-\u3096\u30A1-\u30FA\u30FC\u4E00-\u9FFF\u3005\u3006\u30F6'
                       r'\u0020-\u007E\u3000-\u3004\u3008-\u3011\u3014-\u301F\u30FB'
                       r'\uFF01-\uFF5E\u2010-\u2026\u2190-\u2193\u203B]+$')
KANA = re.compile(r'[\u3041-\u3096\u30A1-\u30FA]')
KATAKANA = re.compile(r'^[\u30A1-\u30FA\u30FC]+$')
# A word that reads as it stands: no kana and no kanji in it.
AS_TYPED = re.compile(r'^[^\u3041-\u3096\u30A1-\u30FA\u4E00-\u9FFF\u3005\u3006]+$')
# A reading of kana alone (with 、 and ー).
PLAIN_READING = re.compile(r'^[\u3041-\u3096\u30FC、]+$')
DIGIT = re.compile(r'[0-9０-９]')
LETTER = re.compile(r'[A-Za-zＡ-Ｚａ-ｚ]')
SYMBOL = re.compile(r'[^\u3041-\u3096\u30FC、0-9０-９A-Za-zＡ-Ｚａ-ｚ]')
# What the sentences of the set's first version were written in (kanji with
# 々 and 〆, kana, the long-vowel mark and the reading comma): its items,
# uncut, are the set's plain subset, comparable with figures measured on it.
PLAIN_TEXT = re.compile(r'^[\u3041-\u3096\u30A1-\u30FA\u30FC\u4E00-\u9FFF\u3005\u3006\u30F6、]+$')
ANCILLARY = ('助詞', '助動詞')
SENTENCE_END = re.compile(r'(?<=[。！？])')
MIN_KANA, MAX_KANA = 6, 60
MAX_TEXT = 120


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


FONT_REQUEST = re.compile(r'^\.(B|I|BI|BR|IB|IR|RB|RI|SM|SB)(?:\s+(.*))?$')
# Escapes that stand for a character of the text, and those that stand for
# none (fonts, sizes, zero-width marks, the line continuation).
ROFF_CHARACTER = {'\\-': '-', '\\e': '\\', '\\`': '`', "\\'": "'", '\\ ': ' ', '\\~': ' ',
                  '\\0': ' ', '\\.': '.'}
ROFF_NOTHING = re.compile(r'\\f(?:\(..|\[[^]]*\]|.)|\\s[-+]?\d+|\\[&|^%c]')
ROFF_CHARACTER_ESCAPE = re.compile('|'.join(re.escape(k) for k in ROFF_CHARACTER))


def roff_text(line):
    """The text a line of roff sets: escapes that stand for a character
    become it, those that set nothing go; any other escape (a special
    character, a register, a string) stays, and its sentence is dropped."""
    line = ROFF_NOTHING.sub('', line)
    return ROFF_CHARACTER_ESCAPE.sub(lambda m: ROFF_CHARACTER[m.group(0)], line)


def font_request_text(macro, arguments):
    """The text of a font request: its arguments (double quotes group
    words), set apart by spaces, or joined where the macro alternates two
    fonts (.BR name (1) sets name(1))."""
    words = [w.replace('"', '') for w in re.findall(r'"[^"]*"?|\S+', arguments or '')]
    return ('' if len(macro) == 2 and macro not in ('SM', 'SB') else ' ').join(words)


def joined_lines(lines):
    """Lines of a paragraph as one text: a line break between two Latin
    characters is a space (roff fills it so), elsewhere nothing (Japanese
    text has no spaces between its lines)."""
    text = ''
    for line in lines:
        if text and line and text[-1].isascii() and text[-1].isalnum() and line[0].isascii() \
                and line[0].isalnum():
            text += ' '
        text += line
    return text


def man_pages():
    """The path and roff text of each Japanese manual page that reads as
    UTF-8."""
    for root, _dirs, files in sorted(os.walk(MAN_FOLDER)):
        for name in sorted(files):
            if not name.endswith('.gz'):
                continue
            try:
                path = os.path.join(root, name)
                with gzip.open(path, 'rt', encoding='utf-8', errors='strict') as f:
                    text = f.read()
            except (OSError, UnicodeDecodeError):
                continue
            yield path, text


def man_paragraphs_by_page():
    """The running text of the manual pages, each paragraph with its page:
    request lines (.TH, .SH, ...) end a paragraph, font requests give their
    words, escapes that set a character give it and those that set none go."""
    for page, text in man_pages():
        paragraph, continued, tag = [], False, False
        for line in text.splitlines() + ['.']:
            font = FONT_REQUEST.match(line)
            if font:
                # Words set in a font belong to the sentence around them.
                line = font_request_text(font.group(1), font.group(2))
            elif line.startswith(('.', "'")) or not line.strip():
                if paragraph:
                    yield page, joined_lines(paragraph)
                paragraph, continued = [], False
                # The line after .TP is the tag of the paragraph below
                # it (an option, a value), set apart from it.
                tag = line.startswith('.TP')
                continue
            if tag and not continued:
                tag = False
                yield page, roff_text(line.strip())
                continue
            # A line that ends in \\c goes on without a break.
            ends_joined = line.rstrip().endswith('\\c')
            line = roff_text(line.strip())
            if continued and paragraph:
                paragraph[-1] += line
            else:
                paragraph.append(line)
            continued = ends_joined


FIRST_FONT_REQUEST = re.compile(r'^\.(?:B|I|BI|BR|IB|IR|RB|RI|SM|SB)\s+(.*)$')
FIRST_ROFF_ESCAPE = re.compile(r'\\f[BIRP]|\\f\(..|\\\(..|\\[&|^e-]|\\s[-+]?\d')


def first_man_paragraphs():
    """The manual pages' text as the set's first version read it (for its
    plain subset): lines joined as they stand, font requests with their
    arguments as written, escapes dropped, .TP tags joined to their
    paragraph."""
    for _page, text in man_pages():
        lines = []
        for line in text.splitlines():
            font = FIRST_FONT_REQUEST.match(line)
            if font:
                lines.append(FIRST_ROFF_ESCAPE.sub('', font.group(1)))
            elif line.startswith(('.', "'")):
                lines.append('')
            else:
                lines.append(FIRST_ROFF_ESCAPE.sub('', line))
        yield from paragraphs_of_lines(lines)


def plain_sentences(paragraphs):
    """The sentences of the set's first version: kanji and kana alone."""
    for paragraph in paragraphs:
        for sentence in SENTENCE_END.split(paragraph):
            sentence = sentence.strip().rstrip('。！？').strip()
            if PLAIN_TEXT.match(sentence) and not sentence.startswith('、') and in_euc_jp(sentence):
                yield sentence


# Remnants of markup that no one types: an escape or markup character
# left over, a sentence that begins with punctuation (the end of an
# argument list); quotes or brackets that do not pair (below).
MARKUP = re.compile(r'[\\<>{}`]|^[,.:;)\]）」、]|" "')
PAIRS = ('()', '[]', '（）', '「」', '『』', '【】')


def prose_like(sentence):
    if MARKUP.search(sentence) or sentence.count('"') % 2 or sentence.count("'") % 2:
        return False
    return all(sentence.count(a) == sentence.count(b) for a, b in PAIRS)


def in_euc_jp(text):
    try:
        text.encode('euc_jp')
        return True
    except UnicodeEncodeError:
        return False


def sentences(paragraphs):
    for paragraph in paragraphs:
        for sentence in SENTENCE_END.split(paragraph):
            # Spaces that formatting doubled are one space.
            sentence = re.sub(r'\s+', ' ', sentence).strip().rstrip('。！？').strip()
            # A sentence too long to read in 60 kana is no item (and MeCab
            # cuts long lines in two).
            if (len(sentence) <= MAX_TEXT and KEPT_TEXT.match(sentence) and KANA.search(sentence)
                    and prose_like(sentence) and in_euc_jp(sentence)):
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
    """MeCab's words of each text as (surface, reading, ancillary) triples,
    or None where a word has no reading or where the text is no whole
    sentence: one that begins with a particle, an auxiliary or a suffix, or
    ends with a particle that is not sentence-final or with a comma, is what
    is left of a sentence whose other words are not Japanese prose
    (commands, names, numbers)."""
    # mecab-ipadic is an EUC-JP dictionary: MeCab reads and writes EUC-JP.
    # It is named, since the default dictionary may be the UTF-8 one.
    out = subprocess.run(['mecab', '-d', '/var/lib/mecab/dic/ipadic'],
                         input=('\n'.join(texts) + '\n').encode('euc_jp'),
                         capture_output=True, check=True).stdout.decode('euc_jp', errors='replace')
    result, words, known, last = [], [], True, None
    for line in out.splitlines():
        if line == 'EOS':
            whole = last is not None and not last_is_open(last)
            result.append(words if known and whole else None)
            words, known, last = [], True, None
            continue
        surface, _, features = line.partition('\t')
        fields = features.split(',')
        if not words and (fields[0] in ('助詞', '助動詞') or fields[1:2] == ['接尾']):
            known = False
        last = (surface, fields)
        ancillary = fields[0] in ANCILLARY
        if AS_TYPED.match(surface):
            words.append((surface, surface, False))
        elif len(fields) > 7 and fields[7] != '*':
            words.append((surface, to_hiragana(fields[7]), ancillary))
        elif KATAKANA.match(surface):
            words.append((surface, to_hiragana(surface), False))
        else:
            known = False
    if len(result) != len(texts):
        sys.exit('make_devset: MeCab answered %d sentences for %d' % (len(result), len(texts)))
    # MeCab drops spaces between words: a space of the text reads as itself.
    for i, (text, words) in enumerate(zip(texts, result)):
        if words is not None and any('\ufffd' in w[0] for w in words):
            result[i] = None
        elif words is not None and ''.join(w[0] for w in words) != text:
            result[i] = with_spaces(text, words)
    return result


def with_spaces(text, words):
    """The words with the spaces of the text between them (None when the
    words do not spell the text)."""
    out, at = [], 0
    for surface, reading, ancillary in words:
        while at < len(text) and text[at] == ' ' and not surface.startswith(' '):
            out.append((' ', ' ', False))
            at += 1
        if text[at:at + len(surface)] != surface:
            return None
        out.append((surface, reading, ancillary))
        at += len(surface)
    return out if at == len(text) else None


def cut_at_ancillary(words, digest):
    """Where the item is cut: the index of a word that is ancillary and
    follows a word that is not (so the part from it on starts a clause's
    ancillary run), chosen by the hash among the places that leave at least
    three words; 0 when the item stays whole."""
    if int(digest[-2], 16) % 4 != 0:
        return 0
    places = [i for i in range(1, len(words) - 2)
              if words[i][2] and not words[i - 1][2] and words[i - 1][1] not in ('、', ' ')]
    if not places:
        return 0
    return places[int(digest[:8], 16) % len(places)]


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
    plain_texts = sorted(set(plain_sentences(reference_paragraphs())) |
                         set(plain_sentences(first_man_paragraphs())))
    plain = []
    for text, words in zip(plain_texts, readings(plain_texts)):
        reading = ''.join(w[1] for w in words) if words is not None else ''
        if MIN_KANA <= len(reading.replace('、', '')) <= MAX_KANA:
            plain.append((hashlib.md5(text.encode('utf-8')).hexdigest(), reading, text, False, text))
    items = []
    for text, words in zip(texts, readings(texts)):
        if words is None:
            continue
        digest = hashlib.md5(text.encode('utf-8')).hexdigest()
        cut = cut_at_ancillary(words, digest)
        words = words[cut:]
        reading = ''.join(w[1] for w in words)
        kana = len(reading.replace('、', ''))
        if MIN_KANA <= kana <= MAX_KANA:
            items.append((digest, reading, ''.join(w[0] for w in words), cut > 0, text))
    os.makedirs(args.out, exist_ok=True)
    kinds = {'': lambda row: True,
             '.symbols': lambda row: not PLAIN_READING.match(row[0]),
             '.ancillary': lambda row: row[2]}
    counted = {'digits': lambda row: DIGIT.search(row[0]),
               'Latin letters': lambda row: LETTER.search(row[0]),
               'other symbols or spaces': lambda row: SYMBOL.search(row[0])}
    for (name, rows), (_name, old_rows) in zip(halves(items, args.items).items(),
                                              halves(plain, args.items).items()):
        written = {}
        for suffix, wanted in kinds.items():
            written[suffix] = write_items(os.path.join(args.out, name + suffix + '.tsv'),
                                          [row for row in rows if wanted(row)])
        # The half again in the order of its texts (a cut item where its
        # sentence stands).
        write_items(os.path.join(args.out, name + '-text.tsv'),
                    sorted(rows, key=lambda row: place[row[3]]), 'text order')
        written['.plain'] = write_items(os.path.join(args.out, name + '.plain.tsv'), old_rows)
        # The whole sentences the half's items come from (a cut item is a
        # tail of its sentence): what a text corpus must leave out.
        with open(os.path.join(args.out, name + '.sentences.txt'), 'w', encoding='utf-8') as f:
            for sentence in sorted({row[3] for row in rows} | {row[3] for row in old_rows}):
                f.write(sentence + '\n')
        print('%s: %d items, %d with symbols, digits or letters (%s), %d starting with an '
              'ancillary word; %s: %d items of kanji and kana alone' % (
                  os.path.join(args.out, name + '.tsv'), written[''], written['.symbols'],
                  ', '.join('%d with %s' % (sum(1 for row in rows if test(row)), kind)
                            for kind, test in counted.items()),
                  written['.ancillary'], name + '.plain.tsv', written['.plain']))
    print('from %d sentences with readings' % len(texts))


def halves(items, count):
    """The first `count` items by hash, each in the tuning or the held-out
    half by the hash's lowest bit."""
    out = {'tuning': [], 'heldout': []}
    for digest, reading, text, cut, sentence in sorted(items)[:count]:
        out['heldout' if int(digest[-1], 16) & 1 else 'tuning'].append((reading, text, cut, sentence))
    return out


def write_items(path, rows, order='hash order'):
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# reading<TAB>acceptable output, in %s; made by '
                'tools/devset/make_devset.py\n' % order)
        for reading, text, _cut, _sentence in rows:
            f.write('%s\t%s\n' % (reading, text))
    return len(rows)


if __name__ == '__main__':
    main()
