// CBunmyaku: the per-clause replacement step and the checks that every
// replacement kind shares: whether a clause may be replaced at all, how a
// row's reading and notation compare with it, whether two parts of speech
// fit, what the clauses around it are, and the search and exchange through
// which a replacement takes effect.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_data_ex.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;

// Flag bits of a word id that keep its clause as it is: a word the user
// fixed, learned or registered in a way no replacement may undo.
constexpr DWORD kRepFixedBits = 0xBFFE0000u;
constexpr BYTE kKakariRentai = 8;   // modifies the following word as an attributive
constexpr BYTE kKakariNumeral = 16;
constexpr BYTE kKakariNumPrefix = 5;
// This equals kKakariNumeral in value but belongs to another byte: Settogo is compared with it by
// >=, while Kakari is tested for equality.
constexpr BYTE kNumeralClass = 16;  // numeral-class byte of a counter-like word
// Either of the two bits, 0x200 or 0x10, marks a pass result as handled.
constexpr short kHandled = 0x210;

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }

bool Valid(const BUN_PAR_INFO* r) {
  // The word info is part of the test because Pos and the checks below dereference it without
  // looking again.
  return r != nullptr && (r->wChkDone & kParValid) != 0 && r->pWordInfo != nullptr;
}

const BYTE* Pos(const BUN_PAR_INFO* r) { return r->pWordInfo->HinsiInfo; }

bool NounLike(const BYTE* p) { return Has(p[13], 0xCC); }
bool Verb(const BYTE* p) { return Has(p[15], 0xFC) || Has(p[16], 0xF8); }
bool Predicate(const BYTE* p) {
  return Verb(p) || Has(p[15], 0x03) || Has(p[16], 0x03) || Has(p[14], 0x02);
}

// The first n bytes of the ancillary reading are `s`.
bool FuzoBegins(const BUN_PAR_INFO* r, const unsigned char* s, short n) {
  return r->pucFuzoYomi != nullptr && r->nFuzoYomiLen >= n && std::memcmp(r->pucFuzoYomi, s, n) == 0;
}

}  // namespace

// ---- The step ------------------------------------------------------------------

short CBunmyaku::ReplaceMain() {
  // Besides judging the clause, this check fills m_wzStemHyoki, so it comes before the passes.
  if (!RepCommonChk()) return kResNotApplicable;
  bool handled = (BunRunPass(kPassKeepStem, &CBunmyaku::RepKeepStemMain) & kHandled) != 0;
  // The kept stem is dropped whatever the pass returned, so it cannot carry over to a later
  // clause.
  if (m_pKugirimaeInfo != nullptr) m_pKugirimaeInfo->bKeepStem = 0;
  m_nPassKind = kPassRule;
  if (m_pRepData != nullptr && !BunPassOff(kPassRule))
    handled = (m_pRepData->RepDataReplaceMain() & kHandled) != 0 || handled;
  // The pass is called to the left of ||, so it runs even when an earlier one has handled the
  // clause. The rule pass above is written the same way.
  handled = (BunRunPass(kPassAux, &CBunmyaku::RepAuxVerbMain) & kHandled) != 0 || handled;
  const short formal = BunRunPass(kPassFormal, &CBunmyaku::RepFormalNounMain);
  // The adjuster is a last resort, reached only when no earlier pass has handled the clause.
  if ((formal & kHandled) != 0 || handled) return 1;
  if (BunPassOff(kPassAdjuster)) return 0;
  const short r = CContextualWordAdjuster::adjustWord(this);
  if ((r & kHandled) == 0) return 0;
  m_apParInfo[0]->nParKind = 2;
  return r;
}

// ---- Checks on the target ------------------------------------------------------------

int CBunmyaku::RepCommonChk() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  const CConvertEngine* ce = m_pEngine;
  if (!Valid(t) || ce == nullptr) return 0;
  if (t->nParYomiLen <= 0 || t->pucParYomi == nullptr) return 0;
  WCHAR first = 0;
  // At least one whole unit must be present before the first character is copied out.
  if (t->pucParHyoki == nullptr || t->nParHyokiLen < 2) return 0;
  std::memcpy(&first, t->pucParHyoki, sizeof first);
  if (first == 0) return 0;
  // The mask leaves out bit 0x40000000 and the low 17 bits, so those alone do not protect a word.
  if ((t->pWordInfo->TangoNo & kRepFixedBits) != 0) return 0;
  // The start of the reading is still joined to the clause committed
  // before it.
  if (m_nCurPar == 0 && ce->m_bFuzoFirstOut != 0 && ce->m_nFuzoPreLen > 0) return 0;
  if (ce->HenMode == 1) return 0;
  const BYTE* p = Pos(t);
  // A numeral followed by a counter-like word is left alone. The next clause's word info may be
  // read only after RepCommonChkNextValid has accepted it.
  if (Has(p[13], 0x20) && t->pWordInfo->Kakari == kKakariNumeral && RepCommonChkNextValid()) {
    const HTBL2* next = m_apParInfo[5]->pWordInfo;
    if (Has(HinsiView(next->HinsiInfo).NounClass(), 0x04) || next->Settogo >= kNumeralClass) return 0;
  }
  // The length is in bytes, so 6 bytes make 3 units. It is limited to kHyokiMax and the terminator
  // goes after the last copied unit.
  int units = t->nStemHyokiLen / 2;
  if (units > kHyokiMax) units = kHyokiMax;
  if (units < 0) units = 0;
  std::memcpy(m_wzStemHyoki, t->pucParHyoki, units * sizeof(WCHAR));
  m_wzStemHyoki[units] = 0;
  return 1;
}

// Compares the running row's reading with the start of the clause, then lets the bits of byCYT say
// how much of the clause it must cover: 0x01 the whole clause, 0x02 exactly the stem, 0x04 any
// leading part. The comparison result goes to stop, which is 0 both for equal readings and when
// the inputs are refused early.
int CBunmyaku::RepCommonChkYomi(short* stop) {
  const REP_PACK* row = m_pCurRepPack;
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (stop != nullptr) *stop = 0;
  if (row == nullptr || row->ucCYm == nullptr || t == nullptr || t->pucParYomi == nullptr)
    return 0;
  const short n = row->nCYmL;
  // Past the clause the comparison reads on into the reading after it,
  // which the engine's buffer holds; a shorter clause then cannot match.
  const int c = mstrncmp(row->ucCYm, t->pucParYomi, n);
  if (stop != nullptr) *stop = static_cast<short>(c);
  const BYTE f = row->byCYT;
  if (f & 0x01) {
    if (c != 0) return 0;
    if (n == t->nParYomiLen) return 1;
    // One closing mark may follow the row's reading: a row of 4 bytes fits a clause of 5 if the
    // fifth is a full stop with bit 0x40 set, or a comma with bit 0x80 set.
    if (n + 1 == t->nParYomiLen) {
      const BYTE tail = t->pucParYomi[n];
      if ((f & 0x40) && (tail == kMaru || tail == '.')) return 1;
      if ((f & 0x80) && (tail == kTen || tail == ',')) return 1;
    }
  }
  if (c != 0) return 0;
  if ((f & 0x02) && t->nStemYomiLen == n) return 1;
  // A row of 3 bytes fits a clause of 5 here, wherever the stem ends.
  if ((f & 0x04) && t->nParYomiLen >= n) return 1;
  return 0;
}

// Lengths are in bytes. Empty notations never count as the same, even when both are empty.
int CBunmyaku::RepCommonChkHyokiSame(const WCHAR* a, short aLen, const WCHAR* b, short bLen) {
  if (a == nullptr || b == nullptr || aLen <= 0 || aLen != bLen) return 0;
  return std::memcmp(a, b, (aLen / 2) * sizeof(WCHAR)) == 0 ? 1 : 0;
}

// Two records fit when they share a bit in bytes 13 to 16, subject to two narrower rules for verbs
// and common nouns.
int CBunmyaku::RepCommonChkHinsi(const BYTE* a, const BYTE* b) {
  if (a == nullptr || b == nullptr) return 0;
  if (!Has(a[13], b[13]) && !Has(a[14], b[14]) && !Has(a[15], b[15]) && !Has(a[16], b[16]))
    return 0;
  // Bit 0x80 of byte 15 on either side demands a shared bit in byte 17 or 18 too, even if the
  // records already agree in another class.
  if ((Has(a[15], 0x80) || Has(b[15], 0x80)) && !Has(a[17], b[17]) && !Has(a[18], b[18]))
    return 0;
  if ((a[13] & b[13]) == 0x80 && !Has(a[14], b[14]) && !Has(a[15], b[15]) && !Has(a[16], b[16])) {
    // Common nouns: a proper noun fits only a proper noun of a shared kind.
    if (a[12] == 0 && b[12] == 0) return 1;
    // With kinds 0x03 and 0x02 the nouns fit. With 0x02 and 0 they do not, since one of them is
    // not proper.
    return Has(a[12], b[12]) ? 1 : 0;
  }
  return 1;
}

int CBunmyaku::RepCommonChkHinsi(BYTE number, const BYTE* pos) {
  BYTE rec[20] = {};
  CAnalysis::CatChkUsrHin(rec, number);
  // Either of the two noun bits is widened to both, so a row that names one kind also accepts a
  // clause that has only the other.
  if (Has(rec[13], 0xC0)) rec[13] |= 0xC0;
  return RepCommonChkHinsi(pos, rec);
}

// ---- The clauses around the target ---------------------------------------------------

int CBunmyaku::RepCommonChkNextValid() {
  if (m_pnParNum == nullptr) return 0;
  // Clauses run from m_nTopPar for *m_pnParNum entries: with top 0 and count 4, clause 3 has no
  // next one.
  return m_nCurPar + 1 < m_nTopPar + *m_pnParNum && Valid(m_apParInfo[5]) ? 1 : 0;
}

// For clause 0 the slot before it counts only if its nParKind is 3 and bit 0x04000000 of its word
// id is clear.
int CBunmyaku::RepCommonChkPreKakuteiNaka() {
  const BUN_PAR_INFO* p = m_apParInfo[1];
  return m_nCurPar == 0 && Valid(p) && p->nParKind == 3 &&
                 (p->pWordInfo->TangoNo & 0x04000000u) == 0
             ? 1
             : 0;
}

// The checks on the previous clause go through here before they read its word info.
int CBunmyaku::RepCommonChkPreValid() {
  if (m_nCurPar > 0 && Valid(m_apParInfo[1])) return 1;
  return RepCommonChkPreKakuteiNaka();
}

// The next two checks build on this one and differ in what they accept: Predicate takes everything
// Verb does and some further classes.
int CBunmyaku::RepCommonChkPreRentai() {
  return RepCommonChkPreValid() && m_apParInfo[1]->pWordInfo->Kakari == kKakariRentai ? 1 : 0;
}

int CBunmyaku::RepCommonChkPreYogenRentai() {
  return RepCommonChkPreRentai() && Predicate(Pos(m_apParInfo[1])) ? 1 : 0;
}

int CBunmyaku::RepCommonChkPreDosiRentai() {
  return RepCommonChkPreRentai() && Verb(Pos(m_apParInfo[1])) ? 1 : 0;
}

int CBunmyaku::RepCommonChkPreMeisiJosiNasi() {
  if (!RepCommonChkPreValid()) return 0;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  return NounLike(Pos(p)) && p->nFuzoYomiLen == 0 ? 1 : 0;
}

int CBunmyaku::RepCommonChkPreShoKakkoO() {
  if (!RepCommonChkPreValid()) return 0;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  return p->nFuzoYomiLen == 0 && p->nParYomiLen == 1 && p->pucParYomi != nullptr &&
                 p->pucParYomi[0] == '('
             ? 1
             : 0;
}

int CBunmyaku::RepCommonChkPreRenyokei() {
  if (!RepCommonChkPreValid()) return 0;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  const BYTE* v = Pos(p);
  // These bits rule the clause out before either of the two ways to qualify is tried.
  if (Has(v[3], 0x03)) return 0;
  if (Has(v[15], 0x40) && p->nFuzoYomiLen == 0) return 1;
  const bool conj = Has(v[15], 0x80) || Has(v[13], 0x40) || Has(v[15], 0x20);
  // The second way needs EnchoLen to cover the whole ancillary: 1 of 1 passes, 1 of 2 does not.
  return conj && Has(v[19], 0x40) && !Has(v[19], 0x02) &&
                 p->pWordInfo->EnchoLen == p->nFuzoYomiLen
             ? 1
             : 0;
}

namespace {

// 0 when the earlier clause P and the later N form one compound word.
int Connection(const BUN_PAR_INFO* p, const BUN_PAR_INFO* n) {
  const BYTE* a = Pos(p);
  const BYTE* b = Pos(n);
  // Each pair holds in one direction only, with the earlier clause on the left.
  if (Has(a[13], 0x02) && Has(b[13], 0xC0)) return 0;
  if (Has(a[13], 0xC0) && Has(b[13], 0x08)) return 0;
  if ((Has(a[13], 0x01) || p->pWordInfo->Kakari == kKakariNumPrefix) && Has(b[13], 0x20)) return 0;
  if (Has(a[13], 0x20) && Has(b[13], 0x04)) return 0;
  if (Has(a[13], 0x20) && n->pWordInfo->Settogo >= kNumeralClass) return 0;
  return 1;
}

}  // namespace

// Returns 0 only for a proven compound. A missing neighbour, or an ancillary that separates the
// two words, gives 1.
int CBunmyaku::RepCommonChkConnectionWithPre() {
  if (!RepCommonChkPreValid() || !Valid(m_apParInfo[0])) return 1;
  const BUN_PAR_INFO* p = m_apParInfo[1];
  if (p->nFuzoYomiLen > 0) return 1;
  return Connection(p, m_apParInfo[0]);
}

int CBunmyaku::RepCommonChkConnectionWithNext() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t) || t->nFuzoYomiLen > 0 || !RepCommonChkNextValid()) return 1;
  return Connection(t, m_apParInfo[5]);
}

// Accepts a particle of k bytes followed directly by a form of する. For をする, k is 1 and the form
// has 2 bytes, so the ancillary needs at least 3; whatever follows them is ignored.
int CBunmyaku::RepCommonChkWosuru() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t) || t->pucFuzoYomi == nullptr) return 0;
  static const unsigned char kSae[] = {kSa, kE};
  static const unsigned char kMade[] = {kMa, kTe, kDakuten};
  short k = 0;
  const BYTE b = t->nFuzoYomiLen > 0 ? t->pucFuzoYomi[0] : 0;
  if (b == kWo || b == kHa || b == kMo)
    k = 1;
  else if (FuzoBegins(t, kSae, 2))
    k = 2;
  else if (FuzoBegins(t, kMade, 3))
    k = 3;
  if (k == 0) return 0;
  // The first byte of each row is the length of its form, since shorter rows are padded with
  // zeros. A voiced sound takes two bytes, so せず has 3.
  static const unsigned char kForms[][5] = {
      {1, kSi}, {2, kSu, kRu}, {3, kSe, kSu, kDakuten}, {4, kSu, kRe, kHa, kDakuten}};
  for (const auto& form : kForms) {
    const short n = form[0];
    if (t->nFuzoYomiLen >= k + n && std::memcmp(t->pucFuzoYomi + k, form + 1, n) == 0) return 1;
  }
  return 0;
}

int CBunmyaku::RepCommonChkHasuru() {
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t)) return 0;
  static const unsigned char kHasi[] = {kHa, kSi};
  static const unsigned char kHasuru[] = {kHa, kSu, kRu};
  static const unsigned char kHasezu[] = {kHa, kSe, kSu, kDakuten};
  return FuzoBegins(t, kHasi, 2) || FuzoBegins(t, kHasuru, 3) || FuzoBegins(t, kHasezu, 4) ? 1 : 0;
}

int CBunmyaku::RepNmlChkTypeKinou() {
  if (RepCommonChkPreMeisiJosiNasi() || RepCommonChkPreRentai()) return 1;
  const BUN_PAR_INFO* t = m_apParInfo[0];
  if (!Valid(t) || t->pucFuzoYomi == nullptr) return 0;
  const short n = t->nFuzoYomiLen;
  const unsigned char* f = t->pucFuzoYomi;
  // に and を must be the entire ancillary, while が, とし and とす on the next test need only begin it.
  if (n == 1 && (f[0] == kNi || f[0] == kWo)) return 1;
  if (n >= 2 && ((f[0] == kKa && f[1] == kDakuten) || (f[0] == kTo && (f[1] == kSi || f[1] == kSu))))
    return 1;
  if (RepCommonChkPreValid()) {
    const BUN_PAR_INFO* p = m_apParInfo[1];
    // The last three bytes are compared, so any ancillary of the previous clause that ends in という
    // qualifies.
    const short m = p->nFuzoYomiLen;
    if (m >= 3 && p->pucFuzoYomi != nullptr && p->pucFuzoYomi[m - 3] == kTo &&
        p->pucFuzoYomi[m - 2] == kI && p->pucFuzoYomi[m - 1] == kU)
      return 1;
  }
  return 0;
}

int CBunmyaku::RepNmlChkTuseday() {
  // Looks two clauses back for a numeral, or for a clause without ancillary whose notation ends in
  // 日.
  const BUN_PAR_INFO* p = m_apParInfo[2];
  if (!Valid(p)) return 0;
  if (Has(Pos(p)[13], 0x20) && p->pWordInfo->Kakari == kKakariNumeral) return 1;
  if (p->nFuzoYomiLen == 0 && p->pucParHyoki != nullptr && p->nParHyokiLen >= 2) {
    WCHAR last = 0;
    // The last unit starts two bytes before the end: in a notation of 6 bytes, at offset 4.
    std::memcpy(&last, p->pucParHyoki + p->nParHyokiLen - 2, sizeof last);
    return last == u'日' ? 1 : 0;
  }
  return 0;
}

// ---- Search and exchange -----------------------------------------------------------------

int CBunmyaku::RepCommonReplace(BUN_PAR_INFO* par, short pos) {
  // The order is fixed: the condition is set, the search fills the analysis record, the hit is
  // checked, and RepCommonChg then works from that record.
  if (!BunDicSetCondition(nullptr)) return 0;
  if (BunDicGet() != 1) return 0;
  if (!BunDicChkDokuritu(par != nullptr ? par : m_apParInfo[0])) return 0;
  return RepCommonChg(par, pos);
}

int CBunmyaku::RepCommonChg(BUN_PAR_INFO* par, short pos) {
  if (par == nullptr) {
    par = m_apParInfo[0];
    if (par == nullptr) return 0;
    // Without a given clause the target is exchanged, and the caller's pos is replaced by the
    // target's own.
    pos = par->nParPos;
  }
  if (m_pAnalysis == nullptr || par->pWordInfo == nullptr || par->pucParYomi == nullptr) return 0;
  CAnalysis& a = *m_pAnalysis;
  BYTE* hit = a.m_byWordInfo;
  const BYTE* cond = a.m_byKkrHin;
  // The hit keeps only the parts of speech that were asked for. This edits the shared analysis
  // record itself, not a copy.
  for (int b = 13; b <= 16; ++b) hit[b] &= cond[b];
  if (Has(hit[15], 0x80)) {
    hit[17] &= cond[17];
    hit[18] &= cond[18];
  }
  if (m_nPassKind == kPassKeepStem && Has(hit[13], 0x40) && Has(hit[15], 0x20)) {
    // A sahen noun stays a noun unless a form of する follows it.
    const int n = mstrlen(a.m_szLookYomi);
    // One byte decides: anything from kSa to kSo right after the looked-up reading passes for a
    // form of する. If the reading fills the clause, there is no such byte.
    const bool suru = n < par->nParYomiLen && par->pucParYomi[n] >= kSa && par->pucParYomi[n] <= kSo;
    if (!suru) hit[15] = 0;
  }
  JIKOHO_TBL cand;
  BunDicPushJikoho(&cand);
  unsigned char* fuzo = nullptr;
  short fuzoLen = 0;
  // The pass kind decides where the new ancillary comes from: the clause itself, the kept stem's
  // record, or whatever the running row leaves of the clause.
  if (m_nPassKind == kPassHinsi || m_nPassKind == kPassDriver) {
    fuzo = par->pucFuzoYomi;
    fuzoLen = par->nFuzoYomiLen;
  } else if (m_nPassKind == kPassKeepStem) {
    KUGIRIMAE_INFO* kept = m_pKugirimaeInfo;
    // Both parts lie one after the other in aucYomi, so their sum must not pass its end.
    if (kept == nullptr || kept->nPreStemLen < 0 || kept->nPreFuzoLen < 0 ||
        kept->nPreStemLen + kept->nPreFuzoLen > static_cast<int>(sizeof kept->aucYomi))
      return 0;
    fuzo = kept->aucYomi + kept->nPreStemLen;
    fuzoLen = kept->nPreFuzoLen;
  } else {
    if (m_pCurRepPack == nullptr) return 0;
    // A row that covers 5 bytes of a clause of 7 leaves an ancillary of 2 bytes starting at offset
    // 5.
    const short covered = m_pCurRepPack->nSYmL;
    if (covered < 0 || covered > par->nParYomiLen) return 0;
    fuzo = par->pucParYomi + covered;
    fuzoLen = static_cast<short>(par->nParYomiLen - covered);
  }
  if (!BunDicChgKoho(&cand, pos, par->pWordInfo, fuzo, fuzoLen, par)) return 0;
  // Kakari described the replaced word. Left at 8, it would make the following clause see an
  // attributive before it.
  par->pWordInfo->Kakari = 0;
  par->pWordInfo->Route = 0;
  return 1;
}

// Looks up one word by reading, notation and part of speech without exchanging anything. The word
// id goes to out only on success, and m_nPassKind remains kPassDivide afterwards.
int CBunmyaku::RepCommonDicGet(const unsigned char* reading, const WCHAR* notation, BYTE number,
                               DWORD* out) {
  if (reading == nullptr || notation == nullptr || out == nullptr || m_pAnalysis == nullptr ||
      m_pEngine == nullptr)
    return 0;
  REP_PACK row{};
  row.ucCYm = reading;
  row.wcSHy = notation;
  // Notation lengths in a row are in bytes, so 3 units give 6; the reading length below needs no
  // doubling.
  row.nSHyL = static_cast<short>(2 * mstrlen_w(notation));
  row.nSYmL = static_cast<short>(mstrlen(reading));
  row.bySHn = number;
  // The row lives on this call's stack: the running row is put back after
  // the search, so that nothing keeps pointing at it.
  const REP_PACK* const running = m_pCurRepPack;
  m_pCurRepPack = &row;
  m_nPassKind = kPassDivide;
  int found = 0;
  if (BunDicSetCondition(nullptr) && BunDicGet() == 1) {
    *out = m_pAnalysis->m_dwWordInfo;
    found = 1;
  }
  m_pCurRepPack = running;
  return found;
}

const WCHAR* CBunmyaku::RepCommonStrStr_w(const WCHAR* text, const WCHAR* pattern) {
  if (text == nullptr || pattern == nullptr) return nullptr;
  const int n = mstrlen_w(text);
  const int m = mstrlen_w(pattern);
  // A pattern longer than the text never enters the loop and gives null, while an empty one
  // matches at the start.
  for (int i = 0; i + m <= n; ++i) {
    if (std::memcmp(text + i, pattern, m * sizeof(WCHAR)) == 0) return text + i;
  }
  return nullptr;
}
