// CAnalysis: the output of a settled clause into the engine's clause-output
// area, from which the conversion loop builds the composition's clause.
// A clause whose answer carries a numeral prefix (午後, 第, ...) and a
// counter-word prefix is written in steps: the prefix as a clause of its
// own, then the counter word, then the rest; m_nSettogoOut counts the steps
// written for the current answer.
//
// Also the kana notation of a stretch of reading (Yomi2Hyoki), which every
// part of the engine uses for notations made from the reading.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_tng.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"

namespace {

// The notations of the numeral prefixes, by the low nibble of the answer's
// prefix code less 1.
constexpr WCHAR kHyoToTb[9][3] = {
    u"午後", u"午前", u"昭和", u"大正", u"第", u"平成", u"満", u"明治", u"約",
};

constexpr BYTE kPrefixKakari = 5;  // dependency code of a numeral prefix
constexpr BYTE kPrefixRoute = 64;  // its class
constexpr DWORD kPrefixTango = 0x10000000;
constexpr BYTE kCounterKakari = 16;  // dependency code of a counter word
constexpr BYTE kCounterRoute = 128;
constexpr BYTE kCounterClass = 32;           // its part-of-speech byte 13
constexpr DWORD kTangoOutMask = 0xBFFFFFFF;  // bit 30 is the analyser's own

// The lengths of an output record made from an answer row: its longest
// word end and its word end, each without the prefixes.
void SetJiritsu(HTBL2& out, const CKohoCommon& row, short maxJiritsu) {
  const int pre = row.bySuusiLen + row.bySettouLen;
  out.MaxJiritsuLen = static_cast<BYTE>(maxJiritsu > pre ? maxJiritsu - pre : 0);
  out.JiritsuLen = static_cast<BYTE>(row.byStemEnd > pre ? row.byStemEnd - pre : 0);
}

}  // namespace

// The answer that a co-occurrence choice holds: its row with the record's
// part-of-speech bytes and a dependency code made for them. False when the
// result holds no row.
static bool CatAnswer(CAnalysis& a, const CAT_KH* cat, KHSUB& out) {
  if (cat == nullptr || cat->pTng == nullptr || cat->pTng->pKhsub == nullptr) return false;
  out = *cat->pTng->pKhsub;
  std::memcpy(out.abyHinsi, cat->pTng->abyHin, sizeof out.abyHinsi);
  out.byKakari = a.SepGetAnsKakari(&out);
  return true;
}

short CAnalysis::SepOutMain(short set, short i) {
  if (m_pEngine == nullptr) return 0;
  CConvertEngine& ce = *m_pEngine;
  CAT_KH* cat = GetCat(set, i);
  short kind = 0;
  if (cat != nullptr && cat->nKind != 0 && cat->pTng != nullptr) {
    const BYTE code = static_cast<BYTE>(cat->nKind & 0xFF);
    if (GetCatCancel(cat->pTng->tango.wzHyoki, cat->pTng->wzHyoki2, code))
      kind = cat->nKind == 1 ? 3 : 4;
    else
      kind = code;
  }
  // A clause inside the committed reading put in front keeps its analysis.
  if (GetYomiPos(set, i) < ce.m_nFuzoPreLen) kind = 0;
  KHSUB held{};
  const CKohoCommon* ans = nullptr;
  if ((kind == 1 || kind == 2) && CatAnswer(*this, cat, held))
    ans = &held;
  else if (kind == 1 || kind == 2)
    kind = 0;
  if (ans == nullptr) ans = GetAns(set, i);
  if (ans == nullptr) return 0;
  ce.OutWordInfo.clear();
  const BYTE code = ans->bySettouCode;
  if ((m_nSettogoOut == 0 && code != 0) || (m_nSettogoOut == 1 && (code & 0x0F) && (code & 0xF0))) {
    const short result = SepOutSettogo(set, i, kind);
    ++m_nSettogoOut;
    return static_cast<short>(result | 0x10);
  }
  const short result = SepOutNotSettogo(set, i, kind);
  m_nSettogoOut = 0;
  return result;
}

short CAnalysis::SepOutSettogo(short set, short i, short kind) {
  CConvertEngine& ce = *m_pEngine;
  KHSUB held{};
  const CKohoCommon* ans =
      (kind == 1 || kind == 2) && CatAnswer(*this, GetCat(set, i), held) ? &held : GetAns(set, i);
  if (ans == nullptr) return 0;
  ce.OutCatKind = 0;
  ce.OutAgnWordInfo.FuzoYomiLen = 255;
  if (ce.wwht_WideLast != nullptr) {
    for (int k = 0; k < CE_WIDE_ENTRIES; ++k) ce.wwht_WideLast[k].clear();
  }
  HTBL2& out = ce.OutWordInfo;
  WCHAR notation[kHyokiUnits] = {};
  int units = 0;
  int length = 0;
  const short start = GetYomiPos(set, i);
  if (m_nSettogoOut == 0 && (ans->bySettouCode & 0x0F) != 0) {
    const WCHAR* prefix = kHyoToTb[(ans->bySettouCode & 0x0F) - 1];
    units = quibtext::UnitLength(prefix, 2);
    std::memcpy(notation, prefix, units * sizeof(WCHAR));
    out.Kakari = kPrefixKakari;
    out.Route = kPrefixRoute;
    out.TangoNo = kPrefixTango;
    length = ans->bySettouLen;
  } else {
    // The counter word: looked up as route 0's first slot placed at the
    // answer's position.
    KHTBL row{};
    static_cast<CKohoCommon&>(row) = *ans;
    const SHORT keepSlot = m_nRouteSlot[0];
    const SHORT keepStart = m_nKnblst[0];
    m_nRouteSlot[0] = 0;
    SetKnblst(0, start);
    const bool found = ParaJosusi(&row) != 0;
    m_nRouteSlot[0] = keepSlot;
    m_nKnblst[0] = keepStart;
    length = ans->bySuusiLen;
    out.Kakari = kCounterKakari;
    HinsiView(out.HinsiInfo).NounClass() = kCounterClass;
    out.Route = kCounterRoute;
    if (found) {
      out.TangoNo = m_dwWordInfo & kTangoOutMask;
      units = quibtext::UnitLength(m_wzHyoki, m_nHyokiLen < kHyokiMax ? m_nHyokiLen : kHyokiMax);
      std::memcpy(notation, m_wzHyoki, units * sizeof(WCHAR));
    } else if (m_pYomi != nullptr && length > 0) {
      // No word for it: its kana, so that the reading is not lost.
      units = Yomi2Hyoki(m_pYomi + start, static_cast<unsigned short>(length), notation, kHyokiMax,
                         0, 1, nullptr);
    }
  }
  ce.OutHyokiLen = static_cast<short>(units * 2);
  out.WordHyoLen = static_cast<BYTE>(ce.OutHyokiLen);
  std::memcpy(ce.OutHyoki, notation, units * sizeof(WCHAR));
  ce.OutHyoki[units] = 0;
  ce.OutMaxJiritsuLen = ce.OutJiritsuLen = static_cast<short>(length);
  const short end = static_cast<short>(start + length);
  SetYomiPos(set, i, end);
  return static_cast<short>((end >= m_nYomiLen ? 0x20 : 0) | (ce.OutHyokiLen > 0 ? 0x02 : 0));
}

short CAnalysis::SepOutNotSettogo(short set, short i, short kind) {
  CConvertEngine& ce = *m_pEngine;
  ce.OutCatKind = static_cast<BYTE>(kind);
  SepOutKoho(set, i, kind == 1 || kind == 2);
  if (kind >= 1 && kind <= 4) SepOutKyokiLearnA(GetCat(set, i));
  SepOutFuzoA(set, i);
  SetYomiPos(set, i, GetYomiPos(static_cast<short>(set + 1), i));
  return static_cast<short>((ce.OutHyokiLen > 0 ? 0x02 : 0) |
                            (GetYomiPos(set, i) >= m_nYomiLen ? 0x20 : 0));
}

void CAnalysis::SepOutKoho(short set, short i, int fromCat) {
  CConvertEngine& ce = *m_pEngine;
  HTBL2& out = ce.OutWordInfo;
  KHSUB held{};
  const CKohoCommon* ans = nullptr;
  const TANGO_INF* word = nullptr;
  CAT_KH* cat = GetCat(set, i);
  if (fromCat && CatAnswer(*this, cat, held)) {
    ans = &held;
    word = &cat->pTng->tango;
    if (ce.OutCatKind != 0) {
      if (cat->pTng->byTngFlags & 0x01) ce.OutCatKind |= 0x10;
      if (cat->pTng->byTngFlags & 0x02) ce.OutCatKind |= 0x20;
      if (cat->pTng->byTngFlags & kCatTngClassEvidence) ce.OutCatKind |= kCatStateClassEvidence;
    }
  } else {
    ans = GetAns(set, i);
    word = GetTango(set, i);
  }
  if (ans == nullptr || word == nullptr) {
    ce.OutHyokiLen = 0;
    ce.OutHyoki[0] = 0;
    return;
  }
  const BYTE kakari = set == ANS_ROW && !fromCat ? 0 : static_cast<const KHSUB*>(ans)->byKakari;

  out.BunRep.Clear();
  out.TangoNo = word->dwInfo & kTangoOutMask;
  int units = quibtext::UnitLength(word->wzHyoki, kHyokiMax);
  std::memcpy(ce.OutHyoki, word->wzHyoki, units * sizeof(WCHAR));
  ce.OutHyokiLen = static_cast<short>(units * 2);
  out.WordHyoLen = static_cast<BYTE>(ce.OutHyokiLen);
  out.Kakari = kakari;
  out.TangoAttr = word->byHyokiKind;
  out.TangoFlag = static_cast<BYTE>(word->nImiCount);
  std::memcpy(out.TangoExt, word->abyImi, sizeof out.TangoExt);
  out.BunData = word->data;
  std::memcpy(out.HinsiInfo, ans->abyHinsi, sizeof out.HinsiInfo);
  out.Settogo = ans->bySettouCode;
  out.AnsAttr = ans->byRestricter;
  out.Route = ans->byKind;
  out.EnchoLen =
      static_cast<BYTE>(ans->byGobiEnd > ans->byStemEnd ? ans->byGobiEnd - ans->byStemEnd : 0);

  if (m_nNowMaxJiritsu > m_nNowMaxJiritsu2) m_nNowMaxJiritsu2 = m_nNowMaxJiritsu;
  SetJiritsu(out, *ans, m_nNowMaxJiritsu);
  ce.OutMaxJiritsuLen = out.MaxJiritsuLen;
  ce.OutJiritsuLen = out.JiritsuLen;

  const int pre = ans->bySuusiLen + ans->bySettouLen;
  const unsigned char* y = GetYomiFrom(set, i);
  if (pre == 0 && y != nullptr && SepOutDeriveAddress(y, ans->byStemEnd) != 0) {
    ce.OutHyokiLen = out.WordHyoLen;
    units = ce.OutHyokiLen / 2;
  }

  SepOutKohoAgn(&ce.OutAgnWordInfo, -1, i, 0);
  if (ce.wwht_WideLast != nullptr) {
    for (int k = 0; k < CE_WIDE_ENTRIES; ++k) ce.wwht_WideLast[k].clear();
    for (short k = 0; k < kKohoCurCount; ++k) SepOutKohoAgn(&ce.wwht_WideLast[k], set, i, k);
  }

  // The tail's kana after the word, within the notation's 100 units.
  out.FuzoYomiLen =
      static_cast<BYTE>(ans->realln > ans->byStemEnd ? ans->realln - ans->byStemEnd : 0);
  if (out.FuzoYomiLen != 0 && y != nullptr && units < kHyokiMax) {
    const int from = ans->byStemEnd - pre;
    const short added = Yomi2Hyoki(y + (from > 0 ? from : 0), out.FuzoYomiLen, ce.OutHyoki + units,
                                   static_cast<unsigned short>(kHyokiMax - units), 0, 1, nullptr);
    if (added > 0) units += added < kHyokiMax - units ? added : kHyokiMax - units;
    ce.OutHyokiLen = static_cast<short>(units * 2);
  }
  ce.OutHyoki[units] = 0;

  if (!fromCat && out.WordHyoLen == 0) {
    // A word without notation: the whole clause counts as its notation.
    out.WordHyoLen = static_cast<BYTE>(ce.OutHyokiLen);
    out.FuzoYomiLen = 0;
    out.TangoFlag = 0;
    out.BunData.clear();
  }
}

void CAnalysis::SepOutKohoAgn(HTBL2* record, short set, short i, short k) {
  const CKohoCommon* row = nullptr;
  if (set == -1) {
    if (m_AgnAns.byState == 0) {
      record->FuzoYomiLen = 255;
      return;
    }
    row = &m_AgnAns;
  } else {
    row = GetKohoEx(set, i, k);
    if (row == nullptr) return;
  }
  KHSUB copy{};
  static_cast<CKohoCommon&>(copy) = *row;
  record->TangoNo = 0;
  record->WordHyoLen = 0;
  record->FuzoYomiLen =
      static_cast<BYTE>(row->realln > row->byStemEnd ? row->realln - row->byStemEnd : 0);
  std::memcpy(record->HinsiInfo, row->abyHinsi, sizeof record->HinsiInfo);
  record->EnchoLen =
      static_cast<BYTE>(row->byGobiEnd > row->byStemEnd ? row->byGobiEnd - row->byStemEnd : 0);
  record->Route = SepGetAnsRoute(&copy);
  record->Kakari = SepGetAnsKakari(&copy);
  record->AnsAttr = row->byRestricter;
  SetJiritsu(*record, *row, m_nNowMaxJiritsu);
  record->TangoFlag = 0;
  record->BunData.clear();
  record->BunRep.Clear();
}

void CAnalysis::SepOutKyokiLearnA(const CAT_KH* cat) {
  if (m_pEngine == nullptr || cat == nullptr) return;
  CConvertEngine& ce = *m_pEngine;
  ce.OutKyokiFlag = static_cast<BYTE>((cat->nCode1 != 0 ? 1 : 0) | (cat->nCode2 != 0 ? 2 : 0) |
                                      (cat->nCode3 != 0 ? 4 : 0) | (cat->nCode4 != 0 ? 8 : 0));
  const WCHAR* first = cat->pTng != nullptr ? cat->pTng->tango.wzHyoki : u"";
  const WCHAR* second = cat->pTng != nullptr ? cat->pTng->wzHyoki2 : u"";
  const int n1 = quibtext::UnitLength(first, kHyokiMax), n2 = quibtext::UnitLength(second, kHyokiMax);
  std::memcpy(ce.OutKyokiHyoki1, first, n1 * sizeof(WCHAR));
  ce.OutKyokiHyoki1[n1] = 0;
  std::memcpy(ce.OutKyokiHyoki2, second, n2 * sizeof(WCHAR));
  ce.OutKyokiHyoki2[n2] = 0;
  ce.OutKyokiLen1 = static_cast<BYTE>(n1 * 2);
  ce.OutKyokiLen2 = static_cast<BYTE>(n2 * 2);
}

// At most `max` units and a terminator are written, whatever the reading's
// length: the callers append to fixed notation buffers.
short CAnalysis::Yomi2Hyoki(const unsigned char* yomi, unsigned short len, WCHAR* out,
                            unsigned short max, short unifyKind, short hiragana,
                            const unsigned char* attr) {
  if (m_pEngine == nullptr || yomi == nullptr || len == 0 || max == 0) {
    if (out != nullptr && max > 0) out[0] = 0;
    return 0;
  }
  const CConvertEngine& ce = *m_pEngine;
  const int n = len < max ? len : max;
  int count = 0;
  if (attr == nullptr) {
    count = ce.hkcvt_w(hiragana == 1 ? 1 : 0, yomi, n, out);
  } else {
    bool alphabet = true;
    for (int k = 0; k < n && alphabet; ++k) alphabet = (attr[k] & 0x20) != 0;
    if (alphabet) {
      // Letters typed in alphabet mode: half width when the learned width of
      // the alphabet group is half.
      const bool half = ce.ZnhnHykMode != 0 && (ce.ZnhnHykType & 0x400) && (ce.ZnhnLrnData & 0x100);
      count = half ? ce.HanCvts_w(yomi, n, out) : ce.hkcvt_w(0, yomi, n, out);
    } else if (hiragana == 0) {
      count = ce.hkcvt_w(0, yomi, n, out);
    } else {
      count = ce.InhyMake_w(1, n, yomi, attr, nullptr, nullptr, nullptr, out);
    }
  }
  if (ce.ZnhnHykMode == 0) return static_cast<short>(count);
  short unified = static_cast<short>(count);
  if (ce.UCSZenOrHanUnityString(out, static_cast<short>(count), out, &unified,
                                static_cast<short>(max), unifyKind) < 0)
    return unified;
  if (unified <= static_cast<short>(max)) out[unified] = 0;
  return unified;
}
