#!/usr/bin/env python3
"""Counts the words of a corpus of Japanese text from Debian packages.

  tools/corpus/count_corpus.py [--devset DIR] [--out DIR] [--work DIR]

A measuring aid, never part of the build or of CI: it reads text that
belongs to its packages, so it runs on the machine that measures, and what
it writes is two reviewable tables of counts that reproduce no sentence:

  tools/data/corpus_words.tsv      CLASS, READING, NOTATION, COUNT
  tools/data/corpus_compounds.tsv  READING, NOTATION, COUNT
  tools/data/corpus_pairs.tsv      KIND, PARTICLE, CLASS, READING, NOTATION,
                                   CLASS, READING, NOTATION, COUNT

The system-dictionary builder reads both (tools/mkdic): the counts order
the words of a reading and give their cost bytes, and the compounds seen
often enough become words.

The corpus is the Japanese text of the packages in PACKAGES: application
help, Debian's Japanese documentation that the development set does not
read, and interface text (message catalogues and the browser and mail
language packs). The script installs what is missing (as root, with
apt-get). It reads only the files of those packages, so every machine gets
the same corpus. The text is split into sentences at 。！？ and line ends; a
sentence is kept when it has 4 to 400 characters, at least 4 of them and
at least 40 % kanji or kana, and some hiragana. Duplicates go, and so does
every sentence that holds a sentence of the development set (the whole
sentences of DIR/*.sentences.txt, else the items of DIR/*.tsv, made by
tools/devset/make_devset.py), so that no tuning or held-out item is
counted.

The sentences go through MeCab with mecab-ipadic, the analyser and lexicon
the development set's readings come from. A content word is counted as the
system dictionary stores it: a noun, adverb or other uninflected word as it
is, a verb or adjective as its stem (書く: か/書, 食べる: たべ/食べ). Its
class is the lexicon's part of speech (名詞, 接尾, 接頭詞, 副詞, 連体詞,
接続詞, 感動詞, 形容詞, or 動詞 with its conjugation type). A compound is a
run of 2 to 4 nouns and prefixes, counted with its joined reading and
notation; the table keeps those seen at least MIN_COMPOUND times.

A pair is two content words that one depends on the other directly:
  NP  a noun, one particle, a predicate (橋 を 渡る; a noun that takes
      する counts as the predicate: 汽車 で 帰社 する); the predicate is the
      first one within WINDOW words after the particle, with no sign or
      other inflecting word before it (薬 を 毎日 飲む);
  VN  a predicate in its attributive form before a noun (書いた 本);
  NN  a noun, の, a noun (言語 の 仕様).
The table keeps the pairs seen at least MIN_PAIR times whose words go
together more often than chance (positive pointwise mutual information
over the word counts), one row for each particle seen with them at least
MIN_PAIR_PARTICLE times (PARTICLE is - for VN).
"""
import argparse
import collections
import gettext
import gzip
import html
import io
import math
import os
import re
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'devset'))
from debian_packages import ensure_packages  # noqa: E402

# The texts: none of them is read by tools/devset/make_devset.py.
PACKAGES = [
    # application help
    'libreoffice-help-ja', 'gimp-help-ja', 'lilypond-doc-html-ja', 'kicad-doc-ja',
    'scilab-doc-ja',
    # Debian's Japanese documentation
    'debian-policy-ja', 'developers-reference-ja', 'maint-guide-ja', 'debian-faq-ja',
    'debian-edu-doc-ja', 'aptitude-doc-ja',
    # interface text
    'libreoffice-l10n-ja', 'firefox-esr-l10n-ja', 'thunderbird-l10n-ja',
]
TOOLS = ['mecab', 'mecab-ipadic']
# mecab-ipadic's own (EUC-JP) dictionary, named so that another installed
# default dictionary cannot take its place.
MECAB_DIC = '/var/lib/mecab/dic/ipadic'

MIN_COMPOUND = 3
MIN_PAIR = 3
MIN_PAIR_PARTICLE = 2
# Words after a noun's particle in which its predicate is looked for: the
# particle's predicate need not follow it at once (薬を毎日飲む).
WINDOW = 4
# The particles a noun attaches to its predicate through (MeCab's case and
# binding particles).
PAIR_PARTICLES = ('が', 'を', 'に', 'へ', 'と', 'で', 'より', 'から', 'は', 'も')
MAX_COMPOUND_READING = 24

JAPANESE = re.compile(r'[\u3041-\u3096\u30A1-\u30FA\u4E00-\u9FFF]')
HIRAGANA = re.compile(r'[\u3041-\u3096]')
SENTENCE_SPLIT = re.compile(r'(?<=[。！？])|\n')
BLOCK_TAG = re.compile(r'<(?:/?(?:p|div|li|ul|ol|td|th|tr|table|h[1-6]|br|pre|dt|dd|title|'
                       r'section|blockquote)\b)[^>]*>', re.I)
SCRIPT_OR_STYLE = re.compile(r'<(script|style)\b.*?</\1>', re.I | re.S)
TAG = re.compile(r'<[^>]+>')
READING = re.compile(r'^[\u3041-\u3096\u30FC]+$')
WORD_TEXT = re.compile(r'^[\u3041-\u3096\u30A1-\u30FA\u30FC\u4E00-\u9FFF\u3005]+$')


def package_version(package):
    return subprocess.run(['dpkg-query', '-W', '-f=${Version}', package],
                          capture_output=True, text=True).stdout.strip()


def package_files(package):
    out = subprocess.run(['dpkg-query', '-L', package], capture_output=True, text=True,
                         check=True).stdout
    return sorted(p for p in out.splitlines() if os.path.isfile(p))


def html_text(raw):
    raw = SCRIPT_OR_STYLE.sub(' ', raw)
    raw = BLOCK_TAG.sub('\n', raw)
    return html.unescape(TAG.sub('', raw))


def catalogue_texts(data):
    try:
        catalogue = gettext.GNUTranslations(io.BytesIO(data))
    except (OSError, ValueError, UnicodeDecodeError):
        return ''
    return '\n'.join(v for k, v in catalogue._catalog.items() if k and isinstance(v, str))


def file_texts(path):
    """The texts of one file; nothing for a file of another kind."""
    name = os.path.basename(path)
    opener = gzip.open if name.endswith('.gz') else open
    stem = name[:-3] if name.endswith('.gz') else name
    if 'lilypond' in path and '.ja.' not in name:
        return  # the Japanese pages sit beside the English ones
    if stem.endswith(('.html', '.htm', '.xhtml')):
        with opener(path, 'rt', encoding='utf-8', errors='replace') as f:
            yield html_text(f.read())
    elif stem.endswith('.txt'):
        with opener(path, 'rt', encoding='utf-8', errors='replace') as f:
            yield f.read()
    elif name.endswith('.mo'):
        with open(path, 'rb') as f:
            yield catalogue_texts(f.read())
    elif name.endswith(('.xpi', '.jar', '.zip')):
        with zipfile.ZipFile(path) as z:
            for member in z.namelist():
                data = z.read(member).decode('utf-8', 'replace')
                if member.endswith(('.ftl', '.properties', '.dtd')):
                    yield data
                elif member.endswith(('.html', '.htm', '.xhtml')):
                    yield html_text(data)


def corpus_sentences():
    """Every kept sentence once, in package and file order."""
    seen = set()
    per_package = collections.Counter()
    for package in PACKAGES:
        for path in package_files(package):
            try:
                texts = list(file_texts(path))
            except (OSError, zipfile.BadZipFile, EOFError) as e:
                print('count_corpus: skipped %s: %s' % (path, e), file=sys.stderr)
                continue
            for text in texts:
                for s in SENTENCE_SPLIT.split(text):
                    s = re.sub(r'\s+', ' ', s).strip()
                    if not 4 <= len(s) <= 400:
                        continue
                    japanese = len(JAPANESE.findall(s))
                    if japanese < 4 or japanese < 0.4 * len(s) or not HIRAGANA.search(s):
                        continue
                    if s in seen:
                        continue
                    seen.add(s)
                    per_package[package] += 1
                    yield s
    corpus_sentences.per_package = per_package


def devset_texts(folder):
    """The development set's sentences: the whole sentences its items come
    from where the set names them (DIR/*.sentences.txt: an item cut at a
    clause boundary is only a tail of its sentence, and a tail such as
    を参照してください would drop every corpus sentence that ends so), else
    every acceptable output of its items."""
    texts = set()
    names = sorted(os.listdir(folder))
    if any(name.endswith('.sentences.txt') for name in names):
        for name in names:
            if name.endswith('.sentences.txt'):
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    texts.update(line.rstrip('\n') for line in f if line.strip())
        return texts
    for name in names:
        if not name.endswith('.tsv'):
            continue
        with open(os.path.join(folder, name), encoding='utf-8') as f:
            for line in f:
                if line.startswith('#'):
                    continue
                fields = line.rstrip('\n').split('\t')
                texts.update(t for t in fields[1:] if t)
    return texts


def without_devset(sentences, texts):
    """The sentences that hold none of the texts. A text is found through
    its first four characters, so that the search stays linear."""
    by_head = collections.defaultdict(list)
    for t in texts:
        by_head[t[:4]].append(t)
    kept, dropped = [], 0
    for s in sentences:
        hit = False
        for i in range(len(s) - 3):
            for t in by_head.get(s[i:i + 4], ()):
                if s.startswith(t, i):
                    hit = True
                    break
            if hit:
                break
        if hit:
            dropped += 1
        else:
            kept.append(s)
    return kept, dropped


def to_hiragana(text):
    return ''.join(chr(ord(c) - 0x60) if 0x30A1 <= ord(c) <= 0x30F6 else c for c in text)


def analyse(sentences):
    """MeCab's tokens of each sentence: (surface, features) lists."""
    data = '\n'.join(s.replace('\n', ' ') for s in sentences) + '\n'
    out = subprocess.run(['mecab', '-d', MECAB_DIC], input=data.encode('euc_jp', 'replace'),
                         capture_output=True, check=True).stdout.decode('euc_jp', 'replace')
    result, tokens = [], []
    for line in out.splitlines():
        if line == 'EOS':
            result.append(tokens)
            tokens = []
            continue
        surface, _, features = line.partition('\t')
        fields = features.split(',')
        fields += ['*'] * (9 - len(fields))
        tokens.append((surface, fields))
    if len(result) != len(sentences):
        sys.exit('count_corpus: MeCab answered %d sentences for %d' % (len(result), len(sentences)))
    return result


# The ending that a conjugation type's base form loses to leave the stem
# the dictionary stores; None: the base form's last kana (godan).
def stem_ending(ctype):
    if ctype.startswith('五段'):
        return None
    if ctype.startswith('一段') or ctype.startswith('カ変'):
        return 'る'
    if ctype == 'サ変・−スル':
        return 'する'
    if ctype == 'サ変・−ズル':
        return 'ずる'
    return ''  # literary and other rows: not counted


def word_class(fields):
    pos, sub1, ctype = fields[0], fields[1], fields[4]
    if pos == '名詞':
        return '接尾' if sub1 == '接尾' else '名詞'
    if pos in ('接頭詞', '副詞', '連体詞', '接続詞', '形容詞'):
        return pos
    if pos in ('感動詞', 'フィラー'):
        return '感動詞'
    if pos == '動詞':
        return '動詞,' + ctype
    return None


def content_word(token):
    """(class, stem reading in hiragana, stem notation) of a token, or None
    for a particle, auxiliary, symbol, unknown word or a form the
    dictionary does not store."""
    surface, fields = token
    pos, sub1, sub2 = fields[0], fields[1], fields[2]
    reading, base = fields[7], fields[6]
    cls = word_class(fields)
    if cls is None or reading == '*' or not reading:
        return None
    if pos == '名詞' and '助動詞語幹' in (sub1, sub2):
        return None
    if pos in ('動詞', '形容詞'):
        if sub1 != '自立':
            return None
        if base == 'する':
            # The dictionary keeps する as one word per first syllable
            # (す, し, せ, さ), the rest of each form coming from the grammar.
            if surface[:1] not in ('す', 'し', 'せ', 'さ'):
                return None
            return cls, surface[:1], surface[:1]
        ending = 'い' if pos == '形容詞' else stem_ending(fields[4])
        if ending == '':
            return None
        if ending is None:
            ending = base[-1:]
        if not base.endswith(ending) or len(base) <= len(ending):
            return None
        stem = base[:-len(ending)]
        if not surface.startswith(stem):
            return None
        rest = surface[len(stem):]
        if rest and not READING.match(rest):
            return None
        rest_kana = ''.join(chr(ord(c) + 0x60) if 0x3041 <= ord(c) <= 0x3096 else c for c in rest)
        if not reading.endswith(rest_kana):
            return None
        stem_reading = reading[:len(reading) - len(rest_kana)]
        if not stem_reading:
            return None
        return cls, to_hiragana(stem_reading), stem
    return cls, to_hiragana(reading), surface


def nounish(token):
    surface, fields = token
    return (fields[0] in ('名詞', '接頭詞') and fields[7] != '*'
            and '助動詞語幹' not in (fields[1], fields[2])
            and fields[1] not in ('非自立', '代名詞'))


def plausible(reading, notation):
    return (READING.match(reading) is not None and len(reading) <= MAX_COMPOUND_READING
            and WORD_TEXT.match(notation) is not None)


def pair_noun(token):
    """The noun of a pair, as a word, or None."""
    surface, fields = token
    if fields[0] != '名詞' or fields[1] in ('非自立', '代名詞', '数', '接尾', '特殊'):
        return None
    if '助動詞語幹' in (fields[1], fields[2]):
        return None
    word = content_word(token)
    return word if word is not None and plausible(word[1], word[2]) else None


def pair_predicate(tokens, i):
    """The predicate at token i as a word (a verb or adjective, or a noun
    that takes する when する follows), or None."""
    surface, fields = tokens[i]
    if fields[0] in ('動詞', '形容詞') and fields[1] == '自立':
        if fields[6] == 'する':
            return None
        word = content_word(tokens[i])
    elif (fields[0] == '名詞' and fields[1] == 'サ変接続' and i + 1 < len(tokens)
          and tokens[i + 1][1][6] == 'する'):
        word = content_word(tokens[i])
    else:
        return None
    return word if word is not None and plausible(word[1], word[2]) else None


def attributive(tokens, i):
    """Whether the predicate at token i ends in its attributive form right
    before token j, and j: the predicate itself in 基本形 (書く本), or
    followed by た in 基本形 (書いた本)."""
    fields = tokens[i][1]
    if fields[0] not in ('動詞', '形容詞') or fields[1] != '自立':
        return None
    if fields[5] == '基本形':
        return i + 1
    if (i + 1 < len(tokens) and tokens[i + 1][1][0] == '助動詞'
            and tokens[i + 1][1][6] == 'た' and tokens[i + 1][1][5] == '基本形'):
        return i + 2
    return None


class Counts:
    """What the corpus gives: word counts, noun-run counts and the counts
    of the pairs of words that depend on each other."""

    def __init__(self, window=WINDOW):
        self.window = window
        self.words = collections.Counter()
        self.compounds = collections.Counter()
        self.pairs = collections.Counter()  # (kind, particle, word, word)
        self.tokens = 0

    def predicate_after(self, tokens, start):
        """The predicate a noun's particle attaches to: the first one within
        the window of words from token start, unless a sign or another
        inflecting word comes first; None when there is none."""
        for j in range(start, min(start + self.window, len(tokens))):
            pred = pair_predicate(tokens, j)
            if pred is not None:
                return pred
            fields = tokens[j][1]
            if fields[0] in ('記号', '動詞', '形容詞', '助動詞'):
                return None
        return None

    def add_pairs(self, tokens):
        for i in range(len(tokens)):
            noun = pair_noun(tokens[i])
            if noun is not None and i + 2 < len(tokens):
                surface, fields = tokens[i + 1]
                if fields[0] == '助詞' and fields[1] in ('格助詞', '係助詞') and \
                        surface in PAIR_PARTICLES:
                    pred = self.predicate_after(tokens, i + 2)
                    if pred is not None:
                        self.pairs[('NP', surface, noun, pred)] += 1
                elif fields[0] == '助詞' and fields[1] == '連体化' and surface == 'の':
                    other = pair_noun(tokens[i + 2])
                    if other is not None and other != noun:
                        self.pairs[('NN', '-', noun, other)] += 1
            j = attributive(tokens, i)
            if j is not None and j < len(tokens):
                pred = content_word(tokens[i])
                noun = pair_noun(tokens[j])
                if pred is not None and noun is not None and plausible(pred[1], pred[2]):
                    self.pairs[('VN', '-', pred, noun)] += 1

    def add_sentence(self, tokens):
        for token in tokens:
            word = content_word(token)
            if word is not None and plausible(word[1], word[2]):
                self.words[word] += 1
                self.tokens += 1
        for i in range(len(tokens)):
            for length in range(2, 5):
                run = tokens[i:i + length]
                if len(run) < length or not all(nounish(t) for t in run):
                    break
                reading = to_hiragana(''.join(t[1][7] for t in run))
                notation = ''.join(t[0] for t in run)
                if plausible(reading, notation):
                    self.compounds[(reading, notation)] += 1
        self.add_pairs(tokens)

    def kept_pairs(self):
        """The rows of the pair table: pairs seen MIN_PAIR times or more
        with a positive PMI, by particle."""
        totals = collections.Counter()
        for (kind, _, a, b), n in self.pairs.items():
            totals[(kind, a, b)] += n
        all_pairs = sum(totals.values())
        rows = []
        for (kind, particle, a, b), n in self.pairs.items():
            total = totals[(kind, a, b)]
            if total < MIN_PAIR or n < MIN_PAIR_PARTICLE:
                continue
            # P(a, b) / (P(a) P(b)) with the pair and the word counts.
            pmi = math.log((total / all_pairs) /
                           ((self.words[a] / self.tokens) * (self.words[b] / self.tokens)))
            if pmi <= 0:
                continue
            rows.append((kind, particle) + a + b + (n,))
        return sorted(rows)


def write_table(path, header, rows):
    with open(path, 'w', encoding='utf-8') as f:
        for line in header:
            f.write('# %s\n' % line)
        for row in rows:
            f.write('\t'.join(str(x) for x in row) + '\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--devset', default='build/devset',
                        help='the development set whose sentences are left out')
    parser.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', 'data'),
                        help='folder of the two tables (default tools/data)')
    parser.add_argument('--window', type=int, default=WINDOW,
                        help='words after a noun\'s particle in which its predicate is'
                        ' looked for (default %d)' % WINDOW)
    args = parser.parse_args()
    if not os.path.isdir(args.devset):
        sys.exit('count_corpus: %s is missing (tools/devset/make_devset.py makes it)'
                 % args.devset)
    ensure_packages(PACKAGES + TOOLS, 'count_corpus')

    sentences = list(corpus_sentences())
    kept, dropped = without_devset(sentences, devset_texts(args.devset))
    counts = Counts(max(1, args.window))
    batch = 20000
    for start in range(0, len(kept), batch):
        for tokens in analyse(kept[start:start + batch]):
            counts.add_sentence(tokens)

    sources = ['%s %s: %d sentences' % (p, package_version(p), corpus_sentences.per_package[p])
               for p in PACKAGES]
    common = (['made by tools/corpus/count_corpus.py from the Japanese text of:'] +
              ['  ' + s for s in sources] +
              ['%d sentences kept, %d dropped as holding a development-set sentence'
               % (len(kept), dropped),
               'analysed by MeCab %s with mecab-ipadic %s'
               % (package_version('mecab'), package_version('mecab-ipadic'))])
    words = sorted(counts.words.items(), key=lambda kv: (kv[0][1], kv[0][0], kv[0][2]))
    write_table(os.path.join(args.out, 'corpus_words.tsv'),
                common + ['tokens\t%d' % counts.tokens,
                          'class\treading\tnotation\tcount'],
                [(c, r, n, k) for (c, r, n), k in words])
    compounds = sorted((kv for kv in counts.compounds.items() if kv[1] >= MIN_COMPOUND),
                       key=lambda kv: kv[0])
    write_table(os.path.join(args.out, 'corpus_compounds.tsv'),
                common + ['runs of 2 to 4 nouns seen %d times or more' % MIN_COMPOUND,
                          'reading\tnotation\tcount'],
                [(r, n, k) for (r, n), k in compounds])
    pairs = counts.kept_pairs()
    write_table(os.path.join(args.out, 'corpus_pairs.tsv'),
                common + ['pairs seen %d times or more with a positive PMI, by particle'
                          ' (seen %d times or more)' % (MIN_PAIR, MIN_PAIR_PARTICLE),
                          'kind\tparticle\tclass\treading\tnotation\tclass\treading'
                          '\tnotation\tcount'],
                pairs)
    print('count_corpus: %d sentences (%d dropped), %d word tokens, %d words, %d compounds, '
          '%d pair rows' % (len(kept), dropped, counts.tokens, len(words), len(compounds),
                            len(pairs)))


if __name__ == '__main__':
    main()
