// CManager: spelling candidates of a clause typed as Latin letters. The
// spell-check library's first suggestion decorates the candidate list, and
// its suggestions, each in its letter-case forms, can replace the list.
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/spell_check_if.h"
#include "common/text_units.h"

namespace {

constexpr int kUnits = 100;  // a suggestion, the decoration and the work areas
constexpr DWORD kPlainWordMask = 0xFD7E0000;
constexpr DWORD kSpecialKoho = 0x8000000;
constexpr DWORD kLearnedWord = 0x100000;
constexpr DWORD kPlainClause = 0x80000000;
constexpr unsigned long kSpellFirstForm = 0x84100000;
constexpr unsigned long kSpellOtherForm = 0x8C100000;
constexpr int kOptionNoFullWidth = 8;  // first option word: full-width words are not checked
// The letter-case forms of a suggestion in list order: as given, all
// small, all capital, first capital, and capitals after each symbol.
constexpr int kCaseForms[] = {0, 4, 5, 2, 3};

bool FullWidth(WCHAR c) { return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F); }

bool Latin(WCHAR c) { return c < 0x80 || c == 0x3000 || (c >= 0xFF00 && c <= 0xFF5F); }

bool AsciiLetter(unsigned char b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// A symbol, space or prolonged-sound mark among the characters: a word
// with one gets the form with capitals after it.
bool HasSymbol(const WCHAR* text, int n) {
  for (int i = 0; i < n; ++i) {
    WCHAR c = text[i];
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<WCHAR>(c - 0xFEE0);
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if ((c < 0x80 && !alnum) || c == 0x30FC || c == 0xFF70) return true;
  }
  return false;
}

}  // namespace

int CManager::InitSpellCheckIF(tag_SPELLCHECKDATA* data) {
  if (data == nullptr) return 0;
  if (m_pSpellCheckIF == nullptr) {
    m_pSpellCheckIF = new (std::nothrow) CSpellCheckIF;
    if (m_pSpellCheckIF == nullptr) return 0;
    m_pSpellCheckIF->Init(data->pLibPath);
    const int kind = m_pConvertEngine != nullptr ? m_pConvertEngine->SpellCheckKind : 0;
    m_pSpellCheckIF->SetOpt(static_cast<int>(data->dwOption[0]), static_cast<int>(data->dwOption[1]),
                            static_cast<int>(data->dwOption[2]), static_cast<int>(data->dwOption[3]),
                            kind);
  }
  m_pSpellCheckIF->SetDicFile(data->pDicPath[0], data->pDicPath[1], data->pDicPath[2], "", "");
  return 1;
}

// ---- Decorations ---------------------------------------------------------------------------

int CManager::GetSpellCheckDecoration(const WCHAR* word, int toFull) {
  CConvertEngine* ce = m_pConvertEngine;
  int result = 0, written = 0;
  WCHAR half[kUnits + 1] = {};
  short halfLen = 0;
  if (ce != nullptr && word != nullptr && m_pSpellCheckIF != nullptr &&
      ce->UCSHanUnityString(word, static_cast<short>(quibtext::UnitLength(word, kUnits)), half, &halfLen,
                            kUnits, 0) >= 0) {
    half[std::clamp<int>(halfLen, 0, kUnits)] = 0;
    result = m_pSpellCheckIF->CheckParagraph(half);
    const WCHAR* first = result == 2 ? m_pSpellCheckIF->GetSpellKoho(0) : nullptr;
    // A suggestion longer than the decoration holds is not shown cut.
    const int n = quibtext::UnitLength(first);
    if (n > 0 && n <= kUnits) {
      WCHAR full[kUnits + 1];
      short fullLen = 0;
      const bool wide = toFull && ce->UCSZenUnityString(first, static_cast<short>(n), full, &fullLen,
                                                        kUnits, 0) >= 0;
      const WCHAR* shown = wide ? full : first;
      const int units = wide ? std::clamp<int>(fullLen, 0, kUnits) : n;
      std::copy(shown, shown + units, m_kohoDecoStr);
      m_kohoDecoStr[units] = 0;
      written = 1;
    }
  }
  m_spellChkResult = result;
  return written;
}

bool CManager::SpellToFull() const {
  const CConvertEngine* ce = m_pConvertEngine;
  const bool alphaHalf = ((ce->ZnhnLrnData >> 8) & 0x01) != 0;
  const bool unifiedHalf = ce->ZnhnUnityType != 0 &&
                           ((ce->ZnhnHykType & 0x100) != 0 ||
                            ((ce->ZnhnHykType & 0x400) != 0 && alphaHalf));
  return !unifiedHalf;
}

int CManager::SpellAncillaryLen() const {
  const CConvertEngine* ce = m_pConvertEngine;
  int f = 0;
  if (ce->KohoTable == nullptr) return 0;
  const int n = std::min<int>(m_kohoCount, ce->KohoCount);
  for (int i = 0; i < n; ++i) f = std::max<int>(f, ce->KohoTable[i].FuzoYomiLen);
  return f;
}

int CManager::EijiGetSpellCheckDecoration() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->SpellCheckMode == 0 || ce->CurBunsetuNum <= 0) return 0;
  // 1. Only a plain word.
  const DWORD word = ce->pWordInfo[0].TangoNo;
  if (!((word & kPlainWordMask) == 0 || (word & kSpecialKoho) || (word & kLearnedWord) ||
        word == kPlainClause)) {
    return 0;
  }
  // 2. The word part: a letter, then letters or other characters below the
  // kana, none typed as a letter in kana input.
  const int length = ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0] - SpellAncillaryLen();
  if (length <= 0 || length > kUnits) return 0;
  const unsigned char* reading = ce->pKanaString + ce->pKanaStopTbl[0];
  const unsigned char* attr = ce->pKanaAttribute + ce->pKanaStopTbl[0];
  for (int i = 0; i < length; ++i) {
    if (attr[i] & 0x10) return 0;
    if (!(AsciiLetter(reading[i]) || (i > 0 && reading[i] < 0xA6))) return 0;
  }
  // 3. A candidate written wholly in Latin characters.
  bool latin = false;
  for (short i = 0; i < static_cast<short>(m_kohoCount) && !latin; ++i) {
    WCHAR text[kUnits + 2];
    const short n = GetKohoStringW(0, i, text);
    latin = n > 0 && std::all_of(text, text + n, Latin);
  }
  if (!latin) return 0;
  // 4.
  WCHAR text[2 * kUnits + 2];
  const int n = ce->hkcvt_w(1, reading, length, text);
  text[std::clamp(n, 0, 2 * kUnits)] = 0;
  GetSpellCheckDecoration(text, SpellToFull() ? 1 : 0);
  return 1;
}

int CManager::AtHenGetSpellCheckDecoration() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->SpellCheckMode == 0) return 0;
  WCHAR text[kUnits + 2] = {};
  if (GetAtHenStrOrg(text) <= 0) return 0;
  const bool full = FullWidth(text[0]);
  int options = 0;
  if (m_pSpellCheckIF != nullptr) m_pSpellCheckIF->GetOpt(&options, nullptr, nullptr, nullptr, nullptr);
  if (full && (options & kOptionNoFullWidth)) {
    m_spellChkResult = 0;
    return 0;
  }
  return GetSpellCheckDecoration(text, full ? 1 : 0);
}

// ---- The spelling list ------------------------------------------------------------------------

void CManager::NextHenSpellCheck1st(int toFull) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  SetSepKohoData(0);
  EmptyKohoList();
  if (ce->SpellCheckMode == 0 || m_pSpellCheckIF == nullptr) return;
  const bool expand = m_aaExpandMode == 1;
  int listed = 0;    // suggestions listed
  int expanded = 0;  // the position of the next first form, counted as if expanded
  for (int j = 0; j < m_pSpellCheckIF->GetSpellKohoNum(); ++j) {
    const WCHAR* koho = m_pSpellCheckIF->GetSpellKoho(j);
    if (koho == nullptr) continue;
    // A suggestion longer than the work areas is left out, never cut.
    const int n = quibtext::UnitLength(koho);
    if (n <= 0 || n > kUnits) continue;
    const bool symbol = HasSymbol(koho, n);
    const int forms = expand ? (symbol ? 5 : 4) : 1;
    if (m_aaExpandPos != 0) {
      if (expand && listed == m_aaExpandPos) m_kohoCsrInit = static_cast<short>(m_kohoCount);
      if (!expand && expanded <= m_aaExpandPos) m_kohoCsrInit = static_cast<short>(listed);
    }
    expanded += symbol ? 5 : 4;
    ++listed;
    for (int k = 0; k < forms; ++k) {
      WCHAR form[kUnits + 1], wide[kUnits + 1];
      GetAaHenKohoStr(kCaseForms[k], form, koho, n);
      const WCHAR* text = form;
      short units = static_cast<short>(n);
      short wideLen = 0;
      if (toFull && ce->UCSZenUnityString(form, static_cast<short>(n), wide, &wideLen, kUnits, 0) >= 0) {
        text = wide;
        units = static_cast<short>(std::clamp<int>(wideLen, 0, kUnits));
      }
      if (!KohoListAdd(units, text, k == 0 ? kSpellFirstForm : kSpellOtherForm,
                       static_cast<short>(m_kohoCount))) {
        break;
      }
    }
  }
  ce->KohoCount = static_cast<short>(m_kohoCount);
}

void CManager::NextEijiHenSpellCheck1st() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  const int ancillary = SpellAncillaryLen();
  NextHenSpellCheck1st(SpellToFull() ? 1 : 0);
  for (int i = 0; i < m_kohoCount && i < ce->KohoCount; ++i) {
    ce->KohoTable[i].FuzoYomiLen = static_cast<BYTE>(ancillary);
  }
}

void CManager::NextAtHenSpellCheck1st() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  WCHAR first = 0;
  if (ce->CurMentionLen > 0) std::memcpy(&first, ce->pMentionString + ce->pMentionStopTbl[0], 2);
  const bool full = FullWidth(first);
  NextHenSpellCheck1st(full ? 1 : 0);
}

int CManager::GetSpellCheck1stComposition() {
  return m_decHisReplicaFlg != 0 && m_atHenMode == 0 ? 0 : 1;
}
