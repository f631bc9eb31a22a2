#include "ce/naka/loanword_reading.h"

#include <cstddef>
#include <vector>

#include "ce/naka/yomi_kana.h"

namespace loanword {
namespace {

using namespace yomi;

constexpr int kNone = -1;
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
};

bool IsBase(unsigned char c) { return c == kWo || (c >= kA && c <= kN); }
bool IsSmall(unsigned char c) { return c >= kSmallA && c <= kSmallYo; }

// The vowel of a kana (0 a, 1 i, 2 u, 3 e, 4 o), kNone for ン.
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
      return kNone;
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
      if (vowel == kNone) return false;
      if (code >= kSmallA && code <= kSmallO) {
        // The same vowel again stretches the syllable (ねぇ, すごぉい).
        if (code - kSmallA == vowel) return false;
        s.foreign = true;
      } else if (vowel != 1 || (c >= kA && c <= kO)) {
        s.foreign = true;  // テュ, デュ, フュ; きゃ and しょ are native
      }
      ++i;
    }
    s.bareVowel = s.mark == 0 && !small && c >= kA && c <= kO;
    s.end = i;
    out.push_back(s);
  }
  return true;
}

// The marks and runs of a span: false where no loanword can hold it.
// Fills the first foreign syllable (index, kNone for none) and the end of
// the last one (0 none). With lastMayGrow a plain last kana is not counted.
bool Scan(const std::vector<Syllable>& syl, int& first, int& lastForeignEnd,
          bool lastMayGrow = false) {
  int plain = 0;
  first = kNone;
  lastForeignEnd = 0;
  for (std::size_t at = 0; at < syl.size(); ++at) {
    const Syllable& s = syl[at];
    if (s.choon && at + 1 < syl.size()) {
      // After a long vowel a vowel kana stretches on (すごーい) and a
      // particle kana is the particle (ティーの).
      const Syllable& n = syl[at + 1];
      if (n.bareVowel || (n.base != 0 && IsParticleKana(n.base, n.mark))) return false;
    }
    if (s.foreign) {
      if (first == kNone) first = static_cast<int>(at);
      plain = 0;
      lastForeignEnd = s.end;
    } else if (lastMayGrow && at + 1 == syl.size() && s.base != 0) {
      break;
    } else if (++plain > (first == kNone ? kMaxLead : kMaxPlainRun)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MayBeginLoanword(const unsigned char* codes, int len) {
  if (codes == nullptr || len <= 0) return false;
  std::vector<Syllable> syl;
  int first = kNone, lastForeignEnd = 0;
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
  if (!open) {
    const unsigned char n = codes[len];
    const unsigned char mark = len + 1 < total && IsVoicingMark(codes[len + 1]) ? codes[len + 1] : 0;
    if (!IsBase(n)) return false;  // inside a syllable
    if (!TakenByNoun(n, mark)) return false;
  } else if (last.base != 0 && !last.foreign && EndsSentence(last.base, last.mark)) {
    return false;
  }
  int first = kNone, lastForeignEnd = 0;
  if (!Scan(syl, first, lastForeignEnd)) return false;
  if (first == kNone) return false;
  // Without a particle after it, a long plain tail is more likely native
  // words (すごーくおそい, ルールから).
  if (open) {
    int tail = 0;
    for (const Syllable& s : syl) tail += s.end > lastForeignEnd ? 1 : 0;
    if (tail > kMaxTailAtEnd) return false;
  }
  if (!dictionaryReads) return true;
  // The dictionary reads the span's start through its last foreign mark:
  // the span is that word, or that word and native kana (ファイルが..., キュー
  // ない...).
  if (dictionaryReads(0, lastForeignEnd)) return false;
  // A dictionary word that reads through a foreign syllable from a kana
  // after the foreign syllable before it: the span is pieces of words (の|キー,
  // ひ|エミュレーション, バッファへと|コピー, コーヒーと|ケーキ,
  // ディレクトリ|フォルダ, しょ|ファイル of 辞書ファイル). A word that begins
  // at the foreign syllable itself must read two syllables more, or any
  // word that begins so would take it (ティラミス of ミューティラス).
  constexpr int kMoreAtMark = 2;
  const int lastIndex = static_cast<int>(syl.size()) - 1;
  int from = 1;
  for (int f = first; f <= lastIndex; ++f) {
    if (!syl[f].foreign) continue;
    const int through = syl[f].end;
    const int further = syl[f + kMoreAtMark < lastIndex ? f + kMoreAtMark : lastIndex].end;
    for (int k = from; k <= f; ++k) {
      if (syl[k].base == 0) continue;
      const int end = k < f ? through : further;
      if (dictionaryReads(syl[k].start, end - syl[k].start)) return false;
    }
    from = f + 1;
  }
  // Or one that begins in the two codes before the span (で|フォルト of
  // デフォルト).
  for (int back = 1; back <= before && back <= 2; ++back) {
    if (IsBase(codes[-back]) && dictionaryReads(-back, syl[first].end + back)) return false;
  }
  return true;
}

}  // namespace loanword
