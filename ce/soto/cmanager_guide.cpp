// CManager: the mode text, the guide line, the display line and the error
// messages.
//
// Hosts that draw the input method's own lines get three texts of cells
// (one UTF-16 unit and one attribute byte each, the attribute a colour code
// the host maps to a style): the mode text (16 cells), the guide line
// (candidates of the page, comments, error messages, symbol and code
// guides) and the display line (the composition, clause by clause). The
// handlers write them here and set the change bits; the display fill copies
// them into the packet, the display line becoming the composition text.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "ce/convert_engine.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/soto/cmanager.h"
#include "common/text_units.h"

namespace {

// Attribute bytes.
constexpr WORD SysLineBackCol = 16;  // an empty cell
// The cells of the mode text share one colour.
constexpr WORD RotModCol = 31;
constexpr WORD KoteiModCol = 31;
constexpr WORD KanSubModCol = 31;
constexpr WORD HenModCol = 31;
constexpr WORD GakuOffModCol = 31;
constexpr WORD KanModCol = 31;
constexpr WORD HosokuCol = 21;
constexpr WORD FocusKohoCol = 19;
constexpr WORD JikohoCol = 20;
constexpr WORD CommentCol = 10;
constexpr WORD CommentBunCol = 9;
// A comment shows at most 100 units, its line feeds as middle dots.
constexpr int kCommentMax = 100;
constexpr WCHAR kCommentLineMark = 0x30FB;
constexpr WORD ErrMesCol = 22;
constexpr WORD HenBunCol = 1;
constexpr WORD HenkanCol = 2;
constexpr WORD MihenBunCol = 3;
constexpr WORD InputHenCol = 0;
constexpr WORD InputHenCurCol = 5;
constexpr WORD KoteiCol = 6;
constexpr WORD KoteiCurCol = 7;
constexpr WORD KoteiBunCol = 8;

constexpr WORD kGuideKind = 0x0002;
// The mode text starts at cell 8; the cells before it hold the typing-code
// shift of half-width input.
constexpr short kModeStart = 8;
// Candidates of the guide line: the gap between two items, the count of
// the candidates left ("残" and three cells) at the line's width less 14.
constexpr short kCandGap = 4;
constexpr short kCountFromEnd = 14;

// Guide-information kinds and flags.
constexpr DWORD kInfoCode = 1, kInfoKigo = 2, kInfoCand = 4, kInfoErr = 8, kInfoProf = 256;
constexpr DWORD kInfoShown = 0x10000000, kInfoErrFlag = 0x40000000, kInfoProfFlag = 0x80000000;

// Error messages by number, each 36 display columns wide; the numbers not
// listed have no text.
struct ErrorText {
  short n;
  const WCHAR* text;
};
constexpr ErrorText ErrMesBuf[] = {
    {1, u"  辞書ファイルが見つかりません      "}, {2, u"  辞書として扱えません              "},
    {3, u"  辞書ファイルをオープンできません  "}, {4, u"  辞書ファイルが設定されていません  "},
    {10, u"  書き込み禁止エラー                "}, {11, u"  ドライブの準備ができていません    "},
    {17, u"  読みが不適切です                  "}, {18, u"  削除できません                    "},
    {19, u"  メモリ不足です                    "},
};
constexpr short kErrorCount = 36;

const WCHAR* ErrorTextOf(short n) {
  for (const ErrorText& e : ErrMesBuf) {
    if (e.n == n) return e.text;
  }
  return u"";
}

// Mode texts: the character type (by type byte 0 to 12, then the
// alphanumeric toggle's full- and half-width marks), the conversion mode,
// romaji or kana input, the machine, the half-width modes, the typing-code
// shift marks.
constexpr BYTE ModeMojiKindTbl[13] = {0, 1, 2, 0, 3, 0, 0, 0, 0, 4, 4, 0, 5};
constexpr const WCHAR* ModeMojiKindStrAddr[] = {u"  ", u"あ", u"ア", u"Ａ",
                                                u"ｱ ", u"A ", u"※", u"* "};
constexpr int kToggleFull = 6, kToggleHalf = 7;
constexpr const WCHAR* ModeTrnsKindStrAddr[] = {u"連", u"複", u"自"};
constexpr const WCHAR* kModeFixed = u"固";
constexpr const WCHAR* ModeRomaKindStrAddr[] = {u"Ｒ", u"ｶﾅ"};
constexpr const WCHAR* ModeKanjiStr = u"漢";
constexpr const WCHAR* ModeHankKindStrAddr[] = {u"    半角", u"発音半角", u"欧文半角", u"独語半角",
                                                u"仏語半角"};
constexpr const WCHAR* ModeTdrjKindStrAddr[] = {u"  ", u"´",  u"｀", u"＾", u"¨",
                                                u"ﾟ ", u"~ ", u"v ", u"Ｎ"};
constexpr const WCHAR* ModeCodeStr = u"    ｺｰﾄﾞ";
constexpr const WCHAR* ModeKigoKindStrNorm = u"    記号";

}  // namespace

void CManager::AplMessage(unsigned short kind, short position, const WCHAR* text,
                          const WORD* attributes) {
  const int len = quibtext::UnitLength(text);
  if (kind == ap_mod) {
    m_changeBits |= QUIBCE_CHG_MODETEXT;
    const short pos = position < 0 ? 0 : position;
    setmodl_w(pos, text, attributes != nullptr ? attributes[0] : SysLineBackCol,
              static_cast<short>(len));
    m_modeTextLen = static_cast<WORD>(pos + len > cmanager::kModeCells ? cmanager::kModeCells : pos + len);
    return;
  }
  if (m_guideMsgWord & kGuideError) {
    // An error message stays until a write of kind 0 or the next key.
    if (kind == ap_clr) m_guideInfoSavedKind = m_guideInfoSavedFlags = 0;
    if (kind == ap_sysprof) {
      m_changeBits |= QUIBCE_CHG_COMMENT;
      m_guideInfoSavedKind = kInfoProf;
      m_guideInfoSavedFlags = kInfoProfFlag;
    }
    if (kind != 0) return;
  }
  if (kind & kGuideKind) {
    m_changeBits |= QUIBCE_CHG_GUIDE;
    if (kind == ap_clr) {
      m_guideLen = 0;
      m_guideText[0] = 0;
    }
    setsysl_w(position, text, attributes, static_cast<short>(len));
    // The line holds at most its width in cells of up to two columns; the
    // host counts the columns.
    const int columns = 2 * GuideWidth() > 0xFF ? 0xFF : 2 * GuideWidth();
    m_guideMsgWord = static_cast<WORD>((kind & kGuideError) + columns);
    switch (kind) {
      case ap_clr:
        m_guideMsgWord = 0;
        break;
      case ap_err:
        m_changeBits |= QUIBCE_CHG_ERROR;
        SetGuideInfoExtra(kInfoErr, kInfoErrFlag);
        break;
      case ap_syscode:
        SetGuideInfoExtra(kInfoCode, kInfoShown);
        break;
      case ap_syskigo:
        SetGuideInfoExtra(kInfoKigo, kInfoShown);
        break;
      case ap_syscand:
        SetGuideInfoExtra(kInfoCand, kInfoShown);
        break;
      case ap_sysprof:
        SetGuideInfoExtra(kInfoProf, kInfoProfFlag);
        m_changeBits |= QUIBCE_CHG_COMMENT;
        break;
      default:
        break;
    }
    return;
  }
  // The display line, which the packet shows as the composition. The
  // highlight starts behind the cells that did not change.
  const short cell = static_cast<short>(position < 0 ? 0 : position / 2);
  const int n = cell + len > cmanager::kDisplayCells ? cmanager::kDisplayCells - cell : len;
  if (n < 0) return;
  if (m_highlightStart == 0) {
    m_highlightStart =
        static_cast<WORD>(2 * WcharStrAttrCmp(text, attributes, m_compText + cell,
                                              m_compAttr + cell, n));
  }
  for (int i = 0; i < n; ++i) {
    m_compText[cell + i] = text[i];
    m_compAttr[cell + i] = attributes != nullptr ? attributes[i] : InputHenCol;
  }
  m_compText[cell + n] = 0;
  m_compLen = static_cast<WORD>(2 * (cell + n));
}

void CManager::meseg(unsigned short kind, short position, const WCHAR* text, short attribute) {
  WORD attrs[cmanager::kGuideCells + 1];
  const int len = quibtext::UnitLength(text);
  for (int i = 0; i <= len && i <= cmanager::kGuideCells; ++i) attrs[i] = static_cast<WORD>(attribute);
  if (len > cmanager::kGuideCells) {
    WCHAR cut[cmanager::kGuideCells + 1];
    std::memcpy(cut, text, cmanager::kGuideCells * sizeof(WCHAR));
    cut[cmanager::kGuideCells] = 0;
    AplMessage(kind, position, cut, attrs);
    return;
  }
  AplMessage(kind, position, text, attrs);
}

void CManager::setmodl_w(short position, const WCHAR* text, WORD attribute, short count) {
  for (int i = 0; i < count && position + i < cmanager::kModeCells; ++i) {
    m_modeText[position + i] = text[i];
    m_modeAttr[position + i] = attribute;
  }
}

void CManager::setsysl_w(short position, const WCHAR* text, const WORD* attributes, short count) {
  if (position < 0) position = 0;
  if (position >= cmanager::kGuideCells) return;
  // Cells between the end of the line and the position are blank.
  for (int i = m_guideLen; i < position; ++i) {
    m_guideText[i] = u' ';
    m_guideAttr[i] = SysLineBackCol;
  }
  const int n = position + count > cmanager::kGuideCells ? cmanager::kGuideCells - position : count;
  for (int i = 0; i < n; ++i) {
    m_guideText[position + i] = text[i];
    m_guideAttr[position + i] = attributes != nullptr ? attributes[i] : SysLineBackCol;
  }
  if (m_guideLen < position + n) m_guideLen = static_cast<short>(position + n);
  m_guideText[m_guideLen] = 0;
}

void CManager::setdspl_w(short position, const WCHAR* text, const WORD* attributes, short count) {
  const int cell = position < 0 ? 0 : position / 2;
  for (int i = 0; i < count && cell + i < cmanager::kDisplayCells; ++i) {
    m_dspLine[cell + i] = text[i];
    m_dspAttr[cell + i] = attributes != nullptr ? attributes[i] : InputHenCol;
  }
}

void CManager::SetGuideInfoExtra(unsigned long kind, unsigned long flags) {
  if (kind == m_guideInfoKind) return;
  if (m_guideInfoKind != 0 && (m_guideInfoFlags & 0x80000000u)) {
    m_guideInfoSavedKind = m_guideInfoKind;
    m_guideInfoSavedFlags = m_guideInfoFlags;
  }
  m_guideInfoKind = static_cast<DWORD>(kind);
  m_guideInfoFlags = static_cast<DWORD>(flags);
}

void CManager::sysclrs(short n) {
  if (n < 0) n = 0;
  if (n > cmanager::kGuideCells) n = cmanager::kGuideCells;
  WCHAR spaces[cmanager::kGuideCells + 1];
  for (int i = 0; i < n; ++i) spaces[i] = u' ';
  spaces[n] = 0;
  m_guideCommentPos = 0;
  meseg(ap_clr, 0, spaces, SysLineBackCol);
}

void CManager::syscl2() { sysclrs(GuideWidth()); }

void CManager::sysclr() { sysclrs(GuideClearWidth()); }

void CManager::emeseg(short n) {
  if (!m_errMesSw || m_errShown) return;
  m_errShown = 1;  // one error message per request
  sysclr();
  const WCHAR* text = n >= 0 && n < kErrorCount ? ErrorTextOf(n) : u"";
  const int len = quibtext::UnitLength(text);
  if (len == 0) return;
  const int kept = len < cmanager::kGuideCells ? len : cmanager::kGuideCells;
  std::memcpy(m_errText, text, kept * sizeof(WCHAR));
  m_errText[kept] = 0;
  m_errLen = static_cast<WORD>(kept);
  m_errKind = 2;
  m_errParam = n == 1 || n == 2 || n == 4 ? 16 : 0;
  meseg(ap_err, GuideBase(), text, ErrMesCol);
}

int CManager::CallSepErrMesEvent(short n) {
  if (n == 0) return 0;
  emeseg(n);
  return 1;
}

int CManager::PostSepErrMesEvent(short n) {
  if (n == 0 || m_pendingMsg != 0) return 0;
  m_pendingMsg = static_cast<WORD>(n);
  return 1;
}

void CManager::modmsg() {
  WCHAR blank[cmanager::kModeCells + 1];
  for (int i = 0; i < cmanager::kModeCells; ++i) blank[i] = u' ';
  blank[cmanager::kModeCells] = 0;
  const WORD back = SysLineBackCol;
  AplMessage(ap_mod, 0, blank, &back);
  m_modeTextLen = 0;
  switch (m_inputState) {
    case 1:
    case 2:
    case 7:
    case 8:
      modstatus1();
      break;
    case 3:
      modstatus2();
      break;
    case 4:
    case 5:
      modstatus3();
      break;
    case 6:
    case 9:
      modstatus4();
      break;
    default:
      break;
  }
}

void CManager::modstatus1() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  const BYTE type = m_fixedMode != 0 ? m_fixedMode : static_cast<BYTE>(ce->InputAttr & 0x0F);
  int entry = type < std::size(ModeMojiKindTbl) ? ModeMojiKindTbl[type] : 0;
  if (m_alnumToggle) entry = entry == 4 || entry == 5 ? kToggleHalf : kToggleFull;
  const WORD typeCol = m_fixedMode != 0 ? KoteiModCol : KanSubModCol;
  short pos = kModeStart;
  AplMessage(ap_mod, pos, ModeMojiKindStrAddr[entry], &typeCol);
  pos = static_cast<short>(m_modeTextLen);
  // The colour follows the default set's learning mode, which the packet
  // reports too.
  m_learnMode = static_cast<BYTE>(getDicGakuMode(getSystemDicNo()));
  const WORD henCol = m_learnMode ? HenModCol : GakuOffModCol;
  const int hen = ce->HenMode >= 0 && ce->HenMode <= 2 ? ce->HenMode : 0;
  AplMessage(ap_mod, pos, m_fixedMode != 0 ? kModeFixed : ModeTrnsKindStrAddr[hen], &henCol);
  pos = static_cast<short>(m_modeTextLen);
  AplMessage(ap_mod, pos, ModeRomaKindStrAddr[ce->KanaInputMode ? 1 : 0], &KanModCol);
  pos = static_cast<short>(m_modeTextLen);
  AplMessage(ap_mod, pos, ModeKanjiStr, &RotModCol);
}

void CManager::modstatus2() {
  const int han = m_hanMode < std::size(ModeHankKindStrAddr) ? m_hanMode : 0;
  if (m_hanMode != 0 && m_typingShift != 0) {
    // The pending typing-code shift in brackets, then the mode.
    int mark = m_typingShift < 0 ? 8 : m_typingShift;
    if (mark >= static_cast<int>(std::size(ModeTdrjKindStrAddr))) mark = 0;
    AplMessage(ap_mod, 0, u"【", &HosokuCol);
    AplMessage(ap_mod, 1, ModeTdrjKindStrAddr[mark], &HosokuCol);
    AplMessage(ap_mod, static_cast<short>(m_modeTextLen), u"】", &HosokuCol);
    AplMessage(ap_mod, static_cast<short>(m_modeTextLen), ModeHankKindStrAddr[han], &RotModCol);
  } else {
    AplMessage(ap_mod, kModeStart, ModeHankKindStrAddr[han], &RotModCol);
  }
}

void CManager::modstatus3() { AplMessage(ap_mod, kModeStart, ModeCodeStr, &RotModCol); }

void CManager::modstatus4() { AplMessage(ap_mod, kModeStart, ModeKigoKindStrNorm, &RotModCol); }

void CManager::CommentGuideDisp(short len, const WCHAR* text) {
  if (m_guideCommentPos == 0) sysclr();
  const short end = GuideWidth();
  const short pos = m_guideCommentPos;
  if (pos >= end || len <= 0 || text == nullptr) return;
  const short n = pos + len > end ? static_cast<short>(end - pos) : len;
  WCHAR cut[cmanager::kGuideCells + 1];
  std::memcpy(cut, text, n * sizeof(WCHAR));
  cut[n] = 0;
  meseg(ap_sysprof, pos, cut, CommentCol);
  m_guideCommentPos = static_cast<short>(pos + n);
}

void CManager::SyslKohoDisp() {
  CConvertEngine* ce = m_pConvertEngine;
  sysclr();
  m_guideCandCount = 0;
  if (ce == nullptr || ce->KohoTable == nullptr || ce->KohoBuf == nullptr) return;
  const short width = GuideWidth();
  const short countAt = static_cast<short>(width - kCountFromEnd);
  // The page the candidate procedures keep; without one, the page of the
  // current candidate.
  const int perPage = m_guideLayout[4] > 0 && m_guideLayout[4] <= cmanager::kGuideCandItems
                          ? m_guideLayout[4]
                          : cmanager::kGuideCandItems;
  int top = m_kohoPageTop, end = m_kohoPageEnd;
  if (end <= top) {
    top = m_kohoCurrent / perPage * perPage;
    end = top + perPage;
  }
  if (end > ce->KohoCount) end = ce->KohoCount;
  if (end - top > cmanager::kGuideCandItems) end = top + cmanager::kGuideCandItems;
  // A text is cut to the line's width less 4 bytes, an even count.
  const int maxUnits = ((width - 4) & ~1) / 2;
  short pos = 0;
  for (int i = top; i < end; ++i) {
    const HTBL& row = ce->KohoTable[i];
    int units = row.WordHyoLen / 2;
    if (units > maxUnits) units = maxUnits;
    WCHAR item[cmanager::kGuideCells + 1];
    item[0] = static_cast<WCHAR>(u'1' + (i - top));
    item[1] = u'.';
    if (row.HyokiPos + units * 2 <= ce->KohoBufMax) {
      std::memcpy(item + 2, ce->KohoBuf + row.HyokiPos, units * sizeof(WCHAR));
    } else {
      units = 0;
    }
    item[2 + units] = 0;
    // Items never run into the count of the candidates left.
    if (pos + 2 + units > countAt) break;
    meseg(ap_syscand, pos, item, i == m_kohoCurrent ? FocusKohoCol : JikohoCol);
    m_guideCandPos[m_guideCandCount++] = static_cast<WORD>(pos);
    pos = static_cast<short>(pos + 2 + units + kCandGap);
  }
  int left = m_kohoCount - 1 - m_kohoCurrent;
  if (left < 0) left = 0;
  if (left > 999) left = 999;
  WCHAR count[5] = {u'残', u' ', u' ', u' ', 0};
  for (int cell = 3; cell >= 1; --cell) {
    count[cell] = static_cast<WCHAR>(u'0' + left % 10);
    left /= 10;
    if (left == 0) break;
  }
  meseg(ap_syscand, countAt, count, HosokuCol);
}

int CManager::ReadingDisplay(short start, short n, WCHAR* out) const {
  out[0] = 0;
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr || n <= 0) return 0;
  // The display counts from the start of the composition, the engine's
  // reading helpers from the focus: with the focus moved past clauses
  // the two differ by the reading before it.
  const int front = ce->pKanaString != nullptr ? static_cast<int>(ce->pKanaString - ce->KanaString) : 0;
  int units = 0;
  ce->inhyget_w(start - front, n, out, &units);
  return units;
}

short CManager::PutDisplay(short position, const WCHAR* text, int units, WORD attribute) {
  WORD attrs[kReadingDisplayMax];
  if (units > kReadingDisplayMax) units = kReadingDisplayMax;
  for (int k = 0; k < units; ++k) attrs[k] = attribute;
  setdspl_w(position, text, attrs, static_cast<short>(units));
  return static_cast<short>(position + 2 * units);
}

short CManager::NotationPhraseDisp(short position, short first, short end, short focus,
                                   short* cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  if (end > CE_MAX_BUNSETU) end = CE_MAX_BUNSETU;
  for (short i = first < 0 ? 0 : first; i < end; ++i) {
    // The tables count from the focus; the notation from its start.
    const int from = ce->MentionStopTbl[i] + ce->PreMentionLen;
    const int to = ce->MentionStopTbl[i + 1] + ce->PreMentionLen;
    if (from < 0 || to < from || to > CE_MAX_KANA) break;
    WCHAR text[CE_MAX_KANA / 2 + 1];
    const int units = (to - from) / 2;
    std::memcpy(text, ce->MentionString + (from & ~1), units * sizeof(WCHAR));
    position = PutDisplay(position, text, units, i == focus ? HenkanCol : HenBunCol);
    if (i == focus && cursor != nullptr) *cursor = position;
    position = CommentPhraseDisp(position, i, focus);
  }
  return position;
}

short CManager::CommentDisplayWidth(int len) const {
  if (len <= 0) return 0;
  if (m_proofCmntPos == 1) return static_cast<short>(m_cmntIndexMarkLen);
  return static_cast<short>(len + m_cmntMarkLen[0] + m_cmntMarkLen[1]);
}

short CManager::CommentPhraseDisp(short position, short clause, short focus) {
  if (m_pCmntManager == nullptr) return position;
  const int len = std::min(m_pCmntManager->getCmntStrLen(clause), kCommentMax);
  const WCHAR* comment = m_pCmntManager->getCmntStr(clause);
  if (len <= 0 || comment == nullptr) return position;
  const WORD attribute = clause == focus ? CommentBunCol : CommentCol;
  // With comments in the guide line the composition shows only where one
  // is; the host takes the focused clause's text from the packet.
  if (m_proofCmntPos == 1) return PutDisplay(position, m_cmntIndexMark, m_cmntIndexMarkLen, attribute);
  WCHAR text[cmanager::kMarkLen * 2 + kCommentMax];
  int n = 0;
  for (int k = 0; k < m_cmntMarkLen[0] && k < cmanager::kMarkLen; ++k) text[n++] = m_cmntMark[0][k];
  for (int k = 0; k < len; ++k) text[n++] = comment[k] == 0x000A ? kCommentLineMark : comment[k];
  for (int k = 0; k < m_cmntMarkLen[1] && k < cmanager::kMarkLen; ++k) text[n++] = m_cmntMark[1][k];
  return PutDisplay(position, text, n, attribute);
}

QUIBCECMNTREC* CManager::FocusCommentRecord() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_pCmntManager == nullptr || ce == nullptr || m_editState < kEditConverted || m_editState > kEditCandidateList)
    return nullptr;
  // The comments are written by the conversion step, which may run on the
  // analysis thread.
  WaitSepaThread();
  const short focus = ce->PreBunsetuNum;
  const int len = std::min(m_pCmntManager->getCmntStrLen(focus), kCommentMax);
  const WCHAR* comment = m_pCmntManager->getCmntStr(focus);
  if (len <= 0 || comment == nullptr) return nullptr;
  std::memcpy(m_cmntRecord.wzText, comment, len * sizeof(WCHAR));
  m_cmntRecord.wzText[len] = 0;
  m_cmntRecord.wKouseiLen =
      static_cast<WORD>(std::min(m_pCmntManager->getKouseiCmntStrLen(focus), len));
  return &m_cmntRecord;
}

short CManager::InActivePhraseDisp(short position) {
  return NotationPhraseDisp(position, 0, m_pConvertEngine->PreBunsetuNum, -1, nullptr);
}

short CManager::ActivePhraseDisp(short position, short* cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  const short pre = ce->PreBunsetuNum;
  short all = static_cast<short>(pre + ce->CurBunsetuNum);
  if (all > CE_MAX_BUNSETU) all = CE_MAX_BUNSETU;
  position = NotationPhraseDisp(position, pre, all, pre, cursor);
  // Reading not yet converted follows the clauses.
  const int done = all >= 0 ? ce->KanaStopTbl[all] + ce->PreKanaLen : 0;
  const int total = ce->PreKanaLen + ce->CurKanaLen;
  if (done < total) {
    WCHAR text[kReadingDisplayMax];
    const int units = ReadingDisplay(static_cast<short>(done), static_cast<short>(total - done), text);
    position = PutDisplay(position, text, units, MihenBunCol);
  }
  return position;
}

short CManager::KugiriPhraseDisp(short position, short* cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  const short pre = ce->PreBunsetuNum;
  if (pre < 0 || pre >= CE_MAX_BUNSETU) return position;
  // The delimited reading at the front of the window: the part up to the
  // delimiter (the next conversion's first clause), then the rest of it as
  // input; the clauses still converted follow with their notation.
  const int start = ce->PreKanaLen;
  const int henLen = std::clamp<int>(m_henYomiLen, 0, ce->CurKanaLen);
  const int cut = start + std::clamp<int>(m_yomiCsr, 0, henLen);
  WCHAR text[kReadingDisplayMax];
  int units = ReadingDisplay(static_cast<short>(start), static_cast<short>(cut - start), text);
  const short front = position;
  position = PutDisplay(position, text, units,
                        ce->KanaAttribute[start] & 0x10 ? KoteiBunCol : MihenBunCol);
  m_kugiHyokiLen = static_cast<short>(position - front);
  *cursor = position;
  if (start + henLen > cut) {
    units = ReadingDisplay(static_cast<short>(cut), static_cast<short>(start + henLen - cut), text);
    position = PutDisplay(position, text, units, InputHenCol);
  }
  return NotationPhraseDisp(position, pre, static_cast<short>(pre + ce->CurBunsetuNum), -1, nullptr);
}

short CManager::ReadingPhraseDisp(short position, short* cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  const short base = ce->PreKanaLen;
  short csr = m_yomiCsr;
  if (csr < 0) csr = 0;
  if (csr > ce->CurKanaLen) csr = ce->CurKanaLen;
  // Runs of equal kind (typed or fixed-type input), so that each cell gets
  // its colour; the cell at the cursor is marked.
  auto runs = [&](short from, short to, bool markFirst) {
    short i = from;
    while (i < to) {
      const bool fixed = (ce->KanaAttribute[base + i] & 0x10) != 0;
      short j = static_cast<short>(i + 1);
      while (j < to && ((ce->KanaAttribute[base + j] & 0x10) != 0) == fixed) ++j;
      WCHAR text[kReadingDisplayMax];
      WORD attrs[kReadingDisplayMax];
      const int units = ReadingDisplay(static_cast<short>(base + i), static_cast<short>(j - i), text);
      for (int k = 0; k < units; ++k) attrs[k] = fixed ? KoteiCol : InputHenCol;
      if (markFirst && i == from && units > 0) attrs[0] = fixed ? KoteiCurCol : InputHenCurCol;
      setdspl_w(position, text, attrs, static_cast<short>(units));
      position = static_cast<short>(position + 2 * units);
      i = j;
    }
  };
  runs(0, csr, false);
  // Typed characters not yet kana, shown in the width of the input mode.
  const int pending = m_pendingRoma < 0                   ? 0
                      : m_pendingRoma > cmanager::kIbufSize ? cmanager::kIbufSize
                                                            : m_pendingRoma;
  short insertion = position;
  if (pending > 0) {
    WCHAR text[2 * cmanager::kIbufSize + 1];
    const int units = (ce->InputAttr & 0x08) ? ce->HanCvts_w(m_ibuf, pending, text)
                                             : ce->hkcvt_w(1, m_ibuf, pending, text);
    // Letters taken back from the reading are edited where the insertion
    // point stands among them: the cursor shows there, one cell a letter.
    const int before = std::clamp<int>(m_ibufPos, 0, units);
    insertion = static_cast<short>(position + 2 * before);
    position = PutDisplay(position, text, units, m_fixedMode != 0 ? KoteiCol : InputHenCol);
  }
  *cursor = insertion;
  runs(csr, ce->CurKanaLen, true);
  return position;
}

void CManager::SysDisp() {
  if (m_dspSuppress) return;
  CConvertEngine* ce = m_pConvertEngine;
  // Candidates go to the guide line unless the candidate window shows
  // them (a list request in force).
  const bool windowUsed = m_wndRequest < 0 && m_wndRequest != kWndNone;
  if (m_editState == kEditCandidateList && !windowUsed) {
    SyslKohoDisp();
  } else if (m_guideInfoKind == kInfoCand && m_guideMsgWord != 0) {
    sysclr();
  }
  short position = 0, cursor = 0;
  if (ce != nullptr && ce->KanaString != nullptr && ce->MentionStopTbl != nullptr &&
      m_inputState != 0) {
    position = InActivePhraseDisp(position);
    cursor = position;
    if (m_editState == kEditKugiri) {
      position = KugiriPhraseDisp(position, &cursor);
    } else if (m_editState >= kEditConverted) {
      position = ActivePhraseDisp(position, &cursor);
    } else {
      position = ReadingPhraseDisp(position, &cursor);
    }
  }
  m_dspLen =
      static_cast<short>(position / 2 > cmanager::kDisplayCells ? cmanager::kDisplayCells : position / 2);
  m_dspLine[m_dspLen] = 0;
  if (cursor / 2 > m_dspLen) cursor = static_cast<short>(2 * m_dspLen);
  m_cursor = static_cast<WORD>(cursor);
  m_compDisplayLen = static_cast<WORD>(2 * m_dspLen);
  m_changeBits |= QUIBCE_CHG_COMP | QUIBCE_CHG_CURSOR | QUIBCE_CHG_HIGHLIGHT;
}

short CManager::PreCheckOverflowSysDisp() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KanaString == nullptr) return 0;
  // Two cells per character: the clauses, the reading before the cursor,
  // the pending characters and the rest of the reading.
  int cells = 0;
  short all = static_cast<short>(ce->PreBunsetuNum + (m_editState >= kEditConverted ? ce->CurBunsetuNum : 0));
  if (all > CE_MAX_BUNSETU) all = CE_MAX_BUNSETU;
  if (all > 0 && ce->MentionStopTbl != nullptr) cells += ce->MentionStopTbl[all] + ce->PreMentionLen;
  if (m_editState < kEditConverted) {
    WCHAR text[kReadingDisplayMax];
    short csr = m_yomiCsr < 0 ? 0 : m_yomiCsr > ce->CurKanaLen ? ce->CurKanaLen : m_yomiCsr;
    cells += 2 * ReadingDisplay(ce->PreKanaLen, csr, text);
    cells += 2 * (m_pendingRoma > 0 ? m_pendingRoma : 0);
    cells += 2 * ReadingDisplay(static_cast<short>(ce->PreKanaLen + csr),
                                static_cast<short>(ce->CurKanaLen - csr), text);
  }
  return cells > cmanager::kDisplayCells ? 1 : 0;
}

void CManager::MakeDsp(unsigned char* dst, unsigned char* attr, const unsigned char* src,
                       short attribute, short n) {
  for (short i = 0; i < n; ++i) {
    attr[i] = static_cast<unsigned char>(attribute);
    dst[i] = src[i];
  }
}

void CManager::Bell() {
  if (m_errBeepSw) m_uiRequest[0] = 1;
}
