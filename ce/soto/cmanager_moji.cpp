// CManager: character entry. MojiProc takes one typed character into the
// pending input and from there into the reading: its attribute and source
// bytes, the input limits, the automatic alphabet targets, the immediate
// commit of fixed input modes, and the automatic conversion or analysis
// that follows a character.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"

namespace {

// Targets outside 2 to 32 characters are skipped by TargetStrToEiji. A single character can't
// match, because that method also needs something typed before the new key.
constexpr int kTargetMin = 2;
constexpr int kTargetMax = 32;
// Bit 0x20 makes later target searches reject these positions, since TargetStrToEiji skips any
// stretch whose attribute has a bit of 0x30.
constexpr BYTE kTargetAttr = 0x2C;    // letters typed as a target: alphanumeric, half width
constexpr BYTE kTargetSource = 0x60;
constexpr int kInputModeAlphabet = 12;

// Pairs of an ASCII trigger and its half-width kana twin (0xFF: none): full
// stop, comma, question mark, exclamation mark.
constexpr unsigned char kSpkgtbl[10] = {0x2E, 0xA1, 0x2C, 0xA4, 0x3F, 0xFF, 0x21, 0xFF, 0, 0};

// A kana that may still take a voiced mark.
bool TakesMark(unsigned char c) {
  // JIS X 0201 half-width codes: U, the KA to TO run and the HA to HO run. The NA row, 0xC5 to
  // 0xC9, lies between the runs and is left out.
  return c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
}

}  // namespace

const unsigned char* CManager::spkgtbl() { return kSpkgtbl; }

// Returns 1 when no further character fits and 0 when one does. Pending romaji count against both
// the kana and the romaji limit, because they may still end up in either buffer.
int CManager::InpMaxChk() {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 1;
  const int k = ce->PreKanaLen + ce->CurKanaLen + m_pendingRoma;
  const int r = ce->PreRomaLen + ce->CurRomaLen + m_pendingRoma;
  bool room = k < CE_MAX_KANA && r < CE_MAX_ROMA &&
              static_cast<short>(m_compDisplayLen) <= m_inpMaxDsp && m_pendingRoma < m_inpMaxIbuf;
  // With attribute bit 0x08 a tighter cap applies, on romaji if 0x04 is also set and on kana
  // otherwise. A count of 99 still admits one more character; 100 does not.
  if (room && (ce->InputAttr & 0x08)) room = (ce->InputAttr & 0x04) ? r <= 99 : k <= 99;
  return room ? 0 : 1;
}

// Derives the edit state from whether clauses exist. A clause reading survives as long as there
// are clauses; any other state is overwritten, so callers that must keep a special display form
// have to test for it first.
void CManager::SetJy() {
  const bool clauses = m_pConvertEngine != nullptr && m_pConvertEngine->CurBunsetuNum > 0;
  if (m_editState == kEditClauseReading) {
    if (!clauses) m_editState = kEditReading;
  } else {
    m_editState = clauses ? kEditConverted : kEditReading;
  }
}

// Each bit of m_kutoutenTransKind enables one table pair. Bits 1 and 2 accept either form, so 0x2E
// and 0xA1 both pass under bit 1; bits 4 and 8 compare only the ASCII form, as their twin is 0xFF.
int CManager::IsHenChar2(unsigned char ch, const unsigned char* table) const {
  const short bits = m_kutoutenTransKind;
  if ((bits & 1) && (ch == table[0] || ch == table[1])) return 1;
  if ((bits & 2) && (ch == table[2] || ch == table[3])) return 1;
  if ((bits & 4) && ch == table[4]) return 1;
  if ((bits & 8) && ch == table[6]) return 1;
  return 0;
}

// Runs after the trigger has been entered, so the trigger is part of the count: two kana and a
// full stop make 3 and pass the length test, one kana and a full stop do not.
int CManager::IsHenTiming() const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return 0;
  if (ce->CurKanaLen + m_pendingRoma <= 2) return 0;
  if (ce->CurKanaLen == 3 && dakchk(ce->pKanaString[1])) return 0;
  return 1;
}

// Expects the trigger to be in the input already, just before the insertion point. A null table
// selects the built-in one.
int CManager::IsHenChar(unsigned char ch, unsigned char* table) {
  const unsigned char* t = table != nullptr ? table : kSpkgtbl;
  if (!IsHenChar2(ch, t) || !IsHenTiming()) return 0;
  const CConvertEngine* ce = m_pConvertEngine;
  // The character before the trigger: a digit, letter or sign keeps "3.1"
  // or "e.g." from converting.
  unsigned char before = 0;
  // With nothing pending, the trigger sits at m_yomiCsr - 1 and its predecessor at m_yomiCsr - 2.
  // With pending input the same step back is made in m_ibuf, falling back to the last kana if the
  // trigger waits there alone.
  if (m_pendingRoma == 0) {
    if (m_yomiCsr < 2) return 0;
    before = ce->pKanaString[m_yomiCsr - 2];
  } else if (m_ibufPos >= 2) {
    before = m_ibuf[m_ibufPos - 2];
  } else if (m_yomiCsr > 0) {
    before = ce->pKanaString[m_yomiCsr - 1];
  }
  return IsAlpNumSig(before, 7) ? 0 : 1;
}

// Takes the character from m_keyCode, builds its attribute and source bits, and lets PutPending
// store it. Early exits leave the rest undone, so a step added near the end is not reached for
// every key.
void CManager::MojiProc() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  if (m_pAnalysis != nullptr) m_pAnalysis->SepProofRead(9, 1, nullptr);
  // Sampled before the character is stored; the first character of an input therefore starts
  // neither conversion nor analysis below.
  const bool hadInput = ce->CurKanaLen > 0 || m_pendingRoma > 0;
  // 2. A conversion shown: typing commits it, except in conversion mode 2.
  if (m_editState > kEditReading && (ce->HenMode != 2 || m_decHisApplyMode == 1 || m_decHisApplyMode == 2)) {
    ZenkakuteiProc();
    ClearAssociateCheck();
    SysDisp();
    // The typed character has not been entered at this point. The method returns with this flag
    // set instead of going on to PutPending.
    m_kakuMojiFlg = 1;
    m_editState = kEditEmpty;
    return;
  }
  // Tested before any buffer changes, so a refused key leaves the reading as it was.
  if (m_editState == kEditKugiri || InpMaxChk()) {
    Bell();
    return;
  }
  // Kept from before IbufBack and PutPending can move the insertion point; BstSift below needs the
  // position where the edit began.
  const short cursor = m_yomiCsr;
  // Starts as 1 and is cleared by each later step that does more than append a plain character.
  m_inlineDsp = 1;
  if ((m_romanShiftAutoEijiMode || m_romanShiftMode) && SetRomanShiftEijiMode() == 1) {
    m_inlineDsp = 0;
  }
  // 5-7. Attribute and source of the character.
  BYTE attr = m_fixedMode != 0 ? static_cast<BYTE>(m_fixedMode | 0x10) : ce->InputAttr;
  // A space gets bit 0x08 set or cleared by MojiUnchangeCheck, whatever the input mode supplied,
  // unless the saved key code carries 0x1000.
  if ((m_keyCode & 0xFF) == ' ' && !(m_keyCodeSave & 0x1000)) {
    attr = MojiUnchangeCheck(m_keyCodeSave) ? static_cast<BYTE>(attr | 0x08)
                                            : static_cast<BYTE>(attr & ~0x08);
  }
  // Replaces m_keyCode itself, so target matching, storing and the trigger test all see the
  // converted character.
  if (ce->FormerKanaMode && (m_keyCodeSave & 0x400)) {
    m_keyCode = getFormerKana(static_cast<unsigned char>(m_keyCode));
  }
  BYTE source = 0;
  if (m_keyStat & 0x4000) source |= 0x01;
  if (m_keyStat & 0x400) source |= 0x02;
  if (m_kanjiInputOn) {
    source |= 0xE0;
    m_inlineDsp = 0;
  }
  // 8. A letter typed inside the reading joins the romaji of the kana
  // before it when they were typed alike.
  if (m_pendingRoma == 0 && m_yomiCsr != 0 && m_yomiCsr != ce->CurKanaLen &&
      ce->pKanaAttribute[m_yomiCsr - 1] == attr) {
    IbufBack();
    if (m_pendingRoma > 0) m_inlineDsp = 0;
  }
  // Opens a one-character gap, because PutPending writes at m_ibufPos without shifting. With three
  // pending and the insertion point at 1, two characters move from index 1 to 2.
  if (m_ibufPos < m_pendingRoma) {
    IbufMov(static_cast<short>(m_ibufPos + 1), m_ibufPos,
            static_cast<short>(m_pendingRoma - m_ibufPos));
  }
  if (m_romanShiftLock) {
    attr |= 0x20;
    source |= 0x60;
  }
  // 11. Shifted letters.
  if ((m_keyCode & 0xFF) == '\\') {
    // A shifted backslash is recorded only in the source bits and uses up m_shiftMoji; it gets no
    // letter attribute.
    if (m_shiftMoji) {
      source |= 0x08;
      m_shiftMoji = 0;
    }
  } else if (m_shiftMoji) {
    if (m_shiftEisuMode == 0) {
      attr |= 0x40;
    } else {
      // Pending romaji are dealt with before the letter gets its alphabet attribute. The direct
      // variant adds 0x10, which also keeps the letter out of the target search below.
      AmriPut();
      m_inlineDsp = 0;
      attr |= m_shiftEisuDirect ? 0x58 : 0x48;
    }
    source |= 0x44;
  }
  // 12. Alphabet targets.
  if (m_autoAlphaInputMode && !(attr & 0x10)) {
    BYTE targetAttr = attr, targetSource = source;
    const int matched = TargetStrToEiji(&targetAttr, &targetSource);
    // Result 2 means TargetStrToEiji has already stored and committed this character; going on
    // would enter it twice. Result 1 leaves the character to PutPending, with the target's
    // attribute and source.
    if (matched == 2) return;
    if (matched == 1) {
      attr = targetAttr;
      source = targetSource;
    }
  }
  // 13-15. Into the pending input and on into the reading.
  PutPending(static_cast<unsigned char>(m_keyCode), attr, source);
  SysDisp();
  GetSnapShotHistory();
  // 17. Immediate commit in a fixed input mode.
  if (ce->CurKanaLen > 0 && ce->PreBunsetuNum == 0 && m_fixedMode != 0 &&
      (ce->pKanaAttribute[0] & 0x10) &&
      CheckAttrKind(static_cast<unsigned char>(ce->pKanaAttribute[0] & ~0x10), m_koteiResultMode)) {
    // Reached when the first kana was typed in a fixed mode and its attribute, without the 0x10
    // bit, suits m_koteiResultMode. Conversion and analysis are skipped.
    TrInput();
    return;
  }
  if (m_bstSiftReq) BstSift(cursor);
  // Goes on only when no romaji wait and the insertion point is at the end. For "ka", the k stops
  // here and the a passes once the kana is formed.
  if (!(m_pendingRoma == 0 && m_yomiCsr == ce->CurKanaLen && hadInput)) return;
  // 20. Automatic conversion at a trigger character, else the analysis
  // that follows typing. In conversion mode 2 every trigger converts.
  const short savedMode = m_kutoutenTransMode, savedChars = m_kutoutenTransKind;
  // Overrides the two settings for this one key; 0x0F enables all four trigger kinds in
  // IsHenChar2. They are restored at the end, so no return may be added in between.
  if (ce->HenMode == 2) {
    m_kutoutenTransMode = 1;
    m_kutoutenTransKind = 0x0F;
  }
  if (m_kutoutenTransMode && m_fixedMode == 0 &&
      IsHenChar(static_cast<unsigned char>(m_keyCode), const_cast<unsigned char*>(kSpkgtbl))) {
    AutoChar();
  } else {
    if (m_pAutoAbbrev != nullptr) m_pAutoAbbrev->NotifyCeStatus(3);
    PreSub();
  }
  m_kutoutenTransMode = savedMode;
  m_kutoutenTransKind = savedChars;
}

// Stores one character with its attribute and source at the insertion point. The caller must have
// opened a gap if that point lies inside the pending text. A full buffer, or a position past the
// end, drops the character silently.
void CManager::PutPending(unsigned char ch, BYTE attr, BYTE source) {
  if (m_pendingRoma >= cmanager::kIbufSize || m_ibufPos > m_pendingRoma) return;
  m_ibuf[m_ibufPos] = ch;
  m_ibufAttr[m_ibufPos] = attr;
  m_ibufSrc[m_ibufPos] = source;
  ++m_ibufPos;
  ++m_pendingRoma;
  // Romaji shown as typed wait while the insertion point is inside them.
  if (!((attr & 0x04) && m_ibufPos != m_pendingRoma)) {
    RkbufIns(m_pendingRoma);
  } else {
    m_inlineDsp = 0;
  }
  // Romaji that form no kana: a warning while four to seven wait.
  if (m_pendingRoma >= 4 && m_pendingRoma <= 7 && !(m_ibufAttr[0] & 0x04)) Bell();
}

// Converts at a trigger character, then settles the edit state and redraws.
void CManager::AutoChar() {
  CConvertEngine* ce = m_pConvertEngine;
  m_changeBits &= ~QUIBCE_CHG_CLAUSEMARK;
  m_inlineDsp = 0;
  const short n = ce->CurBunsetuNum;
  LoopStc(n);
  // In conversion mode 2 a long line sheds its front part: 0 + 8 clauses call BlsiftKaku(1), while
  // 0 + 7 leave everything in place.
  if (ce->HenMode == 2 && m_kAutoSw && n > 0 && ce->PreBunsetuNum + ce->CurBunsetuNum > 7) {
    BlsiftKaku(static_cast<short>(ce->PreBunsetuNum + 1));
    SetJy();
    // SetJy keeps a clause reading as it is, but after this commit the state must follow the
    // remaining clauses.
    if (m_editState == kEditClauseReading) m_editState = ce->CurBunsetuNum > 0 ? kEditConverted : kEditReading;
  } else if (m_editState != kEditKanaForm && m_editState != kEditTypedForm && m_editState != kEditHalfWidthForm) {
    SetJy();
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  SysDisp();
  if (m_editState == kEditConverted) AssociateConvRequest();
}

// Analysis that follows typing. The two request flags are served once and cleared before S_Sepam
// runs; only conversion mode 2 then waits for the result and acts on it.
void CManager::PreSub() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_preReadSw == 0 || m_incrementalMode == 1 || !ReadingReady()) return;
  if (m_kakariReq) {
    ce->Knblst = ce->Knyest = ce->pKanaStopTbl[ce->CurBunsetuNum];
    m_kakariReq = 0;
    KakariReport(static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum));
  }
  if (m_sepaInitReq) {
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    m_sepaInitReq = 0;
  }
  // Read before the analysis runs, so the BstSift call below gets the last clause end as it stood
  // beforehand.
  const short e = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  S_Sepam();
  if (ce->HenMode != 2) return;
  // The clause counts used below are read only after this wait.
  WaitSepaThread();
  const bool over = ce->CurBunsetuNum > 0 && PreCheckOverflowSysDisp();
  bool committed = false;
  // Without m_kAutoSw an overflow only calls BstSift. With it, an overflow commits up to the last
  // clause, and otherwise more than six clauses commit from the front: 2 + 5 clauses call
  // BlsiftKaku(3).
  if (!m_kAutoSw) {
    if (over) BstSift(e);
  } else if (over) {
    BlsiftKaku(static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum));
    committed = true;
  } else if (ce->PreBunsetuNum + ce->CurBunsetuNum > 6 && ce->CurBunsetuNum >= 1) {
    BlsiftKaku(static_cast<short>(ce->PreBunsetuNum + 1));
    committed = true;
  }
  if (committed) m_dspBufValid = 0;
  if (committed || m_editState == kEditReading || m_editState == kEditCandidateList) {
    m_editState = ce->CurBunsetuNum > 0 ? kEditConverted : kEditReading;
  }
  SysDisp();
}

// Returns how many of the n kana may be committed now. Only lengths 1 and 2 can be held back: a
// lone 0xB6 typed as kana gives 0, and once 0xB1 follows, both go.
short CManager::TrInputReadCtr(short n, const unsigned char* kana, const unsigned char* attr,
                               const unsigned char* roma) {
  // A kana typed as kana that may still take its voiced mark waits one key.
  const short* adjust = m_pConvertEngine->pRomaAdjust;
  auto waits = [&](int i) {
    // A kana typed directly has its own code in the romaji buffer, whereas one typed as romaji has
    // a letter there and need not wait.
    const short r = adjust[i];
    return TakesMark(kana[i]) && !(attr[i] & 0x08) && r >= 0 && roma[r] == kana[i];
  };
  if (n == 1 && waits(0)) return 0;
  if (n == 2 && waits(1)) return 1;
  return n;
}

// Commits the reading in a fixed input mode, or does nothing if TrInputReadCtr holds it back. The
// roman shift state is saved first and put back at the end, so the commit cannot disturb it.
void CManager::TrInput() {
  CConvertEngine* ce = m_pConvertEngine;
  const short savedOn = m_romanShiftOn, savedCnt = m_romanShiftCnt;
  const int savedMode = m_romanShiftMode;
  const BYTE savedLock = m_romanShiftLock;
  const short m = TrInputReadCtr(m_yomiCsr, ce->pKanaString, ce->pKanaAttribute, ce->pRomaString);
  if (m != 0 && m_trInputOne) {
    // One character leaves as a direct result.
    WCHAR text[2 * CE_MAX_ROMA + 2];
    int units = 0;
    ce->inhyget_w(0, 1, text, &units);
    m_trOutCnt = 1;
    // Only the first unit is handed over, or 0 if the conversion produced none. Reading and
    // pending input are then emptied together.
    m_trOutChar = units > 0 ? text[0] : 0;
    m_trOutKana = ce->pKanaString[0];
    m_pendingRoma = 0;
    m_ibufPos = 0;
    ce->CurKanaLen = 0;
    ce->CurRomaLen = 0;
    m_yomiCsr = 0;
    TbrSet();
    SysDisp();
    m_changeBits &= ~QUIBCE_CHG_CLAUSEMARK;
    m_resultKind = 2;
  } else if (m != 0) {
    // Clause data are cleared first, so Bubun works on a reading without clauses. Kana beyond m
    // may remain, hence the cursor clamp afterwards.
    ce->CurMentionLen = 0;
    ce->CurBunsetuNum = 0;
    Bubun(m);
    TbrSet();
    IbufBack();
    m_undoCmd = 0;
    if (ce->CurKanaLen == 0 && m_pendingRoma == 0) m_changeBits &= ~QUIBCE_CHG_CLAUSEMARK;
    ClampCursor();
    m_historyBits = 0;
  }
  m_romanShiftOn = savedOn;
  m_romanShiftCnt = savedCnt;
  m_romanShiftMode = savedMode;
  m_romanShiftLock = savedLock;
}

int CManager::autoAlpahCmpareTarget(const unsigned char* typed, const unsigned char* target,
                                    int length) {
  auto fold = [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  };
  for (int i = 0; i < length; ++i) {
    if (target[i] == '?' || fold(typed[i]) == fold(target[i])) continue;
    return target[i] < typed[i] ? 1 : -1;
  }
  return 0;
}

// Looks for a registered target that ends with the character being typed. Returns 0 for none, 1 if
// the earlier letters were put in the reading and the caller must add the new one, 2 if everything
// was committed.
int CManager::TargetStrToEiji(BYTE* outAttr, BYTE* outSource) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!m_autoAlphaInputMode || m_fixedMode != 0 || m_romanShiftLock != 0) return 0;
  if (m_yomiCsr != ce->CurKanaLen || ce->CurRomaLen + m_ibufPos == 0) return 0;
  // The typed text: the reading's romaji, what waits before the insertion
  // point, and the new character.
  unsigned char t[cmanager::Editing::kTargetText];
  // Room for one more character is held back here and in the loop below, so the new character fits
  // even when the text is cut.
  int tl = std::min<int>(ce->CurRomaLen, cmanager::Editing::kTargetText - 1);
  std::memcpy(t, ce->pRomaString, tl);
  for (int i = 0; i < m_ibufPos && tl < cmanager::Editing::kTargetText - 1; ++i) t[tl++] = m_ibuf[i];
  t[tl++] = static_cast<unsigned char>(m_keyCode);
  const short* adjust = ce->pRomaAdjust;
  const short clauseEnd = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum] : 0;
  const bool afterClauses = ce->HenMode == 2 && ce->CurBunsetuNum > 0;
  for (int i = 0; i < cmanager::kAutoAlphaMax; ++i) {
    const WORD index = m_autoAlphaOrder[i];
    // The order table ends at 0xFFFF, and the first entry that matches wins.
    if (index == 0xFFFF) return 0;
    const AUTO_ALPHAINPUT_DATA* entry = index < cmanager::kAutoAlphaMax ? m_autoAlpha[index] : nullptr;
    if (entry == nullptr) continue;
    const DWORD kind = entry->dwValue1;
    // Bounded, because a text that fills the whole array has no terminator.
    const int len = static_cast<int>(strnlen(entry->szText, sizeof entry->szText));
    if (kind == 4 || len < kTargetMin || len > kTargetMax) continue;
    // Offset in t where the target would have to begin. With "kaww." typed and target "ww.", it is
    // 5 - 3 = 2.
    const int s = tl - len;
    if (s < 0) continue;
    // The kana position whose romaji unit begins exactly where the match
    // would.
    int p = -1;
    // Runs one past the last kana, because the end entry holds CurRomaLen and lets a target begin
    // in the pending letters. For "kaww." the entries are 0 and 2, so offset 2 gives p = 1.
    for (int q = 0; q <= ce->CurKanaLen; ++q) {
      if (adjust[q] == -1) continue;
      if (adjust[q] > s) break;
      if (adjust[q] == s) {
        p = q;
        break;
      }
    }
    if (afterClauses) {
      if (p < 0 || p < clauseEnd) continue;
    } else if (p < 0) {
      if (ce->PreKanaLen != 0 || m_pendingRoma == 0) continue;
      // No kana begins at s, so the position is counted back from the end, one per letter: one
      // kana, two pending letters and a target of four give 2 + 1 - 3 = 0.
      p = m_pendingRoma + ce->CurKanaLen - (len - 1);
      if (p < 0 || p > ce->CurKanaLen) continue;
    }
    bool taken = false;
    for (int q = p; q < ce->CurKanaLen; ++q) {
      if (ce->pKanaAttribute[q] & 0x30) taken = true;
    }
    if (taken) continue;
    if (autoAlpahCmpareTarget(t + s, reinterpret_cast<const unsigned char*>(entry->szText), len)) {
      continue;
    }
    // A match: the letters typed so far replace the reading from p.
    AmriPut();
    // The character being typed is left out; it is stored later by the caller or by the commit
    // below.
    const int letters = len - 1;
    if (ce->PreKanaLen + p + letters > CE_MAX_KANA || ce->PreRomaLen + s + letters > CE_MAX_ROMA) {
      continue;
    }
    for (int j = 0; j < letters; ++j) {
      ce->pKanaString[p + j] = t[s + j];
      ce->pKanaAttribute[p + j] = kTargetAttr;
      ce->pKanaReadSource[p + j] = kTargetSource;
      ce->pRomaString[s + j] = t[s + j];
      ce->pRomaAdjust[p + j] = static_cast<short>(s + j);
    }
    ce->CurKanaLen = static_cast<short>(p + letters);
    m_yomiCsr = ce->CurKanaLen;
    ce->CurRomaLen = static_cast<short>(s + letters);
    // The end entry must equal CurRomaLen, as the position search above relies on it for the next
    // key.
    ce->pRomaAdjust[ce->CurKanaLen] = ce->CurRomaLen;
    m_pendingRoma = 0;
    m_ibufPos = 0;
    m_inlineDsp = 0;
    const bool wholeReading = p == 0 && ce->PreKanaLen == 0;
    const bool commitKind = kind == 2 || kind == 3;
    // Unless the target is committed at once, input switches to the alphabet mode, and the
    // previous mode and attribute are saved before the switch.
    if (!(commitKind && wholeReading)) {
      m_romanShiftSaveKotei = m_fixedMode;
      m_romanShiftSaveAttr = ce->InputAttr;
      kandspxcProc(kInputModeAlphabet);
      m_romanShiftLock = 1;
      m_romanShiftOn = 1;
      if (kind == 1 || kind == 3) {
        m_romanShiftCnt = static_cast<short>(std::max(len, 2));
        m_romanShiftMode = 1;
      }
    }
    BstSift(afterClauses ? clauseEnd : 0);
    *outAttr = kTargetAttr;
    *outSource = kTargetSource;
    m_dspMark = 0;
    if (!(commitKind && wholeReading)) return 1;
    // The target is the whole reading: it is committed at once.
    PutPending(static_cast<unsigned char>(m_keyCode), kTargetAttr, kTargetSource);
    SysDisp();
    ZenkakuteiProc();
    if (kind == 2) m_targetKakuFlg = 1;
    return 2;
  }
  return 0;
}
