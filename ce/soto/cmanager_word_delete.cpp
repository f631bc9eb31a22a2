// CManager: deleting single words, and typing-code input.
//
// Word deletion: function number 58 offers the word of the current
// candidate or clause (or a side candidate) for deletion; the host asks the
// user, and the session waits in input state 7 for the answer. Yes deletes
// a dictionary word from the user's dictionaries, with the full-width and
// half-width forms that the width settings make of it, or puts a prediction
// word on the abbreviation delete list; committing a word takes it off that
// list again.
//
// Typing-code input: in half-width direct input with a half-width mode set,
// a pending diacritic kind turns the next vowel into an accented letter of
// the session data block's accent table.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ce/abbrev_delete_word.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"
#include "platform/core/ucs_unity.h"

namespace {

// Window requests for the host: confirm deleting a dictionary word, a
// prediction word, a side candidate.
constexpr short kAskDicWord = 0x4003;
constexpr short kAskAbbrevWord = 0x4004;
constexpr short kAskBywayWord = 0x4005;
// Guide message 18: the word cannot be deleted.
constexpr short kMsgCannotDelete = 18;
// Variants of one notation collected for deletion.
constexpr int kVariantsMax = 100;

// Candidate-word bits.
constexpr DWORD kTangoAbbrev = 0x400000;      // a prediction (completion) word
constexpr DWORD kTangoDicAbbrev = 0x80000;    // of the completion dictionary
constexpr DWORD kTangoNotDic = 0x00800000;    // dropped before the test
constexpr DWORD kTangoExtra = 0x08000000;     // carries extra word data
constexpr DWORD kTangoUserBits = 0x7FFE0000;  // bits a dictionary word has none of

// Typing-code keys.
constexpr WORD kShiftKeyA = 0x16A, kShiftKeyB = 0x16B;
constexpr WORD kModPad = 0x0200, kModAlt = 0x0800;
constexpr WORD kModOthers = 0x0200 | 0x0800 | 0x1000 | 0x2000;  // any modifier but shift
constexpr BYTE kSuspended = 0x80;
constexpr BYTE kKindMask = 0x7F;
// The accent table: five vowels, then seven groups used in half-width
// mode 1, four kinds each.
constexpr char kVowels[] = "AIUEO";
constexpr WORD kMode1Keys[] = {0xE6, 0x80A4, 0x80A7, 0x80AB, 0x80B0, 0x80B4, 0x80BB};
constexpr WORD kDirectMark = 0x8000;
using cmanager::kTanDelReadMax;
using cmanager::kTanDelUnits;

}  // namespace

// ---- Starting a deletion ------------------------------------------------------------

void CManager::TanDelChkStart() {
  CConvertEngine* ce = m_pConvertEngine;
  m_tanDelAbbrev = 0;
  if (ce == nullptr || !ce->BigBufAllocated) {
    Bell();
    return;
  }
  if (m_editState == kEditReading) {
    // Reading input: only a side candidate of the incremental list, and
    // not one that is protected.
    const CBywayCandidateStr* side = m_incrementalMode && m_pBywayCandidateMgr != nullptr
                                         ? m_pBywayCandidateMgr->GetBywayCandidateStr(-1)
                                         : nullptr;
    if (side == nullptr || side->m_pText == nullptr || (side->m_wKind & 0x01)) {
      Bell();
      return;
    }
    const int n = static_cast<int>(std::char_traits<char16_t>::length(side->m_pText));
    const int units = n > kTanDelUnits ? kTanDelUnits : n;
    std::memcpy(m_tanDelHyoki, side->m_pText, units * sizeof(WCHAR));
    m_tanDelHyoki[units] = 0;
    TanDelAsk(kAskBywayWord);
    SaveDicPtrCnt();
    return;
  }
  if (m_editState != kEditConverted && m_editState != kEditCandidateList) {
    Bell();
    return;
  }
  const short clause = ce->PreBunsetuNum;
  if (clause < 0 || clause >= CE_MAX_BUNSETU) {
    Bell();
    return;
  }
  const HTBL2& info = ce->WordInfo[clause];
  // The selected candidate's row, or the clause's own word.
  const bool candidate = m_kohoCurrent != 0 && m_kohoCurrent < ce->KohoCount;
  const HTBL* row = candidate ? &ce->KohoTable[m_kohoCurrent] : nullptr;
  DWORD word = row != nullptr ? row->TangoNo : info.TangoNo;
  const int hyokiBytes = row != nullptr ? row->WordHyoLen : info.WordHyoLen;
  const int fuzoBytes = row != nullptr ? row->FuzoYomiLen : info.FuzoYomiLen;
  // The notation, from the clause in the composition (which shows the
  // selected candidate).
  const int mentionRoom =
      ce->PreMentionLen >= 0 && ce->PreMentionLen <= CE_MAX_KANA ? CE_MAX_KANA - ce->PreMentionLen
                                                                 : 0;
  int units = hyokiBytes / 2 > kTanDelUnits ? kTanDelUnits : hyokiBytes / 2;
  if (units > mentionRoom / 2) units = mentionRoom / 2;
  std::memcpy(m_tanDelHyoki, ce->MentionString + ce->PreMentionLen, units * sizeof(WCHAR));
  m_tanDelHyoki[units] = 0;
  // The reading without its ancillary part.
  int readLen = ce->KanaStopTbl[clause + 1] - ce->KanaStopTbl[clause] - fuzoBytes;
  if (readLen < 0) readLen = 0;
  if (readLen > kTanDelReadMax) readLen = kTanDelReadMax;
  const int kanaRoom =
      ce->PreKanaLen >= 0 && ce->PreKanaLen <= CE_MAX_KANA ? CE_MAX_KANA - ce->PreKanaLen : 0;
  if (readLen > kanaRoom) readLen = kanaRoom;
  std::memcpy(m_tanDelYomi, ce->KanaString + ce->PreKanaLen, readLen);
  m_tanDelYomi[readLen] = 0;
  m_tanDelAbbrev = (word & kTangoAbbrev) && info.KanaFilterMark1 == 0 ? 1 : 0;
  SaveDicPtrCnt();

  word &= ~kTangoNotDic;
  const int extra =
      row != nullptr ? row->ExtByte1 | row->ExtByte2 << 8 : info.ExtByte1 | info.ExtByte2 << 8;
  if (extra != 0) word |= kTangoExtra;
  // Byte 14 of the entry (its part-of-speech table) tells words whose
  // word number carries source bits.
  const BYTE kind = HinsiView(info.HinsiInfo).Attr2();
  bool dictionary;
  if ((kind & 0x10) && (kind & 0x08)) {
    dictionary = (word & kTangoUserBits) == 0;
  } else {
    dictionary = word <= 0x1FFFF;
  }
  if (dictionary && CConvertEngine::CheckDicOkYomi(m_tanDelYomi, 0)) {
    TanDelAsk(kAskDicWord);
  } else if (m_tanDelAbbrev && !(word & kTangoExtra)) {
    TanDelAsk(kAskAbbrevWord);
  } else {
    Bell();
  }
}

void CManager::TanDelAsk(short request) {
  m_tanDelSavedWnd = m_wndRequest;
  m_wndRequest = request;
  m_inputState = 7;
}

// ---- The answer ---------------------------------------------------------------------------

void CManager::TanDelProc() {
  switch (ChkExtYesNo()) {
    case 1:  // yes
      if (m_editState == kEditReading && m_incrementalMode && m_pConvertEngine != nullptr &&
          m_pConvertEngine->HenMode != 2) {
        if (m_pBywayCandidateMgr == nullptr) {
          TanDelEsc(0);
          return;
        }
        m_kohoCurrent = static_cast<WORD>(m_pBywayCandidateMgr->GetCursor());
        TanDelAbbrevGo();
        MakeIncrementalKoho(0, 0, static_cast<int>(m_incrementalMode), 1);
      } else if (m_tanDelAbbrev) {
        TanDelAbbrevGo();
      } else {
        TanDelGo();
      }
      break;
    case 0:  // no
      TanDelEsc(0);
      break;
    default:
      break;  // any other key: the question stays
  }
}

void CManager::TanDelGo() {
  CConvertEngine* ce = m_pConvertEngine;
  const short active = ce != nullptr ? ce->ActDicFileNo : 0;
  std::vector<std::u16string> notations;
  TanDelCollectHyoki(&notations);
  if (notations.empty()) {
    // Nothing to delete: the question ends, without a message.
    TanDelEsc(0);
    return;
  }
  for (std::u16string& notation : notations) {
    QUIBCEPACKET p = {};
    p.pArg[0] = m_tanDelYomi;
    p.pArg[1] = notation.data();
    p.wArg[3] = 0xFFFF;  // under any part of speech
    DeleteWord(&p, static_cast<int>(std::strlen(reinterpret_cast<char*>(m_tanDelYomi))),
               m_tanDelYomi);
    if (p.wArg[0] == QUIBCE_ARG_REFUSED) {
      emeseg(kMsgCannotDelete);
      TanDelEsc(1);
      return;
    }
  }
  if (ce != nullptr && getActiveDicNo() != active) ce->ActDicFileNo = setActiveDicNo(active);
  TanDelReturn();
  if (m_editState == kEditReading && m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
}

void CManager::TanDelReturn() {
  m_kohoCurrent = 0;
  m_kohoCount = 0;
  BstSift(0);
  ToJyflg1_2(0, 0);
  m_inputState = 2;
  modmsg();
}

void CManager::TanDelCollectHyoki(std::vector<std::u16string>* list) {
  list->clear();
  const std::u16string own(m_tanDelHyoki);
  CConvertEngine* ce = m_pConvertEngine;
  CAnalysis* analysis = m_pAnalysis;
  WORD attrs[kTanDelUnits + 1] = {};
  const bool unifying =
      ce != nullptr && analysis != nullptr && ce->ZnhnHykMode &&
      ((ce->ZnhnHykType & 0x30303) || ce->KohoZnhnAddMode || ce->KohoZnhnAddAutoMode) &&
      (GetUCSStringAttrForRegister(0, m_tanDelHyoki, static_cast<short>(own.size()), attrs) & 0x2F);
  if (!unifying) {
    list->push_back(own);
    return;
  }
  // Every word of the reading whose width-unified notation is the one
  // offered, the automatically registered words first.
  WCHAR notation[kTanDelUnits + 1] = {};
  BYTE filter[kHinsiAnlSize] = {};
  BYTE form[kHinsiAnlSize] = {};
  for (int k = 12; k <= 16; ++k) filter[k] = 0xFF;  // every part of speech
  for (int pass = 0; pass < 2; ++pass) {
    const bool automatic = pass == 0;
    tagDICGET get = {};
    get.pYomi = m_tanDelYomi;
    get.pwzHyoki = notation;
    get.pHinsi = filter;
    get.pWordInfo = form;
    // A step that fails leaves nothing to delete.
    if (!(automatic ? analysis->GetAutoHinsi(&get) : analysis->GetHinsi(&get))) {
      list->clear();
      return;
    }
    get.pHinsi = filter;
    int found =
        automatic ? analysis->GetAutoFirst(&get, nullptr) : analysis->GetFirst(&get, nullptr);
    if (!found) {
      list->clear();
      return;
    }
    while (found && get.nResult == DICGET_FOUND && list->size() < kVariantsMax) {
      const short n = static_cast<short>(get.nHyokiLen <= kTanDelUnits ? get.nHyokiLen : 0);
      WCHAR unified[kTanDelUnits + 2] = {};
      short m = 0;
      ce->UCSZenOrHanUnityString(notation, n, unified, &m, kTanDelUnits + 1, 0);
      const std::u16string word(notation, n);
      if (n > 0 && std::u16string(unified, m) == own) {
        bool seen = false;
        for (const auto& x : *list) seen = seen || x == word;
        if (!seen) list->push_back(word);
      }
      found = automatic ? analysis->GetAutoNext(&get, nullptr) : analysis->GetNext(&get, nullptr);
    }
  }
}

void CManager::TanDelAbbrevGo() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!TanDelList()) {
    emeseg(kMsgCannotDelete);
    TanDelEsc(1);
    return;
  }
  const int n = static_cast<int>(std::char_traits<char16_t>::length(m_tanDelHyoki));
  const int added = m_pAbbrevDeleteWord->AddAbbrevDeleteWord(m_tanDelHyoki, n);
  if (added) TanDelStoreList();
  const DWORD word =
      ce != nullptr && m_kohoCurrent < ce->KohoCount ? ce->KohoTable[m_kohoCurrent].TangoNo : 0;
  if ((word & kTangoAbbrev) && (word & kTangoDicAbbrev) && m_pAutoAbbrev != nullptr) {
    m_pAutoAbbrev->DeleteDicAbbrevWord(word);
  }
  if (!added) {
    emeseg(kMsgCannotDelete);
    TanDelEsc(1);
    return;
  }
  m_recoverFlg = 0;
  TanDelReturn();
}

void CManager::TanDelAbbrevUndo(const WCHAR* notation, short length) {
  if (!TanDelList()) return;
  if (m_pAbbrevDeleteWord->RemoveAbbrevDeleteWord(notation, length)) TanDelStoreList();
}

bool CManager::TanDelList() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || m_pMapData == nullptr) return false;
  if (m_pAbbrevDeleteWord == nullptr) {
    m_pAbbrevDeleteWord = new (std::nothrow) CAbbrevDeleteWord(ce);
    if (m_pAbbrevDeleteWord == nullptr) return false;
  }
  m_pAbbrevDeleteWord->SetData(m_pMapData->CommonData.AbbrevDelete, CAbbrevDeleteWord::kImageSize);
  return true;
}

void CManager::TanDelStoreList() {
  CConvertEngine* ce = m_pConvertEngine;
  ce->SetVarAzCommonData(m_pAbbrevDeleteWord);
  ce->SyncVarAzCommonAbbrevDelData(&m_pMapData->CommonData);
}

void CManager::TanDelEsc(short /*failed*/) {
  if ((m_apExtMlXchgType1 & 0x08) && m_tanDelSavedWnd != -1 && m_editState == kEditCandidateList) {
    m_wndRequest = m_tanDelSavedWnd == kWndShowAgain ? kWndOpen : m_tanDelSavedWnd;
  }
  m_inputState = 2;
  SysDisp();
  modmsg();
}

// ---- Typing-code input --------------------------------------------------------------------

void CManager::TKInit(BYTE /*mode*/) {}

short CManager::ChkTKOpe(unsigned short key) {
  const WORD k = static_cast<WORD>(key);
  const WORD number = k & 0x1FF;
  if (number == kShiftKeyA || number == kShiftKeyB) return 1;
  if ((k & kModAlt) && (k & kModPad)) return 1;
  const bool printable = !(k & QUIBCE_KEY_NONCHAR) && (k & 0xFF) >= 0x20;
  const BYTE s = static_cast<BYTE>(m_typingShift);
  if ((s & kSuspended) && printable) return 0;
  if (k & kModPad) return 0;
  if (printable && !(k & kModOthers)) return 1;
  const BYTE kind = s & kKindMask;
  return kind >= 1 && kind <= 4 ? 1 : 0;
}

unsigned short CManager::GetTKcode(unsigned short key) {
  const WORD k = static_cast<WORD>(key);
  BYTE s = static_cast<BYTE>(m_typingShift);
  const BYTE h = m_hanMode;
  const BYTE kind = s & kKindMask;
  auto setKind = [&](BYTE v) { m_typingShift = static_cast<signed char>((s & kSuspended) | v); };
  const WORD number = k & 0x1FF;
  if (number == kShiftKeyA || number == kShiftKeyB) {
    if (k & QUIBCE_KEY_CTRL) {
      m_typingShift = static_cast<signed char>(s & kSuspended ? 0 : kSuspended);
    } else if (k & QUIBCE_KEY_SHIFT) {
      if (h == 4) setKind(kind == 3 ? 4 : kind == 4 ? 0 : 3);
    } else if (h == 3) {
      setKind(kind == 4 ? 0 : 4);
    } else {
      setKind(kind == 1 ? 2 : kind == 2 ? 0 : 1);
    }
    return 0;
  }
  if (s & kSuspended) return 0;
  WORD v;
  if ((k & kModAlt) && (k & kModPad)) {
    const BYTE b = static_cast<BYTE>(k);
    v = b == 0x9C ? 0x0153 : b == 0x8C ? 0x0152 : b > 4 ? (kDirectMark | b) : b;
  } else if (k & kModOthers) {
    setKind(0);
    return 0;
  } else if (k & QUIBCE_KEY_NONCHAR) {
    // A key that types no character stays that key.
    setKind(0);
    return 1;
  } else {
    v = static_cast<BYTE>(k);
  }
  if (kind >= 1 && kind <= 4 && m_pMapData != nullptr) {
    const WORD* table = m_pMapData->Tuduri;
    for (int i = 0; i < 5; ++i) {
      if (v == static_cast<BYTE>(kVowels[i]))
        v = table[i * 4 + kind - 1];
      else if (v == static_cast<BYTE>(kVowels[i] + 0x20))
        v = static_cast<WORD>(table[i * 4 + kind - 1] + 0x20);
      else
        continue;
      break;
    }
    if (h == 1) {
      for (int i = 0; i < 7; ++i) {
        if (v == kMode1Keys[i]) {
          v = table[(5 + i) * 4 + kind - 1];
          break;
        }
      }
    }
  }
  if (v >= 1 && v <= 4) {
    setKind(kind == v ? 0 : static_cast<BYTE>(v));
    return 0;
  }
  setKind(0);
  if (v < 0x20) return 0;
  if (v & kDirectMark) {
    m_directCodeFlag = 1;
    return static_cast<WORD>(v & ~kDirectMark);
  }
  return v;
}
