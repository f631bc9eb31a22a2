// CBunmyaku: the exchange of a clause's candidate for one found by a
// context search. The engine's notation of the clause is rewritten in
// place (the notation after it moves), its word information takes the
// candidate's, and the clause's replacement ids record the exchange. An
// exchange that would not fit the conversion's notation is refused before
// anything changes.
#include <algorithm>
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "common/hinsi_view.h"

namespace {

constexpr int kFuzoUnits = 100;  // kana notation of an ancillary reading, at most

// The word inflects: a verb, an adjective or an adjectival noun.
bool Inflects(const BYTE* v) { return v[15] != 0 || (v[16] != 0 && v[16] != 4) || (v[14] & 0x02); }

}  // namespace

// Decodes nMatchKoho: a negative value means no match, the low byte is the index and 0x4000
// selects the second table. So 0x4003 gives entry 3 of pJikoho2 with nStemDifLen as shift, while
// 0x0003 gives entry 3 of pJikoho with shift 0. The result points into the record's own table, so
// it is good only as long as that table is.
JIKOHO_TBL* CBunmyaku::BunDicGetMatchedKoho(BUN_PAR_INFO* rec, short* shift) {
  if (rec == nullptr || rec->nMatchKoho < 0) return nullptr;
  const int index = rec->nMatchKoho & 0xFF;
  if (index >= kJikohoMax) return nullptr;
  if (rec->nMatchKoho & 0x4000) {
    if (index >= rec->nJikohoNum2 || rec->pJikoho2 == nullptr) return nullptr;
    if (shift != nullptr) *shift = rec->nStemDifLen;
    return &rec->pJikoho2[index];
  }
  if (index >= rec->nJikohoNum || rec->pJikoho == nullptr) return nullptr;
  if (shift != nullptr) *shift = 0;
  return &rec->pJikoho[index];
}

// The shift moves the border between stem and ancillary reading. With a 4-byte stem, a 3-byte
// ancillary reading and shift 1, the new ancillary reading starts at byte 5 and is 2 bytes long;
// shift -1 gives byte 3 and 4 bytes.
int CBunmyaku::BunDicChgJikoho(BUN_PAR_INFO* rec) {
  short shift = 0;
  JIKOHO_TBL* cand = BunDicGetMatchedKoho(rec, &shift);
  if (cand == nullptr) return 0;
  // The ancillary reading begins after the stem the candidate covers.
  const short fuzoLen = static_cast<short>(rec->nFuzoYomiLen - shift);
  // A shift past the end of the ancillary reading, or back before the start of the stem, would
  // hand on a negative length or a pointer in front of the clause.
  if (fuzoLen < 0 || rec->nStemYomiLen + shift < 0) return 0;
  return BunDicChgKoho(cand, rec->nParPos, rec->pWordInfo,
                       rec->pucParYomi + rec->nStemYomiLen + shift, fuzoLen, rec);
}

int CBunmyaku::BunDicChgKoho(JIKOHO_TBL* cand, short pos, HTBL2* entry, unsigned char* fuzoYomi,
                             short fuzoYomiLen, BUN_PAR_INFO* rec) {
  if (cand == nullptr || entry == nullptr || rec == nullptr) return 0;
  // The lengths are compared first, so memcmp reads nHyokiLen bytes only when the clause has that
  // many. An inflecting candidate never counts as the same, because its form and ending still have
  // to be worked out in BunDicChgWordInfo.
  const bool same = fuzoYomiLen == rec->nFuzoYomiLen && cand->nHyokiLen == rec->nStemHyokiLen &&
                    std::memcmp(cand->aucHyoki, rec->pucParHyoki, cand->nHyokiLen) == 0 &&
                    RepCommonChkHinsi(cand->aucHinsi, entry->HinsiInfo) == 1 &&
                    !Inflects(cand->aucHinsi);
  if (same) return 1;
  // The notation goes first because it is the step that can refuse. On 0 the word information and
  // the replacement ids are still untouched.
  if (!BunDicChgHyoki(pos, cand->aucHyoki, cand->nHyokiLen, fuzoYomi, fuzoYomiLen, 0)) return 0;
  BunDicChgWordInfo(entry, cand, fuzoYomiLen, rec->nParYomiLen, rec->pucParYomi);
  BunSetParInfoYmHyo(rec, rec->nParPos, 1);
  // Reached only after a real exchange; the early return for an identical candidate reports
  // success without recording an id.
  entry->BunRep.Ids.push_back(kRepExchanged);
  return 1;
}

// Tests the end of the last clause, not of pos, since everything behind pos moves by delta. Clause
// numbers run from 0 to m_nTopPar + *m_pnParNum - 1, and the new end must stay strictly below
// kHyokiLimit.
int CBunmyaku::BunDicChkEnoughBuf(short pos, short delta) {
  const short last = static_cast<short>(m_nTopPar + *m_pnParNum - 1);
  if (pos < 0 || pos > last) return 0;
  return BunGetParHyokiEnd(last) + delta < kHyokiLimit ? 1 : 0;
}

// Shifts what follows clause pos by delta bytes, leaving the start of pos where it is. With stops
// 0, 4, 10, 14, pos 1 and delta 2, bytes 10 to 13 move to 12 to 15 and the stops become 0, 4, 12,
// 16. The caller must have checked the room.
void CBunmyaku::BunDicChgMention(short pos, short delta) {
  const short last = static_cast<short>(m_nTopPar + *m_pnParNum - 1);
  // Both ends are taken before the stops change; read afterwards they would describe the moved
  // text.
  const short from = BunGetParHyokiEnd(pos);
  const short end = BunGetParHyokiEnd(last);
  // Source and target overlap whenever the tail is longer than the shift, hence memmove.
  std::memmove(m_pucHyoki + from + delta, m_pucHyoki + from, end - from);
  // The loop goes one past the last clause because that entry holds the end of the whole notation.
  for (short i = static_cast<short>(pos + 1); i <= last + 1; ++i)
    m_pnHyokiStop[i] = static_cast<short>(m_pnHyokiStop[i] + delta);
  *m_pnHyokiLen = static_cast<short>(*m_pnHyokiLen + delta);
  *m_pnHyokiLen = m_pnHyokiStop[last + 1];
}

// The new notation is the candidate's followed by the ancillary reading turned into kana.
// Everything that can fail is done before the first write.
int CBunmyaku::BunDicChgHyoki(short pos, const unsigned char* hyoki, short hyokiLen,
                              const unsigned char* fuzoYomi, short fuzoYomiLen, int /*flag*/) {
  if (m_pAnalysis == nullptr || hyoki == nullptr || hyokiLen < 0 || fuzoYomiLen < 0 ||
      m_pnParNum == nullptr)
    return 0;
  WCHAR kana[kFuzoUnits + 1] = {};
  const short units =
      fuzoYomiLen > 0 ? m_pAnalysis->Yomi2Hyoki(fuzoYomi, static_cast<unsigned short>(fuzoYomiLen),
                                                kana, kFuzoUnits, 0, 1, nullptr)
                      : 0;
  if (units < 0) return 0;
  const short f = static_cast<short>(2 * units);
  // All three lengths are in bytes: a 4-byte candidate with two kana (f = 4) replacing 6 bytes
  // gives delta 2. A shorter notation gives a negative delta and closes the gap.
  const short delta = static_cast<short>(hyokiLen + f - BunGetParHyokiLen(pos));
  if (!BunDicChkEnoughBuf(pos, delta)) return 0;
  // The tail must move before the copy below, or a longer notation would overwrite the start of
  // the next clause.
  BunDicChgMention(pos, delta);
  unsigned char* at = BunGetParHyoki(pos);
  std::memcpy(at, hyoki, hyokiLen);
  std::memcpy(at + hyokiLen, kana, f);
  return 1;
}

void CBunmyaku::BunDicChgWordInfo(HTBL2* entry, JIKOHO_TBL* cand, short fuzoYomiLen,
                                  short parYomiLen, unsigned char* parYomi) {
  entry->WordHyoLen = static_cast<BYTE>(cand->nHyokiLen);
  entry->TangoNo = cand->dwWordId;
  // entry->FuzoYomiLen still holds the old length here, as it is stored only further down. When
  // the old word inflected, the length is unchanged and the word classes agree, the old inflected
  // form stays valid and EnchoLen is left alone.
  if (Inflects(entry->HinsiInfo) && fuzoYomiLen == entry->FuzoYomiLen &&
      RepCommonChkHinsi(cand->aucHinsi, entry->HinsiInfo) == 1) {
    // Saved because the copy below overwrites the byte it lives in.
    const BYTE form = HinsiView(entry->HinsiInfo).Form();
    std::memcpy(entry->HinsiInfo, cand->aucHinsi, sizeof entry->HinsiInfo);
    HinsiView(entry->HinsiInfo).Form() = form;
  } else {
    // The ancillary reading is the clause reading's last fuzoYomiLen bytes.
    short ending = 0;
    // The clause reading is split where the ancillary part begins: 7 bytes with fuzoYomiLen 3 are
    // split at byte 4.
    const BYTE form = RepCommonGetKatuyo(cand->aucHinsi, parYomi,
                                         static_cast<short>(parYomiLen - fuzoYomiLen),
                                         fuzoYomiLen, &ending);
    // 0xFF means that no form was found for this ending; the word is then stored with form 0 and
    // no ending length.
    if (form == 0xFF) {
      HinsiView(cand->aucHinsi).Form() = 0;
      entry->EnchoLen = 0;
    } else {
      // The form is written into the candidate itself and then copied, so the table entry keeps it
      // after the exchange.
      HinsiView(cand->aucHinsi).Form() = form;
      entry->EnchoLen = static_cast<BYTE>(ending);
    }
    std::memcpy(entry->HinsiInfo, cand->aucHinsi, sizeof entry->HinsiInfo);
  }
  entry->FuzoYomiLen = static_cast<BYTE>(fuzoYomiLen);
  entry->TangoAttr = cand->byHinsiExt;
  entry->TangoFlag = cand->byImiNum;
  std::memcpy(entry->TangoExt, cand->aucImi, sizeof entry->TangoExt);
  entry->BunData = cand->data;
}
