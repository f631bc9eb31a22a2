#include "ce/naka/loanword_reading.h"

#include <cstddef>
#include <vector>

#include "ce/naka/yomi_kana.h"

namespace loanword {
namespace {

using namespace yomi;

constexpr int kNoVowel = -1;
constexpr int kMaxPlainRun = 4;  // morae without a foreign mark in a row
constexpr int kMaxLead = 3;      // morae before the first foreign mark

// A syllable: a kana with its voicing mark and small kana, or a ー or ッ of
// its own. Every syllable is one mora.
struct Syllable {
  int start = 0;
  int end = 0;             // one past its last code
  unsigned char base = 0;  // 0 for ー and ッ
  unsigned char mark = 0;  // its voicing mark, 0 none
  bool foreign = false;    // a mark native words lack
  bool choon = false;
  bool bareVowel = false;  // ア イ ウ エ オ alone
  bool small = false;      // with a small kana
};

bool IsBase(unsigned char c) { return c == kWo || (c >= kA && c <= kN); }
bool IsSmall(unsigned char c) { return c >= kSmallA && c <= kSmallYo; }

// The vowel of a kana (0 a, 1 i, 2 u, 3 e, 4 o), kNoVowel for ン.
int VowelOf(unsigned char c) {
  if (c >= kA && c <= kMo) return (c - kA) % 5;
  if (c >= kRa && c <= kRo) return (c - kRa) % 5;
  switch (c) {
    case kYa:
    case kWa:
      return 0;
    case kYu:
      return 2;
    case kYo:
    case kWo:
      return 4;
    default:
      return kNoVowel;
  }
}

// Kana that stand alone as a particle after a word: が の に は へ で も や を.
bool IsParticleKana(unsigned char base, unsigned char mark) {
  if (mark == kDakuten) return base == kKa || base == kTe;
  if (mark != 0) return false;
  return base == kNo || base == kNi || base == kHa || base == kHe || base == kMo || base == kYa ||
         base == kWo;
}

// Kana that begin what a noun takes after it: a particle (and と, か) or
// the copula (だ, です).
bool TakenByNoun(unsigned char base, unsigned char mark) {
  if (IsParticleKana(base, mark)) return true;
  if (mark == kDakuten) return base == kTa;
  if (mark != 0) return false;
  return base == kTo || base == kKa;
}

// Whether the codes after a loanword, rest[0, n), begin a form of する
// that makes a verb of it (ソートする, ブートした, ロードされる): the first
// two kana of する, した, して, します, しない, される, させる.
bool BeginsSuru(const unsigned char* rest, int n) {
  if (n < 2 || IsVoicingMark(rest[1])) return false;
  const unsigned char second = rest[1];
  switch (rest[0]) {
    case kSu:
      return second == kRu;
    case kSi:
      return second == kTa || second == kTe || second == kMa || second == kNa;
    case kSa:
      return second == kRe || second == kSe;
    default:
      return false;
  }
}

// Kana that end a sentence after a word (よ ね な わ さ か の ぞ ぜ): a span at
// the end of the reading that ends in one reads as native (いねーよ).
bool EndsSentence(unsigned char base, unsigned char mark) {
  if (mark == kDakuten) return base == kSo || base == kSe;
  if (mark != 0) return false;
  return base == kYo || base == kNe || base == kNa || base == kWa || base == kSa || base == kKa ||
         base == kNo;
}

// Splits the span into syllables; false where it is not a kana run that a
// loanword could spell.
bool Syllables(const unsigned char* codes, int len, std::vector<Syllable>& out) {
  int i = 0;
  while (i < len) {
    const unsigned char c = codes[i];
    Syllable s;
    s.start = i;
    if (c == kChoon || c == kSmallTu) {
      if (out.empty()) return false;
      s.choon = c == kChoon;
      // A long vowel after a bare vowel kana stretches a native word
      // (かわいいー); after any other syllable it marks a loanword.
      s.foreign = s.choon && !out.back().bareVowel && !out.back().choon;
      s.end = ++i;
      out.push_back(s);
      continue;
    }
    if (!IsBase(c) || c == kWo || (out.empty() && c == kN)) return false;
    s.base = c;
    ++i;
    if (i < len && IsVoicingMark(codes[i])) {
      s.mark = codes[i];
      if (c == kU && s.mark == kDakuten) s.foreign = true;  // ヴ
      ++i;
    }
    bool small = false;
    if (i < len && IsSmall(codes[i])) {
      small = true;
      const unsigned char code = codes[i];
      const int vowel = VowelOf(c);
      if (vowel == kNoVowel) return false;
      if (code >= kSmallA && code <= kSmallO) {
        // The same vowel again stretches the syllable (ねぇ, すごぉい).
        if (code - kSmallA == vowel) return false;
        s.foreign = true;
      } else if (vowel != 1 || (c >= kA && c <= kO)) {
        s.foreign = true;  // テュ, デュ, フュ; きゃ and しょ are native
      }
      ++i;
    }
    s.small = small;
    s.bareVowel = s.mark == 0 && !small && c >= kA && c <= kO;
    s.end = i;
    out.push_back(s);
  }
  return true;
}

// The marks and runs of a span: false where no loanword can hold it.
// Fills the first foreign syllable (index, kNoVowel for none) and the end of
// the last one (0 none). With lastMayGrow a plain last kana is not counted.
bool Scan(const std::vector<Syllable>& syl, int& first, int& lastForeignEnd,
          bool lastMayGrow = false) {
  int plain = 0;
  first = kNoVowel;
  lastForeignEnd = 0;
  for (std::size_t at = 0; at < syl.size(); ++at) {
    const Syllable& s = syl[at];
    if (s.choon && at + 1 < syl.size()) {
      // After a long vowel a vowel kana stretches on (すごーい) and a
      // particle kana is the particle (ティーの), unless a small kana, ッ or
      // ー makes it part of a syllable of the word (コーデック, ティーディー).
      const Syllable& n = syl[at + 1];
      if (n.bareVowel) return false;
      if (n.base != 0 && IsParticleKana(n.base, n.mark) && !n.small &&
          (at + 2 == syl.size() || syl[at + 2].base != 0))
        return false;
    }
    if (s.foreign) {
      if (first == kNoVowel) first = static_cast<int>(at);
      plain = 0;
      lastForeignEnd = s.end;
    } else if (lastMayGrow && at + 1 == syl.size() && s.base != 0) {
      break;
    } else if (++plain > (first == kNoVowel ? kMaxLead : kMaxPlainRun)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MayBeginLoanword(const unsigned char* codes, int len) {
  if (codes == nullptr || len <= 0) return false;
  std::vector<Syllable> syl;
  int first = kNoVowel, lastForeignEnd = 0;
  // A plain kana at the end may yet take a small kana (テ of ティ).
  return Syllables(codes, len, syl) && Scan(syl, first, lastForeignEnd, true);
}

bool ReadsAsLoanword(const unsigned char* codes, int len, int total,
                     const DictionaryReads& dictionaryReads, int before) {
  // Kana besides ー and ッ: すげー and いねー stay native.
  constexpr int kMinKana = 3;
  constexpr int kMaxTailAtEnd = 2;
  if (codes == nullptr || len <= 0 || total < len) return false;
  std::vector<Syllable> syl;
  if (!Syllables(codes, len, syl)) return false;
  int kana = 0;
  for (const Syllable& s : syl) kana += s.base != 0 ? 1 : 0;
  if (kana < kMinKana) return false;
  const Syllable& last = syl.back();
  if (last.base == 0 && !last.choon) return false;  // ends in ッ
  if (last.base != 0 && !last.foreign && IsParticleKana(last.base, last.mark)) return false;
  // What follows: a particle or the copula, which a noun takes, or no kana
  // (the end of the reading, a mark, a letter), where nothing tells where
  // the word ends. A loanword that runs on into other kana is more likely
  // pieces of native words (すごーくおそい) or two words.
  const bool open = len == total || !(IsBase(codes[len]) || IsVoicingMark(codes[len]) ||
                                      IsSmall(codes[len]) || codes[len] == kChoon);
  bool suru = false;
  if (!open) {
    const unsigned char n = codes[len];
    const unsigned char mark = len + 1 < total && IsVoicingMark(codes[len + 1]) ? codes[len + 1] : 0;
    if (!IsBase(n)) return false;  // inside a syllable
    suru = !TakenByNoun(n, mark) && BeginsSuru(codes + len, total - len);
    if (!TakenByNoun(n, mark) && !suru) return false;
  } else if (last.base != 0 && !last.foreign && EndsSentence(last.base, last.mark)) {
    return false;
  }
  int first = kNoVowel, lastForeignEnd = 0;
  if (!Scan(syl, first, lastForeignEnd)) return false;
  if (first == kNoVowel) return false;
  // Without a particle after it, a long plain tail is more likely native
  // words (すごーくおそい, ルールから); so it is before する (渡される).
  if (open || suru) {
    int tail = 0;
    for (const Syllable& s : syl) tail += s.end > lastForeignEnd ? 1 : 0;
    if (tail > kMaxTailAtEnd) return false;
  }
  if (!dictionaryReads) return true;
  // A particle kana before a run that reads as a loanword of its own is the
  // particle (の|スティッキー), not the loanword's first kana.
  if (syl.size() > 1 && syl[0].base != 0 && !syl[0].small && syl[1].base != 0 &&
      IsParticleKana(syl[0].base, syl[0].mark)) {
    const int s = syl[1].start;
    const DictionaryReads shifted = [&](int start, int n, bool whole) {
      return dictionaryReads(start + s, n, whole);
    };
    if (ReadsAsLoanword(codes + s, len - s, total - s, shifted, 0)) return false;
  }
  constexpr int kMoreAtMark = 2;
  const int lastIndex = static_cast<int>(syl.size()) - 1;
  // A span whose one foreign mark is a long vowel at its end, with nothing
  // after it, is more often a stretched native ending (のにー, はずー).
  const bool stretchedEnd = open && first == lastIndex && syl[lastIndex].choon;
  // The span and the kana after it (with its voicing mark).
  const int afterKana =
      open ? len : (len + 1 < total && IsVoicingMark(codes[len + 1]) ? len + 2 : len + 1);
  // Whether a dictionary word reads the span from `start` through the
  // code `through` as the span goes on. The word must agree with the span:
  // end inside it (の|ルールが), or, before a particle, read on through it or
  // into the kana after it (の|ゲートウェイ), since a short piece such as れー
  // or しれー begins some word (レース) that the rest of the span leaves. At
  // the end of the reading no word reads on, so one that only begins so
  // (プレフィックス against プレフィクス) does not count, unless the span is
  // a stretched ending.
  const auto readsThrough = [&](int start, int through) {
    for (const Syllable& s : syl) {
      if (s.end >= through && dictionaryReads(start, s.end - start, true)) return true;
    }
    if (open) return stretchedEnd && dictionaryReads(start, through - start, false);
    return dictionaryReads(start, (len > through ? len : afterKana) - start, false);
  };
  // The dictionary reads the span's start through its last foreign mark:
  // the span is that word, or that word and native kana (ファイルが..., キュー
  // ない...).
  // A span whose one foreign mark is a long vowel after its first kana is
  // more often a stretched native word (まー, よーするに) than a loanword no
  // dictionary holds: any word that begins so takes it.
  if (first == 1 && syl[1].choon && lastForeignEnd == syl[1].end &&
      dictionaryReads(0, syl[1].end, false))
    return false;
  if (readsThrough(0, lastForeignEnd)) return false;
  // A dictionary word that reads through a foreign syllable from a kana
  // after the foreign syllable before it: the span is pieces of words (の|キー,
  // ひ|エミュレーション, バッファへと|コピー, コーヒーと|ケーキ,
  // ディレクトリ|フォルダ, しょ|ファイル of 辞書ファイル). A word that begins
  // at the foreign syllable itself must read two syllables more, or any
  // word that begins so would take it (ティラミス of ミューティラス). No word
  // ends in ッ, so none begins after one (スティッ|キー). A piece of one kana
  // and a long vowel that is a word (キー, パー) takes the span only where
  // the kana before it end a word or are a particle (の|キーが, not
  // グリ|パーが); one after a sentence-final kana is the stretched ending
  // (かなー), which the test from the kana does not tell.
  const auto endsWord = [&](int k) {
    const Syllable& p = syl[k - 1];
    if (p.base != 0 && !p.small && TakenByNoun(p.base, p.mark)) return true;
    return dictionaryReads(0, syl[k].start, true);
  };
  int from = 1;
  for (int f = first; f <= lastIndex; ++f) {
    if (!syl[f].foreign) continue;
    const int through = syl[f].end;
    const int further = syl[f + kMoreAtMark < lastIndex ? f + kMoreAtMark : lastIndex].end;
    for (int k = from; k <= f; ++k) {
      const Syllable& at = syl[k];
      if (at.base == 0) continue;
      if (syl[k - 1].base == 0 && !syl[k - 1].choon) continue;
      const int start = at.start;
      if (k == f) {
        if (dictionaryReads(start, further - start, false)) return false;
        continue;
      }
      const bool shortPiece = k + 1 == f && syl[f].choon;
      if (shortPiece && !at.small && EndsSentence(at.base, at.mark)) {
        if (dictionaryReads(start, through - start, false)) return false;
        continue;
      }
      if (shortPiece && !open && dictionaryReads(start, through - start, true)) {
        if (endsWord(k)) return false;
        // Not that word: a longer one must read on.
        for (const Syllable& s : syl) {
          if (s.end > through && dictionaryReads(start, s.end - start, true)) return false;
        }
        if (dictionaryReads(start, (len > through ? len : afterKana) - start, false)) return false;
        continue;
      }
      if (readsThrough(start, through)) return false;
    }
    from = f + 1;
  }
  // Or one that begins in the kana just before the span and reads through
  // its first foreign syllable (で|フォルト of デフォルト, あだ|プター of
  // アダプター); at the end of the reading it must read two syllables more.
  constexpr int kMaxBack = 4;
  const int past = syl[first + kMoreAtMark < lastIndex ? first + kMoreAtMark : lastIndex].end;
  for (int back = 1; back <= before && back <= kMaxBack; ++back) {
    if (!IsBase(codes[-back]) && !IsVoicingMark(codes[-back])) break;
    if (!IsBase(codes[-back])) continue;
    if (open ? dictionaryReads(-back, past + back, false) : readsThrough(-back, syl[first].end))
      return false;
  }
  return true;
}

}  // namespace loanword
