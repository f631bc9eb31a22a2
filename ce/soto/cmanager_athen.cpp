// CManager: after-conversion. The focused clause, whatever it was converted
// to, turns into a script form of what was typed: hiragana, katakana, the
// romaji as typed or half width. Pressing the same command again steps
// through the letter-case forms of Latin text (which are then also the
// clause's candidate list) or shortens the katakana head of the clause.
#include <algorithm>
#include <cstring>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "platform/core/mv_sjis.h"

namespace {

// These kind codes drive the whole command. AtHenProc takes one, compares it with m_atHenLastKind
// to tell a new form from a repeated press, and stores it there; GetAtHenStrOrg later reads that
// field to choose its source and conversion. Keep 3 to 5 consecutive, because AtHenProc tests them
// as a range. On its ordinary path AtHenProc turns 7 into 5 before using it.
constexpr short kHiragana = 3, kKatakana = 4, kAsTyped = 5, kHalfWidth = 6, kHalfAsTyped = 7;
constexpr int kTextUnits = 100;             // the typed text of a clause, as UTF-16
constexpr unsigned long kCaseForm = 0x4200000;  // word code of a case-form candidate

// A symbol of the reading code (the prolonged-sound mark counts).
bool ReadingSymbol(unsigned char c) {
  // Digits, Latin letters and kana bytes from 0xA6 up, apart from 0xB0, fall outside these ranges.
  // A single match, such as '!' (0x21), gives the clause a fourth case form.
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || (c >= 0xA0 && c <= 0xA5) || c == 0xB0;
}

bool AsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// ---- The cycle commands --------------------------------------------------------------------

void CManager::TransKanaInOrder() {
  // Hiragana leads to katakana, katakana to half width, and half width or any other kind back to
  // hiragana.
  AtHenProc(m_atHenLastKind == kHiragana ? kKatakana
            : m_atHenLastKind == kKatakana ? kHalfWidth
                                           : kHiragana);
}

void CManager::TransAlphabetInOrder() {
  AtHenProc(m_atHenLastKind == kAsTyped ? kHalfWidth : kAsTyped);
}

void CManager::TransInOrder() {
  // Half width occurs twice in this cycle: 3, 4, 6, 5, 6, then 3 again. m_atHenKind, which
  // AtHenProc sets to the kind before half width, tells the two apart: 4 leads on to as typed, 5
  // closes the round.
  short kind = kHiragana;
  if (m_atHenLastKind == kHiragana) {
    kind = kKatakana;
  } else if (m_atHenLastKind == kKatakana || m_atHenLastKind == kAsTyped) {
    kind = kHalfWidth;
  } else if (m_atHenLastKind == kHalfWidth && m_atHenKind != kAsTyped) {
    kind = kAsTyped;
  }
  AtHenProc(kind);
}

// ---- Helpers -------------------------------------------------------------------------------

short CManager::AtHenReadingLen() const {
  // The length depends on the edit state: the whole reading while typing, the part before the
  // cursor while delimiting, otherwise the end of the first clause, or 0 when there is none.
  // Callers must ask again after a transfer, since that changes the state and the clause table.
  const CConvertEngine* ce = m_pConvertEngine;
  if (m_editState == kEditReading) return ce->CurKanaLen;
  if (m_editState == kEditKugiri) return m_yomiCsr;
  return ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : 0;
}

bool CManager::AtHenHasSymbol() const {
  const short n = AtHenReadingLen();
  for (short i = 0; i < n; ++i) {
    if (ReadingSymbol(m_pConvertEngine->pKanaString[i])) return true;
  }
  return false;
}

// Writes the unmodified text of the last kind and returns its length in UTF-16 units. The buffer
// needs room for kTextUnits + 1 units, as a terminator is added.
int CManager::GetAtHenStrOrg(WCHAR* out) {
  CConvertEngine* ce = m_pConvertEngine;
  if (out == nullptr) return 0;
  out[0] = 0;
  if (!ReadingReady()) return 0;
  const short kind = m_atHenLastKind;
  // Half width alone does not say which source it came from. It is read from the romaji if it
  // followed the as-typed form or the state is the typed form, and from the kana otherwise.
  const bool fromRoma =
      kind == kAsTyped ||
      (kind == kHalfWidth && (m_editState == kEditTypedForm || m_atHenKind == kAsTyped));
  const unsigned char* source = ce->pKanaString;
  int n = AtHenReadingLen();
  if (fromRoma) {
    source = ce->pRomaString;
    if (m_editState == kEditReading) {
      n = ce->CurRomaLen;
    } else {
      // A clause can end inside a romaji unit, so p moves on to the next unit start or to the end
      // of the reading. If the first unit starts at offset 0 and the one found at 3, n becomes 3.
      short p = static_cast<short>(n);
      while (p < ce->CurKanaLen && ce->pRomaAdjust[p] == kRomaInUnit) ++p;
      n = std::clamp(RomaValue(ce->pRomaAdjust[p]) - RomaValue(ce->pRomaAdjust[0]), 0,
                     static_cast<int>(ce->CurRomaLen));
    }
    // The romaji can be longer than the work area: it is cut where a unit
    // of the reading starts.
    if (n > kTextUnits) {
      // With unit starts at 98 and 101, best stays 98 and the text is cut there, so no unit is
      // split. The early break relies on offsets that rise along the reading.
      int best = 0;
      for (short p = 1; p <= ce->CurKanaLen; ++p) {
        if (ce->pRomaAdjust[p] == kRomaInUnit) continue;
        const int at = RomaValue(ce->pRomaAdjust[p]) - RomaValue(ce->pRomaAdjust[0]);
        if (at > kTextUnits) break;
        best = at;
      }
      n = best;
    }
  }
  n = std::min(n, kTextUnits);
  WCHAR text[kTextUnits + 1] = {};
  int units = (kind == kHiragana || kind == kKatakana || kind == kAsTyped)
                  ? ce->hkcvt_w(kind == kHiragana ? 1 : 0, source, n, text)
                  : ce->HanCvts_w(source, n, text);
  if (ce->ZnhnHykExtraflg[2] != 0 && ce->ZnhnUnityType != 0 && units > 0) {
    WCHAR wide[kTextUnits + 1] = {};
    short m = 0;
    // The width-unified text replaces the original only if the call succeeds and the result fits;
    // otherwise the plain conversion stands.
    if (ce->UCSZenOrHanUnityString(text, static_cast<short>(units), wide, &m, kTextUnits, 1) >= 0 &&
        m <= kTextUnits) {
      std::memcpy(text, wide, 2 * m);
      units = m;
    }
  }
  std::memcpy(out, text, 2 * units);
  out[units] = 0;
  return units;
}

void CManager::AtHenUpLow(short type) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  // The stop table holds byte offsets, hence the halving. The text is converted in place and the
  // table is not updated, so the conversion has to keep the number of units.
  WCHAR* text = reinterpret_cast<WCHAR*>(ce->pMentionString);
  const int units = (ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]) / 2;
  CConvertEngine::UCSCapitalCvtString(type, text, units, text);
}

// ---- The transfer --------------------------------------------------------------------------

short CManager::AtHenSrtProc(short kind, bool resetList) {
  // Returns 0 on success and 1 when no clause could be made; AtHenProc then gives up before
  // touching the clause data.
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 1;
  // 1.
  YomiPut();
  if (XferChg(kind) != 0 || ce->CurBunsetuNum <= 0) return 1;
  // 2.
  HTBL2& w = ce->pWordInfo[0];
  // The whole notation is first entered as one word without an ancillary part. AtHenProc narrows
  // both lengths afterwards for a shortened katakana head.
  w.WordHyoLen = static_cast<BYTE>(ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]);
  w.FuzoYomiLen = 0;
  SetAthenWordInfo(ce->PreBunsetuNum);
  // 3. From the delimiting state the rest of the reading is converted
  // behind the new clause. The clauses that stood behind the delimited
  // reading are converted again with it: their reading is kept.
  if (m_editState == kEditKugiri) {
    if (ce->KanaInputMode != 1 && m_yomiCsr > 0 && m_yomiCsr <= ce->CurKanaLen) {
      unsigned char& b = ce->pKanaString[m_yomiCsr - 1];
      const BYTE a = ce->pKanaAttribute[m_yomiCsr - 1];
      // A Latin n left at the end of the delimited reading becomes 0xDD, the single-byte kana for
      // the syllabic n, unless its attribute bits rule that out. This must precede LoopStc, which
      // works on the reading behind it.
      if ((b == 'n' || b == 'N') && !(a & 0x20) && (a & 0x14) != 0x14) b = 0xDD;
    }
    if (ce->HenMode == 2) {
      SetPreKakuFlg(0);
      ce->PreKariFlg = 0;
    }
    AthenKakariReport();
    const short end = ce->pKanaStopTbl[1];
    // The tables are cut back to the new clause, so that LoopStc appends behind it. If the clause
    // already covers the whole reading, there is nothing to append.
    ce->CurBunsetuNum = 1;
    ce->CurMentionLen = ce->pMentionStopTbl[1];
    ce->Knblst = ce->Knyest = end;
    if (end < ce->CurKanaLen) {
      m_stcBunsetuCnt = 1;
      m_stcHyokiLen = ce->CurMentionLen;
      LoopStc(ce->CurBunsetuNum);
    }
    m_henYomiLen = 0;
    m_stcBunsetuCnt = 0;
    m_stcHyokiLen = 0;
    // CurBunsetuNum may have grown in LoopStc, so the end is looked up again. Reading, cursor and
    // romaji length are then all trimmed to the last converted clause; a negative romaji entry
    // leaves the romaji length alone.
    const short last = ce->pKanaStopTbl[ce->CurBunsetuNum];
    ce->Knblst = ce->Knyest = last;
    m_yomiCsr = last;
    ce->CurKanaLen = last;
    const short roma = ce->pRomaAdjust[last];
    if (roma >= 0) ce->CurRomaLen = roma;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  }
  // 4.
  m_editState = kind == kHiragana ? kKatakana : kind;
  // 5.
  if (resetList) {
    // Skipped when a kind other than katakana is repeated, so that the list position survives the
    // new transfer.
    m_kohoCurrent = 0;
    m_kohoPageTop = 0;
    m_kohoPageEnd = 0;
    m_kakariReq = 0;
    m_kohoCount = 0;
  }
  return 0;
}

// ---- The case-form list --------------------------------------------------------------------

int CManager::AtHenKoho(short kind, int step) {
  // Returns 1 if the list was stepped or opened, and 0 if the text has no Latin letters, in which
  // case the list fields stay untouched.
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  // 1. The list of this kind is shown: step it.
  if (ce->AtHenListKind == kind && m_atHenMode) {
    const short state = m_editState;
    // CnvProc runs in the converted state, and the former state is put back because GetAtHenStrOrg
    // and AtHenReadingLen depend on it.
    if (state == kEditTypedForm || state == kEditHalfWidthForm) m_editState = kEditConverted;
    CnvProc();
    m_editState = state;
    return 1;
  }
  // 2. Only Latin text has case forms.
  WCHAR text[kTextUnits + 1] = {};
  const int units = GetAtHenStrOrg(text);
  WCHAR half[kTextUnits + 1] = {};
  short halfUnits = 0;
  // Full-width letters are narrowed first, so that they reach AsciiLetter as single bytes.
  if (ce->UCSHanUnityString(text, static_cast<short>(units), half, &halfUnits, kTextUnits, 0) < 0)
    halfUnits = 0;
  unsigned char sjis[kTextUnits + 1] = {};
  const DWORD bytes = UCS2toSJIS(half, static_cast<DWORD>(std::max<short>(halfUnits, 0)), sjis,
                                 kTextUnits);
  bool letters = false;
  for (DWORD i = 0; i < bytes && i < kTextUnits; ++i) letters = letters || AsciiLetter(sjis[i]);
  if (!letters) return 0;
  ce->AtHenListKind = kind;
  m_atHenMode = 1;
  const short state = m_editState;
  NextHen(step, 0);
  // Only the converted state is undone; any other state left by NextHen is kept.
  if (m_editState == kEditConverted) m_editState = state;
  return 1;
}

void CManager::NextHenAaHen1st() {
  if (!ReadingReady()) return;
  SetSepKohoData(0);
  EmptyKohoList();
  WCHAR text[kTextUnits + 1] = {};
  const int units = GetAtHenStrOrg(text);
  if (units <= 0) return;
  // This count must agree with the wrap of m_atHenRepeat in AtHenProc: 0 to 2 without a symbol, 0
  // to 3 with one. Each form is built from the same original text, not from the form before it.
  const int forms = AtHenHasSymbol() ? 4 : 3;
  WCHAR form[kTextUnits + 1] = {};
  for (int k = 0; k < forms; ++k) {
    GetAaHenKohoStr(k, form, text, units);
    if (!KohoListAdd(static_cast<short>(units), form, kCaseForm, static_cast<short>(k))) break;
  }
}

// ---- AtHenProc -----------------------------------------------------------------------------

int CManager::AtHenProc(short kind) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  // 1.
  if (m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  // 2. A completion from the decision history is shown: only its Latin
  // letters take the romaji command.
  if (m_decHisReplicaFlg != 0 && m_decHisApplyMode == 1) {
    if (m_kohoSortKind != 0) return 0;
    bool latin = false;
    if (ce->KohoTable != nullptr && m_kohoCurrent < ce->KohoCount) {
      const HTBL& e = ce->KohoTable[m_kohoCurrent];
      const int pos = Hpcal(static_cast<short>(m_kohoCurrent));
      const int units = e.WordHyoLen / 2;
      // The entry's offset and length are checked against the buffer before its text is read, and
      // at most 100 units are examined.
      if (pos >= 0 && pos + 2 * units <= ce->KohoBufMax && units > 0) {
        WORD attr[kTextUnits] = {};
        const WCHAR* t = reinterpret_cast<const WCHAR*>(ce->KohoBuf + pos);
        const int n = std::min(units, kTextUnits);
        ce->GetUCSStringAttribute(0, t, static_cast<short>(n), attr);
        for (int i = 0; i < n; ++i) latin = latin || (attr[i] & 0x2) != 0;
      }
    }
    if (!((kind == kAsTyped || kind == kHalfAsTyped) && m_aaExpandMode == 0 && latin)) return 1;
    // Rebuilding the composition and list can move the cursor, so it is saved here and restored
    // after NextHen.
    const WORD cursor = m_kohoCurrent;
    if (!GetDecHis1stComposition(0)) {
      ToJyflg1_2(0, 0);
      DeInitDecHisReplicaCall(0);
      return 0;
    }
    // Here the counter runs 0, 1, 2, 3, 4 and back to 0; another kind starts it at 0.
    m_atHenRepeat = (m_atHenLastKind == kind && m_atHenRepeat + 1 <= 4)
                        ? static_cast<short>(m_atHenRepeat + 1)
                        : 0;
    m_atHenLastKind = kind;
    m_atHenKohoCsrInit = static_cast<short>(cursor);
    m_kohoDspReq = kWndShowAgain;
    const short listDirect = m_kohoListDirect;
    if (m_wndRequest == kWndDirect) m_kohoListDirect = 1;
    JikohoInit();
    NextHen(1, 0);
    m_kohoCurrent = cursor;
    m_atHenLastKind = kind;
    m_kohoListDirect = listDirect;
    m_atHenKohoCsrInit = 0;
    ResetDrmSearchInfo();
    return 1;
  }
  // 3.
  const bool asked7 = kind == kHalfAsTyped;
  if (asked7) kind = kAsTyped;
  // 4-5.
  if (m_atHenLastKind == 0) m_atHenRepeat = 0;
  // Kind 7 becomes as typed but never counts as a repeat, so it always transfers afresh. It also
  // skips the display refresh of step 9.
  const bool repeated = kind == m_atHenLastKind && !asked7;
  const short clauseLen = AtHenReadingLen();
  bool listOnly = false;
  if (repeated && kind == kKatakana) {
    // Katakana again shortens the katakana head by a unit.
    if (ce->ZnhnUnityType != 0 && ce->ZnhnHykExtraflg[2] != 0 && (ce->ZnhnHykType & 0x1)) return 1;
    m_atHenCutFlg = 1;
    m_atHenRepeat = 0;
    const short old = m_atHenCutLen;
    // The byte at the new boundary decides whether the cut may stay. The head returns to full
    // length if the first cut would land before a digit or letter, if a later one would land
    // before a byte below 0xA0, or if nothing is left. In a clause of 5, a head of 0 becomes 5.
    short head = OnShort(old);
    const unsigned char c = head < clauseLen ? ce->pKanaString[head] : 0;
    const bool digitOrLetter = (c >= '0' && c <= '9') || AsciiLetter(c);
    if ((old >= clauseLen && digitOrLetter) || (old < clauseLen && c < 0xA0)) head = clauseLen;
    if (head <= 0) head = clauseLen;
    m_atHenCutLen = head;
  } else if (repeated) {
    m_atHenCutFlg = 0;
    m_atHenRepeat = static_cast<short>(m_atHenRepeat + 1);
    // Presses give 1, 2, 0 for text without symbols and 1, 2, 3, 0 with them.
    if (m_atHenRepeat > 3 || (m_atHenRepeat == 3 && !AtHenHasSymbol())) m_atHenRepeat = 0;
    // While the list is shown, a press only steps it; steps 6 to 8 are skipped, but step 9 still
    // refreshes the display.
    if (m_atHenMode) {
      AtHenKoho(kind, 0);
      listOnly = true;
    }
  } else {
    if (kind == kHalfWidth) {
      // Saved before m_atHenLastKind is overwritten, since GetAtHenStrOrg and TransInOrder need to
      // know what half width followed. This branch leaves m_atHenRepeat alone, so step 7 can carry
      // a case form over to the new kind.
      m_atHenKind = m_atHenLastKind;
      if (m_editState != kEditReading && m_editState != kEditKugiri) {
        if (ce->InputAttr & 0x04) {
          // This state holds while AtHenSrtProc makes the clause; its step 4 then replaces it with
          // one derived from the kind.
          m_editState = (m_atHenKind >= kHiragana && m_atHenKind <= kAsTyped) ? kEditHalfWidthForm : kEditTypedForm;
        } else {
          m_editState = kEditHalfWidthForm;
        }
      }
    }
    m_atHenCutFlg = 0;
    m_atHenMode = 0;
  }
  if (!listOnly) {
    // 6.
    const bool resetList = (repeated && kind != kKatakana) ? false : m_atHenMode == 0;
    if (AtHenSrtProc(kind, resetList) != 0) {
      ToJyflg1_2(0, 0);
      return 0;
    }
    // 7. The case form of Latin text.
    if (m_atHenRepeat >= 1 && m_atHenRepeat <= 3) {
      // A count of 3 can be carried over to a clause without symbols, which has no such form, so
      // it falls back to the text as typed. Counts 1 to 3 map to types 0 to 2.
      if (m_atHenRepeat == 3 && !AtHenHasSymbol()) {
        m_atHenRepeat = 0;
      } else {
        AtHenUpLow(static_cast<short>(m_atHenRepeat - 1));
      }
    }
    // A new kind starts with the full length, so the next katakana press shortens from there. The
    // test needs the former kind, so it must come before m_atHenLastKind is stored.
    if (kind != m_atHenLastKind || asked7) m_atHenCutLen = AtHenReadingLen();
    // 8. A shortened katakana head: the rest is the clause's ancillary part.
    const short notation = static_cast<short>(ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]);
    if (m_atHenCutFlg != 0 && m_atHenHyokiLen < notation) {
      // With a reading of 5 and a head of 3, the ancillary reading is 2. The notation length is in
      // bytes, like the stop table.
      ce->pWordInfo[0].FuzoYomiLen = static_cast<BYTE>(AtHenReadingLen() - m_atHenCutLen);
      ce->pWordInfo[0].WordHyoLen = static_cast<BYTE>(m_atHenHyokiLen);
    }
    m_atHenLastKind = kind;
    if (repeated && kind != kKatakana) AtHenKoho(kind, 0);
  }
  // 9.
  if (!asked7) {
    if (m_pCmntManager != nullptr) m_pCmntManager->clearWordCmntStr(ce->PreBunsetuNum);
    if (m_pAnalysis != nullptr) m_pAnalysis->SepProofRead(8, ce->PreBunsetuNum, nullptr);
    SepProofAllCall();
    SysDisp();
    if (m_editState != kEditCandidateList) AssociateConvRequest();
  }
  return 1;
}

// ---- Back to the former list ---------------------------------------------------------------

int CManager::RecoverOrgKohoList() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  int result = 1;
  if (m_decHisReplicaFlg != 0 && (m_decHisApplyMode == 1 || m_decHisApplyMode == 2)) {
    if (GetDecHis1stComposition(1)) {
      JikohoInit();
      NextHen(1, 0);
      return 1;
    }
    // The failure is only remembered: the ordinary recovery below still runs, and its last path
    // returns this value.
    result = 0;
  }
  if (m_atHenMode) {
    // Cleared before AtHenProc, which would otherwise just step the shown list on a repeated kind
    // instead of transferring the clause again.
    m_atHenMode = 0;
    JikohoInit();
    AtHenProc(ce->AtHenListKind);
    return 1;
  }
  // The list opens at once where it was open before.
  const bool open = m_reCnvFlg != 0 || (m_editStateOrg == kEditConverted && m_wndRequest < -1);
  XhenProc();
  NextHen(open ? 1 : 0, 0);
  return result;
}
