// CAnalysis: the picker of a slot's answer. Among the rows phrase assembly
// built, the longest are tried first: for each dependency class the clause
// may play (in the order of its level) a row must pass the dependency
// tests, the particle-boundary restricter and the dictionary (its word must
// exist with a part of speech of that class); when no row of that length
// passes, the shorter rows are tried.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/expression_style.h"
#include "ce/naka/ancillary_price.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cpssrestricter.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;
using Codes = std::initializer_list<unsigned char>;

constexpr int kClassCount = 16;
constexpr int kLevelCount = 6;
constexpr int kTrials = 10;
constexpr short kPlainClassMax = 11;  // classes above it only after a relaxation
constexpr short kNoKey = 100;         // the sort key of a row without a stem

// The part-of-speech mask of each dependency class (bytes 12 to 16; the
// others are 0).
const BYTE kKkrHin[kClassCount][5] = {
    {0x00, 0x00, 0xF5, 0x00, 0x00}, {0x00, 0x00, 0xF5, 0x02, 0x00}, {0x00, 0x03, 0xF5, 0x02, 0x00},
    {0xFE, 0xE0, 0x00, 0x00, 0x00}, {0x00, 0x0C, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x02, 0x03, 0x03},
    {0x00, 0x00, 0x00, 0xFC, 0xF8}, {0x00, 0x00, 0x80, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x38, 0x00},
    {0x00, 0x00, 0x00, 0xC4, 0xF8}, {0xFE, 0xC0, 0x00, 0x00, 0x00}, {0x00, 0x20, 0x00, 0x00, 0x00},
    {0xFE, 0xFF, 0xFF, 0xFF, 0xFB}, {0x00, 0x03, 0x00, 0x00, 0x00}, {0x00, 0x0C, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x08, 0x00, 0x00},
};

// The classes a clause of each level is tried as, in order. Levels 0, 4
// and 5 list class 15 twice; each listing is a trial of its own.
const BYTE kXKkr[kLevelCount][kTrials] = {
    {2, 3, 4, 5, 6, 13, 14, 15, 12, 15}, {7, 5, 6, 2, 3, 4, 13, 14, 15, 12},
    {4, 0, 3, 5, 8, 9, 14, 13, 15, 12},  {11, 4, 0, 10, 5, 6, 14, 13, 15, 12},
    {1, 3, 5, 6, 13, 4, 14, 15, 12, 15}, {3, 2, 4, 5, 6, 13, 14, 15, 12, 15},
};

BYTE Mask(short cls, int b) { return b >= 12 && b <= 16 ? kKkrHin[cls][b - 12] : 0; }

// Bytes 13 to 16 of two vectors share a bit.
bool Meets(const BYTE* a, const BYTE* b) {
  return (a[13] & b[13]) || (a[14] & b[14]) || (a[15] & b[15]) || (a[16] & b[16]);
}

bool HasNumeral(const KHTBL& row) {
  return (row.bySettouCode & CAnalysis::kNumeralMode) == CAnalysis::kNumeralMode;
}
int WordStart(const KHTBL& row) { return row.bySettouLen + row.bySuusiLen; }

// A word with no prefix or numeral: its stem opens the stretch.
bool BareWord(const KHTBL& k) {
  return k.byStemEnd != 0 && k.bySettouLen == 0 && k.bySuusiLen == 0 && !HasNumeral(k);
}

// Two rows read the same ancillary words after their words: as many, each
// ending where the other's does, of the same end class.
bool SameAncillaryWords(const KHTBL& a, const KHTBL& b) {
  return a.byFuzoCnt == b.byFuzoCnt && a.byFuzoCnt <= kFuzoHistoryLen &&
         std::memcmp(a.abyFuzoEnd, b.abyFuzoEnd, a.byFuzoCnt) == 0 &&
         std::memcmp(a.abyFuzoClass, b.abyFuzoClass, a.byFuzoCnt) == 0;
}

// A bare word with no inflection ending either: what follows its stem is
// ancillary words alone.
bool PlainWord(const KHTBL& k) { return BareWord(k) && k.byGobiEnd <= k.byStemEnd; }

// The marks that close a sentence or a quotation (？, ！, 」, ）, ］) and
// the punctuation codes: typed after a word to the reading's end, they
// leave it the last word of the reading.
bool ClosingMark(unsigned char c) {
  return IsPunctuation(c) || c == '?' || c == '!' || c == kCloseKagi || c == ')' || c == ']';
}

// Whether a notation is all katakana and the long-vowel mark.
bool KatakanaNotation(const WCHAR* w, short n) {
  if (n <= 0) return false;
  for (short i = 0; i < n; ++i) {
    if (w[i] < 0x30A1 || w[i] > 0x30FC) return false;
  }
  return true;
}

// Byte 13 of a word's part-of-speech vector: a suffix, a counter.
constexpr BYTE kBoundWordBits = 0x08 | 0x04;

// Whether a notation is all hiragana (a word written in kana).
bool HiraganaNotation(const WCHAR* w, short n) {
  if (n <= 0) return false;
  for (short i = 0; i < n; ++i) {
    if (w[i] < 0x3041 || w[i] > 0x309F) return false;
  }
  return true;
}

// 1 when the codes of t, of which n are there, begin with the given ones.
bool Begins(const unsigned char* t, int n, Codes codes) {
  if (static_cast<int>(codes.size()) > n) return false;
  int k = 0;
  for (unsigned char c : codes) {
    if (t[k++] != c) return false;
  }
  return true;
}

constexpr auto kAfterWord = ancprice::Opening::kAfterWord;

// Whether the n codes at y begin a form of 行く or 来る (いく, いき, いっ,
// いか, いこ, いけ; くる, くれ, きま, きた, きて, こな, こよ, こい): the verbs
// of motion that a continuative and に of purpose go before.
bool MotionVerbFollows(const unsigned char* y, int n) {
  if (n < 2 || IsVoicingMark(y[1]) || (n > 2 && IsVoicingMark(y[2]))) return false;
  const unsigned char b = y[1];
  switch (y[0]) {
    case kI:
      return b == kKu || b == kKi || b == kSmallTu || b == kKa || b == kKo || b == kKe;
    case kKu:
      return b == kRu || b == kRe;
    case kKi:
      return b == kMa || b == kTa || b == kTe;
    case kKo:
      return b == kNa || b == kYo || b == kI;
    default:
      return false;
  }
}

// Whether y[0, end) ends with a kana of the u row (う く ぐ す つ ぬ ぶ む
// る): a verb's conclusive form, which no other form of a verb ends with, or
// an adjective's continuative (高く).
bool EndsInURow(const unsigned char* y, int end) {
  if (end < 1) return false;
  const bool voiced = y[end - 1] == kDakuten;
  if (voiced && end < 2) return false;
  const unsigned char c = y[end - 1 - (voiced ? 1 : 0)];
  if (voiced) return c == kKu || c == kHu;
  return c == kU || c == kKu || c == kSu || c == kTu || c == kNu || c == kMu || c == kRu;
}

// Whether y[0, end) ends with a kana of the i row (有り, 書き, 泳ぎ): the
// ending of a verb's continuative.
bool EndsInIRow(const unsigned char* y, int end) {
  if (end < 1) return false;
  const bool marked = IsVoicingMark(y[end - 1]);
  if (marked && end < 2) return false;
  const unsigned char c = y[end - 1 - (marked ? 1 : 0)];
  if (marked) return c == kKi || c == kSi || c == kTi || c == kHi;
  return c == kI || c == kKi || c == kSi || c == kTi || c == kNi || c == kHi || c == kMi ||
         c == kRi;
}

// Whether y[0, end) ends with a kana of the a or o row (積ま, 合お): the
// endings of a verb's irrealis and of its volitional's stub, which ask for
// an auxiliary. Not the continuative's i row: a continuative is also a
// noun made of the verb (勝ち, 始まり).
bool EndsInOpenRow(const unsigned char* y, int end) {
  if (end < 1) return false;
  const bool marked = IsVoicingMark(y[end - 1]);
  if (marked && end < 2) return false;
  const unsigned char c = y[end - 1 - (marked ? 1 : 0)];
  constexpr int kRowKana = 5;
  if (c >= kA && c < kYa) {  // ｱ to ﾓ: five kana a row
    const int vowel = (c - kA) % kRowKana;
    return vowel == 0 || vowel == 4;
  }
  return c == kYa || c == kYo || c == kRa || c == kRo || c == kWa;
}

// The seed row keeps the connection class of its run's first word: a run
// that nouns take has the noun bit there.
constexpr BYTE kNounConnection = 0x20;
// The class of an ancillary word that ends a sentence (かね, かな, さ).
constexpr BYTE kTermEnd = 0x01;

// The cost byte of a word that no usage data knows (most of the lexicon's
// compounds and set phrases).
constexpr BYTE kNoUsageCost = 20;
// Steps by which a word that reads across a leading particle at the start
// of a fresh reading must be rarer than the particle's price to give way:
// there the piece may well begin with its first word (苦手, 外国), where
// after a symbol the particle is what is expected.
constexpr int kFreshStartMargin = 3;
// The room for one word's dictionary data read to find its cost byte (the
// context data come before it).
constexpr short kWordDataRoom = 1024;
// The cost byte of the commonest words: every word used once in ten
// thousand words or more (日, 朝, 後) has it, however much commoner it is,
// so the byte understates such a word by up to several decades.
constexpr BYTE kTopCostByte = 1;
// Rare words that read across the run tried before the run stands.
constexpr int kRarePicks = 8;
// The morae a word that no usage data knows reads past a particle of one
// mora, where it gives way at a fresh start: the length of the commonest
// word of two characters (最大, 大臣); or one, where that is only the
// inflection ending of a verb whose stem reads the particle (賀し of
// がしえん against が|支援): the next word's start, not a compound's part.
constexpr int kShortRestMorae = 2;
constexpr int kEndingRestMorae = 1;

// Whether a word of the class bits `info` opens a clause of its own right
// after a particle: a common noun, a verb or an adjective. Not a suffix or
// counter, which only follow another word (人, 陣), nor an adnominal or
// adverb, whose kana begin many words (その of かその, 単に of とたんに),
// nor a name.
bool OpensClauseAfterParticle(const BYTE* info) {
  const CHinsiConstView v = HinsiView(info);
  if (v.ProperKind() != 0) return false;
  const BYTE noun = v.NounClass();
  if ((noun & (hinbit::kNoun | hinbit::kSahenNoun)) &&
      !(noun & (hinbit::kCounterKinds | hinbit::kPrefix | hinbit::kNumeralPrefix)))
    return true;
  return (v.VerbClass() | v.VerbClass2()) != 0;
}

// Whether the ancillary run stands for a noun's particles (が, を, には),
// not for a verb's endings or a sentence-final particle.
bool NounParticleRun(const KHTBL& run) {
  return (HinsiView(run.abyHinsi).Row1() & kNounConnection) && run.byFuzoCnt >= 1 &&
         run.byFuzoCnt <= kFuzoHistoryLen && run.abyFuzoClass[run.byFuzoCnt - 1] != kTermEnd;
}

// Whether the word whose dictionary data is `data`, read up to y[end], is
// clearly rarer than the ancillary run y[0, run.realln) followed by a
// common word: its cost byte above the run's price (on the cost bytes'
// scale, the commonest words cost 1). The run must stand for a noun's
// particles (が, を, には), not for a verb's endings or a sentence-final
// particle, which other rules weigh.
bool RarerThanRun(const BUN_DATA& data, const unsigned char* y, const KHTBL& run, int stemEnd,
                  int end, bool afterSymbol) {
  if (!NounParticleRun(run)) return false;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(data, &cost, &at) || cost < 1) return false;
  if (!afterSymbol && cost >= kNoUsageCost) {
    // At a fresh start a word no usage data knows stays where it is a
    // compound that only begins with the particle's kana (春野菜, 苦虫).
    // Where it is a particle of one mora and two more (画才 of がさいだい),
    // those two are most likely a word of their own (が|最大); so is the
    // one mora of a verb's ending after a stem that reads the particle
    // (賀せ of がせんもん: が|専門).
    const short rest =
        CAnalysis::GetOnsetuLen(y + run.realln, static_cast<short>(end - run.realln));
    return CAnalysis::GetOnsetuLen(y, run.realln) == 1 &&
           (rest == kShortRestMorae || (rest == kEndingRestMorae && stemEnd <= run.realln));
  }
  const int margin = afterSymbol ? 0 : kFreshStartMargin;
  return cost > ancprice::Price(y, 0, run.realln, kAfterWord) + margin;
}

// Puts the dictionary check's word filter (mask, class, flag) back as it
// was when the scope ends: the picks narrow or relax it for their trials.
class KinshiFilterSave {
 public:
  explicit KinshiFilterSave(CAnalysis& a)
      : a_(a), mask_(a.m_byKinshiMask), hin_(a.m_byKinshiHin), flag_(a.m_nKinshiFlag) {}
  ~KinshiFilterSave() {
    a_.m_byKinshiMask = mask_;
    a_.m_byKinshiHin = hin_;
    a_.m_nKinshiFlag = flag_;
  }
  KinshiFilterSave(const KinshiFilterSave&) = delete;
  KinshiFilterSave& operator=(const KinshiFilterSave&) = delete;

 private:
  CAnalysis& a_;
  const BYTE mask_, hin_;
  const SHORT flag_;
};

// Whether the phrase at `pos` follows a number typed in digits and one or
// more spaces (3 つの): there a counter reads its start as readily as right
// after the number.
bool NumberBeforeSpaces(const CAnalysis& a, short pos) {
  const unsigned char* y = a.m_pYomi;
  if (y == nullptr || pos <= 0 || pos > a.m_nYomiLen || y[pos - 1] != ' ') return false;
  short before = static_cast<short>(pos - 1);
  while (before > 0 && y[before] == ' ') --before;
  return y[before] >= '0' && y[before] <= '9';
}

// For a phrase after a number and spaces: the first row of the pick's
// order list (every row of it reads as far) whose word may be a counter,
// picked as the dictionary's counter; -1 where there is none. Right after
// the number the phrase starts at the number, the counter is the only
// word read at its place, and a numeral's rows are picked under the
// filter that lets counters alone pass. After spaces the counter's place
// begins a phrase of its own, where a bound word may not open a clause and
// any word of its syllables took it (角 of つの, 会 of かい); so the same
// filter is tried there first. Only rows that read as far as the longest
// are in the list: a longer word stands (人間 of にんげん).
short PickCounterAfterNumber(CAnalysis& a) {
  constexpr short kBoundClass = 4;  // the dependency class of suffixes and counters
  const KinshiFilterSave saved(a);
  a.m_byKinshiMask = 0xFF;
  a.m_byKinshiHin = hinbit::kCounter;
  a.m_nKinshiFlag = 1;
  short picked = -1;
  for (int i = 0; i < a.m_nKohoListCnt && picked == -1; ++i) {
    const short r = a.m_byKohoList[i];
    const KHTBL& row = a.m_pKhTbl[r];
    if (!BareWord(row) || !(HinsiView(row.abyHinsi).NounClass() & hinbit::kCounter) ||
        !CAnalysis::KakariCheck(row.abyHinsi, kBoundClass))
      continue;
    a.m_nKohoCur = r;
    if (a.DicCheck(kBoundClass) == 1) picked = r;
  }
  return picked;
}

}  // namespace

// ---- The pick ------------------------------------------------------------------------

short CAnalysis::PickOverLooseSeed(short limit, short levels) {
  KHTBL& seed = m_pKhTbl[m_nKohoFirst];
  const short slot = static_cast<short>(m_nParaStep - 1);
  if (m_nAltPick == 0) m_aLooseRun[slot] = KHTBL{};
  if (seed.byState == KHSTATE_FREE || seed.byStemEnd != 0) return -1;
  if (seed.realln == 0) {
    seed = KHTBL{};
    return -1;
  }
  // Without a committed clause before it, an ancillary run gives way to
  // the word the slot picks without it, where that word reaches beyond
  // the run: にほん is a word, にむかう a particle and a verb. The pick
  // weighs the words as it always does; a word that ends inside the run
  // (二 of にむかう, 他 of たあとで, カラ of からくる) loses to the run.
  // A word ends with its inflection ending (書か of かなければ ends past
  // the particle か). A word that ends with the run and goes on with
  // particles of its own (羽 + が of はねがはえた against the run は and
  // 値 + が) takes the start where it is the cheaper reading of the run's
  // syllables; not after a symbol or a Latin word, where the particle is
  // what is expected (a Latin word and の).
  const auto wordEnd = [](const KHTBL& row) { return std::max(row.byStemEnd, row.byGobiEnd); };
  const KHTBL kept = seed;
  seed = KHTBL{};
  m_bSeedTrial = 1;
  short word = PickHyoki(limit, levels);
  // A word that reads across the run but is clearly rarer than its
  // particles followed by a common word is no reading of the start
  // (我當 of がとうごう against が + 統合, 二井 of にいく): its row goes, so
  // that no alternative pick brings it back, and the next word is tried.
  const bool afterSymbol = SymbolSeeded(slot);
  // After a symbol, where the particle is what is expected, nor does a
  // word read across it that cuts the stem of the word after it (ハム of
  // はむいみ, 破砕 of はさいしょ) unless it is a decade likelier than the
  // particle: the word leaves behind a piece of that word. A number before
  // the spaces takes a counter as readily as a particle (日 of
  // 7 にちいじょう), so there the word stands.
  const bool afterNumber = NumberBeforeSpaces(*this, ParaPos());
  const bool afterMark = afterSymbol && !afterNumber;
  for (int tries = 0;
       word >= 0 && wordEnd(m_pKhTbl[word]) > kept.realln &&
       (RarerThanRun(m_WordData, m_pYomi + ParaPos(), kept, m_pKhTbl[word].byStemEnd,
                     wordEnd(m_pKhTbl[word]), afterSymbol) ||
        (afterMark && CutsStemAfterRun(m_pKhTbl[word], kept)) ||
        (!afterSymbol && RarerThanWordAfterRun(m_pKhTbl[word], kept)));
       ++tries) {
    m_pKhTbl[word] = KHTBL{};
    word = tries + 1 < kRarePicks ? PickHyoki(limit, levels) : -1;
  }
  m_bSeedTrial = 0;
  // A suffix or counter only ever follows another word, so it is no
  // reading of the start however far it reads (顔 read がお, of 笑顔, in
  // がおおい); after a number and spaces a counter follows the number (回
  // of 2 かい).
  const bool bound = !afterNumber && (m_byAnsHit[13] & ~kBoundWordBits) == 0 &&
                     !(m_byAnsHit[14] | m_byAnsHit[15] | m_byAnsHit[16]);
  if (word >= 0 && !bound &&
      (wordEnd(m_pKhTbl[word]) > kept.realln || WordCheaperThanRun(m_pKhTbl[word], kept) ||
       (!afterSymbol && WordParticlesOverRun(m_pKhTbl[word], kept)) ||
       WordOverVerbFormRun(m_pKhTbl[word], kept) || WordOverFinalRun(m_pKhTbl[word], kept))) {
    if (m_nAltPick == 0) m_aLooseRun[slot] = kept;
    return word;
  }
  seed = kept;
  // The ancillary reading stands: a word inside its run is no reading of
  // the start.
  for (int r = m_nKohoFirst + 1; r < m_nKohoEnd; ++r) {
    KHTBL& row = m_pKhTbl[r];
    if (row.byState != KHSTATE_FREE && row.byStemEnd != 0 && wordEnd(row) <= seed.realln) {
      row = KHTBL{};
    }
  }
  return -1;
}

bool CAnalysis::RarerThanWordAfterRun(const KHTBL& word, const KHTBL& run) {
  if (!NounParticleRun(run)) return false;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost <= ancprice::kStepsPerDecade)
    return false;
  // The word's own reading: a verbal noun's row reads a form of する too
  // (瓦解し), which the word after the particles does not (開始).
  const int end = word.byStemEnd != 0 ? word.byStemEnd : word.byGobiEnd;
  const BYTE after = CheapestWordPast(static_cast<short>(ParaPos() + run.realln),
                                      static_cast<short>(end - run.realln), kLookYomiMax);
  return after != 0 && cost > after + ancprice::kStepsPerDecade;
}

template <typename Visit>
bool CAnalysis::ForEachPrefixFrom(short from, short room, Visit&& visit) {
  if (m_pYomi == nullptr || from < 0 || from >= m_nYomiLen) return true;
  room = static_cast<short>(std::min<int>({room, m_nYomiLen - from, kLookYomiMax}));
  unsigned char span[kLookYomiRoom] = {};
  BYTE info[kWordInfoLen] = {};
  for (short len = 1; len <= room; ++len) {
    span[len - 1] = m_pYomi[from + len - 1];
    span[len] = 0;
    // A kana is looked up together with the voicing mark after it.
    if (len < room && IsVoicingMark(m_pYomi[from + len])) continue;
    tagDICGET get{};
    get.pYomi = span;
    get.pWordInfo = info;
    if (!GetHinsi(&get)) return false;
    if (get.nResult != DICGET_FOUND && get.nResult != DICGET_PREFIX) break;
    if (!visit(span, len, get.nResult == DICGET_FOUND, info)) break;
  }
  return true;
}

BYTE CAnalysis::CheapestWordPast(short from, short past, short room) {
  if (past < 0) return 0;
  BYTE filter[kKkrHinLen];
  std::memset(filter, 0xFF, sizeof filter);
  WCHAR hyoki[kHyokiUnits] = {};
  BYTE imiBytes[kImiMax] = {};
  BUN_DATA data(kWordDataRoom);
  BYTE cheapest = 0;
  ForEachPrefixFrom(from, room, [&](unsigned char* span, short len, bool found, BYTE* info) {
    if (!found || len <= past) return true;
    tagDICGET dic{};
    dic.pYomi = span;
    dic.pHinsi = filter;
    dic.pwzHyoki = hyoki;
    dic.pWordInfo = info;
    tagIMIGET imi{};
    auto roomBack = [&]() {
      imi.pImi = imiBytes;
      imi.dwImiSize = kImiMax;
      imi.pImi2 = data.pData;
      imi.dwImi2Size = static_cast<DWORD>(data.BufSize);
    };
    roomBack();
    if (!GetFirst(&dic, &imi)) return false;
    while (dic.nResult == DICGET_FOUND) {
      data.DataLen = static_cast<short>(std::min<DWORD>(imi.dwImi2Size, data.BufSize));
      BYTE cost = 0;
      short at = 0;
      if (OpensClauseAfterParticle(info) && CBunmyaku::BunDicGetCost(data, &cost, &at) &&
          cost >= 1 && (cheapest == 0 || cost < cheapest))
        cheapest = cost;
      roomBack();
      if (!GetNext(&dic, &imi)) break;
    }
    return true;
  });
  return cheapest;
}

bool CAnalysis::CutsStemAfterRun(const KHTBL& word, const KHTBL& run) {
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return false;
  const short pos = ParaPos();
  if (cost + ancprice::kStepsPerDecade < ancprice::Price(m_pYomi + pos, 0, run.realln, kAfterWord))
    return false;
  const int end = std::max(word.byStemEnd, word.byGobiEnd);
  return run.realln + StemReachFrom(static_cast<short>(pos + run.realln), kLookYomiMax) > end;
}

short CAnalysis::StemReachFrom(short from, short room) {
  short reach = 0;
  ForEachPrefixFrom(from, room, [&](unsigned char*, short len, bool found, BYTE*) {
    if (found) reach = len;
    return true;
  });
  return reach;
}

bool CAnalysis::SuffixOfMoraeFrom(short from, short morae) {
  if (m_pYomi == nullptr || from < 0 || from >= m_nYomiLen) return false;
  // The titles a person's name takes (さん, さま, くん, ちゃん, どの) begin
  // longer words as often (参加, 様子, 君主), which the probe below would
  // find instead.
  const unsigned char* t = m_pYomi + from;
  const int left = m_nYomiLen - from;
  if (Begins(t, left, {kSa, kN}) || Begins(t, left, {kSa, kMa}) || Begins(t, left, {kKu, kN}) ||
      Begins(t, left, {kTi, kSmallYa, kN}) || Begins(t, left, {kTo, kDakuten, kNo}))
    return true;
  bool longest = false;  // the longest word found so far may be such a suffix
  ForEachPrefixFrom(from, kLookYomiMax, [&](unsigned char* span, short len, bool found, BYTE* info) {
    if (!found) return true;
    // Not where a predicate's stem reads it too (入 of はいらない beside
    // the counter 杯).
    const CHinsiConstView word(info);
    longest = (word.NounClass() & hinbit::kSuffix) && word.VerbClass() == 0 &&
              word.VerbClass2() == 0 && GetOnsetuLen(span, len) >= morae;
    return true;
  });
  return longest;
}

short CAnalysis::PickOverLooseRunForAlt(short limit, short levels) {
  // The alternative picks of the slot offer a shorter first clause. Where
  // the word that won over the run is cut back to a word inside the run
  // (葉 of はつうじょう, 二 of にへんかん, ヲ after a space), that word is no
  // reading of the start, as when the run stands: the run is the shorter
  // clause (は|通常, に|変換). A word the alternative reads in kana shows
  // the run as typed already (と, も) and stays.
  const KHTBL run = m_aLooseRun[m_nParaStep - 1];
  m_bSeedTrial = 1;
  const short word = PickHyoki(limit, levels);
  m_bSeedTrial = 0;
  if (word < 0) return word;
  const KHTBL& row = m_pKhTbl[word];
  const int end = std::max(row.byStemEnd, row.byGobiEnd);
  if (end > run.realln) return word;
  // A word that reads the run's syllables and goes on with particles of
  // its own past it is a reading of the start where it is the cheaper
  // one: the word and its particle are the shorter clause (手が|離れる).
  if (WordParticlesOverRun(row, run)) return word;
  bool kana = m_nHyokiLen > 0;
  for (int i = 0; i < m_nHyokiLen && kana; ++i) {
    kana = m_wzHyoki[i] >= 0x3041 && m_wzHyoki[i] <= 0x309F;  // hiragana
  }
  // The run itself (no word: the seed row) answers with no notation, as
  // the seed does; a notation of its kana would stand before the same kana
  // again (からから|来る).
  if (kana && row.byStemEnd != 0) return word;
  m_pKhTbl[m_nKohoFirst] = run;
  for (int r = m_nKohoFirst + 1; r < m_nKohoEnd; ++r) {
    KHTBL& inside = m_pKhTbl[r];
    if (inside.byState != KHSTATE_FREE && inside.byStemEnd != 0 &&
        std::max(inside.byStemEnd, inside.byGobiEnd) <= run.realln) {
      inside = KHTBL{};
    }
  }
  return -1;
}

bool CAnalysis::WordCheaperThanRun(const KHTBL& word, const KHTBL& run) const {
  // A word that ends where the run ends and whose clause goes on with
  // ancillary words of its own to the end of the kana typed (奈良 + には,
  // 出 + ましたら) reads the whole stretch as one clause, where the run
  // needs a clause of its own and at least one more (なら|二は, で|真下ら).
  // Then the cheaper reading of the run's syllables wins, as the clause
  // costs count them: the word's cost byte and inflection ending against
  // the ancillary words of the run. A clause that stops short of the
  // stretch's end is no such comparison: what follows it decides (殻で|る
  // against から|出る), so the run stands there. Both readings must be
  // able to end a clause where they end (a run に + せ is no clause).
  const int end = std::max(word.byStemEnd, word.byGobiEnd);
  if (end != run.realln || word.realln <= run.realln) return false;
  if ((run.abyFuzoEnd[0] & kFuzoNoPhraseEnd) || (word.abyFuzoEnd[0] & kFuzoNoPhraseEnd)) return false;
  const short pos = ParaPos();
  const unsigned char* y = m_pYomi + pos;
  if (pos + word.realln < m_nYomiLen && y[word.realln] >= kWo) return false;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return false;
  return cost + AncillaryCost(y, word.byStemEnd, end) < AncillaryCost(y, 0, run.realln);
}

bool CAnalysis::WordParticlesOverRun(const KHTBL& word, const KHTBL& run) {
  // A word that ends with the run and goes on with ancillary words of its
  // own past it (手 + が of てがはなれる, 根 + に of ねにもつ, against the
  // run て or ね) reads the start as a noun and its particle, where the
  // run would stand for an unseen word before it: the word is the likelier
  // reading where its cost byte and the price of its ancillary words come
  // to less than the run's price (葉 + かな of はかならず does not: は|必ず).
  // A word dearer by less than six steps also does where a dictionary word
  // begins after its particles: the run stands for an unseen word whose
  // price the run's leaves out, while the word's cost byte is counted
  // (歯 + が of はがたたない, 名 + も of なもしらない); a word whose particles
  // leave a kana no word begins with leaves a piece behind (殻 + で of
  // からでる with a stray る). A numeral has no allowance, as it takes a
  // counter far more often than a bare particle (に|似た, not 二 + に).
  // The word's dictionary data is the pick's current word.
  const int end = std::max(word.byStemEnd, word.byGobiEnd);
  if (end != run.realln || word.realln <= run.realln) return false;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return false;
  const unsigned char* y = m_pYomi + ParaPos();
  const int wordPrice = cost + ancprice::Price(y, end, word.realln, kAfterWord);
  const int runPrice = ancprice::Price(y, 0, run.realln, kAfterWord);
  if (wordPrice < runPrice) return true;
  constexpr int kUnseenWordSteps = 6;
  if ((HinsiView(word.abyHinsi).NounClass() & hinbit::kNumeral) ||
      wordPrice >= runPrice + kUnseenWordSteps)
    return false;
  const short next = static_cast<short>(ParaPos() + word.realln);
  return next >= m_nYomiLen || StemReachFrom(next, kLookYomiMax) > 0;
}

bool CAnalysis::WordOverFinalRun(const KHTBL& word, const KHTBL& run) const {
  // A short run that ends a sentence (かね, かな, よ, さ) takes no particle
  // after it: a word that reads the run's syllables and goes on with
  // particles of its own (金が, 仮名を) reads the start, where the run would
  // leave the particles a clause of their own, if its cost byte is below
  // the run's price. A longer run (かどうか) is a phrase the piece goes on
  // with after a predicate, and stands. The word's dictionary data is the
  // pick's current word.
  constexpr int kFinalRunMaxLen = 3;
  if (run.byFuzoCnt != 1 || run.realln > kFinalRunMaxLen || run.abyFuzoClass[0] != kTermEnd) return false;
  const int end = std::max(word.byStemEnd, word.byGobiEnd);
  if (end != run.realln || word.realln <= end) return false;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return false;
  return cost < ancprice::Price(m_pYomi + ParaPos(), 0, run.realln, ancprice::Opening::kAnywhere);
}

bool CAnalysis::WordOverVerbFormRun(const KHTBL& word, const KHTBL& run) {
  if (HinsiView(run.abyHinsi).Row1() & kNounConnection) return false;
  // A run that needs the verb form guesses at a word no one sees, so a
  // word that reads its syllables is the likelier reading: one word rather
  // than two or more endings (棚 for た + な, 敵 for て + き, 足し of
  // 足しました for た + し), or a noun in place of the run's first ending
  // whose own particles read the rest of the run (他の for た + の, 他は
  // against た). A bare noun in place of the ending (他, 手) gives way to
  // it: た|後で, て|しまった; so does a word that reads the ending and
  // part of what follows it (多野 + で against た + の + で).
  const int end = std::max(word.byStemEnd, word.byGobiEnd);
  if (run.byFuzoCnt >= 2 && end >= run.realln) return true;
  if (run.byFuzoCnt < 1 || run.byFuzoCnt > kFuzoHistoryLen) return false;
  constexpr BYTE kEndMask = 0x3F;  // the history keeps flags above the end
  const int firstEnd = run.abyFuzoEnd[run.byFuzoCnt - 1] & kEndMask;
  return word.byStemEnd == firstEnd && end == word.byStemEnd && word.realln >= run.realln &&
         word.realln > end;
}

short CAnalysis::PickHyoki(short limit, short levels) {
  const short slot = m_nParaStep;
  const short l = static_cast<short>(slot - 1);
  if (!SlotOkIndex(l) || m_pKhTbl == nullptr || m_pYomi == nullptr) return -1;
  const short kind = static_cast<short>((levels >> 8) & 0xFF);
  short level = static_cast<short>(levels & 0xFF);
  if (level >= kLevelCount) level = 0;
  const short pos = ParaPos();
  const unsigned char* phrase = m_pYomi + pos;
  const short callKind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;

  const bool looseSeed =
      !m_bSeedTrial && ((m_bLooseSeed && l == m_nRouteSlot[0]) || SymbolSeeded(l));
  // An alternative pick after the seed gave way may answer with the run.
  const KHTBL& gaveWay = m_aLooseRun[l];
  const bool runForAlt =
      looseSeed && m_nAltPick != 0 && gaveWay.realln != 0 && gaveWay.realln <= limit - 1;
  if (runForAlt) {
    const short word = PickOverLooseRunForAlt(limit, levels);
    if (word >= 0) return word;
  } else if (looseSeed) {
    const short word = PickOverLooseSeed(limit, levels);
    if (word >= 0) return word;
  }
  // An alternative pick stops short of the first pick's clause, but never
  // right after the し of a te-form some row reads (合宿とし + て, 関し + て):
  // the row cut back there, or a word that ends there (監視), would leave
  // the て a word of its own (手の), a reading no one types.
  const std::uint64_t teCuts = m_nAltPick != 0 ? TeFormCuts(phrase) : 0;
  for (;;) {
    short best = 0;
    unsigned char keys[kKhTblSlotRows] = {};
    m_nKohoListCnt = 0;
    std::memset(m_byKohoList, kNoRow, sizeof m_byKohoList);
    std::memset(m_byUnionHin, 0, sizeof m_byUnionHin);
    for (int r = m_nKohoEnd - 1; r >= m_nKohoFirst; --r) {
      KHTBL& row = m_pKhTbl[r];
      if (row.realln == 0) continue;
      while (row.realln != 0 &&
             (row.realln >= limit || (row.realln < 64 && ((teCuts >> row.realln) & 1))))
        KohoShort(&row);
      if (row.realln == 0) continue;
      const int next = pos + row.realln;
      if (next < m_nYomiLen && m_pYomiMark != nullptr && m_pYomiMark[next] == 0xFFFF)
        KohoShort(&row);
      KillKoho(&row);
      const BYTE* v = row.abyHinsi;
      if (row.realln == 0 || !(v[13] | v[14] | v[15] | v[16])) continue;
      if (row.realln > best) {
        best = row.realln;
        SortGokan(0, static_cast<short>(r), keys);
        std::memcpy(m_byUnionHin, v, kHinVecLen);
      } else if (best != 0 && row.realln == best) {
        SortGokan(1, static_cast<short>(r), keys);
        for (int b = 0; b < kHinVecLen; ++b) m_byUnionHin[b] |= v[b];
      }
    }

    // A reading that begins with ancillary words answers with its seed row
    // and no word.
    const KHTBL& seed = m_pKhTbl[m_nKohoFirst];
    if ((m_nAltPick == 0 || runForAlt) && (l == m_nRouteSlot[0] || l == m_nRouteSlot[2] || looseSeed) &&
        seed.byStemEnd == 0 &&
        seed.realln >= 1 && seed.realln <= limit - 1) {
      if (slot == 3) m_bPickFallback = 1;
      m_dwWordInfo = 0x80000000u;
      m_wzHyoki[0] = 0;
      m_nHyokiLen = 0;
      std::memset(m_byAnsHit, 0, sizeof m_byAnsHit);
      m_byAnsHit[9] |= 0x04;
      m_byAnsHit[13] = 0x80;
      m_byHitKoyu = 0;
      m_byHyokiKind = 1;
      m_nImiCount = 0;
      m_WordData.clear();
      m_nDicChkRow = m_nKohoFirst;
      m_nDicChkCls = 3;
      std::memcpy(m_byDicChkRec, m_byAnsHit, kHinVecLen);
      m_byDicChkKind = m_byHyokiKind;
      return m_nKohoFirst;
    }
    if (best == 0) return -1;
    const bool thirdTrial = l % kRouteSlots == kRouteSlots - 1 && m_nUraLenSel[l / kRouteSlots] > 0;
    if (!thirdTrial && IsPickUraHyoki(l, best) == 0) return -1;

    // After a number and spaces a counter is read as right after the
    // number: among the rows that read as far, it goes first (3 つの is
    // three of something, not 角の; 2 かい is 回, not 会).
    if (NumberBeforeSpaces(*this, pos)) {
      const short counter = PickCounterAfterNumber(*this);
      if (counter != -1 && MaxTest(m_nHyokiLen, counter, phrase) == 1) return counter;
    }
    m_nKkrKind = 0;
    short r = RealTestKakariNo(kind);
    if (r != -1 && MaxTest(m_nHyokiLen, r, phrase) == 1) return r;
    r = RealTest(level);
    if (r != -1 && MaxTest(m_nHyokiLen, r, phrase) == 1) return r;
    if (callKind == 3) return -1;
    limit = best;  // only shorter rows now
  }
}

std::uint64_t CAnalysis::TeFormCuts(const unsigned char* phrase) const {
  constexpr BYTE kEndMask = 0x3F;  // the history keeps flags above the end
  std::uint64_t cuts = 0;
  for (int r = m_nKohoFirst; r < m_nKohoEnd; ++r) {
    const KHTBL& row = m_pKhTbl[r];
    if (row.realln == 0) continue;
    // The row's boundaries, oldest first: its word's ending, then each
    // ancillary word the history keeps.
    const int kept = std::min<int>(row.byFuzoCnt, kFuzoHistoryLen);
    int before = kept == row.byFuzoCnt ? row.byGobiEnd : -1;
    for (int i = kept - 1; i >= 0; --i) {
      const int end = row.abyFuzoEnd[i] & kEndMask;
      if (before >= 1 && end == before + 1 && phrase[before - 1] == kSi && phrase[before] == kTe)
        cuts |= std::uint64_t{1} << before;
      before = end;
    }
  }
  return cuts;
}

void CAnalysis::SortGokan(short mode, short row, unsigned char* keys) {
  const KHTBL& r = m_pKhTbl[row];
  int key = r.byStemEnd == 0 ? kNoKey : r.byStemEnd;
  if (r.byStemEnd == 1 && (HinsiView(r.abyHinsi).VerbClass() & hinbit::kIchidan))
    key = 2;
  else if (HinsiView(r.abyHinsi).VerbClass() & hinbit::kKahenVerb)
    key += 5;
  key -= WordStart(r);
  if (key < 0) key = 0;
  keys[row - m_nKohoFirst] = static_cast<unsigned char>(key);
  if (mode == 0) {
    std::memset(m_byKohoList, kNoRow, sizeof m_byKohoList);
    m_byKohoList[0] = static_cast<BYTE>(row);
    m_nKohoListCnt = 1;
    return;
  }
  if (m_nKohoListCnt >= kKohoRowCount) return;
  int at = 0;
  while (at < m_nKohoListCnt && keys[m_byKohoList[at] - m_nKohoFirst] >= key) ++at;
  std::memmove(m_byKohoList + at + 1, m_byKohoList + at, m_nKohoListCnt - at);
  m_byKohoList[at] = static_cast<BYTE>(row);
  ++m_nKohoListCnt;
}

// ---- Whether a slot may take rows of a length ---------------------------------------

short CAnalysis::IsPickUraHyoki(short d, short h) {
  if (h == 0 || !SlotOkIndex(d)) return 0;
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  if (m_nAltPick != 0) {
    const short c = static_cast<short>(m_nAltPick & 0xFF);
    if (compound) return 1;
    const short a = static_cast<short>(c - 1);
    if (SlotOkIndex(a)) {
      const KHSUB& A = m_aAnsB[a];
      const unsigned char* y = GetYomiFrom(ANS_B, a);
      const short k = y != nullptr ? GetOnsetuLen(y, A.byStemEnd) : 0;
      const short kh = y != nullptr ? GetOnsetuLen(y, h) : 0;
      if (c % kRouteSlots == 2 && A.bySettouCode == 0 && k - kh > 2 && k <= 4) return 0;
    }
    if (c == 5 || c == 6) return h + GetYomiLen(ANS_A, 5) > GetYomiLen(ANS_A, 0) ? 1 : 0;
    return 1;
  }

  const short f = static_cast<short>(d - d % kRouteSlots);
  const KHSUB& X = m_aAnsB[d];
  const KHSUB& F = m_aAnsB[f];
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  if (GetKnblst(f) < restart) return 1;
  if (!compound && d > 3) {
    const short reach = static_cast<short>(GetYomiPos(ANS_ROW, d) + h);
    const short first = GetYomiPos(ANS_ROW, 0);
    if (reach < first || (reach == first && SepSelChkBunsetuPlus(ANS_B, d) == 0)) return 0;
  }
  if (F.realln >= h + X.realln)
    return SepSpdChkTable(pucMakeShortWord, GetYomiPos(ANS_ROW, d)) != 0 ? 1 : 0;
  if (d == f) return 1;
  const short xb = GetYomiLen(ANS_B, d);
  const short sumF = static_cast<short>(GetYomiLen(ANS_B, f) + GetYomiLen(ANS_ROW, f));
  const short sumF1 = static_cast<short>(GetYomiLen(ANS_B, f + 1) + GetYomiLen(ANS_ROW, f + 1));
  const short reachMax = sumF > sumF1 ? sumF : sumF1;
  if (GetYomiLen(ANS_ROW, f) != 0 && h + xb >= reachMax) return 1;

  // A two- or three-character name in the group's first clause.
  const short nf = GetTangoHyokiLen(ANS_B, f);
  bool name = false;
  if (nf == 2) {
    if (F.byFuzoCnt > 0)
      name = HinsiView(F.abyHinsi).NounClass() & (hinbit::kNoun | hinbit::kSahenNoun);
    else
      name = (HinsiView(F.abyHinsi).VerbClass() & hinbit::kSahenVerb) &&
             F.byGobiEnd > F.byStemEnd &&
             !((HinsiView(X.abyHinsi).NounClass() & hinbit::kNoun) &&
               (HinsiView(X.abyHinsi).ProperKind() & hinbit::kPersonKinds));
  } else if (nf == 3) {
    name = HinsiView(F.abyHinsi).NounClass() & (hinbit::kNoun | hinbit::kSahenNoun);
  }
  if (compound && (nf == 3 || (nf == 2 && F.realln != F.byStemEnd))) name = true;
  if (GetTangoHyokiLen(ANS_B, d) == 2 && X.byFuzoCnt == 0 && name) return 1;

  if (d == f + 2) {
    const bool bare = X.realln == X.byStemEnd && X.realln == m_aAnsB[f + 1].byStemEnd;
    if (!bare && h + xb < sumF && h + xb < sumF1) return 0;
  }
  const unsigned char* rowYomi = GetYomiFrom(ANS_ROW, d);
  const int rest = reachMax - xb - h;
  const short k =
      rowYomi != nullptr && rest > 0 ? GetOnsetuLen(rowYomi + h, static_cast<short>(rest)) : 0;
  if (k <= 3) return 1;

  bool q = true;
  const CKohoCommon* rowF = GetAns(ANS_ROW, f);
  if (F.bySettouCode != 0 || X.bySettouCode != 0 || (rowF != nullptr && rowF->bySettouCode != 0))
    q = false;
  const BYTE* vecF = GetTngVec(ANS_ROW, f);
  constexpr BYTE kNounOrBound = hinbit::kNoun | hinbit::kSahenNoun | hinbit::kCounterKinds;
  if (vecF != nullptr && (HinsiView(vecF).NounClass() & kNounOrBound) &&
      GetTangoHyokiLen(ANS_ROW, f) > 2)
    q = false;
  if ((HinsiView(F.abyHinsi).NounClass() & kNounOrBound) && nf > 2) q = false;
  if (m_pYomi == nullptr) return q ? 0 : 1;
  const short endF = GetYomiPos(ANS_END, f);
  if (endF >= 3 && Begins(m_pYomi + endF - 3, 3, {kKa, kKa, kDakuten})) q = false;
  const short rowPos = GetYomiPos(ANS_ROW, f);
  if (rowPos >= 2 && m_pYomi[rowPos - 2] == kNo && endF >= 1 && m_pYomi[endF - 1] == kTo) return 1;
  return q ? 0 : 1;
}

// ---- The reality tests ---------------------------------------------------------------

short CAnalysis::KakariCheck(const unsigned char* vector, short cls) {
  if (cls < 0 || cls >= kClassCount) return 0;
  for (int b = 13; b <= 16; ++b) {
    if (vector[b] & Mask(cls, b)) return 1;
  }
  return 0;
}

short CAnalysis::CheaperShorterRow(short r, short cls) {
  // The rows of a pick all read the same stretch, and the longest word is
  // tried first. Where a shorter word with particles of its own reads the
  // same stretch (朝 + から against アサカ + ら), the likelier reading
  // wins: each word's cost byte and the price of its ancillary words after
  // it, both seven steps a decade of probability.
  // The longer word keeps a tie. A shorter word may need more ancillary
  // words, each priced after the one before it (章 + か + は against
  // 消化 + は), and the longer word may read the stretch bare (a word
  // nobody uses against a common one with its particle). Either word may
  // inflect (置 + いた against the rare 老い + た, し + ました against the
  // rare noun 揣摩 + した). Its ending belongs to it: the model's unit of a
  // stem is nearly always followed by the stem's own ending, so only the
  // ancillary words after the ending are priced. Priced as a unit after
  // any word, the き of 行 + きました cost a decade and a half more than
  // the ま of 生き + ました and let the rarer verb win. The word the
  // dictionary confirmed for r is the current one on entry, and again
  // when -1 is answered.
  const KHTBL& row = m_pKhTbl[r];
  if (!BareWord(row) || m_pYomi == nullptr) return -1;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return -1;
  const unsigned char* y = m_pYomi + ParaPos();
  const auto ancillary = [y](const KHTBL& k) {
    return ancprice::Price(y, std::max(k.byStemEnd, k.byGobiEnd), k.realln, kAfterWord);
  };
  const int longer = cost + ancillary(row);
  // A verb's continuative and に before a form of 行く or 来る is the
  // purpose (見に|行く, 買いに|来た): the verb of motion asks for that に,
  // where a bare noun of the same syllables (ミニ) would stand before it
  // with no particle at all. There the verb is not charged for its に and
  // wins where its cost byte is no higher than the noun's.
  // Only a noun: an adverb needs no particle (大いに|期待).
  const CHinsiConstView rowWord(m_byAnsHit);
  const bool bareBeforeMotion =
      (rowWord.NounClass() & hinbit::kNoun) && !(rowWord.OtherClass() & hinbit::kAdverb) &&
      PlainWord(row) && row.byFuzoCnt == 0 && row.realln == row.byStemEnd &&
      MotionVerbFollows(y + row.realln, m_nYomiLen - ParaPos() - row.realln);
  // A name read bare before more reading, where a shorter word with its
  // particle reads its syllables (日野 against 日 + の, 伊野 against 胃 +
  // の): the model counts a name with the particle or title that mostly
  // follows it, while here nothing follows, so the shorter word has a
  // decade's allowance against it. Not before a title or a suffix of two
  // morae or more that attaches to the name (日野|さん, 長野|県), nor at
  // the reading's end, where a name typed alone is meant as the name.
  const bool bareNameBeforeMore =
      HinsiView(m_byAnsHit).ProperKind() != 0 && row.byFuzoCnt == 0 &&
      row.realln == row.byStemEnd && ParaPos() + row.realln < m_nYomiLen &&
      !SuffixOfMoraeFrom(static_cast<short>(ParaPos() + row.realln), 2);
  // The rows of a カ変 verb go ahead of longer stems (its stem is one
  // kana), so the row picked may be the shorter word: 来 + え + る ahead of
  // 消え + る. There a longer word of the class that reads the stretch
  // wins where it is as likely, as it would had it been tried first.
  if (HinsiView(m_byAnsHit).VerbClass() & hinbit::kKahenVerb) {
    for (int i = 0; i < m_nKohoListCnt; ++i) {
      const short s = m_byKohoList[i];
      const KHTBL& other = m_pKhTbl[s];
      if (s == r || other.realln != row.realln || other.byStemEnd <= row.byStemEnd ||
          !BareWord(other) || !KakariCheck(other.abyHinsi, cls))
        continue;
      m_nKohoCur = s;
      if (DicCheck(cls) != 1) continue;
      if (CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) && cost >= 1 &&
          cost + ancillary(other) <= longer)
        return s;
    }
  }
  for (int i = 0; i < m_nKohoListCnt; ++i) {
    const short s = m_byKohoList[i];
    const KHTBL& shorter = m_pKhTbl[s];
    if (s == r || shorter.realln != row.realln || shorter.byStemEnd >= row.byStemEnd ||
        shorter.byFuzoCnt == 0 || !BareWord(shorter))
      continue;
    m_nKohoCur = s;
    const bool purposeRow = bareBeforeMotion && shorter.byFuzoCnt == 1 &&
                            std::max(shorter.byStemEnd, shorter.byGobiEnd) + 1 ==
                                shorter.realln &&
                            y[shorter.realln - 1] == kNi;
    // A continuative and に play the adverbial class, not the noun's.
    const bool sameClass = KakariCheck(shorter.abyHinsi, cls);
    short c = cls;
    if (!sameClass) {
      if (!purposeRow) continue;
      for (c = 0; c <= kPlainClassMax && !KakariCheck(shorter.abyHinsi, c); ++c) {
      }
      if (c > kPlainClassMax) continue;
    }
    if (DicCheck(c) != 1) continue;
    const bool purpose = purposeRow && HinsiView(m_byAnsHit).VerbClass() != 0;
    if (!sameClass && !purpose) continue;
    if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) continue;
    // A shorter word of the top cost byte is likelier than its byte says
    // (日 + が against 彼我): it keeps the stretch unless the longer
    // reading is a decade likelier by the bytes and prices. Not a
    // predicate's stem, whose ending is its own: that byte is the stem's
    // share of a verb (置 + く + って against 送 + って).
    const bool uninflected = shorter.byGobiEnd <= shorter.byStemEnd;
    const int allowance = (cost <= kTopCostByte && uninflected) || bareNameBeforeMore
                              ? ancprice::kStepsPerDecade
                              : 0;
    if (purpose ? cost <= longer : cost + ancillary(shorter) < longer + allowance) return s;
  }
  m_nKohoCur = r;
  DicCheck(cls);
  return -1;
}

short CAnalysis::CheaperClass(short r, short cls, short level, int trial, int relax, short f) {
  // The classes are tried in an order that suits most clauses, each over
  // the rows of the stretch, and the first row the dictionary confirms
  // wins. Where a later class reads the same stretch with a word far
  // likelier than the first one's (完全 + に against the rare adverb 敢然 +
  // に), the grammar has nothing to say between them and the cost decides.
  // So it does between rows of one class that read the same word with
  // another ending (an inflection against a particle); a row of the class
  // with a shorter word leaves kana its cost does not price.
  // Far likelier: a decade of probability.
  constexpr int kMargin = ancprice::kStepsPerDecade;
  BYTE cost = 0;
  short at = 0;
  if (!CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) || cost < 1) return cls;
  const KHTBL& first = m_pKhTbl[r];
  const bool numeral = HasNumeral(first);
  // A bare stretch before another clause read as an adverb (昨日 of
  // きのう before 友達と) misses no particle, where the same stretch read as
  // a plain noun (機能) leaves its particle out. Whether the next clause
  // goes on with the noun as a compound (修正|作業中), which misses
  // nothing, the pick cannot see, so the noun is not charged the
  // particle's price (that lost more compounds than it won time nouns):
  // the adverb only keeps a tie, and the noun must be more than a decade
  // likelier to take its place.
  const bool bareAdverb = first.realln == first.byStemEnd && WordStart(first) == 0 &&
                          m_pYomi != nullptr && ParaPos() + first.realln < m_nYomiLen &&
                          (HinsiView(m_byAnsHit).OtherClass() & hinbit::kAdverb);
  // A noun that doubles as an adverb (以降, 後世) reads a stretch with
  // する as the adverb and the verb (ゆっくり + する), and the adverb classes
  // are tried first; but such a noun is hardly ever put to する, where a
  // noun that takes する is read through する's own conjugation (移行する,
  // 構成する). So the adverb keeps the stretch against that reading only
  // where it is far likelier, rather than the other way round.
  const CHinsiConstView firstWord(m_byWordInfo);
  const bool adverbialNoun = (firstWord.NounClass() & hinbit::kNoun) &&
                             (firstWord.OtherClass() & hinbit::kAdverb) &&
                             (HinsiView(m_byAnsHit).OtherClass() & hinbit::kAdverb) &&
                             first.byFuzoCnt > 0 && PlainWord(first);
  // A noun read with the copula (真 + だ, 四 + だ, 予備 + だそう) against a
  // verb's inflected form of the same stretch (死んだ, 読んだ, 呼び出そう):
  // the noun's class is tried first, but the grammar has nothing to say
  // between the two, and the verb's form is no rarer for being inflected.
  // The verb needs only to be as likely by its cost byte, not a decade
  // likelier. Only before だ, which after a verb is its past's own ending:
  // a noun's case particle after it (春の, 沖に, 家と) is as common as the
  // verb's, nor does a bare noun give way to a verb's stem form or command
  // (騎士, not 記し; 池, not 行け).
  const unsigned char* ending =
      m_pYomi != nullptr ? m_pYomi + ParaPos() + first.byStemEnd : nullptr;
  // So does a numeral with no counter before で (四で against 読んで),
  // which is hardly ever written so, where that で is the te-form's own
  // ending.
  const bool numeralWord = (firstWord.NounClass() & hinbit::kNumeral) &&
                           (HinsiView(m_byAnsHit).NounClass() & hinbit::kNumeral);
  const bool nounRead = (firstWord.NounClass() & (hinbit::kNoun | hinbit::kNumeral)) &&
                        (HinsiView(m_byAnsHit).NounClass() & (hinbit::kNoun | hinbit::kNumeral)) &&
                        first.byFuzoCnt > 0 && PlainWord(first) && ending != nullptr &&
                        first.realln - first.byStemEnd >= 2 &&
                        (Begins(ending, 2, {kTa, kDakuten}) ||
                         (numeralWord && Begins(ending, 2, {kTe, kDakuten})));
  // A full stop or comma typed at the reading's end ends it as the end of
  // the kana does (いく。 as いく): a word whose only ancillary word is that
  // punctuation is judged as one read to the end (own: the stretch its
  // word and ending read). So do the marks that close a sentence or a
  // quotation, typed after it to the end (いく？, 「いく」), which the
  // reading leaves to clauses of their own.
  const auto toEnd = [this](const KHTBL& row, int own) {
    if (m_pYomi == nullptr || ParaPos() + row.realln > m_nYomiLen) return false;
    for (int i = ParaPos() + row.realln; i < m_nYomiLen; ++i) {
      if (!ClosingMark(m_pYomi[i])) return false;
    }
    if (row.byFuzoCnt == 0) return row.realln == own;
    return row.byFuzoCnt == 1 && row.realln == own + 1 && KutouCheck(m_pYomi[ParaPos() + own]) != 0;
  };
  // A bare noun that ends the reading (幾, 松, 多角) against a predicate's
  // form of the same stretch that ends in the u row (行く, 待つ, 高く):
  // nothing follows in which the noun could go on as a compound's part,
  // and the form ends a piece as often as the noun does, so the predicate
  // needs only to be as likely by its cost byte. Mid-reading the noun
  // keeps the decade (春|休み), and so does a noun after a kana of the u
  // row, which most likely ends an attributive form that asks for a noun
  // (熟成させる|樽).
  const bool bareNounAtEnd =
      (firstWord.NounClass() & (hinbit::kNoun | hinbit::kNumeral)) &&
      (HinsiView(m_byAnsHit).NounClass() & (hinbit::kNoun | hinbit::kNumeral)) &&
      PlainWord(first) && toEnd(first, first.byStemEnd) && !EndsInURow(m_pYomi, ParaPos());
  // So does such a noun against a verb's continuative (有り, 書き) where the
  // reading goes on from a clause before it that asks for no noun: the
  // continuative ends the phrase as a predicate after its subject (礼儀|あり,
  // 考え方も|あり). After の, the copula's な or a past form, which ask for a
  // noun (この|月, 新鮮な|牡蠣, 犯した|罪), after a case particle, where
  // the model writes the noun far more (が|騎士, not が|記し), and at the
  // reading's start the noun keeps the decade.
  bool continuativeMayEnd = false;
  if (bareNounAtEnd && ParaPos() > 0) {
    const unsigned char* before = m_pYomi + ParaPos();
    const bool voiced = ParaPos() >= 2 && before[-1] == kDakuten;
    const unsigned char last = voiced ? before[-2] : before[-1];
    const bool caseParticle = (last == kKa && voiced) || (last == kTe && voiced) ||
                              (!voiced && (last == kWo || last == kNi || last == kHe || last == kTo));
    continuativeMayEnd = last != kNo && last != kNa && last != kTa && !caseParticle;
  }
  // A verb's form read to the reading's end with nothing after it that
  // no sentence ends with (the irrealis 積ま, 空か, 打た; the volitional's
  // stub 合お) against a bare noun of the same stretch (妻, 赤, 歌): the
  // form asks for an auxiliary that is not there, so the noun needs only
  // to be as likely by its cost byte, where the verb's class is tried
  // first (after a subject: これが|妻, not これが|積ま).
  constexpr BYTE kVerbKinds = hinbit::kGodan | hinbit::kIchidan | hinbit::kSahenVerb |
                              hinbit::kZahenVerb | hinbit::kKahenVerb;
  const bool openFormAtEnd =
      (firstWord.VerbClass() & kVerbKinds) != 0 &&
      toEnd(first, std::max(first.byStemEnd, first.byGobiEnd)) &&
      first.byGobiEnd > first.byStemEnd && EndsInOpenRow(m_pYomi + ParaPos(), first.byGobiEnd);
  // An adjective's inflected form with ancillary words (厚かっ + た)
  // against a verb's form of the same stretch whose ending ends where the
  // adjective's does and that the same ancillary words follow (扱っ + た):
  // the adjective's class is tried first, but the grammar has nothing to
  // say between them, so the verb needs only to be as likely by its cost
  // byte. Not a bare form (the adjective's いい, a whole predicate, against
  // the continuative 言い), nor other words of the same kana after each
  // (いい + the final な against 言い + the な of 言いなさい).
  constexpr BYTE kAdjectiveKinds = hinbit::kAdjective | hinbit::kAdjectiveU;
  const bool adjectiveForm =
      ((firstWord.VerbClass() | firstWord.VerbClass2()) & kAdjectiveKinds) != 0 &&
      BareWord(first) && first.byGobiEnd > first.byStemEnd && first.byFuzoCnt > 0;
  // A suffix read as the word of a clause of its own (内 + です of ないです
  // after 興味, 申し訳) against an adjective's form of the same stretch
  // that the same ancillary words follow (ない + です): after a bare noun
  // the suffix class is tried first, as a compound's part, but a suffix
  // cut off from the noun it belongs to stands for a word written apart,
  // where the adjective is a predicate of its own (興味ないです, 仕方ない).
  // So the adjective needs only to be as likely by its cost byte, not a
  // decade likelier; a suffix the adjective cannot read with the same
  // ancillary words (内 + で of 予算内で) keeps the stretch.
  const bool suffixWord = (firstWord.NounClass() & hinbit::kSuffix) &&
                          (HinsiView(m_byAnsHit).NounClass() & hinbit::kSuffix) &&
                          PlainWord(first);
  // A prefix that is the whole reading (築 of 築三十年, 約 of 約三分, 準
  // of 準決勝, for ちく, やく, じゅん) has no word to attach to: the prefix
  // classes are tried first, but a word of the same stretch (地区, 役, 順)
  // needs only to be as likely by its cost byte. After other clauses a
  // prefix at the reading's end is mostly the kana of an ending or a
  // verb's start that the pick cut there (で|す, には|まる), where a noun
  // read in its place would be a wrong word of its own.
  const bool prefixAlone =
      (firstWord.NounClass() & (hinbit::kPrefix | hinbit::kNumeralPrefix)) &&
      (HinsiView(m_byAnsHit).NounClass() & (hinbit::kPrefix | hinbit::kNumeralPrefix)) &&
      PlainWord(first) && first.byFuzoCnt == 0 && first.realln == first.byStemEnd &&
      m_pYomi != nullptr && ParaPos() == 0 && first.realln == m_nYomiLen;
  // A noun that doubles as an adverb, read bare as the adverb at the
  // reading's end after another clause (祭りの|ひとつ, 海外の|たび), has no
  // predicate left to modify, where a plain noun of the same stretch (一つ,
  // 旅) ends the phrase as a noun does: the adverb's class is tried first,
  // but the plain noun needs only to be as likely by its cost byte. Not a
  // word that is only an adverb: spoken sentences put one last as an
  // afterthought (改善されていくんですよ|きっと, not キット).
  const bool adverbAtEnd = m_pYomi != nullptr && ParaPos() > 0 && PlainWord(first) &&
                           first.byFuzoCnt == 0 && first.realln == first.byStemEnd &&
                           toEnd(first, first.byStemEnd) &&
                           (firstWord.NounClass() & hinbit::kNoun) &&
                           (firstWord.OtherClass() & hinbit::kAdverb) &&
                           (HinsiView(m_byAnsHit).OtherClass() & hinbit::kAdverb);
  short best = cls, bestRow = r;
  int bestCost = cost;
  int kanaCost = cost;
  // An interjection written in kana (な, いえ, おい) shares its kana with
  // particles and other kana words, and the usage of that kana went to one
  // of them: its own cost byte says little. What the model gives the kana
  // written as kana does, and a word of the reading written otherwise must
  // be far likelier than that (ですな, not です + 名); another word in kana
  // (the pronoun beside the interjection それ) still weighs its cost byte.
  // Only after another clause: a sentence does not open with the kana of a
  // particle.
  if (m_pYomi != nullptr && ParaPos() > 0 &&
      (HinsiView(first.abyHinsi).OtherClass() & hinbit::kInterjection) &&
      HiraganaNotation(m_wzHyoki, m_nHyokiLen)) {
    const int price = ancprice::Price(m_pYomi + ParaPos(), WordStart(first),
                                      std::max(first.byStemEnd, first.byGobiEnd),
                                      ancprice::Opening::kAnywhere);
    kanaCost = std::min(kanaCost, std::max(1, price - ancprice::kCostByteOnePrice + 1));
  }
  for (int t = trial; t < kTrials; ++t) {
    const short c = kXKkr[level][t];
    if ((c == cls && t != trial) || (c > kPlainClassMax && relax == 0)) continue;
    if (!KakariCheck(m_byUnionHin, c)) continue;
    for (int i = 0; i < m_nKohoListCnt; ++i) {
      const short o = m_byKohoList[i];
      const KHTBL& row = m_pKhTbl[o];
      if (row.realln != first.realln || HasNumeral(row) != numeral) continue;
      if (o != r && (row.bySplitLen != 0 || row.byStemEnd == 0)) continue;
      if (t == trial && (o == r || row.byStemEnd != first.byStemEnd)) continue;
      if (!KakariCheck(row.abyHinsi, c)) continue;
      m_nKohoCur = o;
      const short fo = o == r ? f : 0;
      if (relax == 0 && fo != row.byStemEnd && PassKakari(c, level) != 1) continue;
      if (o != r && relax == 0 && PassKakari2(c, level) != 1) continue;
      if (DicCheck(c) != 1 || ContinuativeNiBeforeSuruNaru(row)) continue;
      // Two words of the stretch that end at different places leave
      // different particles after them (銅 + も against the adverb どうも,
      // 日 + とは against 人 + は): each side counts the price of its own.
      // Not where the shorter word is a predicate: its auxiliaries are
      // dear, and a noun's cost byte stops at the rarest step, so the
      // price would hand the stretch to a word nobody uses (島線 against
      // し + ません).
      int own = 0, theirs = 0;
      const KHTBL& held = m_pKhTbl[bestRow];
      const KHTBL& shorter = row.byStemEnd > held.byStemEnd ? held : row;
      const CHinsiConstView shorterPos(shorter.abyHinsi);
      if (m_pYomi != nullptr && row.byStemEnd != held.byStemEnd &&
          (shorterPos.VerbClass() | shorterPos.VerbClass2()) == 0 &&
          PlainWord(row) && PlainWord(held)) {
        const unsigned char* y = m_pYomi + ParaPos();
        own = ancprice::Price(y, row.byStemEnd, row.realln, ancprice::Opening::kAfterWord);
        theirs = ancprice::Price(y, held.byStemEnd, held.realln, ancprice::Opening::kAfterWord);
      }
      const CHinsiConstView hit(m_byAnsHit);
      const bool adverbTie = bareAdverb && bestRow == r && row.realln == row.byStemEnd &&
                             !(hit.OtherClass() & hinbit::kAdverb) &&
                             (hit.NounClass() & (hinbit::kNoun | hinbit::kSahenNoun));
      if (adverbTie) ++own;
      const bool suruVerb = adverbialNoun && bestRow == r && o != r &&
                            row.byGobiEnd > row.byStemEnd &&
                            (hit.VerbClass() & hinbit::kSahenVerb);
      const bool verbForm =
          bestRow == r && o != r && hit.VerbClass() != 0 && row.byGobiEnd > row.byStemEnd &&
          (nounRead || (bareNounAtEnd && toEnd(row, row.byGobiEnd) &&
                        (EndsInURow(m_pYomi + ParaPos(), row.byGobiEnd) ||
                         (continuativeMayEnd &&
                          EndsInIRow(m_pYomi + ParaPos(), row.byGobiEnd)))));
      const bool nounForOpenForm =
          openFormAtEnd && bestRow == r && o != r && toEnd(row, row.byStemEnd) && PlainWord(row) &&
          (hit.NounClass() & (hinbit::kNoun | hinbit::kSahenNoun)) != 0;
      const bool verbForAdjective = adjectiveForm && bestRow == r && o != r && BareWord(row) &&
                                    (hit.VerbClass() & kVerbKinds) != 0 &&
                                    row.byGobiEnd > row.byStemEnd &&
                                    row.byGobiEnd == first.byGobiEnd &&
                                    SameAncillaryWords(row, first);
      const bool adjectiveForSuffix =
          suffixWord && bestRow == r && o != r && BareWord(row) &&
          ((hit.VerbClass() | hit.VerbClass2()) & kAdjectiveKinds) != 0 &&
          row.byGobiEnd > row.byStemEnd && row.byGobiEnd == first.byStemEnd &&
          SameAncillaryWords(row, first);
      const bool wordForPrefix = prefixAlone && bestRow == r && o != r && PlainWord(row) &&
                                 row.byFuzoCnt == 0 && row.realln == row.byStemEnd &&
                                 !(hit.NounClass() & (hinbit::kPrefix | hinbit::kNumeralPrefix));
      // Not a noun in katakana: beside a noun of the reading written in
      // kanji it mostly names a creature or a thing (ヒル against 昼).
      const bool nounForAdverbAtEnd =
          adverbAtEnd && bestRow == r && o != r && toEnd(row, row.byStemEnd) && PlainWord(row) &&
          (hit.NounClass() & (hinbit::kNoun | hinbit::kSahenNoun)) != 0 &&
          !(hit.OtherClass() & hinbit::kAdverb) && !KatakanaNotation(m_wzHyoki, m_nHyokiLen);
      const bool asLikely = verbForm || nounForOpenForm || verbForAdjective ||
                            adjectiveForSuffix || wordForPrefix || nounForAdverbAtEnd;
      if (CBunmyaku::BunDicGetCost(m_WordData, &cost, &at) && cost >= 1 &&
          (suruVerb   ? cost < bestCost + kMargin
           : asLikely ? cost <= bestCost
                      : cost + own + kMargin <=
                          (bestRow == r && !HiraganaNotation(m_wzHyoki, m_nHyokiLen) ? kanaCost
                                                                                    : bestCost) +
                              theirs)) {
        best = c;
        bestRow = o;
        bestCost = cost;
      }
    }
  }
  m_nKohoCur = bestRow;
  DicCheck(best);
  return best;
}

bool CAnalysis::AdverbNounBeforeCopulaNa(const KHTBL& row) const {
  // The copula's attributive な after a noun ends a clause before more
  // reading as the attributive of a word put to adjectival use (利用可能な,
  // 相対的な), which asks no の after it. A noun that stands as an adverb
  // (以外, 全部, 最近) has no such use: 以外な|結果 is no reading where
  // 意外な is. Such a word fails the row, so that the reading goes on to
  // the rows of other words.
  constexpr BYTE kEndAttributive = 0x10;
  if (row.byFuzoCnt != 1 || !(row.abyFuzoEnd[0] & kFuzoNoPhraseEnd) ||
      row.abyFuzoClass[0] != kEndAttributive || !PlainWord(row))
    return false;
  if (m_pYomi == nullptr || ParaPos() + row.realln >= m_nYomiLen) return false;
  const CHinsiConstView word(m_byWordInfo);
  return (word.NounClass() & hinbit::kNoun) && (word.OtherClass() & hinbit::kAdverb);
}

bool CAnalysis::ContinuativeNiBeforeSuruNaru(const KHTBL& row) const {
  // A verb's continuative and に is the purpose that a verb of motion asks
  // for (見に|行く), and that verb opens a clause of its own. する or なる
  // after the に in the same clause takes a noun's に (気にする, 木になる):
  // read as the continuative, a one-kana stem (来 of き, 見 of み) took the
  // stretch from the noun, as the verb's classes are tried first. Such a
  // word fails the row. Not after a prefix: お + continuative + になる is
  // the honorific (お待ちになる).
  constexpr BYTE kEndMask = 0x3F;  // the history keeps flags above the end
  if (m_pYomi == nullptr || row.bySettouLen != 0 || row.bySuusiLen != 0 || row.byFuzoCnt < 2)
    return false;
  const CHinsiConstView word(m_byWordInfo);
  if (word.VerbClass() == 0 || word.NounClass() != 0) return false;
  const int at = std::max(row.byStemEnd, row.byGobiEnd);
  const unsigned char* y = m_pYomi + ParaPos();
  if (at + 2 > row.realln || y[at] != kNi) return false;
  const unsigned char* w = y + at + 1;
  const int room = row.realln - at - 1;
  // The length of the word after the に: from the history where it keeps
  // the first two words, else from the reading alone (the history keeps
  // the last words of a long run: 来にしてるのは).
  int len = 0;
  if (row.byFuzoCnt <= kFuzoHistoryLen) {
    const int first = row.abyFuzoEnd[row.byFuzoCnt - 1] & kEndMask;
    const int second = row.abyFuzoEnd[row.byFuzoCnt - 2] & kEndMask;
    if (first != at + 1 || second <= first) return false;
    len = second - first;
  } else if (Begins(w, room, {kSi, kKa}) || Begins(w, room, {kSa, kE})) {
    return false;  // しか, さえ
  }
  const auto is = [&](int n, Codes codes) {
    return (len == 0 || len == n) && n <= room && Begins(w, n, codes);
  };
  return is(1, {kSa}) || is(1, {kSi}) || is(1, {kSe}) ||                        // する
         is(2, {kSu, kRu}) || is(2, {kSu, kRe}) || is(2, {kSe, kYo}) || is(2, {kSi, kRo}) ||
         is(3, {kSi, kTe, kMo}) ||                                               // しても
         is(2, {kNa, kSmallTu}) || is(2, {kNa, kRa}) || is(2, {kNa, kRi}) ||     // なる
         is(2, {kNa, kRu}) || is(2, {kNa, kRe}) || is(2, {kNa, kRo});
}

short CAnalysis::RealTest(short level) {
  const KinshiFilterSave saved(*this);
  if (level < 0 || level >= kLevelCount) level = 0;
  const short slot = static_cast<short>(m_nParaStep - 1);
  const short route = m_nRouteSlot[0];
  const unsigned char* gyfa = GetYomiFrom(ANS_A, route);
  const unsigned char* gyfb = GetYomiFrom(ANS_B, route);
  const CKohoCommon* acls = GetAns(ANS_A, route);
  const CKohoCommon* bcls = GetAns(ANS_B, slot);
  const unsigned char* em = m_pYomi + m_nYomiLen;
  const unsigned char* phrase = m_pYomi + ParaPos();

  short remembered = -1;
  bool second = false;
  int relax = 0;
  for (;;) {
    for (int numeral = 0; numeral < 2; ++numeral) {
      for (int trial = 0; trial < kTrials; ++trial) {
        const short c = kXKkr[level][trial];
        if (c > kPlainClassMax && relax == 0) continue;
        if (!KakariCheck(m_byUnionHin, c)) continue;
        // The second pass tries the row remembered in the first one first.
        short lead = -1;
        if (second && remembered != -1) {
          lead = remembered;
          remembered = -1;
        }
        for (int i = lead != -1 ? -1 : 0; i < m_nKohoListCnt; ++i) {
          const short r = i < 0 ? lead : m_byKohoList[i];
          KHTBL& row = m_pKhTbl[r];
          if (HasNumeral(row) != (numeral == 1)) continue;
          m_nKohoCur = r;
          // A shorter word the stretch begins with, followed by a particle
          // the restricter accepts, is preferred to the row: f is its stem.
          short f = 0;
          if (!second && row.bySplitLen != 0) {
            for (int j = 0; j < m_nKohoListCnt; ++j) {
              KHTBL& shorter = m_pKhTbl[m_byKohoList[j]];
              if (shorter.byStemEnd - WordStart(shorter) != row.bySplitLen) continue;
              if (gyfa != nullptr && gyfb != nullptr && acls != nullptr && bcls != nullptr &&
                  CPssRestricter::pssIsReasonable(m_nAltPick != 0, gyfa, gyfb,
                                                  static_cast<unsigned>(m_nParaOfs), acls, bcls,
                                                  &shorter, &row, em, &row.byRestricter)) {
                f = row.bySplitLen;
                remembered = m_byKohoList[j];
              }
              break;
            }
          }
          if (relax == 0) {
            bool shared = false;
            for (int j = 0; j < m_nKohoListCnt && !shared; ++j)
              shared = m_byKohoList[j] != r && m_pKhTbl[m_byKohoList[j]].byStemEnd == row.byStemEnd;
            if (shared && PassKakari2(c, level) != 1) continue;
            if (f != row.byStemEnd && PassKakari(c, level) != 1) continue;
          }
          if (!KakariCheck(row.abyHinsi, c)) continue;
          if (f == 1 &&
              (HinsiView(row.abyHinsi).VerbClass() & (hinbit::kGodan | hinbit::kIchidan)) &&
              row.realln > 2 && phrase[0] == kI &&
              phrase[1] == kKi) {
            if (phrase[2] == kRu) continue;
            if (row.realln > 3 &&
                (Begins(phrase + 2, 2, {kRa, kRe}) || Begins(phrase + 2, 2, {kYo, kU})))
              continue;
          }
          if (f == 0 ||
              (f == row.byStemEnd && HinsiView(row.abyHinsi).NounClass() != hinbit::kNumeral)) {
            if (HasNumeral(row)) m_byKinshiHin = 4;
            if (DicCheck(c) == 1 && !AdverbNounBeforeCopulaNa(row) &&
                !ContinuativeNiBeforeSuruNaru(row)) {
              const short cls = CheaperClass(r, c, level, trial, relax, f);
              const short picked = m_nKohoCur;
              const short cheaper = CheaperShorterRow(picked, cls);
              return cheaper >= 0 ? cheaper : picked;
            }
          }
        }
      }
    }
    // No row passed: a second pass, then the relaxations.
    if (!second) {
      second = true;
    } else if (relax == 0) {
      relax = 1;
      m_byKinshiMask = 0xFF;
      if (m_nSuusiLen == 0) m_byKinshiHin = 0x0C;
      m_nKinshiFlag = 1;
    } else if (relax == 1 && m_nSuusiLen != 0) {
      relax = 2;
      m_byKinshiHin = 0x0C;
    } else {
      return -1;
    }
  }
}

short CAnalysis::RealTestKakariNo(short) {
  const KinshiFilterSave saved(*this);
  m_nKakariNo = 0;
  m_byKinshiMask = 0xFF;
  m_byKinshiHin = 0x0C;
  if (m_nKohoListCnt <= 0) return -1;
  auto w = [this](short r) {
    const KHTBL& row = m_pKhTbl[r];
    return row.byStemEnd - WordStart(row);
  };
  auto splitOf = [this](short r) {
    const KHTBL& row = m_pKhTbl[r];
    return row.bySplitLen > row.byStemEnd ? 0 : row.bySplitLen;
  };

  // The row with the longest word; the split it may begin with.
  int at = 0;
  short choice = m_byKohoList[0];
  int bestW = w(choice);
  int split = splitOf(choice);
  for (int i = 1; i < m_nKohoListCnt; ++i) {
    const short r = m_byKohoList[i];
    if (w(r) > bestW) {
      at = i;
      choice = r;
      bestW = w(r);
      split = splitOf(r);
    } else if (m_pKhTbl[r].byStemEnd == split && m_pKhTbl[r].bySplitLen != 0) {
      split = splitOf(r);
    }
  }

  // Walk down the splits the restricter accepts.
  if (split != 0 && bestW != 0) {
    const short slot = static_cast<short>(m_nParaStep - 1);
    const short route = m_nRouteSlot[0];
    const unsigned char* gyfa = GetYomiFrom(ANS_A, route);
    const unsigned char* gyfb = GetYomiFrom(ANS_B, route);
    const CKohoCommon* acls = GetAns(ANS_A, route);
    const CKohoCommon* bcls = GetAns(ANS_B, slot);
    const unsigned char* em = m_pYomi + m_nYomiLen;
    const short before = choice;
    const int beforeAt = at;
    const int beforeW = bestW;
    bool refused = false;
    for (int guard = 0; split != 0 && bestW != 0 && guard < kKohoRowCount; ++guard) {
      bool tested = false, accepted = false;
      for (int i = 0; i < m_nKohoListCnt; ++i) {
        const short r = m_byKohoList[i];
        KHTBL& row = m_pKhTbl[r];
        if (row.byStemEnd != split || r == choice) continue;
        tested = true;
        if (gyfa != nullptr && gyfb != nullptr && acls != nullptr && bcls != nullptr &&
            CPssRestricter::pssIsReasonable(
                m_nAltPick != 0, gyfa, gyfb, static_cast<unsigned>(m_nParaOfs), acls, bcls, &row,
                &m_pKhTbl[choice], em, &m_pKhTbl[choice].byRestricter)) {
          at = i;
          choice = r;
          bestW = split - WordStart(row);
          split = splitOf(r);
          accepted = true;
          break;
        }
      }
      refused = tested && !accepted;
      if (!accepted) break;
    }
    if (refused) {
      choice = before;
      at = beforeAt;
      bestW = beforeW;
    }
  }

  // The word's dependency number. A word whose record has none leaves the
  // copy empty: what an earlier lookup left in the word information belongs
  // to another word (of this conversion or of one before), and taking it
  // would make the pick depend on what was converted before.
  KHTBL& chosen = m_pKhTbl[choice];
  BYTE copy[kWordInfoLen] = {};
  if (!(chosen.abyHinsi[10] & 0x01) && bestW != 0) {
    m_nLookMode = 9;
    m_dwWordInfo = 0;
    if (ReadDic(static_cast<short>(WordStart(chosen)), static_cast<short>(chosen.byStemEnd - 1),
                1) != 1 ||
        !Meets(m_byWordInfo, m_byUnionHin))
      return -1;
    std::memcpy(copy, m_byWordInfo, kWordInfoLen);
  }
  std::memset(m_byKkrHin, 0, sizeof m_byKkrHin);
  HinsiView(m_byKkrHin).Level() = HinsiView(copy).Level();
  m_nKkrKind = (copy[3] & 0x80) ? 0 : 1;
  if (copy[3] & 0x08) m_nKinshiFlag = 1;

  const short pos = ParaPos();
  const unsigned char* phrase = m_pYomi + pos;
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const int span = m_nYomiLen - restart;
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  const int style = Style();
  const BYTE* u = m_byUnionHin;
  const bool numeralsToo = m_nKohoListCnt == 1 || (!(u[13] & ~0x04) && !u[14] && !u[15] && !u[16]);
  for (int i = at; i < m_nKohoListCnt; ++i) {
    const short r = m_byKohoList[i];
    KHTBL& row = m_pKhTbl[r];
    if (w(r) != bestW || row.bySettouLen != chosen.bySettouLen ||
        row.bySuusiLen != chosen.bySuusiLen)
      continue;
    if (HasNumeral(row) && !numeralsToo) continue;
    if (!Meets(row.abyHinsi, copy)) continue;
    m_nKohoCur = r;
    for (int b = 13; b <= 16; ++b) m_byKkrHin[b] = row.abyHinsi[b] & copy[b];
    std::memcpy(m_byWordInfo, copy, kWordInfoLen);
    if (!HasNumeral(row) && w(r) != span) HinsiView(m_byKkrHin).Attr2() |= 0x80;
    if (!compound && (row.byKind & 0x80) && (HinsiView(row.abyHinsi).NounClass() & hinbit::kNoun) &&
        HinsiView(row.abyHinsi).ProperKind() > 1 &&
        row.realln != span)
      HinsiView(m_byKkrHin).Attr2() |= 0xC0;
    if (!(style & (kStyleColloquial | kStyleLiterary))) HinsiView(m_byKkrHin).Origin() |= 0x80;
    if (SetDicHin(2, &row, 0, phrase) == 0) return -1;
    if (HinMatch() == -1) continue;
    m_nLookMode = pos < restart ? 10 : 2;
    WCHAR tail[kHyokiUnits + 1];
    const short tailLen = row.realln > row.byStemEnd
                              ? Yomi2Hyoki(phrase + row.byStemEnd,
                                           static_cast<unsigned short>(row.realln - row.byStemEnd),
                                           tail, kHyokiMax, 0, 1, nullptr)
                              : 0;
    m_nHyokiMax = static_cast<SHORT>(kHyokiMax - tailLen);
    m_dwWordInfo = 0;
    if (ReadDic(static_cast<short>(WordStart(row)), static_cast<short>(row.byStemEnd - 1), 1) ==
        1) {
      m_dwWordInfo |= 0x40000000u;
      HinTsumi();
      return r;
    }
  }
  return -1;
}

short CAnalysis::DicCheck(short cls) {
  if (m_pKhTbl == nullptr || m_nKohoCur < 0 || m_nKohoCur >= kKhTblRows) return 0;
  KHTBL& row = m_pKhTbl[m_nKohoCur];
  const short pos = ParaPos();
  const unsigned char* phrase = m_pYomi + pos;
  if (SetDicHin(1, &row, cls, phrase) == 0) return 0;

  // A second pick of the slot takes the word the dictionary confirmed.
  const short slot = static_cast<short>(m_nParaStep - 1);
  if (m_nAltPick != 0 && m_nKohoCur == m_nDicChkRow && cls == m_nDicChkCls && SlotOkIndex(slot)) {
    std::memcpy(m_byWordInfo, m_byDicChkRec, kHinVecLen);
    m_byHyokiKind = m_byDicChkKind;
    if (HinMatch() == 1) {
      const TANGO_INF& word = m_aTangoKh[slot];
      word.CopyHyokiTo(m_wzHyoki);
      short n = 0;
      while (n < kHyokiMax && m_wzHyoki[n] != 0) ++n;
      m_nHyokiLen = n;
      std::memcpy(m_byAnsHit, GetTngVec(ANS_ROW, slot), kHinVecLen);
      m_byHitKoyu = GetKoyuNot(ANS_ROW, slot);
      m_dwWordInfo = word.dwInfo;
      m_byHyokiKind = word.byHyokiKind;
      m_nImiCount = word.nImiCount;
      std::memcpy(m_abyImi, word.abyImi, sizeof m_abyImi);
      m_WordData = word.data;
      return 1;
    }
  }

  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  m_nLookMode = pos < restart ? 10 : 2;
  WCHAR tail[kHyokiUnits + 1];
  const short tailLen = row.realln > row.byStemEnd
                            ? Yomi2Hyoki(phrase + row.byStemEnd,
                                         static_cast<unsigned short>(row.realln - row.byStemEnd),
                                         tail, kHyokiMax, 0, 1, nullptr)
                            : 0;
  m_nHyokiMax = static_cast<SHORT>(kHyokiMax - tailLen);
  m_dwWordInfo = 0;
  if (ReadDic(static_cast<short>(WordStart(row)), static_cast<short>(row.byStemEnd - 1), 1) != 1)
    return 0;
  HinTsumi();
  if (m_nAltPick == 0) {
    m_nDicChkRow = m_nKohoCur;
    m_nDicChkCls = cls;
    std::memcpy(m_byDicChkRec, m_byWordInfo, kHinVecLen);
    m_byDicChkKind = m_byHyokiKind;
  }
  return 1;
}

void CAnalysis::HinTsumi() {
  std::memcpy(m_byAnsHit, m_byWordInfo, kHinVecLen);
  for (int b = 13; b <= 16; ++b) m_byAnsHit[b] &= m_byKkrHin[b];
  m_byHitKoyu = (m_byWordInfo[13] & 0x80) && m_byWordInfo[12] > 1 ? m_byWordInfo[17] : 0;
}

// ---- The lookup filter of a row -------------------------------------------------------

short CAnalysis::SetDicHin(short mode, KHTBL* row, short cls, const unsigned char* reading) {
  BYTE* k = m_byKkrHin;
  const BYTE* v = row->abyHinsi;
  const BYTE state0 = v[17], state1 = v[18], form = v[19];
  const int style = Style();
  const bool plainStyle = !(style & (kStyleColloquial | kStyleLiterary));
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  const int span = m_nYomiLen - restart;
  const int S = row->byStemEnd, I = row->byGobiEnd, L = row->realln;
  if (cls < 0 || cls >= kClassCount) cls = 0;

  if (mode == 1) {
    m_nKkrKind = cls < 12 ? 1 : 2;
    std::memset(k, 0, kKkrHinLen);
    for (int b = 0; b < kHinVecLen; ++b) k[b] = Mask(cls, b) & v[b];
    k[13] &= m_byKinshiMask;
    if (cls == 12) k[3] |= 0x80;
    if (k[14] & 0x01) {
      if (form & 0xBE)
        k[3] |= 0xC0;
      else if (form & 0x40)
        k[3] |= 0x80;
    }
    if (L != span) k[6] |= 0x40;
    if ((v[13] & 0x20) && !HasNumeral(*row) && S - WordStart(*row) != span) k[6] |= 0x80;
    if (plainStyle) k[7] |= 0x80;
  } else if (mode == 0) {
    m_nKkrKind = 0;
    std::memset(k, 0, kKkrHinLen);
    std::memcpy(k + 12, v + 12, kHinVecLen - 12);
    if (plainStyle) k[7] |= 0x80;
  }

  // Potential forms. The text after the stem is read only within the
  // reading, zero beyond it; a reading that is not the segmented one (the
  // co-occurrence lookups of answer sets 10, 21 and 22) has no known end, so none
  // of it is read.
  unsigned char text[8] = {};
  const bool inReading = m_pYomi != nullptr && reading != nullptr && reading >= m_pYomi &&
                         reading <= m_pYomi + m_nYomiLen;
  const int have = inReading ? m_nYomiLen - static_cast<int>(reading - m_pYomi) - I : 0;
  for (int n = 0; n < have && n < 7; ++n) text[n] = reading[I + n];
  const bool stop = text[0] == kMaru || text[0] == '.';
  if ((I == L || (I == L - 1 && stop)) && I == S && (k[15] & 0x40)) k[3] |= 0x02;
  if (row->byFuzoCnt > 0 && (k[15] & 0x40) && (form & 0x40)) {
    if (IsKanouKinsi(L - S, text) == 1) k[3] |= 0x02;
    if ((style == 0x1020 || style == 0x1008) && L > I && text[0] == kRe) k[9] |= 0x10;
  }

  if (m_pEngine != nullptr && m_pEngine->GetKouseiKanaMode() == 0) k[6] |= 0x08;
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1 && (row->byKind & 0x80) && (k[13] & 0x80) &&
      k[12] > 1)
    k[6] &= ~0x40;

  // The inflection state the word must allow.
  if (row->byKind == 0x80) {
    BYTE s = 0;
    if (state0 & 0x01)
      s |= 0x80;
    else if (state0 & 0x02)
      s |= 0x40;
    if ((state0 & 0x02) && (state1 & 0x04)) s |= 0x40;
    if ((k[15] & 0x30) && (state1 & 0x10)) s |= 0x80;
    if ((k[15] | k[16]) & 0x03) s |= state1 & 0xE0;
    if ((k[13] & 0xEC) && (state0 & 0x01)) s |= 0x20;
    k[17] = s;
    k[18] = 0;
    if (I != L) {
      BYTE noun = 0;
      if (state0 & 0x10) noun |= 0x20;
      if (state0 & 0x20) noun |= 0xCC;
      if (noun != 0) k[13] &= noun;
    }
  } else if (row->byKind == 0x40) {
    k[17] = static_cast<BYTE>(((state0 & 0x04) ? 0x80 : 0) | ((state0 & 0x08) ? 0x40 : 0));
    k[18] = 0;
  } else {
    k[17] = state0;
    k[18] = state1;
  }

  if (!(k[13] & 0x80)) k[12] = 0;
  return k[13] || k[14] || k[15] || k[16] ? 1 : 0;
}

short CAnalysis::IsKanouKinsi(int n, const unsigned char* t) const {
  auto is = [t, n](int need, Codes codes) { return n >= need && Begins(t, n, codes); };
  if (is(2, {kTa, kI}) || is(2, {kTe, kE}) || is(2, {kRa, kN}) || is(2, {kRa, kRe})) return 1;
  if (is(2, {kTa, kKu}) && (n == 2 || (t[2] != kDakuten && t[2] != kRa))) return 1;
  if (is(2, {kSa, kSe})) return 1;
  if (is(3, {kTe, kO}) && t[2] != kRi) return 1;
  if (is(3, {kTa, kKi, kSmallYa})) return 1;
  if (is(4, {kTa, kKa, kRo}) || is(4, {kTa, kKa, kSmallTu}) || is(4, {kTa, kKe, kRe}) ||
      is(4, {kNa, kKa, kDakuten, kRa}))
    return 1;
  if (is(4, {kTa, kKa, kDakuten}) && t[3] > kChoon && t[3] != kNe) return 1;
  const int style = Style();
  const bool nsa = is(3, {kN, kSa}) && (t[2] == kSmallTu || t[2] == kI || t[2] == kRu);
  if (style == 0x1004) {
    if (is(1, {kRi}) || is(4, {kN, kSi, kSmallYa}) || is(4, {kTe, kHa, kI, kYo}) || nsa) return 1;
  } else if (style == 0x1020) {
    if (is(1, {kRi})) return 1;
  } else if (style == 0x1008) {
    if (nsa) return 1;
  }
  return 0;
}
