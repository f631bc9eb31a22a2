// CManager: the display attributes of the reading and its width as shown.
//
// Characters typed in a fixed input mode are not offered for conversion,
// so they take the attribute of converted text. The input limit of a
// composition is a width in bytes of UTF-16 text: two bytes per character
// shown, a kana and the voiced mark it takes counting as one character,
// and a run shown as romaji counting its letters.
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr BYTE kAttrAlnum = 0x08;      // alphanumeric: no voiced-mark joining
constexpr BYTE kAttrShowRoma = 0x04;   // shown as its romaji
constexpr int kLastCutPosition = 199;  // a reading cut never goes past it

// chkdaku's kind: the voiced U joins only in a kana attribute.
short JoinKind(BYTE attribute) { return (attribute & (0x02 | 0x04)) ? 0 : 1; }

}  // namespace

void CManager::katrsetsub(unsigned char* attr) const {
  if (m_editState == kEditKugiri) {
    *attr = *attr == kInputHenCol ? kKoteiCol : kKoteiBunCol;
  } else if (*attr != kKoteiCurCol) {
    *attr = *attr == kInputHenCurCol ? kKoteiCurCol : kKoteiCol;
  }
}

void CManager::katrset(short start, short len, unsigned char* dspAttr, short dspLen) {
  if (!ReadingReady() || len <= 0 || start < 0 || start + len > m_pConvertEngine->CurKanaLen) return;
  CConvertEngine* ce = m_pConvertEngine;
  const short* adjust = ce->pRomaAdjust + start;
  const unsigned char* attrs = ce->pKanaAttribute + start;
  unsigned char unified[CE_MAX_KANA];
  if (ce->ZnhnUnityType != 0 && ce->ZnhnHykExtraflg[0] != 0) {
    const unsigned char* roma = adjust[0] != kRomaInUnit ? ce->pRomaString : nullptr;
    if (ce->ZenOrHanUnityReadAttr(len, ce->pKanaString + start, attrs, ce->pKanaReadSource + start,
                                  roma, adjust, unified, 0) > 0) {
      attrs = unified;
    }
  }
  const unsigned char* yomi = ce->pKanaString + start;
  int o = 0;
  short i = 0;
  while (i < len) {
    const BYTE a = attrs[i];
    if (!(a & kAttrFixed) && (a & kAttrShowRoma)) {
      // Shown as the romaji letters of its unit.
      short next = static_cast<short>(i + 1);
      while (next < len && adjust[next] == kRomaInUnit) ++next;
      const int end = start + next >= ce->CurKanaLen ? ce->CurRomaLen : adjust[next];
      if (adjust[i] != kRomaInUnit && end > adjust[i]) o += 2 * (end - adjust[i]);
      i = next;
      continue;
    }
    if (!(a & kAttrAlnum) && i + 1 < len && attrs[i + 1] == a &&
        chkdaku(JoinKind(a), yomi[i], yomi[i + 1])) {
      ++i;  // the voiced mark is part of the character
    }
    if ((a & kAttrFixed) && o + 1 < dspLen) {
      katrsetsub(dspAttr + o);
      katrsetsub(dspAttr + o + 1);
    }
    o += 2;
    ++i;
  }
}

short CManager::ProperPos(short pos) {
  if (!ReadingReady()) return pos;
  const short* adjust = m_pConvertEngine->pRomaAdjust;
  while (pos > 0 && adjust[pos] == kRomaInUnit) --pos;
  return pos;
}

short CManager::inhc_09_w(short runStart, short runEnd, short widthBefore, unsigned short limit) {
  // The last unit start of the run whose romaji before it still fits.
  const short* adjust = m_pConvertEngine->pRomaAdjust;
  short last = runStart;
  for (short p = runStart; p <= runEnd && p <= kLastCutPosition; ++p) {
    if (adjust[p] == kRomaInUnit) continue;
    if (widthBefore + 2 * (adjust[p] - adjust[runStart]) > limit) break;
    last = p;
  }
  return last;
}

short CManager::InHychk_w(short start, short count, unsigned short limit) {
  if (!ReadingReady() || count <= 0 || start < 0) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  const short end = static_cast<short>(std::min<int>(start + count, ce->CurKanaLen));
  const unsigned char* yomi = ce->pKanaString;
  const unsigned char* attr = ce->pKanaAttribute;
  const short* adjust = ce->pRomaAdjust;
  const BYTE inputMeasure = static_cast<BYTE>((ce->InputAttr & ~0x01) | kAttrFixed);
  int w = 0;
  short cut = -1;
  short i = start;
  while (i < end && cut < 0) {
    const BYTE own = attr[i];
    short j = static_cast<short>(i + 1);
    while (j < end && attr[j] == own) ++j;
    const bool typed = !(own & kAttrFixed);
    const BYTE m = typed ? inputMeasure : own;
    const int before = w;
    if ((m & kAttrFixed) && (m & kAttrShowRoma)) {
      if (typed) {
        // The romaji letters of the run as typed.
        short k = j;
        while (k < ce->CurKanaLen && adjust[k] == kRomaInUnit) ++k;
        const int to = k >= ce->CurKanaLen ? ce->CurRomaLen : adjust[k];
        w += 2 * std::max(0, to - adjust[i]);
        if (w > limit) cut = inhc_09_w(i, j, static_cast<short>(before), limit);
      } else {
        // One romaji byte per position.
        w += 2 * (j - i);
        if (w > limit) cut = static_cast<short>(i + (limit - before) / 2);
      }
    } else if (m & kAttrAlnum) {
      w += 2 * (j - i);
      // Two bytes per character: the first position that no longer fits.
      if (w > limit) cut = static_cast<short>(j - (w - limit + 1) / 2);
    } else {
      for (short k = i; k < j; ++k) {
        if (k + 1 < j && chkdaku(JoinKind(m), yomi[k], yomi[k + 1])) ++k;
        w += 2;
        if (w > limit) {
          cut = k;
          break;
        }
      }
    }
    i = j;
  }
  if (cut <= start) return 0;
  const short proper = ProperPos(cut);
  return proper <= start ? 0 : static_cast<short>(proper - start);
}

int CManager::IsHanAlphabetW(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
int CManager::IsHanNumericalW(WCHAR c) { return c >= u'0' && c <= u'9'; }
int CManager::IsHanSignW(WCHAR c) {
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7F) || (c >= 0xFF61 && c <= 0xFF65);
}
int CManager::IsHanKatakanaW(WCHAR c) { return c >= 0xFF66 && c <= 0xFF9F; }
