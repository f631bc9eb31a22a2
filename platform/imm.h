// Input-method context calls and records of the Win32 emulation.
//
// The core library keeps a store of input contexts (platform/core/
// imm_store.cpp): a context is a handle of the store whose record holds
// five movable sub-blocks (composition string, candidate information,
// guide line, private block, message buffer) with Win32's lock counts. A
// destroyed context's handle locks to null; a sub-block is a movable
// memory block of the layer (ImmReSizeIMCC keeps its contents). The store
// reaches the input method only through the entry table the input method
// hands in (ImmSetImeEntries). The calls have C linkage and plain names,
// as on Windows, but are not exported from the libraries. The records and
// constants are those of Windows, for the input-method shell written
// against them. ImmSetCandidateWindow keeps the form in the context without
// telling the input method; ImmNotifyIME hands the request to the input
// method's notification entry (0 without one);
// ImmGetIMEFileNameA names the library for the one keyboard layout; ImmEscapeA
// hands the escape to the input method's entry, whatever the layout.
#ifndef QUIB_PLATFORM_IMM_H
#define QUIB_PLATFORM_IMM_H

#include "common/win_type.h"
#include "platform/win_define.h"

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

struct CANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
typedef CANDIDATEFORM* LPCANDIDATEFORM;

struct INPUTCONTEXT {
  HWND hWnd;
  BOOL fOpen;
  POINT ptStatusWndPos;
  POINT ptSoftKbdPos;
  DWORD fdwConversion;
  DWORD fdwSentence;
  union {
    LOGFONTA A;
    LOGFONTW W;
  } lfFont;
  COMPOSITIONFORM cfCompForm;
  CANDIDATEFORM cfCandForm[4];
  HIMCC hCompStr;
  HIMCC hCandInfo;
  HIMCC hGuideLine;
  HIMCC hPrivate;
  DWORD dwNumMsgBuf;
  HIMCC hMsgBuf;
  DWORD fdwInit;
  DWORD dwReserve[3];
};
typedef INPUTCONTEXT* LPINPUTCONTEXT;
// fdwInit: the context's font (lfFont) is set.
constexpr DWORD INIT_LOGFONT = 0x0008;

struct COMPOSITIONSTRING {
  DWORD dwSize;
  DWORD dwCompReadAttrLen;
  DWORD dwCompReadAttrOffset;
  DWORD dwCompReadClauseLen;
  DWORD dwCompReadClauseOffset;
  DWORD dwCompReadStrLen;
  DWORD dwCompReadStrOffset;
  DWORD dwCompAttrLen;
  DWORD dwCompAttrOffset;
  DWORD dwCompClauseLen;
  DWORD dwCompClauseOffset;
  DWORD dwCompStrLen;
  DWORD dwCompStrOffset;
  DWORD dwCursorPos;
  DWORD dwDeltaStart;
  DWORD dwResultReadClauseLen;
  DWORD dwResultReadClauseOffset;
  DWORD dwResultReadStrLen;
  DWORD dwResultReadStrOffset;
  DWORD dwResultClauseLen;
  DWORD dwResultClauseOffset;
  DWORD dwResultStrLen;
  DWORD dwResultStrOffset;
  DWORD dwPrivateSize;
  DWORD dwPrivateOffset;
};
typedef COMPOSITIONSTRING* LPCOMPOSITIONSTRING;

struct CANDIDATEINFO {
  DWORD dwSize;
  DWORD dwCount;
  DWORD dwOffset[32];
  DWORD dwPrivateSize;
  DWORD dwPrivateOffset;
};
typedef CANDIDATEINFO* LPCANDIDATEINFO;

struct CANDIDATELIST {
  DWORD dwSize;
  DWORD dwStyle;
  DWORD dwCount;
  DWORD dwSelection;
  DWORD dwPageStart;
  DWORD dwPageSize;
  DWORD dwOffset[1];
};
typedef CANDIDATELIST* LPCANDIDATELIST;

struct GUIDELINE {
  DWORD dwSize;
  DWORD dwLevel;
  DWORD dwIndex;
  DWORD dwStrLen;
  DWORD dwStrOffset;
  DWORD dwPrivateSize;
  DWORD dwPrivateOffset;
};
typedef GUIDELINE* LPGUIDELINE;

struct RECONVERTSTRING {
  DWORD dwSize;
  DWORD dwVersion;
  DWORD dwStrLen;
  DWORD dwStrOffset;
  DWORD dwCompStrLen;
  DWORD dwCompStrOffset;
  DWORD dwTargetStrLen;
  DWORD dwTargetStrOffset;
};
typedef RECONVERTSTRING* LPRECONVERTSTRING;

struct IMECHARPOSITION {
  DWORD dwSize;
  DWORD dwCharPos;
  POINT pt;
  UINT cLineHeight;
  RECT rcDocument;
};

struct TRANSMSG {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
typedef TRANSMSG* LPTRANSMSG;
// A caller's message list: its count holds the capacity on the way in and
// the number of messages stored on the way out.
struct TRANSMSGLIST {
  UINT uMsgCount;
  TRANSMSG TransMsg[1];
};
typedef TRANSMSGLIST* LPTRANSMSGLIST;

// One item of the input method's menu as the manager lists it to an
// application (the 8-bit and the UTF-16 form).
struct tagIMEMENUITEMINFOA {
  UINT cbSize;
  UINT fType;
  UINT fState;
  UINT wID;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  DWORD dwItemData;
  char szString[80];
  HBITMAP hbmpItem;
};
struct tagIMEMENUITEMINFOW {
  UINT cbSize;
  UINT fType;
  UINT fState;
  UINT wID;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  DWORD dwItemData;
  WCHAR szString[80];
  HBITMAP hbmpItem;
};
typedef tagIMEMENUITEMINFOA IMEMENUITEMINFOA;
typedef tagIMEMENUITEMINFOW IMEMENUITEMINFOW;
constexpr UINT IMFT_RADIOCHECK = 0x0001;
constexpr UINT IMFT_SEPARATOR = 0x0002;
constexpr UINT IMFT_SUBMENU = 0x0004;
constexpr UINT IMFS_GRAYED = 0x0003;
constexpr UINT IMFS_CHECKED = 0x0008;
// ImeGetImeMenuItems: the full (right-button) menu, else the tray menu.
constexpr DWORD IGIMIF_RIGHTMENU = 0x0001;

// WM_IME_NOTIFY commands.
constexpr WPARAM IMN_CLOSESTATUSWINDOW = 0x0001;
constexpr WPARAM IMN_OPENSTATUSWINDOW = 0x0002;
constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;
constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
constexpr WPARAM IMN_SETSENTENCEMODE = 0x0007;
constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;
constexpr WPARAM IMN_SETCANDIDATEPOS = 0x0009;
constexpr WPARAM IMN_SETCOMPOSITIONFONT = 0x000A;
constexpr WPARAM IMN_SETCOMPOSITIONWINDOW = 0x000B;
constexpr WPARAM IMN_SETSTATUSWINDOWPOS = 0x000C;
constexpr WPARAM IMN_GUIDELINE = 0x000D;
constexpr WPARAM IMN_PRIVATE = 0x000E;

// Composition-string parts.
constexpr DWORD GCS_COMPREADSTR = 0x0001;
constexpr DWORD GCS_COMPREADATTR = 0x0002;
constexpr DWORD GCS_COMPREADCLAUSE = 0x0004;
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_COMPATTR = 0x0010;
constexpr DWORD GCS_COMPCLAUSE = 0x0020;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_DELTASTART = 0x0100;
constexpr DWORD GCS_RESULTREADSTR = 0x0200;
constexpr DWORD GCS_RESULTREADCLAUSE = 0x0400;
constexpr DWORD GCS_RESULTSTR = 0x0800;
constexpr DWORD GCS_RESULTCLAUSE = 0x1000;

// Conversion and sentence modes.
constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
constexpr DWORD IME_CMODE_ROMAN = 0x0010;
constexpr DWORD IME_CMODE_CHARCODE = 0x0020;
constexpr DWORD IME_CMODE_HANJACONVERT = 0x0040;
constexpr DWORD IME_CMODE_SOFTKBD = 0x0080;
constexpr DWORD IME_CMODE_NOCONVERSION = 0x0100;
constexpr DWORD IME_CMODE_EUDC = 0x0200;
constexpr DWORD IME_CMODE_SYMBOL = 0x0400;
constexpr DWORD IME_SMODE_NONE = 0x0000;
constexpr DWORD IME_SMODE_PLAURALCLAUSE = 0x0001;
constexpr DWORD IME_SMODE_SINGLECONVERT = 0x0002;
constexpr DWORD IME_SMODE_AUTOMATIC = 0x0004;
constexpr DWORD IME_SMODE_PHRASEPREDICT = 0x0008;
constexpr DWORD IME_SMODE_CONVERSATION = 0x0010;

// ImmNotifyIME actions and indexes.
constexpr DWORD NI_OPENCANDIDATE = 0x0010;
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_SELECTCANDIDATESTR = 0x0012;
constexpr DWORD NI_CHANGECANDIDATELIST = 0x0013;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD NI_SETCANDIDATE_PAGESTART = 0x0016;
constexpr DWORD NI_SETCANDIDATE_PAGESIZE = 0x0017;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CONVERT = 0x0002;
constexpr DWORD CPS_REVERT = 0x0003;
constexpr DWORD CPS_CANCEL = 0x0004;

// WM_IME_CONTROL commands and WM_IME_SETCONTEXT bits.
constexpr WPARAM IMC_GETCANDIDATEPOS = 0x0007;
constexpr WPARAM IMC_SETCANDIDATEPOS = 0x0008;
constexpr WPARAM IMC_GETCOMPOSITIONFONT = 0x0009;
constexpr WPARAM IMC_SETCOMPOSITIONFONT = 0x000A;
constexpr WPARAM IMC_GETCOMPOSITIONWINDOW = 0x000B;
constexpr WPARAM IMC_SETCOMPOSITIONWINDOW = 0x000C;
constexpr WPARAM IMC_GETSTATUSWINDOWPOS = 0x000F;
constexpr WPARAM IMC_SETSTATUSWINDOWPOS = 0x0010;
constexpr WPARAM IMC_CLOSESTATUSWINDOW = 0x0021;
constexpr WPARAM IMC_OPENSTATUSWINDOW = 0x0022;
constexpr LPARAM ISC_SHOWUICANDIDATEWINDOW = 0x00000001;
constexpr LPARAM ISC_SHOWUICOMPOSITIONWINDOW = static_cast<LPARAM>(0x80000000u);
constexpr LPARAM ISC_SHOWUIGUIDELINE = 0x40000000;
constexpr LPARAM ISC_SHOWUIALLCANDIDATEWINDOW = 0x0000000F;
constexpr LPARAM ISC_SHOWUIALL = static_cast<LPARAM>(0xC000000Fu);

// Window styles of CANDIDATEFORM and COMPOSITIONFORM.
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;
constexpr DWORD CFS_FORCE_POSITION = 0x0020;
constexpr DWORD CFS_CANDIDATEPOS = 0x0040;
constexpr DWORD CFS_EXCLUDE = 0x0080;

// WM_IME_REQUEST commands.
constexpr WPARAM IMR_COMPOSITIONWINDOW = 0x0001;
constexpr WPARAM IMR_CANDIDATEWINDOW = 0x0002;
constexpr WPARAM IMR_COMPOSITIONFONT = 0x0003;
constexpr WPARAM IMR_RECONVERTSTRING = 0x0004;
constexpr WPARAM IMR_CONFIRMRECONVERTSTRING = 0x0005;
constexpr WPARAM IMR_QUERYCHARPOSITION = 0x0006;
constexpr WPARAM IMR_DOCUMENTFEED = 0x0007;

// Attributes of composition characters.
constexpr BYTE ATTR_INPUT = 0x00;
constexpr BYTE ATTR_TARGET_CONVERTED = 0x01;
constexpr BYTE ATTR_CONVERTED = 0x02;
constexpr BYTE ATTR_TARGET_NOTCONVERTED = 0x03;
constexpr BYTE ATTR_INPUT_ERROR = 0x04;
constexpr BYTE ATTR_FIXEDCONVERTED = 0x05;

// ImmGetCompositionStringW's errors and ImmGetGuideLineW's indexes.
constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;
constexpr DWORD GGL_LEVEL = 0x0001;
constexpr DWORD GGL_INDEX = 0x0002;
constexpr DWORD GGL_STRING = 0x0003;
constexpr DWORD GGL_PRIVATE = 0x0004;

// NotifyIME's context-update action and what changed.
constexpr DWORD NI_CONTEXTUPDATED = 0x0003;
constexpr DWORD IMC_SETCONVERSIONMODE = 0x0002;
constexpr DWORD IMC_SETSENTENCEMODE = 0x0004;
constexpr DWORD IMC_SETOPENSTATUS = 0x0006;

// The input method's property bit for UTF-16 blocks.
constexpr DWORD IME_PROP_UNICODE = 0x00080000;

// What an input method tells the manager of itself (ImeInquire).
struct IMEINFO {
  DWORD dwPrivateDataSize;
  DWORD fdwProperty;
  DWORD fdwConversionCaps;
  DWORD fdwSentenceCaps;
  DWORD fdwUICaps;
  DWORD fdwSCSCaps;
  DWORD fdwSelectCaps;
};
using LPIMEINFO = IMEINFO*;

// A word to register (ImeConfigure's word-registration mode).
struct REGISTERWORDA {
  char* lpReading;
  char* lpWord;
};
struct REGISTERWORDW {
  WCHAR* lpReading;
  WCHAR* lpWord;
};

// One word style of the registration: its number and name.
constexpr int STYLE_DESCRIPTION_SIZE = 32;
struct STYLEBUFA {
  DWORD dwStyle;
  char szDescription[STYLE_DESCRIPTION_SIZE];
};
struct STYLEBUFW {
  DWORD dwStyle;
  WCHAR szDescription[STYLE_DESCRIPTION_SIZE];
};
static_assert(sizeof(STYLEBUFA) == 36 && sizeof(STYLEBUFW) == 68, "style entries");

// The styles of the user range start here.
constexpr DWORD IME_REGWORD_STYLE_USER_FIRST = 0x80000000u;

// ImeConfigure's modes and ImeConversionList's flags.
constexpr DWORD IME_CONFIG_GENERAL = 1;
constexpr DWORD IME_CONFIG_REGISTERWORD = 2;
constexpr DWORD IME_CONFIG_SELECTDICTIONARY = 3;
constexpr UINT GCL_CONVERSION = 0x0001;
constexpr UINT GCL_REVERSECONVERSION = 0x0002;
// ImeSetCompositionString's reconversion indexes.
constexpr DWORD SCS_SETRECONVERTSTRING = 0x00010000;
constexpr DWORD SCS_QUERYRECONVERTSTRING = 0x00020000;
// NotifyIME's other changes of a context and the menu selection.
constexpr DWORD IMC_SETCANDIDATEPOS_NOTICE = 0x0008;
constexpr DWORD IMC_SETCOMPOSITIONFONT_NOTICE = 0x000A;
constexpr DWORD IMC_SETCOMPOSITIONWINDOW_NOTICE = 0x000C;
constexpr DWORD IMC_SETSTATUSWINDOWPOS_NOTICE = 0x0010;
constexpr DWORD NI_IMEMENUSELECTED = 0x0018;

// What the store asks of the input method. Any entry may be null.
struct ImeEntryTable {
  DWORD dwPrivateDataSize;     // bytes of a new context's private block
  DWORD (*pfnProperties)();    // the property bits (IME_PROP_UNICODE: the blocks hold UTF-16)
  BOOL (*pfnNotifyIME)(HIMC imc, DWORD action, DWORD index, DWORD value);
};

typedef LRESULT (*IMEESCAPEPROC)(HIMC imc, UINT escape, LPVOID data);

extern "C" {
// Hands the store the input method's entries (copied; null clears them).
void ImmSetImeEntries(const ImeEntryTable* table);
// Hands the store the input method's escape entry, to which ImmEscapeA
// hands every escape (null: none, and ImmEscapeA answers 0).
void ImmSetImeEscape(IMEESCAPEPROC escape);

HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC imc);
BOOL ImmReleaseContext(HWND hWnd, HIMC imc);
HIMCC ImmCreateIMCC(DWORD size);
HIMCC ImmDestroyIMCC(HIMCC imcc);  // null on success
DWORD ImmGetIMCCLockCount(HIMCC imcc);
BOOL ImmGetConversionStatus(HIMC imc, LPDWORD conversion, LPDWORD sentence);
BOOL ImmSetConversionStatus(HIMC imc, DWORD conversion, DWORD sentence);
DWORD ImmGetCandidateListW(HIMC imc, DWORD index, LPCANDIDATELIST list, DWORD bufferLength);
DWORD ImmGetGuideLineW(HIMC imc, DWORD index, LPWSTR buffer, DWORD bufferLength);
LPINPUTCONTEXT ImmLockIMC(HIMC imc);
BOOL ImmUnlockIMC(HIMC imc);
LPVOID ImmLockIMCC(HIMCC imcc);
BOOL ImmUnlockIMCC(HIMCC imcc);
HIMC ImmGetContext(HWND hWnd);
DWORD ImmGetIMCCSize(HIMCC imcc);
HIMCC ImmReSizeIMCC(HIMCC imcc, DWORD size);
LONG ImmGetCompositionStringW(HIMC imc, DWORD index, LPVOID buffer, DWORD bufferLength);
BOOL ImmSetCandidateWindow(HIMC imc, LPCANDIDATEFORM candidate);
BOOL ImmNotifyIME(HIMC imc, DWORD action, DWORD index, DWORD value);
UINT ImmGetIMEFileNameA(HKL layout, LPSTR file, UINT bufferLength);
BOOL ImmGetOpenStatus(HIMC imc);
BOOL ImmSetOpenStatus(HIMC imc, BOOL open);
LRESULT ImmEscapeA(HKL layout, HIMC imc, UINT escape, LPVOID data);
BOOL ImmGenerateMessage(HIMC imc);
HIMC ImmAssociateContext(HWND hWnd, HIMC imc);
}

#endif  // QUIB_PLATFORM_IMM_H
