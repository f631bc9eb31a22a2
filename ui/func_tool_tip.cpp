/*
 * Builds the text of a function button's tool tip, sizes and places its window, and draws it. The
 * state functions turn the input method's private block into a Japanese label plus a number;
 * OpenTip compares that number with the one remembered for a mode button to see whether a tip
 * already laid out has gone stale. A tip that must change passes through SetStringData, which
 * fills and measures up to three lines, and then PlaceAt, which needs those measures. DrawHelp
 * later paints from the stored lines, and TimerTick handles the popup and the closing.
 * CFixedPosTip shares this path with its own delays, mode memory and anchor point.
 */
#include "ui/func_tool_tip.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/quibce_packet.h"
#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/menu_keys.h"
#include "shell/ui_services.h"
#include "ui/locked_context.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"

namespace {

// The mode buttons' range also sets the index into ModeMemory::value, function minus 516, so 516
// to 520 use slots 0 to 4. A new mode button needs a slot there and a case in ModeLine.
constexpr int kFirstModeButton = 516;
constexpr int kLastModeButton = 520;
// Byte offsets into the windows' extra memory, as GetWindowLongA takes them: the first is read
// from the parent, the second from the window found there.
constexpr int kWordUIWindow = 8;
constexpr int kWordContext = 0;

// A text of the tip in the system code page.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// Copies text into out (capacity bytes and a terminator), never half a
// character.
void CopyLine(char* out, int capacity, const std::string& text) {
  const size_t n = CToolTip::FitBytes(text.c_str(), static_cast<size_t>(capacity));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// The limit is kLineBytes whatever buffer is passed, so out must have room for kLineBytes + 1
// bytes.
void Write(char* out, const std::string& text) { CopyLine(out, CFuncToolTip::kLineBytes, text); }

int Value(DWORD value) { return static_cast<int>(value); }

// Type 0 and unlisted values fall to the half-width alphanumeric label.
const char16_t* CharType(DWORD type, bool fixed) {
  switch (type) {
    case 1: return fixed ? u"ひらがな固定" : u"ひらがな";
    case 2: return fixed ? u"全角カタカナ固定" : u"全角カタカナ";
    case 4: return fixed ? u"半角カタカナ固定" : u"半角カタカナ";
    case 3: return fixed ? u"全角英数固定" : u"全角英数";
    default: return fixed ? u"半角英数固定" : u"半角英数";
  }
}

const char16_t* SpokenStyle(DWORD style) {
  switch (style) {
    case 1: return u"話し言葉";
    case 3: return u"話し言葉関西";
    case 4: return u"話し言葉九州";
    case 8: return u"話し言葉北海道東北";
    case 256: return u"文語";
    case 6: return u"話し言葉中部北陸";
    case 5: return u"話し言葉中国四国";
    case 7: return u"話し言葉関東";
    default: return u"一般";
  }
}

// The name of a dictionary set of the per-profile block, empty without one.
std::string DicSetName(DWORD index) {
  // The index is unsigned, so the one comparison also rejects a negative number converted to
  // DWORD.
  if (!lpShared || index >= SHARED_DICSET_COUNT) return std::string();
  const WCHAR* title = lpShared->DicSet[index].wzTitle;
  // The count stops at 80 characters, so a title that fills its field without a terminator is not
  // read past that point.
  size_t n = 0;
  while (n < 80 && title[n]) ++n;
  return CDualString(title, static_cast<unsigned>(n)).GetStringA();
}

// The input context of the user-interface window that the parent names,
// with its private block (this input method's) locked for as long as this
// lives.
class ContextOfParent : public LockedContext {
 public:
  explicit ContextOfParent(HWND parent) : LockedContext(ContextOf(parent), true) {}

 private:
  // Goes from the parent to its user-interface window and from there to the context. IsWindow
  // guards against a stored handle whose window is gone; a break in the chain yields null, which
  // callers see as an empty context.
  static HIMC ContextOf(HWND parent) {
    HWND ui = parent ? reinterpret_cast<HWND>(GetWindowLongA(parent, kWordUIWindow)) : nullptr;
    return ui && IsWindow(ui) ? reinterpret_cast<HIMC>(GetWindowLongA(ui, kWordContext)) : nullptr;
  }
};

// The key of a function that the engine assigns, 0xFFFF without one.
// The escape is an engine request: its block is the engine's packet, the
// function in the first argument word, the keys' table in the first
// argument pointer of the answer.
WORD KeyOf(HIMC context, int function) {
  // Zeroed first, so that the table pointer stays null if the engine answers without setting it.
  QUIBCEPACKET packet{};
  packet.wArg[0] = static_cast<WORD>(function);
  if (ImmEscapeA(GetKeyboardLayout(0), context, CFuncToolTip::kKeyEscape, &packet) <= 0) return 0xFFFF;
  const WORD* keys = static_cast<const WORD*>(packet.pArg[0]);
  if (!keys) return 0xFFFF;
  // The first assigned entry of four wins: a table starting 0xFFFF, 0x0070 gives 0x0070.
  for (int i = 0; i < 4; ++i) {
    if (keys[i] != 0xFFFF) return keys[i];
  }
  return 0xFFFF;
}

// The status-bar face of the system's metrics, the stock GUI face when they
// cannot be read.
LOGFONTA LineFont() {
  // SetStringData measures and DrawHelp paints with the font made from this; if the two took
  // different fonts, the text would no longer fit the window.
  LOGFONTA font{};
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    font = metrics->lfStatusFont;
  } else {
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  return font;
}

SIZE Extent(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

}  // namespace

// ---------------------------------------------------------------------------
// The state texts.

int CFuncToolTip::getInputCharTypeString(const _tagQUIBINFO* info, char* out) {
  // A fixed character mode outranks the letters mode, which outranks the plain character mode. The
  // high bits record the source, so equal numbers stay apart: a 3 comes back as 0x103 when fixed,
  // 0x203 as letters and 3 as plain.
  if (info->dwFixedCharMode != 0) {
    Write(out, Sjis(CharType(info->dwFixedCharMode, true)));
    return 0x100 | Value(info->dwFixedCharMode);
  }
  if (info->dwLettersMode != 0) {
    Write(out, Sjis(info->dwLettersMode == 3 ? u"全角英字" : u"半角英字"));
    return 0x200 | Value(info->dwLettersMode);
  }
  Write(out, Sjis(CharType(info->dwCharMode, false)));
  return Value(info->dwCharMode);
}

int CFuncToolTip::getSpokenStyleString(const _tagQUIBINFO* info, char* out) {
  Write(out, Sjis(SpokenStyle(info->dwConvType)));
  return Value(info->dwConvType);
}

int CFuncToolTip::getKeyboardStateString(const _tagQUIBINFO* info, char* out) {
  // Kana lock is tested first, so with both locks on the tip shows kana and returns 2.
  if (info->bKanaLock) {
    Write(out, Sjis(u"カナ"));
    return 2;
  }
  if (info->bCapsLockOn) {
    Write(out, Sjis(u"英大"));
    return 1;
  }
  Write(out, Sjis(u"英小"));
  return 0;
}

int CFuncToolTip::getRomanInputString(const _tagQUIBINFO* info, char* out) {
  Write(out, Sjis(info->bRomanInput ? u"ローマ字漢字入力" : u"カナ漢字入力"));
  return info->bRomanInput ? 1 : 0;
}

int CFuncToolTip::getConversionModeString(const _tagQUIBINFO* info, char* out) {
  switch (info->dwConvMode) {
    case 0:
      Write(out, Sjis(u"連文節変換"));
      return 0;
    case 1: {
      const DWORD kind = info->dwFukugougoSubMode;
      Write(out, Sjis(kind == 0   ? u"複合語変換･固有名詞優先"
                      : kind == 1 ? u"複合語変換･人名優先"
                                  : u"複合語変換･地名優先"));
      // Kinds above 2 share the place-name label, so they share its number too: kind 5 returns
      // 0x12, as kind 2 does.
      return 0x10 | Value(std::min<DWORD>(kind, 2));
    }
    default:
      Write(out, Sjis(u"自動変換"));
      return Value(info->dwConvMode);
  }
}

int CFuncToolTip::getSuffixModeString(const _tagQUIBINFO* info, char* out) {
  const DWORD mode = info->dwOkuriganaMode;
  Write(out, Sjis(mode == 0 ? u"本則" : mode == 1 ? u"省く" : mode == 2 ? u"送る" : u"全て"));
  return Value(mode);
}

int CFuncToolTip::getInputModeString(const _tagQUIBINFO* info, char* out) {
  const DWORD mode = info->dwInputMode;
  Write(out, Sjis(mode == 1 ? u"漢字入力" : mode == 2 ? u"半角入力" : mode == 3 ? u"コード入力" : u"記号入力"));
  return Value(mode);
}

int CFuncToolTip::getSBCSInputModeString(const _tagQUIBINFO* info, char* out) {
  const DWORD mode = info->dwHankakuMode;
  Write(out, Sjis(mode == 0   ? u"通常半角入力"
                  : mode == 1 ? u"発音半角入力"
                  : mode == 3 ? u"独語半角入力"
                              : u"仏語半角入力"));
  return Value(mode);
}

int CFuncToolTip::getActiveDicString(const _tagQUIBINFO* info, char* out) {
  // Dictionary names are cut at kStateBytes instead of kLineBytes, so out must hold kStateBytes +
  // 1 bytes here.
  CopyLine(out, kStateBytes, DicSetName(info->dwActiveDicSel));
  return Value(info->dwActiveDicSel);
}

int CFuncToolTip::getDefaultDicString(const _tagQUIBINFO* info, char* out) {
  CopyLine(out, kStateBytes, DicSetName(info->dwDefaultDicSel));
  return Value(info->dwDefaultDicSel);
}

int CFuncToolTip::getLearningModeString(const _tagQUIBINFO* info, char* out) {
  const DWORD mode = info->dwGakusyuMode;
  Write(out, Sjis(mode == 0 ? u"学習OFF" : mode == 1 ? u"学習ON" : u"学習メモリ"));
  return Value(mode);
}

// Where the common block marks the palette as maximised is not known on
// this platform: the tip offers to maximise.
int CFuncToolTip::getResizeStateString(const _tagQUIBINFO*, char* out) {
  Write(out, Sjis(u"最大化"));
  return 0;
}

int CFuncToolTip::getIconicStateString(const _tagQUIBINFO*, char* out) {
  const int nt351 = IsRunOnNT351();
  Write(out, Sjis(nt351 ? u"最小化" : u"トレイに格納"));
  return nt351;
}

int CFuncToolTip::getQUIBONOFFStateString(HIMC context, const _tagQUIBINFO*, char* out) {
  // When the input method is open, out is left untouched and the caller writes its own text. A
  // negative result means the offer to open is already in out and the caller must stop there.
  if (ImmGetOpenStatus(context)) return 1;
  // A mode button of a closed input method offers to open it.
  Write(out, Sjis(u"日本語入力オン"));
  return -1;
}

int CFuncToolTip::getInputCharTypeString2(HIMC context, const _tagQUIBINFO* info, char* out) {
  if (getQUIBONOFFStateString(context, info, out) < 0) return -1;
  // The value goes into a buffer of its own because the label is put before it; the joined line is
  // then cut again to kLineBytes.
  char type[kLineBytes + 1] = {};
  const int value = getInputCharTypeString(info, type);
  Write(out, Sjis(u"入力文字種：") + type);
  return value;
}

int CFuncToolTip::getConversionModeString2(HIMC context, const _tagQUIBINFO* info, char* out) {
  if (getQUIBONOFFStateString(context, info, out) < 0) return -1;
  // With a fixed character mode the conversion mode has no say, so one text and the number 0x100
  // stand for all conversion modes.
  if (info->dwFixedCharMode != 0) {
    Write(out, Sjis(u"入力文字種：固定入力"));
    return 0x100;
  }
  char mode[kLineBytes + 1] = {};
  const int value = getConversionModeString(info, mode);
  Write(out, Sjis(u"変換モード：") + mode);
  return value;
}

int CFuncToolTip::getInputModeString2(HIMC context, const _tagQUIBINFO* info, char* out) {
  if (getQUIBONOFFStateString(context, info, out) < 0) return -1;
  char mode[kLineBytes + 1] = {};
  int value = 0;
  // Mode 1 is split by the typing method: 0x11 for Roman input and 0x10 for kana, so that
  // switching between them counts as a change. Other modes return their own number.
  if (info->dwInputMode == 1) {
    value = 0x10 | getRomanInputString(info, mode);
  } else {
    value = getInputModeString(info, mode);
  }
  Write(out, Sjis(u"入力モード：") + mode);
  return value;
}

// ---------------------------------------------------------------------------

namespace {

// The mode line of a mode button and the values it was chosen by; false
// when the button has none.
bool ModeLine(HIMC context, const _tagQUIBINFO* info, int function, char* out, int* value, int* charType) {
  *charType = info->dwFixedCharMode != 0 ? 1 : 0;
  switch (function) {
    case 516: *value = CFuncToolTip::getInputCharTypeString2(context, info, out); return true;
    case 517: *value = CFuncToolTip::getConversionModeString2(context, info, out); return true;
    case 518: *value = CFuncToolTip::getInputModeString2(context, info, out); return true;
    // The keyboard state is shown without asking whether the input method is open, unlike the
    // other mode buttons.
    case 519: {
      char state[CFuncToolTip::kLineBytes + 1] = {};
      *value = CFuncToolTip::getKeyboardStateString(info, state);
      Write(out, Sjis(u"キーボード状態：") + state);
      return true;
    }
    case 520: {
      // On a closed input method value keeps the -1 and the line is the offer to open, which still
      // counts as a mode line.
      if ((*value = CFuncToolTip::getQUIBONOFFStateString(context, info, out)) < 0) return true;
      char style[CFuncToolTip::kLineBytes + 1] = {};
      *value = CFuncToolTip::getSpokenStyleString(info, style);
      Write(out, Sjis(u"表現モード：") + style);
      return true;
    }
    default:
      return false;
  }
}

// Each kind of tip compares against the values it last laid out itself. With one shared memory, a
// tip of one kind could make the other believe its own text was up to date.
CFuncToolTip::ModeMemory g_funcTipModes;
CFuncToolTip::ModeMemory g_fixedTipModes;

}  // namespace

// Fills out with the function's current state and returns 1 when a name or a context was found,
// otherwise 0. A result of 1 does not promise text: out is empty when the context has no private
// block, so callers test out[0].
int CFuncToolTip::checkFuncKeyDisp(HWND parent, int function, char* out) {
  out[0] = 0;
  // Two runs of ten numbered names: 17 to 26 map to dictionary sets 0 to 9, and 145 to 154 to
  // szZorvetName entries 0 to 9. They come from the shared block, so no context is needed to show
  // them.
  if ((function >= 17 && function <= 26) || (function >= 145 && function <= 154)) {
    std::string text;
    if (function <= 26) {
      text = DicSetName(static_cast<DWORD>(function - 17));
    } else if (lpShared) {
      const char* name = lpShared->szZorvetName[function - 145];
      text.assign(name, strnlen(name, SHARED_ZORVET_NAME_SIZE - 1));
    }
    if (!text.empty()) {
      CopyLine(out, kStateBytes, text);
      return 1;
    }
    return ContextOfParent(parent).context ? 1 : 0;
  }
  const bool withContext = function == 16 || function == 78 || function == 80 || function == 88 ||
                           (function >= 218 && function <= 223 && function != 219) ||
                           (function >= 512 && function <= kLastModeButton);
  if (!withContext) return 0;
  ContextOfParent found(parent);
  if (!found.context) return 0;
  if (!found.info) return 1;
  const _tagQUIBINFO* info = found.info;
  int value = 0, charType = 0;
  switch (function) {
    case 16: getActiveDicString(info, out); break;
    case 78: getDefaultDicString(info, out); break;
    case 80:
      // In conversion mode 1 the tip shows the general style, whatever style is stored.
      if (info->dwConvMode == 1) {
        Write(out, Sjis(u"一般"));
      } else {
        getSpokenStyleString(info, out);
      }
      break;
    case 88: getInputModeString(info, out); break;
    case 218: getInputCharTypeString(info, out); break;
    case 220: getSBCSInputModeString(info, out); break;
    case 221: getRomanInputString(info, out); break;
    case 222: getConversionModeString(info, out); break;
    case 223: getSuffixModeString(info, out); break;
    case 512: getLearningModeString(info, out); break;
    case 513: getIconicStateString(info, out); break;
    case 514: getResizeStateString(info, out); break;
    case 515: Write(out, Sjis(u"日本語入力オン／オフ切替")); break;
    // Functions 516 to 520 arrive here. The value and charType matter to OpenTip alone and are
    // dropped.
    default: ModeLine(found.context, info, function, out, &value, &charType); break;
  }
  return 1;
}

// ---------------------------------------------------------------------------

CFuncToolTip::CFuncToolTip() { m_nResourceIndex = 1500; }

CFuncToolTip::~CFuncToolTip() { StopLeaveTimer(); }

// The field is cleared even when the window is gone, since a window's timers end with it and a
// stale number would make TimerTick think one was running.
void CFuncToolTip::StopLeaveTimer() {
  if (m_nExtraTimer && IsWindow()) KillTimer(m_hWnd, kLeaveTimer);
  m_nExtraTimer = 0;
}

// The timer goes first, while m_hWnd can still be used to kill it.
void CFuncToolTip::Close() {
  StopLeaveTimer();
  CToolTip::Close();
}

// The first line comes from the caller's text, else from the live state for functions 512 to 520,
// else from a string resource. With the constructor's base of 1500, function 88 loads string 1588.
// Key and state lines are added when keyFlag is set, and the tip's size is collected on the way.
void CFuncToolTip::SetStringData(int keyFlag, const char* text) {
  m_szLine[0] = 0;
  m_szKeyLine[0] = 0;
  m_szStateLine[0] = 0;
  char state[kStateBytes + 1] = {};
  if (text) {
    Write(m_szLine, text);
  } else if (m_nFuncNo >= 512 && m_nFuncNo <= kLastModeButton) {
    checkFuncKeyDisp(m_hParent, m_nFuncNo, state);
    Write(m_szLine, state);
  } else {
    // The text the common block keeps for function 164 has no known place
    // on this platform; its string stands in.
    char name[kLineBytes + 1] = {};
    LoadString(m_hInst, static_cast<UINT>(m_nFuncNo + m_nResourceIndex), name, sizeof name);
    Write(m_szLine, name);
  }
  LOGFONTA described = LineFont();
  HFONT font = CreateFontIndirectA(&described);
  HDC dc = GetDC(m_hWnd);
  // The font must be selected before measuring, or the extents would be those of the context's
  // default font.
  HGDIOBJ old = SelectObject(dc, font);
  const SIZE name = Extent(dc, m_szLine);
  m_nTipWidth = name.cx;
  m_nTipHeight = name.cy;
  // Keys are asked for the functions whose key line is drawn: a function of
  // 300 or above, and the learning mode, never show one.
  if (keyFlag && m_nFuncNo != 512 && m_nFuncNo >= 0 && m_nFuncNo < 300) {
    ContextOfParent found(m_hParent);
    const WORD key = KeyOf(found.context, m_nFuncNo);
    char keyName[64] = {};
    if (key != 0xFFFF) keycodeToString(key, keyName);
    if (keyName[0]) {
      Write(m_szKeyLine, std::string("[") + keyName + "]");
      const SIZE line = Extent(dc, m_szKeyLine);
      // The width is that of the widest line and the heights add up: a 60 by 12 name with a 40 by
      // 12 key line gives 60 by 24.
      m_nTipWidth = std::max(m_nTipWidth, static_cast<int>(line.cx));
      m_nTipHeight += line.cy;
    }
    state[0] = 0;
    checkFuncKeyDisp(m_hParent, m_nFuncNo, state);
    if (state[0]) {
      Write(m_szStateLine, Sjis(u"【") + state + Sjis(u"】"));
      const SIZE line = Extent(dc, m_szStateLine);
      m_nTipWidth = std::max(m_nTipWidth, static_cast<int>(line.cx));
      m_nTipHeight += line.cy;
    }
  }
  m_nLineHeight = name.cy;
  // The old font goes back before the deletion, because a font still selected into a device
  // context must not be deleted.
  SelectObject(dc, old);
  ReleaseDC(m_hWnd, dc);
  DeleteObject(font);
}

void CFuncToolTip::PlaceAt(const POINT* anchor) {
  // The margin is added to the stored size itself, so each call needs a fresh SetStringData before
  // it; a second call on the same measures would widen the tip by another 8.
  if (m_nTipWidth != 0) {
    m_nTipWidth += 8;
    m_nTipHeight += 3;
  }
  POINT at{};
  if (anchor) {
    at = *anchor;
  } else {
    GetCursorPos(&at);
    // Without an anchor the tip starts a little right of and below the pointer, so the cursor
    // doesn't cover it. An anchor is used as given.
    at.x += 5;
    at.y += 18;
  }
  RECT area{};
  GetWorkAreaFromPoint(&area, at);
  // With a right edge of 1024 and a width of 100, x = 980 becomes 923. With a bottom of 768 and a
  // height of 20, y = 760 becomes 710, so the tip ends at 730, above a pointer at 742.
  if (at.x + m_nTipWidth > area.right) at.x = area.right - m_nTipWidth - 1;
  // Too low: above the pointer, with room for it.
  if (at.y + m_nTipHeight > area.bottom) at.y -= m_nTipHeight + 30;
  RECT r{at.x, at.y, at.x + m_nTipWidth, at.y + m_nTipHeight};
  ClipWorkArea(&r);
  m_rcTip = r;
  SetAutoPopup(1);
  // Hidden before it moves, so the previous tip isn't seen jumping to the new place.
  Hide();
  if (IsWindow()) MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  Show();
}

void CFuncToolTip::SetHelpWndPos() { PlaceAt(nullptr); }

// The point is ignored: this tip follows the pointer.
void CFuncToolTip::Open(HINSTANCE instance, HWND parent, POINT*, RECT* tool, int keyFlag, const char* text) {
  m_hInst = instance;
  OpenTip(parent, tool, keyFlag, text, kLastModeButton, g_funcTipModes, nullptr);
}

void CFuncToolTip::OpenTip(HWND parent, RECT* tool, int keyFlag, const char* text, int lastModeButton,
                           ModeMemory& memory, const POINT* anchor) {
  if (!CheckParentWnd(parent)) return;
  if (m_nFuncNo == -1) return;
  const bool modeButton = m_nFuncNo >= kFirstModeButton && m_nFuncNo <= lastModeButton;
  // Repeated calls while the pointer rests on one button end here. Mode buttons go on, because
  // their text can change under a resting pointer.
  if (m_nFuncNo == m_nShownFuncNo && !modeButton) return;
  if (modeButton) {
    ContextOfParent found(parent);
    char line[kLineBytes + 1] = {};
    int value = 0, charType = 0;
    const bool read = found.info && ModeLine(found.context, found.info, m_nFuncNo, line, &value, &charType);
    int& remembered = memory.value[m_nFuncNo - kFirstModeButton];
    // For the button already laid out, the tip is rebuilt only on a readable change, such as 518
    // going from 0x11 to 0x10. Button 517 also compares the fixed-character flag, which its value
    // hides while the input method is closed and reads -1.
    if (m_nFuncNo == m_nShownFuncNo) {
      if (!read) return;
      if (value == remembered && (m_nFuncNo != 517 || charType == memory.charType)) return;
    }
    if (read) {
      remembered = value;
      if (m_nFuncNo == 517) memory.charType = charType;
    }
  }
  m_hParent = parent;
  m_rcTool = tool ? *tool : RECT{};
  if (!IsWindow()) Create(m_hInst, parent);
  // Must come before m_hPrevWnd is overwritten, while it still names the window that showed the
  // earlier tip.
  if (m_hWnd != m_hPrevWnd) ClosePrevWindowHelp();
  m_hPrevWnd = m_hWnd;
  if (IsWindow()) SetWindowLongA(m_hWnd, 28, reinterpret_cast<LONG_PTR>(this));
  SetStringData(keyFlag, text);
  PlaceAt(anchor);
  // Placing hides a tip that showed; the tip laid out is this function's
  // all the same, so that moves over its button leave it be.
  m_nShownFuncNo = m_nFuncNo;
}

// The tool rectangle is in the parent's client coordinates, hence the conversion. An empty
// rectangle gives false, the same as a pointer outside, so callers that care must test for it
// themselves.
bool CFuncToolTip::PointerInTool() const {
  if (IsRectEmpty(&m_rcTool)) return false;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_hParent, &cursor);
  return PtInRect(&m_rcTool, cursor) != 0;
}

void CFuncToolTip::TimerTick(UINT id, LPARAM lParam, int leaveDelay) {
  if (id == kPopupTimer && m_nPopupTimer) {
    // The pointer left the button before the delay ran out: the pending tip is dropped unshown.
    // Without a rectangle there is nothing to leave, so the tip goes ahead.
    if (!IsRectEmpty(&m_rcTool) && !PointerInTool()) {
      KillTimer(m_hWnd, kPopupTimer);
      m_nPopupTimer = 0;
      return;
    }
    CToolTip::OnTimer(id, lParam);
    StopLeaveTimer();
    m_nExtraTimer = static_cast<UINT>(SetTimer(m_hWnd, kLeaveTimer, static_cast<UINT>(leaveDelay), nullptr));
  } else if (id == kLeaveTimer && m_nExtraTimer) {
    // The timer repeats, so returning here means another look after the next interval. With no
    // rectangle the test is false and the first tick closes the tip, which makes leaveDelay its
    // time on show.
    if (PointerInTool()) return;
    StopLeaveTimer();
    Close();
  }
}

void CFuncToolTip::OnTimer(UINT id, LPARAM lParam) { TimerTick(id, lParam, 5); }

void CFuncToolTip::DrawHelp(HDC dc) {
  if (!::IsWindow(m_hParent)) return;
  RECT client{};
  GetClientRect(m_hWnd, &client);
  DrawRect(dc, GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOBK), &client);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  LOGFONTA described = LineFont();
  HFONT font = CreateFontIndirectA(&described);
  HGDIOBJ old = SelectObject(dc, font);
  const char* lines[3] = {m_szLine, nullptr, nullptr};
  int count = 1;
  const bool window = m_nFuncNo >= 512 && m_nFuncNo <= 514;
  if (!window) {
    if (m_szStateLine[0]) lines[count++] = m_szStateLine;
    if (m_szKeyLine[0] && m_nFuncNo <= 299) lines[count++] = m_szKeyLine;
  }
  for (int i = 0; i < count; ++i) {
    RECT r = client;
    // Lines stack upward from the bottom edge: with three lines of height 12, the name's rectangle
    // is raised by 24, the second's by 12 and the last's by 0. DT_BOTTOM works only together with
    // DT_SINGLELINE.
    r.bottom -= m_nLineHeight * (count - 1 - i);
    DrawTextA(dc, lines[i], -1, &r, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  }
  SelectObject(dc, old);
  DeleteObject(font);
}

// BeginPaint and EndPaint run even when DrawHelp returns early; without them the window would stay
// invalid and paint messages would keep coming.
void CFuncToolTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  DrawHelp(dc);
  EndPaint(m_hWnd, &ps);
}

// ---------------------------------------------------------------------------

CFixedPosTip::CFixedPosTip() {
  m_bCheckParent = 0;
  // The same defaults that SetAutoPopTime and SetAutoHideTime fall back to on a negative time;
  // keep them in step.
  m_nAutoPopupTime = 500;
  m_nAutoDelayTime = 5000;
}

CFixedPosTip::~CFixedPosTip() = default;

// The mode range ends at 519 here, so 520 is treated as an ordinary function: its tip isn't
// rebuilt while it remains the one laid out.
void CFixedPosTip::Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool, int keyFlag, const char* text) {
  m_hInst = instance;
  OpenTip(parent, tool, keyFlag, text, 519, g_fixedTipModes, point);
}

void CFixedPosTip::SetHelpWndPos(POINT* point) { PlaceAt(point); }

void CFixedPosTip::SetAutoPopTime(int ms) {
  m_nAutoPopupTime = ms < 0 ? 500 : ms;
  SetAutoPopup(1);
}

// Zero is kept as given, and a negative time restores 5000. The value takes effect in OnTimer, for
// tips without a tool rectangle.
void CFixedPosTip::SetAutoHideTime(int ms) {
  m_nAutoDelayTime = ms < 0 ? 5000 : ms;
  SetAutoDelay(1);
}

// Starts the popup delay afresh for a tip still waiting. Returns 0 when no popup is pending, 1
// when the tip is already visible and is left alone, otherwise the new timer's number, which is 0
// if it could not be set.
UINT_PTR CFixedPosTip::ResetTimer() {
  if (!m_nPopupTimer) return 0;
  if (IsWindow() && IsWindowVisible(m_hWnd)) return 1;
  KillTimer(m_hWnd, kPopupTimer);
  m_nPopupTimer = SetTimer(m_hWnd, static_cast<UINT>(kPopupTimer), static_cast<UINT>(m_nAutoPopupTime), nullptr);
  return m_nPopupTimer;
}

void CFixedPosTip::OnTimer(UINT id, LPARAM lParam) {
  // Without a button the tip stays for its hide time; over one, it goes
  // once the pointer leaves.
  TimerTick(id, lParam, IsRectEmpty(&m_rcTool) ? m_nAutoDelayTime : 5);
}

// ---------------------------------------------------------------------------

int QbGetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
  // Looked up at run time, so the program also starts where user32 lacks the function; the result
  // is then 0. The caller must set info's cbSize, as the system function requires.
  typedef BOOL (*ThreadInfoProc)(DWORD, GUITHREADINFO*);
  static bool tried = false;
  static ThreadInfoProc proc = nullptr;
  if (!tried) {
    // Set before the lookup, so a failure is remembered as well and not retried. The library stays
    // loaded, which keeps proc valid for later calls.
    tried = true;
    if (HMODULE user32 = LoadLibrary("user32.dll")) {
      proc = reinterpret_cast<ThreadInfoProc>(reinterpret_cast<void*>(GetProcAddress(user32, "GetGUIThreadInfo")));
    }
  }
  return proc ? proc(threadId, info) : 0;
}
