// The resolver's tests of a ring clause as the antecedent of a
// demonstrative, and what a test that holds does: the governing clause
// takes the antecedent's word (complete match) or a co-occurrence word
// sharing its meaning (broader or narrower term), or the demonstrative is
// read as the antecedent for the re-analyser's matchers (substitution).
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_loc.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/cat_tng.h"
#include "ce/naka/khsub.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/siji.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

// Codes of nouns that name no thing a demonstrative can stand for (kinds,
// amounts, places in general...): a substitute is never built from them.
const WORD kIgnoredCodes[] = {0xA089, 0xA0BA, 0xA0BB, 0xA0BC, 0xA0BD, 0xA183, 0xA18F, 0xA0B4, 0xA0B5,
                              0xA0C8, 0xA0C9, 0xA0CA, 0xA0CB, 0xA0CC, 0xA0CD, 0xA0CE, 0xA0CF, 0xA0D1,
                              0xA0DB, 0xA174, 0xA185, 0xA18E, 0x1101, 0xA188, 0xA189, 0xA18A, 0xA0B1,
                              0xA0DF, 0xA18D, 0xA18B, 0xA18C, 0xA08A, 0xA088};
// These four codes make CheckCity compare notations, since sharing such a code says only that both
// words are of the same kind.
constexpr WORD kCityFirst = 0xA0C8, kCityLast = 0xA0CB;
constexpr int kDicHitsMax = 256;     // hits of one reading a test looks at
constexpr short kSubYomiRoom = 60;
constexpr short kSubHyokiRoom = 202;

// Codes are stored high byte first: the bytes A0 88 read as 0xA088.
WORD CodeAt(const BYTE* p) { return static_cast<WORD>(p[0] << 8 | p[1]); }

// The count is in bytes and is capped at the array. An odd last byte is ignored: a length of 5
// gives the codes at 0 and 2.
bool HasCode(const IMI_INF& imi, WORD code) {
  const DWORD n = std::min<DWORD>(imi.dwLen, sizeof imi.abyImi);
  for (DWORD k = 0; k + 1 < n; k += 2) {
    if (CodeAt(imi.abyImi + k) == code) return true;
  }
  return false;
}

// Two empty strings are equal whatever their pointers; a null pointer with a length is unequal to
// everything.
bool SameBytes(const unsigned char* a, int na, const unsigned char* b, int nb) {
  return na == nb && (na == 0 || (a != nullptr && b != nullptr && std::memcmp(a, b, na) == 0));
}

}  // namespace

// A selector with exactly one of the four low bits asks for that bit in pos[13], and 0 accepts
// nothing. Any other value, combinations included, takes the wide test: 4 needs bit 4, but 0x84
// passes any word with a nonzero pos[13].
bool CSiji::PassesCategory(const BYTE* pos, int v) {
  switch (v) {
    case 8:
    case 4:
    case 2:
    case 1:
      return (pos[13] & v) != 0;
    case 0:
      return false;
    default:
      return pos[13] != 0 || (pos[15] & 0x20) != 0;
  }
}

// ---- Dictionary access -------------------------------------------------------------------

void CSiji::InitYomiOfDic(const CPUChar& reading) {
  CAnalysis* a = m_pAnalysis;
  // The zero count makes the next GetHyokiFromDic start a new lookup. Starting another reading
  // discards the progress of the current one, as both use the same lookup fields of the analyser.
  m_sDicCount = 0;
  if (a == nullptr) return;
  a->m_nLookMode = 7;
  // A reading the lookup cannot hold whole is not looked up cut short.
  const int n = reading.nLen > 0 && reading.nLen < kLookYomiRoom ? reading.nLen : 0;
  // A reading that is too long leaves an empty lookup string, which GetHyokiFromDic answers with
  // -1 at once.
  if (n > 0) std::memcpy(a->m_szLookYomi, reading.pData, n);
  a->m_szLookYomi[n] = 0;
  // Every part of speech.
  std::memset(a->m_byKkrHin, 0, sizeof a->m_byKkrHin);
  std::memset(a->m_byKkrHin + 12, 0xFF, 5);
}

short CSiji::GetHyokiFromDic(CPUChar& notation, BYTE (&pos)[HINSI_TBL_SIZE], IMI_INF& imi) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_szLookYomi[0] == 0) return -1;
  // Mode 7 asks for the first hit and 8 for the following ones, chosen by the number of calls
  // since InitYomiOfDic.
  a->m_nLookMode = m_sDicCount == 0 ? 7 : 8;
  const int r = a->DicGet();
  ++m_sDicCount;
  if (r != 1) return -1;
  const int units = std::clamp<int>(a->m_nHyokiLen, 0, kHyokiMax);
  // The view points at the analyser's own buffer and not at a copy, so the caller must finish with
  // it before the next lookup.
  notation.Set(reinterpret_cast<unsigned char*>(a->m_wzHyoki), static_cast<short>(2 * units));
  a->WordInfo20(pos);
  imi = IMI_INF{};
  imi.dwLen = static_cast<DWORD>(std::clamp<LONG>(a->m_nImiCount, 0, sizeof imi.abyImi));
  std::memcpy(imi.abyImi, a->m_abyImi, imi.dwLen);
  return static_cast<short>(r);
}

// Copies the hit that the analyser currently holds, so it has to run right after a successful
// GetHyokiFromDic and before any further lookup. Lengths are clamped to the target arrays.
void CSiji::GetTangoInfoFromDic(TANGO_INF& word) {
  const CAnalysis* a = m_pAnalysis;
  word.clear();
  if (a == nullptr) return;
  word.dwInfo = a->m_dwWordInfo;
  word.byHyokiKind = a->m_byHyokiKind;
  const int units = std::clamp<int>(a->m_nHyokiLen, 0, kHyokiMax);
  std::memcpy(word.wzHyoki, a->m_wzHyoki, units * sizeof(WCHAR));
  word.wzHyoki[units] = 0;
  word.nImiCount = std::clamp<LONG>(a->m_nImiCount, 0, kImiMax);
  std::memcpy(word.abyImi, a->m_abyImi, word.nImiCount);
  word.data = a->m_WordData;
}

void CSiji::GetTangoInfoFromKyo(TANGO_INF& word, const BYTE* data, const KYO_TBL& entry) {
  word.clear();
  word.dwInfo = entry.dwWordInfo;
  if (data == nullptr) return;
  // Every read stays inside the co-occurrence data block.
  int units = std::clamp<int>(entry.nHyokiLen, 0, kHyokiMax);
  // A notation that would pass the end of the block is dropped whole rather than cut, since a
  // shortened notation would be a different word. The codes below are treated likewise.
  if (entry.wHyokiStart + 2 * units > kCatBufLSize) units = 0;
  for (int u = 0; u < units; ++u) {
    std::memcpy(&word.wzHyoki[u], data + entry.wHyokiStart + 2 * u, sizeof(WCHAR));
  }
  word.wzHyoki[units] = 0;
  int codes = std::min<int>(entry.byImiLen, kImiMax);
  // The codes begin one byte after wImiStart, hence the + 1 in both the bound and the copy.
  if (entry.wImiStart + 1 + codes > kCatBufLSize) codes = 0;
  word.nImiCount = codes;
  if (codes > 0) std::memcpy(word.abyImi, data + entry.wImiStart + 1, codes);
  if (entry.byDataLen > 0 && entry.wDataStart + entry.byDataLen <= kCatBufLSize)
    word.data.SetData(entry.byDataLen, data + entry.wDataStart);
}

// ---- Tests -------------------------------------------------------------------------------

int CSiji::CatKanzenIcchi(const CRingShort& p, const CPUChar& ukeStem, const BYTE (&pos)[HINSI_TBL_SIZE]) {
  CBunsetuData& a = m_Ring.m_aBunsetu[p.m_s];
  m_pSenkousi = &a;
  int v = pos[13];
  // The added 0x80 sends PassesCategory to its wide test, so any noun-like antecedent passes. With
  // m_sSkip1 set, the candidate's own selector is used as it is.
  if (m_sSkip1 == 0) v |= 0x80;
  if (!PassesCategory(a.aucHinsi, v)) return 0;
  if (!SameBytes(a.pucYomi, a.byJiYomiLen, ukeStem.pData, ukeStem.nLen)) return 0;
  // For a numeral the equal reading is enough: no dictionary word is looked up and the governing
  // clause keeps its word.
  if ((v & 0x20) && (HinsiView(a.aucHinsi).NounClass() & hinbit::kNumeral)) return 1;
  InitYomiOfDic(ukeStem);
  CPUChar notation;
  BYTE hin[HINSI_TBL_SIZE];
  IMI_INF imi;
  for (int hits = 0; hits < kDicHitsMax && GetHyokiFromDic(notation, hin, imi) != -1; ++hits) {
    // The lookup returns all homophones of the stem; only the one written like the antecedent, and
    // of a fitting part of speech, is taken.
    if (!SameBytes(notation.pData, notation.nLen, a.pucHyoki, a.byJiHyokiLen) || !PassesCategory(hin, v))
      continue;
    TANGO_INF word;
    GetTangoInfoFromDic(word);
    // The mode is nonzero only around this call, because InsertSharpInHyoki marks notations by it.
    // The 1 returned afterwards says that a matching word was found, whatever CatGenteiSiji
    // answered.
    m_sMode = kModeComplete;
    CatGenteiSiji(word, hin);
    m_sMode = 0;
    return 1;
  }
  return 0;
}

int CSiji::CatJouigoKaigo(const CRingShort& p, const CPUChar&, const BYTE (&pos)[HINSI_TBL_SIZE]) {
  CAnalysis* an = m_pAnalysis;
  CBunsetuData& a = m_Ring.m_aBunsetu[p.m_s];
  m_pSenkousi = &a;
  if (an == nullptr || an->m_pCatWork == nullptr || !a.IsTaigen() || a.Imi.dwLen == 0) return 0;
  const BYTE* data = an->m_pCatBufL;
  const DWORD anteCodes = std::min<DWORD>(a.Imi.dwLen, sizeof a.Imi.abyImi);
  // Goes through the co-occurrence rows kept for the governing clause and takes the first word
  // that shares a meaning code with the antecedent. Rows in a state other than 1 are passed over,
  // and kKyoRowEnd ends the list early.
  for (short e = kGoverningRows; e < kGoverningRows + kKyoWorkRows && an->m_pKyoBuf[e].byRowState != kKyoRowEnd;
       ++e) {
    const KYO_TBL& row = an->m_pKyoBuf[e];
    if (row.byRowState != 1) continue;
    CAT_LOC loc{};
    an->CatGetLoc(&loc, e);
    if (loc.wCodeList == 0) continue;
    short at = static_cast<short>(loc.wCodeList);
    const short m = CAnalysis::CatMatGetKyokiKosu(data, &at);
    // CatMatGetKyokiKosu gives the number of codes and moves at to the first one. Each code takes
    // two bytes, so the whole list must fit in the block before it is read.
    if (m <= 0 || at < 0 || at + 2 * m > kCatBufLSize) continue;
    for (DWORD k = 0; k + 1 < anteCodes; k += 2) {
      const WORD c = CodeAt(a.Imi.abyImi + k);
      for (short j = 0; j < m; ++j) {
        const WORD v = CodeAt(data + at + 2 * j);
        // Only codes 0x1000-0x1FFF and 0xA000-0xAFFF count as shared meaning; two words that agree
        // in a code outside these ranges are not related by it.
        const bool thesaurus = (v >= 0x1000 && v <= 0x1FFF) || (v >= 0xA000 && v <= 0xAFFF);
        if (!thesaurus || v != c || !PassesCategory(row.abyHin, pos[13])) continue;
        TANGO_INF word;
        GetTangoInfoFromKyo(word, data, row);
        CPUChar stem, w;
        stem.Set(a.pucHyoki, a.byJiHyokiLen);
        w.SetFromPwz(word.wzHyoki);
        // A refusal skips this pair of codes only; the same row can still match through another
        // one.
        if (!CheckCity(stem, w, c)) continue;
        BYTE hin[HINSI_TBL_SIZE] = {};
        std::memcpy(hin, row.abyHin, std::min<size_t>(sizeof hin, sizeof row.abyHin));
        m_sMode = kModeBroader;
        CatGenteiSiji(word, hin);
        m_sMode = 0;
        return 1;
      }
    }
  }
  return 0;
}

// For city codes the antecedent must end with the word: 横浜市 accepts 市 but not 町. Codes outside the
// range pass without a comparison.
int CSiji::CheckCity(const CPUChar& anteStem, const CPUChar& word, WORD code) {
  if (code < kCityFirst || code > kCityLast) return 1;
  return word.nLen <= anteStem.nLen && word.IsSetubiOf(anteStem) ? 1 : 0;
}

// One unsuitable code is enough to refuse: any code with high byte 0x10, or one from the list. A
// word without codes is accepted.
int CSiji::IsImiMeisiKeitai(const IMI_INF& imi) {
  const DWORD n = std::min<DWORD>(imi.dwLen, sizeof imi.abyImi);
  for (DWORD k = 0; k + 1 < n; k += 2) {
    const WORD c = CodeAt(imi.abyImi + k);
    if ((c >> 8) == 0x10) return 0;
    if (std::find(std::begin(kIgnoredCodes), std::end(kIgnoredCodes), c) != std::end(kIgnoredCodes)) return 0;
  }
  return 1;
}

int CSiji::CatGenteiSiji(const TANGO_INF& word, const BYTE (&pos)[HINSI_TBL_SIZE]) {
  CAnalysis* a = m_pAnalysis;
  CAgnCat* g = m_pAgnCat;
  // m_pSenkousi must already be set by the calling test, since its notation is used below.
  if (a == nullptr || g == nullptr || m_pSenkousi == nullptr || !g->AgnKkrMatInit(m_sSijiPos, m_sUkePos))
    return 0;
  // Candidate 0 and all other candidates have separate answer slots; the choice has to agree with
  // the 1 or 2 passed to AgnChgUke at the end.
  KHSUB* answer = &g->m_aKouseiAns[m_sKohoNo == 0 ? 0 : 1];
  std::memset(static_cast<void*>(answer), 0, sizeof *answer);
  a->m_pCatMng2->pAns = answer;
  a->m_pCatMng2->pKoho = answer;
  // This slot belongs to the row that Main fetched for the current demonstrative; without it there
  // is nowhere to put the word, and the clause stays unchanged.
  CCatTng* slot = a->m_pCatKh2 != nullptr ? a->m_pCatKh2->pTng : nullptr;
  if (slot == nullptr) return 0;
  slot->tango = word;
  std::memset(slot->abyHin, 0, sizeof slot->abyHin);
  std::memcpy(slot->abyHin, pos, std::min<size_t>(sizeof slot->abyHin, sizeof pos));
  // The antecedent's stem becomes the partner notation. Its length is in bytes, so 4 bytes are 2
  // units.
  const int partner = std::min<int>(m_pSenkousi->byJiHyokiLen / 2, kHyokiMax);
  if (m_pSenkousi->pucHyoki != nullptr) std::memcpy(slot->wzHyoki2, m_pSenkousi->pucHyoki, partner * sizeof(WCHAR));
  slot->wzHyoki2[partner] = 0;
  const CPUChar reading = GetKanaString(m_sUkePos);
  const CPUChar attributes = GetKanaAttribute(m_sUkePos);
  const HTBL2* w = GetWordInfo(m_sUkePos, m_sKohoNo);
  const int fuzo = w == nullptr || w->FuzoYomiLen == 0xFF ? 0 : std::min<int>(w->FuzoYomiLen, reading.nLen);
  answer->realln = static_cast<BYTE>(reading.nLen);
  // The stem ends where the ancillary begins: a reading of 6 bytes with 2 ancillary bytes gives 4.
  // The new word thus replaces the stem and the clause's own particle remains.
  answer->byStemEnd = static_cast<BYTE>(reading.nLen - fuzo);
  return g->AgnChgUke(m_sSijiPos, m_sUkePos, reading.pData, attributes.pData, answer, slot,
                      m_sKohoNo != 0 ? 2 : 1) != 0
             ? 1
             : 0;
}

int CSiji::CatDaikouSiji(const CRingShort& p) {
  CAnalysis* an = m_pAnalysis;
  CAgnCat* g = m_pAgnCat;
  CBunsetuData& a = m_Ring.m_aBunsetu[p.m_s];
  m_pSenkousi = &a;
  const SHORT t = m_sSijiType;
  if (an == nullptr || g == nullptr || !a.IsTaigen()) return 0;
  // A nominal demonstrative is not replaced by another one, which would itself still need an
  // antecedent.
  if (t & kTypeNoNominal) {
    CPUChar stem;
    stem.Set(a.pucHyoki, a.byJiHyokiLen);
    if (IsMeisiSijisi(stem)) return 0;
  }
  // その skips this list of codes, but its kTypeNoPlaceCodes flag still makes it refuse the two
  // codes tested below.
  if (!(t & kTypeNo) && !IsImiMeisiKeitai(a.Imi)) return 0;
  if ((t & kTypeNoNominal) && (HinsiView(a.aucHinsi).VerbClass() & hinbit::kSahenVerb) &&
      a.byKakariKind == 0)
    return 0;
  if ((t & kTypeNoPlaceCodes) && (HasCode(a.Imi, 0xA088) || HasCode(a.Imi, 0xA18F))) return 0;
  // Surnames, given names and other person names are refused for every type of demonstrative.
  if (HinsiView(a.aucHinsi).ProperKind() &
      (hinbit::kSurname | hinbit::kGivenName | hinbit::kPersonOther))
    return 0;
  // The substitute must be complete before the mode is set, because from then on the clause views
  // answer with it; the merge itself still has to read the demonstrative's real clause.
  if (!MergeSenkousiSijisi()) return 0;
  m_sMode = kModeSubstitute;
  g->m_sKakariMode = 1;
  an->m_nCatKh1Mode = 1;
  an->m_nCatKh2Mode = 2;
  // Only a matcher's answer of 1 counts as success. The starting 2 remains, and gives 0, when the
  // relation is none of the three or the clauses do not attach.
  short r = 2;
  if (m_sRelation == kRelationKakari) {
    if (g->AgnKkrGetKakari() == 1) r = g->AgnKkrMatBunsetu();
  } else if (m_sRelation == kRelationCaseX || m_sRelation == kRelationCaseY) {
    if (g->AgnKakuGetKakari() == 1) r = g->AgnKakuMatBunsetu();
  }
  m_sMode = 0;
  return r == 1 ? 1 : 0;
}

int CSiji::MergeSenkousiSijisi() {
  const CBunsetuData* a = m_pSenkousi;
  const HTBL2* w = GetWordInfo(m_sSijiPos, 0);
  if (a == nullptr || w == nullptr) return 0;
  const CPUChar reading = GetKanaString(m_sSijiPos);
  const CPUChar attributes = GetKanaAttribute(m_sSijiPos);
  const int fuzo = w->FuzoYomiLen == 0xFF ? 0 : std::min<int>(w->FuzoYomiLen, reading.nLen);
  CPUChar f, g;
  // The ancillary is the tail of the demonstrative's reading; the stem in front of it is what the
  // antecedent replaces.
  f.Set(reading.pData != nullptr ? reading.pData + reading.nLen - fuzo : nullptr, static_cast<short>(fuzo));
  const int gl = std::min<int>(fuzo, attributes.nLen);
  g.Set(attributes.pData != nullptr ? attributes.pData + attributes.nLen - gl : nullptr, static_cast<short>(gl));
  static unsigned char no[] = {yomi::kNo};
  // その has no particle in its reading, so ﾉ is supplied: with the antecedent 東京 the substitute
  // reads as 東京 with ﾉ.
  if (m_sSijiType & kTypeNo) f.Set(no, 1);
  // A lone ﾉ is dropped after a word that also forms a する verb, so the substitute is then the bare
  // stem.
  if (f.nLen == 1 && f.pData[0] == yomi::kNo &&
      ((HinsiView(a->aucHinsi).NounClass() & hinbit::kSahenNoun) ||
       (HinsiView(a->aucHinsi).VerbClass() & hinbit::kSahenVerb)))
    f.nLen = 0;
  CPUChar stemYomi, stemAttr, stemHyoki;
  stemYomi.Set(a->pucYomi, a->byJiYomiLen);
  stemAttr.Set(a->pucAttr, a->byJiYomiLen);
  stemHyoki.Set(a->pucHyoki, a->byJiHyokiLen);
  // Append writes behind the bytes already in a view, so leftovers of the previous substitute have
  // to be cut off first.
  m_SubYomi.Set(m_aucSubYomi, 0);
  m_SubAttr.Set(m_aucSubAttr, 0);
  m_SubHyoki.Set(m_aucSubHyoki, 0);
  // The attribute bytes stay exactly as long as the reading: the
  // demonstrative's own are cut, or padded with 0, where its ancillary
  // reading was replaced.
  unsigned char ancAttr[kSubYomiRoom] = {};
  // Checked before the copy, which is bounded by f.nLen and writes into an array of the same size.
  if (f.nLen > kSubYomiRoom) return 0;
  if (g.nLen > 0) std::memcpy(ancAttr, g.pData, std::min<int>(g.nLen, f.nLen));
  CPUChar gv;
  gv.Set(ancAttr, f.nLen);
  // The first append that does not fit stops the chain. All three lengths then go back to 0, so
  // that no half-built substitute is left behind.
  if (!m_SubYomi.Append(stemYomi, kSubYomiRoom) || !m_SubYomi.Append(f, kSubYomiRoom) ||
      !m_SubAttr.Append(stemAttr, kSubYomiRoom) || !m_SubAttr.Append(gv, kSubYomiRoom) ||
      !m_SubHyoki.Append(stemHyoki, kSubHyokiRoom) ||
      !m_SubHyoki.AppendConverted(f, m_pEngine, kSubHyokiRoom)) {
    m_SubYomi.nLen = m_SubAttr.nLen = m_SubHyoki.nLen = 0;
    return 0;
  }
  // Starts from the demonstrative's word information and overwrites what describes the word
  // itself; fields not set below keep the demonstrative's values. FuzoYomiLen must follow f, or
  // stem and ancillary would be split at the wrong byte.
  m_SubWordInfo = *w;
  m_SubWordInfo.WordHyoLen = a->byJiHyokiLen;
  m_SubWordInfo.FuzoYomiLen = static_cast<BYTE>(f.nLen);
  m_SubWordInfo.TangoNo = a->dwWordId;
  std::memcpy(m_SubWordInfo.HinsiInfo, a->aucHinsi, sizeof m_SubWordInfo.HinsiInfo);
  m_SubWordInfo.TangoFlag = static_cast<BYTE>(std::min<DWORD>(a->Imi.dwLen, sizeof m_SubWordInfo.TangoExt));
  std::memcpy(m_SubWordInfo.TangoExt, a->Imi.abyImi, m_SubWordInfo.TangoFlag);
  m_SubWordInfo.BunData = a->data;
  // The view writes through to HinsiInfo. A する verb is turned into its noun here, because the
  // substitute stands where the demonstrative stood.
  const CHinsiView sub(m_SubWordInfo.HinsiInfo);
  if (sub.VerbClass() & hinbit::kSahenVerb) {
    sub.VerbClass() &= static_cast<BYTE>(~hinbit::kSahenVerb);
    sub.NounClass() |= hinbit::kSahenNoun;
  }
  return 1;
}

// ---- The re-analyser's questions -------------------------------------------------------

int CSiji::InsertSharpInHyoki(WCHAR* notation) {
  // Outside a resolution the notation is left unmarked, and that counts as success.
  if (m_sMode == 0) return 1;
  if (notation == nullptr) return 0;
  int n = 0;
  while (n < kHyokiUnits && notation[n] != 0) ++n;
  // The mark and the terminator need two more units: 98 characters just fit in 100, while 99 are
  // refused and the notation is emptied.
  if (n + 2 > 100) {
    notation[0] = 0;
    return 0;
  }
  std::memmove(notation + 1, notation, (n + 1) * sizeof(WCHAR));
  notation[0] = 0xFF03;  // ＃
  return 1;
}

// Refuses only a word whose pos[13] is 0, and only during a substitution for a type with
// kTypeNoPlaceCodes. Nominal demonstratives (0x28) lack that flag, so they are not restricted
// here.
int CSiji::CheckRentaiKeitai(const BYTE* pos) {
  return (m_sMode & kModeSubstitute) && (m_sSijiType & kTypeNoPlaceCodes) && pos != nullptr && pos[13] == 0 ? 0
                                                                                                         : 1;
}
