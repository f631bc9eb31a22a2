// CBunmyaku: the part-of-speech replacement. A word the segmentation read
// with the wrong part of speech for its context (a noun before をする that
// is a sahen noun, a noun before a noun that is a prefix, a noun after a
// numeral that is a counter, a clause ending the text that is a
// sentence-final particle) is replaced by the dictionary word of the same
// reading with the part of speech the context asks for.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_learn.h"
#include "ce/naka/rep_tables.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;

constexpr DWORD kRepHinsi = 0x300000;        // | part-of-speech number
constexpr DWORD kRepHinsiKept = 0x20000000;  // the clause stays open to the other passes
constexpr DWORD kRepHinsiCanceled = 0x40000000;
constexpr DWORD kRuleIds[] = {0x100000, 0x200000};
constexpr DWORD kConfirmedInSentence = 0x04000000;
constexpr DWORD kUnregisteredWord = 0x80000000;  // the clause's word is none of a dictionary's

// The part-of-speech numbers the checks give (the user numbering).
constexpr BYTE kUserSahenNoun = 9;
constexpr BYTE kUserAdverb = 14;
constexpr BYTE kUserPrefix = 19;
constexpr BYTE kUserSuffix = 21;
constexpr BYTE kUserCounter = 22;
constexpr BYTE kUserIchidan = 33;
constexpr BYTE kUserFinalParticle = 42;
constexpr BYTE kUserAnyNoun = 254;
constexpr BYTE kUserGodanIku = 253;  // a godan verb of 行く's row (行っ, not 言っ)
constexpr BYTE kUserGodan = 255;

// The reading lists by their speed index.
enum HinList : int {
  kListNounToMeisa = 3,
  kListNounSetubiNG = 4,
  kListAdvToMeisa = 5,
  kListNounToSettou = 6,
  kListToAdv = 7,
  kListNounToMeisa2 = 8,
  kListNounToMeisa3 = 9,
  kListNounToMeisa4 = 10,
  kListNounToItidan = 11,
};

const unsigned char* const* ListOf(int index) {
  switch (index) {
    case kListNounToMeisa:
      return RepHinNounToMeisa;
    case kListNounSetubiNG:
      return RepHinNounSetubiNG;
    case kListAdvToMeisa:
      return RepHinAdvToMeisa;
    case kListNounToSettou:
      return RepHinNounToSettou;
    case kListToAdv:
      return RepHinToAdv;
    case kListNounToMeisa2:
      return RepHinNounToMeisa2;
    case kListNounToMeisa3:
      return RepHinNounToMeisa3;
    case kListNounToMeisa4:
      return RepHinNounToMeisa4;
    case kListNounToItidan:
      return RepHinNounToItidan;
    default:
      return nullptr;
  }
}

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }
bool Valid(const BUN_PAR_INFO* r) {
  return r != nullptr && (r->wChkDone & kParValid) != 0 && r->pWordInfo != nullptr;
}
const BYTE* Pos(const BUN_PAR_INFO* r) { return r->pWordInfo->HinsiInfo; }
bool Verb(const BYTE* p) { return Has(p[15], 0xFC) || Has(p[16], 0xF8); }
bool Predicate(const BYTE* p) { return Verb(p) || Has(p[15], 0x03) || Has(p[16], 0x03) || Has(p[14], 0x02); }
bool NounClass(const BYTE* p) { return p[13] != 0; }
bool Punct(BYTE b) { return b == ',' || b == '.' || b == kMaru || b == kTen; }

// The clause's word is a person: a semantic code of the human class, or a
// proper noun of a person's kind.
bool Person(const BUN_PAR_INFO* r) {
  const HTBL2* w = r->pWordInfo;
  return (HinsiView(w->HinsiInfo).ProperKind() & hinbit::kPersonKinds) ||
         w->HasSemanticClass(HTBL2::kHumanClass);
}

bool CarriesKind(const BUN_PAR_INFO* r, DWORD kind) {
  for (DWORD id : r->pWordInfo->BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return true;
  }
  return false;
}

// The record's ancillary reading begins with `s`.
bool FuzoBegins(const BUN_PAR_INFO* r, yomi::Codes s) {
  return yomi::Begins(r->pucFuzoYomi, r->nFuzoYomiLen, s);
}

bool StemIs(const BUN_PAR_INFO* r, std::initializer_list<unsigned char> s) {
  return r->nStemYomiLen == static_cast<short>(s.size()) && r->pucParYomi != nullptr &&
         std::memcmp(r->pucParYomi, s.begin(), s.size()) == 0;
}

// The clause before asks for a verb of motion (see RepHinChkToMotionVerb).
bool AsksForMotion(const BUN_PAR_INFO* p) {
  const short n = p->nFuzoYomiLen;
  const unsigned char* f = p->pucFuzoYomi;
  if (f == nullptr || n < 1 || n > 3) return false;
  const BYTE* pp = Pos(p);
  // The continuative's own kana may come before the に (読みに), and a
  // voiced one is two bytes with its mark (遊びに, 泳ぎに).
  const short kana = n >= 2 && IsVoicingMark(f[n - 2]) ? n - 2 : n - 1;
  const bool purpose = Verb(pp) && !NounClass(pp) && kana <= 1 && f[n - 1] == kNi;
  const bool made = n == 3 && f[0] == kMa && f[1] == kTe && f[2] == kDakuten;
  const bool direction = NounClass(pp) && !Predicate(pp) &&
                         ((n == 1 && (f[0] == kHe || (f[0] == kNi && !Person(p)))) ||
                          (made && !Person(p)));
  return purpose || direction;
}

// The record's ancillary reading ends with `s`.
bool FuzoEnds(const BUN_PAR_INFO* r, yomi::Codes s) {
  return r->pucFuzoYomi != nullptr && yomi::Ends(r->pucFuzoYomi, r->nFuzoYomiLen, s);
}

// The record's reading begins with `s`.
bool ReadingBegins(const BUN_PAR_INFO* r, yomi::Codes s) {
  return yomi::Begins(r->pucParYomi, r->nParYomiLen, s);
}

// The record's reading ends with `s`.
bool ReadingEnds(const BUN_PAR_INFO* r, yomi::Codes s) {
  return r->pucParYomi != nullptr && yomi::Ends(r->pucParYomi, r->nParYomiLen, s);
}

// A form with っ whose own ancillary words speak of going: the te-form
// before くる (行ってきます, 行ってこない, not 言ってくれ) or みる (行ってみたい,
// not the set phrase 言ってみれば), and the past before こと that an ある or
// ない of experience follows (行ったことがある, 行ったこと|ない).
bool GoingAncillary(const BUN_PAR_INFO* t, const BUN_PAR_INFO* next) {
  if (FuzoBegins(t, {kSmallTu, kTe, kKi}) || FuzoBegins(t, {kSmallTu, kTe, kKu, kRu}))
    return true;
  if (FuzoBegins(t, {kSmallTu, kTe, kKo}) && !FuzoBegins(t, {kSmallTu, kTe, kKo, kSo})) return true;
  if (FuzoBegins(t, {kSmallTu, kTe, kMi}) &&
      !FuzoBegins(t, {kSmallTu, kTe, kMi, kRe, kHa, kDakuten}))
    return true;
  if (next == nullptr || t->nFuzoYomiLen > 6) return false;
  const bool koto = t->nFuzoYomiLen == 4 || FuzoEnds(t, {kKo, kTo, kKa, kDakuten}) ||
                    FuzoEnds(t, {kKo, kTo, kHa}) || FuzoEnds(t, {kKo, kTo, kMo});
  if (!FuzoBegins(t, {kSmallTu, kTa, kKo, kTo}) || !koto) return false;
  return ReadingBegins(next, {kA, kRu}) || ReadingBegins(next, {kA, kRi}) ||
         ReadingBegins(next, {kA, kSmallTu}) || ReadingBegins(next, {kNa, kI}) ||
         ReadingBegins(next, {kNa, kKa}) || ReadingBegins(next, {kNa, kKu});
}

// The clause before gives 言う its object or its words: a noun and を, a
// quotation (と, とも, って, なんて), a person addressed (彼に), an
// instruction (見るように), or the adverbs of manner alone (そう, こう,
// ああ, どう).
bool SaysSomething(const BUN_PAR_INFO* p) {
  if (FuzoEnds(p, {kWo}) || FuzoEnds(p, {kTo}) || FuzoEnds(p, {kTo, kMo}) ||
      FuzoEnds(p, {kTo, kHa}) || FuzoEnds(p, {kSmallTu, kTe}) || FuzoEnds(p, {kYo, kU, kNi}))
    return true;
  // なんて may stand as a word of its own (なんて|言って).
  if (ReadingEnds(p, {kNa, kN, kTe})) return true;
  if (FuzoEnds(p, {kNi}) && Person(p)) return true;
  return p->nFuzoYomiLen == 0 && (StemIs(p, {kSo, kU}) || StemIs(p, {kKo, kU}) ||
                                  StemIs(p, {kA, kA}) || StemIs(p, {kTo, kDakuten, kU}));
}

}  // namespace

// ---- The step ------------------------------------------------------------------------

short CBunmyaku::RepHinsiMain() {
  m_nPassKind = kPassHinsi;
  m_bHinChkHit = 0;
  BUN_PAR_INFO* t = m_apParInfo[0];
  const int r = RepHinChkApplicable();
  if (r == kResNotApplicable) return kResNotApplicable;
  if (r == kResFits) {
    if (m_bHinChkHit) {
      t->pWordInfo->BunRep.Ids.push_back(kRepHinsiKept | kRepHinsi | m_byHinRepType);
    } else {
      t->pWordInfo->BunRep.Ids.push_back(kRepHinsi | m_byHinRepType);
      t->nParKind = 2;
    }
    return kResFits;
  }
  if (!RepCommonReplaceHin()) return 0;
  t->pWordInfo->BunRep.Ids.push_back(kRepHinsi | m_byHinRepType);
  t->nParKind = 2;
  return kResExchanged;
}

int CBunmyaku::RepHinChkApplicable() {
  BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t)) return kResNotApplicable;
  const BYTE n = static_cast<BYTE>(RepHinChkTypeMain());
  m_byHinRepType = n;
  if (n == 0) return kResNotApplicable;
  if (RepHinChkIsHinsiSame(n, Pos(t))) return kResFits;
  // A cancel of any part-of-speech replacement of this stem counts.
  if (m_pRepData != nullptr && m_pRepLearn != nullptr && t->pucParYomi != nullptr &&
      m_pRepLearn->RepLrnIsCanceled(t->pucParYomi, t->nStemYomiLen, n)) {
    t->pWordInfo->BunRep.Ids.push_back(kRepHinsiCanceled | kRepHinsi | n);
    return kResNotApplicable;
  }
  return t->nParKind == 2 ? kResNotApplicable : 1;
}

int CBunmyaku::RepHinChkTypeMain() {
  static constexpr RepChkFunc kChecks[] = {
      &CBunmyaku::RepHinChkToMotionVerb,
      &CBunmyaku::RepHinChkToSyujosi,       &CBunmyaku::RepHinChkNounToMeisa,
      &CBunmyaku::RepHinChkMeisiSetubi,     &CBunmyaku::RepHinChkNounToVerb,
      &CBunmyaku::RepHinChkAdvToMeisa,      &CBunmyaku::RepHinChkNounToSettou,
      &CBunmyaku::RepHinChkToAdv,           &CBunmyaku::RepHinChkToJosusi,
      &CBunmyaku::RepHinChkNounToMeisa2,    &CBunmyaku::RepHinChkNounToMeisa3,
      &CBunmyaku::RepHinChkSyujosiToTaigen, &CBunmyaku::RepHinChkNounToMeisa4,
      &CBunmyaku::RepHinChkNounToItidan};
  for (RepChkFunc check : kChecks) {
    const int n = (this->*check)() & 0xFF;
    if (n != 0) return n;
  }
  return 0;
}

int CBunmyaku::RepHinChkIsHinsiSame(BYTE number, const BYTE* pos) {
  if (pos == nullptr) return 0;
  switch (number) {
    case kUserSahenNoun:
      return Has(pos[13], 0x40) || Has(pos[15], 0x20) ? 1 : 0;
    case kUserAdverb:
      return Has(pos[14], 0x80) ? 1 : 0;
    case kUserPrefix:
      return Has(pos[13], 0x02) ? 1 : 0;
    case kUserSuffix:
      return Has(pos[13], 0x08) ? 1 : 0;
    case kUserCounter:
      return Has(pos[13], 0x04) ? 1 : 0;
    case kUserIchidan:
      return Has(pos[15], 0x40) ? 1 : 0;
    case kUserFinalParticle:
      return Has(pos[14], 0x04) ? 1 : 0;
    case kUserAnyNoun:
      return pos[13] != 0 ? 1 : 0;
    case kUserGodan:
      return Has(pos[15], 0x80) ? 1 : 0;
    case kUserGodanIku:
      // The clause's row bytes hold every row its ending allows, not its
      // word's: the dictionary decides.
      return 0;
    default:
      return 0;
  }
}

int CBunmyaku::RepHinIsYomiInclConstYomi(int list) {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  const unsigned char* const* entries = ListOf(list);
  if (!Valid(t) || entries == nullptr || t->pucParYomi == nullptr || t->nStemYomiLen <= 0 ||
      m_apnSpdIndex[list] == nullptr)
    return 0;
  std::vector<unsigned char> stem(t->pucParYomi, t->pucParYomi + t->nStemYomiLen);
  stem.push_back(0);
  for (short i = RepCommonGetIndex(m_apnSpdIndex[list], stem[0]); i > 0 && entries[i] != nullptr; ++i) {
    const int c = yystrcmp(entries[i], stem.data());
    if (c == 0) return 1;
    if (c == 1) break;
  }
  return 0;
}

// ---- The checks ------------------------------------------------------------------------
// T the target, P the clause before it, N the clause after it.

// A godan verb's form with っ (いった, いって) after a clause that asks for a
// verb of motion: a verb's continuative and the に of purpose (食べに|行った,
// 見に|行って, 遊びに|行った), a noun and へ (駅へ|行った), or a noun and に or まで that
// names no person (秋葉原に|行った, 東京まで|行った; 友達に|言った). The dictionary lists 言う's stem
// before 行く's, and its forms with っ read the same kana; there 行く's row
// is the reading, wherever the dictionary has a word of that row under the
// stem, as the model makes 行 likelier than 言 after に. A longer ancillary
// reading before the に (見るように, 書きそうに) is no purpose, and a word
// that stands as an adverb before に (すぐに, 最初に) may go with either.
// The form's own ancillary words ask for it as well (行ってきます, 行ってみたい,
// 行ったことがある), unless the clause before gives 言う what it says
// (文句を|言ってきた, 好きだと|言ってみた).
int CBunmyaku::RepHinChkToMotionVerb() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Has(Pos(t)[15], 0x80) || !FuzoBegins(t, {kSmallTu})) return 0;
  const bool pre = RepCommonChkPreValid() == 1;
  if (pre && AsksForMotion(m_apParInfo[1])) return kUserGodanIku;
  const BUN_PAR_INFO* next = RepCommonChkNextValid() == 1 ? m_apParInfo[5] : nullptr;
  if (!GoingAncillary(t, next)) return 0;
  return pre && SaysSomething(m_apParInfo[1]) ? 0 : kUserGodanIku;
}

int CBunmyaku::RepHinChkToSyujosi() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (Has(Pos(t)[11], 0x01) || !RepCommonChkPreValid()) return 0;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  if (p->nFuzoYomiLen > 0 && p->pucFuzoYomi != nullptr && Punct(p->pucFuzoYomi[p->nFuzoYomiLen - 1]))
    return 0;
  if (p->nParYomiLen == 1 && p->pucParYomi != nullptr) {
    const BYTE b = p->pucParYomi[0];
    if (b == '(' || b == '[' || b == '{' || b == kOpenKagi) return 0;
  }
  if (t->nFuzoYomiLen == 1 && t->pucFuzoYomi != nullptr && Punct(t->pucFuzoYomi[0])) return kUserFinalParticle;
  const bool last = m_pnParNum != nullptr && m_nCurPar + 1 == m_nTopPar + *m_pnParNum;
  return t->nFuzoYomiLen == 0 && last ? kUserFinalParticle : 0;
}

int CBunmyaku::RepHinChkNounToMeisa() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  return NounClass(Pos(t)) && RepCommonChkWosuru() == 1 && RepHinIsYomiInclConstYomi(kListNounToMeisa)
             ? kUserSahenNoun
             : 0;
}

int CBunmyaku::RepHinChkMeisiSetubi() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  const bool tou = StemIs(t, {kTo, kU});
  if (!(RepCommonChkConnectionWithNext() == 1 || tou) || m_nCurPar <= 0) return 0;
  const bool pre = RepCommonChkPreValid() == 1;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  if (pre) {
    const BYTE* pp = Pos(p);
    // A clause no dictionary word covers carries the noun class only as the
    // segmentation's default: a particle typed alone (の, では) or a piece
    // of an unknown word is no noun that a suffix could follow.
    if (!Has(pp[13], 0xC0) || p->nFuzoYomiLen != 0 || (p->pWordInfo->TangoNo & kUnregisteredWord))
      return 0;
    if (Has(pp[0], 0x08) && !tou) return 0;
  }
  const BYTE* tp = Pos(t);
  if (Predicate(tp) || Has(tp[14], 0x82)) return 0;
  for (short i = 0; t->pucFuzoYomi != nullptr && i < t->nFuzoYomiLen; ++i) {
    const BYTE b = t->pucFuzoYomi[i];
    if (!Punct(b) && !(b >= 0xA6 && b <= 0xE4)) return 0;
  }
  if (pre && p->pucParYomi != nullptr && t->pucParYomi != nullptr && p->nStemYomiLen == t->nStemYomiLen &&
      std::memcmp(p->pucParYomi, t->pucParYomi, t->nStemYomiLen) == 0)
    return 0;
  return RepHinIsYomiInclConstYomi(kListNounSetubiNG) ? 0 : kUserSuffix;
}

int CBunmyaku::RepHinChkNounToVerb() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (RepCommonChkConnectionWithPre() != 1) return 0;
  const short n = t->nFuzoYomiLen;
  const unsigned char* f = t->pucFuzoYomi;
  if (f == nullptr) return 0;
  auto endsOpen = [&](short len) { return n == len || (n == len + 1 && (f[len] == kTen || f[len] == ',')); };
  const bool tte = n >= 2 && f[0] == kSmallTu && f[1] == kTe && endsOpen(2);
  const bool ttara = n >= 3 && f[0] == kSmallTu && f[1] == kTa && f[2] == kRa && endsOpen(3);
  if (!tte && !ttara) return 0;
  // A godan verb of the rows whose continuative takes っ.
  BYTE godan[20] = {};
  godan[15] = 0x80;
  godan[17] = 0x88;
  godan[18] = 0x98;
  if (RepCommonChkHinsi(Pos(t), godan) == 1) {
    m_bHinChkHit = 1;
    return kUserGodan;
  }
  return NounClass(Pos(t)) ? kUserGodan : 0;
}

int CBunmyaku::RepHinChkAdvToMeisa() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!RepHinIsYomiInclConstYomi(kListAdvToMeisa)) return 0;
  if (!FuzoBegins(t, {kSi}) && !FuzoBegins(t, {kSu, kRu}) && !FuzoBegins(t, {kSe, kSu, kDakuten})) return 0;
  const BYTE* tp = Pos(t);
  if (Has(tp[15], 0x20)) {
    m_bHinChkHit = 1;
    return kUserSahenNoun;
  }
  if (Has(tp[13], 0x40) && (CarriesKind(t, kRuleIds[0]) || CarriesKind(t, kRuleIds[1]))) {
    m_bHinChkHit = 1;
    return kUserSahenNoun;
  }
  return Has(tp[14], 0x80) ? kUserSahenNoun : 0;
}

int CBunmyaku::RepHinChkNounToSettou() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (StemIs(t, {kSa, kI}) && RepCommonChkPreValid()) {
    const BUN_PAR_INFO* p = m_apParInfo[1];
    const BYTE* pp = Pos(p);
    if (p->nFuzoYomiLen > 0 && p->nParYomiLen > 0 && p->pucParYomi[p->nParYomiLen - 1] == kNo &&
        (Has(pp[13], 0x40) || Has(pp[15], 0x20)))
      return 0;
  }
  if (RepCommonChkConnectionWithPre() != 1 || !NounClass(Pos(t)) || t->nFuzoYomiLen != 0) return 0;
  if (!RepCommonChkNextValid()) return 0;
  const BUN_PAR_INFO* n = m_apParInfo[5];
  if (!Has(Pos(n)[13], 0xC0) || n->nStemYomiLen == 1 || n->nStemHyokiLen == 2) return 0;
  return RepHinIsYomiInclConstYomi(kListNounToSettou) ? kUserPrefix : 0;
}

int CBunmyaku::RepHinChkToAdv() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (t->nFuzoYomiLen != 0 || RepCommonChkConnectionWithPre() != 1) return 0;
  if (!RepHinIsYomiInclConstYomi(kListToAdv) || !RepCommonChkNextValid()) return 0;
  return Predicate(Pos(m_apParInfo[5])) ? kUserAdverb : 0;
}

int CBunmyaku::RepHinChkToJosusi() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  const BYTE* tp = Pos(t);
  if (Has(tp[13], 0x20) || Has(tp[14], 0x80) || Predicate(tp)) return 0;
  if (StemIs(t, {kYo, kU}) || StemIs(t, {kKa, kDakuten, kI})) return 0;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  auto numeral = [](const BUN_PAR_INFO* r) { return Has(Pos(r)[13], 0x20) && r->nFuzoYomiLen == 0; };
  bool answers = RepCommonChkPreValid() && numeral(p);
  if (!answers && Valid(p) && p->nParKind == 3 && (p->pWordInfo->TangoNo & kConfirmedInSentence) &&
      t->nParPos == 0 && numeral(p))
    answers = true;
  if (!answers && t->nParPos == 0 && m_pEngine != nullptr && m_pEngine->m_chLastKaku >= '0' &&
      m_pEngine->m_chLastKaku <= '9')
    answers = true;
  if (!answers) return 0;
  if (Has(tp[13], 0x04) || t->pWordInfo->Settogo >= 16) m_bHinChkHit = 1;
  return kUserCounter;
}

int CBunmyaku::RepHinChkNounToMeisa2() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  return NounClass(Pos(t)) && RepCommonChkHasuru() == 1 && RepHinIsYomiInclConstYomi(kListNounToMeisa2)
             ? kUserSahenNoun
             : 0;
}

int CBunmyaku::RepHinChkNounToMeisa3() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!NounClass(Pos(t)) || t->nFuzoYomiLen != 0 || !RepHinIsYomiInclConstYomi(kListNounToMeisa3)) return 0;
  if (!RepCommonChkNextValid()) return 0;
  const BUN_PAR_INFO* n = m_apParInfo[5];
  if (!Has(Pos(n)[13], 0x08) || n->nStemHyokiLen != 2 || n->pucParHyoki == nullptr) return 0;
  WCHAR first = 0;
  std::memcpy(&first, n->pucParHyoki, sizeof first);
  return first == 0x524D || first == 0x5F8C || first == 0x6642 ? kUserSahenNoun : 0;
}

int CBunmyaku::RepHinChkSyujosiToTaigen() {
  const BYTE* tp = Pos(m_apParInfo[0]);
  if (Has(tp[11], 0x01)) return 0;
  if (NounClass(tp)) {
    m_bHinChkHit = 1;
    return kUserAnyNoun;
  }
  return Has(tp[14], 0x04) ? kUserAnyNoun : 0;
}

int CBunmyaku::RepHinChkNounToMeisa4() {
  BUN_PAR_INFO* t = m_apParInfo[0];
  const BYTE* tp = Pos(t);
  if (NounClass(tp) && t->nFuzoYomiLen > 3 && FuzoBegins(t, {kNa, kKa, kDakuten, kRa}) &&
      RepHinIsYomiInclConstYomi(kListNounToMeisa4)) {
    // The し the stem ends with is the sahen verb's: it joins the
    // ancillary reading.
    --t->pucFuzoYomi;
    --t->nStemYomiLen;
    ++t->nFuzoYomiLen;
    return kUserSahenNoun;
  }
  if (Has(tp[15], 0x20) && FuzoBegins(t, {kSi, kNa, kKa, kDakuten, kRa})) {
    ++t->nStemYomiLen;
    const int listed = RepHinIsYomiInclConstYomi(kListNounToMeisa4);
    --t->nStemYomiLen;
    if (listed) {
      m_bHinChkHit = 1;
      return kUserSahenNoun;
    }
  }
  return 0;
}

int CBunmyaku::RepHinChkNounToItidan() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!RepHinIsYomiInclConstYomi(kListNounToItidan) || t->nFuzoYomiLen <= 2 ||
      !FuzoBegins(t, {kRa, kRe, kNa}))
    return 0;
  const BYTE* tp = Pos(t);
  if (Has(tp[15], 0x40)) {
    m_bHinChkHit = 1;
    return kUserIchidan;
  }
  return Has(tp[15], 0x80) && Has(tp[18], 0x80) ? kUserIchidan : 0;
}

// ---- The exchange ------------------------------------------------------------------------

int CBunmyaku::RepCommonReplaceHin() {
  BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t) || m_pAnalysis == nullptr || !BunDicSetCondition(t)) return 0;
  CAnalysis& a = *m_pAnalysis;
  for (;;) {
    const short r = BunDicGet();
    if (r == 2) break;
    const BYTE* hit = a.m_byWordInfo;
    const bool usable =
        r != 3 && BunDicChkDokuritu(t) && !Has(hit[3], 0x80 | 0x40) && !Has(hit[6], 0x80 | 0x40 | 0x10);
    if (usable && RepCommonChg(t, t->nParPos)) return 1;
    a.m_nLookMode = CAnalysis::kLookNext;
  }
  return 0;
}
