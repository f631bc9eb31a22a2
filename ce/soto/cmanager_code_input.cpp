// CManager: the code-input machine: characters entered by their code, and
// the symbol table.
//
// The second key machine of the session (machines 3 and 4). In code input
// (states 4 and 5) the user types a character's code as four hexadecimal
// digits (JIS or Shift-JIS) or as a kuten number of four or five decimal
// digits; the guide line shows the digits and the character, and commit
// hands the character to the host. The symbol table (states 6 and 9) shows
// one page of symbols in Shift-JIS order on the guide line with the code of
// the focused one; the user moves the focus, pages, jumps by kuten row and
// commits a symbol.
//
// Codes. A kuten number is ku x 100 + ten, a kuten pair ku x 256 + ten;
// rows 1 to 94 are JIS X 0208, rows 95 to 120 the user-defined area, which
// Shift-JIS places at lead bytes 0xF0 to 0xFC. Every code a page or a typed
// number reaches is carried into the valid Shift-JIS ranges before use, so
// neither the host's digits nor paging can name a code outside them.
#include <cstring>
#include <iterator>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "platform/ucs_width.h"
#include "fkey_numbers.h"

namespace {

// Valid Shift-JIS ranges, in order; the disabled one never matches.
struct SjisRange {
  // Both ends are inclusive and only the whole code is compared, so a bad trail byte inside a
  // range, such as 0x817F, still matches. Trail bytes are dealt with separately in SftJisLowChk,
  // YukoSft and kgchk.
  WORD low, high;
  bool enabled;
};
// Must stay ascending and without overlap: HoseiCodeNext takes the first match walking forward and
// HoseiCodePrv the first walking backward. The outermost enabled ends must agree with kFirstValid
// and kLastValid, which the searches return when they wrap.
constexpr SjisRange kSjisRanges[] = {
    {0x8140, 0x9FFC, true}, {0xE040, 0xEFFC, true},  {0xF040, 0xF9FC, true},
    {0xFA40, 0xFCFC, true}, {0xFFFE, 0xFFFE, false},
};
constexpr WORD kFirstValid = 0x8140;
constexpr WORD kLastValid = 0xFCFC;
// Paging back below the first code goes on at the last page.
constexpr WORD kWrapBack = 0xFCF9;
constexpr WORD kUserDefined = 0xF040;
// Fills the cells behind the last symbol of a page and stands in for an index outside the page.
constexpr WORD kEmptyCell = 0x8140;
using cmanager::kKigoCellsMax;

// Code types.
constexpr BYTE kJis = 0, kSjis = 1, kKuten = 2;
constexpr const WCHAR* kTypeLabel[] = {u"  JIS ", u"ｼﾌﾄJIS", u" 区点 "};
constexpr const WCHAR* kCodeBracket[] = {u"【      】 ", u"【      】 ", u"【       】"};
constexpr WCHAR kCursorMark[] = u"_";
// Guide-line colours.
constexpr short kLabelCol = 0x15, kDigitCol = 0x11, kCharCol = 0x11;
constexpr short kSymbolCol = 0x14, kFocusCol = 0x13, kCodeCol = 0x15;
// The converted character stands this many cells behind the label.
constexpr short kCharOffset = 12;
// Kuten numbers above this are no code.
constexpr int kKutenMax = 20000;

constexpr WORD kReturnToKanji = 0x8000;
// Value of m_symbolReturn while the table was opened from code input; status9proc then goes back
// there instead of leaving the machine.
constexpr WORD kFromCodeInput = 2;

bool Enabled(WORD c) {
  for (const SjisRange& r : kSjisRanges) {
    if (r.enabled && c >= r.low && c <= r.high) return true;
  }
  return false;
}

short LabelWidth(BYTE type) {
  return static_cast<short>(std::char_traits<char16_t>::length(kTypeLabel[type > 2 ? 0 : type]));
}

// Kuten 1601 becomes 0x1001. The row must fit a byte, so callers bound the number first.
WORD Pair(int kuten) { return static_cast<WORD>((kuten / 100) << 8 | (kuten % 100)); }

}  // namespace

// ---- Code arithmetic -------------------------------------------------------------

WORD CManager::jissft(WORD jis) {
  // Two JIS rows share one lead byte: the odd row takes the lower trail bytes, the even row those
  // from 0x9F. 0x3021 gives lead 0x18 + 0x70 = 0x88 and trail 0x21 + 0x7E = 0x9F, so 0x889F.
  const int j1 = jis >> 8, j2 = jis & 0xFF;
  // Rows above 0x5E jump over the gap between the lead bytes 0x9F and 0xE0: 0x5E gives 0x9F, 0x5F
  // gives 0xE0.
  const int s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  // In an odd row the offset grows by one from 0x60 on, so that trail byte 0x7F is never produced:
  // 0x5F gives 0x7E, 0x60 gives 0x80.
  const int s2 = (j1 & 1) ? j2 + (j2 >= 0x60 ? 0x20 : 0x1F) : j2 + 0x7E;
  return static_cast<WORD>((s1 & 0xFF) << 8 | (s2 & 0xFF));
}

int CManager::j2kuten(WORD jis) { return ((jis >> 8) - 0x20) * 100 + ((jis & 0xFF) - 0x20); }

WORD CManager::kuten2j(int kuten) {
  return static_cast<WORD>(((kuten / 100 + 0x20) & 0xFF) << 8 | ((kuten % 100 + 0x20) & 0xFF));
}

int CManager::sftkuten(WORD sjis) { return j2kuten(mconve(sjis)); }

WORD CManager::kutensft(int kuten) { return jissft(kuten2j(kuten)); }

short CManager::SftJisLowChk(BYTE b) { return b == 0x7F || b < 0x40 || b > 0xFC ? -1 : 0; }

short CManager::checkKtn(WORD pair) {
  const int ku = pair >> 8, ten = pair & 0xFF;
  return ku >= 1 && ku <= 120 && ten >= 1 && ten <= 94 ? 0 : -1;
}

short CManager::checkKuten(int kuten) {
  // The limit is tested before Pair, whose result is cut to 16 bits: 30001 would turn into row 44,
  // cell 1 and pass as valid.
  return kuten < 0 || kuten > kKutenMax ? -1 : checkKtn(Pair(kuten));
}

short CManager::checkJis(WORD jis) {
  // Taking 0x20 from each byte turns JIS into a kuten pair, 0x3021 into 0x1001. Codes up to 0x2120
  // are refused first, so the subtraction cannot wrap.
  return jis <= 0x2120 ? -1 : checkKtn(static_cast<WORD>(jis - 0x2020));
}

short CManager::checkSft(WORD code, WORD* normalised) {
  // Returns 0 for a valid code, 1 for one outside the ranges and -1 for a bad trail byte. The
  // normalised code is written in all three cases, so a caller must look at the result before
  // using it.
  const WORD next = HoseiCodeNext(code);
  if (normalised != nullptr) *normalised = next;
  if (next != code) return 1;
  return SftJisLowChk(static_cast<BYTE>(code));
}

WORD CManager::HoseiCodeNext(WORD c) {
  // A code in a gap moves up to the start of the next range, 0xA000 to 0xE040; one above 0xFCFC
  // wraps to 0x8140. A code within a range comes back unchanged, even with a bad trail byte.
  for (const SjisRange& r : kSjisRanges) {
    if (!r.enabled) continue;
    if (c <= r.high) return c < r.low ? r.low : c;
  }
  return kFirstValid;
}

WORD CManager::HoseiCodePrv(WORD c) {
  // The mirror of HoseiCodeNext: 0xA000 moves down to 0x9FFC, and a code below 0x8140 wraps to
  // 0xFCFC.
  for (auto r = std::rbegin(kSjisRanges); r != std::rend(kSjisRanges); ++r) {
    if (!r->enabled) continue;
    if (c >= r->low) return c > r->high ? r->high : c;
  }
  return kLastValid;
}

WORD CManager::HoseiCode(short direction, WORD c) {
  return direction == 1 ? HoseiCodePrv(c) : HoseiCodeNext(c);
}

WORD CManager::HoseiCodeKutnPrv(WORD c) {
  const WORD p = HoseiCodePrv(c);
  // Snaps to the first cell of the kuten row, since a code carried back over a gap arrives at the
  // row's end: 0xDF9F becomes 0x9FFC and then 0x9F9F.
  return static_cast<WORD>((p & 0xFF00) | ((p & 0xFF) < 0x9F ? 0x40 : 0x9F));
}

WORD CManager::YukoCode(BYTE type, int value) {
  switch (type) {
    case kJis:
      return YukoJis(static_cast<WORD>(value));
    case kSjis:
      return YukoSft(static_cast<WORD>(value));
    case kKuten:
      return YukoKuten(value);
    default:
      return 0xFFFF;
  }
}

WORD CManager::YukoSft(WORD c) {
  int v = HoseiCodeNext(c);
  const int low = v & 0xFF;
  if (low <= 0x3F) {
    v = (v & 0xFF00) | 0x40;
  } else if (low == 0x7F) {
    v = (v & 0xFF00) | 0x80;
  } else if (low >= 0xFD) {
    // Stays inside the range: each range ends on trail byte 0xFC, so HoseiCodeNext has already
    // moved a code such as 0x9FFD to the next range. 0x81FD becomes 0x8240 here.
    v = ((v & 0xFF00) + 0x100) | 0x40;
  }
  return static_cast<WORD>(v);
}

WORD CManager::YukoKutnCode(WORD pair) {
  // Cell 0 becomes cell 1, and a cell past 94 becomes cell 1 of the next row: 0x105F gives 0x1101.
  // A row outside 1 to 120 falls back to 0x0101, the first cell.
  int ku = pair >> 8, ten = pair & 0xFF;
  if (ten == 0) {
    ten = 1;
  } else if (ten >= 95) {
    ten = 1;
    ++ku;
  }
  const int v = ku << 8 | ten;
  return v < 0x0100 || v > 0x78FF ? 0x0101 : static_cast<WORD>(v);
}

WORD CManager::YukoKuten20(WORD pair) {
  // After YukoKutnCode the bytes are at most 0x78 and 0x5E, so adding 0x20 to each cannot carry
  // from the cell into the row.
  return YukoSft(jissft(static_cast<WORD>(YukoKutnCode(pair) + 0x2020)));
}

WORD CManager::YukoJis(WORD c) {
  // Both bytes are raised to at least 0x20, so that subtracting 0x2020 cannot borrow. 0x3010
  // becomes 0x3020, then pair 0x1000, which YukoKutnCode turns into 0x1001, and the result is
  // 0x889F.
  int v = c;
  if ((v & 0xFF) < 0x20) v = (v & 0xFF00) | 0x20;
  if (v < 0x2000) v = 0x2000 | (v & 0xFF);
  return YukoKuten20(static_cast<WORD>(v - 0x2020));
}

WORD CManager::YukoKuten(int kuten) { return YukoKuten20(Pair(kuten > kKutenMax ? 0 : kuten)); }

WORD CManager::GetCodeSftNo(WORD c, int n) {
  // Counts in a running cell number, so that a step of n crosses row ends correctly. The sum is
  // not bounded here; the caller must keep it within the rows.
  return kutensft(KutenFromNo(NoFromKuten(sftkuten(c)) + n));
}

int CManager::GetNoSftJis(WORD c) { return NoFromKuten(sftkuten(c)); }

// Zero-based index over rows of 94 cells: kuten 1601 is 15 x 94 + 0 = 1410, and KutenFromNo turns
// 1410 back into 1601.
int CManager::NoFromKuten(int kuten) { return (kuten / 100 - 1) * 94 + (kuten % 100 - 1); }

int CManager::KutenFromNo(int n) { return (n / 94 + 1) * 100 + n % 94 + 1; }

// ---- The digits ----------------------------------------------------------------------

int CManager::CodeTextToBin() const {
  int v = 0;
  if (m_codeMode == kKuten) {
    for (int i = 0; i < m_codeStep; ++i) v = v * 10 + (m_ibuf[i] - '0');
    return v;
  }
  // Reads four digits whatever m_codeStep says, so the caller must have them complete or padded.
  // Letters must be upper case, as codeInProc stores them.
  for (int i = 0; i < 4; ++i) {
    const unsigned char d = m_ibuf[i];
    v = v * 16 + (d <= '9' ? d - '0' : d - 'A' + 10);
  }
  return v;
}

void CManager::CodeNoDispGet_w(int value, WCHAR* out) const {
  // The buffer needs six units: kuten is written as five digits with leading zeros, 1601 as 01601,
  // and the other types as four hexadecimal digits.
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (m_codeMode == kKuten) {
    for (int i = 4; i >= 0; --i) {
      out[i] = static_cast<WCHAR>(u'0' + value % 10);
      value /= 10;
    }
    out[5] = 0;
    return;
  }
  for (int i = 3; i >= 0; --i) {
    out[i] = static_cast<WCHAR>(kHex[value & 0xF]);
    value >>= 4;
  }
  out[4] = 0;
}

short CManager::codeInCheck(int value, WORD* out) {
  // Kuten and JIS numbers are checked in their own form before conversion, and the resulting
  // Shift-JIS code is checked again by checkSft. When the first check refuses, out is left
  // unwritten.
  WORD c;
  if (m_codeMode == kKuten) {
    if (checkKuten(value) != 0) return -1;
    c = kutensft(value);
  } else if (m_codeMode == kJis) {
    if (checkJis(static_cast<WORD>(value)) != 0) return -1;
    c = jissft(static_cast<WORD>(value));
  } else {
    c = static_cast<WORD>(value);
  }
  return checkSft(c, out);
}

bool CManager::CodeComplete() const {
  // Kuten is complete at four digits and at five, so a preview or commit is possible at four while
  // one more digit is still accepted.
  return m_codeStep == m_codeMax || (m_codeMode == kKuten && m_codeStep == 4);
}

short CManager::codeInTrans() {
  WORD code = 0;
  // Kuten 1100 names cell 0 and fails, but 11001 is row 110, cell 1; hence no bell after the
  // fourth digit. On failure m_codeChar keeps its former content, so callers use it only after a
  // result of 0.
  if (codeInCheck(CodeTextToBin(), &code) != 0) {
    // Four kuten digits may still grow into a valid fifth.
    if (!(m_codeMode == kKuten && m_codeStep == 4)) Bell();
    return 1;
  }
  const unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8),
                                  static_cast<unsigned char>(code)};
  m_codeChar[0] = 0;
  // A valid code that does not convert to exactly one unit leaves an empty string, yet the method
  // still returns 0.
  if (MultiByteStrToWideCharStr(bytes, 2, m_codeChar, 1) != 1) m_codeChar[0] = 0;
  m_codeChar[1] = 0;
  return 0;
}

// ---- The key ------------------------------------------------------------------------

unsigned long CManager::CodmGetFngStateBit() {
  switch (m_inputState) {
    case 4:
      return 0x10000;
    case 5:
      return 0x20000;
    case 6:
      return 0x8000;
    case 9:
      return 0x40000;
    default:
      return 0;
  }
}

short CManager::CodmKeyToFno(short key) {
  const WORD k = static_cast<WORD>(key);
  // A character key wins over any function assigned to it. The space is asked for its function
  // first and counts as a character only when it has none.
  if (IsMojiKey(k) == 1) return kCharacter;
  const short n = GetFkeyNo(k, CodmGetFngStateBit());
  if ((n == kCharacter || n == kNoFunction) && (k & 0xFF) == 0x20) return kCharacter;
  return n;
}

void CManager::CodmInt(QUIBCEPACKET* packet) {
  packet->nResultKind = 0;
  m_keyCode = packet->wKeyCode;
  if (m_keyCode == QUIBCE_KEY_DIRECT_CHAR) m_directChar = packet->wcDirectChar;
  CodmTransMain();
  CodmWritePack(packet);
}

void CManager::CodmTransMain() {
  m_resultKind = 0;
  if (m_keyCode == QUIBCE_KEY_DIRECT_CHAR) {
    // A character from the host counts as typed, in code input only.
    if (m_inputState != 4 && m_inputState != 5) return;
    const short rule = m_pConvertEngine != nullptr ? m_pConvertEngine->ZenkakuCodeRule : 0;
    const DWORD code = UCSToAscii(m_directChar, rule);
    m_keyCode = m_origKeyCode = static_cast<BYTE>(code);
    m_fno = kCharacter;
    // A code with none of these bits set is not processed; the packet is then written with result
    // kind 0.
    if (((code >> 16) & 0x9F) != 0) CodTransM();
    return;
  }
  // The Caps Lock flag is taken off before the lookup, so that it cannot change which function a
  // key finds.
  m_keyCode = static_cast<WORD>(m_keyCode & ~QUIBCE_KEY_CAPS_LOCK);
  m_fno = CodmKeyToFno(static_cast<short>(m_keyCode));
  CodTransM();
}

void CManager::CodTransM() {
  undoclr();
  // With no digit typed the key becomes no function, which status4proc hands back to the
  // application. In state 9 it becomes 241, on which status9proc leaves the table.
  if (m_fno == 245) {
    // The commit-or-pass key: what it means in each state.
    switch (m_inputState) {
      case 4:
        m_fno = kNoFunction;
        break;
      case 5:
        m_fno = 29;
        break;
      case 6:
        m_fno = 109;
        break;
      case 9:
        m_fno = 241;
        break;
      default:
        break;
    }
  }
  switch (m_inputState) {
    case 4:
      status4proc(m_fno);
      break;
    case 5:
      status5proc(m_fno);
      break;
    case 6:
      status6proc(m_fno);
      break;
    case 9:
      status9proc(m_fno);
      break;
    default:
      break;
  }
}

int CManager::CodmStateCmnProc(short n) {
  // A result of 1 means the key is used up and the state procedures do nothing more with it,
  // except status9proc, which still runs its checks for leaving.
  switch (n) {
    case kFnoMainMenu:
      MenuAllProc();
      return 1;
    case kFnoCharTypeMenu:
      MenuMojiProc();
      return 1;
    case kFnoPunctuationMenu:
      MenuKutoProc();
      return 1;
    case kFnoRomajiMenu:
      MenuRomaProc();
      return 1;
    case kFnoConvModeMenu:
      MenuHenProc();
      return 1;
    case kFnoOkuriganaMenu:
      MenuOkriProc();
      return 1;
    case kFnoHalfWidthMenu:
      MenuHanProc();
      return 1;
    case kFnoNavigation:
      NaviProc();
      return 1;
    case kFnoRotateIncremental:
      IncreRotProc();
      return 1;
    case kFnoContextPrev:
      m_resultOverride = QUIBCE_RES_EXT_CONTEXT_PREV;
      return 1;
    case kFnoKanaLockOn:
      KanaLockOn();
      return 1;
    case kFnoKanaLockOff:
      KanaLockOff();
      return 1;
    case kFnoKanaLockToggle:
      KanaLockXor();
      return 1;
    case kFnoHelpMenu:
      MenuHelpProc();
      return 1;
    case kFnoToolSyncAbout:
    case kFnoToolCharPalette:
    case kFnoToolPaletteCustom:
    case kFnoToolSoftKeyboard:
    case kFnoToolKeyGuide:
    case kFnoToolHelp:
    case kFnoToolWebPage:
    case kFnoToolVersion:
    case kFnoToolHandwriting:
    case kFnoToolUserDocument:
    case kFnoToolTextPalette:
    case kFnoToolTextPaletteDialog:
    case kFnoToolTextPalette2:
    case kFnoToolTextPaletteWizard:
    case kFnoToolDatePalette:
      // Only the number is recorded here; nothing is launched within this call.
      m_launchFno = n;
      return 1;
    case kFnoProofMenu:
      ProofModeMenuProc();
      return 1;
    case kFnoCancelOrFlush:
    case kFnoFlushLearning:
      quibFlash();
      return 1;
    default:
      return 0;
  }
}

int CManager::CodmCodeModeProc(short n) {
  // Asked in states 4, 6 and 9 but not in 5: once a digit stands, the code type and the m_codeMax
  // derived from it must not change under the digits.
  if (n == 103) {
    MenuKCodeProc();
    return 1;
  }
  if (n == 106) {
    SwtchCodeProc();
    return 1;
  }
  return 0;
}

void CManager::status4proc(short n) {
  if (CodmStateCmnProc(n) || CodmCodeModeProc(n)) return;
  if (n == kCharacter) {
    // The first character goes through _codeInProc, which clears the digit count and fixes the
    // maximum for the current type; later ones reach codeInProc directly from state 5.
    _codeInProc();
  } else {
    m_resultKind = 1;  // the key goes back to the application
  }
}

void CManager::status5proc(short n) {
  if (CodmStateCmnProc(n)) return;
  rundoclr();
  codeInProc();
}

void CManager::status6proc(short n) {
  if (CodmStateCmnProc(n) || CodmCodeModeProc(n)) return;
  if (n == kNoFunction) {
    m_resultKind = 1;
    return;
  }
  kigouProc();
}

void CManager::status9proc(short n) {
  if (!CodmStateCmnProc(n) && !CodmCodeModeProc(n)) kigouProc();
  if (n == 240 && m_symbolReturn == kFromCodeInput) {
    // Back to the code input that opened the table.
    m_inputMachine = 4;
    // statusInit runs after the machine number is set, the same order as in CodmStart.
    statusInit();
    m_symbolReturn = 0;
  } else if (n == 240 || n == 241) {
    m_codmReturn = kReturnToKanji;
    // Looked at after kigouProc has run, since the result kind of this key tells whether a symbol
    // was committed on the way out.
    if (m_resultKind == 2) m_kigoCommitted = 1;
    m_symbolReturn = 0;
  } else {
    // Clears the kind 1 that kigouProc sets for a key it does not know, so in state 9 such a key
    // is not handed back to the application.
    m_resultKind = 0;
  }
}

// ---- Code input -----------------------------------------------------------------------

void CManager::_codeInProc() {
  m_codeStep = 0;
  m_codeMax = m_codeMode == kKuten ? 5 : 4;
  codeInProc();
}

void CManager::codeInProc() {
  // Cases that break get their state from the digit count at the end; convert and commit return
  // early, because they leave code input.
  switch (m_fno) {
    case kCharacter: {
      unsigned char c = static_cast<unsigned char>(m_keyCode);
      // Stored in upper case because CodeTextToBin computes the value of a letter from 'A'.
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
      const bool digit = c >= '0' && c <= '9';
      const bool hex = c >= 'A' && c <= 'F' && m_codeMode != kKuten;
      if (m_codeStep >= m_codeMax || !(digit || hex)) break;
      m_ibuf[m_codeStep++] = c;
      codeInDisp();
      // Must follow codeInDisp, which clears the guide line and the preview; the converted
      // character is then drawn on the fresh line.
      if (CodeComplete() && codeInTrans() == 0) codeInTransDisp();
      break;
    }
    case kFnoBackspace:
      if (m_codeStep == 0) break;
      --m_codeStep;
      codeInDisp();
      // Only kuten can still be complete after a digit is removed, going from five to four, so
      // only then is the character shown again.
      if (m_codeMode == kKuten && m_codeStep == 4 && codeInTrans() == 0) codeInTransDisp();
      break;
    case kFnoConvert: {  // convert: the nearest valid code opens the symbol table
      if (m_codeStep == 0) break;
      while (m_codeStep < 4) m_ibuf[m_codeStep++] = '0';
      // Read before m_codeStep is cleared, since kuten uses the count. With zeros padded on,
      // Shift-JIS digits 82 become 0x8200 and open the table at 0x8240; kuten 16 becomes 1600 and
      // opens it at 0x889F.
      const WORD code = YukoCode(m_codeMode, CodeTextToBin());
      m_codeStep = 0;
      m_symbolReturn = kFromCodeInput;
      To_KigouInit(code);
      return;
    }
    case kFnoCommitAll:
      if (!CodeComplete()) break;
      // A complete but invalid code commits nothing, yet code input is left all the same. An
      // incomplete one has stopped above and keeps its digits.
      if (codeInTrans() == 0) DBCrtn(m_codeChar[0]);
      m_codmReturn = kReturnToKanji;
      m_codeStep = 0;
      return;
    case kFnoEscape:
      m_codeStep = 0;
      codeInDisp();
      break;
    default:
      break;
  }
  m_inputState = m_codeStep > 0 ? 5 : 4;
}

void CManager::CodeModeDsp() {
  const BYTE type = m_codeMode > kKuten ? kJis : m_codeMode;
  meseg(m_inputMachine == 4 ? ap_syscode : ap_syskigo, GuideBase(), kTypeLabel[type], kLabelCol);
}

void CManager::codeInDisp() {
  // Dropped on each redraw, because the character belonged to the digits before the change;
  // codeInTransDisp sets it again.
  m_codePreview = 0;
  syscl2();
  CodeModeDsp();
  WCHAR digits[8] = {};
  int n = 0;
  for (; n < m_codeStep && n < 5; ++n) digits[n] = m_ibuf[n];
  const short at = static_cast<short>(GuideBase() + LabelWidth(m_codeMode));
  if (n > 0) meseg(ap_syscode, at, digits, kDigitCol);
  meseg(ap_syscode, static_cast<short>(at + n), kCursorMark, kDigitCol);
}

void CManager::codeInTransDisp() {
  const short at = static_cast<short>(GuideBase() + LabelWidth(m_codeMode) + kCharOffset);
  meseg(ap_syscode, at, m_codeChar, kCharCol);
  m_codePreview = m_codeChar[0];
}

void CManager::codemodexc() {
  m_codeMode = static_cast<BYTE>(m_codeMode >= kKuten ? kJis : m_codeMode + 1);
}

void CManager::SwtchCodeProc() {
  codemodexc();
  if (m_inputState == 4) {
    syscl2();
    codeInDisp();
  } else if (m_inputState == 6 || m_inputState == 9) {
    kigouinit();
  }
}

// ---- The symbol table ---------------------------------------------------------------

void CManager::kigouProc() {
  switch (m_fno) {
    case kFnoSymbolCommit:
    case kFnoYes:
      if (m_kigoNo < m_kigoCount) DBCrtn(KgBufSet(m_kigoNo));
      break;
    case kFnoSymbolNext:  // the next symbol, past the page the next page
      if (m_kigoNo + 1 < m_kigoCount) {
        // m_kigoPage holds the focus just left, not a page number, so that kgocur can redraw that
        // cell in the plain colour.
        m_kigoPage = m_kigoNo++;
        kgocur();
      } else {
        KgPageJmp(0);
      }
      break;
    case kFnoSymbolPrev:  // the previous symbol, before the page the last of the previous page
      if (m_kigoNo > 0) {
        m_kigoPage = m_kigoNo--;
        kgocur();
      } else {
        // The page is rebuilt first: only then is m_kigoCount the count of the previous page,
        // whose last symbol takes the focus.
        kgdimset(1);
        m_kigoPage = 0;
        m_kigoNo = m_kigoCount > 0 ? static_cast<WORD>(m_kigoCount - 1) : 0;
        kigouDsp();
      }
      break;
    case kFnoSymbolNextPage:
      KgPageJmp(0);
      break;
    case kFnoSymbolPrevPage:
      KgPageJmp(1);
      break;
    case kFnoSymbolNextRow:
      KgKutenJmp(0);
      break;
    case kFnoSymbolPrevRow:
      KgKutenJmp(1);
      break;
    case kFnoSymbolFirstPage:
      m_codeInputSymbol = kFirstValid;
      kginidsp();
      break;
    case kFnoSymbolUserDefined:
      m_codeInputSymbol = kUserDefined;
      kginidsp();
      break;
    case kFnoNo:
    case kCharacter:
      break;
    default:
      m_resultKind = 1;
      break;
  }
}

void CManager::kigouinit() {
  CodeFlgSet();
  kginicmn();
}

void CManager::kginidsp() {
  m_kigoNo = 0;
  kginicmn();
}

void CManager::kginicmn() {
  const WORD start = HoseiCodeNext(m_codeInputSymbol);
  // If the start had to move, the old focus index belongs to a different page and is dropped.
  if (start != m_codeInputSymbol) m_kigoNo = m_kigoPage = 0;
  // One page back and built forward again: the page starts where it
  // should, normalised on the way.
  m_codeInputSymbol = KgStep(start, 1);
  kgdimset(0);
  kigouDsp();
}

WORD CManager::KgStep(WORD start, short direction) const {
  const int width = KgWidth();
  int c = start;
  const int low = start & 0xFF;
  // Trail byte 0x7F holds no character, so a step across it within one lead byte counts one more.
  // With width 10, 0x8178 goes to 0x8183, and back from there to 0x8178.
  if (direction == 0) {
    c += width;
    if (low < 0x7F && (c & 0xFF) >= 0x7F && (c >> 8) == (start >> 8)) ++c;
  } else {
    c -= width;
    if (low > 0x7F && (c & 0xFF) <= 0x7F && (c >> 8) == (start >> 8)) --c;
  }
  return static_cast<WORD>(c < 0 ? 0 : c);
}

void CManager::kgdimset(short direction) {
  const int width = KgWidth();
  // Moves by a page before filling, so m_codeInputSymbol must hold the start of the page being
  // left. Afterwards it is the code in cell 0.
  m_codeInputSymbol = kgchk(KgStep(m_codeInputSymbol, direction), direction);
  int code = m_codeInputSymbol;
  int count = 0;
  for (; count < width; ++count) {
    if (code > kLastValid) break;
    m_kigoCodes[count] = static_cast<WORD>(code);
    // The page ends at the last code instead of running on at 0x8140, so it may be short: from
    // kWrapBack, 0xFCF9, at most four cells are filled.
    if (code == kLastValid) {
      ++count;
      break;
    }
    code = kgchk(static_cast<WORD>(code + 1), 0);
  }
  m_kigoCount = static_cast<WORD>(count);
  for (int i = count; i < kKigoCellsMax; ++i) m_kigoCodes[i] = kEmptyCell;
  if (m_kigoNo >= m_kigoCount) m_kigoNo = 0;
}

WORD CManager::kgchk(WORD code, short direction) {
  // Direction 0 is forward and 1 is back. Expects a code that has just been stepped or
  // incremented, and keeps the distance by which it overshot a range or a lead byte.
  int c = code;
  if (c <= kFirstValid - 1) return kWrapBack;
  if (c > kLastValid) return kFirstValid;
  short d = direction;
  if (!Enabled(static_cast<WORD>(c))) {
    // Carried across the gap between two ranges.
    const int a = HoseiCode(d, static_cast<WORD>(c));
    const int b = HoseiCode(d == 1 ? 0 : 1, static_cast<WORD>(c));
    if (a == b) {
      d = d == 1 ? 0 : 1;
    } else {
      // Keeps the overshoot across the gap: going forward, 0x9FFD becomes 0xE040 and 0x9FFE
      // becomes 0xE041; going back, 0xE03F becomes 0x9FFC.
      c += a - b + (d == 1 ? 1 : -1);
    }
  }
  const int t = c & 0xFF;
  // A trail byte of 0x00 to 0x09 is taken as a forward overrun past 0xFF, one of 0x0A to 0x3F as a
  // backward one below 0x40. 0x8200 becomes 0x8243, while 0x823F becomes 0x81FC.
  if (t <= 0x09) {
    c += 0x43;
  } else if (t < 0x40) {
    c = c - 0x100 + 0xBD;
  } else if (t == 0x7F) {
    c += d == 0 ? 1 : -1;
  } else if (t >= 0xFD) {
    c = c + 0x100 - 0xBD;
  }
  return static_cast<WORD>(c);
}

void CManager::KgPageJmp(short direction) {
  kgdimset(direction);
  m_kigoNo = m_kigoPage = 0;
  kigouDsp();
}

void CManager::KgKutenJmp(short direction) {
  // A lead byte holds two kuten rows: trail bytes 0x40-0x9E and 0x9F-0xFC.
  const int lead = m_codeInputSymbol & 0xFF00;
  const bool second = (m_codeInputSymbol & 0xFF) >= 0x9F;
  if (direction == 1) {
    // From 0x8140 this gives 0x809F, which lies below the ranges, so HoseiCodeKutnPrv wraps it to
    // the last row, 0xFC9F.
    const int previous = second ? lead | 0x40 : (lead - 0x100) | 0x9F;
    m_codeInputSymbol = HoseiCodeKutnPrv(static_cast<WORD>(previous < 0 ? 0 : previous));
  } else {
    const int next = second ? (lead + 0x100) | 0x40 : lead | 0x9F;
    // From the second half of lead 0x9F the next code is 0xA040, carried to 0xE040; from the last
    // row it is 0xFD40, which wraps to 0x8140.
    m_codeInputSymbol = HoseiCodeNext(static_cast<WORD>(next > 0xFFFF ? 0xFFFF : next));
  }
  kginidsp();
}

WCHAR CManager::KgBufSet(int index) const {
  const WORD code = index >= 0 && index < kKigoCellsMax ? m_kigoCodes[index] : kEmptyCell;
  const unsigned char bytes[2] = {static_cast<unsigned char>(code >> 8),
                                  static_cast<unsigned char>(code)};
  WCHAR out[2] = {};
  // A code that does not convert to one unit is shown, and would be committed, as the ideographic
  // space.
  return MultiByteStrToWideCharStr(bytes, 2, out, 1) == 1 ? out[0] : WCHAR{0x3000};
}

short CManager::KgCellPos(int index) const {
  // Each cell is followed by a gap of one. An index equal to KgWidth() gives the place behind the
  // last cell, where kgcoddsp puts the code.
  return static_cast<short>(GuideBase() + LabelWidth(m_codeMode) + index * (m_kigoCellWidth + 1));
}

void CManager::KgCellDsp(int index) {
  const WCHAR text[2] = {KgBufSet(index), 0};
  meseg(ap_syskigo, KgCellPos(index), text, index == m_kigoNo ? kFocusCol : kSymbolCol);
}

void CManager::kigouDsp() {
  syscl2();
  CodeModeDsp();
  // Draws the full width, not just m_kigoCount cells, so the blank cells of a short page are drawn
  // too.
  for (int i = 0; i < KgWidth(); ++i) KgCellDsp(i);
  kgcoddsp();
}

void CManager::kgocur() {
  // The cell left is drawn before the focused one. Both take their colour from m_kigoNo, so that
  // must already hold the new focus.
  KgCellDsp(m_kigoPage);
  KgCellDsp(m_kigoNo);
  kgcoddsp();
}

void CManager::kgcoddsp() {
  const BYTE type = m_codeMode > kKuten ? kJis : m_codeMode;
  const WORD code = m_kigoNo < m_kigoCount ? m_kigoCodes[m_kigoNo] : kEmptyCell;
  const int value = type == kJis ? mconve(code) : type == kKuten ? sftkuten(code) : code;
  const short at = KgCellPos(KgWidth());
  meseg(ap_syskigo, at, kCodeBracket[type], kCodeCol);
  // Room for five kuten digits and the terminator, the longest text CodeNoDispGet_w writes.
  WCHAR digits[6];
  CodeNoDispGet_w(value, digits);
  // Written after the bracket text, into the blanks between its two brackets.
  meseg(ap_syskigo, static_cast<short>(at + 2), digits, kCodeCol);
}

int CManager::KgWidth() const {
  // A width that is zero, negative or larger than the code array falls back to the array's size,
  // which keeps the loops over m_kigoCodes within bounds.
  return m_kigoWidth > 0 && m_kigoWidth <= kKigoCellsMax ? m_kigoWidth : kKigoCellsMax;
}

// ---- Packets, start and end -----------------------------------------------------------

void CManager::CodmWritePack(QUIBCEPACKET* packet) {
  packet->wRetKeyCode = packet->wKeyCode;
  switch (m_resultKind) {
    case 1:
      ThrowWritePackR(packet);  // the key goes back
      break;
    case 2:
      writePack03(packet);  // one character committed
      break;
    default:
      writePack01_cod(packet);
      break;
  }
}

void CManager::writePack01_cod(QUIBCEPACKET* packet) {
  NonFixWritePackR(packet);
  WritePendingResultKind(packet);
}

void CManager::CodmStart(short machine) {
  m_inputMachine = static_cast<BYTE>(machine);
  statusInit();
  if (m_apExtMlXchgType1 & 0x0C) {
    m_wndRequest = 3;
    sysclr();
  }
}

void CManager::CodmEnd() {
  // Only requests 2 and 3 are withdrawn; another pending window request stays as it is.
  if (m_wndRequest == 2 || m_wndRequest == 3) m_wndRequest = kWndNone;
  sysclr();
}

// Answers 0 in the states where a machine rests, 4 without digits and 6, and 1 in the others.
short CManager::CodmStatSence() { return m_inputState == 4 || m_inputState == 6 ? 0 : 1; }
