// CManager: the alphabet shift. A letter typed with Shift in a kana input
// mode switches the input to alphanumerics, so that a word written in
// capitals (JIS, NHK) can be typed without changing the mode by hand; the
// shift counts the capitals and digits typed in it and ends by itself at
// the first lower-case letter after two of them at the end of the reading,
// or at a kana, giving the kana mode back.
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kKeyShift = 0x400;       // the character came with Shift
constexpr WORD kKeyCaseInverted = 0x4000;  // Caps Lock inverts the letter's case
constexpr BYTE kHalfAlnum = 12, kFullAlnum = 4;
constexpr BYTE kAttrKana = 0x03;   // hiragana or katakana input
constexpr BYTE kAttrLetters = 0x20;
// Character kinds of the reading code.
constexpr int kUpper = 0x42, kLower = 0x02, kDigit = 0x04, kKana = 0x01;
// Width settings that make letters full width: unified to full width, or
// taken from learning that learned them full width.
constexpr DWORD kAlphaFull = 0x200, kAlphaLearned = 0x400;

}  // namespace

void CManager::InitRomanShiftMode() {
  m_romanShiftOn = 0;
  m_romanShiftCnt = 0;
  m_romanShiftSaveKotei = 0;
  m_romanShiftSaveAttr = 0;
}

void CManager::ClearRomanShiftMode() {
  if (m_romanShiftOn) {
    if (m_romanShiftSaveKotei == 0) {
      m_romanShiftLock = 0;
      kandspxcProc(m_romanShiftSaveAttr);
    } else if (m_fixedMode != 0) {
      koteixcProc(m_romanShiftSaveKotei);
    }
  }
  m_romanShiftOn = 0;
  m_romanShiftCnt = 0;
  m_romanShiftMode = 0;
}

int CManager::SetRomanShiftEijiMode() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return 0;
  const int kind = CConvertEngine::GetYomiCharKindA(static_cast<unsigned char>(m_keyCode & 0xFF));
  const bool shift = (m_keyStat & kKeyShift) != 0;
  const bool inverted = (m_keyStat & kKeyCaseInverted) != 0;
  const bool upper = inverted ? kind == kLower : kind == kUpper;
  const bool lower = inverted ? kind == kUpper : kind == kLower;
  if (!m_romanShiftOn) {
    const BYTE current = m_fixedMode != 0 ? m_fixedMode : ce->InputAttr;
    if (!shift || !(current & kAttrKana) || m_romanShiftLock != 0 || !(upper || lower)) return 0;
    const bool full = m_romanShiftHan == 1 ||
                      (ce->ZnhnUnityType != 0 && (ce->ZnhnHykType & kAlphaFull)) ||
                      ((ce->ZnhnHykType & kAlphaLearned) && (ce->ZnhnLrnData & kAlphaFull));
    const BYTE mode = full ? kFullAlnum : kHalfAlnum;
    m_romanShiftSaveKotei = m_fixedMode;
    m_romanShiftSaveAttr = ce->InputAttr;
    if (m_fixedMode == 0) {
      if ((ce->InputAttr & 0x0F) != mode) {
        kandspxcProc(mode);
        m_romanShiftLock = 1;
        m_romanShiftOn = 1;
      }
    } else if (m_fixedMode != mode) {
      koteixcProc(mode);
      m_romanShiftOn = 1;
    }
    if (m_romanShiftOn && upper) m_romanShiftCnt = 1;
    return 1;
  }
  if (m_romanShiftCnt == 0) {
    if (shift && upper) m_romanShiftCnt = 1;
    return 0;
  }
  if ((shift && upper) || kind == kDigit) {
    ++m_romanShiftCnt;
    return 0;
  }
  const short counted = m_romanShiftCnt;
  m_romanShiftMode = 0;
  m_romanShiftCnt = 0;
  const bool atEnd = m_yomiCsr == ce->CurKanaLen;
  if ((lower && counted >= 2 && atEnd) || kind == kKana) {
    ClearRomanShiftMode();
    return 1;
  }
  return 0;
}

int CManager::IsRomanShiftAttribute(unsigned char attr) {
  if (!(attr & kAttrLetters)) return 0;
  return m_fixedMode != 0 ? ((attr & kAttrFixed) ? 1 : 0) : ((attr & kAttrFixed) ? 0 : 1);
}
