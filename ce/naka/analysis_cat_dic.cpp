// CAnalysis: the co-occurrence dictionary lookup. For the candidate under
// examination on one side of a pair, every word its reading span can be
// becomes one row of the side's co-occurrence table, whose offsets point
// at the word's co-occurrence parts, semantic codes, word data and
// notation in a data area; words that the dictionary links to them follow
// as extension rows. The selection pass builds in the work store and
// hands the table to the buffers; the re-analysis passes build straight
// into fixed regions of the shared stores.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_data.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kCatDicRequestMax = 1000;  // requests of one delivery
constexpr int kRegion = 4096;            // a side's region of the data area
constexpr int kCaseRegion = 2048;        // sides 1 and 2 of the case pass
constexpr short kModeKugiri = 12;        // segmentation information
constexpr short kModeCatExt = 13;        // co-occurrence extension information

// Lookup phases of CatDicGet.
enum : short { kAutoFirst = 0, kAutoNext = 1, kDicFirst = 2, kDicNext = 3 };

bool PassUncached(short pass) { return pass == 6 || pass == 7 || pass == 8; }

short Advance(short phase) {
  if (phase == kAutoFirst) return kAutoNext;
  if (phase == kDicFirst) return kDicNext;
  return phase;
}

// The part-of-speech vector of the candidate record the lookup works for.
// The record may sit at any byte of the segmentation's buffer, so it is
// read through its bytes, never as the record.
const BYTE* KohoHinsi(const KHSUB* koho) {
  return reinterpret_cast<const BYTE*>(koho) + offsetof(CKohoCommon, abyHinsi);
}

}  // namespace

short CAnalysis::CatDicIsNormalCat() {
  const CCatMng* mng = m_nCatSide != 0 ? m_pCatMng2 : m_pCatMng1;
  return mng == nullptr || mng->IsNormalCat() ? 1 : 0;
}

short CAnalysis::CatDicSetYomi(const unsigned char** spanStart) {
  const bool normal = CatDicIsNormalCat() != 0;
  const unsigned char* yomi = normal ? m_pYomi : m_pCatYomi;
  const unsigned char* atr = normal ? m_pYomiAtr : m_pCatYomiAtr;
  if (yomi == nullptr || m_nLookStart < 0 || m_nLookEnd < m_nLookStart) return 0;
  if (m_nLookEnd - m_nLookStart + 1 > kLookYomiRoom - 1) return 0;
  if (normal && m_nLookEnd >= m_nYomiLen) return 0;
  if (spanStart != nullptr) *spanStart = yomi + m_nLookStart;
  int n = 0;
  for (int i = m_nLookStart; i <= m_nLookEnd; ++i) {
    // The end of an alphabet-mode run is never inside a span.
    if (atr != nullptr && (atr[i] & 0x10)) {
      m_szLookYomi[n] = 0;
      return 0;
    }
    m_szLookYomi[n++] = yomi[i];
  }
  m_szLookYomi[n] = 0;
  return 1;
}

short CAnalysis::CatDicKoho() {
  const unsigned char* start = nullptr;
  if (!CatDicSetYomi(&start) || m_pCatKoho == nullptr) return 0;
  if (SetDicHin(0, reinterpret_cast<KHTBL*>(m_pCatKoho), 0, start) != 1)
    return 0;
  const CHinsiView filter(m_byKkrHin);
  if (filter.NounClass() > 63) filter.NounClass() |= hinbit::kNoun | hinbit::kSahenNoun;
  // A span that starts inside the committed clause put in front of the
  // reading is looked up with its notation checked.
  const short kind =
      CatDicIsNormalCat() && m_pEngine != nullptr && m_nLookStart < m_pEngine->m_nFuzoPreLen ? 2 : 1;
  return CatDicKyoki(kind);
}

short CAnalysis::CatDicTango() {
  if (!CatDicSetYomi(nullptr) || m_pCatKoho == nullptr) return 0;
  std::memcpy(m_byKkrHin, KohoHinsi(m_pCatKoho), kHinVecLen);
  return CatDicKyoki(3);
}

short CAnalysis::CatDicKyoki(short kind) {
  if (m_pCatWork == nullptr || m_pCatKoho == nullptr) return 0;
  const short side = m_nCatSide;
  const bool casePass = m_nCatPass == 7;
  // The third side exists only in the case pass.
  if (side < 0 || side > 2 || (side == 2 && !casePass)) return 0;
  const short sub = casePass ? static_cast<short>(side + 1) : 0;
  const bool cached = !PassUncached(m_nCatPass);
  const CHinsiConstView kohoPos(KohoHinsi(m_pCatKoho));

  if (cached && CatBufCheckReadDic(side, m_szLookYomi, m_byKkrHin, kind, sub, m_dwCatTango) == 0) {
    // A buffered table takes the candidate's connection state after its
    // last ancillary word.
    const short first = CatBufSideRow(side);
    if (first < 0) return 0;
    for (int r = first; r < first + kKyoWorkRows && r < kKyoBufRows; ++r) {
      KYO_TBL& row = m_pKyoBuf[r];
      if (row.byRowState == kKyoRowEnd) break;
      const CHinsiView pos(row.abyHin);
      if (!(pos.NounClass() & hinbit::kNoun) || pos.ProperKind() <= 1) {
        pos.Row1() = kohoPos.Row1();
        pos.Row2() = kohoPos.Row2();
      }
      pos.Form() = kohoPos.Form();
    }
    return m_pKyoBuf[first].byRowState != kKyoRowEnd ? 1 : 0;
  }

  // Where the table is built.
  KYO_TBL* rows = m_pKyoWork;
  BYTE* area = m_pCatBufS;
  DWORD start = 0, limit = kCatBufSSize;
  if (!cached) {
    rows = m_pKyoBuf + side * kKyoWorkRows;
    area = m_pCatBufL;
    start = static_cast<DWORD>(side) * kRegion;
    limit = start + kRegion;
    if (casePass && side > 0) {
      start = kRegion + static_cast<DWORD>(side - 1) * kCaseRegion;
      limit = start + kCaseRegion;
    }
  }
  // The first two bytes of a region carry no data: no block starts at 0.
  DWORD offset = start + 2;
  const bool noParts = casePass && side > 0;

  const BYTE saveMask = m_byKinshiMask, saveHin = m_byKinshiHin;
  const SHORT saveFlag = m_nKinshiFlag;
  const BYTE prefix =
      reinterpret_cast<const BYTE*>(m_pCatKoho)[offsetof(CKohoCommon, bySettouCode)];
  m_byKinshiHin = (prefix & 0xF0) ? 4 : 12;
  m_nKinshiFlag = 0;

  BYTE imiBuf[kCatImiRoom] = {};
  BUN_DATA data(kCatWordDataCap);
  tagIMIGET imi{};
  imi.pImi = imiBuf;
  tagCATGET cat{};
  auto pointCat = [&]() {
    cat.pData = area + offset;
    cat.dwSize = noParts ? 0 : limit - offset;
    cat.dwSysLen = 0;
    cat.dwUserLen = 0;
  };

  // Dictionary rows.
  short count = 0;
  short phase = 1;
  while (count < kKyoTblRowsMax) {
    KYO_TBL& row = rows[count];
    row = KYO_TBL{};
    row.byExt = kKyoDicRow;
    row.nLinkRow = -1;
    pointCat();
    if (CatDicGet(&imi, &cat, kind, phase, &data) != 1) break;
    phase = 2;
    const BYTE first = kind == 1 && count == 0 ? 1 : 0;
    if (CatDicSetKyoTbl(&imi, &cat, area, &offset, limit, &row, 0, first) != 1) break;
    CatDicGetHin(row.abyHin);
    row.byHyokiKind = m_byHyokiKind;
    ++count;
    if (kind == 3) break;
  }

  // Extension rows: words that the dictionary links to a row's word stand
  // for it with their own co-occurrence data. The lookup's span, filter and
  // word come back afterwards, so the table stays filed under them.
  unsigned char savedYomi[kLookYomiRoom];
  std::memcpy(savedYomi, m_szLookYomi, sizeof savedYomi);
  savedYomi[kLookYomiRoom - 1] = 0;
  BYTE savedFilter[kKkrHinLen];
  std::memcpy(savedFilter, m_byKkrHin, sizeof savedFilter);
  const DWORD savedWord = m_dwCatTango;
  for (short j = 0; j < count; ++j) {
    const KYO_TBL& src = rows[j];
    const unsigned char* srcYomi = savedYomi;
    int srcLen = static_cast<int>(std::strlen(reinterpret_cast<const char*>(savedYomi)));
    if (src.nLinkRow == -1) {
      m_nHyokiLen = src.nHyokiLen;
      m_dwWordInfo = src.dwWordInfo;
      std::memcpy(m_byKkrHin, src.abyHin, kKkrHinLen);
    } else {
      srcYomi = area + src.wYomiStart;
      srcLen = src.wYomiLen;
      m_nHyokiLen = src.nExtHyokiLen;
      m_dwWordInfo = src.dwExtWordInfo;
      std::memcpy(m_byKkrHin, src.abyExtHin, kKkrHinLen);
    }
    std::memcpy(m_szLookYomi, srcYomi, srcLen);
    m_szLookYomi[srcLen] = 0;

    short mode;
    if (HinsiView(m_byKkrHin).Origin() & hinbit::kHasCatExt)
      mode = kModeCatExt;
    else if (HinsiView(m_byKkrHin).Origin() & hinbit::kHasSegmentation)
      mode = kModeKugiri;
    else
      continue;
    if (count > kKyoTblRowsMax - 1) break;
    m_nLookMode = mode;
    if (DicGet() != 1) continue;

    // The information record has 19 bytes; the filter's last byte is
    // cleared.
    std::memcpy(m_byKkrHin, m_byWordInfo, kWordInfoLen);
    m_byKkrHin[kKkrHinLen - 1] = 0;
    m_dwCatTango = m_dwWordInfo;
    KYO_TBL& ext = rows[count];
    ext = KYO_TBL{};
    BYTE role = mode == kModeCatExt ? m_byCatExtInfo : m_byKugiriInfo;
    if (src.byExt != kKyoDicRow) role |= src.byExt;
    ext.byExt = role;
    ext.nLinkRow = j;
    m_szLookYomi[kLookYomiRoom - 1] = 0;
    ext.wYomiLen = static_cast<WORD>(std::strlen(reinterpret_cast<const char*>(m_szLookYomi)));
    ext.wYomiStart = static_cast<WORD>(offset);
    if (!(offset + ext.wYomiLen < limit)) continue;
    std::memcpy(area + offset, m_szLookYomi, ext.wYomiLen);
    offset += ext.wYomiLen;
    pointCat();
    // The correction pass has no use for extension words.
    if (m_nCatPass == 8) continue;
    if (CatDicGet(&imi, &cat, 3, 1, &data) != 1) continue;
    // An extension word of the same reading stands right after its source
    // and brings no user part.
    const short how =
        ext.wYomiLen == srcLen && std::memcmp(area + ext.wYomiStart, srcYomi, srcLen) == 0 ? 2 : 1;
    if (CatDicSetKyoTbl(&imi, &cat, area, &offset, limit, &ext, how, src.byFirst) != 1) continue;
    std::memcpy(ext.abyExtHin, m_byKkrHin, kKkrHinLen);
    ext.byHyokiKind = src.byHyokiKind;
    ext.nHyokiLen = src.nHyokiLen;
    ext.dwWordInfo = src.dwWordInfo;
    ext.wDataStart = src.wDataStart;
    ext.wHyokiStart = src.wHyokiStart;
    ext.byDataLen = src.byDataLen;
    std::memcpy(ext.abyHin, src.abyHin, kKkrHinLen);
    if (how == 2) {
      const KYO_TBL moved = ext;
      std::memmove(rows + j + 2, rows + j + 1, (count - j - 1) * sizeof(KYO_TBL));
      rows[j + 1] = moved;
      for (short r = 0; r <= count; ++r) {
        if (r == j + 1) continue;
        SHORT& link = rows[r].nLinkRow;
        if (link >= j + 1 && link <= count - 1)
          ++link;
        else if (link == count)
          link = static_cast<SHORT>(j + 1);
      }
    }
    ++count;
  }
  std::memcpy(m_szLookYomi, savedYomi, sizeof savedYomi);
  std::memcpy(m_byKkrHin, savedFilter, sizeof savedFilter);
  m_dwCatTango = savedWord;
  rows[count] = KYO_TBL{};
  rows[count].byRowState = kKyoRowEnd;

  short answer = count > 0 ? 1 : 0;
  if (cached) {
    CatBufFix(side);
    CatBufSetKyoBufFromWork(side, static_cast<short>(count + 1), static_cast<short>(offset));
    CatBufRemovable(side);
    // A table the buffers could not keep is no table for the side.
    if (CatBufSideRow(side) < 0) answer = 0;
  }
  m_byKinshiMask = saveMask;
  m_byKinshiHin = saveHin;
  m_nKinshiFlag = saveFlag;
  return answer;
}

short CAnalysis::CatDicGet(tagIMIGET* imi, tagCATGET* cat, short kind, short phase,
                           BUN_DATA* data) {
  if (imi == nullptr || cat == nullptr || data == nullptr) return 0;
  BYTE filter[kKkrHinLen] = {};
  std::memcpy(filter, m_byKkrHin, kHinVecLen);
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pYomi = m_szLookYomi;
  get.pHinsi = filter;
  get.pwzHyoki = m_wzHyoki;
  get.pWordInfo = info;
  // The engine answers into the room given; the room stays as given.
  const DWORD catSize = cat->dwSize;
  auto prepare = [&]() {
    imi->dwImiSize = kCatImiCap;
    imi->pImi2 = data->pData;
    imi->dwImi2Size = data->pData != nullptr ? static_cast<DWORD>(data->BufSize) : 0;
    cat->dwSize = catSize;
  };

  if (kind == 3) {
    get.dwInfo = m_dwCatTango;
    prepare();
    const int ok = GetCatHyokiNo(&get, imi, cat);
    cat->dwSize = catSize;
    if (!ok || get.nResult != DICGET_FOUND) return 0;
    CatDicGetBase(&get);
    return 1;
  }
  if (phase == 1)
    m_nCatLookPhase = kAutoFirst;
  else if (phase != 2)
    return 0;

  short answer = 0;
  for (int n = 0; n < kCatDicRequestMax; ++n) {
    prepare();
    const short now = m_nCatLookPhase;
    if (now == kAutoFirst || now == kAutoNext) {
      // Words of the automatic registration store have no co-occurrence
      // data.
      cat->dwSysLen = 0;
      cat->dwUserLen = 0;
      const int ok = now == kAutoFirst ? GetAutoFirst(&get, imi) : GetAutoNext(&get, imi);
      if (!ok || get.nResult != DICGET_FOUND) {
        m_nCatLookPhase = kDicFirst;
        continue;
      }
    } else if (now == kDicFirst || now == kDicNext) {
      const int ok = now == kDicFirst ? GetCatFirst(&get, imi, cat) : GetCatNext(&get, imi, cat);
      if (!ok || get.nResult != DICGET_FOUND) break;
    } else {
      break;
    }
    cat->dwSize = catSize;
    CatDicGetBase(&get);
    if (HinMatch() == 1 && CatDicHyokiMatch(kind, &get) == 1) {
      answer = 1;
      break;
    }
    m_nCatLookPhase = Advance(m_nCatLookPhase);
  }
  // The next call with phase 2 goes on after the word delivered.
  m_nCatLookPhase = Advance(m_nCatLookPhase);
  cat->dwSize = catSize;
  return answer;
}

void CAnalysis::CatDicGetBase(const tagDICGET* get) {
  if (get == nullptr) return;
  m_dwWordInfo = get->dwInfo;
  const DWORD n = std::min<DWORD>(get->nHyokiLen, kHyokiMax);
  m_nHyokiLen = static_cast<SHORT>(n);
  if (get->pwzHyoki != nullptr && get->pwzHyoki != m_wzHyoki)
    std::memcpy(m_wzHyoki, get->pwzHyoki, n * sizeof(WCHAR));
  m_wzHyoki[n] = 0;
  if (get->pWordInfo != nullptr) std::memcpy(m_byWordInfo, get->pWordInfo, kWordInfoLen);
  m_byHyokiKind = static_cast<BYTE>(get->dwHinsiNo);
}

short CAnalysis::CatDicHyokiMatch(short kind, const tagDICGET* get) {
  if (get == nullptr) return 0;
  if (kind == 2) return HyokiMatch(get) ? 1 : 0;
  return IsHyokiRefused(get) ? 0 : 1;
}

short CAnalysis::CatDicGetImi(tagIMIGET* imi) {
  if (imi == nullptr || imi->pImi == nullptr) return 0;
  int n = static_cast<int>(std::min<DWORD>(imi->dwImiSize, kCatImiCap));
  BYTE* block = imi->pImi;
  BYTE flags = 0;
  if (m_byWordInfo[13] & 0x80) {
    flags = m_byWordInfo[12];
    if (m_byWordInfo[17] & 0x01) flags = static_cast<BYTE>(m_byWordInfo[12] & ~m_byWordInfo[17]);
  }
  // The pronoun pairs of the word's proper-noun bits follow its own codes.
  static const BYTE kPronounBits[6] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
  for (int k = 0; k < 6; ++k) {
    if (!(flags & kPronounBits[k])) continue;
    block[n] = m_abyProNounImi[2 * k];
    block[n + 1] = m_abyProNounImi[2 * k + 1];
    n += 2;
  }
  if (n == 0) return 0;
  std::memmove(block + 1, block, n);
  block[0] = static_cast<BYTE>(n / 2);
  return static_cast<short>(n + 1);
}

void CAnalysis::CatDicProNounImi() {
  static const BYTE kPairs[14] = {16, 1, 16, 2, 16, 3, 17, 1, 18, 1, 19, 1, 16, 0xFF};
  std::memcpy(m_abyProNounImi, kPairs, sizeof kPairs);
}

short CAnalysis::CatDicSetKyoTbl(tagIMIGET* imi, tagCATGET* cat, BYTE* area, DWORD* offset,
                                 DWORD limit, KYO_TBL* row, short how, BYTE first) {
  if (imi == nullptr || cat == nullptr || area == nullptr || offset == nullptr || row == nullptr)
    return 0;
  const short d = CatDicGetImi(imi);
  // The co-occurrence parts the request wrote at the offset: a word whose
  // parts do not fit the room given or break their format has none.
  DWORD sys = cat->dwSysLen, usr = cat->dwUserLen;
  const BYTE* parts = area + *offset;
  if (sys > cat->dwSize || usr > cat->dwSize - sys ||
      !catdata::WalkStored(parts, static_cast<int>(sys), 0, nullptr) ||
      !catdata::WalkUser(parts + sys, static_cast<int>(usr), 0, nullptr)) {
    sys = 0;
    usr = 0;
  }
  const DWORD dataLen = imi->pImi2 != nullptr ? std::min<DWORD>(imi->dwImi2Size, kCatWordDataCap) : 0;
  const int hyoki = std::max<int>(0, std::min<int>(m_nHyokiLen, kHyokiMax));
  const DWORD need = sys + usr + d + dataLen + 2 * static_cast<DWORD>(hyoki);
  if (!(*offset + need < limit)) return 0;

  if (how == 0) {
    row->dwWordInfo = m_dwWordInfo;
    row->nHyokiLen = static_cast<SHORT>(hyoki);
  } else {
    row->dwExtWordInfo = m_dwWordInfo;
    row->nExtHyokiLen = static_cast<SHORT>(hyoki);
  }
  row->byImiLen = static_cast<BYTE>(std::min<DWORD>(imi->dwImiSize, kImiMax));
  row->byDataLen = static_cast<BYTE>(dataLen);
  row->wSysStart = static_cast<WORD>(*offset);
  row->wUsrStart = static_cast<WORD>(*offset + sys);
  // A same-reading extension row leaves the user part out.
  row->wImiStart = static_cast<WORD>(how == 2 ? row->wUsrStart : row->wUsrStart + usr);
  row->byHasImi = d != 0 ? 1 : 0;
  row->wDataStart = static_cast<WORD>(row->wImiStart + d);
  const WORD hyokiAt = static_cast<WORD>(row->wDataStart + dataLen);
  if (how == 0)
    row->wHyokiStart = hyokiAt;
  else
    row->wExtHyokiStart = hyokiAt;
  row->byRowState = sys != 0 || usr != 0 || d != 0 ? 1 : 0;
  std::memcpy(area + row->wImiStart, imi->pImi, d);
  if (dataLen != 0) std::memcpy(area + row->wDataStart, imi->pImi2, dataLen);
  std::memcpy(area + hyokiAt, m_wzHyoki, hyoki * sizeof(WCHAR));
  row->byFirst = first;
  *offset += need;
  return 1;
}

void CAnalysis::CatDicGetHin(BYTE* vec) {
  if (vec == nullptr) return;
  std::memset(vec, 0, kAnsHinVecLen);
  std::memcpy(vec, m_byWordInfo, kHinVecLen);
  for (int b = 13; b <= 16; ++b) vec[b] &= m_byKkrHin[b];
  if (m_pCatKoho == nullptr) return;
  // Bytes 17 to 19 carry the candidate's connection class after its last
  // ancillary word.
  const CHinsiConstView kohoPos(KohoHinsi(m_pCatKoho));
  const CHinsiView pos(vec);
  pos.Row1() = kohoPos.Row1();
  pos.Row2() = (pos.NounClass() & hinbit::kNoun) && pos.ProperKind() > 1
                   ? HinsiView(m_byWordInfo).Row1()
                   : kohoPos.Row2();
  pos.Form() = kohoPos.Form();
}

short CAnalysis::CatDicIsKano(const unsigned char* yomi, const BYTE* hin, const unsigned char* stem,
                              const BYTE* verbVec) {
  using namespace yomi;
  if (yomi == nullptr || hin == nullptr || stem == nullptr || verbVec == nullptr) return 0;
  const CHinsiConstView verb(verbVec);
  if (!(HinsiView(hin).VerbClass() & hinbit::kIchidan) ||
      !(verb.VerbClass() & (hinbit::kGodan | hinbit::kIchidan)))
    return 0;
  const size_t s = std::strlen(reinterpret_cast<const char*>(stem));
  if (std::strncmp(reinterpret_cast<const char*>(yomi), reinterpret_cast<const char*>(stem), s) != 0)
    return 0;
  const unsigned char c = yomi[s];
  if (c == 0) return 0;
  if (!(verb.VerbClass() & hinbit::kGodan)) return c == kRe && yomi[s + 1] == 0 ? 1 : 0;
  // The potential ending of the verb's row, by the row bits of bytes 17
  // and 18.
  struct Ending {
    int byte;
    BYTE bit;
    unsigned char code;
  };
  static const Ending kPlain[] = {{17, 0x80, kE},  {17, 0x40, kKe}, {17, 0x10, kSe}, {17, 0x08, kTe},
                                  {17, 0x04, kNe}, {18, 0x40, kHe}, {17, 0x01, kMe}, {18, 0x80, kRe},
                                  {18, 0x20, kE},  {18, 0x10, kKe}, {18, 0x08, kRe}};
  static const Ending kVoiced[] = {{17, 0x20, kKe}, {17, 0x02, kHe}};
  for (const Ending& e : kPlain) {
    if ((verbVec[e.byte] & e.bit) && c == e.code && yomi[s + 1] == 0) return 1;
  }
  for (const Ending& e : kVoiced) {
    if ((verbVec[e.byte] & e.bit) && c == e.code && yomi[s + 1] == kDakuten && yomi[s + 2] == 0)
      return 1;
  }
  return 0;
}
